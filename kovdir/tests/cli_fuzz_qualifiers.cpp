// Parses arbitrary command text against the lister's tables. Whatever the
// bytes, the parse ends, an error always comes with a message, and what it
// stores stays inside the limits of the command text and the factoring buffer.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kovdir/cli/date_time_value.h"
#include "kovdir/cli/keyword.h"
#include "kovdir/cli/kovdir_qualifiers.h"
#include "kovdir/cli/qualifier_parser.h"
#include "kovdir/cli/text_values.h"

namespace {

using namespace kov::cli;

// The first line of the input is the command text; the rest answers the prompt.
class InputConsole : public Console {
public:
    explicit InputConsole(std::string_view answer) : answer_(answer) {}
    std::string readLine(std::string_view) override { return std::string(answer_); }

private:
    std::string_view answer_;
};

class FixedClock : public Clock {
public:
    DateTime now() override { return {29, 2, 2024, 23 * 3600 * 1000}; }
};

void check(bool invariant) {
    if (!invariant) std::abort();
}

void checkValues(const Descriptor& descriptor) {
    std::size_t bytes = 0;
    for (const std::string& value : descriptor.parsed.values) bytes += value.size() + 1;
    check(bytes < kFactoringBufferSize + kWorkingBufferSize);
    const DateTime& date = descriptor.parsed.dateTime;
    if (descriptor.parsed.present && descriptor.declared.type == ValueType::DateTime && date.month != 0)
        check(date.milliseconds < 24u * 3600 * 1000 && date.month <= 12 && date.day >= 1 && date.day <= 31);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view command = input.substr(0, lineEnd);
    const std::string_view answer = lineEnd == std::string_view::npos ? std::string_view() : input.substr(lineEnd + 1);

    InputConsole console(answer);
    FixedClock clock;
    QualifierParser parser(console, clock);
    auto parameters = makeDescriptors(kovdir::kParameters);
    auto qualifiers = makeDescriptors(kovdir::kQualifiers);
    const kov::Status status = parser.parse(command, parameters, qualifiers);
    check((status == kov::kSuccess) == parser.message().empty());
    for (const Descriptor& descriptor : parameters) checkValues(descriptor);
    for (const Descriptor& descriptor : qualifiers) checkValues(descriptor);

    // The keyword values of a list qualifier go through the same matcher.
    for (const std::string& key : qualifiers[kovdir::qual::Sort].parsed.values)
        (void)keywordMatches("SIZE_U*SED", key);

    // The value converters on their own, with the whole input.
    const DateTimeResult date = convertDateTime(input, clock.now());
    if (date.status == kov::kSuccess) check(date.value.milliseconds < 24u * 3600 * 1000);
    std::vector<std::string> factored;
    (void)factorFilenames(input, factored);
    std::size_t bytes = 0;
    for (const std::string& value : factored) bytes += value.size() + 1;
    check(bytes < kFactoringBufferSize);
    return 0;
}
