/*
 * Decodes item lists into code/value pairs and picks the file attributes out of them. readItemList
 * walks 8-byte items until a zero code or the end of the bytes and skips each item's count
 * half-word. findItem returns the first item with the code asked for. fileAttributesOf needs four
 * items and splits the packed date.
 */
#include "tools/kovnetclient/item_list_reader.h"

namespace kov::netclient {

namespace {

constexpr std::size_t kItemSize = 8;

std::uint32_t littleEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    // Builds the value from the last byte down, so bytes 01 02 give 0x0201.
    for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

}  // namespace

std::vector<ListItem> readItemList(std::span<const std::uint8_t> bytes) {
    std::vector<ListItem> items;
    for (std::size_t at = 0; at + kItemSize <= bytes.size(); at += kItemSize) {
        auto code = static_cast<std::uint16_t>(littleEndian(bytes.subspan(at, 2)));
        // Only the code half-word is checked for the end mark.
        if (code == 0) break;  // the end mark
        items.push_back({code, littleEndian(bytes.subspan(at + 4, 4))});
    }
    return items;
}

std::optional<std::uint32_t> findItem(std::span<const ListItem> items, std::uint16_t code) {
    for (const ListItem& item : items)
        if (item.code == code) return item.value;
    return std::nullopt;
}

std::optional<FileAttributes> fileAttributesOf(std::span<const ListItem> items) {
    auto date = findItem(items, 1);
    auto time = findItem(items, 2);
    auto size = findItem(items, 4);
    auto bits = findItem(items, 29);
    if (!date || !time || !size || !bits) return std::nullopt;
    FileAttributes attributes;
    // The year is in the upper 16 bits, the month and day in bytes 1 and 0: 0x00010203 gives year
    // 1, month 2, day 3.
    attributes.year = *date >> 16;
    attributes.month = (*date >> 8) & 0xFF;
    attributes.day = *date & 0xFF;
    attributes.milliseconds = *time;
    attributes.size = *size;
    attributes.bits = *bits;
    // The archive item is optional; when it is missing it counts as not set.
    attributes.archive = findItem(items, 25).value_or(0) != 0;
    return attributes;
}

}  // namespace kov::netclient
