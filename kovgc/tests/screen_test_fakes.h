// Recording fakes for the screen model's tests: a window that writes down
// what it is asked to do, and settings kept in a map.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "common/tests/map_settings.h"
#include "kovgc/emulation/screen_model.h"

namespace kov::gc::testing {

class RecordingView : public ScreenView {
public:
    std::vector<std::string> events;

    void invalidateCells(const CellRect& cells) override { events.push_back("invalidate " + text(cells)); }
    void invalidateAll() override { events.push_back("invalidate all"); }
    void requestRepaint() override { events.push_back("repaint"); }
    void scrollCells(const CellRect& band, ScrollDirection direction) override {
        events.push_back((direction == ScrollDirection::Up ? "scroll up " : "scroll down ") + text(band));
    }
    void hideCaret() override { events.push_back("hide caret"); }
    void showCaret() override { events.push_back("show caret"); }
    void placeCaret(int row, int column) override {
        events.push_back("caret " + std::to_string(row) + "," + std::to_string(column));
    }
    void beep() override { events.push_back("beep"); }

    // The events without the caret's hide/show pairs and placements.
    std::vector<std::string> drawing() const {
        std::vector<std::string> out;
        for (const std::string& event : events)
            if (event.rfind("caret", 0) != 0 && event.find(" caret") == std::string::npos) out.push_back(event);
        return out;
    }

    static std::string text(const CellRect& cells) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%d-%d %d-%d", cells.firstRow, cells.lastRow, cells.firstColumn,
                      cells.lastColumn);
        return buffer;
    }
};

using MapSettings = kov::testing::MapSettings;

// `count` characters of a screen row from `column`.
inline std::string rowText(const ScreenModel& model, int row, int column = 0, int count = 10) {
    const auto& chars = model.lineAtRow(row).chars;
    return std::string(chars.begin() + column, chars.begin() + column + count);
}

inline void writeText(ScreenModel& model, std::string_view text) {
    model.write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace kov::gc::testing
