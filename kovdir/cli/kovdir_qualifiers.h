// The lister's command line: one parameter, the file specifications, and its
// qualifiers. The order of the qualifier table decides which qualifier an
// abbreviation selects (the first that matches), so rows are never re-sorted.
#pragma once

#include <array>
#include <cstddef>

#include "kovdir/cli/descriptor.h"

namespace kov::cli::kovdir {

namespace row {
// A parameter row. The prompt goes where a qualifier's name goes, and parseParameter puts it in
// the "... required" message. The value mode is Required and the row is not negatable.
constexpr Declaration parameter(std::string_view prompt, ValueType type, bool list) {
    return {prompt, type, false, list, ValueMode::Required, false};
}
// A qualifier row. It gives the name with its "*" mark, the value type, whether the value is a
// list, whether a value must, may or must not follow "=" or ":", and whether the NO form is
// accepted.
constexpr Declaration qualifier(std::string_view name, ValueType type, bool list, ValueMode mode, bool negatable) {
    return {name, type, false, list, mode, negatable};
}
}  // namespace row

// The file specifications, a Text list. A value with a "(" outside quotes is therefore factored
// into several file names.
inline constexpr std::array kParameters = {
    row::parameter("Files: ", ValueType::Text, true),
};

namespace param {
// Index of each parameter in kParameters; Count is the number of rows.
enum : std::size_t { Files, Count };
}  // namespace param

// Short names for the columns of the table below.
constexpr ValueType kSwitch = ValueType::Switch;
constexpr ValueType kText = ValueType::Text;
constexpr ValueType kNumber = ValueType::Number;
constexpr ValueType kDate = ValueType::DateTime;
constexpr ValueMode kNone = ValueMode::None;
constexpr ValueMode kOptional = ValueMode::Optional;
constexpr ValueMode kRequired = ValueMode::Required;

// clang-format off
inline constexpr std::array kQualifiers = {
    //             name              type     list   value      negatable
    row::qualifier("A*CROSS",        kSwitch, false, kNone,     true),
    row::qualifier("B",              kSwitch, false, kNone,     true),
    row::qualifier("BE*FORE",        kDate,   false, kOptional, false),
    row::qualifier("BL*OCKS",        kSwitch, false, kNone,     true),
    row::qualifier("BR*IEF",         kSwitch, false, kNone,     true),
    row::qualifier("C*OLUMNS",       kNumber, false, kRequired, false),
    row::qualifier("CR*EATION_DATE", kNumber, false, kOptional, true),
    row::qualifier("DA*TE",          kDate,   false, kOptional, false),
    row::qualifier("DE*SCENDING",    kSwitch, false, kNone,     true),
    row::qualifier("DIR*ECTORY",     kSwitch, false, kNone,     true),
    row::qualifier("DO*WN",          kSwitch, false, kNone,     true),
    row::qualifier("EX*CLUDE",       kText,   true,  kRequired, false),
    row::qualifier("FA*ST",          kSwitch, false, kNone,     true),
    row::qualifier("FO*RMAT",        kSwitch, true,  kOptional, true),
    row::qualifier("FR*EE",          kSwitch, false, kNone,     true),
    row::qualifier("G*RAND",         kSwitch, false, kNone,     true),
    row::qualifier("H*EADER",        kSwitch, false, kNone,     true),
    row::qualifier("L*OWCASE",       kSwitch, false, kNone,     true),
    row::qualifier("NA*ME",          kNumber, false, kOptional, true),
    row::qualifier("NE*W",           kSwitch, false, kNone,     false),
    row::qualifier("NU*MBER",        kNumber, false, kOptional, true),
    row::qualifier("OR*DER",         kSwitch, true,  kRequired, false),
    row::qualifier("OU*TPUT",        kText,   false, kOptional, false),
    row::qualifier("P*AUSE",         kSwitch, false, kNone,     true),
    row::qualifier("R*EVERSE",       kSwitch, false, kNone,     true),
    row::qualifier("SIN*CE",         kDate,   false, kOptional, false),
    row::qualifier("SIZ*E",          kSwitch, true,  kOptional, true),
    row::qualifier("SO*RT",          kSwitch, true,  kOptional, false),
    row::qualifier("TO*TAL",         kSwitch, false, kNone,     true),
    row::qualifier("TR*AILER",       kSwitch, false, kNone,     true),
    row::qualifier("W",              kSwitch, false, kNone,     true),
    row::qualifier("WI*DTH",         kNumber, false, kRequired, false),
    row::qualifier("ARC*HIVE",       kSwitch, false, kNone,     true),
    row::qualifier("HID*DEN",        kSwitch, false, kNone,     false),
    row::qualifier("MINSIZE",        kNumber, false, kRequired, false),
};
// clang-format on

// Indexes into kQualifiers, in table order: qualifiers[qual::Width].
namespace qual {
// These must stay in the same order as the rows of kQualifiers, since the static_assert checks
// only the count. The first matching row wins. "/A" selects A*CROSS, not ARC*HIVE, and "/W"
// selects W, while "WI" selects WI*DTH. MINSIZE has no "*" and must be typed in full. "/NOSORT"
// reaches SO*RT through its NO form, and collect then refuses it because that row is not
// negatable.
enum : std::size_t {
    Across, B, Before, Blocks, Brief, Columns, CreationDate, Date, Descending, Directory, Down, Exclude,
    Fast, Format, Free, Grand, Header, Lowcase, Name, New, Number, Order, Output, Pause, Reverse, Since,
    Size, Sort, Total, Trailer, W, Width, Archive, Hidden, MinSize, Count,
};
}  // namespace qual
// Catches a row added or removed without its enumerator. It does not catch two rows that have
// swapped places.
static_assert(kQualifiers.size() == qual::Count);

}  // namespace kov::cli::kovdir
