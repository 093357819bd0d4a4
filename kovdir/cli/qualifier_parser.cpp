/*
 * Parses a command text in fixed passes. It reads the text, prompting when only the command word
 * is present, and takes parameters by position. It then finds every qualifier word and the row it
 * selects, and converts each row's occurrences into its descriptor. Every error goes through fail,
 * which stores the message next to the returned status. text_, occurrences_ and message_ are
 * per-call state that each parse rebuilds, so message() refers to the most recent call only.
 */
#include "kovdir/cli/qualifier_parser.h"

#include <new>

#include "kovdir/cli/characters.h"
#include "kovdir/cli/date_time_value.h"
#include "kovdir/cli/keyword.h"
#include "kovdir/cli/number_value.h"
#include "kovdir/cli/parse_status.h"
#include "kovdir/cli/text_values.h"

namespace kov::cli {
namespace {

// A text ends at its first NUL, as it would in the working buffer.
std::string_view untilTerminator(std::string_view text) { return text.substr(0, text.find('\0')); }

// The prompt "%s: " with the command word's base name: the text after the
// last "\" or ":", before its first ".".
std::string promptFor(std::string_view text) {
    // From a command word "C:\TOOLS\KOVDIR.EXE", the last "\" leaves "KOVDIR.EXE" and the "." cut
    // leaves "KOVDIR", so the prompt is "KOVDIR: ".
    std::string_view commandWord = text.substr(0, tokenEnd(text, 0));
    const std::size_t separator = commandWord.find_last_of("\\:");
    if (separator != std::string_view::npos) commandWord.remove_prefix(separator + 1);
    // A name without "." is kept whole, because find returns npos and substr then takes
    // everything.
    commandWord = commandWord.substr(0, commandWord.find('.')).substr(0, kMaxPromptNameLength);
    return std::string(commandWord) + ": ";
}

// The invalid-qualifier message shows only this run, so "/XY=3" is reported as "XY".
std::string letterAndDigitRun(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && isLetterOrDigit(text[length])) ++length;
    return std::string(text.substr(0, length));
}

}  // namespace

// text_ is assigned and extended only up to the working-buffer size, so reserving that much up
// front covers every parse.
QualifierParser::QualifierParser(Console& console, Clock& clock) : console_(console), clock_(clock) {
    text_.reserve(kWorkingBufferSize);
}

Status QualifierParser::parse(std::optional<std::string_view> commandText, std::span<Descriptor> parameters,
                              std::span<Descriptor> qualifiers) {
    message_.clear();
    // Only std::bad_alloc is turned into a status; any other exception reaches the caller.
    try {
        return parseCommand(commandText, parameters, qualifiers);
    } catch (const std::bad_alloc&) {
        return fail(kInsufficientMemory, kInsufficientMemoryText);
    }
}

Status QualifierParser::fail(Status status, std::string_view text) {
    message_.assign(text);
    return status;
}

Status QualifierParser::parseCommand(std::optional<std::string_view> commandText, std::span<Descriptor> parameters,
                                     std::span<Descriptor> qualifiers) {
    // Clearing every parsed value first means a descriptor this command does not touch reads as
    // absent, not as what an earlier parse stored.
    for (Descriptor& descriptor : parameters) descriptor.parsed = {};
    for (Descriptor& descriptor : qualifiers) descriptor.parsed = {};
    // Prompting is allowed only when parameters are declared.
    if (Status status = readCommandText(commandText, !parameters.empty()); status != kSuccess) return status;

    // Parameters are passed to findToken numbered from 1, and the first failing parameter ends the
    // parse.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (Status status = parseParameter(i + 1, parameters[i]); status != kSuccess) return status;

    // All qualifier words are matched before any is converted, so an unknown word anywhere is
    // reported ahead of a bad value in an earlier qualifier.
    if (Status status = findQualifiers(qualifiers); status != kSuccess) return status;
    // Qualifiers are filled in table order, not typed order. With two bad values, the error shown
    // is for the qualifier that comes first in the table.
    for (std::size_t k = 0; k < qualifiers.size(); ++k) {
        Descriptor& qualifier = qualifiers[k];
        // A qualifier given several times ends up as its last occurrence says.
        for (const Occurrence& occurrence : occurrences_)
            if (occurrence.descriptor == k)
                if (Status status = collect(qualifier, occurrence); status != kSuccess) return status;
        if (qualifier.declared.required && !qualifier.parsed.present)
            return fail(kQualifierRequired, "/" + displayName(qualifier.declared.name) + " qualifier is required");
    }
    return kSuccess;
}

Status QualifierParser::readCommandText(std::optional<std::string_view> commandText, bool promptAllowed) {
    // The console line is fetched only when no command text is given. It is kept in a local so the
    // view taken from it below stays valid.
    const std::string processCommandLine = commandText ? std::string() : console_.commandLine();
    // Text past a NUL is dropped, and one character more than allowed is kept, so an overlong text
    // is refused by the next check instead of being silently cut.
    text_.assign(untilTerminator(commandText.value_or(processCommandLine)).substr(0, kWorkingBufferSize));
    if (text_.size() > kMaxCommandLength) return fail(kCommandTooLong, kCommandTooLongText);

    // Only the command word given: ask for the parameters.
    if (promptAllowed && text_.find_first_of(" \t") == std::string::npos) {
        const std::string answer = console_.readLine(promptFor(text_));
        // The answer ends at its first NUL, CR or LF. The length 3 is needed because the literal
        // contains a NUL.
        const std::string_view line = std::string_view(answer).substr(0, answer.find_first_of(std::string_view("\0\r\n", 3)));
        // The joined text, including its separating blank, must fit the same limit as a typed
        // command.
        if (text_.size() + 1 + line.size() > kMaxCommandLength) return fail(kCommandTooLong, kCommandTooLongText);
        text_.push_back(' ');
        text_.append(line);
    }
    return kSuccess;
}

Status QualifierParser::parseParameter(std::size_t index, Descriptor& parameter) {
    const std::optional<std::size_t> start = findToken(text_, index);
    // With no token at that position, the parameter stays absent; this is an error only if it is
    // declared required.
    if (!start) {
        if (parameter.declared.required)
            return fail(kParameterRequired, std::string(parameter.declared.name) + " required");
        return kSuccess;
    }
    const std::size_t end = parameter.declared.type == ValueType::TextToSlash ? textToSlashEnd(text_, *start)
                                                                              : tokenEnd(text_, *start);
    parameter.parsed.present = true;
    return convertValue(parameter, std::string_view(text_).substr(*start, end - *start));
}

Status QualifierParser::findQualifiers(std::span<const Descriptor> qualifiers) {
    occurrences_.clear();
    TokenWalker walker(text_);
    // Each token is tried against the rows in table order, plain form before NO form within a row,
    // and the first row that takes it wins.
    while (const std::optional<QualifierToken> token = walker.nextQualifier()) {
        // typed runs to the end of the text; the matchers look only at its leading word.
        const std::string_view typed = std::string_view(text_).substr(token->word);
        std::optional<Occurrence> found;
        for (std::size_t k = 0; k < qualifiers.size() && !found; ++k) {
            const std::string_view name = qualifiers[k].declared.name;
            if (keywordMatches(name, typed))
                found = Occurrence{*token, k, false};
            else if (negatedKeywordMatches(name, typed))
                found = Occurrence{*token, k, true};
        }
        // The first unknown word ends the search, and no occurrence found so far is converted.
        if (!found) return fail(kInvalidQualifier, kInvalidQualifierPrefix + letterAndDigitRun(typed));
        occurrences_.push_back(*found);
    }
    return kSuccess;
}

Status QualifierParser::collect(Descriptor& qualifier, const Occurrence& occurrence) {
    const Declaration& declared = qualifier.declared;
    ParsedValue& parsed = qualifier.parsed;
    parsed = {};  // a later occurrence replaces an earlier one whole
    parsed.present = true;
    // A NO form sets number to 0, and any value typed after it is still converted below.
    if (occurrence.negatedForm) {
        if (!declared.negatable) return fail(kCannotBeNegated, displayName(declared.name) + " qualifier can not be negated");
        parsed.negated = true;
        parsed.number = 0;
    }
    // The value begins after the word as typed, not after the full name. In "/SO=(NAME)" the "="
    // follows "SO".
    const std::size_t afterWord = occurrence.token.word + typedWordLength(std::string_view(text_).substr(occurrence.token.word));
    const bool hasValue = afterWord < text_.size() && (text_[afterWord] == '=' || text_[afterWord] == ':');
    if (!hasValue) {
        if (declared.valueMode == ValueMode::Required)
            return fail(kValueRequired, displayName(declared.name) + " qualifier requires a value");
        // Without a value, a date qualifier takes the start of today from the clock and a switch
        // gets number 1. A negated switch keeps 0.
        if (declared.type == ValueType::DateTime) parsed.dateTime = startOfDay(clock_.now());
        if (declared.type == ValueType::Switch && !parsed.negated) parsed.number = 1;
        return kSuccess;
    }
    if (declared.valueMode == ValueMode::None)
        return fail(kValueNotAccepted, displayName(declared.name) + " qualifier does not accept a value");
    // The value span begins just past the "=" or ":".
    const ValueSpan value = valueSpan(text_, afterWord + 1);
    return convertValue(qualifier, std::string_view(text_).substr(value.start, value.end - value.start));
}

// Switch and TextToSlash values go through the text path as well, so a list switch such as
// SORT=(NAME,SIZE=D) receives its keywords as list items.
Status QualifierParser::convertValue(Descriptor& descriptor, std::string_view value) {
    ParsedValue& parsed = descriptor.parsed;
    switch (descriptor.declared.type) {
    case ValueType::Switch:
    case ValueType::TextToSlash:
    case ValueType::Text:
        return convertText(descriptor, value);
    case ValueType::Number: {
        const std::optional<std::int32_t> number = convertNumber(value);
        if (!number) return fail(kInvalidNumber, kInvalidNumberPrefix + std::string(value));
        parsed.number = *number;
        // The typed text is kept in values alongside the converted number.
        parsed.values.assign(1, std::string(value));
        return kSuccess;
    }
    case ValueType::DateTime: {
        const DateTimeResult converted = convertDateTime(value, clock_.now());
        if (converted.status != kSuccess) return fail(converted.status, kInvalidDateTimePrefix + std::string(value));
        parsed.dateTime = converted.value;
        parsed.values.assign(1, std::string(value));
        return kSuccess;
    }
    }
    // Reached only for a type value that is none of the enumerators handled above.
    return fail(kInvalidTokenType, kInvalidTokenTypeText);
}

Status QualifierParser::convertText(Descriptor& descriptor, std::string_view value) {
    ParsedValue& parsed = descriptor.parsed;
    // A non-list value becomes one text, with a leading and a trailing double quote removed.
    if (!descriptor.declared.list) {
        parsed.values.assign(1, singleText(value));
        return kSuccess;
    }
    // Only Text lists are factored. A Switch list such as SORT=(NAME,SIZE=D) goes to splitList,
    // which skips its leading "(".
    if (descriptor.declared.type == ValueType::Text && hasFactoringGroup(value)) {
        // Cleared because factorFilenames appends.
        parsed.values.clear();
        const Status status = factorFilenames(value, parsed.values);
        // factorFilenames returns only kSuccess, kUnmatchedParenthesis or kFactoringOverflow, so
        // the remaining failure gets the overflow text.
        if (status == kUnmatchedParenthesis) return fail(status, kUnmatchedParenthesisText);
        if (status != kSuccess) return fail(status, kFactoringOverflowText);
        return kSuccess;
    }
    parsed.values = splitList(value);
    return kSuccess;
}

}  // namespace kov::cli
