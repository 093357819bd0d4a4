// The qualifier parser: turns a command text such as
//   DIR *.(C,H) /SORT=(SIZE_USED=D,NAME) /NOHEADER /SINCE=YEST
// into filled-in parameter and qualifier descriptors, or the first error as
// a status code with its message text.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "kovdir/cli/command_scanner.h"
#include "kovdir/cli/descriptor.h"
#include "kovdir/cli/environment.h"

namespace kov::cli {

// The command text is held in a working buffer of this size, its last byte
// a terminator; a longer text is refused with kCommandTooLong.
inline constexpr std::size_t kWorkingBufferSize = 2048;
inline constexpr std::size_t kMaxCommandLength = kWorkingBufferSize - 1;
// The command word's base name in the prompt is cut to this length.
inline constexpr std::size_t kMaxPromptNameLength = 79;

class QualifierParser {
public:
    QualifierParser(Console& console, Clock& clock);

    // Parses commandText, or the process's command line when none is given,
    // into the descriptors. With parameters declared and only the command
    // word given, prompts for the rest on the console. Returns 0 or the first
    // error; the descriptors are cleared first, and values stored before an
    // error stay but mean nothing.
    Status parse(std::optional<std::string_view> commandText, std::span<Descriptor> parameters,
                 std::span<Descriptor> qualifiers);

    // The message text of the last error; empty after a successful parse.
    const std::string& message() const { return message_; }

private:
    struct Occurrence {
        QualifierToken token;
        std::size_t descriptor;  // index of the qualifier the word selects
        bool negatedForm;        // selected through its "NO" form
    };

    Status parseCommand(std::optional<std::string_view> commandText, std::span<Descriptor> parameters,
                        std::span<Descriptor> qualifiers);
    Status readCommandText(std::optional<std::string_view> commandText, bool promptAllowed);
    Status parseParameter(std::size_t index, Descriptor& parameter);
    Status findQualifiers(std::span<const Descriptor> qualifiers);
    Status collect(Descriptor& qualifier, const Occurrence& occurrence);
    Status convertValue(Descriptor& descriptor, std::string_view value);
    Status convertText(Descriptor& descriptor, std::string_view value);
    Status fail(Status status, std::string_view text);

    Console& console_;
    Clock& clock_;
    std::string text_;
    std::vector<Occurrence> occurrences_;
    std::string message_;
};

}  // namespace kov::cli
