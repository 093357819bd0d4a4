// The window tests' surroundings, set up once before any test: the offscreen
// platform, so no display is needed, and private folders for everything
// QSettings and QStandardPaths touch, so no test reads or writes real
// settings. The QApplication lives until the tests end.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <QApplication>
#include <QSettings>
#include <filesystem>
#include <memory>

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
        for (const char* name : {"config", "system", "data", "runtime"}) std::filesystem::create_directory(root_ / name);
        ::chmod((root_ / "runtime").c_str(), 0700);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (root_ / "system").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((root_ / "config").string()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                           QString::fromStdString((root_ / "system").string()));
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
