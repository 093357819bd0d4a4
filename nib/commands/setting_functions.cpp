// Settings and insertions: tab stops, word wrap, word characters, the
// horizontal view, text expansions, the position report, the typing modes
// and key definitions.
#include "nib/commands/editing_functions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "nib/engine/display/message_codes.h"
#include "nib/engine/files/record_file.h"
#include "nib/commands/editing_helpers.h"
#include "nib/commands/programs/program_runner.h"

namespace nib {

namespace {

// Word wrap columns above this are refused; 65536 is kept in 16 bits as 0.
constexpr std::int64_t kMaxWrapColumn = 65536;
// shiftView clamps its count to 1..32700.
constexpr std::int32_t kMaxShiftColumn = 32700;

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

// Only blanks are trimmed, and the rest must be a whole decimal integer. "  12 " gives 12, while
// "12a", "+5" and empty text give nullopt; a leading "-" is accepted.
std::optional<std::int64_t> parseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The count when given, else a number typed at the prompt; nullopt when
// the prompt was cancelled, and -1 for text that is not a number.
std::optional<std::int64_t> numberArgument(EditorCommands& c, Count n, std::string_view promptText) {
    if (n.given) return n.value;
    const std::optional<std::string> typed = c.argumentOrPrompt(kCommandHistory, promptText);
    if (!typed) return std::nullopt;
    // Text that is not a number becomes -1, which setWordWrap rejects and setTabStops keeps as -1
    // after clamping.
    return parseNumber(*typed).value_or(-1);
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& ch : result) {
        // Only ASCII letters change case.
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 0x20);
    }
    return result;
}

std::string twoDigits(int value) {
    char text[8];
    // `% 100` keeps two digits, and "%02d" pads: 7 gives "07".
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

// The text a keyword of the expansion function stands for; nullopt with
// the message already shown when there is none.
std::optional<std::string> expansion(EditorCommands& c, std::string_view keyword) {
    const std::string word = upper(keyword);
    const std::tm now = c.view().now();
    // An out-of-range tm_mon is treated as 0, so the index into kMonthNames stays valid.
    const int month = now.tm_mon >= 0 && now.tm_mon < 12 ? now.tm_mon : 0;
    // Keywords are matched by prefix after upper-casing, so "infile", "Inf" and "INFXYZ" all give
    // the input file name.
    if (word.starts_with("INF") || word.starts_with("OUT")) {
        const bool input = word.starts_with("INF");
        std::string name = input ? c.view().inputFileName() : c.view().outputFileName();
        if (name.empty()) {
            c.view().showMessage(input ? msg::kNoCurrentInputFile : msg::kNoCurrentOutputFile);
            return std::nullopt;
        }
        return name;
    }
    if (word.starts_with("DATE")) {
        char text[40];
        // The day, the first three letters of the month name, the four-digit year (tm_year +
        // 1900), then the time in hours, minutes and seconds.
        std::snprintf(text, sizeof text, "%02d-%.3s-%04d %02d:%02d:%02d", now.tm_mday, kMonthNames[month],
                      now.tm_year + 1900, now.tm_hour, now.tm_min, now.tm_sec);
        return std::string(text);
    }
    if (word.starts_with("DAY")) return twoDigits(now.tm_mday);
    if (word.starts_with("MON3")) return upper(std::string(kMonthNames[month]).substr(0, 3));
    if (word.starts_with("MONTH")) return std::string(kMonthNames[month]);
    if (word.starts_with("YEAR")) return std::to_string(now.tm_year + 1900);
    c.view().showMessage(msg::kInvalidInsertionKeyword);
    return std::nullopt;
}

}  // namespace

void setTabStops(EditorCommands& c, Count n) {
    const std::optional<std::int64_t> width = numberArgument(c, n, "Tab stops at:");
    if (!width) return;
    // The width is clamped to -1..1000 before it reaches the view.
    c.view().setTabStops(static_cast<int>(std::clamp<std::int64_t>(*width, -1, 1000)));
}

void setWordWrap(EditorCommands& c, Count n) {
    const std::optional<std::int64_t> column = numberArgument(c, n, "Wrap at column:");
    if (!column) return;
    // 0..65536 is accepted, and the mask keeps the low 16 bits.
    if (*column < 0 || *column > kMaxWrapColumn) {
        c.view().showMessage(msg::kInvalidWrapColumn);
        return;
    }
    editSettings().wrapColumn = static_cast<std::uint16_t>(*column & 0xFFFF);
}

void setWordCharacters(EditorCommands& c, Count n) {
    const std::optional<std::string> typed = c.argumentOrPrompt(kCommandHistory, "Tokens:");
    if (!typed) return;
    // The list is cut to kWordListLength characters.
    std::string list = typed->substr(0, kWordListLength);
    // A count of 0 sets the separator characters, and any other count value sets the token
    // characters.
    if (n.value == 0) {
        c.settings().separatorCharacters = std::move(list);
    } else {
        c.settings().tokenCharacters = std::move(list);
    }
}

void shiftView(EditorCommands& c, Count n) { c.view().shiftToColumn(std::clamp(n.value, 1, kMaxShiftColumn)); }

void insertExpansion(EditorCommands& c, Count) {
    const std::optional<std::string> keyword = c.argumentOrPrompt(kCommandHistory, "Expand:");
    if (!keyword) return;
    const std::optional<std::string> text = expansion(c, *keyword);
    if (!text) return;
    // Each character is inserted on its own through insertCharacter, with a count of 1.
    for (char ch : *text) edit::insertCharacter(c, ch, 1);
}

void showPosition(EditorCommands& c, Count) {
    const edit::Position p = edit::here();
    // The column is 1-based: offset 0 is reported as column 1.
    c.view().showText("Line " + std::to_string(p.line) + ", column " + std::to_string(p.offset + 1));
}

// The settings display: the switches in their table's order, each with
// "Yes" or "No" (Quit confirm with its number, 0 to 2), then the input
// record limit and the word-wrap column.
void showSettings(EditorCommands& c, Count) {
    constexpr std::size_t kValueColumn = 21;
    auto row = [](std::string label, const std::string& value) {
        // resize pads a label to 20 characters, or cuts a longer one, so every value starts in
        // column 21.
        label.resize(kValueColumn - 1, ' ');
        return label + value;
    };
    std::vector<std::string> body;
    for (int i = 0; i < kSwitchCount; ++i) {
        // Quit confirm is shown as its number; every other switch is shown as Yes or No.
        const std::string value = i == kQuitConfirm ? std::to_string(c.switches().value(i))
                                                    : (c.switches().on(i) ? "Yes" : "No");
        body.push_back(row(kSwitchTable[static_cast<std::size_t>(i)].label, value));
    }
    body.push_back(row("Input record limit:", std::to_string(fileSettings().recordLimit)));
    body.push_back(row("Word wrap column:", std::to_string(editSettings().wrapColumn)));
    c.view().showReport({row("Setting", "Value"), row("-------------------", "-----")}, body);
}

void notImplemented(EditorCommands& c, Count) { c.view().showMessage(msg::kNotImplemented); }

void overstrikeForCount(EditorCommands& c, Count n) { c.keys().overstrikeFor(n); }
void keypadOverstrike(EditorCommands& c, Count) { c.keys().keypadOverstrike(); }
void keypadInsert(EditorCommands& c, Count) { c.keys().keypadInsert(); }
void commandMode(EditorCommands& c, Count) { c.keys().commandMode(c.switches().on(kCommandModeSwitch)); }
void toggleTyping(EditorCommands& c, Count) { c.keys().toggleTyping(); }
void leaveCommandKeys(EditorCommands& c, Count) { c.keys().leaveCommandKeys(); }
void enterCommandKeys(EditorCommands& c, Count) { c.keys().enterCommandKeys(); }
void repeatPrompt(EditorCommands& c, Count) { c.keys().repeatPrompt(); }

// DEFINE PROGRAM comes with count 1, DEFINE KEY with count 0.
void defineKey(EditorCommands& c, Count n) {
    const std::optional<std::string> text = c.argumentOrPrompt(kCommandHistory, "Define:");
    if (!text) return;
    // Definitions are made in teaching mode when the commands' own flag is set or when a running
    // program is teaching.
    const bool teaching = c.teaching || (c.runner() != nullptr && c.runner()->teaching());
    // Only a count given as exactly 1 defines a program; an absent count defines a key.
    const bool isProgram = n.given && n.value == 1;
    edit::report(c, c.definitions().define(*text, isProgram, teaching, c.programs()));
}

}  // namespace nib
