// Which scanned entries the listing keeps: the date, size, attribute,
// directory and exclusion rules of the qualifiers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kovdir/lister/entry.h"
#include "kovdir/lister/listing_settings.h"

namespace kov::lister {

// The defaults that complete an exclusion file specification: any device, any
// directory of any depth, any name and type.
inline constexpr std::string_view kExclusionDefaults = "*:\\...\\*.*";

// One exclusion file specification, completed from the defaults and taken apart
// for matching against full names in drive form.
class Exclusion {
public:
    // `currentDirectory` (drive form, "C:\home\user") anchors a relative
    // directory in the file specification.
    Exclusion(std::string_view fileSpecification, std::string_view currentDirectory);
    bool matches(const Entry& entry) const;

private:
    std::string device_;
    std::string directory_;  // "\...\" turned into "\*", so any run of levels matches
    std::string fileName_;   // name "." type
};

class Selection {
public:
    Selection(const ListingSettings& settings, std::string_view currentDirectory);
    // False when a rule passes the entry over. Sizes are still in bytes.
    bool keeps(const Entry& entry) const;

private:
    const ListingSettings& settings_;
    std::vector<Exclusion> exclusions_;
};

}  // namespace kov::lister
