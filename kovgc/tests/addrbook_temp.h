// A fresh folder for an address book test, removed when the test ends.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kov::test {

class BookFolder {
public:
    BookFolder() {
        const char* base = std::getenv("KOV_TEST_TMP");
        std::filesystem::path root = base != nullptr && *base != '\0' ? base : ::testing::TempDir();
        std::filesystem::create_directories(root);
        std::string pattern = (root / "addrbook-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) != nullptr ? pattern + "/" : std::string();
    }
    ~BookFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    BookFolder(const BookFolder&) = delete;
    BookFolder& operator=(const BookFolder&) = delete;

    // The install directory text, ending in a separator as "Path" does.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace kov::test
