// The window tests' surroundings, set up once before any test: the offscreen
// platform, so no display is needed, and private folders for everything
// QSettings and QStandardPaths touch, so no test reads or writes real
// settings. The QApplication lives until the tests end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <memory>

#include "common/tests/private_settings_folders.h"

namespace {

class WindowTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const char* base = std::getenv("KOV_TEST_TMP");
        std::filesystem::path root = base != nullptr && *base != '\0' ? base : ::testing::TempDir();
        std::filesystem::create_directories(root);
        std::string pattern = (root / "kovgc-window-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        kov::testing::usePrivateSettingsFolders(root_);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        application_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
    int argc_ = 1;
    char name_[16] = "kovgc_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new WindowTestEnvironment);

}  // namespace
