// Tagged field records: the binary format of the file server's account and
// configuration files and of the terminal client's address book.
//
//   varint    7 bits a byte, least significant group first, bit 7 set in
//             every byte but the last
//   field     tag (varint, never 0), length L (varint), L value bytes
//   record    fields, then a single 0 byte (the end mark)
//
// Integers are little-endian in as few bytes as needed (at least one); the
// writer puts their length in one byte, a reader accepts any length.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kov {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

void appendVarint(Bytes& out, std::uint64_t value);

// Reads a varint at `pos` and moves `pos` past it. Fails (nullopt, `pos`
// unchanged) when the bytes run out or the value needs more than 64 bits.
std::optional<std::uint64_t> readVarint(ByteView bytes, std::size_t& pos);

class RecordWriter {
public:
    RecordWriter& text(std::uint32_t tag, std::string_view value);
    RecordWriter& bytes(std::uint32_t tag, ByteView value);
    RecordWriter& integer(std::uint32_t tag, std::uint32_t value);
    // Appends the end mark and hands over the record.
    Bytes finish();

private:
    Bytes record_;
};

// Finds fields by walking the record from its start, skipping fields of other
// tags, up to the end mark. Every read is bounds-checked: a malformed varint
// or a length that runs past the record ends the walk as "not found".
class RecordReader {
public:
    explicit RecordReader(ByteView record) : record_(record) {}

    std::optional<ByteView> field(std::uint32_t tag) const;
    std::optional<std::string_view> text(std::uint32_t tag) const;
    // Little-endian of any length; bytes past the fourth are ignored.
    std::optional<std::uint32_t> integer(std::uint32_t tag) const;
    // A missing integer reads as 0.
    std::uint32_t integerOr0(std::uint32_t tag) const { return integer(tag).value_or(0); }

private:
    ByteView record_;
};

}  // namespace kov
