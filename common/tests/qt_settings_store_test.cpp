/*
 * Checks QtSettingsStore against real QSettings files kept in a private folder. Values the store
 * writes read back under the product's own application name, and user values come before system
 * ones key by key. Neither organisation-wide values nor other products' values are visible. Each
 * test clears both scopes afterwards, so the tests do not depend on their order.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <memory>

#include "common/qt_settings/qt_settings_store.h"
#include "private_settings_folders.h"
#include "temp_folder.h"

namespace kov {
namespace {

// Private settings folders for the whole run, made before any QSettings.
class PrivateSettingsFolders : public ::testing::Environment {
public:
    // The private folders must be in place before any QSettings exists; a global environment's
    // SetUp runs before the first test does.
    void SetUp() override {
        folder_ = std::make_unique<testing::TempFolder>();
        testing::usePrivateSettingsFolders(folder_->path());
    }
    // The folder is removed once, after the last test.
    void TearDown() override { folder_.reset(); }

private:
    std::unique_ptr<testing::TempFolder> folder_;
};

// Registration happens during static initialisation, and gtest takes ownership of the environment.
const auto* const folders = ::testing::AddGlobalTestEnvironment(new PrivateSettingsFolders);

// Each product keeps its values under its own application name.
class QtSettingsStoreTest : public ::testing::TestWithParam<const char*> {
protected:
    void write(QSettings::Scope scope, const char* application, const char* key, const char* value) {
        QSettings settings(QSettings::NativeFormat, scope, "Pellmor, Inc.", application);
        settings.setValue(key, value);
        // sync writes the value to disk at once, so the store's own QSettings objects read it.
        settings.sync();
    }
    // Without an application name, the product under test is used.
    void write(QSettings::Scope scope, const char* key, const char* value) { write(scope, GetParam(), key, value); }
    QString readBack(const char* key) {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Pellmor, Inc.", GetParam()).value(key).toString();
    }
    void TearDown() override {
        for (auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
            // The empty application name is the organisation-wide file that one test writes to, so
            // it is cleared too.
            for (const char* application : {GetParam(), ""}) {
                QSettings settings(QSettings::NativeFormat, scope, "Pellmor, Inc.", application);
                settings.clear();
                settings.sync();
            }
        }
    }
    // Each test gets a store that uses the product under test as its application name.
    QtSettingsStore store{GetParam()};
};

TEST_P(QtSettingsStoreTest, MissingEverywhereIsNothing) { EXPECT_EQ(store.get("Path"), std::nullopt); }

TEST_P(QtSettingsStoreTest, WrittenValuesReadBackUnderTheProductKey) {
    store.set("Position", "12 34");
    EXPECT_EQ(store.get("Position"), "12 34");
    EXPECT_EQ(readBack("Position"), "12 34");
}

TEST_P(QtSettingsStoreTest, UserScopeComesFirst) {
    write(QSettings::SystemScope, "Path", "C:\\SYSTEM\\");
    EXPECT_EQ(store.get("Path"), "C:\\SYSTEM\\");
    write(QSettings::UserScope, "Path", "C:\\KOV\\");
    // Once a user value exists, it wins over the system value for the same key.
    EXPECT_EQ(store.get("Path"), "C:\\KOV\\");
}

TEST_P(QtSettingsStoreTest, OtherValuesOfTheUserDoNotHideTheSystemValue) {
    write(QSettings::SystemScope, "Path", "/opt/kov/");
    write(QSettings::SystemScope, "DLDir", "/srv/downloads");
    store.set("DLDir", "/home/me/downloads");
    // A user value for one key does not hide the system value of a different key.
    EXPECT_EQ(store.get("Path"), "/opt/kov/");
    EXPECT_EQ(store.get("DLDir"), "/home/me/downloads");
}

TEST_P(QtSettingsStoreTest, OrganisationWideValuesBelongToNoProduct) {
    write(QSettings::UserScope, "", "Path", "/elsewhere");
    EXPECT_EQ(store.get("Path"), std::nullopt);
}

TEST_P(QtSettingsStoreTest, ProductsDoNotSeeEachOthersValues) {
    QtSettingsStore("Another product").set("Path", "/theirs");
    EXPECT_EQ(store.get("Path"), std::nullopt);
    // The other product is cleared here because TearDown clears only the product under test and
    // the empty name.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Pellmor, Inc.", "Another product").clear();
}

// The product strings hold "/" and "-", which gtest does not allow in test names, so each index
// maps to a plain word instead.
INSTANTIATE_TEST_SUITE_P(Products, QtSettingsStoreTest, ::testing::Values("Kov-Term/1.0", "Kov-Net", "NIB"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Terminal" : info.index == 1 ? "Server" : "Editor"); });

}  // namespace
}  // namespace kov
