// A fresh folder for one test, under $KOV_TEST_TMP (or GoogleTest's
// temporary folder), removed with everything in it when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kov::testing {

class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("KOV_TEST_TMP");
        std::filesystem::path root = base != nullptr && *base != '\0' ? base : ::testing::TempDir();
        std::filesystem::create_directories(root);
        std::string pattern = (root / "kovcommon-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = std::filesystem::canonical(pattern).string();
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string at(std::string_view relative) const { return path_ + "/" + std::string(relative); }

    // Makes a file (and the folders above it) and gives its host path.
    std::string file(std::string_view relative, std::string_view content = "") const {
        std::string full = at(relative);
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << content;
        return full;
    }
    std::string folder(std::string_view relative) const {
        std::string full = at(relative);
        std::filesystem::create_directories(full);
        return full;
    }

private:
    std::string path_;
};

}  // namespace kov::testing
