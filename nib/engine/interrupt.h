// The Break key's flag. The window thread sets it; long operations of the
// editing thread (search, substitute, programs, long writes) take it and
// stop with "Operation aborted by user".
#pragma once

#include <atomic>

namespace nib {

std::atomic<bool>& userInterrupt();

// True once after Break was pressed; the flag is cleared by the reading.
inline bool takeUserInterrupt() { return userInterrupt().exchange(false, std::memory_order_relaxed); }

}  // namespace nib
