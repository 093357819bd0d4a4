/*
 * Runs one listing. runListing reads entries from the EntrySource one entry ahead, hands each
 * finished group to a GroupPrinter, and then settles on a single return status from the printing,
 * the output's finish step and the status chain. GroupPrinter is the only place that chooses
 * between the column listing, whose ColumnListing member also prints the grand total, and the
 * format listing, which prints one line per entry.
 */
#include "kovdir/lister/listing.h"

#include <vector>

#include "kovdir/lister/column_listing.h"
#include "kovdir/lister/entry_order.h"
#include "kovdir/lister/format_listing.h"
#include "kovdir/lister/free_space.h"
#include "kovdir/lister/lister_status.h"

namespace kov::lister {

namespace {

// The device of a drive-form directory: the text before its ":".
std::string_view deviceOf(std::string_view directory) {
    // Without a colon the device falls back to "C"; "D:\WORK\" gives "D".
    std::size_t colon = directory.find(':');
    return colon == std::string_view::npos ? std::string_view("C") : directory.substr(0, colon);
}

Status printFreeSpace(const ListingSettings& settings, FreeSpaceSource& freeSpace, std::string_view directory,
                      LineOutput& output) {
    std::optional<std::uint64_t> bytes = freeSpace.freeBytes(directory);
    // An unknown free-space figure is not an error: no line is printed and the listing still
    // succeeds.
    if (!bytes) return kSuccess;
    return output.writeLine(freeSpaceLine(deviceOf(directory), *bytes, settings.has(mode::kBlocks)));
}

class GroupPrinter {
public:
    GroupPrinter(const ListingSettings& settings, LineOutput& output)
        : settings_(settings), output_(output), columns_(settings, output) {}

    Status print(std::span<const Entry> group, bool lastGroup, bool singleEntryListing) {
        if (!settings_.formatListing()) return columns_.printGroup(group, lastGroup, singleEntryListing);
        for (const Entry& entry : group)
            if (Status status = output_.writeLine(formatLine(entry, settings_.formatParts)); status != kSuccess)
                return status;
        return kSuccess;
    }
    // Only the column listing has a grand total; the format listing ends after its last entry
    // line.
    Status finish() { return settings_.formatListing() ? kSuccess : columns_.printGrandTotal(); }

private:
    const ListingSettings& settings_;
    LineOutput& output_;
    ColumnListing columns_;
};

}  // namespace

Status runListing(const ListingSettings& settings, EntrySource& source, FreeSpaceSource& freeSpace,
                  std::string_view freeSpaceDirectory, LineOutput& output, StatusChain& chain) {
    Status status = kSuccess;
    if (settings.freeSpace == FreeSpaceMode::Only) {
        status = printFreeSpace(settings, freeSpace, freeSpaceDirectory, output);
    } else {
        GroupPrinter printer(settings, output);
        std::vector<Entry> group;
        Entry next;
        // One entry is read ahead, so the loop can see where a group ends before it prints that
        // group.
        bool more = source.next(next);
        std::size_t listed = 0;
        std::string lastDirectory;
        while (more && status == kSuccess) {
            group.clear();
            group.push_back(std::move(next));
            next = Entry{};
            // A group ends where the directory changes, while groups are per directory.
            while ((more = source.next(next)) &&
                   (!settings.groupsByDirectory() || next.directoryPath == group.front().directoryPath)) {
                group.push_back(std::move(next));
                next = Entry{};
            }
            orderGroup(group, settings.sortKeys, settings.has(mode::kReverse));
            // True only when the whole listing is one entry: the first group, nothing after it,
            // and one member in it.
            const bool singleEntryListing = listed == 0 && !more && group.size() == 1;
            listed += group.size();
            lastDirectory = group.front().directoryPath;
            // lastGroup is !more, so the printer learns which group closes the listing; a failed
            // print stops the loop and leaves the remaining entries unread.
            status = printer.print(group, !more, singleEntryListing);
        }
        if (status == kSuccess && listed > 0) {
            status = printer.finish();
            // The free-space line after a listing needs both the AfterListing mode and the
            // trailer; an empty listing prints neither this line nor the grand total.
            if (status == kSuccess && settings.freeSpace == FreeSpaceMode::AfterListing && settings.has(mode::kTrailer))
                status = printFreeSpace(settings, freeSpace, lastDirectory, output);
        }
        // If nothing was listed and the source reported no other error, the specifications matched
        // nothing, which is reported as kFileDoesNotExist.
        if (status == kSuccess && listed == 0 && !source.reportedErrors()) {
            chain.push(kFileDoesNotExist);
            status = kFileDoesNotExist;
        }
    }

    const bool complete = status == kSuccess;
    Status finished = output.finish(complete);
    // A failure of the listing file outranks every other status: its cause goes on the chain, then
    // kErrorOpeningOutput with the file name.
    if (output.toFile() && output.fileFailure() != kSuccess) {
        chain.push(output.fileFailure());
        chain.push(kErrorOpeningOutput, {output.fileName()});
        return kErrorOpeningOutput;
    }
    if (status == kSuccess) status = finished;
    // When everything else succeeded, anything left on the chain, such as an error the source
    // pushed, becomes the returned status.
    if (status == kSuccess && !chain.empty()) status = chain.latest();
    return status;
}

}  // namespace kov::lister
