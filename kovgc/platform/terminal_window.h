// The terminal window: the Qt main window with the menu bar, the cell
// widget, the 25 ms tick, the message boxes and the dialogs. It carries out
// the session driver's window operations and hands the driver the user's
// commands, keys, moves, resizes and the maximise button.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <map>

#include "common/cell_widget/cell_widget.h"
#include "kovgc/emulation/display.h"
#include "kovgc/platform/connecting_window.h"
#include "kovgc/platform/terminal_cells.h"
#include "kovgc/session/window_seam.h"
#include "kovgc/session/session_driver.h"

class QAction;
class QMessageBox;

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
    // The screen, its work area and what the window's frame and menu bar take.
    gc::DisplayEnvironment displayEnvironment() const;

    // The action of a command, and of a menu bar position.
    QAction* commandAction(CommandId id) const;
    QAction* menuPositionAction(int position) const;

    // SessionWindow
    void errorBox(std::string_view text) override;
    void noteBox(std::string_view text) override;
    bool confirm(std::string_view text) override;
    void setTitle(std::string_view title) override;
    void enableMenuPosition(int position, bool enabled) override;
    void showConnecting(std::string_view text) override;
    void closeConnecting() override;
    std::optional<SiteRecord> chooseSite(SitesDialog& dialog) override;
    void designColours(gc::AttributeDesign& design) override;
    void openHelp(const std::string& path) override;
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

    SessionDriver* driver_ = nullptr;
    cells::CellWidget* cellWidget_;
    TerminalCells cells_;
    ConnectingWindow* connecting_;
    QMessageBox* passingNote_ = nullptr;
    QTimer tick_;
    std::map<CommandId, QAction*> commandActions_;
    std::array<QAction*, std::size(kMenuBar)> positionActions_{};
};

}  // namespace kov::gui
