// The editor's qualifiers ("/TOP=2/BORDER=ALL,NOTOP"): the tables of the
// WINDOW, B and colour commands and of the start-up command line, and the
// parse of a text against a table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/status.h"

namespace nib {

enum class QualifierKind { None, Number, Text, Keywords };

// A name is upper case with "*" after its shortest accepted abbreviation.
struct QualifierEntry {
    std::string_view name;
    QualifierKind kind = QualifierKind::None;
    std::span<const std::string_view> keywords = {};
};

struct QualifierValue {
    bool present = false;
    std::int64_t number = 0;
    std::size_t textOffset = 0;  // within the parsed text
    std::size_t textLength = 0;
    std::uint32_t keywords = 0;  // bit i: keyword i of the entry's list
};

inline constexpr std::size_t kMaxQualifiers = 16;
using QualifierValues = std::array<QualifierValue, kMaxQualifiers>;

// Whether the typed name selects the entry: the first character equal, and
// every further character of the entry up to its "*" (at most 6 compared)
// equal to the next typed one, letters in upper case.
bool qualifierNameMatches(std::string_view entry, std::string_view typed);

// Clears every value, then reads each "/NAME[=value]" of `text` (text before
// the first "/" is ignored). The first error ends the parse and is
// returned; what was read before it stays.
kov::Status parseQualifiers(std::string_view text, std::span<const QualifierEntry> table, QualifierValues& values);

// The WINDOW, B and colour qualifiers, in table order.
enum WindowQualifier : int {
    kQualBottom = 0, kQualTop, kQualLeft, kQualRight, kQualBorder, kQualMargin,
    kQualBorderFore, kQualBorderBack, kQualTextFore, kQualTextBack,
};
std::span<const QualifierEntry> windowQualifiers();

// Border sides as bits.
inline constexpr std::uint32_t kBorderBottom = 1;
inline constexpr std::uint32_t kBorderTop = 2;
inline constexpr std::uint32_t kBorderLeft = 4;
inline constexpr std::uint32_t kBorderRight = 8;
inline constexpr std::uint32_t kAllBorders = 15;
// The borders after a /BORDER value: additions, removals, then ALL, then
// NONE, whatever the order typed.
std::uint32_t applyBorderKeywords(std::uint32_t current, std::uint32_t keywordFlags);

// What the WINDOW, B and colour qualifiers of a text ask of a window; what
// is not given stays as the window has it. Rows and columns count from 1.
struct WindowRequest {
    std::optional<int> top, bottom, left, right, margin;
    std::optional<std::uint32_t> borderKeywords;  // for applyBorderKeywords
    // Border foreground, border background, text foreground, text background.
    std::array<std::optional<std::uint8_t>, 4> colours{};
    bool any() const {
        return top || bottom || left || right || margin || borderKeywords || colours[0] || colours[1] ||
               colours[2] || colours[3];
    }
};
// Reads the window qualifiers of `text` (what comes before the first "/" is
// not looked at). A colour above 15 is "Invalid qualifier value".
kov::Status readWindowRequest(std::string_view text, WindowRequest& request);

// The start-up qualifiers, in table order.
enum StartupQualifier : int {
    kQualNoBorder = 0, kQualNoCommand, kQualInitialize, kQualReadOnly, kQualNoJournal, kQualRecover,
    kQualNoVerbose, kQualNoVerify, kQualExecute, kQualDos, kQualNumLock, kQualNoColour, kQualLaptop,
};
std::span<const QualifierEntry> startupQualifiers();

}  // namespace nib
