// Status codes the qualifier parser returns. Each comes with a message text
// that the parser leaves for the program to print.
#pragma once

#include "common/status.h"

namespace kov::cli {

namespace detail {
constexpr Status parser(std::uint16_t number) { return makeStatus(Severity::Severe, facility::kParser, number); }
constexpr Status dateTime(std::uint16_t number) { return makeStatus(Severity::Warning, facility::kDateTime, number); }
}  // namespace detail

inline constexpr Status kParameterRequired = detail::parser(0x1B);      // prompt text + " required"
inline constexpr Status kQualifierRequired = detail::parser(0x1C);      // "/NAME qualifier is required"
inline constexpr Status kInvalidTokenType = detail::parser(0x1D);       // "Invalid token type in parse"
inline constexpr Status kUnmatchedParenthesis = detail::parser(0x1E);   // "Unmatched parenthesis in filename factoring"
inline constexpr Status kInvalidNumber = detail::parser(0x1F);          // "Invalid numeric value: " + value
inline constexpr Status kCannotBeNegated = detail::parser(0x21);        // NAME " qualifier can not be negated"
inline constexpr Status kValueRequired = detail::parser(0x22);          // NAME " qualifier requires a value"
inline constexpr Status kValueNotAccepted = detail::parser(0x23);       // NAME " qualifier does not accept a value"
inline constexpr Status kInvalidQualifier = detail::parser(0x24);       // "Invalid qualifier: " + word
// A command text that does not fit the parser's working buffer is refused
// whole rather than cut, so no qualifier is silently lost.
inline constexpr Status kCommandTooLong = detail::parser(0x25);         // "Command line exceeds parsing buffer"
inline constexpr Status kFactoringOverflow = makeStatus(Severity::Error, facility::kFileServices, 0x27);
inline constexpr Status kInsufficientMemory = makeStatus(Severity::Error, facility::kFileServices, 0x41);
inline constexpr Status kInvalidDate = detail::dateTime(0x01);
inline constexpr Status kInvalidTime = detail::dateTime(0x02);
inline constexpr Status kHoursTooLarge = detail::dateTime(0x03);
inline constexpr Status kAmbiguousDateWord = detail::dateTime(0x09);

static_assert(kParameterRequired == 0x401E001B && kInvalidQualifier == 0x401E0024);
static_assert(kFactoringOverflow == 0x30010027 && kInsufficientMemory == 0x30010041);
static_assert(kInvalidDate == 0x200C0001 && kAmbiguousDateWord == 0x200C0009);

// The fixed texts; the others are built with the offending name or value.
inline constexpr const char* kInvalidTokenTypeText = "Invalid token type in parse";
inline constexpr const char* kUnmatchedParenthesisText = "Unmatched parenthesis in filename factoring";
inline constexpr const char* kFactoringOverflowText = "Filename factoring exceeds parsing buffer";
inline constexpr const char* kInsufficientMemoryText = "Insufficient memory";
inline constexpr const char* kCommandTooLongText = "Command line exceeds parsing buffer";
inline constexpr const char* kInvalidNumberPrefix = "Invalid numeric value: ";
inline constexpr const char* kInvalidDateTimePrefix = "Invalid date/time: ";
inline constexpr const char* kInvalidQualifierPrefix = "Invalid qualifier: ";

}  // namespace kov::cli
