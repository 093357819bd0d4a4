/*
 * Keeps one process-wide ceiling on descriptor numbers, set below the soft RLIMIT_NOFILE, and
 * turns away descriptors that land at or above it.
 */
#include "common/descriptor_budget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>

namespace kov {
namespace {

// LONG_MAX means no ceiling. It is atomic because any thread's open may read it while another sets
// it.
std::atomic<long> ceiling{LONG_MAX};

long softLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return LONG_MAX;
    return static_cast<long>(limit.rlim_cur);
}

}  // namespace

long raiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        // A failed setrlimit is ignored; the soft limit then in force is what is reported.
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    return softLimit();
}

void reserveDescriptors(long reserve) {
    long soft = softLimit();
    // For example, soft limit 1024 and reserve 16 give a ceiling of 1008, so descriptor 1008 is
    // refused. The ceiling is fixed at this call and does not follow later changes to the limit.
    ceiling = reserve <= 0 || soft == LONG_MAX ? LONG_MAX : soft - reserve;
}

bool beyondDescriptorCeiling(int fd, long margin) {
    long limit = ceiling.load(std::memory_order_relaxed);
    return fd >= 0 && limit != LONG_MAX && fd >= limit + margin;
}

int withinDescriptorBudget(int fd) {
    if (!beyondDescriptorCeiling(fd)) return fd;
    ::close(fd);
    errno = EMFILE;
    return -1;
}

}  // namespace kov
