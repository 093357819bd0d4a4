// The offscreen platform and a private runtime folder for the window
// tests, set up once before the first test and removed after the last.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace nib {
namespace {

class OffscreenApplication : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/nib-platform-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        ::chmod(folder_.c_str(), 0700);
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
            ::setenv(variable, folder_.c_str(), 1);
        }
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        application_.reset();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

private:
    std::string folder_;
    int argc_ = 1;
    char name_[20] = "nibplatform_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

const auto* const application = ::testing::AddGlobalTestEnvironment(new OffscreenApplication);

}  // namespace
}  // namespace nib
