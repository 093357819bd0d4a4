/*
 * Builds a file's attribute list: writeAttributeList turns each requested item code into a value
 * through the kAttributeItems table and valueFor, then writes the code and value pairs with
 * ItemListWriter and finishes the list. The local date and time are worked out once per call by
 * attributeDateOf and passed to every item that needs them.
 */
#include "common/attribute_list.h"

#include <ctime>
#include <optional>

namespace kov {
namespace {

enum class Value { Date, Time, Fixed7F7F, Size, Zero, System, Hidden, Directory, Archive, Bits };

struct AttributeItem {
    std::uint16_t code;
    Value value;
};

// Items 4 and 6 both give the size, and items 5 and 30 are both zero.
constexpr AttributeItem kAttributeItems[] = {
    {1, Value::Date},     {2, Value::Time},   {3, Value::Fixed7F7F},  {4, Value::Size},
    {5, Value::Zero},     {6, Value::Size},   {7, Value::System},     {8, Value::Hidden},
    {10, Value::Directory}, {25, Value::Archive}, {29, Value::Bits},  {30, Value::Zero},
};

// Item 30 comes before 29 here, so the written order differs from the table's order. Every code in
// this list is in kAttributeItems, which the unchecked dereference in writeAttributeList depends
// on.
constexpr std::uint16_t kSelectorZeroOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 25, 30, 29};

std::optional<Value> valueOfItem(std::uint32_t code) {
    for (const AttributeItem& item : kAttributeItems)
        if (item.code == code) return item.value;
    return std::nullopt;
}

std::uint32_t valueFor(Value value, const FileMetadata& metadata, const AttributeDate& when) {
    switch (value) {
    case Value::Date:
        return when.date;
    case Value::Time:
        return when.milliseconds;
    case Value::Fixed7F7F:
        return 0x7F7F;
    case Value::Size:
        // Keeps only the low 32 bits: a size of 0x100000005 gives 5.
        return static_cast<std::uint32_t>(metadata.size);
    case Value::Zero:
        return 0;
    case Value::System:
        return metadata.system ? 1 : 0;
    case Value::Hidden:
        return metadata.hidden ? 1 : 0;
    case Value::Directory:
        return metadata.directory ? 1 : 0;
    case Value::Archive:
        return metadata.archive ? 1 : 0;
    case Value::Bits:
        return attributeBitsOf(metadata);
    }
    return 0;
}

}  // namespace

AttributeDate attributeDateOf(const FileMetadata& metadata) {
    std::time_t seconds = static_cast<std::time_t>(metadata.lastWriteSeconds);
    std::tm local {};
    // When the time cannot be converted, both date and time are zero.
    if (::localtime_r(&seconds, &local) == nullptr) return {};
    AttributeDate when;
    when.date = static_cast<std::uint32_t>(local.tm_year + 1900) * 65536 +
                static_cast<std::uint32_t>(local.tm_mon + 1) * 256 + static_cast<std::uint32_t>(local.tm_mday);
    // Whole seconds only: 13:05:09 gives 13*3600000 + 5*60000 + 9*1000 = 47109000.
    when.milliseconds = static_cast<std::uint32_t>(local.tm_hour) * 3600000 +
                        static_cast<std::uint32_t>(local.tm_min) * 60000 +
                        static_cast<std::uint32_t>(local.tm_sec) * 1000;
    return when;
}

std::uint32_t attributeBitsOf(const FileMetadata& metadata) {
    // The archive flag has no bit here, so a read-only hidden file gives 0x03.
    return (metadata.readOnly ? 0x01 : 0) | (metadata.hidden ? 0x02 : 0) | (metadata.system ? 0x04 : 0) |
           (metadata.directory ? 0x10 : 0);
}

ItemListResult writeAttributeList(std::span<std::uint8_t> out, const FileMetadata& metadata, std::uint32_t selector) {
    AttributeDate when = attributeDateOf(metadata);
    ItemListWriter writer(out);
    if (selector == 0) {
        for (std::uint16_t code : kSelectorZeroOrder) writer.item(code, valueFor(*valueOfItem(code), metadata, when));
    } else if (std::optional<Value> value = valueOfItem(selector)) {
        writer.item(static_cast<std::uint16_t>(selector), valueFor(*value, metadata, when));
    } else {
        // An unknown selector still produces an entry, with its value word left as it was in out.
        writer.itemKeepingValue(static_cast<std::uint16_t>(selector));
    }
    return writer.finish();
}

}  // namespace kov
