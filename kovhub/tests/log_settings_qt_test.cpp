/*
 * Tests QtSettingsStore::readString against real QSettings native storage that is redirected into
 * a temporary folder. The tests show that a missing key reads as empty and that a user-scope value
 * wins over a system-scope one. They also show that the fallback works key by key and that values
 * stored with no application name are not read. The helper writes or removes one key and syncs it
 * so the store sees the change. After every test, both scopes are cleared so that no values carry
 * over.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "kovhub/log/qt_settings_store.h"
#include "log_test_support.h"

namespace kov::hub {
namespace {

// Points every place QSettings and QStandardPaths look at temporary folders
// before the first QSettings is made, so no test touches real settings.
class PrivateSettingsFolders : public ::testing::Environment {
public:
    // A global environment's SetUp runs before the first test, so every QSettings object the tests
    // create uses these folders. Qt expects the runtime folder to be private to the user, hence
    // mode 0700.
    void SetUp() override {
        const std::filesystem::path root = directory_.path();
        for (const char* name : {"config", "system", "data", "runtime"}) std::filesystem::create_directory(root / name);
        ::chmod((root / "runtime").c_str(), 0700);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (root / "system").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
        // Only the native format's user and system scopes are redirected, and those are the scopes
        // the tests use.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((root / "config").string()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                           QString::fromStdString((root / "system").string()));
    }

private:
    testing::TemporaryDirectory directory_;
};

// GoogleTest takes ownership of the environment. The pointer exists only so that registration
// happens during static initialisation.
const auto* const folders = ::testing::AddGlobalTestEnvironment(new PrivateSettingsFolders);

// A null value removes the key. sync flushes the change to storage before the store reads it.
void write(QSettings::Scope scope, const char* application, const char* key, const char* value) {
    QSettings settings(QSettings::NativeFormat, scope, "Pellmor, Inc.", application);
    if (value) settings.setValue(key, value);
    else settings.remove(key);
    settings.sync();
}

class QtSettingsStoreTest : public ::testing::Test {
protected:
    // Storage lives in the temporary folder for the whole run, so both the application's entries
    // and the organisation-wide entries are cleared in both scopes.
    void TearDown() override {
        for (auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
            for (const char* application : {"Kov-Net", ""}) {
                QSettings settings(QSettings::NativeFormat, scope, "Pellmor, Inc.", application);
                settings.clear();
                settings.sync();
            }
        }
    }
    QtSettingsStore store;
};

TEST_F(QtSettingsStoreTest, MissingEverywhereIsEmpty) { EXPECT_EQ(store.readString("Path"), ""); }

// The system value is visible until the user scope holds its own value for the same key.
TEST_F(QtSettingsStoreTest, UserScopeComesFirst) {
    write(QSettings::SystemScope, "Kov-Net", "Path", "C:\\SYSTEM\\");
    EXPECT_EQ(store.readString("Path"), "C:\\SYSTEM\\");
    write(QSettings::UserScope, "Kov-Net", "Path", "C:\\KOV\\");
    EXPECT_EQ(store.readString("Path"), "C:\\KOV\\");
}

// The user scope holds a different key, which shows that the system value is hidden only by a user
// value for "Path" itself.
TEST_F(QtSettingsStoreTest, OtherValuesOfTheUserDoNotHideTheSystemValue) {
    write(QSettings::UserScope, "Kov-Net", "Other", "x");
    write(QSettings::SystemScope, "Kov-Net", "Path", "/srv/kov");
    EXPECT_EQ(store.readString("Path"), "/srv/kov");
}

// The value is written with an empty application name, and the store does not return it.
TEST_F(QtSettingsStoreTest, OrganisationWideValuesBelongToNoProduct) {
    write(QSettings::UserScope, "", "Path", "/elsewhere");
    EXPECT_EQ(store.readString("Path"), "");
}

}  // namespace
}  // namespace kov::hub
