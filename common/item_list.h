// Item lists, the answer form of file attribute and disk information
// requests: 8-byte items (u16 item code, u16 count, always 1, u32 value,
// each little-endian), ended by two u16 zeros.
//
// The writer never goes beyond the buffer it is given: an item or end mark
// that does not fit whole is not written, nor is anything after it, and the
// result says so. What to answer then is the caller's choice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kov {

inline constexpr std::size_t kItemSize = 8;
inline constexpr std::size_t kItemEndMarkSize = 4;

struct ItemListResult {
    std::size_t bytesWritten = 0;
    bool complete = false;  // every item and the end mark fitted
};

class ItemListWriter {
public:
    explicit ItemListWriter(std::span<std::uint8_t> out) : out_(out) {}

    void item(std::uint16_t code, std::uint32_t value);
    // An item whose value word is left as the buffer held it.
    void itemKeepingValue(std::uint16_t code);
    // Writes the end mark and tells what was written.
    ItemListResult finish();

private:
    // The place for `size` more bytes, or nullptr (and nothing more is
    // written from then on) when they do not fit.
    std::uint8_t* claim(std::size_t size);

    std::span<std::uint8_t> out_;
    std::size_t used_ = 0;
    bool overflowed_ = false;
};

}  // namespace kov
