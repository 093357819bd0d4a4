// The memory that the output buffers of all connections may hold together.
// A buffer lives from the decoding of its request until its reply has gone
// out, which a node that does not read holds off: without a budget, a few
// such nodes asking for 16 MiB each hold the server's memory.
#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

namespace kov::net {

class ReplyBudget {
public:
    // Bytes given back when it goes.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept
            : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}
        Lease& operator=(Lease&& other) noexcept {
            if (this != &other) {
                release();
                budget_ = std::exchange(other.budget_, nullptr);
                bytes_ = std::exchange(other.bytes_, 0);
            }
            return *this;
        }
        ~Lease() { release(); }
        void release();

    private:
        friend class ReplyBudget;
        Lease(ReplyBudget* budget, std::size_t bytes) : budget_(budget), bytes_(bytes) {}
        ReplyBudget* budget_ = nullptr;
        std::size_t bytes_ = 0;
    };

    explicit ReplyBudget(std::size_t limit) : limit_(limit) {}
    void setLimit(std::size_t limit) { limit_ = limit; }

    // A lease of `bytes`, or false when they would take the budget past its limit.
    bool take(std::size_t bytes, Lease& lease);
    std::size_t inUse() const { return used_.load(); }

private:
    std::atomic<std::size_t> limit_;
    std::atomic<std::size_t> used_{0};
};

}  // namespace kov::net
