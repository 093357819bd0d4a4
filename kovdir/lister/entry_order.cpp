/*
 * compareEntries applies the sort keys in turn, and each key's sign sets its direction. orderGroup
 * stable-sorts a group with it and can then reverse the whole result. downPlacement is separate
 * from sorting: it maps each place of a DOWN layout to the index of the entry shown there.
 */
#include "kovdir/lister/entry_order.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "kovdir/lister/listing_settings.h"

namespace kov::lister {

namespace {

int sign(std::int64_t difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

// Only ASCII a to z are folded; every other byte compares as it is.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Names compare without regard to case over the shorter length; on a tie the
// shorter name comes first.
int compareNames(std::string_view a, std::string_view b) {
    std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // The bytes compare as unsigned, so bytes above 127 sort after ASCII. For example,
        // "readme" and "README.TXT" are equal over 6 characters, so the shorter one comes first.
        unsigned char x = static_cast<unsigned char>(upper(a[i])), y = static_cast<unsigned char>(upper(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return sign(static_cast<std::int64_t>(a.size()) - static_cast<std::int64_t>(b.size()));
}

int compareBytes(std::string_view a, std::string_view b) { return sign(a.compare(b)); }

int compareByKey(const Entry& a, const Entry& b, int key) {
    switch (key) {
        case sortkey::kDate: return sign(a.date.key() - b.date.key());
        case sortkey::kName: return compareNames(a.fileName(), b.fileName());
        case sortkey::kAllocated: return sign(a.allocatedSize - b.allocatedSize);
        case sortkey::kUsed: return sign(a.usedSize - b.usedSize);
        // Types and directory paths compare byte by byte, so unlike names they are case-sensitive.
        case sortkey::kType: return compareBytes(a.typePart(), b.typePart());
        case sortkey::kDirectory: return compareBytes(a.directoryPath, b.directoryPath);
        // An unknown key number makes the entries equal under that key, so the next key decides.
        default: return 0;
    }
}

}  // namespace

int compareEntries(const Entry& a, const Entry& b, std::span<const int> keys) {
    for (int key : keys) {
        // The key's absolute value picks the field; a negative key flips the result to give
        // descending order.
        int result = compareByKey(a, b, std::abs(key));
        if (result != 0) return key < 0 ? -result : result;
    }
    return 0;
}

void orderGroup(std::vector<Entry>& group, std::span<const int> keys, bool reverse) {
    if (!keys.empty()) {
        std::stable_sort(group.begin(), group.end(),
                         [keys](const Entry& a, const Entry& b) { return compareEntries(a, b, keys) < 0; });
    }
    // The reverse comes after the sort, so entries the keys tie on also come out in the opposite
    // of scan order.
    if (reverse) std::reverse(group.begin(), group.end());
}

std::vector<std::size_t> downPlacement(std::size_t entryCount, std::size_t perLine) {
    // A width of 0 is treated as 1, so the row count below never divides by zero.
    if (perLine == 0) perLine = 1;
    // Fewer entries than places make one row; the places past the entries
    // would stay empty, and a huge line width would make them without bound.
    if (entryCount > 0 && perLine > entryCount) perLine = entryCount;
    // The row count rounds up. With 7 entries and 3 per line there are 3 rows: row 0 shows 0,3,6;
    // row 1 shows 1,4 and an empty place; row 2 shows 2,5 and an empty place. With no entries
    // there are no rows and the result is empty.
    std::size_t rows = (entryCount + perLine - 1) / perLine;
    std::vector<std::size_t> places;
    places.reserve(rows * perLine);
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t column = 0; column < perLine; ++column) {
            std::size_t index = column * rows + row;
            places.push_back(index < entryCount ? index : kEmptyPlace);
        }
    }
    return places;
}

}  // namespace kov::lister
