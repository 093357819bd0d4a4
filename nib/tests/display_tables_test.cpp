/*
 * Tests the two display tables that map each byte to the cells showing it: one names keys, the
 * other shows bytes in hexadecimal. It also tests the display width of text with tabs, the allowed
 * range of tab widths, and the bounded stack of table choices.
 */
#include "nib/engine/screen/display_tables.h"

#include <gtest/gtest.h>

#include <string>

#include "nib/engine/screen/screen_status.h"

namespace nib {
namespace {

// Copying the cells into a string lets an entry compare as text, NUL cells included.
std::string shown(const DisplayTable& table, int byte) {
    const auto cells = table[static_cast<std::size_t>(byte)].cells();
    return {cells.begin(), cells.end()};
}

TEST(DisplayTables, EachByteShowsItsTextInBothTables) {
    struct Case {
        int byte;
        std::string keyNames;
        std::string hexadecimal;
    };
    // Below 0x80 both tables agree. From 0x80 up, the key-name table shows names or a dot where
    // the hexadecimal table mostly shows the bracketed byte, and some bytes show as themselves in
    // one or both tables.
    const Case cases[] = {
        {0x00, "<NUL>", "<NUL>"},
        {0x01, "^A", "^A"},
        {0x1B, "^[", "^["},
        {0x1F, "^_", "^_"},
        {0x09, "", ""},  // the tab: expanded by the writer
        {'A', "A", "A"},
        {'~', "~", "~"},
        {0x7F, "<RUB>", "<RUB>"},
        {0x80, "{UP}", "[80]"},
        {0x89, "{,}", "[89]"},
        {0x8C, "{0}", "[8C]"},
        {0x96, "{Fnd}", "[96]"},
        {0x9A, "{Prv}", "[9A]"},
        {0x9C, "{F5}", "[9C]"},
        {0xA5, "{F14}", "[A5]"},
        {0xA6, "{HLP}", "[A6]"},
        {0xA7, "{DO}", "[A7]"},
        {0xAB, "{F20}", "[AB]"},
        {0xAC, "{BTB}", "[AC]"},
        {0xB0, "{BRK}", "[B0]"},
        {0xB2, "{+}", "[B2]"},
        {0xB3, "\xB3", "\xB3"},
        {0xB5, "{HOM}", "[B5]"},
        {0xBB, "{lf}", "[BB]"},
        {0xBC, ".", "[BC]"},
        {0xBF, "\xBF", "\xBF"},
        {0xC1, "\xC1", "[C1]"},
        {0xC2, ".", "[C2]"},
        {0xC5, "\xC5", "[C5]"},
        {0xD9, "\xD9", "\xD9"},
        {0xDA, ".", "\xDA"},
        {0xFD, ".", "[FD]"},
        {0xFE, "{alt}", "[FE]"},
        {0xFF, "{8bt}", "[FF]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(shown(keyNameTable(), c.byte), c.keyNames);
        EXPECT_EQ(shown(hexadecimalTable(), c.byte), c.hexadecimal);
    }
}

TEST(DisplayTables, ByteB4TakesFiveCellsOfWhichFourAreEmpty) {
    // The explicit length keeps the four NUL cells in the expected string.
    EXPECT_EQ(shown(keyNameTable(), 0xB4), std::string("\xB4\0\0\0\0", 5));
}

TEST(DisplayTables, WidthCountsEntriesAndTabsToTheNextStop) {
    struct Case {
        std::string text;
        int start;
        int tabWidth;
        int width;
    };
    const Case cases[] = {
        {"ab\tc", 1, 8, 9},     // the tab at column 3 fills columns 3..8
        {"\t", 1, 8, 8},
        {"\t", 8, 8, 1},        // a tab on the last column before a stop
        {"\t", 9, 8, 8},
        {"a\tb", 1, 1, 3},
        {"\x01\x9A", 1, 8, 7},  // "^A" and "{Prv}"
        {"\tx", 3, 40, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TabStops tabs;
        // A refused width would leave the default of 8 and make the width check meaningless, so
        // the test stops there.
        ASSERT_EQ(tabs.set(c.tabWidth), kov::kSuccess);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.text.data());
        EXPECT_EQ(displayWidth(keyNameTable(), tabs, {bytes, c.text.size()}, c.start), c.width);
    }
}

TEST(DisplayTables, TabWidthOutsideOneToFortyIsRefusedAndKept) {
    TabStops tabs;
    for (int bad : {0, -1, 41, 1000}) EXPECT_EQ(tabs.set(bad), status::kInvalidTabStop) << bad;
    // Every refused value leaves the default width of 8 in place.
    EXPECT_EQ(tabs.width(), 8);
    EXPECT_EQ(status::kInvalidTabStop, 0x2004000Bu);
    EXPECT_EQ(tabs.set(40), kov::kSuccess);
    EXPECT_EQ(tabs.set(1), kov::kSuccess);
    EXPECT_EQ(tabs.width(), 1);
}

TEST(DisplayTables, StackSavesThreeChoicesAndNeverLeavesItsBounds) {
    // The stack holds three choices. The fourth push is ignored, so three pops bring back the
    // saved choices in reverse, and after that the default key-name table is current.
    DisplayTableStack stack;
    EXPECT_EQ(stack.current(), DisplayTableKind::KeyNames);
    stack.push(true);
    EXPECT_EQ(stack.current(), DisplayTableKind::Hexadecimal);
    stack.push(false);
    EXPECT_EQ(stack.current(), DisplayTableKind::KeyNames);
    stack.push(true);
    stack.push(false);  // a fourth push is not saved
    EXPECT_EQ(stack.depth(), 3);
    stack.pop();
    EXPECT_EQ(stack.current(), DisplayTableKind::KeyNames);
    stack.pop();
    EXPECT_EQ(stack.current(), DisplayTableKind::Hexadecimal);
    stack.pop();
    EXPECT_EQ(stack.current(), DisplayTableKind::KeyNames);
    stack.pop();  // more pops than pushes keep the table
    EXPECT_EQ(stack.current(), DisplayTableKind::KeyNames);
    EXPECT_EQ(stack.depth(), 0);
}

}  // namespace
}  // namespace nib
