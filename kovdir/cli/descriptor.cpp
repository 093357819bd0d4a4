/*
 * Builds fresh descriptors from a declared table, each Declaration copied with an empty
 * ParsedValue, and strips the abbreviation "*" from names shown in messages.
 */
#include "kovdir/cli/descriptor.h"

#include <algorithm>

namespace kov::cli {

std::vector<Descriptor> makeDescriptors(std::span<const Declaration> table) {
    std::vector<Descriptor> descriptors;
    descriptors.reserve(table.size());
    for (const Declaration& declared : table) descriptors.push_back(Descriptor{declared, {}});
    return descriptors;
}

std::string displayName(std::string_view name) {
    std::string shown(name);
    std::erase(shown, '*');
    return shown;
}

}  // namespace kov::cli
