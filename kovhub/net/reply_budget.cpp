/*
 * Counts the bytes held by leases against a limit that may change at any moment, without a lock.
 */
#include "kovhub/net/reply_budget.h"

namespace kov::net {

void ReplyBudget::Lease::release() {
    if (budget_ != nullptr) budget_->used_.fetch_sub(bytes_);
    budget_ = nullptr;
    bytes_ = 0;
}

bool ReplyBudget::take(std::size_t bytes, Lease& lease) {
    std::size_t used = used_.load();
    do {
        // Checking bytes > limit first keeps limit - bytes from wrapping. A failed exchange
        // reloads `used`, and the checks run again.
        if (bytes > limit_.load() || used > limit_.load() - bytes) return false;
    } while (!used_.compare_exchange_weak(used, used + bytes));
    lease = Lease(this, bytes);
    return true;
}

}  // namespace kov::net
