/*
 * Checks QtSettingsStore against QSettings in native format. A missing key reads as nothing,
 * written values land in user scope under fixed organisation and application names, and a user
 * value hides a system one while system-only keys still read. TearDown clears and syncs both
 * scopes so no value carries into the next test.
 */
#include <gtest/gtest.h>

#include <QSettings>

#include "kovgc/platform/qt_settings_store.h"

namespace kov::gui {
namespace {

class QtSettingsStoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
            QSettings settings(QSettings::NativeFormat, scope, "Pellmor, Inc.", "Kov-Term/1.0");
            settings.clear();
            settings.sync();
        }
    }
    QtSettingsStore store;
};

TEST_F(QtSettingsStoreTest, MissingIsNothing) { EXPECT_EQ(store.get("Path"), std::nullopt); }

TEST_F(QtSettingsStoreTest, WrittenValuesReadBackUnderTheProductKey) {
    store.set("Position", "12 34");
    EXPECT_EQ(store.get("Position"), "12 34");
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Pellmor, Inc.", "Kov-Term/1.0");
    EXPECT_EQ(settings.value("Position").toString(), "12 34");
}

TEST_F(QtSettingsStoreTest, UserValuesComeBeforeSystemOnes) {
    {
        // This scope closes before the store reads, so these values are flushed first.
        QSettings system(QSettings::NativeFormat, QSettings::SystemScope, "Pellmor, Inc.", "Kov-Term/1.0");
        system.setValue("Path", "/opt/kov/");
        system.setValue("DLDir", "/srv/downloads");
    }
    store.set("DLDir", "/home/me/downloads");
    EXPECT_EQ(store.get("Path"), "/opt/kov/");
    EXPECT_EQ(store.get("DLDir"), "/home/me/downloads");
}

}  // namespace
}  // namespace kov::gui
