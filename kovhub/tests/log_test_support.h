// Helpers shared by the server's log and account tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace kov::hub::testing {

// A fresh directory of its own, removed with everything in it at the end.
class TemporaryDirectory {
public:
    // The parent folder is KOV_TEST_TMP if that is set, otherwise the system temporary folder.
    // mkdtemp replaces the XXXXXX in the pattern with unique characters and creates the folder. A
    // failure is recorded with ADD_FAILURE.
    TemporaryDirectory() {
        const char* base = std::getenv("KOV_TEST_TMP");
        std::filesystem::path parent = base ? base : std::filesystem::temp_directory_path().string();
        std::filesystem::create_directories(parent);
        std::string pattern = (parent / "kovhub-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary directory in " << parent;
        path_ = pattern;
    }
    // Errors are collected into a variable rather than thrown, so removal failures pass silently.
    ~TemporaryDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is disabled so that only one object removes the folder.
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode keeps CRLF endings exactly as written. A file that cannot be opened reads as an
// empty string.
inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // trunc replaces any earlier contents of the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kov::hub::testing
