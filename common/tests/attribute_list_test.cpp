/*
 * Tests the item-list writers against bytes built by items(). Each item is a two-byte code, a
 * count byte of 1, a zero byte and a four-byte value, all little-endian, and a list ends with four
 * zero bytes. The fixture sets the time zone to UTC and gives a 70000-byte file a known
 * modification time, so the date and time items have fixed values. write() fills its buffer with
 * 0xAA first, so any byte the writer leaves alone shows.
 */
#include "common/attribute_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "common/disk_information.h"
#include "common/file_status.h"
#include "common/host_file_info.h"
#include "temp_folder.h"

namespace kov {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes of an item list written from (code, value) pairs, end mark included.
Bytes items(std::initializer_list<std::pair<std::uint16_t, std::uint32_t>> list) {
    Bytes bytes;
    for (auto [code, value] : list) {
        for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<std::uint8_t>(code >> (8 * i)));
        bytes.push_back(1);
        bytes.push_back(0);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    // These four zero bytes are the end mark that every expected list carries.
    bytes.insert(bytes.end(), 4, 0);
    return bytes;
}

class AttributeListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        std::string path = tree.file("REPORT.TXT", std::string(70000, 'x'));
        // 2021-03-04 05:06:07.5 UTC
        struct timespec times[2] = {{1614834367, 500000000}, {1614834367, 500000000}};
        // Both the access time and the modification time are set to the same instant.
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        ASSERT_EQ(readFileMetadata(path, file), FileErrorKind::None);
    }

    Bytes write(const FileMetadata& metadata, std::uint32_t selector, std::size_t size,
                ItemListResult* result = nullptr) {
        Bytes buffer(size, 0xAA);
        ItemListResult written = writeAttributeList(buffer, metadata, selector);
        if (result != nullptr) *result = written;
        return buffer;
    }

    testing::TempFolder tree;
    FileMetadata file;
};

// The date holds the year in the high 16 bits and the month and the day in the two low bytes.
constexpr std::uint32_t kDate = 2021 * 65536 + 3 * 256 + 4;
// The time is in milliseconds since midnight; the half second of the timestamp is not counted.
constexpr std::uint32_t kTime = 5 * 3600000 + 6 * 60000 + 7 * 1000;

TEST_F(AttributeListTest, SelectorZeroWritesEveryItemInItsOrder) {
    ItemListResult result;
    // Twelve items of 8 bytes plus the 4-byte end mark fill exactly 100 bytes.
    Bytes expected = items({{1, kDate}, {2, kTime}, {3, 0x7F7F}, {4, 70000}, {5, 0}, {6, 70000}, {7, 0}, {8, 0},
                            {10, 0}, {25, 1}, {30, 0}, {29, 0}});
    EXPECT_EQ(write(file, 0, 100, &result), expected);
    EXPECT_EQ(result.bytesWritten, 100u);
    EXPECT_TRUE(result.complete);
}

TEST_F(AttributeListTest, SingleSelectorsAndUnknownItems) {
    FileMetadata folder;
    folder.directory = true;
    folder.hidden = true;
    folder.readOnly = true;
    folder.lastWriteSeconds = file.lastWriteSeconds;
    EXPECT_EQ(write(file, 1, 12), items({{1, kDate}}));
    EXPECT_EQ(write(file, 2, 12), items({{2, kTime}}));
    EXPECT_EQ(write(folder, 10, 12), items({{10, 1}}));
    // The folder's flags make item 29 nonzero, where the plain file gives 0.
    EXPECT_EQ(write(folder, 29, 12), items({{29, 0x13}}));
    EXPECT_EQ(write(folder, 8, 12), items({{8, 1}}));

    // Item 9 is not in the table: code and count, the value word untouched.
    Bytes unknown = items({{9, 0xAAAAAAAA}});
    EXPECT_EQ(write(file, 9, 12), unknown);
}

TEST_F(AttributeListTest, NeverWritesBeyondTheBuffer) {
    struct Case {
        std::size_t size;
        std::size_t written;
        bool complete;
    } cases[] = {
        {0, 0, false}, {7, 0, false}, {8, 8, false}, {99, 96, false}, {100, 100, true}, {120, 100, true},
    };
    Bytes full = write(file, 0, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ItemListResult result;
        Bytes buffer = write(file, 0, c.size, &result);
        EXPECT_EQ(result.bytesWritten, c.written);
        EXPECT_EQ(result.complete, c.complete);
        // Every byte past bytesWritten must still be 0xAA, which shows that the writer touched
        // nothing beyond what it reported.
        for (std::size_t i = 0; i < c.size; ++i) ASSERT_EQ(buffer[i], i < c.written ? full[i] : 0xAA) << i;
    }
}

TEST(DiskInformation, WritesTheSelectedItems) {
    DiskSpace space{8, 512, 1000, 5000};
    struct Case {
        std::uint32_t selector;
        Bytes expected;
    } cases[] = {
        {0, items({{16, 8 * 512 * 1000}, {17, 512}, {18, 8}, {19, 5000}})},
        {16, items({{16, 8 * 1000 / 512 * 512}})},
        {17, items({{17, 512}})},
        {18, items({{18, 8}})},
        {19, items({{19, 5000}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        Bytes buffer(c.expected.size());
        ItemListResult result;
        EXPECT_EQ(writeDiskInformation(buffer, space, c.selector, result), kSuccess);
        EXPECT_EQ(buffer, c.expected);
        EXPECT_TRUE(result.complete);
    }
    Bytes buffer(40, 0xAA);
    ItemListResult result;
    // An unknown selector, and a file item such as 1, is refused with kItemNotKnown and leaves the
    // buffer untouched.
    EXPECT_EQ(writeDiskInformation(buffer, space, 20, result), file_status::kItemNotKnown);
    EXPECT_EQ(writeDiskInformation(buffer, space, 1, result), file_status::kItemNotKnown);
    EXPECT_EQ(buffer, Bytes(40, 0xAA));
    EXPECT_EQ(result.bytesWritten, 0u);
}

TEST(DiskInformation, LargeDisksReadAsTheLargestCountNotAWrappedOne) {
    // 8 × 512 × 2000000 is 8192000000 bytes, which is above 2^32 - 1, so the value must stop at
    // 0xFFFFFFFF rather than wrap.
    DiskSpace big{8, 512, 2000000, 4000000};  // about 8 GB free
    Bytes buffer(12);
    ItemListResult result;
    ASSERT_EQ(writeDiskInformation(buffer, big, 0, result), kSuccess);
    // Bytes 4 to 7 are the first item's value word, after its code, count and zero byte.
    EXPECT_EQ(Bytes(buffer.begin() + 4, buffer.begin() + 8), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(result.complete);  // 12 bytes hold the first item only
}

TEST(DiskInformation, DriveLetterIsTheFirstCharacter) {
    // The letter comes back upper-case. An empty name, or one whose first character is no letter,
    // reads as drive C.
    EXPECT_EQ(driveLetterOfName("d:\\data"), 'D');
    EXPECT_EQ(driveLetterOfName("E"), 'E');
    EXPECT_EQ(driveLetterOfName("\\data"), 'C');
    EXPECT_EQ(driveLetterOfName(""), 'C');
}

}  // namespace
}  // namespace kov
