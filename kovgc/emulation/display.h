// The terminal window's sizes and fonts: the full window, the partial
// (smaller) window, and the 80- and 132-column fonts, each fitted to its
// area; switching between them keeps the screen model's size in step.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "common/settings_store.h"
#include "kovgc/emulation/display_geometry.h"
#include "kovgc/emulation/font_fitting.h"
#include "kovgc/emulation/screen_model.h"

namespace kov::gc {

// The grid every font is fitted to: the host addresses 25 rows.
inline constexpr int kFittedRows = 25;
inline constexpr int kNarrowColumns = 80;
inline constexpr int kWideColumns = 132;

inline constexpr const char* kWindowSetting = "Window";
inline constexpr const char* kWindowPartial = "Partial";
inline constexpr const char* kWindowFull = "Full";

// True when the stored "Window" value asks for the partial size at start-up
// (it begins with "P").
bool startsPartial(const SettingsStore& settings);

// Window operations the size logic drives.
class DisplayWindow {
public:
    virtual ~DisplayWindow() = default;
    virtual void selectFont(const FittedFont& /*font*/) {}
    virtual void placeWindow(const WindowRect& /*rect*/) {}
};

enum class WindowSize { Full, Partial };

class Display {
public:
    Display(ScreenModel& model, SettingsStore& settings, DisplayWindow& window);

    // Fits the three fonts, then shows the full window with the full font,
    // sizes the screen and puts the cursor at the top left.
    void create(const DisplayEnvironment& environment, FontMeasure& measure, PartialPercent percent);

    // The maximise request: full <-> partial. Selects that size's font (80
    // columns), moves the window, stores "Window", resizes the screen and
    // repaints everything.
    void toggleSize();
    // A window move; in the partial size, after start-up, stores "Position".
    // A report of the place the window was put at is no move.
    void windowMoved(int x, int y, bool starting);
    // The window system told the real frame (it may tell it only once the
    // window is shown): the fonts are fitted again to the work area less it,
    // and the window is placed again, so 25 rows stay in view.
    void frameMeasured(int frameWidth, int frameHeight);
    // The window system reports the client area's new size. A grid that
    // follows the window takes the rows and columns the font fits (up to the
    // screen model's limits); otherwise the current font is fitted again to
    // the area, so the host's 25 rows and 80 (132) columns stay whole.
    void clientResized(int width, int height);
    // Whether the grid follows the window (a UTF-8 host) or the font does (a
    // Kov-32 host, the default; the font is fitted again at once).
    void setGridFollowsWindow(bool follows);
    bool gridFollowsWindow() const { return gridFollowsWindow_; }
    // A grid the user chose for a UTF-8 host: the screen gets that size,
    // the font is fitted so it fits the work area, and the window is sized
    // to hold it. Later resizes fit the font again and keep the grid.
    // Nothing: the grid follows the window again. A Kov-32 host's screen
    // pays no heed to it.
    void setChosenGrid(std::optional<ScreenSize> grid);
    const std::optional<ScreenSize>& chosenGrid() const { return chosenGrid_; }

    // 132 columns: the wide font, a cleared screen, a new screen size.
    void switchTo132Columns();
    // 80 columns: the font of the current window size, a new screen size.
    void switchTo80Columns();

    WindowSize windowSize() const { return size_; }
    int columnMode() const { return wide_ ? kWideColumns : kNarrowColumns; }
    const FittedFont& currentFont() const {
        if (wide_) return wideFont_;
        return size_ == WindowSize::Full ? fullFont_ : partialFont_;
    }
    FittedFont& currentFont() { return const_cast<FittedFont&>(std::as_const(*this).currentFont()); }
    const FittedFont& fullFont() const { return fullFont_; }
    const FittedFont& wideFont() const { return wideFont_; }
    const FittedFont& partialFont() const { return partialFont_; }

private:
    WindowRect partialRect() const;
    void fitFonts();
    // Puts the window there and takes its client area to be the rest of
    // the frame until the window system reports it.
    void place(const WindowRect& rect);
    // Selects the current font, then sizes the screen.
    void applyFont();
    // Sizes the screen for the client area and repaints everything.
    void resizeScreen();
    // Fits the current font to the client area for the host's grid.
    void refitToClient();
    // The grid the font is fitted to and the screen takes, when it is not
    // the one the window holds: a chosen grid, or a Kov-32 host's 25 rows.
    bool gridIsChosen() const { return gridFollowsWindow_ && chosenGrid_.has_value(); }
    ScreenSize fittedGrid() const;

    ScreenModel& model_;
    SettingsStore& settings_;
    DisplayWindow& window_;
    DisplayEnvironment environment_;
    FontMeasure* measure_ = nullptr;
    PixelPoint at_;  // where the window is, as placed or last moved
    PartialPercent percent_;
    FittedFont fullFont_;
    FittedFont wideFont_;
    FittedFont partialFont_;
    WindowSize size_ = WindowSize::Full;
    bool wide_ = false;
    bool gridFollowsWindow_ = false;
    std::optional<ScreenSize> chosenGrid_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
};

}  // namespace kov::gc
