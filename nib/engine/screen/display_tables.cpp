/*
 * Builds at compile time two 256-entry tables that give each byte the text it shows on screen and
 * the number of cells it takes. Both tables share one layout for 0x00..0x7F and differ above it:
 * one shows key names, the other shows hexadecimal. displayWidth sums entry widths and leaves tabs
 * to TabStops, because a tab's width depends on its column. DisplayTableStack records which table
 * is current and restores an earlier choice on pop.
 */
#include "nib/engine/screen/display_tables.h"

#include <string_view>

#include "nib/engine/screen/screen_status.h"

namespace nib {

namespace {

// The width is the length of the whole string, so "<NUL>" takes 5 cells.
constexpr DisplayEntry entry(std::string_view text) {
    DisplayEntry e;
    for (std::size_t i = 0; i < text.size() && i < e.text.size(); ++i) e.text[i] = static_cast<std::uint8_t>(text[i]);
    e.width = static_cast<std::uint8_t>(text.size());
    return e;
}

constexpr DisplayEntry itself(int byte) {
    DisplayEntry e;
    e.text[0] = static_cast<std::uint8_t>(byte);
    e.width = 1;
    return e;
}

// 0x00..0x7F, the same in both tables: control characters as "^" and their
// letter, NUL and DEL by name, the tab expanded by the writer.
constexpr void fillCommon(DisplayTable& table) {
    table[0x00] = entry("<NUL>");
    for (int c = 0x01; c < 0x20; ++c) {
        DisplayEntry e;
        e.text[0] = '^';
        // Adding 0x40 gives the letter shown after "^": 0x01 shows as "^A" and 0x1A as "^Z".
        e.text[1] = static_cast<std::uint8_t>(c + 0x40);
        e.width = 2;
        table[c] = e;
    }
    // The tab entry has width 0; displayWidth uses columnAfterTab for it instead.
    table[kTab] = DisplayEntry{};
    for (int c = 0x20; c < 0x7F; ++c) table[c] = itself(c);
    table[0x7F] = entry("<RUB>");
}

// Bytes 0x80..0xBB stand for the keys of recorded key streams, in key order.
constexpr std::string_view kKeyNames[] = {
    "{UP}",  "{DN}",  "{=>}",  "{<=}",  "{ENT}", "{PF1}", "{PF2}", "{PF3}", "{PF4}", "{,}",
    "{-}",   "{.}",   "{0}",   "{1}",   "{2}",   "{3}",   "{4}",   "{5}",   "{6}",   "{7}",
    "{8}",   "{9}",   "{Fnd}", "{Ins}", "{Rem}", "{Sel}", "{Prv}", "{Nxt}", "{F5}",  "{F6}",
    "{F7}",  "{F8}",  "{F9}",  "{F10}", "{F11}", "{F12}", "{F13}", "{F14}", "{HLP}", "{DO}",
    "{F17}", "{F18}", "{F19}", "{F20}", "{BTB}", "{NUM}", "{SCR}", "{SYS}", "{BRK}", "{*}",
    "{+}",
};
// 51 names for 0x80..0xB2, one per byte.
static_assert(std::size(kKeyNames) == 0xB3 - 0x80);

constexpr std::string_view kEditingKeyNames[] = {"{HOM}", "{END}", "{ins}", "{ovs}", "{cmd}", "{fun}", "{lf}"};
// Seven names for 0xB5..0xBB.
static_assert(std::size(kEditingKeyNames) == 0xBC - 0xB5);

// Line-drawing bytes that both tables show as themselves.
constexpr bool isHexTableLineByte(int c) {
    return c == 0xB3 || c == 0xBF || c == 0xC0 || c == 0xC4 || c == 0xD9 || c == 0xDA;
}
constexpr bool isKeyTableLineByte(int c) {
    return c == 0xBF || c == 0xC0 || c == 0xC1 || c == 0xC3 || c == 0xC4 || c == 0xC5 || c == 0xD9;
}

constexpr DisplayTable makeKeyNameTable() {
    DisplayTable table{};
    fillCommon(table);
    for (int c = 0x80; c < 0xB3; ++c) table[c] = entry(kKeyNames[c - 0x80]);
    table[0xB3] = itself(0xB3);
    // 0xB4 is shown as itself followed by four empty cells.
    DisplayEntry b4;
    // Holds one byte of text but takes five cells.
    b4.text[0] = 0xB4;
    b4.width = 5;
    table[0xB4] = b4;
    for (int c = 0xB5; c < 0xBC; ++c) table[c] = entry(kEditingKeyNames[c - 0xB5]);
    // The other bytes up to 0xFD show as "." unless they are line-drawing bytes.
    for (int c = 0xBC; c < 0xFE; ++c) table[c] = isKeyTableLineByte(c) ? itself(c) : entry(".");
    table[0xFE] = entry("{alt}");
    table[0xFF] = entry("{8bt}");
    return table;
}

constexpr DisplayTable makeHexadecimalTable() {
    constexpr char kDigits[] = "0123456789ABCDEF";
    DisplayTable table{};
    fillCommon(table);
    for (int c = 0x80; c < 0x100; ++c) {
        if (isHexTableLineByte(c)) {
            table[c] = itself(c);
            continue;
        }
        // Byte 0x9A shows as "[9A]", taking 4 cells.
        const char text[] = {'[', kDigits[c >> 4], kDigits[c & 15], ']'};
        table[c] = entry({text, 4});
    }
    return table;
}

constexpr DisplayTable kKeyNameTable = makeKeyNameTable();
constexpr DisplayTable kHexadecimalTable = makeHexadecimalTable();

}  // namespace

const DisplayTable& keyNameTable() { return kKeyNameTable; }
const DisplayTable& hexadecimalTable() { return kHexadecimalTable; }
const DisplayTable& displayTable(DisplayTableKind kind) {
    // Any kind other than Hexadecimal gets the key-name table.
    return kind == DisplayTableKind::Hexadecimal ? kHexadecimalTable : kKeyNameTable;
}

kov::Status TabStops::set(int width) {
    // A width outside 1..kMaximumTabWidth is refused and the old width stays.
    if (width < 1 || width > kMaximumTabWidth) return status::kInvalidTabStop;
    width_ = width;
    return kov::kSuccess;
}

void DisplayTableStack::push(bool hex) {
    // When the stack is full the current choice is replaced without being saved, so a later pop
    // cannot return to it.
    if (depth_ < kDepth) saved_[depth_++] = current_;
    current_ = hex ? DisplayTableKind::Hexadecimal : DisplayTableKind::KeyNames;
}

void DisplayTableStack::pop() {
    // A pop on an empty stack leaves the current table as it is.
    if (depth_ > 0) current_ = saved_[--depth_];
}

// The start column matters because a tab's width depends on where it falls; each other byte adds
// its entry's width, such as 2 for 0x01.
int displayWidth(const DisplayTable& table, const TabStops& tabs, std::span<const std::uint8_t> text,
                 int startColumn) {
    int column = startColumn;
    for (std::uint8_t byte : text)
        column = byte == kTab ? tabs.columnAfterTab(column) : column + table[byte].width;
    return column - startColumn;
}

}  // namespace nib
