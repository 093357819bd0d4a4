// A fresh text model and an empty temporary folder for each test, hooks that
// record messages and texts, and helpers to write and read files there.
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "nib/engine/editing_location.h"
#include "nib/engine/engine_hooks.h"
#include "nib/engine/files/buffer_files.h"
#include "nib/engine/text_buffer.h"

namespace nib::testing {

struct FatalEnd : std::runtime_error {
    explicit FatalEnd(kov::Status s) : std::runtime_error("fatal"), status(s) {}
    kov::Status status;
};

struct FileHooks : EngineHooks {
    std::vector<kov::Status> messages;
    std::vector<std::string> texts;
    void showMessage(kov::Status status) override { messages.push_back(status); }
    void showText(std::string_view text) override { texts.emplace_back(text); }
    void fatalError(kov::Status status) override { throw FatalEnd(status); }
};

class FileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(std::string_view name) const { return folder_ + "/" + std::string(name); }
    void writeFile(std::string_view name, std::string_view bytes) const;
    std::string readFile(std::string_view name) const;
    bool exists(std::string_view name) const;
    // The primary buffer, current, with a window of `lines` rows.
    TextBuffer& mainBuffer(int lines = 5);
    // Every line of the buffer, reading the rest of its input.
    static std::vector<std::string> linesOf(TextBuffer& buffer);
    // Types `text` at the editing location.
    static void type(std::string_view text);

    FileHooks hooks_;
    std::string folder_;
};

}  // namespace nib::testing
