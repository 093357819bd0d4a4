/*
 * Frames records in a file, each behind a four-byte little-endian length. parseRecordFile reads
 * back what buildRecordFile writes, as long as each record fits within maxRecord. loadRecordFile
 * and saveRecordFile join these two to readWholeFile and writeFileAtomically.
 */
#include "common/record_file.h"

#include "common/posix_io.h"

namespace kov {

std::vector<Bytes> parseRecordFile(ByteView content, std::size_t maxRecord) {
    std::vector<Bytes> records;
    std::size_t pos = 0;
    // When fewer than four bytes are left, the loop ends and those trailing bytes are dropped.
    while (content.size() - pos >= 4) {
        // The top byte is widened to uint32 first; the other bytes promote to int, where shifts of
        // at most 16 cannot overflow.
        std::uint32_t length = content[pos] | content[pos + 1] << 8 | content[pos + 2] << 16 |
                               std::uint32_t{content[pos + 3]} << 24;
        pos += 4;
        // This check leaves out a cut-off last record. Comparing with content.size() - pos keeps
        // it free of overflow.
        if (length > maxRecord || length > content.size() - pos) break;
        records.emplace_back(content.begin() + static_cast<std::ptrdiff_t>(pos),
                             content.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += length;
    }
    return records;
}

Bytes buildRecordFile(const std::vector<Bytes>& records) {
    Bytes out;
    for (const Bytes& record : records) {
        auto length = static_cast<std::uint32_t>(record.size());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

std::vector<Bytes> loadRecordFile(const std::string& path, std::size_t maxRecord, std::size_t maxFile) {
    auto content = readWholeFile(path, maxFile);
    if (!content) return {};
    return parseRecordFile(*content, maxRecord);
}

int saveRecordFile(const std::string& path, const std::vector<Bytes>& records) {
    return writeFileAtomically(path, buildRecordFile(records));
}

}  // namespace kov
