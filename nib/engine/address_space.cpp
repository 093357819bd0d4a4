#include "nib/engine/address_space.h"

#include <sys/mman.h>

namespace nib {

namespace {
// Commit in steps so that a run of small records does not call the system
// for every chunk.
constexpr std::size_t kCommitStep = std::size_t{1} << 20;
constexpr std::size_t kSmallestReservation = std::size_t{64} << 20;
}  // namespace

AddressSpace::~AddressSpace() {
    if (base_ != nullptr) munmap(base_, reserved_);
}

bool AddressSpace::reserve(std::size_t maxBytes) {
    for (std::size_t size = maxBytes; size >= kSmallestReservation; size /= 2) {
        void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p != MAP_FAILED) {
            base_ = static_cast<std::byte*>(p);
            reserved_ = size;
            return true;
        }
    }
    return false;
}

bool AddressSpace::commit(std::size_t bytes) {
    if (bytes <= committed_) return true;
    if (bytes > reserved_) return false;
    std::size_t target = (bytes + kCommitStep - 1) / kCommitStep * kCommitStep;
    if (target > reserved_) target = reserved_;
    if (mprotect(base_ + committed_, target - committed_, PROT_READ | PROT_WRITE) != 0) return false;
    // The step is about to be filled: its pages are made present in one call
    // rather than one fault each. A kernel that cannot is left to fault.
    madvise(base_ + committed_, target - committed_, MADV_POPULATE_WRITE);
    committed_ = target;
    return true;
}

void AddressSpace::discard() {
    if (committed_ == 0) return;
    // Replacing the pages drops their contents and their memory at once.
    mmap(base_, committed_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0);
    committed_ = 0;
}

}  // namespace nib
