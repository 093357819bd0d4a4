#include "kovgc/emulation/display.h"

namespace kov::gc {

bool startsPartial(const SettingsStore& settings) {
    const std::optional<std::string> value = settings.get(kWindowSetting);
    return value && !value->empty() && value->front() == 'P';
}

Display::Display(ScreenModel& model, SettingsStore& settings, DisplayWindow& window)
    : model_(model), settings_(settings), window_(window) {}

WindowRect Display::partialRect() const {
    const std::optional<std::string> position = settings_.get(kPositionSetting);
    return partialWindowRect(environment_, percent_,
                             position ? std::optional<std::string_view>(*position) : std::nullopt);
}

void Display::create(const DisplayEnvironment& environment, FontMeasure& measure, PartialPercent percent) {
    environment_ = environment;
    percent_ = percent;
    const int fullHeight = environment.workAreaHeight - environment.frameHeight;
    fullFont_ = fitFont(measure, environment.screenWidth, fullHeight, kNarrowColumns, kFittedRows);
    wideFont_ = fitFont(measure, environment.screenWidth, fullHeight, kWideColumns, kFittedRows);
    const WindowRect partial = partialRect();
    partialFont_ = fitFont(measure, partial.width - environment.frameWidth, partial.height - environment.frameHeight,
                           kNarrowColumns, kFittedRows);
    size_ = WindowSize::Full;
    wide_ = false;
    const WindowRect full = fullWindowRect(environment, true);
    window_.placeWindow(full);
    clientWidth_ = full.width - environment.frameWidth;
    clientHeight_ = full.height - environment.frameHeight;
    applyFont();
    model_.moveCursor(0, 0);
}

void Display::applyFont() {
    window_.selectFont(currentFont());
    resizeScreen();
}

void Display::resizeScreen() {
    const ScreenSize size = screenSizeFor(clientWidth_, clientHeight_, currentFont().metrics);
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
    wide_ = false;
    window_.placeWindow(rect);
    // Until the window system reports the new client area, assume the frame
    // takes what the environment says.
    clientWidth_ = rect.width - environment_.frameWidth;
    clientHeight_ = rect.height - environment_.frameHeight;
    applyFont();
}

void Display::windowMoved(int x, int y, bool starting) {
    if (starting || size_ != WindowSize::Partial) return;
    settings_.set(kPositionSetting, formatPosition(x, y));
}

void Display::clientResized(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    resizeScreen();
}

void Display::switchTo132Columns() {
    wide_ = true;
    model_.clearScreen();
    applyFont();
}

void Display::switchTo80Columns() {
    wide_ = false;
    applyFont();
}

}  // namespace kov::gc
