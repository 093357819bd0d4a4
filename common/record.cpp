/*
 * Encodes and decodes tagged field records. RecordWriter appends a tag varint, a length varint and
 * the value bytes into one buffer, which finish closes with the end mark. RecordReader walks such
 * a buffer with readVarint, and every lookup starts again from the first field.
 */
#include "common/record.h"

namespace kov {

void appendVarint(Bytes& out, std::uint64_t value) {
    while (value >= 0x80) {
        // The cast keeps the low 8 bits, and or-ing in 0x80 marks that more groups follow. For
        // example, 300 is written as 0xAC 0x02.
        out.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(value));
}

std::optional<std::uint64_t> readVarint(ByteView bytes, std::size_t& pos) {
    std::uint64_t value = 0;
    for (std::size_t i = pos, shift = 0; i < bytes.size(); ++i, shift += 7) {
        std::uint64_t group = bytes[i] & 0x7F;
        // Refuses groups whose bits would pass bit 63. At shift 63 only a group of 0 or 1 fits,
        // and a tenth group (shift 70) always fails.
        if (shift >= 64 || (shift > 0 && group >> (64 - shift)) != 0) return std::nullopt;
        value |= group << shift;
        if ((bytes[i] & 0x80) == 0) {
            pos = i + 1;
            return value;
        }
    }
    return std::nullopt;
}

RecordWriter& RecordWriter::bytes(std::uint32_t tag, ByteView value) {
    appendVarint(record_, tag);
    appendVarint(record_, value.size());
    record_.insert(record_.end(), value.begin(), value.end());
    return *this;
}

RecordWriter& RecordWriter::text(std::uint32_t tag, std::string_view value) {
    auto first = reinterpret_cast<const std::uint8_t*>(value.data());
    return bytes(tag, ByteView(first, value.size()));
}

RecordWriter& RecordWriter::integer(std::uint32_t tag, std::uint32_t value) {
    std::uint8_t little[4];
    std::size_t length = 0;
    // The do/while writes at least one byte, so 0 is stored with length 1 and value 0x00, and
    // 0x1234 gets length 2 and bytes 0x34 0x12.
    do {
        little[length++] = static_cast<std::uint8_t>(value);
        value >>= 8;
    } while (value != 0);
    appendVarint(record_, tag);
    record_.push_back(static_cast<std::uint8_t>(length));
    record_.insert(record_.end(), little, little + length);
    return *this;
}

Bytes RecordWriter::finish() {
    // The end mark is a zero byte, which the reader takes as a tag of 0.
    record_.push_back(0);
    return std::move(record_);
}

std::optional<ByteView> RecordReader::field(std::uint32_t wanted) const {
    std::size_t pos = 0;
    while (pos < record_.size()) {
        auto tag = readVarint(record_, pos);
        // A zero tag is the end mark, so the walk stops there and reads nothing after it.
        if (!tag || *tag == 0) return std::nullopt;
        auto length = readVarint(record_, pos);
        // The length is compared with the bytes left rather than pos + length being computed, so a
        // huge length cannot wrap around.
        if (!length || *length > record_.size() - pos) return std::nullopt;
        if (*tag == wanted) return record_.subspan(pos, *length);
        pos += *length;
    }
    return std::nullopt;
}

std::optional<std::string_view> RecordReader::text(std::uint32_t tag) const {
    auto value = field(tag);
    if (!value) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(value->data()), value->size());
}

std::optional<std::uint32_t> RecordReader::integer(std::uint32_t tag) const {
    auto value = field(tag);
    if (!value) return std::nullopt;
    std::uint32_t number = 0;
    // For example, bytes 0x34 0x12 give 0x1234, and an empty value gives 0.
    for (std::size_t i = 0; i < value->size() && i < 4; ++i) number |= std::uint32_t{(*value)[i]} << (8 * i);
    return number;
}

}  // namespace kov
