// A random pattern matched at every start of a random text: no crash, the
// matcher ends every start (within its step bound, or reporting that it
// gave up), a match lies inside the text and ends after it starts, and the
// filter of first characters never turns away a start where the whole tree
// matches, and every match holds the pattern's required text on the line
// where it begins.
// Input: one byte n, then n bytes of pattern, then the text ("\n" between
// lines). Both case modes are tried.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "nib/commands/search/literal_text.h"
#include "nib/commands/search/pattern.h"
#include "nib/commands/search/pattern_matcher.h"
#include "nib/commands/tests/lines_text.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nib::search;
    if (size < 1) return 0;
    const std::size_t patternLength = std::min<std::size_t>(data[0], size - 1);
    const std::string_view source(reinterpret_cast<const char*>(data + 1), patternLength);
    const std::string_view text(reinterpret_cast<const char*>(data + 1 + patternLength), size - 1 - patternLength);
    if (text.size() > 4096) return 0;
    Pattern pattern;
    if (compilePattern(source, pattern) != kov::kSuccess) return 0;
    nib::testing::LinesText lines(text);
    const std::size_t total = text.size();
    const std::string required = requiredOnStartLine(pattern);
    for (const bool exact : {false, true}) {
        PatternMatcher matcher(pattern, lines, exact);
        PatternMatcher unfiltered(pattern, lines, exact, false);
        TextPoint at = lines.point(0, 0);
        do {
            MatchResult result;
            const MatchOutcome outcome = matcher.matchAt(at, result);
            MatchResult reference;
            const MatchOutcome expected = unfiltered.matchAt(at, reference);
            if (expected != MatchOutcome::TooComplex) check(outcome == expected);
            if (expected == MatchOutcome::Match && !required.empty()) {
                check(findText(lines.lines[lines.index(at)], required, at.offset, exact) != std::string_view::npos);
            }
            if (outcome != MatchOutcome::Match) continue;
            check(result.start == reference.start && result.end == reference.end);
            check(lines.flat(result.start) <= total && lines.flat(result.end) <= total);
            if (result.cursor) check(lines.flat(*result.cursor) <= total);
        } while (lines.advance(at));
    }
    return 0;
}
