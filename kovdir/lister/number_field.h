// Numbers as the listings show them: right-aligned, with "," between groups of
// three digits when that still fits the field.
#pragma once

#include <cstdint>
#include <string>

namespace kov::lister {

// `value` right-aligned in `width` characters: grouped with commas when the
// grouped form fits, else plain; a number that does not fit even plain shows
// "*" followed by its last width - 1 characters. Width 0 means the number's
// own length (grouped), as totals use it.
std::string numberField(std::int64_t value, int width);

}  // namespace kov::lister
