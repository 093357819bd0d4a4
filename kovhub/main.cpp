// kovhub: the file server for Kov-32 nodes, run headless until it has its
// control window. It serves until SIGINT or SIGTERM, then stops in order:
// no new connections, every connection ended, every file closed.
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/drive_table.h"
#include "kovhub/hub_options.h"
#include "kovhub/hub_server.h"
#include "kovhub/log/data_directory.h"
#include "kovhub/log/qt_settings_store.h"

namespace {

using kov::DriveTable;
using namespace kov::hub;

// A listener that cannot be set up leaves its event for this long before the program ends.
constexpr std::chrono::seconds kListenerFailurePause{10};

// Headless, the event lines go to standard error as they are made.
class StandardErrorEvents final : public EventObserver {
public:
    void lineAdded(std::string_view line, std::size_t /*dropped*/) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
};

// The signals that end the server are taken by sigwait in the main thread;
// every thread started later inherits the mask and never sees them.
sigset_t endSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

int serve(const HubOptions& options) {
    const sigset_t signals = endSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // A standard error whose reader has gone must not end the server.
    std::signal(SIGPIPE, SIG_IGN);

    DriveTable drives;
    for (const auto& [letter, folder] : options.drives) drives.map(letter, folder);

    const DataDirectory dataDirectory = readDataDirectory(QtSettingsStore());
    if (int error = enterDataDirectory(dataDirectory); error != 0)
        std::fprintf(stderr, "kovhub: cannot enter the data directory %s: %s\n", dataDirectory.value().c_str(),
                     std::strerror(error));

    StandardErrorEvents echo;  // outlives the server, whose threads may still log
    HubServer server(dataDirectory, drives);
    server.events().watch(&echo);
    std::string error;
    if (!server.start(options.listener, &error)) {
        std::fprintf(stderr, "kovhub: %s\n", error.c_str());
        std::this_thread::sleep_for(kListenerFailurePause);
        server.events().watch(nullptr);
        return 1;
    }
    std::fprintf(stderr, "kovhub: serving on %s port %u\n", options.listener.address.c_str(), server.port());

    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    std::fprintf(stderr, "kovhub: %s, shutting down\n", strsignal(signal));
    server.stop();
    server.events().watch(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<HubOptions> options = parseHubOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "kovhub: %s\n%s", error.c_str(), kHubUsage);
        return 2;
    }
    return serve(*options);
}
