/*
 * Drives the real Qt property sheet, entry dialogs, tray program and signal handling on the
 * offscreen platform. A global test environment gives Qt private settings folders and creates the
 * one QApplication before any test runs. SheetTest joins a HubFixture, an EventLog, a FakeServer
 * and a ServerHandle, and opens a PropertySheet whose questions ScriptedDialogs answers from
 * queues, recording each failure message. Tests find widgets by type, text or object name and
 * change or click them. They then check the widgets, the fixture's lists and the files it reloads.
 * TrayTest adds a TrayProgram over the same handle.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <csignal>
#include <pthread.h>
#include <deque>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "kovhub/ui/entry_dialogs.h"
#include "kovhub/ui/events_page.h"
#include "kovhub/ui/ip_addresses_page_model.h"
#include "kovhub/ui/property_sheet.h"
#include "kovhub/ui/quit_on_signal.h"
#include "kovhub/ui/tray_program.h"
#include "ui_control_fixture.h"

namespace kov::hub {
namespace {

// The offscreen platform, and settings folders of the test's own, before the
// application object exists.
class OffscreenApplication : public ::testing::Environment {
public:
    void SetUp() override {
        struct Folder {
            const char* variable;
            const char* name;
        };
        constexpr Folder kFolders[] = {
            {"XDG_CONFIG_HOME", "config"},
            {"XDG_CONFIG_DIRS", "system"},
            {"XDG_DATA_HOME", "data"},
            {"XDG_RUNTIME_DIR", "runtime"},  // Qt wants it private
        };
        // Each XDG variable gets its own folder inside the temporary directory, made private with
        // mode 0700, so Qt's configuration, data and runtime paths lie inside it.
        for (const Folder& folder : kFolders) {
            const std::filesystem::path path = folders_.path() / folder.name;
            std::filesystem::create_directory(path);
            ::chmod(path.c_str(), 0700);
            ::setenv(folder.variable, path.c_str(), 1);
        }
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // The platform variable must be set before this line. QApplication keeps argc and argv, so
        // they are members that outlive it.
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    // Resetting here ends the application before the folders member is destroyed.
    void TearDown() override { application_.reset(); }

private:
    testing::TemporaryDirectory folders_;
    int argc_ = 1;
    // A writable array is needed, since argv holds char* rather than const char*.
    char name_[16] = "kovhub_ui_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

// Registered during static initialisation; Google Test takes ownership and calls SetUp before the
// first test.
const auto* const application = ::testing::AddGlobalTestEnvironment(new OffscreenApplication);

// Answers the sheet's questions from a script instead of a person.
struct ScriptedDialogs final : SheetDialogs {
    // The answer to every shut-down question; shutDownQuestions counts how often it was asked.
    bool confirm = false;
    int shutDownQuestions = 0;
    std::deque<AccountFields> accounts;  // typed into "Authorized Account", one per OK
    std::deque<std::string> addresses;   // typed into "Trusted IP address", one per OK
    std::vector<std::string> failures;

    bool confirmShutDown(QWidget*) override {
        ++shutDownQuestions;
        return confirm;
    }
    // A refused entry is shown, then the person gives up (Cancel).
    bool editAccount(QWidget* parent, const AccountFields&, const AccountApply& apply) override {
        // The current fields passed in are ignored, and each call takes the next queued entry.
        AccountFields fields = accounts.front();
        accounts.pop_front();
        // apply is the callback the sheet passes in. A refusal is shown through showFailure and
        // false is returned, as a person's Cancel would.
        control::Outcome outcome = apply(fields);
        if (!outcome.ok()) showFailure(parent, outcome);
        return outcome.ok();
    }
    bool enterTrustedAddress(QWidget* parent, const AddressApply& apply) override {
        std::string text = addresses.front();
        addresses.pop_front();
        control::Outcome outcome = apply(text);
        if (!outcome.ok()) showFailure(parent, outcome);
        return outcome.ok();
    }
    void showFailure(QWidget*, const control::Outcome& outcome) override { failures.push_back(outcome.message); }
};

struct FakeServer final : ServerControl {
    std::int32_t threads = 0;
    std::size_t bytes = 0;
    // Counts calls to stopAccepting.
    int stops = 0;
    std::int32_t activeConnections() const override { return threads; }
    std::size_t bytesInUse() const override { return bytes; }
    void stopAccepting() override { ++stops; }
};

template <class Widget>
QStringList textsOf(const QWidget* parent) {
    QStringList texts;
    for (const Widget* widget : parent->findChildren<Widget*>()) {
        // A group box has a title rather than text, so the branch is chosen at compile time.
        if constexpr (std::is_same_v<Widget, QGroupBox>) texts << widget->title();
        else texts << widget->text();
    }
    return texts;
}

QPushButton* buttonNamed(const QWidget* parent, const QString& text) {
    for (QPushButton* button : parent->findChildren<QPushButton*>())
        if (button->text() == text) return button;
    // A missing button fails the test without stopping it, and nullptr is returned.
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

void processEvents() {
    // Posted events, such as wakes queued from other threads, are delivered first, then the
    // remaining pending events are processed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class SheetTest : public ::testing::Test {
protected:
    SheetTest() {
        // Both the fixture's state and the handle's state get the log, and a capacity of 42 keeps
        // histories short.
        hub.state.log = &log;
        server.state.log = &log;
        configuration().setStorageCapacity(42);
    }
    Configuration& configuration() { return hub.configuration; }
    std::unique_ptr<PropertySheet> openSheet() {
        auto sheet = std::make_unique<PropertySheet>(server, dialogs);
        sheet->show();
        return sheet;
    }
    QWidget* page(PropertySheet& sheet, int index) { return sheet.pages()->widget(index); }

    testing::HubFixture hub;
    // Member order matters: hub comes first because the log uses its configuration and directory,
    // and control comes before server, which the handle is built on.
    EventLog log{hub.configuration, hub.directory.file(kEventLogFileName)};
    FakeServer control;
    ServerHandle server{hub.state, control};
    ScriptedDialogs dialogs;
};

TEST_F(SheetTest, PagesInOrderWithTheirTitles) {
    auto sheet = openSheet();
    EXPECT_EQ(sheet->windowTitle(), "Kov-32 Windows Network Server");
    EXPECT_EQ(sheet->objectName(), "PropertySheet");
    const char* titles[] = {"Control", "Accounts", "Events", "IP addresses"};
    const char* classes[] = {"ControlPage", "AccountsPage", "EventsPage", "IpAddressesPage"};
    ASSERT_EQ(sheet->pages()->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sheet->pages()->tabText(i), titles[i]);
        EXPECT_EQ(page(*sheet, i)->objectName(), classes[i]);
    }
    QDialogButtonBox* buttons = sheet->findChild<QDialogButtonBox*>();
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
}

TEST_F(SheetTest, LabelsAndButtonsOfEachPage) {
    auto sheet = openSheet();
    QWidget* controlPage = page(*sheet, 0);
    // The expected list puts accounting first, then the four event classes, the order in which
    // later tests index the boxes.
    EXPECT_EQ(textsOf<QCheckBox>(controlPage),
              (QStringList{"Engage Accounting", "System Services (miscellaneous)", "System Services (I/O)",
                           "Thread creation and termination", "Authentication"}));
    EXPECT_EQ(textsOf<QGroupBox>(controlPage), QStringList{"Event log control"});
    EXPECT_TRUE(textsOf<QLabel>(controlPage).contains("Windows Network Server for Kov-32 version 2.2"));
    EXPECT_EQ(textsOf<QPushButton>(controlPage), QStringList{"Shut Down"});

    QWidget* accountsPage = page(*sheet, 1);
    EXPECT_EQ(textsOf<QPushButton>(accountsPage), (QStringList{"Add account", "Edit account", "Remove account"}));
    EXPECT_EQ(accountsPage->findChild<QTreeWidget*>()->headerItem()->text(0), "Name");

    QStringList eventLabels = textsOf<QLabel>(page(*sheet, 2));
    for (const char* label : {"Write to file event.log:", "Storage capacity:", "Active threads:", "Allocated memory:"})
        EXPECT_TRUE(eventLabels.contains(label)) << label;

    QWidget* addressPage = page(*sheet, 3);
    EXPECT_EQ(textsOf<QPushButton>(addressPage), (QStringList{"Add IP address", "Remove IP address"}));
    EXPECT_TRUE(textsOf<QLabel>(addressPage)
                    .contains("Accounting is disengaged for the IP addresses listed\nbelow.  Include IP addresses for "
                              "Kov nodes you don't\nwant to bother authorizing individual accounts for."));
}

TEST_F(SheetTest, DialogsCarryTheirTitlesAndFields) {
    // Dialogs can be built without a sheet, and the apply callbacks here always succeed.
    AccountDialog account(nullptr, {"SMITH", ""}, [](const AccountFields&) { return control::success(); }, dialogs);
    EXPECT_EQ(account.windowTitle(), "Authorized Account");
    EXPECT_EQ(textsOf<QLabel>(&account), (QStringList{"Name:", "Password:"}));
    EXPECT_EQ(account.fields().name, "SMITH");
    // The password field is found by object name and hides what is typed.
    EXPECT_EQ(account.findChild<QLineEdit*>("password")->echoMode(), QLineEdit::Password);
    TrustedAddressDialog address(nullptr, [](const std::string&) { return control::success(); }, dialogs);
    EXPECT_EQ(address.windowTitle(), "Trusted IP address");
}

TEST_F(SheetTest, ARefusedEntryKeepsTheDialogOpen) {
    IpAddressesPageModel addresses(hub.state);
    TrustedAddressDialog address(nullptr, [&](const std::string& text) { return addresses.add(text); }, dialogs);
    address.show();
    // The page model refuses the empty field, so the failure is shown and the dialog stays open.
    // Valid text then closes it as Accepted.
    address.accept();  // the field is empty
    EXPECT_TRUE(address.isVisible());
    EXPECT_EQ(dialogs.failures.size(), 1u);
    address.findChild<QLineEdit*>("address")->setText("10.0.0.1");
    address.accept();
    EXPECT_FALSE(address.isVisible());
    EXPECT_EQ(address.result(), QDialog::Accepted);
}

TEST_F(SheetTest, CapacityIsBroughtIntoRangeOnAccept) {
    for (auto [entered, stored] : {std::pair{"10", 42}, std::pair{"9999", 5000}}) {
        auto sheet = openSheet();
        page(*sheet, 2)->findChild<QLineEdit*>("capacity")->setText(entered);
        sheet->accept();
        EXPECT_EQ(configuration().storageCapacity(), stored) << entered;
        EXPECT_EQ(hub.configurationInFile().storageCapacity, stored) << entered;
    }
}

TEST_F(SheetTest, AnUnreadableCapacityKeepsTheSheetOpenAndTakesNothing) {
    auto sheet = openSheet();
    // Starting on the Control page shows that a failure moves the sheet to the page that holds the
    // bad field.
    sheet->pages()->setCurrentIndex(0);
    page(*sheet, 0)->findChildren<QCheckBox*>()[0]->setChecked(false);  // accounting off
    page(*sheet, 2)->findChild<QLineEdit*>("capacity")->setText("lots");
    sheet->accept();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->pages()->currentIndex(), 2);
    EXPECT_EQ(dialogs.failures.size(), 1u);
    // No page is taken when one fails, so the unticked accounting box on the Control page stays
    // unapplied.
    EXPECT_TRUE(configuration().accounting());
}

TEST_F(SheetTest, UntickingAllClassesGivesMaskZero) {
    auto sheet = openSheet();
    QList<QCheckBox*> boxes = page(*sheet, 0)->findChildren<QCheckBox*>();
    // Box 0 is accounting, so the class boxes start at index 1.
    for (int i = 1; i < boxes.size(); ++i) boxes[i]->setChecked(false);
    sheet->accept();
    EXPECT_EQ(configuration().eventClassMask(), 0u);
    EXPECT_EQ(hub.configurationInFile().eventClassMask, 0u);
}

TEST_F(SheetTest, CancelTakesNoPageValues) {
    auto sheet = openSheet();
    page(*sheet, 0)->findChildren<QCheckBox*>()[0]->setChecked(false);
    sheet->reject();
    EXPECT_TRUE(configuration().accounting());
    EXPECT_FALSE(hub.fileExists(kConfigurationFileName));
}

TEST_F(SheetTest, ZeroOrEmptyAddressAddsNothing) {
    auto sheet = openSheet();
    QWidget* addressPage = page(*sheet, 3);
    // Three answers serve three clicks: the first two are refused and the third is taken.
    dialogs.addresses = {"0.0.0.0", "", "10.0.0.1"};
    buttonNamed(addressPage, "Add IP address")->click();
    buttonNamed(addressPage, "Add IP address")->click();
    EXPECT_EQ(addressPage->findChild<QListWidget*>()->count(), 0);
    EXPECT_EQ(dialogs.failures.size(), 2u);
    EXPECT_TRUE(hub.lists.trustedAddresses().empty());

    buttonNamed(addressPage, "Add IP address")->click();
    QListWidget* list = addressPage->findChild<QListWidget*>();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), "10.0.0.1");
    EXPECT_EQ(hub.addressesInFile().size(), 1u);  // saved at once

    QPushButton* remove = buttonNamed(addressPage, "Remove IP address");
    // Remove is enabled only while an item is selected, and turns off again when the list empties.
    EXPECT_FALSE(remove->isEnabled());
    list->item(0)->setSelected(true);
    EXPECT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(SheetTest, RemovingAnAccountAndAcceptingRewritesTheAccountFile) {
    {
        // A model saves two accounts before the sheet opens, so the sheet's list starts with both.
        AccountsPageModel setup(hub.state);
        ASSERT_TRUE(setup.add({"SMITH", "a"}).ok());
        ASSERT_TRUE(setup.add({"JONES", "b"}).ok());
        ASSERT_TRUE(setup.accept().ok());
    }
    auto sheet = openSheet();
    QWidget* accountsPage = page(*sheet, 1);
    QTreeWidget* list = accountsPage->findChild<QTreeWidget*>();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    QPushButton* edit = buttonNamed(accountsPage, "Edit account");
    QPushButton* remove = buttonNamed(accountsPage, "Remove account");
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(remove->isEnabled());

    list->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(edit->isEnabled());
    // The selected first row, SMITH, leaves the list at once, but the file is rewritten only when
    // the sheet is accepted.
    remove->click();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "JONES");
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(hub.namesInFile(), (std::vector<std::string>{"SMITH", "JONES"}));  // not before accept

    sheet->accept();
    EXPECT_EQ(hub.namesInFile(), (std::vector<std::string>{"JONES"}));
}

TEST_F(SheetTest, AddedAndEditedAccountsShowInTheList) {
    auto sheet = openSheet();
    QWidget* accountsPage = page(*sheet, 1);
    QTreeWidget* list = accountsPage->findChild<QTreeWidget*>();
    // One queued entry serves each click: SMITH is added, then "smith" is refused as taken and the
    // dialog gives up. BROWN is then used by Edit to replace the selected row.
    dialogs.accounts = {{"SMITH", "a"}, {"smith", "b"}, {"BROWN", "c"}};
    buttonNamed(accountsPage, "Add account")->click();
    buttonNamed(accountsPage, "Add account")->click();  // the name is taken
    EXPECT_EQ(dialogs.failures, std::vector<std::string>{"An account named <SMITH> exists already"});
    list->topLevelItem(0)->setSelected(true);
    buttonNamed(accountsPage, "Edit account")->click();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "BROWN");
}

TEST_F(SheetTest, EventsLoggedByAnotherThreadReachTheList) {
    log.logAlways("before the sheet");
    auto sheet = openSheet();
    QListWidget* list = page(*sheet, 2)->findChild<QListWidget*>("events");
    ASSERT_EQ(list->count(), 1);

    // A connection thread logs more than the history keeps.
    std::thread connection([this] {
        // 50 lines exceed the capacity of 42, so the oldest are dropped while the list follows.
        for (int i = 0; i < 50; ++i) log.logAlways("Thread line %d", i);
    });
    connection.join();
    // The list is brought up to date only once pending events are processed.
    processEvents();

    std::vector<std::string> history = log.history();
    ASSERT_EQ(list->count(), 42);
    for (int row = 0; row < list->count(); ++row)
        EXPECT_EQ(list->item(row)->text().toStdString(), history[static_cast<std::size_t>(row)]);
    // The last row is made current after the batch.
    EXPECT_EQ(list->currentRow(), 41);
    EXPECT_TRUE(list->item(41)->text().endsWith("Thread line 49"));
}

TEST_F(SheetTest, CountersShowTheServersValues) {
    auto sheet = openSheet();
    auto* events = static_cast<EventsPage*>(page(*sheet, 2));
    control.threads = 3;
    control.bytes = 1234;
    // This test reads the counters from the FakeServer by calling refreshCounters directly.
    events->refreshCounters();
    EXPECT_EQ(events->findChild<QLabel*>("threads")->text(), "3");
    EXPECT_EQ(events->findChild<QLabel*>("memory")->text(), "1234");
}

class TrayTest : public SheetTest {
protected:
    void clickShutDown() {
        ASSERT_TRUE(program.sheet());
        buttonNamed(page(*program.sheet(), 0), "Shut Down")->click();
    }

    // The program is built over the same handle and scripted dialogs as the sheet tests.
    TrayProgram program{server, dialogs, std::chrono::milliseconds(0)};
};

TEST_F(TrayTest, HiddenWindowAndIcon) {
    EXPECT_EQ(program.hiddenWindow().windowTitle(), "Kov Networking");
    EXPECT_FALSE(program.hiddenWindow().isVisible());
    EXPECT_EQ(program.icon().toolTip(), "Kov Server");
    EXPECT_FALSE(program.icon().icon().isNull());
}

TEST_F(TrayTest, CancellingTheShutDownQuestionLeavesSheetAndServerRunning) {
    bool ended = false;
    // ended is a signal of TrayProgram, and the lambda records whether it fires.
    QObject::connect(&program, &TrayProgram::ended, [&] { ended = true; });
    program.openSheet();
    dialogs.confirm = false;
    clickShutDown();
    processEvents();
    EXPECT_EQ(dialogs.shutDownQuestions, 1);
    ASSERT_TRUE(program.sheet());
    EXPECT_TRUE(program.sheet()->isVisible());
    EXPECT_EQ(control.stops, 0);
    EXPECT_FALSE(ended);
    program.sheet()->reject();
}

TEST_F(TrayTest, ConfirmedShutDownStopsAcceptingThenEnds) {
    bool ended = false;
    QObject::connect(&program, &TrayProgram::ended, [&] { ended = true; });
    program.openSheet();
    dialogs.accounts = {{"SMITH", "a"}};
    buttonNamed(page(*program.sheet(), 1), "Add account")->click();
    dialogs.confirm = true;
    clickShutDown();
    // stopAccepting is called within the click, before any event processing. ended comes only
    // later through the event loop, so the loop is pumped up to 100 times.
    EXPECT_EQ(control.stops, 1);
    for (int i = 0; i < 100 && !ended; ++i) processEvents();
    EXPECT_TRUE(ended);
    // The program drops its sheet once it has ended.
    EXPECT_FALSE(program.sheet());
    // The account added before the shut-down is not lost.
    EXPECT_EQ(hub.namesInFile(), std::vector<std::string>{"SMITH"});
}

TEST_F(TrayTest, ASecondClickDoesNotOpenASecondSheet) {
    program.openSheet();
    PropertySheet* first = program.sheet();
    program.openSheet();
    EXPECT_EQ(program.sheet(), first);
    first->reject();
}

TEST(QuitOnSignal, TerminationEndsTheEventLoopEvenWhenTheProgramBlocksIt) {
    // The program blocks the ending signals in every thread and waits for
    // them itself; while the tray runs, the user-interface thread takes them.
    sigset_t term;
    // SIGTERM is blocked in this thread as the program would block it, and before keeps the mask
    // to restore.
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &term, &before);
    bool gaveUp = false;
    {
        QuitOnSignal quitOnSignal;
        // The signal is raised from inside the running loop, so QuitOnSignal must take it and quit
        // exec.
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        // Only a guard against hanging when the signal is lost; it goes with the scope.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            gaveUp = true;
            QCoreApplication::quit();
        });
        guard.start(30'000);
        // Returns when QuitOnSignal ends the loop, or after 30 seconds through the guard.
        QCoreApplication::exec();
    }
    EXPECT_FALSE(gaveUp);
    sigset_t after;
    ::pthread_sigmask(SIG_SETMASK, &before, &after);
    // pthread_sigmask with SIG_SETMASK puts the previous mask into after. That mask must still
    // block SIGTERM once QuitOnSignal is gone, so the object leaves the thread's mask as it found
    // it.
    EXPECT_TRUE(sigismember(&after, SIGTERM)) << "the program's mask is back";
}

}  // namespace
}  // namespace kov::hub
