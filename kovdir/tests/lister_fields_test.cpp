// Number, date and name fields, and the lines built from them.
#include <gtest/gtest.h>

#include "kovdir/lister/date_field.h"
#include "kovdir/lister/format_listing.h"
#include "kovdir/lister/free_space.h"
#include "kovdir/lister/listing_settings.h"
#include "kovdir/lister/number_field.h"
#include "kovdir/lister/text_width.h"

namespace kov::lister {
namespace {

struct NumberCase {
    std::int64_t value;
    int width;
    const char* shown;
};

TEST(NumberField, GroupsWhenItFitsElsePlainElseStar) {
    const NumberCase cases[] = {
        {12345678, 10, "12,345,678"},    // grouped form fills the field exactly
        {1011, 0, "1,011"},              // totals: the number's own length
        {0, 5, "    0"},
        {-1234, 6, "-1,234"},
        {-1234, 5, "-1234"},             // grouped does not fit, plain does
        {123456789, 10, " 123456789"},
        {12345678901, 10, "*345678901"}, // does not fit even plain
        {999, 3, "999"},
        {1000, 3, "*00"},
        {INT64_MIN, 0, "-9,223,372,036,854,775,808"},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(numberField(c.value, c.width), c.shown) << c.value << " in " << c.width;
}

struct DateCase {
    int width;
    const char* shown;  // before the padding to width + 3
};

TEST(DateField, ShowsWhatTheWidthHasRoomFor) {
    const EntryDate date{5, 1, 1999, ((14 * 60 + 7) * 60 + 9) * 1000 + 456};
    const DateCase cases[] = {
        {18, " 5-Jan-1999 14:07"},           // default: date, hours and minutes
        {8, ""},                             // below 9 the field stays blank
        {9, " 5-Jan-99"},                    // two-digit year
        {10, " 5-Jan-99"},
        {11, " 5-Jan-1999"},
        {16, " 5-Jan-1999"},                 // room 5: no time
        {17, " 5-Jan-1999 14:07"},           // room 6: hours and minutes
        {20, " 5-Jan-1999 14:07:09"},        // room 9: seconds
        {22, " 5-Jan-1999 14:07:09.4"},      // room 11: tenths
        {24, " 5-Jan-1999 14:07:09.456"},    // room 13: thousandths
    };
    for (const DateCase& c : cases) {
        std::string expected = c.shown;
        expected.resize(static_cast<std::size_t>(c.width) + 3, ' ');
        EXPECT_EQ(dateField(date, c.width), expected) << "width " << c.width;
    }
    EXPECT_EQ(dateField(EntryDate{25, 12, 2023, 9 * 3600000}, 18), "25-Dec-2023  9:00    ");
    // Zeros inside the year and the time; the first century's years
    EXPECT_EQ(dateField(EntryDate{31, 12, 2005, 0}, 24), "31-Dec-2005  0:00:00.000   ");
    EXPECT_EQ(dateField(EntryDate{31, 12, 2005, 60000 + 5}, 10), "31-Dec-05    ");
    EXPECT_EQ(dateField(EntryDate{1, 2, 999, 10 * 3600000 + 50}, 22), " 1-Feb-0999 10:00:00.0   ");
    EXPECT_EQ(dateField(EntryDate{}, 18), "No date              ");
}

Entry entryNamed(const std::string& fullName, std::int64_t size = 0) {
    Entry entry;
    entry.setFullName(fullName);
    entry.usedSize = size;
    return entry;
}

struct FormatCase {
    const char* fullName;
    std::uint8_t parts;
    const char* line;
};

TEST(FormatLine, BuildsTheChosenPartsAndLeavesOutAbsentOnes) {
    const FormatCase cases[] = {
        {"C:\\DATA\\README.TXT", part::kBare, "README.TXT"},
        {"C:\\DATA\\README", part::kBare, "README"},                  // no type: neither "." nor type
        {"C:\\DATA\\.profile", part::kBare, ".profile"},              // hidden name: empty name part
        {"C:\\DATA\\A.TAR.GZ", part::kType, ".TAR.GZ"},
        {"C:\\DATA\\README.TXT", part::kDevice | part::kDirectory, "C:\\DATA\\"},
        {"C:\\README.TXT", part::kAll, "C:\\README.TXT[1,011]"},      // root directory, size part
        {"C:\\DATA\\README.TXT", part::kAll & ~part::kSize, "C:\\DATA\\README.TXT"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(formatLine(entryNamed(c.fullName, 1011), c.parts), c.line) << c.fullName;
}

TEST(FreeSpaceLine, BytesUpTo31BitsElseBlocks) {
    EXPECT_EQ(freeSpaceLine("C", 1234567, false), "Drive C: 1,234,567 free bytes");
    EXPECT_EQ(freeSpaceLine("C", 2147483647, false), "Drive C: 2,147,483,647 free bytes");
    EXPECT_EQ(freeSpaceLine("C", 2147483648, false), "Drive C: 4,194,304 free blocks");
    EXPECT_EQ(freeSpaceLine("D", 1024, true), "Drive D: 2 free blocks");
}

TEST(TextWidth, CountsCharactersAndCutsOnlyBetweenThem) {
    struct Case {
        const char* what;
        std::string_view text;
        std::size_t characters;
        std::size_t bytesOfTwo;  // what the first two characters take
    } cases[] = {
        {"plain", "ABC", 3, 2},
        {"two-byte letters", "\xC3\x84\xC3\x96x", 3, 4},                  // ÄÖx
        {"three-byte letters", "\xE6\x97\xA5\xE6\x9C\xAC", 2, 6},         // 日本
        {"four-byte letter", "\xF0\x9F\x98\x80.", 2, 5},                  // an emoji and "."
        {"stray continuation bytes", "\x80\x80", 2, 2},
        {"a sequence cut short", "\xC3", 1, 1},
        {"lead byte before ASCII", "\xE6" "AB", 3, 2},
        {"overlong form", "\xC0\xAF", 2, 2},
        {"overlong three-byte form", "\xE0\x80\xAF", 3, 2},
        {"surrogate", "\xED\xA0\x80", 3, 2},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 4, 2},
        {"no lead byte 0xFF", "\xFF\xFE", 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(characterCount(c.text), c.characters) << c.what;
        EXPECT_EQ(bytesOfCharacters(c.text, 2), c.bytesOfTwo) << c.what;
    }
    EXPECT_EQ(bytesOfCharacters("\xC3\x84", 5), 2u);  // fewer characters than asked: all of it
}

}  // namespace
}  // namespace kov::lister
