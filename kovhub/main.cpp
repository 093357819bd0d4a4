// kovhub: the file server for Kov-32 nodes. On a desktop with a notification
// area it shows its icon, whose property sheet controls it; otherwise (or
// with --headless) it echoes its events on standard error. Either way it
// serves until it is shut down from the sheet or by SIGINT, SIGTERM or
// SIGHUP, then stops in order: no new connections, every connection ended,
// every file closed. The administration options change the data directory's
// files and end without serving.
#include <malloc.h>
#include <pthread.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "common/descriptor_budget.h"
#include "common/drive_table.h"
#include "common/program_info.h"
#include "common/qt_settings/qt_settings_store.h"
#include "kovhub/hub_options.h"
#include "kovhub/hub_server.h"
#include "kovhub/log/data_directory.h"
#include "kovhub/ui/admin_commands.h"
#include "kovhub/ui/net_server_control.h"
#include "kovhub/ui/property_sheet.h"  // completes the sheet type tray_program.h holds by pointer
#include "kovhub/ui/server_handle.h"
#include "kovhub/ui/tray_program.h"

namespace {

using kov::DriveTable;
using kov::QtSettingsStore;
using namespace kov::hub;

// Headless, the event lines go to standard error as they are made.
class StandardErrorEvents final : public EventObserver {
public:
    void lineAdded(std::string_view line, std::size_t /*dropped*/) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
};

std::string usageText() {
    return std::string(kHubUsage) + "       kovhub ADMINISTRATION-OPTION\nServing:\n" + kHubOptionHelp +
           "Administration, one option a run:\n" + adminUsage();
}

void printUsage(std::FILE* stream) { std::fputs(usageText().c_str(), stream); }

// The signals that end the server. They are blocked in every thread: headless,
// the main thread takes them with sigwait; with the icon, the event loop
// unblocks them on the main thread alone and quits in order on them.
sigset_t endSignals() {
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    return ending;
}

// The data directory named by "Path" becomes the current directory, where
// the server and the administration commands find their files.
bool changeToDataDirectory(const DataDirectory& dataDirectory) {
    int error = enterDataDirectory(dataDirectory);
    if (error == 0) return true;
    std::fprintf(stderr, "kovhub: cannot enter the data directory %s: %s\n", dataDirectory.value().c_str(),
                 std::strerror(error));
    return false;
}

// An administration command changes the files the server reads; in a
// directory other than the one "Path" names it would change files no server
// reads, so it does not run there.
int administer(std::span<const std::string> arguments) {
    const DataDirectory dataDirectory = readDataDirectory(QtSettingsStore(kSettingsApplication));
    if (!changeToDataDirectory(dataDirectory)) return 1;
    AdminIo io = consoleAdminIo(serverFilesIn(dataDirectory));
    return runAdminCommand(arguments, io);
}

// A description of the first drive whose folder is missing or no folder,
// or empty when all of them are there.
std::string missingDriveFolder(const DriveTable& drives) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string* folder = drives.folderOf(letter);
        if (folder == nullptr) continue;
        struct stat info {};
        if (::stat(folder->c_str(), &info) != 0)
            return std::string("the folder of drive ") + letter + ": (" + *folder + ") " + std::strerror(errno);
        if (!S_ISDIR(info.st_mode))
            return std::string("the folder of drive ") + letter + ": (" + *folder + ") is not a folder";
    }
    return {};
}

int waitForEndSignal(const sigset_t& ending) {
    int signal = 0;
    while (sigwait(&ending, &signal) != 0) {
    }
    std::fprintf(stderr, "kovhub: %s, shutting down\n", strsignal(signal));
    return 0;
}

// The icon and the property sheet over the running server, on this (the
// main) thread. The sheet's Events page is the event log's observer while it
// is open; nothing else watches the log meanwhile.
int runTray(HubServer& hub, const DataDirectory& dataDirectory) {
    NetServerControl control(hub.network());
    ServerHandle handle{{hub.configuration(), hub.accounts(), serverFilesIn(dataDirectory), &hub.events()}, control};
    int status = runWithTray(handle);
    std::fprintf(stderr, "kovhub: shutting down\n");
    return status;
}

int serve(const HubOptions& options) {
    const sigset_t ending = endSignals();
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    // A standard error whose reader has gone must not end the server.
    std::signal(SIGPIPE, SIG_IGN);

    // Each connection may hold hundreds of files: as many descriptors as the system allows.
    kov::raiseDescriptorLimit();
    // Large blocks (the output buffers of big reads) are mapped on their
    // own and given back to the system when freed, so the memory of ended
    // connections does not stay with the process.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    DriveTable drives;
    for (const auto& [letter, folder] : options.drives) drives.map(letter, folder);
    // A drive whose folder is not there would serve nothing: the server does not start.
    if (std::string missing = missingDriveFolder(drives); !missing.empty()) {
        std::fprintf(stderr, "kovhub: %s\n", missing.c_str());
        return 1;
    }

    const DataDirectory dataDirectory = readDataDirectory(QtSettingsStore(kSettingsApplication));
    changeToDataDirectory(dataDirectory);  // the server runs on in the current directory

    StandardErrorEvents echo;  // outlives the server, whose threads may still log
    HubServer server(dataDirectory, drives, processServices());
    server.events().watch(&echo);
    std::string error;
    if (!server.start(options.listener, &error)) {
        // Ends at once with a failure status, so that a service manager sees
        // it and may start the server again.
        std::fprintf(stderr, "kovhub: cannot listen on %s port %u: %s\n", options.listener.address.c_str(),
                     options.listener.port, error.c_str());
        server.events().watch(nullptr);
        return 1;
    }
    std::fprintf(stderr, "kovhub: serving on %s port %u\n", options.listener.address.c_str(), server.port());

    // The icon comes after the accept thread, as in the server's start-up order.
    int status = 0;
    std::string reason;
    if (!options.headless && trayAvailable(&reason)) {
        server.events().watch(nullptr);  // the log takes one observer: the open sheet's
        status = runTray(server, dataDirectory);
    } else {
        if (!options.headless)
            std::fprintf(stderr, "kovhub: no notification area (%s): running headless\n", reason.c_str());
        status = waitForEndSignal(ending);
    }
    server.stop();
    server.events().watch(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (auto answered = kov::answerStandardRequest(argc, argv, "kovhub", usageText())) return *answered;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (isAdminCommandLine(arguments)) return administer(arguments);

    std::string error;
    std::optional<HubOptions> options = parseHubOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "kovhub: %s\n", error.c_str());
        printUsage(stderr);
        return 2;
    }
    if (options->help) {
        printUsage(stdout);
        return 0;
    }
    return serve(*options);
}
