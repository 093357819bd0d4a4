// The editor's window: 25 rows of character cells on the shared cell
// widget, under the menu bar. Key events and menu choices go to the keystroke ring; finished screens, the caret,
// beeps, the caption, the wait cursor and the buffer lists come from the editing thread
// through the screen handoff and are painted here. The editing thread
// never touches this widget.
#pragma once

#include <QMainWindow>
#include <memory>

#include "common/cell_widget/cell_widget.h"
#include "nib/engine/screen/screen_handoff.h"
#include "nib/platform/key_feed.h"
#include "nib/platform/menu_bar.h"

namespace nib {

// The cell size and screen width for a display: the largest cell for which
// 25 rows fit the work area's height and 81 cells its width; the columns
// that the display's width holds in such cells, at most 132.
struct CellLayout {
    int cellWidth = 9;
    int cellHeight = 18;
    int columns = 80;
};
CellLayout layoutForDisplay(int workAreaWidth, int workAreaHeight, int displayWidth);

class NibWindow : public QMainWindow, public kov::cells::CellSource {
public:
    explicit NibWindow(KeyFeed& keys, QWidget* parent = nullptr);

    // The editing thread's window seam.
    EditorWindow& seam() { return handoff_; }
    int columns() const { return layout_.columns; }
    kov::cells::CellWidget* cells() { return cells_; }
    EditorMenuBar& menus() { return *menus_; }

    void paintCells(const kov::cells::CellArea& area, kov::cells::CellPainter& painter) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void takeUpdate();

    KeyFeed& keys_;
    CellLayout layout_;
    kov::cells::CellWidget* cells_ = nullptr;
    EditorMenuBar* menus_ = nullptr;
    ScreenHandoff handoff_;
    ScreenImage screen_;
};

}  // namespace nib
