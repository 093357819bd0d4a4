// A pattern text made of plain lines ("\n" separates them), for tests and
// fuzzers of the pattern matcher.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "nib/commands/search/pattern_matcher.h"

namespace nib::testing {

class LinesText : public search::PatternText {
public:
    explicit LinesText(std::string_view text) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = text.find('\n', start);
            lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
            if (end == std::string_view::npos) break;
            start = end + 1;
        }
    }

    int charAt(const search::TextPoint& at) override {
        const std::size_t i = index(at);
        if (at.offset < lines[i].size()) return static_cast<unsigned char>(lines[i][at.offset]);
        return i + 1 < lines.size() ? search::kLineEndChar : search::kTextEnd;
    }
    bool advance(search::TextPoint& at) override {
        const std::size_t i = index(at);
        if (at.offset < lines[i].size()) {
            ++at.offset;
            return true;
        }
        if (i + 1 >= lines.size()) return false;
        at = {&lines[i + 1], 0};
        return true;
    }

    search::TextPoint point(std::size_t line, std::uint32_t offset) const { return {&lines[line], offset}; }
    std::size_t index(const search::TextPoint& at) const {
        return static_cast<std::size_t>(static_cast<const std::string*>(at.line) - lines.data());
    }
    // Offset from the start of the whole text, a line end counting one.
    std::size_t flat(const search::TextPoint& at) const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < index(at); ++i) n += lines[i].size() + 1;
        return n + at.offset;
    }

    std::vector<std::string> lines;
};

}  // namespace nib::testing
