/*
 * Finds the largest font request whose measured cells fit the grid in the area; every tried
 * request is measured once.
 */
#include "kovgc/emulation/font_fitting.h"

#include <algorithm>

namespace kov::gc {

FittedFont fitFont(FontMeasure& measure, int areaWidth, int areaHeight, int columns, int rows) {
    columns = std::max(columns, 1);
    rows = std::max(rows, 1);
    FittedFont font;
    font.request = {std::max(areaHeight / rows, 1), std::max(areaWidth / columns, 1)};
    font.metrics = measure.measure(font.request);
    // The height is settled before the width: 400 pixels for 25 rows asks for 16, and if that
    // measures 17, 15 is tried.
    while (rows * font.metrics.lineHeight > areaHeight && font.request.height > 1) {
        --font.request.height;
        font.metrics = measure.measure(font.request);
    }
    while (columns * font.metrics.charWidth > areaWidth && font.request.width > 1) {
        --font.request.width;
        font.metrics = measure.measure(font.request);
    }
    return font;
}

}  // namespace kov::gc
