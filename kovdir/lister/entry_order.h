// The order of the entries of a directory group: sort keys compared in turn,
// a stable sort so that entries the keys cannot tell apart keep the order in
// which the scan found them, and the column-by-column placement of DOWN.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "kovdir/lister/entry.h"

namespace kov::lister {

// Negative, zero or positive as `a` sorts before, with or after `b` under
// `keys` (key numbers of sortkey::, negative for descending); the first key
// that differs decides.
int compareEntries(const Entry& a, const Entry& b, std::span<const int> keys);

// Sorts the group by the keys (when there are any), then reverses the final
// order with `reverse`.
void orderGroup(std::vector<Entry>& group, std::span<const int> keys, bool reverse);

// Where each place of a DOWN layout takes its entry from: place (row r,
// column k) of `perLine` places per row shows entry k * rows + r, or nothing
// when there is no such entry. The result lists rows one after another, each
// `perLine` long, with kEmptyPlace for the empty places; fewer entries than
// `perLine` give one row of just the entries.
inline constexpr std::size_t kEmptyPlace = static_cast<std::size_t>(-1);
std::vector<std::size_t> downPlacement(std::size_t entryCount, std::size_t perLine);

}  // namespace kov::lister
