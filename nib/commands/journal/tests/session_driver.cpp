// An editing session without a window, for tests that run the editor as a
// child process: the same session as the program runs (start-up, journal,
// replays, editing loop), with scan codes read from standard input instead
// of a keyboard. When the input ends the session ends as if the window had
// closed, and the primary buffer's lines are written to the file named by
// --dump=PATH.
//
//     nib_session_driver --dump=PATH [FILE] [/QUALIFIERS]  < scan-codes
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/posix_io.h"
#include "nib/commands/session.h"
#include "nib/engine/navigation.h"
#include "nib/tests/harness/recording_window.h"

namespace {

// Feeds standard input into the ring a code at a time, waiting while the
// ring is full, and closes the ring when the input ends. It stops early once
// `stop` becomes readable: the session has ended and reads no more, and the
// ring must outlive every use the feeder makes of it.
void feedScanCodes(nib::KeystrokeRing& ring, int stop) {
    pollfd waits[] = {{STDIN_FILENO, POLLIN, 0}, {stop, POLLIN, 0}};
    const auto stopped = [&] {
        pollfd wait = {stop, POLLIN, 0};
        return kov::pollFor({&wait, 1}, 0) != 0;
    };
    std::uint8_t buffer[256];
    for (;;) {
        if (kov::pollFor(waits, -1) < 0 || waits[1].revents != 0) break;
        const long got = kov::readSome(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) break;
        for (long i = 0; i < got; ++i) {
            const std::uint8_t code[] = {buffer[i]};
            while (!ring.pushRelease(code)) {
                if (stopped()) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }
    ring.close();
}

void dumpPrimaryBuffer(nib::Editor& editor, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    nib::TextBuffer& buffer = *editor.primaryBuffer();
    for (nib::Record* r = buffer.topRecord; r != nullptr; r = nib::nextRecord(buffer, r)) {
        if (!r->isEndOfBuffer()) out << r->view() << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string dumpPath;
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--dump=")) {
            dumpPath = argument.substr(7);
        } else {
            arguments.push_back(argument);
        }
    }
    const nib::StartupOptions startup = nib::readStartupOptions(arguments, std::nullopt);
    nib::KeystrokeRing ring;
    nib::KeyboardInput input(ring);
    nib::testing::RecordingWindow window;
    int stopPipe[2];
    if (::pipe2(stopPipe, O_CLOEXEC) != 0) return 1;
    const kov::UniqueFd stopReader(stopPipe[0]), stopWriter(stopPipe[1]);
    std::thread feeder(feedScanCodes, std::ref(ring), stopReader.get());
    nib::runEditingSession(window, input, startup, "./", {.columns = 80, .colour = false},
                           [&dumpPath](nib::Editor& editor) {
                               if (!dumpPath.empty()) dumpPrimaryBuffer(editor, dumpPath);
                           });
    // The feeder may still wait for input that no one reads any more: it is
    // told to stop, and joined before the ring goes.
    const std::uint8_t stop = 1;
    kov::writeFull(stopWriter.get(), &stop, 1);
    feeder.join();
    return 0;
}
