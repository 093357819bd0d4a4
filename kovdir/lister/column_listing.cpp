#include "kovdir/lister/column_listing.h"

#include <algorithm>

#include "kovdir/lister/date_field.h"
#include "kovdir/lister/entry_order.h"
#include "kovdir/lister/number_field.h"
#include "kovdir/lister/text_width.h"

namespace kov::lister {

namespace {

constexpr std::string_view kSeparator = "   ";
constexpr std::string_view kContinuation = "   ";
constexpr std::string_view kDirectoryMark = "<DIR>";

int shownWidth(int width) { return width > 0 ? width + static_cast<int>(kSeparator.size()) : 0; }

// Blanks after an ASCII text up to a width.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

// One output line under construction. A field that would pass the line
// width ends the line, and the rest of the entry continues on a new line
// that begins with three blanks.
class EntryLine {
public:
    EntryLine(LineOutput& output, int width) : output_(output), width_(static_cast<std::size_t>(width)) {}

    // A field of ASCII characters (numbers, sizes, dates).
    void add(std::string_view field) { add(field, field.size()); }
    // A field that takes `fieldWidth` characters (a name in UTF-8).
    void add(std::string_view field, std::size_t fieldWidth) {
        if (fieldsOnLine_ > 0 && characters_ + fieldWidth > width_) {
            end();
            text_ = kContinuation;
            characters_ = kContinuation.size();
        }
        text_ += field;
        characters_ += fieldWidth;
        ++fieldsOnLine_;
    }
    // The two characters before the next field become the attribute marks;
    // a blank stays between them and the field.
    void markAttributes(bool isProtected, bool hidden) {
        if (fieldsOnLine_ == 0 || text_.size() < kSeparator.size()) return;
        std::size_t at = text_.size() - kSeparator.size();
        if (isProtected) text_[at] = 'P';
        if (hidden) text_[at + 1] = 'H';
    }
    // Writes what the line holds, without trailing blanks.
    void end() {
        std::size_t last = text_.find_last_not_of(' ');
        text_.erase(last == std::string::npos ? 0 : last + 1);
        if (fieldsOnLine_ > 0 && status_ == kSuccess) status_ = output_.writeLine(text_);
        text_.clear();
        characters_ = 0;
        fieldsOnLine_ = 0;
    }
    Status status() const { return status_; }

private:
    LineOutput& output_;
    std::size_t width_;
    std::string text_;
    std::size_t characters_ = 0;  // the width of text_
    int fieldsOnLine_ = 0;
    Status status_ = kSuccess;
};

int entriesPerLine(const ListingSettings& settings) {
    const ColumnWidths& w = settings.widths;
    int entryWidth = shownWidth(w.date) + shownWidth(settings.nameWidth()) + shownWidth(w.number) +
                     shownWidth(w.used) + shownWidth(w.allocated);
    int perLine = entryWidth > 0 ? std::max(1, settings.lineWidth / entryWidth) : 1;
    if (settings.columnsLimit > 0) perLine = std::min(perLine, settings.columnsLimit);
    return perLine;
}

ColumnListing::ColumnListing(const ListingSettings& settings, LineOutput& output)
    : settings_(settings), output_(output), perLine_(entriesPerLine(settings)) {}

Status ColumnListing::printGroup(std::span<const Entry> group, bool lastGroup, bool singleEntryListing) {
    if (group.empty()) return kSuccess;
    ++directories_;
    const std::string& directory = group.front().directoryPath;
    const bool entriesShown = !settings_.has(mode::kGrandTotalOnly) && !settings_.has(mode::kTotalsOnly);
    const bool header = settings_.has(mode::kHeader), trailer = settings_.has(mode::kTrailer);

    Totals totals;
    for (const Entry& entry : group) {
        ++totals.files;
        if (entry.directory) continue;
        totals.used += entry.usedSize;
        totals.allocated += entry.allocatedSize;
    }

    if (header && entriesShown) {
        if (Status status = output_.writeLine("Directory of " + directory); status != kSuccess) return status;
        if (Status status = output_.writeLine(""); status != kSuccess) return status;
    }
    if (entriesShown) {
        if (Status status = printEntries(group); status != kSuccess) return status;
        if (header && !trailer && !lastGroup) {
            if (Status status = output_.writeLine(""); status != kSuccess) return status;
        }
    }
    if (trailer && !settings_.has(mode::kGrandTotalOnly) && !singleEntryListing) {
        if (Status status = printTrailer(directory, totals, lastGroup); status != kSuccess) return status;
    }
    grand_.files += totals.files;
    grand_.used += totals.used;
    grand_.allocated += totals.allocated;
    return kSuccess;
}

Status ColumnListing::printEntries(std::span<const Entry> group) {
    EntryLine line(output_, settings_.lineWidth);
    const std::size_t perLine = static_cast<std::size_t>(perLine_);
    if (settings_.has(mode::kDown)) {
        std::vector<std::size_t> places = downPlacement(group.size(), perLine);
        for (std::size_t place = 0; place < places.size(); ++place) {
            if (places[place] != kEmptyPlace) placeEntry(line, group[places[place]], sequence_ + places[place] + 1);
            if ((place + 1) % perLine == 0) line.end();
        }
    } else {
        for (std::size_t i = 0; i < group.size(); ++i) {
            placeEntry(line, group[i], sequence_ + i + 1);
            if ((i + 1) % perLine == 0) line.end();
        }
    }
    line.end();
    sequence_ += static_cast<std::int64_t>(group.size());
    return line.status();
}

void ColumnListing::placeEntry(EntryLine& line, const Entry& entry, std::int64_t sequence) const {
    const ColumnWidths& w = settings_.widths;
    if (w.number > 0) line.add(numberField(sequence, w.number) + std::string(kSeparator));
    if (int width = settings_.nameWidth(); width > 0) {
        const auto room = static_cast<std::size_t>(width);
        std::string name(settings_.groupsByDirectory() ? entry.fileName() : std::string_view(entry.fullName));
        std::size_t characters = characterCount(name);
        if (characters > room) {
            // Whole characters only: the last place shows "*".
            name.resize(bytesOfCharacters(name, room - 1));
            name += '*';
            characters = room;
        }
        name.append(room - characters + kSeparator.size(), ' ');
        line.add(name, room + kSeparator.size());
    }
    if (std::string sizes = sizeFields(entry); !sizes.empty()) line.add(sizes);
    if (w.date > 0) {
        line.markAttributes(entry.isProtected, entry.hidden);
        line.add(dateField(entry.date, w.date));
    }
}

// The size columns of one entry: the used size, "/" and the allocated size
// when both are shown, or "<DIR>" for a directory, filling the room of the
// shown columns and their separators. With both columns that room is one
// place shorter: the "/" takes a separator's place and 4 blanks follow the
// allocated size, not 5; a directory's blanks fill the same room, so that
// its date starts in the column of a file's.
std::string ColumnListing::sizeFields(const Entry& entry) const {
    const int used = settings_.widths.used, allocated = settings_.widths.allocated;
    if (used <= 0 && allocated <= 0) return {};
    const bool both = used > 0 && allocated > 0;
    const int room = shownWidth(used) + shownWidth(allocated) - (both ? 1 : 0);
    std::string text;
    if (entry.directory) {
        int before = both ? (used + allocated) / 2 - 2 : std::max(used, allocated) - 5;
        text = std::string(static_cast<std::size_t>(std::max(0, before)), ' ') + std::string(kDirectoryMark);
    } else {
        if (used > 0) text = numberField(entry.usedSize, used);
        if (both) text += '/';
        if (allocated > 0) text += numberField(entry.allocatedSize, allocated);
    }
    return padded(std::move(text), static_cast<std::size_t>(room));
}

std::string ColumnListing::totalsText(const Totals& totals) const {
    const bool used = settings_.widths.used > 0, allocated = settings_.widths.allocated > 0;
    std::string text = numberField(totals.files, 0);
    if (!used && !allocated) return text + " files.";
    text += " files and ";
    if (used) text += numberField(totals.used, 0);
    if (used && allocated) text += '/';
    if (allocated) text += numberField(totals.allocated, 0);
    return text + (settings_.has(mode::kBlocks) ? " blocks." : " bytes.");
}

Status ColumnListing::printTrailer(const std::string& directory, const Totals& totals, bool lastGroup) {
    const bool totalsOnly = settings_.has(mode::kTotalsOnly);
    if (!totalsOnly) {
        if (Status status = output_.writeLine(""); status != kSuccess) return status;
    }
    if (Status status = output_.writeLine(directory + " " + totalsText(totals)); status != kSuccess) return status;
    if (!totalsOnly && !lastGroup) return output_.writeLine("");
    return kSuccess;
}

Status ColumnListing::printGrandTotal() {
    const bool grandOnly = settings_.has(mode::kGrandTotalOnly);
    if (!grandOnly && !(directories_ > 1 && settings_.has(mode::kTrailer))) return kSuccess;
    std::string line = "Grand Total: ";
    if (!grandOnly) line += numberField(directories_, 0) + " directories with ";
    return output_.writeLine(line + totalsText(grand_));
}

}  // namespace kov::lister
