// Channels: numbers, opens and creates, reads and writes at block and byte
// positions, seek, close with a new length or deletion, range locks and
// share modes between two connections.
#include <cerrno>
#include <filesystem>

#include "common/file_status.h"
#include "kovhub/tests/files_fixture.h"

namespace kov::hub::testing {
namespace {

using namespace file_status;

// Builds test data where each byte is a letter picked by its 512-byte block plus the offset modulo
// 7. This lets a read from the wrong block or the wrong offset show up. For example, i = 1030 is
// in block 2, giving 'C', and 1030 % 7 is 1, so the byte is 'D'.
std::string pattern(std::size_t size) {
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('A' + (i / 512) % 26 + (i % 7));
    return text;
}

// Every channel operation checks the number first, then whether it is open.
TEST_F(FilesTest, ChannelNumbersAreCheckedBeforeAnythingElse) {
    // These are the operations that take a channel number in word 1. Each is sent with only that
    // number and a zero third word, so the status can only come from the channel check.
    const FunctionCode channelCodes[] = {FunctionCode::CloseChannel, FunctionCode::BlockRead, FunctionCode::ByteRead,
                                         FunctionCode::BlockWrite,   FunctionCode::ByteWrite, FunctionCode::Seek,
                                         FunctionCode::LockRange,    FunctionCode::UnlockRange,
                                         FunctionCode::ChannelName};
    for (FunctionCode code : channelCodes) {
        SCOPED_TRACE(static_cast<int>(code));
        // 500 and 0xFFFFFFFF are outside the channel numbers and give kInvalidChannel. Channel 3
        // is a valid number that holds no file, so it gives kChannelNotOpen.
        for (auto [channel, expected] : {std::pair{500u, kInvalidChannel}, {0xFFFFFFFFu, kInvalidChannel},
                                         {3u, kChannelNotOpen}}) {
            Request request(code);
            request.word(1, channel).word(3, 0);
            EXPECT_EQ(perform(request), expected) << channel;
        }
    }
    // Open and create check the channel number too. The refused create must not leave Y.TXT
    // behind, which shows the check comes before the file is touched.
    root.file("X.TXT");
    EXPECT_EQ(open(500, "X.TXT"), kInvalidChannel);
    EXPECT_EQ(create(0xFFFFFFFF, "Y.TXT"), kInvalidChannel);
    EXPECT_FALSE(exists("Y.TXT"));
}

// An open that fails leaves the channel's earlier file open on it.
TEST_F(FilesTest, FailedOpenLeavesTheChannelAsItWas) {
    root.file("KEPT.TXT", "kept");
    // The open uses mode 0x01, the read-only mode that WritingAReadOnlyChannelIsDenied shows. A
    // later byte read of 16 at position 0 must still return the four bytes "kept", with extra
    // giving the count 4.
    ASSERT_EQ(open(4, "KEPT.TXT", 0x01), kSuccess);
    EXPECT_EQ(open(4, "MISSING.TXT"), kFileNotFound);
    EXPECT_EQ(create(4, "NOFOLDER\\NEW.TXT"), kBadPath);
    Request read(FunctionCode::ByteRead);
    read.word(1, 4).output(2, 16).word(3, 16).word(4, 0);
    ASSERT_EQ(perform(read), kSuccess);
    EXPECT_EQ(std::string(read.out(2).begin(), read.out(2).begin() + read.extra), "kept");
}

// The confined file system with every open failing with one chosen error.
class FailingOpens final : public HostFileSystem {
public:
    // Passes every call to the real confined file system except open. That lets name resolution
    // and share-table checks run as usual, and only the host open itself fails.
    FailingOpens(HostFileSystem& disk, int error) : disk_(disk), error_(error) {}
    FileErrorKind resolve(std::string_view name, LastLink lastLink, ConfinedName& resolved) override {
        return disk_.resolve(name, lastLink, resolved);
    }
    // Gives back the chosen errno and leaves the descriptor untouched. The open or create then has
    // to turn that error into a status on its own.
    int open(const ConfinedName&, int, unsigned, UniqueFd&) override { return error_; }
    int rename(const ConfinedName& from, const ConfinedName& to, bool replace) override {
        return disk_.rename(from, to, replace);
    }
    int remove(const ConfinedName& name, bool folder) override { return disk_.remove(name, folder); }
    int makeDirectory(const ConfinedName& name) override { return disk_.makeDirectory(name); }
    int enterFolder(const ConfinedName& name) override { return disk_.enterFolder(name); }
    std::optional<FileIdentity> identify(const ConfinedName& name) override { return disk_.identify(name); }
    FileErrorKind metadata(const ConfinedName& name, FileMetadata& metadata) override {
        return disk_.metadata(name, metadata);
    }
    Status openSearch(SearchContext& context, std::string_view path, std::optional<std::string_view> defaultName,
                      std::uint32_t flags) override {
        return disk_.openSearch(context, path, defaultName, flags);
    }
    Status findFirst(std::string_view name, SearchEntry& entry) override { return disk_.findFirst(name, entry); }

private:
    HostFileSystem& disk_;
    int error_;
};

// Whatever makes an open (code 5) or a create (code 6) fail, the channel
// keeps the file it had: a sharing violation with another connection's
// hold, on another file or on the channel's own, included.
TEST_F(FilesTest, EveryFailedOpenOrCreateLeavesTheEarlierFileReadable) {
    root.file("KEPT.TXT", "kept");
    root.file("OTHERS.TXT", "held by the other connection");
    root.folder("DIR");
    // Reads channel 4 from position 0 on the given connection. It succeeds only if the first
    // `extra` bytes are still "kept", which shows the earlier file stayed on the channel.
    auto readsKept = [&](net::ConnectionState& state) {
        Request read(FunctionCode::ByteRead);
        read.word(1, 4).output(2, 16).word(3, 16).word(4, 0);
        return read.perform(operations, state) == kSuccess &&
               std::string(read.out(2).begin(), read.out(2).begin() + read.extra) == "kept";
    };
    auto other = connect();
    // The other connection's create holds OTHERS.TXT alone. Any open or create of it from a
    // different connection therefore meets the share table and gets kAccessDenied.
    ASSERT_EQ(create(1, "OTHERS.TXT", other.get()), kSuccess);  // held alone
    // The open path is driven through FunctionCode::Lookup, and the create path through
    // FunctionCode::Create. Each expected status is picked per path.
    for (FunctionCode code : {FunctionCode::Lookup, FunctionCode::Create}) {
        const bool isCreate = code == FunctionCode::Create;
        SCOPED_TRACE(isCreate ? "create" : "open");
        auto attempt = [&](std::string_view name, net::Operations& through, net::ConnectionState& state) {
            Request request(code);
            request.word(1, 4).text(2, name);
            return request.perform(through, state);
        };
        // Failures of the name and of the share table, on the real disk.
        struct NameCase {
            const char* name;
            Status open, create;
        };
        for (auto [name, openStatus, createStatus] :
             {NameCase{"MISSING.TXT", kFileNotFound, kSuccess}, NameCase{"NOFOLDER\\X.TXT", kBadPath, kBadPath},
              NameCase{"OTHER::X.TXT", kBadPath, kBadPath}, NameCase{"DIR", kAccessDenied, kAccessDenied},
              NameCase{"OTHERS.TXT", kAccessDenied, kAccessDenied}}) {
            SCOPED_TRACE(name);
            // Each case gets a fresh connection with KEPT.TXT on channel 4, so no hold or channel
            // state carries over from an earlier case.
            auto state = connect();
            ASSERT_EQ(open(4, "KEPT.TXT", 0, state.get()), kSuccess);
            const Status expected = isCreate ? createStatus : openStatus;
            // A create of MISSING.TXT succeeds and replaces the channel's file, so there is no
            // failure to check on that path.
            if (expected == kSuccess) continue;
            EXPECT_EQ(attempt(name, operations, *state), expected);
            EXPECT_TRUE(readsKept(*state));
        }
        // The channel's own file, shared with another connection: the create
        // is tried again without the channel's hold, fails all the same, and
        // the channel holds the file as before (a create elsewhere is refused).
        {
            auto state = connect();
            auto sharer = connect();
            ASSERT_EQ(open(4, "KEPT.TXT", 0, state.get()), kSuccess);
            // The sharer's read-only open on its channel 2 makes KEPT.TXT shared. An exclusive
            // create of it from the first connection is therefore refused, even though the refused
            // file is that channel's own.
            ASSERT_EQ(open(2, "KEPT.TXT", 0x01, sharer.get()), kSuccess);
            if (isCreate) {
                EXPECT_EQ(attempt("KEPT.TXT", operations, *state), kAccessDenied);
            }
            EXPECT_TRUE(readsKept(*state));
            // Ending the sharer closes its channels. A create of KEPT.TXT from it is still
            // refused, which shows the first connection's channel kept its hold after the failed
            // create.
            operations.endConnection(*sharer);
            EXPECT_EQ(create(2, "KEPT.TXT", sharer.get()), kAccessDenied);
        }
        // Every error the host's open can give, through its status.
        struct HostCase {
            int error;
            Status open, create;
        };
        // The host errno for each case and the status expected for open and for create. EIO is the
        // one case where they differ: kFileNotFound for an open, kCreateFailed for a create.
        for (auto [error, openStatus, createStatus] :
             {HostCase{ENOENT, kFileNotFound, kFileNotFound}, HostCase{ENOTDIR, kBadPath, kBadPath},
              HostCase{EMFILE, kTooManyOpenFiles, kTooManyOpenFiles}, HostCase{EACCES, kAccessDenied, kAccessDenied},
              HostCase{EBUSY, kAccessDenied, kAccessDenied}, HostCase{EAGAIN, kAccessDenied, kAccessDenied},
              HostCase{EBADF, kInvalidChannel, kInvalidChannel}, HostCase{EMLINK, kDirectoryFull, kDirectoryFull},
              HostCase{ENOSPC, kDiskFull, kDiskFull}, HostCase{EIO, kFileNotFound, kCreateFailed}}) {
            SCOPED_TRACE(error);
            FailingOpens failing(disk, error);
            // These operations share the drive, share and range tables with `operations` and
            // differ only in the file system. KEPT.TXT, opened through `operations`, is held in
            // the same share table the failing attempt consults.
            FileOperations failingOperations{FileServices{drives, events, jobs, shares, ranges, failing}};
            auto state = connect();
            ASSERT_EQ(open(4, "KEPT.TXT", 0, state.get()), kSuccess);
            EXPECT_EQ(attempt("KEPT.TXT", failingOperations, *state), isCreate ? createStatus : openStatus);
            EXPECT_TRUE(readsKept(*state));
        }
    }
}

TEST_F(FilesTest, BlockReadAtABlockAndThenOnFromTheChannelPosition) {
    const std::string content = pattern(4096);
    root.file("DATA.BIN", content);
    ASSERT_EQ(open(1, "C:\\data.bin"), kSuccess);

    Request read(FunctionCode::BlockRead);
    // Word 4 is the block number, so block 2 of 512 bytes starts at byte 1024. That is why the
    // expected data is content.substr(1024, 512).
    read.word(1, 1).output(2, 512).word(3, 512).word(4, 2);
    ASSERT_EQ(perform(read), kSuccess);
    EXPECT_EQ(read.extra, 512u);
    EXPECT_EQ(std::string(read.out(2).begin(), read.out(2).end()), content.substr(1024, 512));

    // Flag 0x02 reads on from the channel position, which the first block read left at 1536,
    // instead of using word 4.
    Request next(FunctionCode::BlockRead, 0x02);
    next.word(1, 1).output(2, 512).word(3, 512).word(4, 0);
    ASSERT_EQ(perform(next), kSuccess);
    EXPECT_EQ(std::string(next.out(2).begin(), next.out(2).end()), content.substr(1536, 512));

    Request seek(FunctionCode::Seek);
    // The seek moves to byte 10 from origin 0. The byte read with 0x02 that follows has no
    // position word and so starts at 10.
    seek.word(1, 1).word(2, 10).word(3, 0);
    ASSERT_EQ(perform(seek), kSuccess);
    Request bytes(FunctionCode::ByteRead, 0x02);
    bytes.word(1, 1).output(2, 5).word(3, 5);
    ASSERT_EQ(perform(bytes), kSuccess);
    EXPECT_EQ(std::string(bytes.out(2).begin(), bytes.out(2).end()), content.substr(10, 5));
}

TEST_F(FilesTest, ReadsAtTheEndAndOfNothing) {
    // The file is 512 bytes, so block 1 and byte 512 both begin exactly at its end.
    root.file("FIVE.BIN", pattern(512));
    ASSERT_EQ(open(0, "FIVE.BIN", 0x01), kSuccess);
    struct Case {
        FunctionCode code;
        std::uint32_t size, position;
        Status status;
        std::uint32_t count;
    } cases[] = {
        {FunctionCode::BlockRead, 512, 1, kEndOfFile, 0},  // block 1 begins at the end
        {FunctionCode::ByteRead, 100, 512, kEndOfFile, 0},
        {FunctionCode::ByteRead, 0, 0, kSuccess, 0},        // nothing asked, nothing wrong
        {FunctionCode::ByteRead, 100, 500, kSuccess, 12},   // only what is there
    };
    for (const Case& c : cases) {
        Request read(c.code);
        // The buffer is always 512 bytes, so only the size word and the position vary. A read of
        // 100 at 500 is cut to the 12 bytes left, and extra reports that count.
        read.word(1, 0).output(2, 512).word(3, c.size).word(4, c.position);
        EXPECT_EQ(perform(read), c.status) << c.size << " at " << c.position;
        EXPECT_EQ(read.extra, c.count);
    }
}

// The size word never makes an operation reach past a buffer of the frame.
TEST_F(FilesTest, TransfersStayInsideTheirBuffers) {
    root.file("BIG.BIN", pattern(2048));
    ASSERT_EQ(open(2, "BIG.BIN"), kSuccess);
    Request read(FunctionCode::ByteRead);
    // The size word asks for 1000 bytes, but the output buffer holds 100. The count, and so the
    // bytes read, stop at 100.
    read.word(1, 2).output(2, 100).word(3, 1000).word(4, 0);
    ASSERT_EQ(perform(read), kSuccess);
    EXPECT_EQ(read.extra, 100u);

    Request write(FunctionCode::ByteWrite);
    // The 10 bytes are sent without a terminating NUL. Only those 10 are written over the start of
    // the file despite the size word of 1000, and bytes from 10 on keep their pattern.
    write.word(1, 2).text(2, "0123456789", false).word(3, 1000).word(4, 0);
    ASSERT_EQ(perform(write), kSuccess);
    EXPECT_EQ(write.extra, 10u);
    EXPECT_EQ(fileContent("BIG.BIN"), "0123456789" + pattern(2048).substr(10));
}

// A plain value where the operation needs a buffer is refused; 0 means absent.
TEST_F(FilesTest, PlainWordsWhereBuffersBelongAreRefused) {
    root.file("X.TXT", "abc");
    ASSERT_EQ(open(1, "X.TXT"), kSuccess);
    Request name(FunctionCode::Lookup);
    // Word 2 carries a plain value where the name buffer belongs, so the request is not served at
    // all. The same happens for a read's or a write's data buffer.
    name.word(1, 2).word(2, 0x1000);
    EXPECT_EQ(perform(name), net::kNotServed);
    Request read(FunctionCode::ByteRead);
    read.word(1, 1).word(2, 0x2000).word(3, 3);
    EXPECT_EQ(perform(read), net::kNotServed);
    Request write(FunctionCode::ByteWrite);
    write.word(1, 1).word(2, 0x2000).word(3, 3);
    EXPECT_EQ(perform(write), net::kNotServed);
    EXPECT_EQ(fileContent("X.TXT"), "abc");

    Request absentLength(FunctionCode::Lookup);
    // Words 3 and 4 set to 0 count as absent buffers, not as plain values in a buffer's place, so
    // the lookup succeeds.
    absentLength.word(1, 2).text(2, "X.TXT").word(3, 0).word(4, 0);
    EXPECT_EQ(perform(absentLength), kSuccess);
}

TEST_F(FilesTest, LookupGivesLengthAttributesAndMergedName) {
    root.file("DATA/REPORT.TXT", "twelve bytes");
    Request lookup(FunctionCode::Lookup);
    // The name "report" is merged with the default C:\DATA\*.TXT to reach REPORT.TXT. Output 4
    // receives the length, and output 5 receives attribute items up to the 200 bytes that word 6
    // allows.
    lookup.word(1, 7).text(2, "report").text(3, "C:\\DATA\\*.TXT").output(4, 4).output(5, 200).word(6, 200);
    ASSERT_EQ(perform(lookup), kSuccess);
    EXPECT_EQ(lookup.outWord(4), 12u);
    // Selector 0: item 4 (size) is the fourth item.
    EXPECT_EQ(lookup.outWord(5, 3 * 8) & 0xFFFF, 4u);
    EXPECT_EQ(lookup.outWord(5, 3 * 8 + 4), 12u);

    Request name(FunctionCode::ChannelName);
    name.word(1, 7).output(2, 64);
    ASSERT_EQ(perform(name), kSuccess);
    EXPECT_EQ(name.outText(2), "C:\\DATA\\REPORT.TXT");

    Request shortName(FunctionCode::ChannelName);
    // The 5-byte buffer, prefilled with 0xEE, takes four characters of the name plus the NUL. The
    // cut is therefore "C:\D".
    shortName.word(1, 7).output(2, 5, 0xEE);
    ASSERT_EQ(perform(shortName), kSuccess);
    EXPECT_EQ(shortName.outText(2), "C:\\D");  // cut, with its NUL inside the buffer

    ASSERT_FALSE(events.lines.empty());
    // The lookup's event shows the name as given, with the default name in parentheses after it.
    EXPECT_EQ(events.lines.front().text, "Lookup channel 7 name report(C:\\DATA\\*.TXT)");
    EXPECT_EQ(events.lines.front().eventClass, net::event_class::kMiscellaneous);
}

TEST_F(FilesTest, NamesAreReadToTheEndOfTheirBufferWithoutANul) {
    root.file("PLAIN.TXT", "x");
    Request lookup(FunctionCode::Lookup);
    lookup.word(1, 1).text(2, "PLAIN.TXT", false);
    EXPECT_EQ(perform(lookup), kSuccess);
}

TEST_F(FilesTest, EventsOfReadsAndWritesAreOfTheInputOutputClass) {
    ASSERT_EQ(create(4, "LOG.BIN"), kSuccess);
    Request write(FunctionCode::BlockWrite);
    // Word 4 is block 2, so the three bytes land at 1024 to 1026 and the new file grows to 1027
    // bytes. The create's event shows "(null)" because it had no default name.
    write.word(1, 4).text(2, "abc", false).word(3, 3).word(4, 2);
    ASSERT_EQ(perform(write), kSuccess);
    ASSERT_EQ(events.lines.size(), 2u);
    EXPECT_EQ(events.lines[0].text, "Create channel 4 name LOG.BIN((null))");
    EXPECT_EQ(events.lines[1].text, "Bwrite channel 4 size 3 position 2");
    EXPECT_EQ(events.lines[1].eventClass, net::event_class::kInputOutput);
    EXPECT_EQ(fileContent("LOG.BIN").size(), 1024u + 3);
}

// The cases run in order on one channel, so each starts where the last left the position. It goes
// 100, then 100 − 40 = 60 from the current position, then 1000 − 10 = 990 from the end.
TEST_F(FilesTest, SeekFromEachOrigin) {
    root.file("S.BIN", pattern(1000));
    ASSERT_EQ(open(1, "S.BIN"), kSuccess);
    struct Case {
        std::int32_t offset;
        std::uint32_t origin;
        Status status;
        std::uint32_t position;
    } cases[] = {
        {100, 0, kSuccess, 100},
        {-40, 1, kSuccess, 60},
        {-10, 2, kSuccess, 990},
        {-1, 0, kCreateFailed, 990},  // before the start: refused, position kept
        {0, 3, kBadSeekOrigin, 990},
    };
    for (const Case& c : cases) {
        Request seek(FunctionCode::Seek);
        // Output 4, prefilled with 0, receives the position the seek reaches.
        seek.word(1, 1).word(2, static_cast<std::uint32_t>(c.offset)).word(3, c.origin).output(4, 4, 0);
        EXPECT_EQ(perform(seek), c.status) << c.offset << " from " << c.origin;
        // A seek of 0 from origin 1, the current position, reports where the channel is without
        // moving it. This checks that refused seeks kept 990.
        Request where(FunctionCode::Seek);
        where.word(1, 1).word(2, 0).word(3, 1).output(4, 4);
        ASSERT_EQ(perform(where), kSuccess);
        EXPECT_EQ(where.outWord(4), c.position);
    }
}

TEST_F(FilesTest, CloseSetsTheLengthOrDeletesTheFile) {
    root.file("LONG.BIN", pattern(1000));
    ASSERT_EQ(open(1, "LONG.BIN"), kSuccess);
    Request shorten(FunctionCode::CloseChannel);
    // Word 2 is the length the file gets as it is closed, so the 1000-byte file ends at 100 bytes.
    shorten.word(1, 1).word(2, 100);
    ASSERT_EQ(perform(shorten), kSuccess);
    EXPECT_EQ(std::filesystem::file_size(root.at("LONG.BIN")), 100u);

    ASSERT_EQ(open(1, "LONG.BIN"), kSuccess);
    // Flag 0x01 deletes the file as the channel closes. After that the channel holds nothing, so a
    // second close gives kChannelNotOpen.
    Request remove(FunctionCode::CloseChannel, 0x01);
    remove.word(1, 1);
    ASSERT_EQ(perform(remove), kSuccess);
    EXPECT_FALSE(exists("LONG.BIN"));

    Request again(FunctionCode::CloseChannel);
    again.word(1, 1);
    EXPECT_EQ(perform(again), kChannelNotOpen);

    // A read-only channel cannot set a length, but is closed all the same.
    root.file("RO.BIN", "abc");
    ASSERT_EQ(open(2, "RO.BIN", 0x01), kSuccess);
    Request readOnly(FunctionCode::CloseChannel);
    // The read-only channel refuses the new length of 1 with kAccessDenied. It is still closed, as
    // the following kChannelNotOpen shows, and the file keeps all three bytes.
    readOnly.word(1, 2).word(2, 1);
    EXPECT_EQ(perform(readOnly), kAccessDenied);
    EXPECT_EQ(perform(again.word(1, 2)), kChannelNotOpen);
    EXPECT_EQ(fileContent("RO.BIN"), "abc");
}

// An open on a channel that holds a file closes that file first: the second
// create of the same file would otherwise meet the first one's exclusive hold.
TEST_F(FilesTest, OpeningAnOpenChannelClosesItsFileFirst) {
    // Each create or open on channel 9 drops the earlier file first. The channel table ends with a
    // single open channel.
    ASSERT_EQ(create(9, "SAME.TXT"), kSuccess);
    EXPECT_EQ(create(9, "SAME.TXT"), kSuccess);
    EXPECT_EQ(open(9, "SAME.TXT"), kSuccess);
    auto& files = static_cast<FileConnection&>(*connection);
    EXPECT_EQ(files.channels.openCount(), 1u);
}

TEST_F(FilesTest, OpenFailuresAreMappedByKind) {
    root.folder("DIR");
    EXPECT_EQ(open(1, "MISSING.TXT"), kFileNotFound);
    EXPECT_EQ(open(1, "NOFOLDER\\X.TXT"), kBadPath);
    EXPECT_EQ(open(1, "DIR"), kAccessDenied);
    EXPECT_EQ(create(1, "DIR"), kAccessDenied);
    EXPECT_EQ(create(1, "NOFOLDER\\X.TXT"), kBadPath);
    // A name with "::" in it is refused as a bad path rather than looked up.
    EXPECT_EQ(open(1, "OTHER::X.TXT"), kBadPath);
}

TEST_F(FilesTest, WritingAReadOnlyChannelIsDenied) {
    root.file("R.TXT", "keep");
    ASSERT_EQ(open(1, "R.TXT", 0x01), kSuccess);
    Request write(FunctionCode::ByteWrite);
    write.word(1, 1).text(2, "x", false).word(3, 1);
    EXPECT_EQ(perform(write), kAccessDenied);
    // A channel from create cannot be read: the byte read on it is refused just as the write to
    // the read-only channel is.
    ASSERT_EQ(create(2, "W.TXT"), kSuccess);
    Request read(FunctionCode::ByteRead);
    read.word(1, 2).output(2, 4).word(3, 4);
    EXPECT_EQ(perform(read), kAccessDenied);
    EXPECT_EQ(fileContent("R.TXT"), "keep");
}

TEST_F(FilesTest, RangeLocksConflictBetweenConnections) {
    root.file("SHARED.DAT", pattern(1000));
    auto other = connect();
    ASSERT_EQ(open(1, "SHARED.DAT"), kSuccess);
    ASSERT_EQ(open(1, "SHARED.DAT", 0, other.get()), kSuccess);

    Request lock(FunctionCode::LockRange);
    // The lock covers bytes 100 to 149. Output 7 is prefilled with 0xEE so the 0 that must come
    // back shows it was written.
    lock.word(1, 1).word(2, 100).word(3, 50).output(7, 4, 0xEE);
    ASSERT_EQ(perform(lock), kSuccess);
    EXPECT_EQ(lock.outWord(7), 0u);

    Request otherLock(FunctionCode::LockRange);
    // Bytes 120 to 129 overlap the first connection's lock, so the other connection cannot lock
    // them.
    otherLock.word(1, 1).word(2, 120).word(3, 10);
    EXPECT_EQ(otherLock.perform(operations, *other), kLockFailed);
    Request otherWrite(FunctionCode::ByteWrite);
    // The write covers bytes 140 and 141, inside the lock, so it is refused. The read of bytes 0
    // to 9 below lies outside the lock and succeeds.
    otherWrite.word(1, 1).text(2, "zz", false).word(3, 2).word(4, 140);
    EXPECT_EQ(otherWrite.perform(operations, *other), kAccessDenied);
    Request otherRead(FunctionCode::ByteRead);
    otherRead.word(1, 1).output(2, 10).word(3, 10).word(4, 0);
    EXPECT_EQ(otherRead.perform(operations, *other), kSuccess);  // outside the range

    Request unlock(FunctionCode::UnlockRange);
    unlock.word(1, 1).word(2, 100).word(3, 50);
    ASSERT_EQ(perform(unlock), kSuccess);
    // After the unlock, the very same request that failed before is granted.
    EXPECT_EQ(otherLock.perform(operations, *other), kSuccess);
}

TEST_F(FilesTest, ExclusiveCreateAndSharedOpensMeetInTheShareTable) {
    root.file("ONE.DAT", "data");
    auto other = connect();
    ASSERT_EQ(open(1, "ONE.DAT"), kSuccess);
    // A mode-0 open by one connection and a read-only open by the other may share the file. A
    // create by the other is refused and must not have truncated the data.
    ASSERT_EQ(open(1, "ONE.DAT", 0x01, other.get()), kSuccess);  // sharing allowed
    EXPECT_EQ(create(2, "ONE.DAT", other.get()), kAccessDenied);
    EXPECT_EQ(fileContent("ONE.DAT"), "data");  // a refused create leaves the data alone

    ASSERT_EQ(create(3, "TWO.DAT"), kSuccess);
    // TWO.DAT is held alone by the create on channel 3. Only after endConnection releases it may
    // the other connection open it.
    EXPECT_EQ(open(2, "TWO.DAT", 0, other.get()), kAccessDenied);
    operations.endConnection(*connection);  // closes every channel
    EXPECT_EQ(open(2, "TWO.DAT", 0, other.get()), kSuccess);
}

// A file that a create holds alone can be neither deleted nor renamed by
// another channel; a shared open allows both.
TEST_F(FilesTest, DeleteAndRenameAskTheShareTable) {
    auto other = connect();
    ASSERT_EQ(create(1, "HELD.DAT"), kSuccess);
    Request remove(FunctionCode::Delete);
    remove.text(1, "HELD.DAT");
    // While the create's exclusive hold stands, delete and rename from another connection are
    // refused. Renaming another file onto HELD.DAT is refused too, and HELD.DAT survives.
    EXPECT_EQ(remove.perform(operations, *other), kCannotDelete);
    Request move(FunctionCode::Rename);
    move.text(1, "HELD.DAT").text(3, "C:\\MOVED.DAT");
    EXPECT_EQ(move.perform(operations, *other), kRenameImpossible);
    Request over(FunctionCode::Rename);
    root.file("OTHER.DAT", "o");
    over.text(1, "OTHER.DAT").text(3, "C:\\HELD.DAT");
    EXPECT_EQ(over.perform(operations, *other), kRenameImpossible);
    EXPECT_TRUE(exists("HELD.DAT"));

    root.file("SHARED.DAT", "s");
    // A plain open holds SHARED.DAT in a shared way, so the other connection may rename it.
    ASSERT_EQ(open(2, "SHARED.DAT"), kSuccess);
    Request shared(FunctionCode::Rename);
    shared.text(1, "SHARED.DAT").text(3, "C:\\RENAMED.DAT");
    EXPECT_EQ(shared.perform(operations, *other), kSuccess);
}

}  // namespace
}  // namespace kov::hub::testing
