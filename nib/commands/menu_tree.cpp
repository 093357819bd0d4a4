// The menu tree of the editor window and the identifiers of its items.
#include "nib/commands/menu_tree.h"

#include <array>

namespace nib {

namespace {

// A menu carries code 0, no count and no argument, and gets identifier 0 in the loop below.
constexpr MenuEntry menu(int depth, std::string_view text) {
    return {static_cast<std::uint8_t>(depth), MenuEntryKind::Menu, text, 0, std::nullopt, {}};
}
// A buffer list carries kGoToBufferAt, the code its entries deliver through menuCommandOf.
constexpr MenuEntry bufferList(int depth, std::string_view text) {
    return {static_cast<std::uint8_t>(depth), MenuEntryKind::BufferList, text, kGoToBufferAt, std::nullopt, {}};
}
// A bare item has no count and no argument. If its code is at most 0xFF, it is plain and its
// identifier is derived from the code.
constexpr MenuEntry item(int depth, std::string_view text, int code) {
    return {static_cast<std::uint8_t>(depth), MenuEntryKind::Item, text, static_cast<FunctionCode>(code), std::nullopt, {}};
}
// An item with a count is never plain, even when the count is 0, as in the DOS record modes, so it
// takes a fixed identifier.
constexpr MenuEntry item(int depth, std::string_view text, int code, std::int32_t count) {
    return {static_cast<std::uint8_t>(depth), MenuEntryKind::Item, text, static_cast<FunctionCode>(code), count, {}};
}
// An item with argument text is never plain: the two "save journal file" items share codes with
// plain Exit and Quit but get fixed identifiers of their own.
constexpr MenuEntry itemWithText(int depth, std::string_view text, int code, std::string_view argument) {
    return {static_cast<std::uint8_t>(depth), MenuEntryKind::Item, text, static_cast<FunctionCode>(code), std::nullopt, argument};
}

// The menus from left to right, each followed by its items; the indentation
// shows the depth the first argument gives.
// clang-format off
constexpr MenuEntry kTree[] = {
    menu(0, "Files"),
      item(1, "Edit", 0x49),
      item(1, "Include", 0x47),
      item(1, "Inspect in separate buffer", 0xF3),
      item(1, "Open output file", 0x48),
      item(1, "Write buffer to output file", 0x4C),
      item(1, "Change directory", 0xCE),
      menu(1, "Find file to"),
        item(2, "Edit", 0x134),
        item(2, "Include", 0x133),
        item(2, "Inspect in separate buffer", 0x135),
        item(2, "Delete", 0x137),
      menu(1, "Advanced"),
        item(2, "Cancel output file", 0x4B),
        item(2, "Close input file", 0x4A),
        item(2, "Insert filenames into text", 0xE7),
        item(2, "Finish this edit window", 0x4C),
        menu(2, "Record I/O modes"),
          item(3, "UNIX (LF only) input file", 0xC2),
          item(3, "DOS (CR/LF) input file", 0xC2, 0),
          item(3, "UNIX (LF only) output file", 0xC3),
          item(3, "DOS (CR/LF) output file", 0xC3, 0),
          item(3, "Fixed deblocking (binary file)", 0xF5),
    menu(0, "Exit"),
      item(1, "Exit", 0x24),
      itemWithText(1, "Exit, save journal file", 0x24, "/SAVE"),
      item(1, "Quit", 0x23),
      itemWithText(1, "Quit, save journal file", 0x23, "/SAVE"),
    menu(0, "Buffer"),
      item(1, "Create new buffer", 0x4E),
      item(1, "Move to different buffer", 0x125),
      item(1, "Erase buffer, cancel files", 0xF2),
      item(1, "Delete buffer", 0xF1),
      item(1, "Move right in buffer ring", 0x51),
      item(1, "Move left in buffer ring", 0x52),  // RLEFT, the ring to the left
      item(1, "Show list of editing buffers", 0xB0),
      item(1, "Forget modifications", 0x103),
      menu(1, "Split"),
        item(2, "Split 1/2", 0x4F, 2),
        item(2, "Split 2/3", 0x4F, 3),
        item(2, "Split 3/4", 0x4F, 4),
        item(2, "Split 4/5", 0x4F, 5),
      bufferList(1, "Move to"),
    menu(0, "Move"),
      item(1, "Section in current direction", 0x64),
      item(1, "Section down", 0x100),
      item(1, "By section up", 0xA6),
      item(1, "Full page down", 0x77),
      item(1, "Full page up", 0x78),
      item(1, "Next ^L in current direction", 0x6E),
      item(1, "Beginning of next line in current direction", 0x2C),
      item(1, "Beginning of next line down", 0x2B),
      item(1, "Beginning of next line up", 0x2A),
      item(1, "To a specific line number", 0x46),
      item(1, "Through percent of records", 0xF8),
      item(1, "Start of current line", 0x102),
      item(1, "End of current line", 0xFD),
      item(1, "Top of buffer", 0x31),
      item(1, "Bottom of buffer", 0x32),
      item(1, "By word", 0x40),
      menu(1, "Direction"),
        item(2, "Forward toward bottom", 0x2D),
        item(2, "Backward toward top", 0x2E),
      menu(1, "Bookmarks"),
        item(2, "Remember (numbered) location", 0x80),
        item(2, "Return to (numbered) location", 0x81),
      bufferList(1, "To editing window"),
    menu(0, "Search"),
      item(1, "Search for text", 0x62),
      item(1, "Search for text, delete", 0x9A),
      item(1, "Next occurence", 0x63),
      item(1, "Pattern search", 0xEC),
      item(1, "Find matching {} [] ()", 0xE6),
      item(1, "Search and replace", 0xC8),
      menu(1, "Preferences"),
        item(2, "Case sensitive", 0xAE, 1),
        item(2, "Not case sensitive", 0xAE, 0),
        item(2, "Replaced text matches case of original", 0xDC, 1),
        item(2, "Replaced text does not match case of original", 0xDC, 0),
        item(2, "Position to start of target", 0xAF, 0),
        item(2, "Position past end of target", 0xAF, 1),
        item(2, "Stop at ^L page markers", 0xF6, 1),
        item(2, "Go past ^L page markers", 0xF6, 0),
    menu(0, "Cut"),
      item(1, "Begin selecting cut region", 0x56),
      item(1, "Unselect cut region", 0x57),
      item(1, "Cut and replace", 0x121),
      item(1, "Cut and append", 0x122),
      item(1, "Copy and replace", 0x123),
      item(1, "Copy and append", 0x124),
      menu(1, "Characters"),
        item(2, "Cut and replace", 0x12B),
        item(2, "Cut and append", 0x12C),
        item(2, "Copy and replace", 0x12D),
        item(2, "Copy and append", 0x12E),
      menu(1, "Lines"),
        item(2, "Cut and replace", 0x12F),
        item(2, "Cut and append", 0x130),
        item(2, "Copy and replace", 0x131),
        item(2, "Copy and append", 0x132),
    menu(0, "Paste"),
      item(1, "Paste", 0x59),
      item(1, "Paste specified buffer", 0x9E),
      item(1, "Vertical paste", 0xE1),
      item(1, "Vertical paste of specified buffer", 0xE2),
      item(1, "Select paste buffer", 0x55),
      menu(1, "Preferences"),
        item(2, "Position to end of pasted text", 0xEF, 0),
        item(2, "Position to begin of pasted text", 0xEF, 1),
        item(2, "Keyboard cut clears paste buffer", 0xA1, 0),
        item(2, "Keyboard cut appends to paste buffer", 0xA1, 1),
    menu(0, "Insert"),
      item(1, "ASCII character whose code is numeric arg", 0x67),
      item(1, "Digit sequence for number buffer", 0x36),
      item(1, "Digit sequence for specified character", 0x90),
      itemWithText(1, "Input file name", 0xE8, "INFILE"),
      itemWithText(1, "Output file name", 0xE8, "OUTFILE"),
      itemWithText(1, "Date", 0xE8, "DATE"),
      itemWithText(1, "Day of the month", 0xE8, "DAY"),
      itemWithText(1, "Month (full name)", 0xE8, "MONTH"),
      itemWithText(1, "Month (abbreviation)", 0xE8, "MON3"),
      itemWithText(1, "Year", 0xE8, "YEAR"),
    menu(0, "Delete"),
      item(1, "Word(s)", 0x41),
      item(1, "Line(s)", 0x27),
      item(1, "To end of line(s)", 0x28),
      item(1, "To beginning of line(s)", 0x43),
      item(1, "To bottom of screen", 0xDF),
      item(1, "To top of screen", 0xDE),
      item(1, "To bottom of window", 0xA3),
      item(1, "To top of window", 0xA2),
      item(1, "Up to search string", 0xA5),
      item(1, "Everything in buffer", 0x3C),
      menu(1, "Undelete"),
        item(2, "Characters", 0x72),
        item(2, "Words", 0x73),
        item(2, "Lines", 0x71),
    menu(0, "Text"),
      item(1, "Fill paragraph", 0x6F),
      item(1, "Set word wrap", 0xD8),
      item(1, "Set tab stops", 0xD7),
      item(1, "Upper case", 0x79),
      item(1, "Lower case", 0x7A),
      item(1, "Center current line", 0xBD),
      item(1, "Begin new line matching indendation", 0xA8),
      item(1, "Fill to specified character", 0x92),
      menu(1, "Duplicate"),
        item(2, "Character to left of cursor", 0x7B),
        item(2, "Character above cursor", 0xAA),
        item(2, "Line", 0x7C),
    menu(0, "Learn"),
      item(1, "Begin program", 0x3D),
      item(1, "End program", 0x3E),
      item(1, "Run program", 0x3F),
      item(1, "Run repeatedly", 0x3F, 999999999),
      item(1, "Select program name", 0x45),
      item(1, "Run named program", 0x44),
      item(1, "Run file", 0xB2),
      item(1, "Exit if argument > 0", 0x136),
      menu(1, "Preferences"),
        item(2, "Update screen during execution", 0xAD, 1),
        item(2, "Update screen after completion", 0xAD, 0),
    menu(0, "Numeric argument"),
      menu(1, "Set value"),
        item(2, "Specify the value", 0x126),
        item(2, "Use digit string at editing location", 0x89),
        item(2, "Use ASCII value at editing location", 0x8A),
        item(2, "ASCII value of character typed", 0x11E),
        item(2, "Length of line to right of cursor", 0x88),
        item(2, "Occurences of character in line", 0x98),
        item(2, "Use value of number buffer", 0x35),
        item(2, "From here to specified text", 0xA4),
        item(2, "Length of next word", 0xE4),
        item(2, "Compare text with search string", 0xFF),
        item(2, "Repeat substitute inside program", 0xF7),
        item(2, "Line number", 0x96),
        item(2, "Column number", 0x95),
      menu(1, "Use value"),
        item(2, "Display value", 0x8B),
        item(2, "Display value register", 0x3B),
        item(2, "Set value register", 0x34),
        item(2, "Add to value register", 0x37),
        item(2, "Multiply value register by value", 0x39),
        item(2, "Divide value register by value", 0x3A),
        item(2, "Insert value register into text", 0x36),
        item(2, "Add to numeric text", 0x83),
        item(2, "Subtract from numeric text", 0x82),
        item(2, "Multiply numeric text by value", 0x85),
        item(2, "Divide numeric text by value", 0x84),
      item(1, "Display value register", 0x3B),
      item(1, "Set radix", 0x91),
      item(1, "Select value register (1-10)", 0x33),
      item(1, "Set field width", 0xBC),
      item(1, "Monetary format", 0xC9),
    menu(0, "Help"),
      item(1, "Help topics", 0xF4),
};
// clang-format on

constexpr bool isPlain(const MenuEntry& entry) {
    // Plain means the code alone says what to deliver, so it can be encoded straight into the
    // identifier.
    return entry.kind == MenuEntryKind::Item && entry.code >= 0 && entry.code <= 0xFF && !entry.count &&
           entry.argument.empty();
}

// The number of tree entries, used both for the identifier array and as the bound of
// menuIdentifier.
constexpr std::size_t kEntries = std::size(kTree);

// Identifiers in tree order: plain items by their code, the others numbered
// from 1 in the order they appear.
constexpr std::array<std::uint16_t, kEntries> buildIdentifiers() {
    // The array is zero-initialised, so menus and buffer lists, which the loop skips, keep
    // identifier 0.
    std::array<std::uint16_t, kEntries> identifiers{};
    // Fixed identifiers start at 1, since 0 is left for entries that have no identifier.
    std::uint16_t next = kFirstFixedItem;
    for (std::size_t i = 0; i < kEntries; ++i) {
        if (kTree[i].kind != MenuEntryKind::Item) continue;
        // "Edit" with 0x49 gets 0x1349. The first non-plain item, "Edit" under "Find file to"
        // (0x134), gets 1, and the next three get 2, 3 and 4. The DOS input and output modes get 5
        // and 6, and the two "save journal file" items get 7 and 8. Two plain items with one code
        // share one identifier.
        identifiers[i] = isPlain(kTree[i]) ? static_cast<std::uint16_t>(kPlainItemBase + kTree[i].code) : next++;
    }
    return identifiers;
}
// Computed at compile time, so the window and menuCommandOf see the same numbering.
constexpr std::array<std::uint16_t, kEntries> kIdentifiers = buildIdentifiers();

// The fixed table: identifier 1..0x9B to the tree entry it delivers.
constexpr std::array<std::int16_t, kLastFixedItem + 1> buildFixedTable() {
    // One slot per fixed identifier, with slot 0 unused, so the table is indexed by the identifier
    // directly.
    std::array<std::int16_t, kLastFixedItem + 1> table{};
    // -1 marks an identifier no item has, which menuCommandOf turns into nullopt.
    table.fill(-1);
    for (std::size_t i = 0; i < kEntries; ++i) {
        // Plain identifiers lie at 0x1300 and above and fall outside this range, so only fixed
        // items enter the table.
        if (kIdentifiers[i] >= kFirstFixedItem && kIdentifiers[i] <= kLastFixedItem) {
            // Stores the tree index, not the entry, so the lookup reads count and argument from
            // kTree itself.
            table[kIdentifiers[i]] = static_cast<std::int16_t>(i);
        }
    }
    return table;
}
// Built from kIdentifiers, so it must come after that array is initialised.
constexpr std::array<std::int16_t, kLastFixedItem + 1> kFixedTable = buildFixedTable();

constexpr bool fixedItemsFit() {
    std::size_t fixed = 0;
    // Counts exactly the items that buildIdentifiers numbers from 1, using the same isPlain test.
    for (const MenuEntry& entry : kTree) fixed += entry.kind == MenuEntryKind::Item && !isPlain(entry) ? 1 : 0;
    return fixed <= kLastFixedItem;
}
// If the tree gained non-plain items past 0x9B, the later ones would be left out of the fixed
// table. This assertion turns that into a build failure.
static_assert(fixedItemsFit(), "more items than the fixed table holds");

// The file items that choose their file in a dialog.
constexpr FunctionCode kDialogFileCodes[] = {0x133, 0x134, 0x135, 0x137};

}  // namespace

// The span covers the static array, so it stays valid for the whole program.
std::span<const MenuEntry> menuTree() { return kTree; }

// An index past the end gives 0, the same as a menu entry, rather than reading out of bounds.
std::uint16_t menuIdentifier(std::size_t index) { return index < kEntries ? kIdentifiers[index] : 0; }

std::optional<MenuCommand> menuCommandOf(std::uint16_t identifier) {
    // Buffer-list identifiers are tested first because they are the highest: 0xCD03 delivers code
    // 0xCD with count 3, the buffer's place in the list.
    if (identifier >= kBufferListBase) {
        return MenuCommand{static_cast<std::uint16_t>(kGoToBufferAt), identifier - kBufferListBase, {}};
    }
    // 0x1300 to 0x13FF deliver the code in the low byte with no count and no text: 0x1359 gives
    // code 0x59, "Paste".
    if (identifier >= kPlainItemBase && identifier <= kPlainItemBase + 0xFF) {
        return MenuCommand{static_cast<std::uint16_t>(identifier - kPlainItemBase), std::nullopt, {}};
    }
    // Identifier 0, anything between the fixed and the plain range, and an unused fixed slot all
    // give nothing.
    if (identifier < kFirstFixedItem || identifier > kLastFixedItem || kFixedTable[identifier] < 0) return std::nullopt;
    // The table holds tree indexes of Item entries only, so the entry's code, count and argument
    // are those of the chosen item.
    const MenuEntry& entry = kTree[kFixedTable[identifier]];
    // The argument is copied into a std::string because the command goes to another thread, while
    // the tree holds views.
    return MenuCommand{static_cast<std::uint16_t>(entry.code), entry.count, std::string(entry.argument)};
}

bool asksForFileName(FunctionCode code) {
    // A linear scan of the four "Find file to" codes; any other code, including the plain Edit and
    // Include, returns false.
    for (FunctionCode dialogCode : kDialogFileCodes) {
        if (dialogCode == code) return true;
    }
    return false;
}

}  // namespace nib
