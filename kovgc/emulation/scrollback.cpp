/*
 * Copies lines that leave the top of the screen into a ring of per-line vectors, and reads them
 * back oldest first as spans over that storage. keep fills free slots until the ring holds
 * capacity lines, then overwrites the oldest. setCapacity lays the ring out again, oldest first.
 */
#include "kovgc/emulation/scrollback.h"

#include <algorithm>
#include <charconv>

namespace kov::gc {

RowCells rowCells(const LineBuffer& line, int columns) {
    // A negative column count gives an empty row, and counts above 300 stop at the buffer's width.
    const auto count = static_cast<std::size_t>(std::clamp(columns, 0, kLineCells));
    return {std::span<const Glyph>(line.chars).first(count), std::span<const Rgb>(line.foreground).first(count),
            std::span<const Rgb>(line.background).first(count), std::span<const char32_t>(line.text).first(count),
            std::min(line.continuedAfter, static_cast<int>(count))};
}

Scrollback::Scrollback(int capacity) : capacity_(std::clamp(capacity, 0, kMaxScrollbackLines)) {}

void Scrollback::setCapacity(int lines) {
    lines = std::clamp(lines, 0, kMaxScrollbackLines);
    if (lines == capacity_) return;
    // Lay the ring out oldest first, keeping only the newest lines.
    std::vector<Line> kept;
    const int keep = std::min(count_, lines);
    kept.reserve(static_cast<std::size_t>(keep));
    // Moves out the newest `keep` lines in age order. For example, count 5 and new capacity 3 take
    // ring positions 2, 3 and 4 counted from first_.
    for (int i = count_ - keep; i < count_; ++i)
        kept.push_back(std::move(lines_[static_cast<std::size_t>((first_ + i) % static_cast<int>(lines_.size()))]));
    lines_ = std::move(kept);
    first_ = 0;
    count_ = keep;
    capacity_ = lines;
}

void Scrollback::keep(const LineBuffer& line, int columns) {
    // Counted even when capacity is zero, so the numbering that kept() gives stays continuous.
    ++kept_;
    if (capacity_ == 0) return;
    Line* into;
    if (count_ < capacity_) {
        // A slot is created the first time it is reached, so storage grows only with the lines
        // actually kept.
        const int slot = (first_ + count_) % capacity_;
        if (static_cast<int>(lines_.size()) <= slot) lines_.resize(static_cast<std::size_t>(slot) + 1);
        into = &lines_[static_cast<std::size_t>(slot)];
        ++count_;
    } else {
        // When the ring is full, the oldest line's vectors take the new line, and first_ moves on
        // to the next oldest.
        into = &lines_[static_cast<std::size_t>(first_)];
        first_ = (first_ + 1) % capacity_;
    }
    const RowCells cells = rowCells(line, columns);
    into->chars.assign(cells.chars.begin(), cells.chars.end());
    // A line without Unicode text (every Kov-32 host's) keeps none.
    if (std::any_of(cells.text.begin(), cells.text.end(), [](char32_t text) { return text != 0; }))
        into->text.assign(cells.text.begin(), cells.text.end());
    else
        into->text.clear();
    into->foreground.assign(cells.foreground.begin(), cells.foreground.end());
    into->background.assign(cells.background.begin(), cells.background.end());
    into->continuedAfter = cells.continuedAfter;
}

RowCells Scrollback::line(int index) const {
    if (index < 0 || index >= count_) return {};
    const Line& line = lines_[static_cast<std::size_t>((first_ + index) % capacity_)];
    return {line.chars, line.foreground, line.background, line.text, line.continuedAfter};
}

void Scrollback::clear() {
    lines_.clear();
    first_ = 0;
    count_ = 0;
}

int scrollbackLinesFrom(const std::optional<std::string>& setting) {
    if (!setting) return kDefaultScrollbackLines;
    long long lines = 0;
    const char* end = setting->data() + setting->size();
    const auto [stop, error] = std::from_chars(setting->data(), end, lines);
    // A value that is not wholly a decimal number, including trailing text or a value too large
    // for long long, gives the default. A negative number is held to 0.
    if (error != std::errc() || stop != end) return kDefaultScrollbackLines;
    return static_cast<int>(std::clamp<long long>(lines, 0, kMaxScrollbackLines));
}

}  // namespace kov::gc
