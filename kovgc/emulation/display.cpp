/*
 * Sizes and places the emulator window and chooses fonts so that the screen grid fits it. create
 * records the environment and the measurer, fits the full, wide and partial fonts, and places a
 * full window. Later events (frame measurement, size toggles, moves, client resizes, grid choices,
 * column switches) update the placement or the font, and most of them end in resizeScreen, which
 * sets the model's rows and columns and invalidates every cell. The window size and the partial
 * position persist in the settings store.
 */
#include "kovgc/emulation/display.h"

#include <algorithm>

namespace kov::gc {

bool startsPartial(const SettingsStore& settings) {
    const std::optional<std::string> value = settings.get(kWindowSetting);
    // Any value that starts with 'P' counts as partial; a missing or empty value means full.
    return value && !value->empty() && value->front() == 'P';
}

Display::Display(ScreenModel& model, SettingsStore& settings, DisplayWindow& window)
    : model_(model), settings_(settings), window_(window) {}

WindowRect Display::partialRect() const {
    const std::optional<std::string> position = settings_.get(kPositionSetting);
    // The stored position, when there is one, is passed on for partialWindowRect to use.
    return partialWindowRect(environment_, percent_,
                             position ? std::optional<std::string_view>(*position) : std::nullopt);
}

void Display::create(const DisplayEnvironment& environment, FontMeasure& measure, PartialPercent percent) {
    environment_ = environment;
    // The methods that refit fonts return early while this pointer is still null, that is, before
    // create.
    measure_ = &measure;
    percent_ = percent;
    fitFonts();
    size_ = WindowSize::Full;
    wide_ = false;
    place(fullWindowRect(environment, true));
    applyFont();
    model_.moveCursor(0, 0);
}

void Display::fitFonts() {
    // All three fonts target kFittedRows rows. The full and wide fonts fit the work area less the
    // frame and the side cells, and the partial font fits the partial rectangle.
    const int fullHeight = environment_.workAreaHeight - environment_.frameHeight;
    const int fullWidth = environment_.screenWidth - environment_.besideCells;
    fullFont_ = fitFont(*measure_, fullWidth, fullHeight, kNarrowColumns, kFittedRows);
    wideFont_ = fitFont(*measure_, fullWidth, fullHeight, kWideColumns, kFittedRows);
    const WindowRect partial = partialRect();
    partialFont_ = fitFont(*measure_, partial.width - environment_.frameWidth - environment_.besideCells,
                           partial.height - environment_.frameHeight, kNarrowColumns, kFittedRows);
}

void Display::place(const WindowRect& rect) {
    window_.placeWindow(rect);
    at_ = {rect.x, rect.y};
    // The client size excludes the frame and the cells beside the text; resizeScreen divides this
    // size into cells.
    clientWidth_ = rect.width - environment_.frameWidth - environment_.besideCells;
    clientHeight_ = rect.height - environment_.frameHeight;
}

void Display::frameMeasured(int frameWidth, int frameHeight) {
    // A call before create, or frame sizes that have not changed, leave everything as it is.
    if (measure_ == nullptr || (frameWidth == environment_.frameWidth && frameHeight == environment_.frameHeight))
        return;
    environment_.frameWidth = frameWidth;
    environment_.frameHeight = frameHeight;
    fitFonts();
    if (size_ == WindowSize::Full) {
        place(fullWindowRect(environment_, true));
    } else {
        WindowRect rect = partialRect();
        // The partial window keeps its present position rather than the stored one.
        rect.x = at_.x;
        rect.y = at_.y;
        place(rect);
    }
    applyFont();
}

void Display::applyFont() {
    window_.selectFont(currentFont());
    resizeScreen();
}

void Display::resizeScreen() {
    const ScreenSize size =
        gridIsChosen() ? *chosenGrid_ : screenSizeFor(clientWidth_, clientHeight_, currentFont().metrics);
    model_.setScreenSize(size.rows, size.columns);
    model_.invalidateAll();
}

void Display::toggleSize() {
    WindowRect rect;
    if (size_ == WindowSize::Full) {
        size_ = WindowSize::Partial;
        rect = partialRect();
        settings_.set(kWindowSetting, kWindowPartial);
    } else {
        size_ = WindowSize::Full;
        rect = fullWindowRect(environment_, false);
        settings_.set(kWindowSetting, kWindowFull);
    }
    // Each toggle goes back to narrow columns.
    wide_ = false;
    place(rect);
    applyFont();
}

void Display::windowMoved(int x, int y, bool starting) {
    // Moves while starting and repeats of the known position are ignored, and only a partial
    // window stores its position.
    if (starting || (x == at_.x && y == at_.y)) return;
    at_ = {x, y};
    if (size_ != WindowSize::Partial) return;
    settings_.set(kPositionSetting, formatPosition(x, y));
}

void Display::clientResized(int width, int height) {
    const bool changed = width != clientWidth_ || height != clientHeight_;
    clientWidth_ = width;
    clientHeight_ = height;
    // The font is refitted only when the size really changed and the grid is fixed, either by not
    // following the window or by a chosen grid; the screen is resized in every case.
    if (changed && (!gridFollowsWindow_ || gridIsChosen())) refitToClient();
    resizeScreen();
}

void Display::setGridFollowsWindow(bool follows) {
    if (follows == gridFollowsWindow_) return;
    gridFollowsWindow_ = follows;
    // Turning following on with no chosen grid returns without refitting or resizing.
    if (follows && !chosenGrid_) return;
    refitToClient();
    resizeScreen();
}

void Display::setChosenGrid(std::optional<ScreenSize> grid) {
    if (grid == chosenGrid_) return;
    chosenGrid_ = grid;
    if (gridIsChosen() && measure_ != nullptr) {
        const int workHeight = environment_.workAreaHeight - environment_.frameHeight;
        const int workWidth = environment_.screenWidth - environment_.besideCells;
        // The font for the chosen grid is fitted against the whole work area, and the window is
        // then placed to hold that grid at its present position, with negative coordinates held at
        // 0.
        currentFont() = fitFont(*measure_, workWidth, workHeight, grid->columns, grid->rows);
        window_.selectFont(currentFont());
        place(gridWindowRect(*grid, currentFont().metrics, environment_, {std::max(at_.x, 0), std::max(at_.y, 0)}));
    }
    resizeScreen();
}

ScreenSize Display::fittedGrid() const {
    if (gridIsChosen()) return *chosenGrid_;
    // Without a chosen grid, the grid is kFittedRows rows by the column count that columnMode
    // gives.
    return {kFittedRows, columnMode()};
}

void Display::refitToClient() {
    if (measure_ == nullptr) return;
    const ScreenSize grid = fittedGrid();
    currentFont() = fitFont(*measure_, clientWidth_, clientHeight_, grid.columns, grid.rows);
    window_.selectFont(currentFont());
}

void Display::switchTo132Columns() {
    wide_ = true;
    // The screen is cleared before the font changes for 132 columns, whereas the switch back to 80
    // columns keeps the contents.
    model_.clearScreen();
    applyFont();
}

void Display::switchTo80Columns() {
    wide_ = false;
    applyFont();
}

}  // namespace kov::gc
