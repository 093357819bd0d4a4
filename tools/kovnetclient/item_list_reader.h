// Reading the item lists that file information, search entries and disk
// information come back as: 8-byte items (u16 item code, u16 count, u32
// value), ended by two u16 zeros.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kov::netclient {

struct ListItem {
    std::uint16_t code = 0;
    std::uint32_t value = 0;
};

// The items up to the end mark; a list cut short gives its whole items.
std::vector<ListItem> readItemList(std::span<const std::uint8_t> bytes);

std::optional<std::uint32_t> findItem(std::span<const ListItem> items, std::uint16_t code);

// Attribute bits of item 29.
inline constexpr std::uint32_t kAttributeReadOnly = 0x01, kAttributeHidden = 0x02, kAttributeSystem = 0x04,
                               kAttributeDirectory = 0x10;

// What a selector-0 attribute list tells of a file.
struct FileAttributes {
    std::uint32_t year = 0, month = 0, day = 0;  // item 1, local time of the last write
    std::uint32_t milliseconds = 0;              // item 2, since midnight
    std::uint32_t size = 0;                      // item 4
    std::uint32_t bits = 0;                      // item 29
    bool archive = false;                        // item 25
    bool directory() const { return (bits & kAttributeDirectory) != 0; }
};

// nullopt when the list lacks the date, time, size or attribute bits.
std::optional<FileAttributes> fileAttributesOf(std::span<const ListItem> items);

}  // namespace kov::netclient
