// Fitting a fixed-pitch font to a grid: the largest font whose cells put
// `rows` lines and `columns` characters inside an area.
#pragma once

namespace kov::gc {

// A font asked for by cell height and character width, in pixels.
struct FontRequest {
    int height = 0;
    int width = 0;
    bool operator==(const FontRequest&) const = default;
};

// What a created font measures: line height = height + external leading,
// character width = average character width.
struct FontMetrics {
    int lineHeight = 0;
    int charWidth = 0;
    bool operator==(const FontMetrics&) const = default;
};

// Creates a font as requested and measures it; the window system provides it.
class FontMeasure {
public:
    virtual ~FontMeasure() = default;
    virtual FontMetrics measure(const FontRequest& request) = 0;
};

struct FittedFont {
    FontRequest request;
    FontMetrics metrics;
    bool operator==(const FittedFont&) const = default;
};

// Starts from height = height / rows and width = width / columns, then while
// the rows do not fit lowers the height by one, and while the columns do not
// fit lowers the width by one, measuring after every change. Never asks for
// less than 1 x 1 (an area too small for the grid gets the smallest font).
FittedFont fitFont(FontMeasure& measure, int areaWidth, int areaHeight, int columns, int rows);

}  // namespace kov::gc
