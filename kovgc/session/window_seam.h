// The window seam: every operation the terminal client's core asks of its
// window, in one place. The Qt window program implements them, the tests
// record them, and the core runs without a window system. Every member
// does nothing (or declines) by default.
//
//   TerminalSurface  redraw cells from the screen model, caret, beep
//   SessionWindow    message boxes, title, menu bar, connecting window,
//                    dialogs, the 25 ms tick, quitting
//   ServiceWindow    the printer's and the session log's menu items, notes
//                    about printer output
//   gc::DisplayWindow, gc::FontMeasure (emulation/display.h,
//                    emulation/font_fitting.h): fonts and window placement,
//                    which the display logic below the session drives
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kovgc/emulation/attribute_design.h"
#include "kovgc/emulation/display.h"
#include "kovgc/emulation/font_fitting.h"
#include "kovgc/emulation/screen_view.h"
#include "kovgc/session/command_table.h"
#include "kovgc/session/site_dialogs.h"

namespace kov {

// Drawing: what the repaint collector hands the window once per tick.
class TerminalSurface {
public:
    virtual ~TerminalSurface() = default;
    // Redraw these cells (rows and columns of the line buffers) from the model.
    virtual void updateCells(const gc::CellRect& cells) { (void)cells; }
    virtual void updateAll() {}
    virtual void placeCaret(int row, int column) {
        (void)row;
        (void)column;
    }
    virtual void showCaret(bool shown) { (void)shown; }
    virtual void beep() {}
    // The view stands `offset` lines back in a scrollback of `lines` lines
    // (0: the live screen, where the caret shows).
    virtual void showScrollback(int offset, int lines) {
        (void)offset;
        (void)lines;
    }
};

inline constexpr const char* kErrorTitle = "Error";
inline constexpr const char* kNoteTitle = "Note";
inline constexpr const char* kConfirmTitle = "Please confirm";
inline constexpr const char* kProgramTitle = "Kov-Term";
// File transfer dialogs and their message.
inline constexpr const char* kUploadDialogTitle = "Select file to upload";
// "*" and not "*.*": on Linux many files have no dot in their name.
inline constexpr const char* kUploadFilter = "All files (*)";
inline constexpr const char* kDownloadDialogTitle = "File to download";
inline constexpr const char* kFolderDialogTitle = "Select download directory";
inline constexpr const char* kFolderFilter = "*";
inline constexpr const char* kUnableToCreateDirectory = "Unable to create directory";

class SessionWindow {
public:
    virtual ~SessionWindow() = default;

    // Message boxes: "Error" with a stop icon and no owner, "Note" with OK
    // owned by the terminal window, "Please confirm" with OK and Cancel
    // (true for OK).
    virtual void errorBox(std::string_view text) { (void)text; }
    virtual void noteBox(std::string_view text) { (void)text; }
    virtual bool confirm(std::string_view text) {
        (void)text;
        return false;
    }
    // A note shown without holding the session (it comes from the tick).
    virtual void passingNote(std::string_view text) { (void)text; }
    // The desktop's download folder (empty: none known), where downloads go
    // when the user has chosen no folder.
    virtual std::string desktopDownloadFolder() const { return {}; }

    virtual void setTitle(std::string_view title) { (void)title; }
    // Greys or enables a position of the menu bar.
    virtual void enableMenuPosition(int position, bool enabled) {
        (void)position;
        (void)enabled;
    }

    // The modeless connecting window; its Cancel reaches
    // SessionDriver::cancelConnect.
    virtual void showConnecting(std::string_view text) { (void)text; }
    virtual void closeConnecting() {}

    // "Kov Sites" (with "Kov Site" and the remove question inside), modal,
    // driving the dialog model; the chosen site, or none for Cancel.
    virtual std::optional<SiteRecord> chooseSite(SitesDialog& dialog) {
        (void)dialog;
        return std::nullopt;
    }
    // "Screen Attribute Design", modal, driving the dialog model.
    virtual void designColours(gc::AttributeDesign& design) { (void)design; }
    // Shows the help file at its contents.
    virtual void openHelp(const std::string& path) { (void)path; }
    // "Select file to upload", an open-file dialog starting in `folder`
    // (empty: the current directory); the chosen path, or none for Cancel.
    virtual std::optional<std::string> chooseUploadFile(const std::string& folder) {
        (void)folder;
        return std::nullopt;
    }
    // "File to download": one text field of up to 100 characters; none for Cancel.
    virtual std::optional<std::string> askDownloadName() { return std::nullopt; }
    // "Select download directory", a save-file dialog starting in the current
    // directory; the chosen path (a file in the folder), or none for Cancel.
    virtual std::optional<std::string> chooseDownloadFolder() { return std::nullopt; }

    // Runs the command as soon as the message loop runs (the start-up "Sites").
    virtual void postCommand(CommandId id) { (void)id; }
    // The 25 ms tick.
    virtual void startTick() {}
    virtual void stopTick() {}
    // Ends the message loop with this exit code.
    virtual void quit(int exitCode) { (void)exitCode; }
};


// The items carry the window's menu identifiers.
enum class ServiceMenuItem : int {
    OpenSessionLog = 40015,
    CloseSessionLog = 40016,
    PrinterLpt = 40018,
    PrinterFile = 40019,
};

class ServiceWindow {
public:
    virtual ~ServiceWindow() = default;

    virtual void enableMenuItem(ServiceMenuItem item, bool enabled) {
        (void)item;
        (void)enabled;
    }
    virtual void checkMenuItem(ServiceMenuItem item, bool checked) {
        (void)item;
        (void)checked;
    }
    // The printer was not there or refused a job: the job went into this file.
    virtual void printerJobKept(std::string_view path) { (void)path; }
    // Printer output that could be neither printed nor kept; the run's total.
    virtual void printerBytesDiscarded(std::uint64_t total) { (void)total; }
};

}  // namespace kov
