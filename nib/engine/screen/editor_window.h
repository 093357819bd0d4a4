// The seam between the editor's engine and the window that shows it: all
// that the screen manager asks of a window. The engine calls these on the
// editing thread; an implementation copies what it needs and hands it to the
// window thread (the editing thread never touches widgets). Rows and columns
// here count from 0. Every member does nothing by default, so a window or a
// test overrides only what it needs.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nib/engine/screen/colours.h"

namespace nib {

// One character cell: a code page 437 byte and a PC text attribute (low
// nibble foreground colour, high nibble background colour; the colour
// numbers map to RGB through the screen's palette).
struct ScreenCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;
    bool operator==(const ScreenCell&) const = default;
};

// The whole screen as it should look, row after row, with the RGB values
// of the 16 colour numbers (SET RGB changes them).
struct ScreenImage {
    int rows = 0;
    int columns = 0;
    std::vector<ScreenCell> cells;
    std::array<std::uint32_t, 16> palette = kForegroundRgb;

    const ScreenCell& at(int row, int column) const { return cells[static_cast<std::size_t>(row * columns + column)]; }
    ScreenCell& at(int row, int column) { return cells[static_cast<std::size_t>(row * columns + column)]; }
};

// An item of the buffer menus ("Move to", "To editing window"): the
// buffer's name and the menu command that goes to it.
struct BufferMenuItem {
    std::string name;
    int command = 0;
    bool operator==(const BufferMenuItem&) const = default;
};

class EditorWindow {
public:
    virtual ~EditorWindow() = default;

    // A finished screen; rows firstChanged..lastChanged differ from the one
    // handed over before (all rows the first time and after a resize).
    virtual void showScreen(const ScreenImage& image, int firstChanged, int lastChanged) {
        (void)image;
        (void)firstChanged;
        (void)lastChanged;
    }
    virtual void placeCaret(int row, int column) {
        (void)row;
        (void)column;
    }
    virtual void beep() {}
    // The application window's caption.
    virtual void setCaption(std::string_view caption) { (void)caption; }
    // The platform's wait cursor while a long operation runs ("Working").
    virtual void showWaitCursor(bool shown) { (void)shown; }
    // Both buffer menus list `buffers`; a sub-menu "Internal" at their end
    // lists `internal` (the reserved buffers) when it is not empty.
    virtual void setBufferMenus(std::span<const BufferMenuItem> buffers, std::span<const BufferMenuItem> internal) {
        (void)buffers;
        (void)internal;
    }
};

}  // namespace nib
