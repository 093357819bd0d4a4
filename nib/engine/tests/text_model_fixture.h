// A fresh text model for each test: empty pool, no buffers, recording hooks,
// and helpers to build buffers from lines and read them back.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "nib/engine/editing_location.h"
#include "nib/engine/engine_hooks.h"
#include "nib/engine/text_buffer.h"

namespace nib::testing {

// Thrown by the fake fatal error so a test sees the editor "end".
struct FatalEnd : std::runtime_error {
    explicit FatalEnd(kov::Status s) : std::runtime_error("fatal"), status(s) {}
    kov::Status status;
};

struct RecordingHooks : EngineHooks {
    int menuRebuilds = 0;
    std::vector<std::string> titlesRefreshed;
    std::vector<std::string> promptBound;
    void rebuildBufferMenus() override { ++menuRebuilds; }
    void refreshTitle(TextBuffer& b) override { titlesRefreshed.emplace_back(b.nameView()); }
    void bindPromptWindow(TextBuffer& b) override { promptBound.emplace_back(b.nameView()); }
    void fatalError(kov::Status status) override { throw FatalEnd(status); }
};

// Lines handed out one per read, as a file would.
struct ScriptedInput : InputRecords {
    explicit ScriptedInput(std::deque<std::string> lines, int* reads = nullptr) : lines(std::move(lines)), reads(reads) {}
    bool readRecord(std::string& text) override {
        if (reads != nullptr) ++*reads;
        if (lines.empty()) return false;
        text = lines.front();
        lines.pop_front();
        return true;
    }
    std::deque<std::string> lines;
    int* reads;
};

class TextModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetTextModel();
        setEngineHooks(&recorded);
    }
    void TearDown() override {
        setEngineHooks(nullptr);
        resetTextModel();
    }

    // A buffer holding exactly `lines` (no end-of-buffer line after them).
    static TextBuffer* bufferWith(std::string_view name, const std::vector<std::string>& lines);
    // Makes `buffer` current at (line, offset).
    static void goTo(TextBuffer* buffer, LineNumber line, std::uint16_t offset);
    static std::vector<std::string> linesOf(const TextBuffer* buffer);

    RecordingHooks recorded;
};

}  // namespace nib::testing
