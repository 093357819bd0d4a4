// Device and job information (code 66): device, job, jobs.
#include <cstdio>

#include "common/file_status.h"
#include "tools/kovnet/commands.h"
#include "tools/kovnet/session.h"
#include "tools/kovnetclient/operations.h"

namespace kov::kovnet {

namespace {

using namespace netclient;

constexpr std::uint32_t kJobNumberItem = 8;
constexpr std::uint32_t kJobTitleItem = 19;
// A walk of the job list ends at its end; this bounds it against a server that never says so.
constexpr std::uint32_t kMaxJobs = 1'000'000;

}  // namespace

Status runDevice(Session& session, const Invocation& invocation) {
    auto answer = session.ask(deviceRequest(invocation.text(0), invocation.number(1)));
    if (answer.status != kSuccess) return answer.status;
    std::fprintf(session.out(), "%u\n", wordOf(answer.reply, tag::kInformation).value_or(0));
    return kSuccess;
}

Status runJob(Session& session, const Invocation& invocation) {
    const std::uint32_t item = invocation.number(0);
    auto answer = session.ask(jobRequest(item, invocation.number(1), invocation.flag("--index")));
    if (answer.status != kSuccess) return answer.status;
    if (jobItemIsText(item)) {
        std::fprintf(session.out(), "%s\n", textOf(answer.reply, tag::kInformation).value_or("").c_str());
    } else {
        std::fprintf(session.out(), "%u\n", wordOf(answer.reply, tag::kInformation).value_or(0));
    }
    return kSuccess;
}

// Walks the jobs by index, which the server answers from one snapshot of
// its job list until the walk runs off its end.
Status runJobs(Session& session, const Invocation& /*invocation*/) {
    std::fprintf(session.out(), "%10s  %s\n", "Job", "Title");
    for (std::uint32_t index = 0; index < kMaxJobs; ++index) {
        auto number = session.ask(jobRequest(kJobNumberItem, index, true));
        if (number.status == file_status::kJobIndexBeyondEnd) return kSuccess;
        if (number.status != kSuccess) return number.status;
        auto title = session.ask(jobRequest(kJobTitleItem, index, true));
        if (title.status != kSuccess) return title.status;
        std::fprintf(session.out(), "%10u  %s\n", wordOf(number.reply, tag::kInformation).value_or(0),
                     textOf(title.reply, tag::kInformation).value_or("").c_str());
    }
    return kSuccess;
}

}  // namespace kov::kovnet
