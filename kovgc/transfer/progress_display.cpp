/*
 * Keeps the window title in step with a transfer. start records the size, direction, start time
 * and a lower-cased name, and shows only the verb and name. update rebuilds the title through
 * progressTitle, but only when the whole percentage changes. clear puts back the idle title once.
 * Both update and clear do nothing until start has run.
 */
#include "kovgc/transfer/progress_display.h"

#include <algorithm>
#include <cstdio>


namespace kov::transfer {

namespace {

constexpr const char* verb(Direction direction) { return direction == Direction::Upload ? "Uploading" : "Downloading"; }

unsigned percentOf(std::uint64_t done, std::uint64_t size) {
    if (size == 0) return 100;
    return static_cast<unsigned>(std::min(done, size) * 100 / size);
}

}  // namespace

std::string progressTitle(Direction direction, std::string_view name, std::uint64_t done, std::uint64_t size,
                          double elapsed) {
    done = std::min(done, size);
    // The shown percentage stops at 99 even when done equals size.
    unsigned percent = std::min(percentOf(done, size), 99u);
    double rate = elapsed > 0 ? static_cast<double>(done) / elapsed : 0;
    // Without a rate yet the time left is not known: it shows as zero.
    long remaining = rate > 0 ? static_cast<long>(static_cast<double>(size - done) / rate + 1) : 0;
    char text[64];
    std::string title = verb(direction);
    title += ' ';
    title += name;
    title += ':';
    // Worked example: size 2,500,000 and done 1,000,000 after 10 s give 40%, a rate of 100,000
    // bytes/s and 1,500,000 / 100,000 + 1 = 16 s left. The title ends ":40%, 2.5M,  0:00:16".
    std::snprintf(text, sizeof text, "%2u%%, ", percent);
    title += text;
    // Sizes under 1000 show in bytes, and those under a million in whole thousands (12,345 shows
    // as " 12k"). Larger sizes show in millions with one decimal.
    if (size < 1000) std::snprintf(text, sizeof text, "%3ld, ", static_cast<long>(size));
    else if (size < 1000000) std::snprintf(text, sizeof text, "%3ldk, ", static_cast<long>(size / 1000));
    else std::snprintf(text, sizeof text, "%3.1fM, ", static_cast<double>(size) / 1000000.0);
    title += text;
    std::snprintf(text, sizeof text, " %ld:%02ld:%02ld", remaining / 3600, remaining / 60 % 60, remaining % 60);
    title += text;
    return title;
}

void ProgressDisplay::start(std::string_view name, std::uint64_t size, Direction direction) {
    active_ = true;
    startTime_ = clock_.seconds();
    size_ = size;
    // percentOf never returns 101, so the first update after start always sets the title.
    lastPercent_ = 101;
    direction_ = direction;
    name_.assign(name);
    // Only ASCII capitals are lowered; other bytes are kept as they are.
    for (char& c : name_)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    window_.clearTypingActivity();
    window_.setTitle(std::string(verb(direction)) + " " + name_);
}

void ProgressDisplay::update(std::uint64_t done) {
    if (!active_) return;
    unsigned percent = percentOf(done, size_);
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    window_.setTitle(progressTitle(direction_, name_, done, size_, clock_.seconds() - startTime_));
}

void ProgressDisplay::clear() {
    if (!active_) return;
    active_ = false;
    window_.setTitle(kIdleTitle);
}

}  // namespace kov::transfer
