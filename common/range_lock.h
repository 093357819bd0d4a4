// Byte-range locks for the file server's channels, over open-file-
// description locks: each open of a file has its own locks, so two opens in
// this one process conflict as two Windows handles do.
//
// Read-write opens take exclusive locks. A read-only open cannot hold an
// exclusive lock on this host; it takes a shared one, which conflicts with
// the exclusive locks of other opens but not with another read-only open's.
// Locks are advisory here: checkRangeFree lets reads and writes refuse a
// range that another open holds, as Windows does by itself. A zero-length
// range locks nothing and always succeeds (the host would read it as "to the
// end of the file and beyond").
#pragma once

#include <cstdint>

#include "common/file_error.h"

namespace kov {

// LockViolation when another open holds an overlapping lock.
FileErrorKind lockRange(int fd, std::uint64_t start, std::uint64_t count);

// Releases this open's locks in the range. Unlocking a range that holds no
// lock succeeds.
FileErrorKind unlockRange(int fd, std::uint64_t start, std::uint64_t count);

// LockViolation when another open holds a lock that overlaps the range and
// would conflict with writing (`forWrite`) or reading it.
FileErrorKind checkRangeFree(int fd, std::uint64_t start, std::uint64_t count, bool forWrite);

}  // namespace kov
