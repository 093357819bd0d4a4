// A temporary folder tree with fixed sizes and modification times, for
// scanning and listing real directories in tests.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace kov::lister {

class TestTree {
public:
    TestTree() {
        const char* root = std::getenv("KOV_TEST_TMP");
        std::filesystem::path base = root ? root : ::testing::TempDir();
        std::filesystem::create_directories(base);
        std::string pattern = (base / "kovdir-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    }
    ~TestTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TestTree(const TestTree&) = delete;
    TestTree& operator=(const TestTree&) = delete;

    const std::string& root() const { return root_; }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    // A file of `size` bytes, last written at `when` (seconds since 1970, UTC).
    void file(const std::string& relative, std::size_t size, std::time_t when) {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        int fd = ::open(path(relative).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << relative;
        std::string bytes(size, 'x');
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(size));
        ::close(fd);
        touch(relative, when);
    }
    void folder(const std::string& relative, std::time_t when) {
        std::filesystem::create_directories(path(relative));
        touch(relative, when);
    }
    void touch(const std::string& relative, std::time_t when) {
        timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path(relative).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << relative;
    }
    // The folder in drive form (C: is the host's root).
    std::string driveForm(const std::string& relative = "") const {
        std::string text = "C:" + (relative.empty() ? root_ : path(relative));
        for (char& c : text)
            if (c == '/') c = '\\';
        return text;
    }

private:
    std::string root_;
};

// 2024-03-10 and neighbouring days, as seconds since 1970 (UTC).
inline constexpr std::time_t kMarch10 = 1710028800;
inline constexpr std::time_t kDay = 86400;

}  // namespace kov::lister
