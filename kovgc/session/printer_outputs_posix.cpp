/*
 * Implements the output ports on POSIX: plain files opened with open(2), and printer jobs written
 * to an unlinked temporary spool file. When a job ends, finish() rewinds that file and hands it to
 * `lp` as its standard input. The job's state then comes from reaping that child: exit status 0 is
 * Done, while any other end, a failed spawn or a timed-out wait is Refused. For a refused job,
 * copyTo reads the spool back so that the core can keep the job as a file.
 */
#include "kovgc/session/printer_outputs_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "common/file_error.h"
#include "common/file_status.h"
#include "common/posix_io.h"

namespace kov {

namespace {

Status statusOfErrno(int error, Status operationDefault) {
    return statusForFileError(fileErrorKindFromErrno(error), operationDefault);
}

class FileSink final : public OutputSink {
public:
    explicit FileSink(UniqueFd fd) : fd_(std::move(fd)) {}

    Status write(std::span<const std::uint8_t> bytes) override {
        if (writeFull(fd_.get(), bytes.data(), bytes.size())) return kSuccess;
        return statusOfErrno(errno, file_status::kEndOfFile);
    }
    Status finish() override {
        int error = fd_.close();
        return error == 0 ? kSuccess : statusOfErrno(error, file_status::kCreateFailed);
    }

private:
    UniqueFd fd_;
};

OpenedOutput openFile(const std::string& path, int flags) {
    // flags is O_EXCL for createNew, so a taken name fails with EEXIST, or O_TRUNC for
    // createOrEmpty, so an existing file is emptied; the process umask still narrows 0666.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666));
    if (!fd) {
        int error = errno;
        // exists is set only here and only for EEXIST, which lets the numbered-file search pass
        // over a taken number.
        return OpenedOutput{nullptr, error == EEXIST, statusOfErrno(error, file_status::kCreateFailed)};
    }
    return OpenedOutput{std::make_unique<FileSink>(std::move(fd)), false, kSuccess};
}

// What `lp` starts with: the spool as its standard input, its chatter
// ("request id is ...") discarded, none of our other descriptors (sockets),
// no blocked signals and every signal at its default, whatever this
// process ignores.
class SpoolerLaunch {
public:
    explicit SpoolerLaunch(int input) {
        actionsReady_ = ::posix_spawn_file_actions_init(&actions_) == 0;
        attributesReady_ = ::posix_spawnattr_init(&attributes_) == 0;
        sigset_t none;
        sigset_t all;
        ::sigemptyset(&none);
        ::sigfillset(&all);
        // The && chain stops at the first step that fails and leaves ready_ false; the destructor
        // then destroys only the objects whose init succeeded.
        ready_ = actionsReady_ && attributesReady_ &&
                 ::posix_spawn_file_actions_adddup2(&actions_, input, STDIN_FILENO) == 0 &&
                 ::posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
                 ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1) == 0 &&
                 ::posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
                 ::posix_spawnattr_setsigdefault(&attributes_, &all) == 0 &&
                 ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    ~SpoolerLaunch() {
        if (actionsReady_) ::posix_spawn_file_actions_destroy(&actions_);
        if (attributesReady_) ::posix_spawnattr_destroy(&attributes_);
    }
    SpoolerLaunch(const SpoolerLaunch&) = delete;
    SpoolerLaunch& operator=(const SpoolerLaunch&) = delete;

    // The child's id, or the errno of the failure (ENOENT: no `lp` on PATH).
    int start(pid_t& child) {
        // A failed setup is reported as ENOMEM, so finish() turns it into a Refused job like any
        // other spawn failure.
        if (!ready_) return ENOMEM;
        std::array<char*, 2> arguments{const_cast<char*>("lp"), nullptr};
        // posix_spawnp searches PATH for `lp` and passes on this process's environment; it returns
        // 0 or an errno value rather than setting errno.
        return ::posix_spawnp(&child, "lp", &actions_, &attributes_, arguments.data(), environ);
    }

private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    bool actionsReady_ = false;
    bool attributesReady_ = false;
    bool ready_ = false;
};

// A job for the default printer: spooled while it runs, handed to `lp` when
// it ends, and kept readable so that a refused job can still be saved.
class SpoolerJob final : public OutputSink {
public:
    explicit SpoolerJob(UniqueFd spool) : spool_(std::move(spool)) {}
    ~SpoolerJob() override {
        // A child that is still tracked is waited for, up to kSpoolerWaitLimit, and killed after
        // that, so none is left unreaped.
        if (child_ > 0) poll(true);
    }
    SpoolerJob(const SpoolerJob&) = delete;
    SpoolerJob& operator=(const SpoolerJob&) = delete;

    Status write(std::span<const std::uint8_t> bytes) override {
        if (writeFull(spool_.get(), bytes.data(), bytes.size())) return kSuccess;
        return statusOfErrno(errno, file_status::kEndOfFile);
    }

    Status finish() override {
        // A second finish() succeeds without doing anything, so `lp` is launched at most once per
        // job.
        if (handedOver_) return kSuccess;
        handedOver_ = true;
        // The writes left the offset at the end, and the child's standard input shares this
        // descriptor's offset, so the file is rewound first; a failing lseek passes its errno on
        // as the launch error.
        int error = ::lseek(spool_.get(), 0, SEEK_SET) == 0 ? SpoolerLaunch(spool_.get()).start(child_) : errno;
        if (error == 0) return kSuccess;
        // After a failed spawn the stored child id is unspecified, so it is cleared; Refused makes
        // the core keep the job as a file.
        child_ = -1;
        state_ = JobState::Refused;
        return statusOfErrno(error, file_status::kFileNotFound);
    }

    JobState poll(bool wait) override {
        // Before finish() this returns Running; once the child has been reaped or the launch
        // failed, it returns the state already recorded.
        if (!handedOver_ || child_ <= 0) return state_;
        auto deadline = std::chrono::steady_clock::now() + kSpoolerWaitLimit;
        for (;;) {
            int status = 0;
            pid_t reaped = waitForChild(child_, &status, WNOHANG);
            if (reaped == child_) {
                child_ = -1;
                // Only a normal exit with status 0 counts as printed; a non-zero exit or death by
                // a signal makes the job Refused.
                bool printed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                state_ = printed ? JobState::Done : JobState::Refused;
                return state_;
            }
            if (reaped < 0) {
                // Reaped elsewhere: whether it printed is unknown, so the
                // job is kept rather than lost.
                child_ = -1;
                state_ = JobState::Refused;
                return state_;
            }
            if (!wait) return JobState::Running;
            // With wait, the check repeats every 20 ms, about 500 times for 10 seconds, and the
            // child is then killed and the job Refused.
            if (std::chrono::steady_clock::now() >= deadline) {
                stopChild();
                state_ = JobState::Refused;
                return state_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    Status copyTo(OutputSink& file) override {
        std::vector<std::uint8_t> block(64 * 1024);
        std::uint64_t offset = 0;
        for (;;) {
            // Reads at explicit offsets from 0, so the shared descriptor offset that `lp` may have
            // moved does not matter; a count of 0 ends the copy.
            long count = readAt(spool_.get(), block, offset);
            if (count < 0) return statusOfErrno(errno, file_status::kEndOfFile);
            if (count == 0) return kSuccess;
            Status status = file.write(std::span(block.data(), static_cast<std::size_t>(count)));
            if (status != kSuccess) return status;
            offset += static_cast<std::uint64_t>(count);
        }
    }

private:
    void stopChild() {
        ::kill(child_, SIGKILL);
        // The blocking wait reaps the killed child.
        waitForChild(child_, nullptr, 0);
        child_ = -1;
    }

    UniqueFd spool_;
    bool handedOver_ = false;
    pid_t child_ = -1;
    JobState state_ = JobState::Running;
};

}  // namespace

PosixOutputPorts::PosixOutputPorts(std::string spoolDirectory) : spoolDirectory_(std::move(spoolDirectory)) {}

OpenedOutput PosixOutputPorts::createNew(const std::string& path) { return openFile(path, O_EXCL); }

OpenedOutput PosixOutputPorts::createOrEmpty(const std::string& path) { return openFile(path, O_TRUNC); }

OpenedOutput PosixOutputPorts::openPrinter() {
    std::string directory = spoolDirectory_;
    // After this fallback the directory is never empty, so back() below is valid; an empty TMPDIR
    // counts as unset.
    if (directory.empty()) {
        const char* temporary = std::getenv("TMPDIR");
        directory = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
    }
    // With the slash, "/tmp" gives "/tmp/kovterm-spool-XXXXXX", and mkostemp replaces the X's to
    // create a unique file.
    if (directory.back() != '/') directory += '/';
    std::string name = directory + "kovterm-spool-XXXXXX";
    UniqueFd spool(::mkostemp(name.data(), O_CLOEXEC));
    if (!spool) return OpenedOutput{nullptr, false, statusOfErrno(errno, file_status::kCreateFailed)};
    // Unnamed from the start: nothing is left behind, whatever happens.
    ::unlink(name.c_str());
    return OpenedOutput{std::make_unique<SpoolerJob>(std::move(spool)), false, kSuccess};
}

}  // namespace kov
