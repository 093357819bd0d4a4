/*
 * Holds the name tables for key definitions and looks words up in them. Each lookup scans its
 * table from the top and returns the first row whose name begins with the word, so row order
 * decides which of several matching names a short word picks. Several names may share one number,
 * as BS and ^H both give 0x08.
 */
#include "nib/commands/key_names.h"

namespace nib {

// clang-format off
const std::array<KeyName, 104> kKeyNames{{
    {"^@", 0x00},
    {"^A", 0x01}, {"^B", 0x02}, {"^C", 0x03}, {"^D", 0x04}, {"^E", 0x05}, {"^F", 0x06},
    {"^G", 0x07}, {"^H", 0x08}, {"BS", 0x08}, {"^I", 0x09}, {"TAB", 0x09}, {"^J", 0x0A},
    {"^K", 0x0B}, {"^L", 0x0C}, {"LF", 0x0C}, {"^M", 0x0D}, {"RETURN", 0x0D},
    {"^N", 0x0E}, {"^O", 0x0F}, {"^P", 0x10}, {"^Q", 0x11}, {"^R", 0x12}, {"^S", 0x13},
    {"^T", 0x14}, {"^U", 0x15}, {"^V", 0x16}, {"^W", 0x17}, {"^X", 0x18}, {"^Y", 0x19},
    {"^Z", 0x1A},
    {"^[", 0x1B}, {"ESC", 0x1B}, {"^\\", 0x1C}, {"^]", 0x1D}, {"^^", 0x1E}, {"^_", 0x1F},
    {"DEL", 0x7F}, {"RUB", 0x7F}, {"SPACE", 0x20},
    {"UP", 0x180}, {"DOWN", 0x181}, {"RIGHT", 0x182}, {"LEFT", 0x183}, {"ENTER", 0x184},
    {"PF1", 0x185}, {"PF2", 0x186}, {"PF3", 0x187}, {"PF4", 0x188},
    {"F1", 0x185}, {"F2", 0x186}, {"F3", 0x187}, {"F4", 0x188},
    {"COMMA", 0x189}, {"MINUS", 0x18A}, {"PERIOD", 0x18B},
    {"KP0", 0x18C}, {"KP1", 0x18D}, {"KP2", 0x18E}, {"KP3", 0x18F}, {"KP4", 0x190},
    {"KP5", 0x191}, {"KP6", 0x192}, {"KP7", 0x193}, {"KP8", 0x194}, {"KP9", 0x195},
    {"FIND", 0x196}, {"INSERT", 0x197}, {"REMOVE", 0x198}, {"DELETE", 0x198},
    {"SELECT", 0x199}, {"PREV", 0x19A}, {"PAGEUP", 0x19A}, {"NEXT", 0x19B}, {"PAGEDN", 0x19B},
    {"F5", 0x19C}, {"F6", 0x19D}, {"F7", 0x19E}, {"F8", 0x19F}, {"F9", 0x1A0},
    {"F10", 0x1A1}, {"F11", 0x1A2}, {"F12", 0x1A3}, {"F13", 0x1A4}, {"F14", 0x1A5},
    {"F15", 0x1A6}, {"HKEY", 0x1A6}, {"F16", 0x1A7}, {"DO", 0x1A7},
    {"F17", 0x1A8}, {"F18", 0x1A9}, {"F19", 0x1AA}, {"F20", 0x1AB},
    {"BAKTAB", 0x1AC}, {"NUMLCK", 0x1AD}, {"SCRLCK", 0x1AE}, {"SYSREQ", 0x1AF},
    {"BREAK", 0x1B0}, {"STAR", 0x1B1}, {"PLUS", 0x1B2}, {"SLASH", 0x1B3},
    {"PAUSE", 0x1B4}, {"HOME", 0x1B5}, {"END", 0x1B6},
}};

// Function names for the right side of a definition. define tries key names first, so a name here
// is reached only when no key name begins with the word, as with DELW.
const std::array<FunctionName, 42> kFunctionNames{{
    {"GOLDFUN", 0x15}, {"HELP", 0xF4},    {"FNDNXT", 0x63},  {"DELLN", 0x26},
    {"PAGE", 0x6E},    {"SECT", 0x64},    {"APPEND", 0x65},  {"DELW", 0x41},
    {"ADVANCE", 0x2D}, {"BACKUP", 0x2E},  {"CUT", 0x58},     {"DELC", 0x20},
    {"WORD", 0x40},    {"EOLN", 0x25},    {"CHAR", 0x66},    {"CMDMODE", 0x8E},
    {"LINE", 0x2C},    {"SELECT", 0x56},  {"CMDGOLD", 0x03}, {"FIND", 0x62},
    {"UNDL", 0x71},    {"COMMAND", 0x11}, {"FILL", 0x6F},    {"REPLACE", 0x70},
    {"UNDW", 0x73},    {"BOTTOM", 0x32},  {"TOP", 0x31},     {"PASTE", 0x59},
    {"UNDC", 0x72},    {"CHGCASE", 0x74}, {"DELEOL", 0x28},  {"SPECINS", 0x67},
    {"SUBS", 0x75},    {"OPEN", 0x2F},    {"RESET", 0x57},   {"RRIGHT", 0x51},
    {"RLEFT", 0x52},   {"DELPW", 0x42},   {"MARK", 0x80},    {"GOBACK", 0x81},
    {"FINDMC", 0xE6},  {"NOP", 0x04},
}};
// clang-format on

namespace {
// Returns the first row, in table order, whose name begins with `word`. An empty word would match
// the very first row, so it matches none.
template <typename Row>
const Row* firstBeginningWith(const auto& table, std::string_view word) {
    if (word.empty()) {
        return nullptr;
    }
    for (const Row& row : table) {
        // This is a prefix match, not equality: "F1" stops at F1, which comes before F10, while
        // "PF" gives PF1 and "KP" gives KP0.
        if (row.name.starts_with(word)) {
            return &row;
        }
    }
    return nullptr;
}
}  // namespace

// The word must already be upper case. For example, "KP" gives KP0's key number 0x18C.
std::optional<std::uint16_t> keyNamed(std::string_view upperWord) {
    if (const KeyName* row = firstBeginningWith<KeyName>(kKeyNames, upperWord)) {
        return row->key;
    }
    return std::nullopt;
}

// The same search over the function names: on its own, "DE" gives DELLN's 0x26, the first of the
// rows beginning with DEL.
std::optional<std::uint8_t> functionNamed(std::string_view upperWord) {
    if (const FunctionName* row = firstBeginningWith<FunctionName>(kFunctionNames, upperWord)) {
        return row->code;
    }
    return std::nullopt;
}

}  // namespace nib
