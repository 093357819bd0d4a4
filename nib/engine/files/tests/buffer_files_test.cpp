// Editing, including and writing files through buffers: lazy reading,
// byte-identical saves, backups, temporary names, refusals that keep the
// original file whole, devices, delete and rename.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "nib/engine/display/message_codes.h"
#include "nib/engine/files/tests/file_fixture.h"
#include "nib/engine/interrupt.h"
#include "nib/engine/navigation.h"

namespace nib::testing {
namespace {

using Lines = std::vector<std::string>;

// The fixture's helpers: shown searches every status recorded in hooks_.messages, so a code shown
// before later ones still counts; edit opens a file of the fixture folder in the main buffer with
// a window of `windowLines` lines.
class BufferFilesTest : public FileTest {
protected:
    bool shown(kov::Status status) const {
        return std::find(hooks_.messages.begin(), hooks_.messages.end(), status) != hooks_.messages.end();
    }
    TextBuffer& edit(std::string_view name, int windowLines = 5) {
        TextBuffer& buffer = mainBuffer(windowLines);
        // EXPECT rather than ASSERT: a failed open is reported, but the test goes on with the
        // buffer it got.
        EXPECT_EQ(openForEditing(buffer, path(name), true, false), kov::kSuccess);
        return buffer;
    }
};

TEST_F(BufferFilesTest, OpeningReadsOneWindowAndTheRestAsTheLocationMoves) {
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
    writeFile("long.txt", text);
    TextBuffer& buffer = edit("long.txt", 5);
    // Only the window's 5 of the 100 lines are read at open, and the input stays open for the
    // rest.
    EXPECT_EQ(buffer.lineCount, 5);
    EXPECT_TRUE(buffer.has(TextBuffer::kInputOpen));
    EXPECT_FALSE(buffer.has(TextBuffer::kModified));
    EXPECT_EQ(std::string(location().record->view()), "line 1");
    const LastRecord last = lastRecord(buffer);
    EXPECT_EQ(last.lines, 100);
    EXPECT_EQ(std::string(last.record->view()), "line 100");
}

TEST_F(BufferFilesTest, FilesOfEitherLineEndAreSavedByteForByte) {
    // Four shapes: LF with a last line lacking its end, CRLF throughout, one LF line, and a bare
    // CR inside a CRLF line.
    const char* files[] = {"a\nb\n\nlast", "a\r\nb\r\n\r\nlast\r\n", "one\n", "A\rB\r\n"};
    for (const char* bytes : files) {
        resetTextModel();
        writeFile("same.txt", bytes);
        TextBuffer& buffer = edit("same.txt", 2);
        ASSERT_EQ(writeBuffer(buffer), kov::kSuccess);
        // Only the first file changes: its last line "last" has no line end and gets the file's
        // LF. In "A\rB\r\n" the first line end is CRLF, so the bare CR stays inside the record and
        // comes back as it was.
        const std::string expected = std::string(bytes) == "a\nb\n\nlast" ? "a\nb\n\nlast\n" : bytes;
        EXPECT_EQ(readFile("same.txt"), expected);
        // The backup holds the bytes the file had before the save.
        EXPECT_EQ(readFile("same.BAK"), bytes);
    }
}

// Every line read is written back, whatever ends the file and wherever the
// first window and the read blocks end: before, a last empty line read with
// the first window took the end line's place and was left out.
TEST_F(BufferFilesTest, TheLastLinesOfEveryFileShapeAreKeptAcrossWindowsAndBlocks) {
    // Shapes that end in empty lines, in a line of one space, or with no line end at all, alone or
    // after other lines.
    const char* const shapes[] = {
        "x\n\n", "a\r\n\r\n\r\n", "\n", "\r\n\r\n", "x\n\n\n\n", "x\n \n", "last", "\n\nlast",
    };
    constexpr int kWindow = 5;
    const auto lines = [](int count, std::size_t length, const char* lineEnd) {
        std::string text;
        for (int i = 0; i < count; ++i) text += std::string(length, 'f') + lineEnd;
        return text;
    };
    std::vector<std::string> fillers;  // the lines before the shape
    // Filler line counts around the window of 5 (0, 3, 4, 5, 6 and 15), each with LF and with
    // CRLF, so the shape falls before, at and after the first window's end.
    for (const int count : {0, kWindow - 2, kWindow - 1, kWindow, kWindow + 1, 3 * kWindow}) {
        fillers.push_back(lines(count, 3, "\n"));
        fillers.push_back(lines(count, 3, "\r\n"));
    }
    // The shape starting just before, at and just after a read block's end.
    for (const long shift : {-2L, -1L, 0L, 1L}) {
        std::string filler = lines(60, 1000, "\n");
        // 60 lines of 1000 'f' and an LF make 60060 bytes; the 'g' line then pads the filler to
        // 65536 + shift bytes with its LF. For a shift of 0 that is 65536 - 60060 - 1 = 5475 g's,
        // so the shape starts exactly at byte 65536.
        filler += std::string(static_cast<std::size_t>(65536 + shift) - filler.size() - 1, 'g') + "\n";
        fillers.push_back(filler);
    }
    for (const std::string shape : shapes) {
        for (const std::string& filler : fillers) {
            const std::string original = filler + shape;
            // The first line end decides the file's; a last line without one
            // gets it.
            const std::size_t lf = original.find('\n');
            // An LF at offset 0 or without a CR before it means LF; a file with no LF at all, such
            // as "last" with no filler, is expected back with CRLF.
            const bool lfOnly = lf != std::string::npos && (lf == 0 || original[lf - 1] != '\r');
            const std::string lineEnd = lfOnly ? "\n" : "\r\n";
            // The typed "z" goes before the first byte. The detected line end is added only when
            // the original does not already end with it: "x\n\n" keeps its bytes, and "\n\nlast"
            // gains a final "\n".
            const std::string expected = "z" + original + (original.ends_with(lineEnd) ? "" : lineEnd);
            resetTextModel();
            resetTemporaryCounter();
            writeFile("shape.txt", original);
            TextBuffer& buffer = edit("shape.txt", kWindow);
            type("z");
            ASSERT_EQ(writeBuffer(buffer, true), kov::kSuccess);
            EXPECT_EQ(readFile("shape.txt"), expected)
                << "shape " << ::testing::PrintToString(shape) << " after " << filler.size() << " bytes";
        }
    }
}

TEST_F(BufferFilesTest, RecordCountsAndEmptyFiles) {
    writeFile("empty.txt", "");
    TextBuffer& buffer = edit("empty.txt");
    // An empty file is shown as empty at open, and writing it reports 0 records and leaves it at
    // zero bytes.
    EXPECT_TRUE(shown(msg::kInputFileEmpty));
    ASSERT_EQ(writeBuffer(buffer), kov::kSuccess);
    EXPECT_EQ(hooks_.texts.back(), path("empty.txt") + " 0 records");
    EXPECT_EQ(readFile("empty.txt"), "");

    resetTextModel();
    TextBuffer& fresh = edit("new.txt");
    // A missing file opens as a new one; since nothing existed before, the write makes no .BAK.
    EXPECT_TRUE(shown(msg::kFileDoesNotExist));
    type("hello");
    ASSERT_EQ(writeBuffer(fresh), kov::kSuccess);
    EXPECT_EQ(hooks_.texts.back(), path("new.txt") + " 1 record");
    EXPECT_EQ(readFile("new.txt"), "hello\n");  // new files get LF
    EXPECT_FALSE(exists("new.BAK"));
    // With an 80-character name the message keeps 57 of its characters before " 2 records", 67 in
    // all; with the last argument true only the count is shown.
    EXPECT_EQ(recordCountMessage(std::string(80, 'n'), 2, false), std::string(57, 'n') + " 2 records");
    EXPECT_EQ(recordCountMessage("name", 2, true), " 2 records");
}

TEST_F(BufferFilesTest, TemporaryNamesSkipExistingFilesAndRunOut) {
    writeFile("t.txt", "x\n");
    writeFile("t.001", "someone's");
    TextBuffer& buffer = edit("t.txt");
    ASSERT_FALSE(hooks_.texts.empty());
    // t.001 already exists, so the open passes over it, takes t.002 for its output and tells what
    // it ignored.
    EXPECT_EQ(hooks_.texts.back(), "Possible editor temp files .001 to .1 were ignored");
    EXPECT_TRUE(exists("t.002"));
    EXPECT_EQ(readFile("t.001"), "someone's");
    // Cancelling removes the buffer's own temporary t.002 and leaves the other file's t.001
    // untouched.
    ASSERT_EQ(cancelOutput(buffer), kov::kSuccess);
    EXPECT_FALSE(exists("t.002"));

    resetTextModel();
    resetTemporaryCounter();
    // Extensions u.001 to u.997 are all taken before the open, and the open then runs out of
    // temporary names.
    for (int i = 1; i <= 997; ++i) {
        char extension[16];
        std::snprintf(extension, sizeof extension, "u.%03d", i);
        writeFile(extension, "");
    }
    TextBuffer& full = mainBuffer();
    try {
        openForEditing(full, path("u.txt"), true, false);
        // Reached only when openForEditing returns instead of ending through FatalEnd.
        ADD_FAILURE() << "no fatal end";
    } catch (const FatalEnd& end) {
        EXPECT_EQ(end.status, msg::kOutOfTempExtensions);
    }
}

TEST_F(BufferFilesTest, PermissionBitsAndSymbolicLinksAreKept) {
    writeFile("run.sh", "echo hi\n");
    ::chmod(path("run.sh").c_str(), 0755);
    ASSERT_EQ(::symlink("run.sh", path("link.sh").c_str()), 0);
    // Editing goes through the symbolic link: afterwards the link is still a link, the target
    // keeps its 0755 bits and its new text, and the backup is named after the target, run.BAK.
    TextBuffer& buffer = edit("link.sh");
    type("# ");
    ASSERT_EQ(writeBuffer(buffer), kov::kSuccess);
    struct stat info {};
    ASSERT_EQ(::lstat(path("link.sh").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::stat(path("run.sh").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_EQ(readFile("run.sh"), "# echo hi\n");
    EXPECT_EQ(readFile("run.BAK"), "echo hi\n");
}

// A private file's text is never readable by others while it is edited: the
// temporary output is its owner's alone until it is complete, then takes the
// original's bits; the backup keeps them; a new file gets the umask's.
TEST_F(BufferFilesTest, APrivateFileStaysPrivateWhileItIsEdited) {
    // The umask is fixed at 022 so that the new file's bits below are known; the old mask is put
    // back at the end.
    const mode_t previous = ::umask(022);
    const auto modeOf = [this](std::string_view name) {
        struct stat info {};
        EXPECT_EQ(::stat(path(name).c_str(), &info), 0) << name;
        return info.st_mode & 07777;
    };
    writeFile("SECRET", "password\n");
    ::chmod(path("SECRET").c_str(), 0600);
    TextBuffer& buffer = edit("SECRET");
    ASSERT_TRUE(exists("SECRET.001"));
    EXPECT_EQ(modeOf("SECRET.001"), 0600u);
    type("new ");
    ASSERT_EQ(writeBuffer(buffer), kov::kSuccess);
    EXPECT_EQ(modeOf("SECRET"), 0600u);
    EXPECT_EQ(modeOf("SECRET.BAK"), 0600u);

    writeFile("shared.txt", "text\n");
    ::chmod(path("shared.txt").c_str(), 0664);
    resetTextModel();
    resetTemporaryCounter();
    TextBuffer& shared = edit("shared.txt");
    // The temporary output is 0600 even for a 0664 file, and the written file gets 0664 back.
    EXPECT_EQ(modeOf("shared.001"), 0600u);
    ASSERT_EQ(writeBuffer(shared), kov::kSuccess);
    EXPECT_EQ(modeOf("shared.txt"), 0664u);

    resetTextModel();
    TextBuffer& fresh = edit("fresh.txt");
    type("x");
    ASSERT_EQ(writeBuffer(fresh), kov::kSuccess);
    // A new file's bits come from the 022 umask set above, giving 0644.
    EXPECT_EQ(modeOf("fresh.txt"), 0644u);
    ::umask(previous);
}

TEST_F(BufferFilesTest, CutLinesAreNeverWrittenOverTheirFile) {
    // Both lengths are cut to kMaxRecordLength; the first lies within one 64 KiB transfer buffer,
    // the second needs refills.
    for (const std::size_t length : {std::size_t{40000}, std::size_t{100 * 1024}}) {
        resetTextModel();
        hooks_.messages.clear();
        const std::string original = "short\n" + std::string(length, 'q') + "\nend\n";
        writeFile("wide.txt", original);
        TextBuffer& buffer = edit("wide.txt");
        EXPECT_EQ(linesOf(buffer).size(), 3u);
        // The write over the input file is refused, the file keeps its bytes and no backup is
        // made.
        EXPECT_EQ(writeBuffer(buffer), msg::kRecordsTruncated);
        EXPECT_EQ(readFile("wide.txt"), original);
        EXPECT_FALSE(exists("wide.BAK"));
        // Another name may take the cut text.
        EXPECT_EQ(writeBufferTo(buffer, path("copy.txt")), kov::kSuccess);
        // "short\n" is 6 bytes, the cut line kMaxRecordLength and its LF, then "end\n" is 4.
        EXPECT_EQ(readFile("copy.txt").size(), 6 + kMaxRecordLength + 1 + 4u);
        EXPECT_EQ(readFile("wide.txt"), original);
    }
}

TEST_F(BufferFilesTest, AFailedWriteLeavesTheOriginalAndBackupAlone) {
    std::string original;
    // 20000 lines of 15 bytes make 300000 bytes, far past the 1000-byte file size limit set below.
    for (int i = 0; i < 20000; ++i) original += "a line of text\n";
    writeFile("big.txt", original);
    writeFile("big.BAK", "old backup");
    TextBuffer& buffer = edit("big.txt");
    // The file size limit makes the writes fail, for root as for anyone.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct sigaction ignore {};
    struct sigaction before {};
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the
    // process.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &before);
    struct rlimit small = saved;
    small.rlim_cur = 1000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const kov::Status status = writeBuffer(buffer);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &before, nullptr);
    EXPECT_NE(status, kov::kSuccess);
    EXPECT_EQ(readFile("big.txt"), original);
    EXPECT_EQ(readFile("big.BAK"), "old backup");
    // The failed output leaves no big.001 behind.
    EXPECT_FALSE(exists("big.001"));
    EXPECT_TRUE(buffer.has(TextBuffer::kOutputOpen));  // a fresh temporary file for the next try
    // Nothing was typed, so the retry writes the same bytes back.
    ASSERT_EQ(writeBuffer(buffer), kov::kSuccess);
    EXPECT_EQ(readFile("big.txt"), original);
}

TEST_F(BufferFilesTest, BreakStopsAWriteAndLeavesTheOriginalAlone) {
    std::string original;
    for (int i = 0; i < 10000; ++i) original += "line\n";
    writeFile("long.txt", original);
    writeFile("long.BAK", "old backup");
    TextBuffer& buffer = edit("long.txt");
    type("x");
    // A break pending before the write starts.
    userInterrupt() = true;
    EXPECT_EQ(writeBuffer(buffer), msg::kAbortedByUser);
    EXPECT_FALSE(userInterrupt());  // taken by the write
    EXPECT_EQ(readFile("long.txt"), original);
    EXPECT_EQ(readFile("long.BAK"), "old backup");
    EXPECT_FALSE(exists("long.001"));
    // The typed "x" is still in the buffer, so the second write saves it in front of the original
    // text.
    ASSERT_EQ(writeBuffer(buffer), kov::kSuccess);
    EXPECT_EQ(readFile("long.txt"), "x" + original);
}

TEST_F(BufferFilesTest, AFileChangedOnDiskIsWrittenOnlyWhenAskedTwice) {
    writeFile("shared.txt", "mine\n");
    TextBuffer& buffer = edit("shared.txt");
    // The file is rewritten after the open with other text and another size.
    writeFile("shared.txt", "theirs, longer\n");
    EXPECT_EQ(writeBuffer(buffer), msg::kSomebodyEditing);
    EXPECT_EQ(readFile("shared.txt"), "theirs, longer\n");
    // The same write asked a second time goes through and replaces their text.
    EXPECT_EQ(writeBuffer(buffer), kov::kSuccess);
    EXPECT_EQ(readFile("shared.txt"), "mine\n");
}

TEST_F(BufferFilesTest, ReadOnlyOpensNoOutputAndBadFilesAreNotNew) {
    writeFile("view.txt", "v\n");
    TextBuffer& buffer = mainBuffer();
    // Opened with both flags true, the file has input but no output file.
    ASSERT_EQ(openForEditing(buffer, path("view.txt"), true, true), kov::kSuccess);
    EXPECT_TRUE(buffer.has(TextBuffer::kInputOpen));
    EXPECT_FALSE(buffer.has(TextBuffer::kOutputOpen));
    EXPECT_EQ(linesOf(buffer), Lines{"v"});

    resetTextModel();
    TextBuffer& folder = mainBuffer();
    // A directory is refused, and no output name is set for it.
    EXPECT_EQ(openForEditing(folder, folder_, true, false), msg::kDirectoryFile);
    EXPECT_FALSE(folder.has(TextBuffer::kOutputOpen));
    EXPECT_TRUE(folder.outputFileName.empty());
}

TEST_F(BufferFilesTest, TheNullDeviceTakesTheTextAndMakesNoBackup) {
    // The relative names below then resolve inside the fixture folder, where exists looks.
    ASSERT_EQ(::chdir(folder_.c_str()), 0);
    TextBuffer& buffer = mainBuffer();
    ASSERT_EQ(openForEditing(buffer, "NUL", true, false), kov::kSuccess);
    type("gone");
    EXPECT_EQ(writeBuffer(buffer), kov::kSuccess);
    EXPECT_FALSE(exists("NUL"));
    EXPECT_FALSE(exists("NUL.BAK"));
    resetTextModel();
    TextBuffer& console = mainBuffer();
    EXPECT_EQ(openForEditing(console, "CON", true, false), kov::kSuccess);
    EXPECT_FALSE(console.has(TextBuffer::kOutputOpen));
    // CON opens without an output file and the output's open failure is shown.
    EXPECT_TRUE(shown(msg::kOpenFailureOutput));
}

TEST_F(BufferFilesTest, IncludeInsertsAtTheLocationOrBecomesLazyInput) {
    writeFile("part.txt", "one\ntwo\n");
    TextBuffer& buffer = mainBuffer();
    type("[]");
    // The location sits between "[" and "]", so the included lines are split in there: "[one" and
    // "two]".
    location().offset = 1;
    ASSERT_EQ(includeFile(path("part.txt")), kov::kSuccess);
    EXPECT_EQ(linesOf(buffer), (Lines{"[one", "two]"}));
    EXPECT_TRUE(buffer.has(TextBuffer::kModified));

    resetTextModel();
    // In an empty buffer with a one-line window the file becomes the buffer's lazy input: one line
    // read, the buffer unmodified, and linesOf still yields both lines.
    TextBuffer& empty = mainBuffer(1);
    ASSERT_EQ(includeFile(path("part.txt")), kov::kSuccess);
    EXPECT_TRUE(empty.has(TextBuffer::kInputOpen));
    EXPECT_FALSE(empty.has(TextBuffer::kModified));
    EXPECT_EQ(empty.lineCount, 1);
    EXPECT_EQ(linesOf(empty), (Lines{"one", "two"}));
}

TEST_F(BufferFilesTest, DeleteAndRenameReportWhatStoppedThem) {
    writeFile("a.txt", "a");
    writeFile("b.txt", "b");
    // Renaming onto an existing name is refused and b.txt keeps its bytes.
    EXPECT_EQ(renameFile(path("a.txt"), path("b.txt"), ""), msg::kNoWriteAccess);
    EXPECT_EQ(readFile("b.txt"), "b");
    EXPECT_EQ(renameFile(path("a.txt"), path("c.txt"), ""), kov::kSuccess);
    EXPECT_EQ(readFile("c.txt"), "a");
    EXPECT_EQ(deleteFile(path("c.txt"), ""), kov::kSuccess);
    // A second delete of the same file finds nothing to delete.
    EXPECT_EQ(deleteFile(path("c.txt"), ""), msg::kFileDoesNotExist);
    // A fresh main buffer has no input file to close.
    EXPECT_EQ(closeInput(mainBuffer()), msg::kNoCurrentInputFile);
}

}  // namespace
}  // namespace nib::testing
