/*
 * Implements the job source over /proc and the per-connection snapshot. ProcessJobSource lists the
 * numeric /proc entries owned by the effective user that have a command name, sorted by process
 * id. JobSnapshot holds one such list. ensure fills it only when it is empty, and any failed
 * lookup clears it, so a walk by index sees one list until it runs off the end.
 */
#include "kovhub/files/job_list.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string_view>

#include "common/posix_io.h"

namespace kov::hub {
namespace {

std::optional<std::uint32_t> processId(std::string_view name) {
    std::uint32_t id = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), id);
    // Only a whole number that fits in 32 bits and is not 0 is accepted. "123" gives 123, while
    // "self", "12a" and "0" give nullopt.
    if (error != std::errc() || end != name.data() + name.size() || id == 0) return std::nullopt;
    return id;
}

// The command name, without its line end; empty when it cannot be read.
std::string commandName(int procFd, const std::string& process) {
    UniqueFd file(::openat(procFd, (process + "/comm").c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return {};
    char text[64];  // the kernel keeps at most 16 bytes
    long count = readFull(file.get(), text, sizeof text);
    if (count <= 0) return {};
    std::string name(text, static_cast<std::size_t>(count));
    while (!name.empty() && (name.back() == '\n' || name.back() == '\0')) name.pop_back();
    return name;
}

class ProcessJobSource final : public JobSource {
public:
    std::vector<Job> snapshot() override {
        std::vector<Job> jobs;
        UniqueFd proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!proc) return jobs;
        // fdopendir takes over its descriptor and closedir closes it. It therefore gets a
        // duplicate, which keeps proc open for fstatat and openat; if fdopendir fails, the
        // duplicate is closed here.
        int copy = ::dup(proc.get());
        DIR* reader = copy >= 0 ? ::fdopendir(copy) : nullptr;
        if (reader == nullptr) {
            if (copy >= 0) ::close(copy);
            return jobs;
        }
        const uid_t user = ::geteuid();
        while (const dirent* entry = ::readdir(reader)) {
            std::optional<std::uint32_t> id = processId(entry->d_name);
            struct stat info {};
            // A process's /proc folder is owned by the process's user. A process that exits
            // between readdir and fstatat fails the stat and is skipped.
            if (!id || ::fstatat(proc.get(), entry->d_name, &info, 0) != 0 || info.st_uid != user) continue;
            std::string title = commandName(proc.get(), entry->d_name);
            // Entries whose command name is empty or unreadable are left out.
            if (!title.empty()) jobs.push_back({*id, std::move(title)});
        }
        ::closedir(reader);
        // readdir gives no order, so the list is sorted by process id to fix the order that
        // indexes walk.
        std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.number < b.number; });
        return jobs;
    }
};

}  // namespace

JobSource& processJobs() {
    // One source serves the whole program; it is built on first use.
    static ProcessJobSource source;
    return source;
}

void JobSnapshot::ensure(JobSource& source) {
    // An empty list counts as no snapshot, so a user with no listed processes is read again at
    // every request.
    if (jobs_.empty()) jobs_ = source.snapshot();
}

std::optional<Job> JobSnapshot::byIndex(std::uint32_t index) {
    if (index < jobs_.size()) return jobs_[index];
    // A miss drops the snapshot, so the next ensure takes a fresh one.
    drop();
    return std::nullopt;
}

std::optional<Job> JobSnapshot::byNumber(std::uint32_t number) {
    auto found = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) { return job.number == number; });
    if (found != jobs_.end()) return *found;
    drop();
    return std::nullopt;
}

void JobSnapshot::drop() { jobs_.clear(); }

}  // namespace kov::hub
