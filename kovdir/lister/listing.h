// The listing from start to end: entries come from a source in scan order,
// are gathered into directory groups, ordered, and printed in the column or
// the format listing; then the grand total and the free-space line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"
#include "kovdir/lister/entry.h"
#include "kovdir/lister/line_output.h"
#include "kovdir/lister/listing_settings.h"
#include "kovdir/lister/status_chain.h"

namespace kov::lister {

// Delivers the selected entries in scan order; errors of single
// file specifications go on the status chain it was given.
class EntrySource {
public:
    virtual ~EntrySource() = default;
    // The next entry; false at the end of the listing.
    virtual bool next(Entry& entry) = 0;
    // Whether a file specification failed with something other than "not found".
    virtual bool reportedErrors() const = 0;
};

class FreeSpaceSource {
public:
    virtual ~FreeSpaceSource() = default;
    // Free bytes of the drive that holds the directory (drive form), when known.
    virtual std::optional<std::uint64_t> freeBytes(std::string_view directory) = 0;
};

// Runs the listing. `freeSpaceDirectory` names the directory whose drive
// the free-space line reports when FREE alone is asked for (nothing is
// scanned then). Returns 0 or the status the listing ends with; statuses to
// report are left on the chain.
Status runListing(const ListingSettings& settings, EntrySource& source, FreeSpaceSource& freeSpace,
                  std::string_view freeSpaceDirectory, LineOutput& output, StatusChain& chain);

}  // namespace kov::lister
