/*
 * Gives each file test a fresh text model, recording hooks, default file settings, a reset
 * temporary counter and a new empty folder, and undoes the hooks and model at the end. The helpers
 * write, read and probe files by name inside that folder. They also build the startup buffer and
 * collect a buffer's lines through nextRecord, so any unread input is pulled in while collecting.
 */
#include "nib/engine/files/tests/file_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "nib/engine/navigation.h"
#include "nib/engine/text_operations.h"

namespace nib::testing {

void FileTest::SetUp() {
    resetTextModel();
    setEngineHooks(&hooks_);
    fileSettings() = {};
    resetTemporaryCounter();
    const char* base = std::getenv("TMPDIR");
    // TMPDIR is used only when it is set and not empty; mkdtemp replaces the six X's in place, so
    // the pattern has to stay a writable string until it is copied into folder_.
    std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/nibfiles-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
}

void FileTest::TearDown() {
    setEngineHooks(nullptr);
    resetTextModel();
    std::error_code ignored;
    // Owner permissions are restored first so that a test which made the folder unreadable or
    // unwritable still lets remove_all delete it; both errors are ignored.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(folder_, ignored);
}

void FileTest::writeFile(std::string_view name, std::string_view bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string FileTest::readFile(std::string_view name) const {
    std::ifstream in(path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FileTest::exists(std::string_view name) const {
    struct stat info {};
    // lstat does not follow a symbolic link, so a dangling link still counts as existing.
    return ::lstat(path(name).c_str(), &info) == 0;
}

TextBuffer& FileTest::mainBuffer(int lines) {
    TextBuffer* buffer = createStartupBuffers(true);
    buffer->windowLines = lines;
    return *buffer;
}

std::vector<std::string> FileTest::linesOf(TextBuffer& buffer) {
    std::vector<std::string> lines;
    for (Record* r = buffer.topRecord; r != nullptr; r = nextRecord(buffer, r)) {
        // The end-of-buffer record is a marker rather than a line of text, so it is left out.
        if (!r->isEndOfBuffer()) lines.emplace_back(r->view());
    }
    return lines;
}

void FileTest::type(std::string_view text) {
    EditingLocation& here = location();
    Record* record = here.record;
    ASSERT_EQ(insertText(text, here.offset, false, record), kov::kSuccess);
    here.buffer->flags |= TextBuffer::kModified;
}

}  // namespace nib::testing
