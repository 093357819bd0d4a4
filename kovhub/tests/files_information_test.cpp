// File and disk information by name, device information and job information.
#include <unistd.h>

#include "common/file_status.h"
#include "kovhub/tests/files_fixture.h"

namespace kov::hub::testing {
namespace {

using namespace file_status;

// The value of the first item of an item list.
std::uint32_t firstItemValue(Request& request, std::size_t n) { return request.outWord(n, 4); }
// Takes the low 16 bits of the list's first word. If the operation wrote nothing there, this reads
// 0xEEEE from the fill that Request::output lays down.
std::uint32_t firstItemCode(Request& request, std::size_t n) { return request.outWord(n) & 0xFFFF; }

TEST_F(FilesTest, FileInformationByName) {
    root.file("DATA/REPORT.TXT", "0123456789");
    root.file("DATA/ZZ.TXT", "longer content");
    // In the wildcard cases the code half reads 0 while the value keeps its fill. For a missing
    // name or a bare root, both halves keep the fill. So each failure case shows how much of the
    // list was written.
    struct Case {
        const char* name;
        const char* defaultName;  // nullptr: none
        std::uint32_t selector;
        Status status;
        std::uint32_t item, value;
    } cases[] = {
        {"C:\\DATA\\REPORT.TXT", nullptr, 4, kSuccess, 4, 10},
        {"report", "C:\\DATA\\*.TXT", 6, kSuccess, 6, 10},
        {"", "C:\\DATA\\Z*.TXT", 4, kSuccess, 4, 14},  // the default's wildcard finds the first match
        {"C:\\DATA", nullptr, 10, kSuccess, 10, 1},
        {"*.TXT", nullptr, 4, kWildcardInName, 0, 0xEEEEEEEE},
        {"C:\\DATA\\R?PORT.TXT", nullptr, 4, kWildcardInName, 0, 0xEEEEEEEE},
        {"C:\\DATA\\NONE.TXT", nullptr, 4, kFileNotFound, 0xEEEE, 0xEEEEEEEE},
        {"C:\\", nullptr, 17, kSuccess, 17, 512},  // disk information
        {"C:\\DATA", nullptr, 20, kSuccess, 20, 0xEEEEEEEE},  // unknown attribute item: code only
        {"C:\\", nullptr, 4, kFileNotFound, 0xEEEE, 0xEEEEEEEE},  // a root is no entry
    };
    // Each case gets a fresh request: a 64-byte list buffer with a matching size word, and the
    // selector in word 5. Argument 2 is bound only when a case gives a default name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Request request(FunctionCode::Information);
        request.text(1, c.name).output(3, 64).word(4, 64).word(5, c.selector);
        if (c.defaultName != nullptr) request.text(2, c.defaultName);
        EXPECT_EQ(perform(request), c.status);
        EXPECT_EQ(firstItemCode(request, 3), c.item);
        EXPECT_EQ(firstItemValue(request, 3), c.value);
    }
}

// With modifier 0x01, selector 0 and a lower-case drive name, the answer is four items with codes
// 16 to 19.
TEST_F(FilesTest, DiskInformationSelectors) {
    Request all(FunctionCode::Information, 0x01);
    all.text(1, "c:").output(3, 64).word(4, 64).word(5, 0);
    ASSERT_EQ(perform(all), kSuccess);
    // Items are 8 bytes apart, a code word then a value word. For example, i = 2 reads offset 16
    // and expects code 18.
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(all.outWord(3, 8 * i) & 0xFFFF, 16 + i);

    Request unknown(FunctionCode::Information, 0x01);
    // The same modifier with selector 5 is refused. Q: is not in the drive table, so its name is a
    // bad path.
    unknown.text(1, "C:").output(3, 64).word(4, 64).word(5, 5);
    EXPECT_EQ(perform(unknown), kItemNotKnown);
    Request unmapped(FunctionCode::Information);
    unmapped.text(1, "Q:").output(3, 64).word(4, 64).word(5, 16);
    EXPECT_EQ(perform(unmapped), kBadPath);
}

// The size word never makes an answer longer than the buffer, nor the other way round.
TEST_F(FilesTest, AttributeListsStayInsideTheSizeAskedFor) {
    root.file("F.TXT", "x");
    Request request(FunctionCode::Information);
    // The buffer is 64 bytes but the size word says 20. Bytes 20 to 63 must still hold 0xEE
    // afterwards.
    request.text(1, "F.TXT").output(3, 64).word(4, 20).word(5, 0);
    ASSERT_EQ(perform(request), kSuccess);
    for (std::size_t i = 20; i < 64; ++i) EXPECT_EQ(request.out(3)[i], 0xEE) << i;
}

// Word 1 = 5 asks for device information: word 2 is the item and argument 6 the device name. The
// last two cases refuse the answer in both directions, once when the size word is too small and
// once when the real buffer is.
TEST_F(FilesTest, DeviceInformationItems) {
    struct Case {
        std::uint32_t item, bufferSize, sizeWord;
        Status status;
        std::uint32_t value;
    } cases[] = {
        {1, 4, 4, kSuccess, 1},     {6, 4, 4, kSuccess, 400},   {9, 4, 4, kSuccess, 3},
        {11, 4, 4, kSuccess, 30},   {12, 8, 8, kSuccess, 15},   {13, 4, 4, kSuccess, 0},
        {19, 4, 4, kSuccess, 0},    {20, 4, 4, kItemNotKnown, 0xEEEEEEEE},
        {0, 4, 4, kItemNotKnown, 0xEEEEEEEE},
        {6, 4, 2, kOutputTooSmall, 0xEEEEEEEE},  // the node's size word
        {6, 2, 8, kOutputTooSmall, 0},           // the buffer it really sent (checked by size only)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Request request(FunctionCode::DeviceOrJobInformation);
        request.word(1, 5).word(2, c.item).output(3, c.bufferSize).word(4, c.sizeWord).text(6, "TTA0:");
        EXPECT_EQ(perform(request), c.status);
        // outWord reads four bytes, so the 2-byte buffer case is never read back and its value
        // column goes unused.
        if (c.bufferSize >= 4) {
            EXPECT_EQ(request.outWord(3), c.value);
        }
    }
    // The first case, item 1, logged the first event line.
    EXPECT_EQ(events.lines.front().text, "Get device info 1 for TTA0:");
}

// Word 1 = 1 asks for job information about job 200 (word 5). The buffer is 32 bytes, but the size
// word is 7.
TEST_F(FilesTest, JobInformationItems) {
    struct Case {
        std::uint32_t item;
        Status status;
        std::optional<std::uint32_t> number;
        const char* text;
    } cases[] = {
        {11, kSuccess, {}, "TTA0:"},  {61, kSuccess, {}, "Windows"}, {26, kSuccess, {}, "CPU"},
        {1, kSuccess, {}, ""},         {18, kSuccess, {}, "second"},  // the title, cut to the size word
        {8, kSuccess, 200, nullptr},   {2, kSuccess, 50, nullptr},    {16, kSuccess, 999, nullptr},
        {56, kSuccess, 0x0FFFFFFF, nullptr}, {71, kSuccess, 100, nullptr}, {3, kSuccess, 0, nullptr},
        {103, kSuccess, 0, nullptr},   {37, kItemNotKnown, {}, nullptr},   {92, kItemNotKnown, {}, nullptr},
        {104, kItemNotKnown, {}, nullptr}, {0, kItemNotKnown, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Request request(FunctionCode::DeviceOrJobInformation);
        // The title "second job" cut to 7 bytes is "second" plus its NUL. The NUL is what stops
        // outText before the 0xEE fill.
        request.word(1, 1).word(2, c.item).output(3, 32).word(4, 7).word(5, 200);
        EXPECT_EQ(perform(request), c.status);
        if (c.number) {
            EXPECT_EQ(request.outWord(3), *c.number);
        }
        if (c.text != nullptr) {
            EXPECT_EQ(request.outText(3), c.text);
        }
    }
    // Sixteen requests in one connection took the job list only once.
    EXPECT_EQ(jobs.snapshots, 1);
    EXPECT_EQ(events.lines.front().text, "Get job info 11");
}

// Walking by index sees one snapshot; running off its end drops it, and the
// next walk takes a fresh one.
TEST_F(FilesTest, JobsWalkedByIndexAndByNumber) {
    // Modifier 0x04 with word 1 = 2 walks the jobs by the index in word 5, and item 8 reads back a
    // job number.
    auto walk = [&](std::uint32_t index) {
        Request request(FunctionCode::DeviceOrJobInformation, 0x04);
        request.word(1, 2).word(2, 8).output(3, 4).word(5, index);
        Status status = perform(request);
        return std::pair{status, request.outWord(3)};
    };
    EXPECT_EQ(walk(0), (std::pair{kSuccess, 100u}));
    // The job added here stays unseen by walk(1), which still uses the two-job snapshot taken by
    // walk(0).
    jobs.jobs.push_back({300, "late"});
    EXPECT_EQ(walk(1), (std::pair{kSuccess, 200u}));
    // Index 2 is past the old snapshot's end, which drops it. The same call again takes a fresh
    // three-job snapshot and finds 300, hence two snapshots in all.
    EXPECT_EQ(walk(2).first, kJobIndexBeyondEnd);
    EXPECT_EQ(walk(2), (std::pair{kSuccess, 300u}));
    EXPECT_EQ(jobs.snapshots, 2);

    Request byNumber(FunctionCode::DeviceOrJobInformation);
    // Word 1 = 4 looks a job up by number. 12345 is in neither list.
    byNumber.word(1, 4).word(2, 8).output(3, 4).word(5, 12345);
    EXPECT_EQ(perform(byNumber), kNoSuchJob);

    Request subCode(FunctionCode::DeviceOrJobInformation);
    subCode.word(1, 6);
    EXPECT_EQ(perform(subCode), kSubCodeNotKnown);
}

// Runs against the real process list rather than FixedJobs, and looks for this test process by its
// own pid.
TEST(ProcessJobs, TheServerItselfIsAJob) {
    std::vector<Job> jobs = processJobs().snapshot();
    auto self = std::find_if(jobs.begin(), jobs.end(), [](const Job& job) { return job.number == static_cast<std::uint32_t>(::getpid()); });
    ASSERT_NE(self, jobs.end());
    EXPECT_FALSE(self->title.empty());
}

}  // namespace
}  // namespace kov::hub::testing
