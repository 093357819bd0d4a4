/*
 * Parses "/NAME=value" qualifier text against a table of entries. parseQualifiers scans for each
 * '/', matches the name by its accepted abbreviation, and stores the result in the value slot with
 * the same index as the table entry. readValue then reads a number, a text span or keyword bits,
 * depending on the entry's kind. readWindowRequest turns the window table's slots into a
 * WindowRequest. applyBorderKeywords merges the border keyword bits into the current borders.
 */
#include "nib/commands/qualifiers.h"

#include <algorithm>

#include "nib/engine/display/message_codes.h"

namespace nib {

namespace {

// Typed characters past the sixth are not checked: "NOVERBOSE" selects "NOVERB".
constexpr std::size_t kComparedCharacters = 6;

char fold(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 0x20) : ch; }

// Bit k stands for keyword k. The four additions take bits 0-3, ALL bit 4 and NONE bit 5; the four
// removals take bits 6-9 in the same side order, so shifting right by 6 lines them up with the
// sides.
constexpr std::string_view kBorderKeywords[] = {
    "B*OTTO", "T*OP", "L*EFT", "R*IGHT", "ALL", "NONE", "NOB*OTTO", "NOT*OP", "NOL*EFT", "NOR*IGHT",
};
enum : std::uint32_t { kAddBottom = 1, kAddTop = 2, kAddLeft = 4, kAddRight = 8, kAll = 16, kNone = 32 };

// clang-format off
constexpr QualifierEntry kWindowTable[] = {
    {"BOT*TO", QualifierKind::Number}, {"TO*P", QualifierKind::Number},
    {"L*EFT", QualifierKind::Number},  {"R*IGHT", QualifierKind::Number},
    {"BOR*DE", QualifierKind::Keywords, kBorderKeywords},
    {"M*ARGI", QualifierKind::Number},
    {"BF*ORE", QualifierKind::Number}, {"BB*ACK", QualifierKind::Number},
    {"TF*ORE", QualifierKind::Number}, {"TB*ACK", QualifierKind::Number},
};

// The order must match StartupQualifier, since the slot index is the table index. Entries without
// a kind are plain flags.
constexpr QualifierEntry kStartupTable[] = {
    {"NOB*OR"}, {"NOCO*M"}, {"INIT*I", QualifierKind::Text}, {"REA*DO"}, {"NOJ*OU"}, {"REC*OV"},
    {"NOVERB"}, {"NOVERI"}, {"EX*ECU", QualifierKind::Text}, {"D*OS"}, {"NUMLOC"}, {"NOCO*"}, {"LAPTOP"},
};
// clang-format on

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}
    bool atEnd() const { return pos_ >= text_.size(); }
    // Returning '\0' at the end lets every digit, blank and '=' test fail there without a bounds
    // check.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    void advance() { ++pos_; }
    std::size_t position() const { return pos_; }
    void skipBlanks() {
        while (peek() == ' ') advance();
    }
    // Stops before the first character found in `stops`, without consuming it. The view is empty
    // when a stop comes first.
    std::string_view takeUntil(std::string_view stops) {
        const std::size_t start = pos_;
        while (!atEnd() && stops.find(peek()) == std::string_view::npos) advance();
        return text_.substr(start, pos_ - start);
    }
    bool takeEquals() {
        if (peek() != '=' && peek() != ':') return false;
        advance();
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Blanks and commas separate words, and '/' or the end ends the list. A word sets the bit of every
// keyword it matches and fails only when it matches none. Example: "ALL,NOTOP" sets bits 4 and 7.
kov::Status readKeywords(Scanner& in, const QualifierEntry& entry, QualifierValue& value) {
    for (;;) {
        while (in.peek() == ' ' || in.peek() == ',') in.advance();
        if (in.atEnd() || in.peek() == '/') return kov::kSuccess;
        const std::string_view typed = in.takeUntil(" ,/");
        bool matched = false;
        for (std::size_t k = 0; k < entry.keywords.size(); ++k) {
            if (qualifierNameMatches(entry.keywords[k], typed)) {
                value.keywords |= 1u << k;
                matched = true;
            }
        }
        if (!matched) return msg::kInvalidQualifierValue;
    }
}

kov::Status readValue(Scanner& in, const QualifierEntry& entry, QualifierValue& value) {
    switch (entry.kind) {
        case QualifierKind::None: return kov::kSuccess;
        case QualifierKind::Number: {
            // Blanks may follow '=' but must not come between it and the name. ':' works as well
            // as '='.
            if (!in.takeEquals()) return msg::kQualifierNeedsNumber;
            in.skipBlanks();
            if (in.peek() < '0' || in.peek() > '9') return msg::kQualifierNeedsNumber;
            while (in.peek() >= '0' && in.peek() <= '9') {
                // Once the value reaches 1e9, further digits are read past but ignored. Example:
                // "12345678901" stops at 1234567890, so the int64 never overflows.
                if (value.number < 1'000'000'000) value.number = value.number * 10 + (in.peek() - '0');
                in.advance();
            }
            return kov::kSuccess;
        }
        case QualifierKind::Text: {
            if (!in.takeEquals()) return msg::kQualifierNeedsString;
            in.skipBlanks();
            // The text is kept as an offset and length into the parsed text. It ends at a blank or
            // '/', so neither can appear inside it.
            value.textOffset = in.position();
            value.textLength = in.takeUntil(" /").size();
            return value.textLength == 0 ? msg::kQualifierNeedsString : kov::kSuccess;
        }
        case QualifierKind::Keywords:
            if (!in.takeEquals()) return msg::kQualifierNeedsString;
            return readKeywords(in, entry, value);
    }
    // Reached only by a kind value outside the enumerators.
    return kov::kSuccess;
}

}  // namespace

// "BOT*TO" against "BOTTOM" compares B, O and T, stops at '*', and matches. "BO" runs out before T
// and does not match. An empty name on either side never matches.
bool qualifierNameMatches(std::string_view entry, std::string_view typed) {
    if (entry.empty() || typed.empty() || fold(typed[0]) != entry[0]) return false;
    std::size_t t = 1;
    for (std::size_t e = 1; e < entry.size() && e < kComparedCharacters && entry[e] != '*'; ++e, ++t) {
        if (t >= typed.size() || fold(typed[t]) != entry[e]) return false;
    }
    return true;
}

kov::Status parseQualifiers(std::string_view text, std::span<const QualifierEntry> table, QualifierValues& values) {
    values = {};
    Scanner in(text);
    for (;;) {
        // Text before the first '/' is skipped, and so is anything left over after a value.
        in.takeUntil("/");
        if (in.atEnd()) return kov::kSuccess;
        in.advance();
        // The name runs to ":", "=", "/" or the end: "/TOP =5" is TOP.
        const std::string_view typed = in.takeUntil(":=/");
        std::size_t index = 0;
        while (index < table.size() && index < kMaxQualifiers && !qualifierNameMatches(table[index].name, typed)) ++index;
        if (index == table.size() || index >= kMaxQualifiers) return msg::kUnrecognizedQualifier;
        values[index].present = true;
        // The first value that fails ends the parse; slots filled before it keep what they read.
        if (const kov::Status status = readValue(in, table[index], values[index])) return status;
    }
}

std::span<const QualifierEntry> windowQualifiers() { return kWindowTable; }

kov::Status readWindowRequest(std::string_view text, WindowRequest& request) {
    QualifierValues values;
    request = {};
    if (const kov::Status status = parseQualifiers(text, kWindowTable, values)) return status;
    auto number = [&values](WindowQualifier q) -> std::optional<int> {
        const QualifierValue& v = values[static_cast<std::size_t>(q)];
        if (!v.present) return std::nullopt;
        // Numbers are capped at 100000 before narrowing to int: /TOP=250000 gives 100000.
        return static_cast<int>(std::min<std::int64_t>(v.number, 100000));
    };
    request.bottom = number(kQualBottom);
    request.top = number(kQualTop);
    request.left = number(kQualLeft);
    request.right = number(kQualRight);
    request.margin = number(kQualMargin);
    if (values[kQualBorder].present) request.borderKeywords = values[kQualBorder].keywords;
    const WindowQualifier colours[] = {kQualBorderFore, kQualBorderBack, kQualTextFore, kQualTextBack};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<int> colour = number(colours[i]);
        if (!colour) continue;
        // A colour above 15 returns at once, but the request keeps the fields already filled.
        if (*colour > 15) return msg::kInvalidQualifierValue;
        request.colours[i] = static_cast<std::uint8_t>(*colour);
    }
    return kov::kSuccess;
}
std::span<const QualifierEntry> startupQualifiers() { return kStartupTable; }

// Example: current 15 with "NOTOP,LEFT" (flags 0x84) adds 4, then clears (0x84 >> 6) & 15 = 2,
// giving 13. ALL then NONE override both steps, so giving both yields 0.
std::uint32_t applyBorderKeywords(std::uint32_t current, std::uint32_t flags) {
    current |= flags & kAllBorders;
    current &= ~((flags >> 6) & kAllBorders);
    if (flags & kAll) current = kAllBorders;
    if (flags & kNone) current = 0;
    return current;
}

}  // namespace nib
