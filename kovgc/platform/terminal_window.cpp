/*
 * Runs the terminal's main window: the cell widget with a vertical scroll bar beside it, a menu
 * bar built from kMenuBar, and the window operations the session driver calls. attach supplies the
 * driver; the timers, menu actions, the connecting window's cancel and the window events check for
 * a null driver first. Keys, mouse and wheel arrive through the cell widget's callbacks. They pass
 * through the window's own keys and text selection before reaching the driver, and the driver
 * answers through dialogs, menu enabling and checking, passing notes and window placement. A
 * periodic tick and a zero-interval flood timer drive the session, and stopTick halts both.
 */
#include "kovgc/platform/terminal_window.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "common/cell_widget/qt_key_map.h"
#include "kovgc/emulation/display_geometry.h"
#include "kovgc/platform/colour_dialog_qt.h"
#include "kovgc/platform/help_window.h"
#include "kovgc/platform/site_dialogs_qt.h"
#include "kovgc/platform/transfer_dialogs_qt.h"
#include "common/cell_widget/system_keyboard.h"

namespace kov::gui {

namespace {

QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Lines one notch of the mouse wheel moves the view.
constexpr int kWheelLines = 3;
// A press whose text holds a character beyond ASCII, typed without Ctrl.
bool typedBeyondAscii(const QKeyEvent& event) {
    // With Ctrl held, the press always takes the key-stroke path, whatever its text.
    if (event.modifiers() & Qt::ControlModifier) return false;
    const QString text = event.text();
    // Every UTF-16 unit is tested, so either half of a surrogate pair for a character beyond the
    // BMP also counts.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x80; });
}

}  // namespace

TerminalWindow::TerminalWindow()
    : cellWidget_(new cells::CellWidget),
      scrollBar_(new QScrollBar(Qt::Vertical)),
      cells_(*cellWidget_),
      connecting_(new ConnectingWindow(this, [this] {
          // The connecting window exists before any driver does, so its cancel reaches a driver
          // only once attach has set one.
          if (driver_ != nullptr) driver_->cancelConnect();
      })) {
    setWindowTitle(kProgramTitle);
    // The scroll bar stands beside the cells; the fonts are fitted to the
    // cells alone (DisplayEnvironment::besideCells).
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    // Zero margins and spacing leave the whole client width to the cells and the bar, which
    // displayEnvironment's measurements rely on.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(cellWidget_, 1);
    layout->addWidget(scrollBar_);
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    // The range stays empty until the driver first reports the scrollback through showScrollback.
    scrollBar_->setRange(0, 0);
    setCentralWidget(central);
    cellWidget_->setFocus();
    buildMenuBar();
    // A precise timer keeps the tick as close to kTickPeriod as Qt allows.
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, [this] {
        if (driver_ == nullptr) return;
        driver_->tick();
        // When the tick leaves flood work behind, the zero timer continues it once pending events
        // are handled, instead of the tick doing it all in one go.
        if (driver_->floodGoesOn()) flood_.start();
    });
    // A flood goes on between the ticks as soon as the window's own events
    // (painting, keys) are handled: a zero timer fires once the event queue is empty.
    flood_.setSingleShot(true);
    flood_.setInterval(0);
    connect(&flood_, &QTimer::timeout, this, [this] {
        if (driver_ == nullptr) return;
        driver_->drainFlood();
        // The timer restarts itself while the driver says the flood goes on, so the flood is
        // worked off in slices between painting and input.
        if (driver_->floodGoesOn()) flood_.start();
    });
}

TerminalWindow::~TerminalWindow() {
    // Both timers stop here, as in stopTick.
    tick_.stop();
    flood_.stop();
}

void TerminalWindow::attach(SessionDriver& driver) {
    driver_ = &driver;
    // Caps Lock is read from the system here and again on each activation in changeEvent. When the
    // system cannot tell, the driver's own state is left alone.
    if (const std::optional<bool> capsLock = systemCapsLock()) driver.capsLockFromSystem(*capsLock);
    cells_.setViewer(&driver.viewer());
    cells_.onScrollback = [this](int offset, int lines) { showScrollback(offset, lines); };
    // The bar counts from the oldest scrollback line, so the offset back from the live screen is
    // the maximum minus the slider position. For example, with 200 lines and the slider at 150,
    // the view goes 50 lines back.
    connect(scrollBar_, &QScrollBar::actionTriggered, this, [this](int) {
        // The value the action leads to; the view follows it.
        if (driver_ != nullptr) driver_->viewer().scrollTo(scrollBar_->maximum() - scrollBar_->sliderPosition());
    });
    // Every resize of the cell widget goes to the driver as client width and height.
    cellWidget_->onResized = [this](int width, int height) {
        if (driver_ != nullptr) driver_->clientResized(width, height);
    };
    cellWidget_->onMouse = [this](QMouseEvent* event) { mouse(event); };
    // Moves with no button down come too, for a host that asks for every move.
    cellWidget_->setMouseTracking(true);
    cellWidget_->onWheel = [this](QWheelEvent* event) { wheel(event); };
    cellWidget_->onKey = [this](QKeyEvent* event) {
        // Window keys (copy, paste, paging the scrollback) are checked first, releases included,
        // so neither half of them reaches the host.
        if (windowKey(event)) return true;
        // Characters beyond ASCII (another layout, a dead key) reach a UTF-8
        // host as the text the window system made of the key.
        if (event->type() == QEvent::KeyPress && driver_->takesTypedText() && typedBeyondAscii(*event)) {
            driver_->typeText(event->text().toStdString());
            return true;
        }
        // A key the key map cannot turn into a PC key stroke is dropped.
        if (const std::optional<PcKeyStroke> stroke = pcKeyStrokeFromEvent(*event))
            driver_->keyEvent(stroke->action, stroke->key);
        // Keys belong to the host, never to the window.
        return true;
    };
}

void TerminalWindow::buildMenuBar() {
    QMenuBar* bar = menuBar();
    // The filter lets eventFilter see presses on the menu bar itself.
    bar->installEventFilter(this);
    // Each command action stores its id as data and is recorded in commandActions_ for later
    // enable and check calls. When triggered, it sends the id to the driver.
    auto addCommand = [this](auto* into, CommandId id) {
        QAction* action = into->addAction(qt(commandText(id)));
        action->setData(static_cast<int>(id));
        connect(action, &QAction::triggered, this, [this, id] {
            if (driver_ != nullptr) driver_->command(static_cast<int>(id));
        });
        commandActions_[id] = action;
        return action;
    };
    // positionActions_ is indexed like kMenuBar and holds either a top-level command's own action
    // or a popup's menu action, so enableMenuPosition can disable a whole menu by its place on the
    // bar.
    for (std::size_t position = 0; position < std::size(kMenuBar); ++position) {
        const MenuBarEntry& entry = kMenuBar[position];
        if (entry.command) {
            positionActions_[position] = addCommand(bar, *entry.command);
            continue;
        }
        QMenu* popup = bar->addMenu(entry.text);
        for (CommandId id : entry.popup) addCommand(popup, id);
        positionActions_[position] = popup->menuAction();
    }
}

QAction* TerminalWindow::commandAction(CommandId id) const {
    const auto found = commandActions_.find(id);
    return found == commandActions_.end() ? nullptr : found->second;
}

QAction* TerminalWindow::menuPositionAction(int position) const {
    // A negative or out-of-range position gives null, which enableMenuPosition treats as nothing
    // to change.
    if (position < 0 || static_cast<std::size_t>(position) >= positionActions_.size()) return nullptr;
    return positionActions_[static_cast<std::size_t>(position)];
}

QSize TerminalWindow::frameExtra() const {
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    // Clamped at zero for the moment before the window manager has added its frame. For example,
    // 1034×790 outer over 1024×760 client gives 10×30.
    return {std::max(frame.width() - client.width(), 0), std::max(frame.height() - client.height(), 0)};
}

QSize TerminalWindow::frameAndMenu() const {
    const QSize extra = frameExtra();
    // The menu bar's preferred height is added to the frame's, so this is everything around the
    // cells except the scroll bar.
    return {extra.width(), extra.height() + menuBar()->sizeHint().height()};
}

void TerminalWindow::reportFrame() {
    // Nothing is reported before a driver is attached or while the window is hidden.
    if (driver_ == nullptr || !isVisible()) return;
    const QSize taken = frameAndMenu();
    driver_->frameMeasured(taken.width(), taken.height());
}

gc::DisplayEnvironment TerminalWindow::displayEnvironment() const {
    gc::DisplayEnvironment environment;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024×768 area stands in for both the screen width and the
    // work-area height.
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    environment.screenWidth = screen != nullptr ? screen->geometry().width() : available.width();
    environment.workAreaHeight = available.height();
    const QSize taken = frameAndMenu();
    environment.frameWidth = taken.width();
    environment.frameHeight = taken.height();
    // The scroll bar's width is given apart from the frame so that fonts are fitted to the cells
    // alone.
    environment.besideCells = scrollBar_->sizeHint().width();
    return environment;
}

// --- the driver's window operations

std::optional<std::string> TerminalWindow::chooseUploadFile(const std::string& folder) {
    return runFileDialog(*makeUploadDialog(this, folder));
}

std::optional<std::string> TerminalWindow::askDownloadName() {
    DownloadNameDialog dialog(this);
    // Anything but an accepted dialog gives no name.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.name();
}

std::optional<std::string> TerminalWindow::chooseDownloadFolder() { return runFileDialog(*makeFolderDialog(this)); }

void TerminalWindow::errorBox(std::string_view text) {
    QMessageBox box(QMessageBox::Critical, kErrorTitle, qt(text), QMessageBox::Ok);
    box.exec();
}

void TerminalWindow::noteBox(std::string_view text) {
    QMessageBox box(QMessageBox::Information, kNoteTitle, qt(text), QMessageBox::Ok, this);
    box.exec();
}

bool TerminalWindow::confirm(std::string_view text) {
    QMessageBox box(QMessageBox::Question, kConfirmTitle, qt(text), QMessageBox::Ok | QMessageBox::Cancel, this);
    const int answer = box.exec();
    // Yes is taken as agreement as well as OK.
    return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

void TerminalWindow::setTitle(std::string_view title) { setWindowTitle(qt(title)); }

void TerminalWindow::enableMenuPosition(int position, bool enabled) {
    if (QAction* action = menuPositionAction(position)) action->setEnabled(enabled);
}

void TerminalWindow::showConnecting(std::string_view text) { connecting_->showFor(text); }

void TerminalWindow::closeConnecting() { connecting_->closeQuietly(); }

std::optional<SiteRecord> TerminalWindow::chooseSite(SitesDialog& dialog) { return runSitesDialog(dialog, this); }

void TerminalWindow::designColours(gc::AttributeDesign& design) { runAttributeDesign(design, this); }

void TerminalWindow::openHelp(const std::string& path) {
    const QString found = findHelpFile(path);
    // The error names the path that was asked for, even though the share folder was also tried.
    if (!showHelp(found, this)) errorBox("Unable to open the help file " + path);
}

void TerminalWindow::postCommand(CommandId id) {
    // Posted to the event loop, so the command runs after the current handler has returned rather
    // than inside it.
    QTimer::singleShot(0, this, [this, id] {
        if (driver_ != nullptr) driver_->command(static_cast<int>(id));
    });
}

void TerminalWindow::startTick() { tick_.start(kTickPeriod); }

void TerminalWindow::stopTick() {
    tick_.stop();
    flood_.stop();
}

void TerminalWindow::quit(int exitCode) {
    // Exit is posted, so the current call (perhaps deep inside the driver) returns before the
    // event loop ends.
    QTimer::singleShot(0, qApp, [exitCode] { QCoreApplication::exit(exitCode); });
}

// --- the printer's and the session log's window operations

void TerminalWindow::enableMenuItem(ServiceMenuItem item, bool enabled) {
    // A ServiceMenuItem value is used directly as a CommandId; an item with no menu action is
    // ignored.
    if (QAction* action = commandAction(static_cast<CommandId>(item))) action->setEnabled(enabled);
}

void TerminalWindow::checkMenuItem(ServiceMenuItem item, bool checked) {
    if (QAction* action = commandAction(static_cast<CommandId>(item))) {
        // The action becomes checkable only on first use, so items stay plain until the service
        // checks or unchecks them.
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

void TerminalWindow::printerJobKept(std::string_view path) {
    passingNote("The printer did not take the output; it was kept in " + qt(path));
}

void TerminalWindow::printerBytesDiscarded(std::uint64_t total) {
    passingNote(QString("Printer output that could not be printed or kept: %1 bytes discarded").arg(total));
}

void TerminalWindow::passingNote(std::string_view text) { passingNote(qt(text)); }

std::string TerminalWindow::desktopDownloadFolder() const {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!folder.isEmpty()) return folder.toStdString();
    return (QDir::homePath() + "/Downloads").toStdString();
}

void TerminalWindow::passingNote(const QString& text) {
    // These come from the tick: a modal box would hold the tick, and with it
    // the session, until it is answered.
    if (passingNote_ == nullptr) {
        // One box is created on first use and reused, so a new note replaces the text of the one
        // showing instead of stacking boxes.
        passingNote_ = new QMessageBox(QMessageBox::Information, kNoteTitle, text, QMessageBox::Ok, this);
        passingNote_->setModal(false);
    }
    passingNote_->setText(text);
    passingNote_->show();
}

void TerminalWindow::selectFont(const gc::FittedFont& font) {
    // Cells take the fitted font's character width and line height, with the emulation's fixed top
    // margin.
    cellWidget_->setCellGeometry({font.metrics.charWidth, font.metrics.lineHeight, gc::kTextTopMargin});
}

void TerminalWindow::placeWindow(const gc::WindowRect& rect) {
    // The rectangle is the window's outer one; Qt sizes the client area.
    const QSize extra = frameExtra();
    move(rect.x, rect.y);
    // For example, an outer 800×600 rectangle with a 10×30 frame gives a 790×570 client; neither
    // side goes below 1.
    resize(std::max(rect.width - extra.width(), 1), std::max(rect.height - extra.height(), 1));
}

// --- the window's own keys, the mouse and the scroll bar

bool TerminalWindow::windowKey(QKeyEvent* event) {
    if (driver_ == nullptr) return false;
    const int key = event->key();
    // A release is consumed only if its press was taken as a window key, so the host never sees a
    // lone release.
    if (event->type() == QEvent::KeyRelease) return windowKeysDown_.erase(key) > 0;
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool ctrlShift = modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    const bool shift = modifiers == Qt::ShiftModifier;
    // A page is one less than the screen's rows, at least 1: 25 rows scroll 24 lines.
    const int page = std::max(driver_->model().rows() - 1, 1);
    if (ctrlShift && key == Qt::Key_C) copySelection(true);
    else if ((ctrlShift && key == Qt::Key_V) || (shift && key == Qt::Key_Insert)) pasteFrom(true);
    else if (shift && key == Qt::Key_PageUp) driver_->viewer().scrollBack(page);
    else if (shift && key == Qt::Key_PageDown) driver_->viewer().scrollBack(-page);
    else return false;
    // Remembered so the matching release is swallowed too.
    windowKeysDown_.insert(key);
    return true;
}

namespace {

int hostButton(Qt::MouseButton button) {
    switch (button) {
    // Left, middle and right become host buttons 0, 1 and 2; any other button is kNoButton.
    case Qt::LeftButton: return 0;
    case Qt::MiddleButton: return 1;
    case Qt::RightButton: return 2;
    default: return gc::kNoButton;
    }
}

// A button held during a move, the host's lowest first.
int heldButton(Qt::MouseButtons buttons) {
    // When several buttons are held, left wins over middle, and middle over right.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton})
        if (buttons & button) return hostButton(button);
    return gc::kNoButton;
}

}  // namespace

gc::MouseEvent TerminalWindow::mouseAt(QPoint cell, Qt::KeyboardModifiers modifiers) const {
    // The cell is (row, column); beyond the grid (a drag out of the window,
    // the margin below the last row) the edge is reported.
    gc::MouseEvent event;
    // Clamped only on the high side: on a 24-row, 80-column screen, cell (30, 90) is reported as
    // row 23, column 79.
    event.row = std::min(cell.x(), driver_->model().rows() - 1);
    event.column = std::min(cell.y(), driver_->model().columns() - 1);
    event.alt = (modifiers & Qt::AltModifier) != 0;
    event.control = (modifiers & Qt::ControlModifier) != 0;
    return event;
}

bool TerminalWindow::reportMouse(QMouseEvent* event, QPoint cell) {
    // The host gets the mouse only when it asked for it, no selection drag is under way and Shift
    // is not held. Shift lets the user select text even while the host hears the mouse.
    if (selecting_ || (event->modifiers() & Qt::ShiftModifier) || !driver_->hostHearsMouse()) return false;
    gc::MouseEvent reported = mouseAt(cell, event->modifiers());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        reported.action = gc::MouseAction::Press;
        reported.button = hostButton(event->button());
        break;
    case QEvent::MouseButtonRelease:
        reported.action = gc::MouseAction::Release;
        reported.button = hostButton(event->button());
        break;
    default:
        // Moves within the same cell are swallowed, so the host hears one move per cell crossed.
        if (cell == lastReportedCell_) return true;
        reported.action = gc::MouseAction::Move;
        reported.button = heldButton(event->buttons());
        break;
    }
    lastReportedCell_ = cell;
    // Presses and releases of buttons the host has no number for are consumed without being sent;
    // moves are sent even with no button held.
    if (reported.action != gc::MouseAction::Move && reported.button == gc::kNoButton) return true;
    driver_->mouse(reported);
    return true;
}

void TerminalWindow::mouse(QMouseEvent* event) {
    if (driver_ == nullptr) return;
    ScreenViewer& viewer = driver_->viewer();
    const QPoint cell = cellWidget_->cellAt(event->position());
    if (reportMouse(event, cell)) return;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // The middle button pastes from the selection buffer and never starts a selection.
        if (event->button() == Qt::MiddleButton) {
            pasteFrom(false);
            return;
        }
        if (event->button() != Qt::LeftButton) return;
        // A double click arrives as its own event; a third press soon after
        // at the same cell selects the line.
        const bool again = lastClick_.isValid() && cell == lastClickCell_ &&
                           lastClick_.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval();
        // For example, a press, then a double-click event, then a third press at the same cell
        // within the double-click interval give counts 1, 2 and 3. A third press elsewhere or
        // later starts again at 1.
        clicks_ = type == QEvent::MouseButtonDblClick ? 2 : again && clicks_ == 2 ? 3 : 1;
        lastClick_.start();
        lastClickCell_ = cell;
        const gc::SelectBy unit = clicks_ == 3 ? gc::SelectBy::Line : clicks_ == 2 ? gc::SelectBy::Word : gc::SelectBy::Character;
        viewer.beginSelection(cell.x(), cell.y(), unit);
        selecting_ = true;
        // Word and line selections are complete at once, so they go to the selection buffer
        // immediately; a character selection is copied on release.
        if (unit != gc::SelectBy::Character) copySelection(false);
        return;
    }
    if (!selecting_) return;
    // Every move or release during a drag extends the selection to the current cell, the release
    // included.
    viewer.extendSelection(cell.x(), cell.y());
    if (type == QEvent::MouseButtonRelease && event->button() == Qt::LeftButton) {
        selecting_ = false;
        copySelection(false);
    }
}

void TerminalWindow::wheel(QWheelEvent* event) {
    if (driver_ == nullptr) return;
    event->accept();
    // angleDelta counts 120 per standard notch. A partial notch from a fine-grained wheel rounds
    // toward zero and is dropped, not saved for the next event.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0) return;
    // A host that hears the mouse gets the wheel too; Shift keeps it for the scrollback.
    if (!(event->modifiers() & Qt::ShiftModifier) && driver_->hostHearsMouse()) {
        gc::MouseEvent reported = mouseAt(cellWidget_->cellAt(event->position()), event->modifiers());
        reported.action = notches > 0 ? gc::MouseAction::WheelUp : gc::MouseAction::WheelDown;
        // The host receives one wheel report per notch.
        for (int n = std::abs(notches); n > 0; --n) driver_->mouse(reported);
        return;
    }
    // Each notch moves three lines; an upward notch (positive) goes back into the scrollback.
    driver_->viewer().scrollBack(notches * kWheelLines);
}

void TerminalWindow::showScrollback(int offset, int lines) {
    // The bar's value is the top line's place: the live screen at the bottom.
    const QSignalBlocker quiet(scrollBar_);
    scrollBar_->setRange(0, lines);
    scrollBar_->setPageStep(driver_ != nullptr ? driver_->model().rows() : gc::kFittedRows);
    // For example, 200 lines of scrollback viewed 50 lines back gives value 150; on the live
    // screen the value is 200, the bottom.
    scrollBar_->setValue(lines - offset);
}

void TerminalWindow::copySelection(bool toClipboard) {
    if (driver_ == nullptr || !driver_->viewer().hasSelection()) return;
    const std::u32string text = driver_->viewer().selectedText();
    // The selected text goes from UTF-32 to a QString one code point at a time.
    const QString copied = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (toClipboard) clipboard->setText(copied, QClipboard::Clipboard);
    else if (clipboard->supportsSelection()) clipboard->setText(copied, QClipboard::Selection);
}

void TerminalWindow::pasteFrom(bool fromClipboard) {
    if (driver_ == nullptr) return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QClipboard::Mode mode =
        !fromClipboard && clipboard->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard;
    const QList<uint> text = clipboard->text(mode).toUcs4();
    // The driver receives UTF-32, one element per code point.
    driver_->paste(std::u32string(text.begin(), text.end()));
}

// --- window events

bool TerminalWindow::eventFilter(QObject* watched, QEvent* event) {
    // A press on the menu bar allows a command for the next 3 seconds.
    if (watched == menuBar() && event->type() == QEvent::MouseButtonPress && driver_ != nullptr)
        driver_->nonClientPress();
    return QMainWindow::eventFilter(watched, event);
}

void TerminalWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Caps Lock may have changed while another window had the keyboard.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && driver_ != nullptr)
        if (const std::optional<bool> capsLock = systemCapsLock()) driver_->capsLockFromSystem(*capsLock);
    // Only a change into the maximised state goes on; every other change ends here.
    if (event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMaximized)) return;
    // The maximise button never maximises: it switches between the full and
    // the partial window.
    QTimer::singleShot(0, this, [this] {
        // The maximised flag is cleared after Qt has finished the state change, and then the
        // driver decides the new size.
        setWindowState(windowState() & ~Qt::WindowMaximized);
        if (driver_ != nullptr) driver_->maximiseRequest();
    });
}

void TerminalWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // A move reports the frame size as well as the frame's new outer position.
    reportFrame();
    if (driver_ != nullptr) driver_->windowMoved(frameGeometry().x(), frameGeometry().y());
}

void TerminalWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    reportFrame();
}

void TerminalWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (driver_ == nullptr) return;
    driver_->windowShown();
    // The frame is reported once now and again after the event loop turns, when the window
    // manager's frame is in place.
    reportFrame();
    // The window manager puts its frame around the window a little later.
    QTimer::singleShot(0, this, [this] { reportFrame(); });
}

void TerminalWindow::closeEvent(QCloseEvent* event) {
    // Closing always goes ahead; the driver's shutdown runs first.
    if (driver_ != nullptr) driver_->shutdown();
    event->accept();
}

}  // namespace kov::gui
