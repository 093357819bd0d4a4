// What the scan delivers for each selected file or directory.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace kov::lister {

// A calendar date and a time of day, as entries and date qualifiers carry
// them. Day 0 or month 0 means "no date".
struct EntryDate {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::int16_t year = 0;
    std::uint32_t milliseconds = 0;  // since midnight

    bool valid() const { return day >= 1 && day <= 31 && month >= 1 && month <= 12; }
    // Orders by date, then time of day.
    std::int64_t key() const {
        return (static_cast<std::int64_t>(year) * 10000 + month * 100 + day) * 100000000LL + milliseconds;
    }
    bool sameDay(const EntryDate& other) const {
        return day == other.day && month == other.month && year == other.year;
    }
};

struct Entry {
    static constexpr std::size_t kNoType = std::string::npos;

    std::string fullName;            // drive form, for example C:\DATA\README.TXT
    std::size_t nameOffset = 0;      // where the name begins (after the last "\")
    std::size_t typeOffset = kNoType; // where the type begins (after the name's first "."), or kNoType
    EntryDate date;
    std::int64_t usedSize = 0;       // bytes, or blocks with BLOCKS
    std::int64_t allocatedSize = 0;  // bytes, or blocks with BLOCKS
    bool directory = false;
    bool hidden = false;
    bool archive = false;
    bool isProtected = false;
    std::string directoryPath;       // the directory the entry lies in, for grouping

    // Sets the full name and finds its name and type parts; the name
    // begins after the last "\" or ":" unless its offset is given (a host
    // name may hold either character itself).
    void setFullName(std::string name, std::size_t nameBegins = std::string::npos) {
        fullName = std::move(name);
        if (nameBegins == std::string::npos) {
            std::size_t slash = fullName.find_last_of("\\:");
            nameBegins = slash == std::string::npos ? 0 : slash + 1;
        }
        nameOffset = std::min(nameBegins, fullName.size());
        std::size_t dot = fullName.find('.', nameOffset);
        typeOffset = dot == std::string::npos ? kNoType : dot + 1;
    }
    // The text after the directory: name, "." and type.
    std::string_view fileName() const { return std::string_view(fullName).substr(nameOffset); }
    std::string_view namePart() const {
        std::size_t end = hasType() ? typeOffset - 1 : fullName.size();
        return std::string_view(fullName).substr(nameOffset, end - nameOffset);
    }
    bool hasType() const { return typeOffset != kNoType; }
    std::string_view typePart() const {
        return hasType() ? std::string_view(fullName).substr(typeOffset) : std::string_view();
    }
};

}  // namespace kov::lister
