// One contiguous range of address space for the record pool, reserved once
// and made usable from the front as the pool grows. Keeping every record in
// one range lets records link each other with 32-bit offsets.
#pragma once

#include <cstddef>

namespace nib {

class AddressSpace {
public:
    AddressSpace() = default;
    AddressSpace(const AddressSpace&) = delete;
    AddressSpace& operator=(const AddressSpace&) = delete;
    ~AddressSpace();

    // Reserves up to `maxBytes` (less when the system will not give that
    // much). False when nothing could be reserved.
    bool reserve(std::size_t maxBytes);
    // Makes the first `bytes` of the range readable and writable. False when
    // the range is too small or the system refuses memory.
    bool commit(std::size_t bytes);
    // Gives the memory back to the system, keeping the reservation; the range
    // reads as zeros when it is committed again.
    void discard();

    std::byte* base() const { return base_; }
    std::size_t reserved() const { return reserved_; }
    std::size_t committed() const { return committed_; }

private:
    std::byte* base_ = nullptr;
    std::size_t reserved_ = 0;
    std::size_t committed_ = 0;
};

}  // namespace nib
