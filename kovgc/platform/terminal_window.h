// The terminal window: the Qt main window with the menu bar, the cell
// widget and its scroll bar over the scrollback, the 25 ms tick, the message
// boxes and the dialogs. It carries out the session driver's window
// operations and hands the driver the user's commands, keys, moves, resizes
// and the maximise button. The mouse selects and pastes; the window's own
// keys (copy, paste, scrolling back) never reach the host.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPoint>
#include <QTimer>
#include <array>
#include <map>
#include <set>

#include "common/cell_widget/cell_widget.h"
#include "kovgc/emulation/display.h"
#include "kovgc/emulation/mouse_report.h"
#include "kovgc/platform/connecting_window.h"
#include "kovgc/platform/terminal_cells.h"
#include "kovgc/session/window_seam.h"
#include "kovgc/session/session_driver.h"

class QAction;
class QMessageBox;
class QMouseEvent;
class QScrollBar;
class QWheelEvent;

namespace kov::gui {

class TerminalWindow final : public QMainWindow,
                             public SessionWindow,
                             public ServiceWindow,
                             public gc::DisplayWindow {
public:
    TerminalWindow();
    ~TerminalWindow() override;

    // The driver made over this window; the window's events go to it from now on.
    void attach(SessionDriver& driver);

    TerminalSurface& surface() { return cells_; }
    gc::FontMeasure& fontMeasure() { return cells_; }
    cells::CellWidget& cellWidget() { return *cellWidget_; }
    QScrollBar& scrollBar() { return *scrollBar_; }
    // The screen, its work area and what the window's frame and menu bar take.
    gc::DisplayEnvironment displayEnvironment() const;

    // The action of a command, and of a menu bar position.
    QAction* commandAction(CommandId id) const;
    QAction* menuPositionAction(int position) const;

    // SessionWindow
    void errorBox(std::string_view text) override;
    void noteBox(std::string_view text) override;
    bool confirm(std::string_view text) override;
    void passingNote(std::string_view text) override;
    std::string desktopDownloadFolder() const override;
    void setTitle(std::string_view title) override;
    void enableMenuPosition(int position, bool enabled) override;
    void showConnecting(std::string_view text) override;
    void closeConnecting() override;
    std::optional<SiteRecord> chooseSite(SitesDialog& dialog) override;
    void designColours(gc::AttributeDesign& design) override;
    void openHelp(const std::string& path) override;
    std::optional<std::string> chooseUploadFile(const std::string& folder) override;
    std::optional<std::string> askDownloadName() override;
    std::optional<std::string> chooseDownloadFolder() override;
    void postCommand(CommandId id) override;
    void startTick() override;
    void stopTick() override;
    void quit(int exitCode) override;

    // ServiceWindow
    void enableMenuItem(ServiceMenuItem item, bool enabled) override;
    void checkMenuItem(ServiceMenuItem item, bool checked) override;
    void printerJobKept(std::string_view path) override;
    void printerBytesDiscarded(std::uint64_t total) override;

    // DisplayWindow
    void selectFont(const gc::FittedFont& font) override;
    void placeWindow(const gc::WindowRect& rect) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenuBar();
    // A note that does not stop the tick that raised it.
    void passingNote(const QString& text);
    // The window system's frame around the client area (0 when it has none).
    QSize frameExtra() const;
    // What the frame, the caption and the menu bar take, across and down.
    QSize frameAndMenu() const;
    // Tells the driver the frame; under X11 it is known only after the
    // window is shown, and the fonts are fitted again then.
    void reportFrame();

    // Copy, paste and scrolling back; true when the key was one of them
    // (its release then goes nowhere either).
    bool windowKey(QKeyEvent* event);
    void mouse(QMouseEvent* event);
    // The mouse as the host hears it, when it asked to; false when the
    // event is the window's own (Shift held, or a selection going on).
    bool reportMouse(QMouseEvent* event, QPoint cell);
    gc::MouseEvent mouseAt(QPoint cell, Qt::KeyboardModifiers modifiers) const;
    void wheel(QWheelEvent* event);
    void showScrollback(int offset, int lines);
    // The selection's text to the clipboard (Ctrl+Shift+C) or the primary selection.
    void copySelection(bool toClipboard);
    // The clipboard's text (or the primary selection's) as typed.
    void pasteFrom(bool clipboard);

    SessionDriver* driver_ = nullptr;
    cells::CellWidget* cellWidget_;
    QScrollBar* scrollBar_;
    TerminalCells cells_;
    // Keys pressed as the window's own: their releases are the window's too.
    std::set<int> windowKeysDown_;
    // Clicks in a row at one place: 1 by character, 2 by word, 3 by line.
    QElapsedTimer lastClick_;
    QPoint lastClickCell_;
    int clicks_ = 0;
    bool selecting_ = false;
    // The cell of the last move the host heard of: moves within a cell are not repeated.
    QPoint lastReportedCell_{-1, -1};
    ConnectingWindow* connecting_;
    QMessageBox* passingNote_ = nullptr;
    QTimer tick_;
    QTimer flood_;
    std::map<CommandId, QAction*> commandActions_;
    std::array<QAction*, std::size(kMenuBar)> positionActions_{};
};

}  // namespace kov::gui
