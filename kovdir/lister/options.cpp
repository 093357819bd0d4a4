/*
 * Turns the parsed parameter and qualifier descriptors into ListingSettings. An OptionProcessor
 * looks each qualifier up by its index and writes straight into the settings it was given. On the
 * first error it pushes that error on the chain and stops. The list values of SIZE, FORMAT, ORDER
 * and SORT are matched against small keyword tables that accept cut-short words and NO forms.
 * After the qualifiers, run derives the settings that depend on several of them: a default name
 * sort, the dropping of directory sort keys, and the file specifications.
 */
#include "kovdir/lister/options.h"

#include <array>
#include <string>
#include <string_view>

#include "kovdir/cli/characters.h"
#include "kovdir/cli/keyword.h"
#include "kovdir/cli/kovdir_qualifiers.h"
#include "kovdir/cli/number_value.h"
#include "kovdir/lister/lister_status.h"

namespace kov::lister {

namespace {

namespace qual = cli::kovdir::qual;

// A keyword and the number it selects: a sort key, a format part bit or a SizeColumn.
struct KeywordRow {
    std::string_view name;
    int value;
};

// Sort keys of ORDER and SORT; a keyword may be cut to any of its leading
// letters, and the first row it matches wins.
constexpr std::array kSortKeywords = {
    KeywordRow{"DATE_CREATED", sortkey::kDate},      KeywordRow{"CREATED", sortkey::kDate},
    KeywordRow{"NAME", sortkey::kName},              KeywordRow{"SIZE_ALLOCATED", sortkey::kAllocated},
    KeywordRow{"ALLOCATED", sortkey::kAllocated},    KeywordRow{"SIZE_USED", sortkey::kUsed},
    KeywordRow{"USED", sortkey::kUsed},              KeywordRow{"EXTENSION", sortkey::kType},
    KeywordRow{"TYPE", sortkey::kType},              KeywordRow{"DIRECTORY", sortkey::kDirectory},
};

// Name parts of FORMAT.
constexpr std::array kFormatKeywords = {
    KeywordRow{"NODE", part::kNode},      KeywordRow{"DEVICE", part::kDevice},
    KeywordRow{"DIRECTORY", part::kDirectory}, KeywordRow{"FILENAME", part::kName},
    KeywordRow{"NAME", part::kName},      KeywordRow{"EXTENSION", part::kType},
    KeywordRow{"TYPE", part::kType},      KeywordRow{"SIZE", part::kSize},
};

enum SizeColumn { kAllocatedColumn, kUsedColumn };
constexpr std::array kSizeKeywords = {
    KeywordRow{"ALLOCATED", kAllocatedColumn},
    KeywordRow{"USED", kUsedColumn},
};

// The first row whose name begins with the word at the start of `typed`
// (letters in either case). The word may be cut short but not run past the
// name, so that "NODEVICE" is the NO form of DEVICE rather than NODE.
template <std::size_t N>
const KeywordRow* findKeyword(const std::array<KeywordRow, N>& rows, std::string_view typed) {
    std::string_view word = typed.substr(0, cli::typedWordLength(typed));
    if (word.empty()) return nullptr;
    for (const KeywordRow& row : rows) {
        if (word.size() > row.name.size()) continue;
        bool same = true;
        // Only the typed letters are upper-cased, so the table names must be stored in upper case.
        for (std::size_t i = 0; i < word.size() && same; ++i) same = cli::toUpper(word[i]) == row.name[i];
        // Rows are tried in table order, so "D" gives DATE_CREATED in the sort table and DEVICE in
        // the format table, "DI" gives DIRECTORY, and "N" gives NODE for FORMAT but NAME for
        // sorting.
        if (same) return &row;
    }
    return nullptr;
}

// What follows the keyword word: "=value", or nothing.
std::string_view valueAfterWord(std::string_view typed) {
    std::string_view rest = typed.substr(cli::typedWordLength(typed));
    // Both "=" and ":" introduce a value; anything else after the word, or nothing at all, gives
    // an empty value.
    if (!rest.empty() && (rest.front() == '=' || rest.front() == ':')) return rest.substr(1);
    return {};
}

bool startsWithNo(std::string_view typed) {
    // Needs more than the two letters, so "NO" alone is never a negation.
    return typed.size() > 2 && (typed[0] == 'N' || typed[0] == 'n') && (typed[1] == 'O' || typed[1] == 'o');
}

// A keyword of a list value, plain or in its "NO" form ("NONAME"); the
// plain form is tried first, so that "NODE" stays a keyword of its own.
struct KeywordMatch {
    const KeywordRow* row = nullptr;
    bool negated = false;
    std::string_view typed;  // the keyword and its value, without "NO"
};

template <std::size_t N>
KeywordMatch findKeywordOrNegation(const std::array<KeywordRow, N>& rows, std::string_view typed) {
    if (const KeywordRow* row = findKeyword(rows, typed)) return {row, false, typed};
    if (startsWithNo(typed))
        if (const KeywordRow* row = findKeyword(rows, typed.substr(2))) return {row, true, typed.substr(2)};
    return {};
}

// Only day, month, year and milliseconds carry over from the parsed date.
EntryDate toEntryDate(const cli::DateTime& date) { return EntryDate{date.day, date.month, date.year, date.milliseconds}; }

class OptionProcessor {
public:
    OptionProcessor(std::span<const cli::Descriptor> qualifiers, const cli::DateTime& now, ListingSettings& settings,
                    StatusChain& chain)
        : q_(qualifiers), now_(now), s_(settings), chain_(chain) {}

    Status run(std::span<const cli::Descriptor> parameters);

private:
    const cli::ParsedValue& get(std::size_t index) const { return q_[index].parsed; }
    // given and negated are both false for an absent qualifier, so each step leaves earlier
    // settings alone unless its qualifier was typed.
    bool given(std::size_t index) const { return get(index).present && !get(index).negated; }
    bool negated(std::size_t index) const { return get(index).present && get(index).negated; }
    void setMode(std::uint32_t bit, std::size_t index) {
        if (given(index)) s_.modes |= bit;
        if (negated(index)) s_.modes &= ~bit;
    }
    Status fail(Status status, std::string argument = {}) {
        // An empty argument pushes the status with no inserted value.
        chain_.push(status, argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{argument});
        return status;
    }
    Status width(std::size_t index, int fallback, int& out);
    Status sizeColumns();
    Status formatParts();
    Status sortKeys(std::size_t index);

    std::span<const cli::Descriptor> q_;
    const cli::DateTime& now_;
    ListingSettings& s_;
    StatusChain& chain_;
};

// A column width: the value, or `fallback` when the qualifier has none, or
// 0 in the NO form. Widths are held to the field limit so that no value can
// make a line of unbounded length.
Status OptionProcessor::width(std::size_t index, int fallback, int& out) {
    const cli::ParsedValue& value = get(index);
    if (!value.present) return kSuccess;
    if (value.negated) {
        out = 0;
        return kSuccess;
    }
    // A qualifier typed without a value takes the fallback: qual::CreationDate alone gives 18 and
    // qual::Number alone gives 5.
    int number = value.values.empty() ? fallback : value.number;
    if (number < 0) return fail(kIntegerConversionError);
    if (number > kMaximumFieldWidth) return fail(kFieldWidthTooWide);
    out = number;
    return kSuccess;
}

Status OptionProcessor::sizeColumns() {
    const cli::ParsedValue& size = get(qual::Size);
    if (!size.present) return kSuccess;
    if (size.negated) {
        s_.widths.used = s_.widths.allocated = 0;
        return kSuccess;
    }
    // A plain SIZE starts from the used column alone at width 10, and each item then sets one
    // column: SIZE=(ALLOCATED:8) gives used 10 and allocated 8, and SIZE=(NOUSED,ALLOCATED) gives
    // used 0 and allocated 10.
    s_.widths.used = kDefaultUsedWidth;
    s_.widths.allocated = 0;
    for (const std::string& item : size.values) {
        KeywordMatch match = findKeywordOrNegation(kSizeKeywords, item);
        if (!match.row) return fail(kIntegerConversionError, item);
        int columnWidth = kDefaultUsedWidth;
        // An empty value, as in "USED=", keeps the default width of 10.
        if (std::string_view text = valueAfterWord(match.typed); !text.empty()) {
            std::optional<std::int32_t> number = cli::convertNumber(text);
            if (!number || *number < 0) return fail(kIntegerConversionError, item);
            if (*number > kMaximumFieldWidth) return fail(kFieldWidthTooWide);
            columnWidth = *number;
        }
        (match.row->value == kUsedColumn ? s_.widths.used : s_.widths.allocated) = match.negated ? 0 : columnWidth;
    }
    return kSuccess;
}

Status OptionProcessor::formatParts() {
    const cli::ParsedValue& format = get(qual::Format);
    // Without FORMAT, the B step in run may still set the bare parts; with NOFORMAT that step does
    // nothing, and formatParts keeps its previous value.
    if (!format.present || format.negated) return kSuccess;
    // Parts start from all of them (kAll already holds the format-listing bit) or, with B, from
    // the bare parts. Each item then adds one bit or, in its NO form, removes it: FORMAT=(NOSIZE)
    // gives 0xFF & ~0x40 = 0xBF.
    std::uint8_t parts = given(qual::B) ? part::kBare : part::kAll;
    for (const std::string& item : format.values) {
        KeywordMatch match = findKeywordOrNegation(kFormatKeywords, item);
        if (!match.row) return fail(kInvalidFileNameField, item);
        const auto bit = static_cast<std::uint8_t>(match.row->value);
        parts = match.negated ? static_cast<std::uint8_t>(parts & ~bit) : static_cast<std::uint8_t>(parts | bit);
    }
    s_.formatParts = parts | part::kUseFormatListing;
    return kSuccess;
}

Status OptionProcessor::sortKeys(std::size_t index) {
    const cli::ParsedValue& keys = get(index);
    if (!keys.present) return kSuccess;
    // SORT with no list means a name sort; ORDER with no list adds nothing.
    if (keys.values.empty() && index == qual::Sort) s_.sortKeys.push_back(sortkey::kName);
    for (const std::string& item : keys.values) {
        const KeywordRow* row = findKeyword(kSortKeywords, item);
        if (!row) return fail(kInvalidSortKey, item);
        int key = row->value;
        std::string_view direction = valueAfterWord(item);
        // A separator with nothing after it still counts as a direction, an empty one, so "NAME="
        // fails as an invalid direction.
        if (!direction.empty() || item.find_first_of("=:") != std::string::npos) {
            // D in either case negates the key for descending order, and A keeps it ascending:
            // "DATE:D" gives -1.
            if (direction == "D" || direction == "d")
                key = -key;
            else if (direction != "A" && direction != "a")
                return fail(kInvalidSortDirection, std::string(direction));
        }
        // Keys past 15 are dropped without a status; because ORDER runs before SORT, ORDER's keys
        // take the first places.
        if (s_.sortKeys.size() < sortkey::kMaximumKeys) s_.sortKeys.push_back(key);
    }
    return kSuccess;
}

Status OptionProcessor::run(std::span<const cli::Descriptor> parameters) {
    // SIZE comes first so that BRIEF, FAST or W right after it can zero the size widths it set,
    // while the later creation-date width step can still bring the date column back.
    if (Status status = sizeColumns(); status != kSuccess) return status;
    if (given(qual::Brief) || given(qual::Fast) || given(qual::W)) {
        s_.modes |= mode::kBrief;
        s_.modes &= ~mode::kTrailer;
        s_.widths.date = s_.widths.used = s_.widths.allocated = 0;
    }
    setMode(mode::kBlocks, qual::Blocks);
    if (get(qual::Before).present) s_.before = toEntryDate(get(qual::Before).dateTime);
    if (Status status = width(qual::CreationDate, kDefaultDateWidth, s_.widths.date); status != kSuccess) return status;
    if (get(qual::Date).present) s_.onDate = toEntryDate(get(qual::Date).dateTime);
    // NEW comes after DATE and replaces its day with today's, at milliseconds 0.
    if (get(qual::New).present) s_.onDate = toEntryDate(cli::DateTime{now_.day, now_.month, now_.year, 0});
    setMode(mode::kAcross, qual::Across);
    // DOWN turns ACROSS off; NODOWN clears only DOWN.
    if (given(qual::Down)) s_.modes = (s_.modes | mode::kDown) & ~mode::kAcross;
    if (negated(qual::Down)) s_.modes &= ~mode::kDown;
    if (get(qual::Exclude).present) s_.exclusions = get(qual::Exclude).values;
    if (Status status = formatParts(); status != kSuccess) return status;
    if (given(qual::Free)) s_.freeSpace = FreeSpaceMode::Only;
    if (negated(qual::Free)) s_.freeSpace = FreeSpaceMode::None;
    setMode(mode::kGrandTotalOnly, qual::Grand);
    setMode(mode::kHeader, qual::Header);
    if (Status status = width(qual::Name, kAutomaticWidth, s_.widths.name); status != kSuccess) return status;
    if (Status status = width(qual::Number, kDefaultNumberWidth, s_.widths.number); status != kSuccess) return status;
    if (get(qual::Output).present) {
        const auto& values = get(qual::Output).values;
        // OUTPUT with no value, or with an empty one, writes to DIRECT.LST.
        s_.outputFile = values.empty() || values.front().empty() ? std::string(kDefaultOutputName) : values.front();
    }
    if (Status status = sortKeys(qual::Order); status != kSuccess) return status;
    setMode(mode::kReverse, qual::Reverse);
    // DESCENDING only ever sets the reverse bit, and it runs after REVERSE, so it wins over
    // NOREVERSE.
    if (given(qual::Descending)) s_.modes |= mode::kReverse;
    if (given(qual::Directory)) s_.directories = DirectoryMode::DirectoriesOnly;
    if (negated(qual::Directory)) s_.directories = DirectoryMode::NoDirectories;
    // B alone selects the bare format; when FORMAT is present, formatParts has already started
    // from the bare parts.
    if (given(qual::B) && !get(qual::Format).present) s_.formatParts = part::kBare;
    // Plain assignment: an absent qualifier and its NO form both give false.
    s_.lowercase = given(qual::Lowcase);
    if (get(qual::MinSize).present) s_.minimumSize = get(qual::MinSize).number;
    if (get(qual::Since).present) s_.since = toEntryDate(get(qual::Since).dateTime);
    if (Status status = sortKeys(qual::Sort); status != kSuccess) return status;
    setMode(mode::kTotalsOnly, qual::Total);
    setMode(mode::kTrailer, qual::Trailer);
    if (get(qual::Width).present) {
        // Only a lower bound is checked here: a width under 40 fails with kWidthTooSmall.
        if (get(qual::Width).number < kMinimumLineWidth) return fail(kWidthTooSmall);
        s_.lineWidth = get(qual::Width).number;
    }
    s_.includeHidden = given(qual::Hidden);
    s_.pause = given(qual::Pause);
    if (given(qual::Archive)) s_.archive = ArchiveMode::WithArchive;
    if (negated(qual::Archive)) s_.archive = ArchiveMode::WithoutArchive;
    // A COLUMNS value of 0 or less leaves columnsLimit at 0, which means no limit.
    if (get(qual::Columns).present && get(qual::Columns).number > 0) s_.columnsLimit = get(qual::Columns).number;

    // Entries placed across or down a line are ordered by name unless keys were given.
    if (s_.sortKeys.empty() && (s_.has(mode::kAcross) || s_.has(mode::kDown))) s_.sortKeys.push_back(sortkey::kName);
    // Every group holds one directory while headings or trailers are printed,
    // so a directory key orders nothing there.
    bool directoryKey = false;
    for (int key : s_.sortKeys) directoryKey |= key == sortkey::kDirectory || key == -sortkey::kDirectory;
    // Directory keys of both signs are removed and a kSortByDirectoryIgnored warning goes on the
    // chain; processing then carries on and returns kSuccess.
    if (directoryKey && s_.formatListing() && s_.groupsByDirectory()) {
        std::erase_if(s_.sortKeys, [](int key) { return key == sortkey::kDirectory || key == -sortkey::kDirectory; });
        chain_.push(kSortByDirectoryIgnored);
    }
    // Only the first parameter is read; its items become the file specifications, and without it
    // the list stays empty.
    if (!parameters.empty() && parameters.front().parsed.present) s_.fileSpecifications = parameters.front().parsed.values;
    return kSuccess;
}

}  // namespace

Status processOptions(std::span<const cli::Descriptor> parameters, std::span<const cli::Descriptor> qualifiers,
                      const cli::DateTime& now, ListingSettings& settings, StatusChain& chain) {
    // A fresh processor for each call; it holds references to the caller's settings, chain and
    // time, not copies.
    return OptionProcessor(qualifiers, now, settings, chain).run(parameters);
}

}  // namespace kov::lister
