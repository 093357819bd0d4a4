// Record files: records one after another, each a u32 little-endian length
// (the bytes that follow) and then the record itself, end mark included.
#pragma once

#include <string>
#include <vector>

#include "common/record.h"

namespace kov {

// The records of a file's content. Reading stops at a short length word or a
// record shorter than its length (a file cut off by a crash): the whole
// records before it are kept. A length above `maxRecord` also ends the read,
// so a damaged length word can never make the reader allocate without bound.
std::vector<Bytes> parseRecordFile(ByteView content, std::size_t maxRecord);

Bytes buildRecordFile(const std::vector<Bytes>& records);

// Reads a record file; a file that is missing or cannot be read gives no
// records. Files above `maxFile` bytes are not read.
std::vector<Bytes> loadRecordFile(const std::string& path, std::size_t maxRecord,
                                  std::size_t maxFile = 16u << 20);

// Rewrites the file crash-safely. Returns 0 or the errno of the failure.
int saveRecordFile(const std::string& path, const std::vector<Bytes>& records);

}  // namespace kov
