/*
 * Checks how a 32-bit status packs severity, facility and message number. It also checks how
 * formatMessage finds a status's text in a table, fills each "%s" from the arguments and falls
 * back when no row matches.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/messages.h"

namespace kov {
namespace {

TEST(Status, FieldsRoundTrip) {
    constexpr Status code = makeStatus(Severity::Error, facility::kLister, 0x0B);
    static_assert(code == 0x300A000B);
    // In 0x401E0024 the top hex digit gives severity 4, 0x1E gives facility 30 and the low 0x24
    // gives the message number.
    EXPECT_EQ(severityOf(0x401E0024), 4u);
    EXPECT_EQ(facilityOf(0x401E0024), 30u);
    EXPECT_EQ(messageNumberOf(0x401E0024), 0x24u);
}

TEST(Messages, FirstRowWinsArgumentsFillAndFallback) {
    constexpr std::array table = {
        MessageRow{0x300A0004, "Error listing files for %s"},
        MessageRow{0x300A0004, "shadowed row"},
        MessageRow{0x300A0008, "Invalid sort direction: %s.  Must be A or D."},
        MessageRow{0x10000001, "100%% of %s and %s"},
    };
    std::array<std::string, 1> one = {"C:\\DATA"};
    EXPECT_EQ(formatMessage(table, 0x300A0004, one), "Error listing files for C:\\DATA");
    // With no arguments, "%s" becomes empty text.
    EXPECT_EQ(formatMessage(table, 0x300A0008), "Invalid sort direction: .  Must be A or D.");
    // "%%" prints one "%", and the second "%s" finds no argument left and becomes empty.
    EXPECT_EQ(formatMessage(table, 0x10000001, one), "100% of C:\\DATA and ");
    // A status found in no row prints as "Error" and its eight hex digits.
    EXPECT_EQ(formatMessage(table, 0x0012ABCD), "Error 0012ABCD");
    // The second table answers when the first has no row for the status.
    EXPECT_EQ(formatMessage(table, systemMessages(), 0x30010005), "File does not exist");
}

}  // namespace
}  // namespace kov
