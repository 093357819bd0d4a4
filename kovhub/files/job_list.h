// The jobs a node may ask about: the processes of the server's own user that
// have a command name; the job number is the process id and the title is the
// command name. A connection takes a snapshot at its first job request and
// keeps it until a lookup fails, so a node that walks the jobs by index sees
// one consistent list and, after running off its end, a fresh one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kov::hub {

struct Job {
    std::uint32_t number = 0;
    std::string title;
};

class JobSource {
public:
    virtual ~JobSource() = default;
    virtual std::vector<Job> snapshot() = 0;
};

// The processes of this process's effective user, read from /proc, in
// process id order.
JobSource& processJobs();

class JobSnapshot {
public:
    // Takes a snapshot when none is held.
    void ensure(JobSource& source);
    // nullopt, and the snapshot is dropped, when there is no such job.
    std::optional<Job> byIndex(std::uint32_t index);
    std::optional<Job> byNumber(std::uint32_t number);
    void drop();
    bool held() const { return !jobs_.empty(); }

private:
    std::vector<Job> jobs_;
};

}  // namespace kov::hub
