// The order of a group: key comparison, stability, REVERSE and DOWN placement.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "kovdir/lister/entry_order.h"
#include "kovdir/lister/listing_settings.h"

namespace kov::lister {
namespace {

Entry entry(const std::string& name, std::int64_t size, int day = 1, std::uint32_t ms = 0) {
    Entry e;
    e.setFullName("C:\\D\\" + name);
    e.usedSize = size;
    e.allocatedSize = size;
    e.date = EntryDate{static_cast<std::uint8_t>(day), 3, 2024, ms};
    e.directoryPath = "C:\\D";
    return e;
}

std::string names(const std::vector<Entry>& group) {
    std::string out;
    for (const Entry& e : group) out += std::string(e.fileName()) + " ";
    return out;
}

TEST(EntryOrder, SizeDescendingThenNameAscending) {
    std::vector<Entry> group = {entry("b.c", 10), entry("A.C", 10), entry("big", 99), entry("z", 0), entry("a.b", 10)};
    const int keys[] = {-sortkey::kUsed, sortkey::kName};
    orderGroup(group, keys, false);
    EXPECT_EQ(names(group), "big a.b A.C b.c z ");
}

struct KeyCase {
    int key;
    const char* order;
};

TEST(EntryOrder, EachKeyAndTiesKeepScanOrder) {
    // Scan order: the order the entries are created in below.
    const KeyCase cases[] = {
        {sortkey::kName, "ab AB.X abc b.z c.a "},   // case ignored; shorter first on a tie; equal names stay in scan order
        {sortkey::kDate, "c.a abc ab b.z AB.X "},   // date, then time
        {-sortkey::kDate, "AB.X b.z ab abc c.a "},
        {sortkey::kType, "ab abc AB.X c.a b.z "},   // empty type first, then bytewise
        {sortkey::kAllocated, "abc AB.X c.a ab b.z "},
    };
    for (const KeyCase& c : cases) {
        std::vector<Entry> group = {entry("ab", 5, 2, 0), entry("b.z", 9, 2, 1000), entry("abc", 1, 1, 5),
                                    entry("AB.X", 2, 3), entry("c.a", 2, 1, 4)};
        const int keys[] = {c.key};
        orderGroup(group, keys, false);
        EXPECT_EQ(names(group), c.order) << "key " << c.key;
    }
}

TEST(EntryOrder, ReverseTurnsTheFinalOrderAndNoKeysKeepsScanOrder) {
    std::vector<Entry> group = {entry("b", 1), entry("a", 2), entry("c", 3)};
    orderGroup(group, {}, false);
    EXPECT_EQ(names(group), "b a c ");
    const int keys[] = {sortkey::kName};
    orderGroup(group, keys, true);
    EXPECT_EQ(names(group), "c b a ");
}

TEST(EntryOrder, LargeGroupSortsStably) {
    std::vector<Entry> group;
    for (int i = 0; i < 20000; ++i) group.push_back(entry("f" + std::to_string(i % 97), i));
    const int keys[] = {sortkey::kName};
    orderGroup(group, keys, false);
    for (std::size_t i = 1; i < group.size(); ++i) {
        int byName = compareEntries(group[i - 1], group[i], keys);
        ASSERT_LE(byName, 0);
        if (byName == 0) {
            ASSERT_LT(group[i - 1].usedSize, group[i].usedSize) << "ties keep scan order";
        }
    }
}

TEST(DownPlacement, SevenEntriesThreePerLine) {
    // Rows 1 4 7 / 2 5 / 3 6 (counting from 1).
    const std::vector<std::size_t> expected = {0, 3, 6, 1, 4, kEmptyPlace, 2, 5, kEmptyPlace};
    EXPECT_EQ(downPlacement(7, 3), expected);
    EXPECT_EQ(downPlacement(0, 3), std::vector<std::size_t>{});
    EXPECT_EQ(downPlacement(2, 1), (std::vector<std::size_t>{0, 1}));
}

// A very wide /WIDTH makes room for far more entries per line than a group
// holds; the one row gets only as many places as there are entries.
TEST(DownPlacement, MorePlacesPerLineThanEntriesGiveOneRowOfEntries) {
    EXPECT_EQ(downPlacement(3, std::numeric_limits<std::size_t>::max() / 2), (std::vector<std::size_t>{0, 1, 2}));
}

}  // namespace
}  // namespace kov::lister
