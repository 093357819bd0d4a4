// The listing settings that option processing derives from the qualifiers.
// Every field starts at the default the listing uses without qualifiers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kovdir/lister/entry.h"

namespace kov::lister {

// Mode bits.
namespace mode {
inline constexpr std::uint32_t kAcross = 0x01;
inline constexpr std::uint32_t kBrief = 0x02;
inline constexpr std::uint32_t kBlocks = 0x04;
inline constexpr std::uint32_t kDown = 0x08;
inline constexpr std::uint32_t kGrandTotalOnly = 0x10;
inline constexpr std::uint32_t kHeader = 0x20;
inline constexpr std::uint32_t kReverse = 0x80;
inline constexpr std::uint32_t kTotalsOnly = 0x100;
inline constexpr std::uint32_t kTrailer = 0x200;
}  // namespace mode

// Format parts: one bit per part of a name in the format listing.
namespace part {
inline constexpr std::uint8_t kNode = 0x01;
inline constexpr std::uint8_t kDevice = 0x02;
inline constexpr std::uint8_t kDirectory = 0x04;
inline constexpr std::uint8_t kName = 0x08;
inline constexpr std::uint8_t kType = 0x10;
inline constexpr std::uint8_t kVersion = 0x20;
inline constexpr std::uint8_t kSize = 0x40;
inline constexpr std::uint8_t kUseFormatListing = 0x80;
inline constexpr std::uint8_t kAll = 0xFF;
inline constexpr std::uint8_t kBare = kUseFormatListing | kType | kName;  // what B selects
}  // namespace part

enum class FreeSpaceMode : std::uint8_t { None = 0, AfterListing = 1, Only = 2 };
enum class DirectoryMode : std::uint8_t { All = 0, DirectoriesOnly = 1, NoDirectories = 2 };
enum class ArchiveMode : std::uint8_t { All = 0, WithArchive = 1, WithoutArchive = 2 };

// Sort keys: a key number, negative for descending.
namespace sortkey {
inline constexpr int kDate = 1;
inline constexpr int kName = 2;
inline constexpr int kAllocated = 3;
inline constexpr int kUsed = 4;
inline constexpr int kType = 5;
inline constexpr int kDirectory = 6;
inline constexpr std::size_t kMaximumKeys = 15;
}  // namespace sortkey

inline constexpr int kAutomaticWidth = -1;
inline constexpr int kDefaultDateWidth = 18;
inline constexpr int kDefaultUsedWidth = 10;
inline constexpr int kDefaultNumberWidth = 5;
inline constexpr int kDefaultLineWidth = 80;
inline constexpr int kMinimumLineWidth = 40;
inline constexpr int kMaximumFieldWidth = 100;

struct ColumnWidths {
    int date = kDefaultDateWidth;
    int name = kAutomaticWidth;
    int number = 0;
    int used = kDefaultUsedWidth;
    int allocated = 0;
};

struct ListingSettings {
    std::uint32_t modes = mode::kHeader | mode::kTrailer;
    ColumnWidths widths;
    std::uint8_t formatParts = 0;
    int lineWidth = kDefaultLineWidth;
    int columnsLimit = 0;  // 0: no limit
    FreeSpaceMode freeSpace = FreeSpaceMode::AfterListing;
    DirectoryMode directories = DirectoryMode::All;
    ArchiveMode archive = ArchiveMode::All;
    std::optional<EntryDate> before;
    std::optional<EntryDate> since;
    std::optional<EntryDate> onDate;
    std::vector<std::string> exclusions;
    std::int64_t minimumSize = 0;
    std::vector<int> sortKeys;
    std::optional<std::string> outputFile;
    bool lowercase = false;
    bool includeHidden = false;
    bool pause = false;
    std::vector<std::string> fileSpecifications;

    bool has(std::uint32_t bit) const { return (modes & bit) != 0; }
    bool formatListing() const { return (formatParts & part::kUseFormatListing) != 0; }
    // Entries are grouped by directory (and names shown without it) while
    // the heading or the trailer is printed.
    bool groupsByDirectory() const { return has(mode::kHeader) || has(mode::kTrailer); }
    int nameWidth() const {
        if (widths.name != kAutomaticWidth) return widths.name;
        return groupsByDirectory() ? 12 : 24;
    }
};

}  // namespace kov::lister
