// A fresh folder for a transfer test, removed when the test ends, small
// helpers to put files in it and read them back, and a guard that makes it
// the current directory.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kov::test {

class TransferFolder {
public:
    TransferFolder() {
        const char* base = std::getenv("KOV_TEST_TMP");
        std::filesystem::path root = base != nullptr && *base != '\0' ? base : ::testing::TempDir();
        std::filesystem::create_directories(root);
        std::string pattern = (root / "transfer-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TransferFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TransferFolder(const TransferFolder&) = delete;
    TransferFolder& operator=(const TransferFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    void put(const std::string& name, const std::vector<std::uint8_t>& content) const {
        std::filesystem::create_directories(std::filesystem::path(*this / name).parent_path());
        std::ofstream(*this / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    }
    std::vector<std::uint8_t> get(const std::string& name) const {
        std::ifstream in(*this / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in a folder (hidden ones too), sorted.
    std::vector<std::string> names(const std::string& folder = "") const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? path_ : *this / folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::string path_;
};

// A folder made the current directory for as long as this lives. Host
// command lines hold at most 78 characters, so the files they name are
// named relative to the scratch folder.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::string& folder) {
        char current[PATH_MAX];
        if (::getcwd(current, sizeof current) != nullptr) saved_ = current;
        EXPECT_EQ(::chdir(folder.c_str()), 0);
    }
    ~CurrentFolder() { (void)!::chdir(saved_.c_str()); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::string saved_;
};

}  // namespace kov::test
