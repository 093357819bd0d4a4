/*
 * Sizes the editor window's cells from the primary screen, then builds the menu bar and the cell
 * widget, and acts as that widget's cell source. Painting reads a local copy of the last screen.
 * The handoff's callback queues takeUpdate onto the window's event loop. takeUpdate copies the new
 * screen, then applies the caret, beeps, caption, buffer lists and wait cursor. Activation changes
 * either resync Caps Lock or release the keys still held.
 */
#include "nib/platform/nib_window.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>

#include "nib/engine/screen/colours.h"
#include "nib/engine/screen/screen_manager.h"

namespace nib {

namespace {

// Cells no smaller than this stay readable on any display.
constexpr int kMinCellWidth = 6;
constexpr int kMinCellHeight = 12;

// Splits a value packed as 0xRRGGBB into its three channel bytes.
QColor colourOf(std::uint32_t rgb) { return QColor::fromRgb(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF); }

}  // namespace

CellLayout layoutForDisplay(int workAreaWidth, int workAreaHeight, int displayWidth) {
    CellLayout layout;
    // A 1280-pixel work area gives cells 1280 / 81 = 15 pixels wide; narrow areas are held at 6.
    layout.cellWidth = std::max(kMinCellWidth, workAreaWidth / 81);
    // A cell about twice as high as it is wide, as text cells are.
    layout.cellHeight = std::clamp(workAreaHeight / kScreenRows, kMinCellHeight, 2 * layout.cellWidth + 2);
    // For a 1280-pixel display with 15-pixel cells: 1286 / 15 - 1 = 84 columns, before the clamp.
    layout.columns = std::clamp((displayWidth + 6) / layout.cellWidth - 1, kDefaultScreenColumns, kMaximumScreenColumns);
    return layout;
}

NibWindow::NibWindow(KeyFeed& keys, QWidget* parent)
    : QMainWindow(parent), keys_(keys), handoff_([this] {
          // The queued connection makes takeUpdate run in this window's event loop, whichever
          // thread calls the callback.
          QMetaObject::invokeMethod(this, [this] { takeUpdate(); }, Qt::QueuedConnection);
      }) {
    const QScreen* display = QGuiApplication::primaryScreen();
    // Without a primary screen a 1024 by 768 area is assumed for both the work area and the
    // display.
    const QRect work = display != nullptr ? display->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect whole = display != nullptr ? display->geometry() : work;
    // The menu bar comes first: the rows of cells fit the height it leaves.
    menus_ = new EditorMenuBar(*menuBar(), keys_.ring(), this);
    layout_ = layoutForDisplay(work.width(), work.height() - menuBar()->sizeHint().height(), whole.width());

    cells_ = new kov::cells::CellWidget(this);
    cells_->setSource(this);
    cells_->setCellGeometry({layout_.cellWidth, layout_.cellHeight, 0});
    cells_->setFixedSize(layout_.columns * layout_.cellWidth, kScreenRows * layout_.cellHeight);
    cells_->onKey = [this](QKeyEvent* event) { return keys_.keyEvent(*event); };
    setCentralWidget(cells_);
    setWindowTitle("NIB");
    cells_->setFocus();
}

void NibWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) keys_.syncCapsLockWithSystem();
        else keys_.releaseKeysDown();
    }
    QMainWindow::changeEvent(event);
}

void NibWindow::takeUpdate() {
    ScreenUpdate update = handoff_.take();
    // A screen is taken only when it has rows and a non-empty range of changed rows; otherwise the
    // old copy stays and only the other fields apply.
    if (update.screen.rows > 0 && update.firstChanged <= update.lastChanged) {
        screen_ = std::move(update.screen);
        // Only the changed rows are repainted, across every column.
        cells_->updateCells({update.firstChanged, update.lastChanged, 0, screen_.columns - 1});
    }
    if (update.caret) cells_->setCaret(update.caret->first, update.caret->second);
    for (int i = 0; i < update.beeps; ++i) QApplication::beep();
    if (update.caption) setWindowTitle(QString::fromLocal8Bit(update.caption->c_str()));
    if (update.menuBuffers) menus_->setBuffers(*update.menuBuffers, update.menuInternal);
    if (update.waitCursor) {
        if (*update.waitCursor) setCursor(Qt::WaitCursor);
        else unsetCursor();
    }
}

void NibWindow::paintCells(const kov::cells::CellArea& area, kov::cells::CellPainter& painter) {
    // The area is clipped to the copied screen, so rows or columns beyond it draw nothing.
    const int lastRow = std::min(area.lastRow, screen_.rows - 1);
    const int lastColumn = std::min(area.lastColumn, screen_.columns - 1);
    std::vector<std::uint8_t> run;
    for (int row = std::max(0, area.firstRow); row <= lastRow; ++row) {
        int column = std::max(0, area.firstColumn);
        while (column <= lastColumn) {
            const std::uint8_t attribute = screen_.at(row, column).attribute;
            const int start = column;
            run.clear();
            // Cells sharing an attribute are drawn in one call. The attribute's low four bits pick
            // the palette entry for the first colour, and its high four bits for the second.
            while (column <= lastColumn && screen_.at(row, column).attribute == attribute) {
                run.push_back(screen_.at(row, column).character);
                ++column;
            }
            painter.drawRun(row, start, run, colourOf(screen_.palette[attribute & 0x0F]),
                            colourOf(screen_.palette[attribute >> 4]));
        }
    }
}

}  // namespace nib
