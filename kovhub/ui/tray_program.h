// The program's presence on the desktop: a hidden window "Kov Networking"
// and the notification-area icon "Kov Server", whose left click opens the
// property sheet. When the sheet closes after a confirmed shut-down, the
// accept thread is stopped, the program waits 500 ms, removes its window and
// icon, and ends.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>
#include <chrono>
#include <string>

#include "kovhub/ui/property_sheet.h"
#include "kovhub/ui/server_handle.h"
#include "kovhub/ui/sheet_dialogs.h"

namespace kov::hub {

inline constexpr char kHiddenWindowTitle[] = "Kov Networking";
inline constexpr char kTrayTip[] = "Kov Server";
// The pause between stopping the accept thread and ending the program.
inline constexpr std::chrono::milliseconds kShutDownPause{500};

class TrayProgram final : public QObject {
    Q_OBJECT
public:
    TrayProgram(ServerHandle& server, SheetDialogs& dialogs, std::chrono::milliseconds shutDownPause = kShutDownPause);
    ~TrayProgram() override;

    // Puts the icon in the notification area.
    void showIcon();
    // What a left click on the icon does: opens the sheet, or brings the open
    // one to the front.
    void openSheet();

    PropertySheet* sheet() const { return sheet_; }
    const QWidget& hiddenWindow() const { return *window_; }
    const QSystemTrayIcon& icon() const { return *icon_; }

signals:
    // The shut-down is complete; the program may end.
    void ended();

private:
    void iconActivated(QSystemTrayIcon::ActivationReason reason);
    void sheetClosed();
    void end();

    ServerHandle& server_;
    SheetDialogs& dialogs_;
    std::chrono::milliseconds shutDownPause_;
    QWidget* window_;
    QSystemTrayIcon* icon_;
    QPointer<PropertySheet> sheet_;
};

// Whether a notification area can be had: there is a display, the window
// system can be reached, and it has a notification area. Makes the
// application object when it is needed. `reason` tells what is missing.
bool trayAvailable(std::string* reason = nullptr);

// Runs the icon and the sheet until a shut-down from the sheet, or until
// SIGTERM, SIGINT or SIGHUP asks the program to end; returns 0 then. The
// caller stops the server in order afterwards.
int runWithTray(ServerHandle& server);

}  // namespace kov::hub
