// Reads the numeric parameters of a collected sequence, one at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kov::gc {

// Larger values say nothing more to any clamp, and holding them here keeps
// a run of digits from overflowing.
inline constexpr int kParameterCeiling = 99999;

class ParameterReader {
public:
    // `text` is the collected sequence after its first character.
    explicit ParameterReader(std::string_view text) : text_(text) {}

    // Skips to the next digit or ";"; at the end of the text, nothing.
    // Otherwise the decimal value (no digits give 0), stepping over the one
    // character that follows it. A missing parameter therefore reads as 0.
    std::optional<int> next() {
        while (at_ < text_.size() && !isDigit(text_[at_]) && text_[at_] != ';') ++at_;
        if (at_ >= text_.size()) return std::nullopt;
        int value = 0;
        for (; at_ < text_.size() && isDigit(text_[at_]); ++at_)
            value = value >= kParameterCeiling ? kParameterCeiling : value * 10 + (text_[at_] - '0');
        if (value > kParameterCeiling) value = kParameterCeiling;
        separator_ = at_ < text_.size() ? text_[at_++] : '\0';
        return value;
    }
    // The character stepped over after the last value (":" between the
    // parts of one parameter, ";" between parameters), '\0' at the end.
    char separator() const { return separator_; }
    int nextOrZero() { return next().value_or(0); }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    std::string_view text_;
    std::size_t at_ = 0;
    char separator_ = '\0';
};

}  // namespace kov::gc
