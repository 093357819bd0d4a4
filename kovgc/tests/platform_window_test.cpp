/*
 * Builds the main window through WindowRig without connecting and checks its menus and keys. It
 * checks the menu bar's texts, popups and command ids, and the check marks of the printer and log
 * items. It checks which commands stay greyed until the connect succeeds, that menu commands act
 * only after a press on the menu bar, and that a key press reaches the keyboard as a scan code.
 * The last test builds the transfer dialogs alone and checks their titles, filters and the
 * 100-character name limit.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>

#include "window_rig.h"
#include "kovgc/platform/transfer_dialogs_qt.h"

namespace kov::gui {
namespace {

class WindowTest : public ::testing::Test, protected testing::WindowRig {
protected:
    WindowTest() : WindowRig(ConnectRequest{"lab", "127.0.0.1:1", false}) {}
    void disarm() {
        // Runs kMenuArmTicks + 1 ticks, so any arming left over from building the window has run
        // out before the test.
        for (int i = 0; i <= kMenuArmTicks; ++i) driver.tick();
    }
    // A press on the menu bar arms menu commands; MenuCommandsNeedAPressOnTheMenuBar shows that a
    // trigger without it does nothing.
    void pressMenuBar() {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(window.menuBar(), &press);
    }
    // A command counts as enabled only when its action is enabled, and also its menu bar entry
    // when it sits directly on the menu bar.
    bool enabled(CommandId id) { return window.commandAction(id)->isEnabled() && positionEnabled(id); }
    bool positionEnabled(CommandId id) {
        for (int position = 0; position < static_cast<int>(std::size(kMenuBar)); ++position)
            if (kMenuBar[position].command == id) return window.menuPositionAction(position)->isEnabled();
        // Commands inside a popup have no entry of their own on the menu bar.
        return true;
    }
};

TEST_F(WindowTest, MenuBarTextsAndIds) {
    const QList<QAction*> top = window.menuBar()->actions();
    ASSERT_EQ(top.size(), static_cast<qsizetype>(std::size(kMenuBar)));
    const char* const texts[] = {"Sites",      "Upload",  "Download", "Folder",   "Color",
                                 "Sesion log", "Printer", "Help",     "Reconnect"};
    ASSERT_EQ(top.size(), static_cast<qsizetype>(std::size(texts)));
    for (int i = 0; i < top.size(); ++i) EXPECT_EQ(top[i]->text().toStdString(), texts[i]);

    struct Item {
        int position;
        std::vector<std::pair<const char*, int>> items;
    };
    // Positions 4 to 6 open popups; the other positions carry their command id themselves.
    const Item popups[] = {
        {4, {{"Foreground", 40008}, {"Background", 40009}, {"Foreground bold", 40010}, {"Background bold", 40011},
             {"Make all brighter", 40013}, {"Make all dimmer", 40014}, {"Reset to defaults", 40012}}},
        {5, {{"Open new session log", 40015}, {"Close session log", 40016}}},
        {6, {{"LPT", 40018}, {"File", 40019}}},
    };
    for (const Item& popup : popups) {
        const QList<QAction*> items = top[popup.position]->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(popup.items.size()));
        for (std::size_t i = 0; i < popup.items.size(); ++i) {
            EXPECT_EQ(items[i]->text().toStdString(), popup.items[i].first);
            EXPECT_EQ(items[i]->data().toInt(), popup.items[i].second);
        }
    }
    const std::pair<int, int> commands[] = {{0, 40003}, {1, 40005}, {2, 40006}, {3, 40007}, {7, 40017}, {8, 40020}};
    for (auto [position, id] : commands) EXPECT_EQ(top[position]->data().toInt(), id);
    EXPECT_EQ(window.windowTitle().toStdString(), "Kov-Term");
}

TEST_F(WindowTest, PrinterAndLogItemsShowTheirState) {
    EXPECT_TRUE(window.commandAction(CommandId::PrinterLpt)->isChecked());
    EXPECT_FALSE(window.commandAction(CommandId::PrinterFile)->isChecked());
    EXPECT_TRUE(window.commandAction(CommandId::OpenSessionLog)->isEnabled());
    EXPECT_FALSE(window.commandAction(CommandId::CloseSessionLog)->isEnabled());
    pressMenuBar();
    // The press arms the menu so the trigger is acted on. Selecting File must clear the LPT check.
    window.commandAction(CommandId::PrinterFile)->trigger();
    EXPECT_TRUE(window.commandAction(CommandId::PrinterFile)->isChecked());
    EXPECT_FALSE(window.commandAction(CommandId::PrinterLpt)->isChecked());
}

TEST_F(WindowTest, TransfersAreGreyedUntilConnected) {
    EXPECT_TRUE(enabled(CommandId::Sites));
    EXPECT_FALSE(enabled(CommandId::Upload));
    EXPECT_FALSE(enabled(CommandId::Download));
    EXPECT_TRUE(enabled(CommandId::Folder));
    EXPECT_TRUE(window.menuPositionAction(4)->isEnabled());

    // After the connect, Sites greys out and the transfers become available.
    driver.connectEnded({kSuccess, 0});
    EXPECT_FALSE(enabled(CommandId::Sites));
    EXPECT_TRUE(enabled(CommandId::Upload));
    EXPECT_TRUE(enabled(CommandId::Download));
}

TEST_F(WindowTest, MenuCommandsNeedAPressOnTheMenuBar) {
    disarm();
    const gc::Rgb before = driver.model().colourTables().foreground[7];
    // Without a press the command is ignored and colour 7 stays the same. After the press it
    // changes by exactly adjustColour(before, 10).
    window.commandAction(CommandId::Brighter)->trigger();
    EXPECT_EQ(driver.model().colourTables().foreground[7], before);
    pressMenuBar();
    window.commandAction(CommandId::Brighter)->trigger();
    EXPECT_EQ(driver.model().colourTables().foreground[7], gc::adjustColour(before, 10));
}

TEST_F(WindowTest, KeysReachTheKeyboardAsScanCodes) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&window.cellWidget(), &press);
    std::vector<std::uint8_t> queued;
    // Drains every queued key byte; an unshifted A must give the single byte 0x1E.
    for (std::uint8_t byte = 0; driver.dataPath().sender().takeKeyByte(byte);) queued.push_back(byte);
    EXPECT_EQ(queued, (std::vector<std::uint8_t>{0x1E}));
}

}  // namespace
}  // namespace kov::gui

namespace kov::gui {
namespace {

TEST(TransferDialogs, TitlesFiltersAndLimits) {
    std::unique_ptr<QFileDialog> upload = makeUploadDialog(nullptr, "/");
    EXPECT_EQ(upload->windowTitle(), "Select file to upload");
    // Every file shows, those without a dot in their name too.
    ASSERT_EQ(upload->nameFilters(), QStringList{"All files (*)"});
    // Takes the text between the parentheses: "All files (*)" gives "*)" and then "*".
    const QString pattern = upload->nameFilters().front().section('(', 1).chopped(1);
    const QRegularExpression matches(QRegularExpression::wildcardToRegularExpression(pattern));
    for (const char* name : {"README", "Makefile", "a.txt", ".profile"})
        EXPECT_TRUE(matches.match(name).hasMatch()) << name;
    EXPECT_EQ(upload->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(upload->directory().path(), "/");

    std::unique_ptr<QFileDialog> folder = makeFolderDialog(nullptr);
    EXPECT_EQ(folder->windowTitle(), "Select download directory");
    EXPECT_EQ(folder->nameFilters(), QStringList{"*"});
    EXPECT_EQ(folder->acceptMode(), QFileDialog::AcceptSave);

    DownloadNameDialog name(nullptr);
    EXPECT_EQ(name.windowTitle(), "File to download");
    name.field()->setText(QString(150, 'x'));
    // The 150 typed characters come back cut to the first 100.
    EXPECT_EQ(name.name(), std::string(100, 'x'));
}

}  // namespace
}  // namespace kov::gui
