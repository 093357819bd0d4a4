// The column listing: per directory group a heading, the entries placed
// field by field on lines of the line width, and a trailer with the group's
// totals; after the last group the grand total.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/status.h"
#include "kovdir/lister/entry.h"
#include "kovdir/lister/line_output.h"
#include "kovdir/lister/listing_settings.h"

namespace kov::lister {

struct Totals {
    std::int64_t files = 0;
    std::int64_t used = 0;
    std::int64_t allocated = 0;
};

// Entries per line: the line width divided by the width of one entry (each
// shown column's width + 3), at least 1, at most the COLUMNS limit.
int entriesPerLine(const ListingSettings& settings);

class ColumnListing {
public:
    ColumnListing(const ListingSettings& settings, LineOutput& output);

    // Prints one directory group, already in its final order. `lastGroup`:
    // no group follows; `singleEntryListing`: the whole listing is this one entry.
    Status printGroup(std::span<const Entry> group, bool lastGroup, bool singleEntryListing);
    // The grand total line, when more than one directory was listed with
    // trailers, or GRAND asked for it.
    Status printGrandTotal();

    int directoriesListed() const { return directories_; }

private:
    Status printEntries(std::span<const Entry> group);
    Status printTrailer(const std::string& directory, const Totals& totals, bool lastGroup);
    std::string totalsText(const Totals& totals) const;
    void placeEntry(class EntryLine& line, const Entry& entry, std::int64_t sequence) const;
    std::string sizeFields(const Entry& entry) const;

    const ListingSettings& settings_;
    LineOutput& output_;
    int perLine_;
    Totals grand_;
    int directories_ = 0;
    std::int64_t sequence_ = 0;
};

}  // namespace kov::lister
