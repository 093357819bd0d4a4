/*
 * Writes item lists into a caller's buffer. Each item or end mark first claims its whole size
 * through claim. One that does not fit sets the overflow flag, and every later claim then fails
 * too. finish reports the bytes used and whether everything fitted.
 */
#include "common/item_list.h"

namespace kov {
namespace {

// Little-endian, low byte first. putU32 writes its low half, then its high half.
void putU16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void putU32(std::uint8_t* at, std::uint32_t value) {
    putU16(at, static_cast<std::uint16_t>(value));
    putU16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

std::uint8_t* ItemListWriter::claim(std::size_t size) {
    if (overflowed_ || out_.size() - used_ < size) {
        overflowed_ = true;
        return nullptr;
    }
    std::uint8_t* at = out_.data() + used_;
    used_ += size;
    return at;
}

void ItemListWriter::item(std::uint16_t code, std::uint32_t value) {
    if (std::uint8_t* at = claim(kItemSize)) {
        putU16(at, code);
        putU16(at + 2, 1);
        putU32(at + 4, value);
    }
}

void ItemListWriter::itemKeepingValue(std::uint16_t code) {
    if (std::uint8_t* at = claim(kItemSize)) {
        putU16(at, code);
        putU16(at + 2, 1);
    }
}

ItemListResult ItemListWriter::finish() {
    if (std::uint8_t* at = claim(kItemEndMarkSize)) putU32(at, 0);
    return {used_, !overflowed_};
}

}  // namespace kov
