/*
 * Formats what replies carry into text a user reads. One constant table maps item codes to labels
 * for printItems, and another maps attribute bits to names for attributeNames. Codes missing from
 * the first table print as "Item N"; bits missing from the second are not shown. dateAndTime
 * splits the millisecond time of day into hours, minutes and seconds.
 */
#include "tools/kovnet/output.h"

#include <array>
#include <string_view>

namespace kov::kovnet {

namespace {

using netclient::FileAttributes;

// clang-format off
struct ItemLabel {
    std::uint16_t code;
    std::string_view label;
};
constexpr std::array kItemLabels{
    ItemLabel{1,  "Date (y*65536+m*256+d)"},
    ItemLabel{2,  "Time (ms since midnight)"},
    ItemLabel{4,  "Size"},
    ItemLabel{6,  "Size"},
    ItemLabel{7,  "System"},
    ItemLabel{8,  "Hidden"},
    ItemLabel{10, "Directory"},
    ItemLabel{16, "Free bytes"},
    ItemLabel{17, "Bytes per sector"},
    ItemLabel{18, "Sectors per cluster"},
    ItemLabel{19, "Total clusters"},
    ItemLabel{25, "Archive"},
    ItemLabel{29, "Attribute bits"},
};

struct AttributeName {
    std::uint32_t bit;
    std::string_view name;
};
constexpr std::array kAttributeNames{
    AttributeName{netclient::kAttributeReadOnly,  "read-only"},
    AttributeName{netclient::kAttributeHidden,    "hidden"},
    AttributeName{netclient::kAttributeSystem,    "system"},
    AttributeName{netclient::kAttributeDirectory, "directory"},
};
// clang-format on

}  // namespace

void printHexDump(std::FILE* out, std::span<const std::uint8_t> bytes, const char* indent) {
    for (std::size_t at = 0; at < bytes.size(); at += 16) {
        // The offset is printed as eight hex digits. For example, 20 bytes give a line at 00000000
        // with 16 bytes and one at 00000010 with 4. An empty span prints nothing.
        std::fprintf(out, "%s%8.8zX ", indent, at);
        for (std::size_t i = at; i < at + 16 && i < bytes.size(); ++i) std::fprintf(out, " %2.2X", bytes[i]);
        std::fprintf(out, "\n");
    }
}

std::string dateAndTime(const FileAttributes& attributes) {
    // For example, 33307000 ms gives 33307 s: 9 hours (32400 s), then 907 s, which is 15 minutes
    // and 7 seconds, shown as 09:15:07.
    const std::uint32_t seconds = attributes.milliseconds / 1000;
    char text[40];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", attributes.year, attributes.month,
                  attributes.day, seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string attributeNames(const FileAttributes& attributes) {
    std::string names;
    auto add = [&names](std::string_view name) {
        if (!names.empty()) names += ' ';
        names += name;
    };
    for (const AttributeName& entry : kAttributeNames)
        if ((attributes.bits & entry.bit) != 0) add(entry.name);
    if (attributes.archive) add("archive");
    // "normal" appears when no bit in the table is set and archive is false, even if other bits
    // are set.
    return names.empty() ? "normal" : names;
}

void printItems(std::FILE* out, std::span<const netclient::ListItem> items) {
    for (const netclient::ListItem& item : items) {
        std::string label = "Item " + std::to_string(item.code);
        for (const ItemLabel& entry : kItemLabels)
            if (entry.code == item.code) label = std::string(entry.label) + " (item " + std::to_string(item.code) + ")";
        // The label is padded to 34 columns so that the values line up.
        std::fprintf(out, "%-34s %u\n", label.c_str(), item.value);
    }
}

}  // namespace kov::kovnet
