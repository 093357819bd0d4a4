/*
 * Renders a small grid of code page 437 bytes through CellWidget into an image and checks the
 * pixels. Box-drawing lines must meet across cell edges with no gap, double lines must stay two
 * separate unbroken lines, full blocks must fill their cells, and letters must come from the cell
 * font. RowsSource gives the widget one white-on-black run per row. The fixture's paint() wires
 * that source in, fixes the cell size and hides the caret before rendering, so a lit pixel can
 * only be glyph ink. The last test checks the glyph table on its own, with no widget.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "common/cell_widget/cell_glyphs.h"
#include "common/cell_widget/cell_widget.h"

namespace kov::cells {
namespace {

// Rows of code page 437 bytes, white on black.
class RowsSource final : public CellSource {
public:
    std::vector<std::vector<std::uint8_t>> rows;
    // Each row becomes one run starting at column 0. The CellArea passed in is ignored, so every
    // row is painted on every repaint.
    void paintCells(const CellArea&, CellPainter& painter) override {
        for (std::size_t row = 0; row < rows.size(); ++row)
            painter.drawRun(static_cast<int>(row), 0, rows[row], Qt::white, Qt::black);
    }
};

class CellWidgetTest : public ::testing::Test {
protected:
    // The tests treat cells as 10 pixels wide and 20 tall, so the 40 by 40 image holds four
    // columns and two rows. Hiding the caret keeps it from lighting pixels that the checks count.
    QImage paint(std::vector<std::vector<std::uint8_t>> rows) {
        source.rows = std::move(rows);
        widget.setSource(&source);
        widget.setCellGeometry({10, 20, 0});
        widget.setCaretShown(false);
        widget.resize(40, 40);
        QImage image(widget.size(), QImage::Format_RGB32);
        widget.render(&image);
        return image;
    }
    static bool lit(const QImage& image, int x, int y) { return image.pixel(x, y) == QColor(Qt::white).rgb(); }
    // The rows (or columns) where the probe line crosses a lit band, one entry per band.
    static std::vector<int> bandsAlongY(const QImage& image, int x) {
        // Records the first y of each run of lit pixels in column x: pixels lit at y 9, 10 and 14
        // give {9, 14}.
        std::vector<int> bands;
        for (int y = 0; y < image.height(); ++y)
            if (lit(image, x, y) && (y == 0 || !lit(image, x, y - 1))) bands.push_back(y);
        return bands;
    }

    RowsSource source;
    CellWidget widget;
};

TEST_F(CellWidgetTest, SingleLinesJoinAcrossCells) {
    // ┌──┐
    // │  │
    const QImage image = paint({{0xDA, 0xC4, 0xC4, 0xBF}, {0xB3, 0x20, 0x20, 0xB3}});
    // x 15 is the middle of the second column, inside the horizontal run.
    const std::vector<int> across = bandsAlongY(image, 15);
    ASSERT_EQ(across.size(), 1u);
    // Runs from the middle of the first cell to the middle of the last, so a seam at x 10, 20 or
    // 30 would show.
    for (int x = 5; x <= 34; ++x) EXPECT_TRUE(lit(image, x, across[0])) << "gap at x " << x;
    // The corner's down arm runs on into the vertical line below it.
    int column = -1;
    // Finds the vertical line's x in the first column at y 30, the middle of the second row.
    for (int x = 0; x < 10 && column < 0; ++x)
        if (lit(image, x, 30)) column = x;
    ASSERT_GE(column, 0);
    for (int y = across[0]; y < 40; ++y) EXPECT_TRUE(lit(image, column, y)) << "gap at y " << y;
}

TEST_F(CellWidgetTest, DoubleLinesAreTwoUnbrokenLines) {
    // ╔═╗
    const QImage image = paint({{0xC9, 0xCD, 0xBB}});
    const std::vector<int> across = bandsAlongY(image, 15);
    // x 15 lies in the middle cell, so a double line gives exactly two bands. The span 8 to 22
    // crosses both cell edges, at 10 and 20.
    ASSERT_EQ(across.size(), 2u);
    for (int y : across)
        for (int x = 8; x <= 22; ++x) EXPECT_TRUE(lit(image, x, y)) << "gap at x " << x << " y " << y;
}

TEST_F(CellWidgetTest, FullBlocksFillTheirCellsWithoutSeams) {
    const QImage image = paint({{0xDB, 0xDB}});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_TRUE(lit(image, x, y)) << x << "," << y;
}

TEST_F(CellWidgetTest, LettersAreDrawnWithTheFont) {
    const QImage image = paint({{'H'}});
    int litPixels = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) litPixels += image.pixel(x, y) != QColor(Qt::black).rgb();
    EXPECT_GT(litPixels, 10);
    EXPECT_EQ(widget.cellFont().family(), kCellFontFamily);
}

TEST(CellGlyphTableTest, EveryBoxGlyphHasArmsAndBlocksAreKnown) {
    for (int byte = kFirstBoxGlyph; byte <= kLastBoxGlyph; ++byte) {
        // The dereference assumes every byte in the range has a glyph. At least two arms is what
        // any line piece or corner needs.
        const BoxGlyph glyph = *boxGlyphOf(static_cast<std::uint8_t>(byte));
        const int arms = (glyph.up != Arm::None) + (glyph.down != Arm::None) + (glyph.left != Arm::None) +
                         (glyph.right != Arm::None);
        EXPECT_GE(arms, 2) << std::hex << byte;
    }
    EXPECT_TRUE(drawnAsRectangles(0xB0));
    EXPECT_TRUE(drawnAsRectangles(0xDF));
    EXPECT_FALSE(drawnAsRectangles('A'));
    EXPECT_FALSE(drawnAsRectangles(0xE0));
}

}  // namespace
}  // namespace kov::cells
