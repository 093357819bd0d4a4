/*
 * Checks the varint encoding and the tag-length-value records that RecordWriter builds and
 * RecordReader reads. It also checks record files, in which each record follows a four-byte
 * length. Malformed records must read as having no field, and a cut or oversized file must give
 * only the whole records before the fault. Saving over a file keeps its permissions and leaves no
 * temporary file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "common/record.h"
#include "common/record_file.h"

namespace kov {
namespace {

// For a single record, buildRecordFile adds only its length: a 14-byte record gets the prefix 0x0E
// 0x00 0x00 0x00, lowest byte first.
Bytes withLength(const Bytes& record) { return buildRecordFile({record}); }

TEST(Varint, EncodesSevenBitGroupsLowFirst) {
    struct Case { std::uint64_t value; Bytes bytes; };
    // Each byte holds seven bits of the value, lowest first, with 0x80 set while more bytes
    // follow. For 300 (0x12C), the low seven bits 0x2C plus 0x80 make 0xAC, and 300 >> 7 = 2 ends
    // it. The largest value needs ten bytes, the last holding only the top bit.
    const Case cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x80, 0x01}},
        {300, {0xAC, 0x02}},
        {0xFFFFFFFFFFFFFFFFull, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
    };
    for (const Case& c : cases) {
        Bytes out;
        appendVarint(out, c.value);
        EXPECT_EQ(out, c.bytes) << c.value;
        // pos must end just after the varint, so the next read starts at the next field.
        std::size_t pos = 0;
        EXPECT_EQ(readVarint(out, pos), c.value);
        EXPECT_EQ(pos, out.size());
    }
}

TEST(Varint, RejectsTruncatedAndOverlongInput) {
    // These fail: an empty input, a continuation byte with nothing after it, a tenth byte with
    // more than the one bit still free, and an eleventh byte.
    const Bytes bad[] = {
        {},
        {0x80},
        {0xFF, 0xFF},
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x02},  // 65 bits
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00},
    };
    for (const Bytes& bytes : bad) {
        std::size_t pos = 0;
        EXPECT_FALSE(readVarint(bytes, pos));
        // A failed read leaves pos where it was.
        EXPECT_EQ(pos, 0u);
    }
}

// The byte layouts that stored files of the suite depend on.
TEST(Record, KnownLayouts) {
    // Each field is its tag, a length and its bytes; an empty text still writes its tag with
    // length 0, and finish adds the 0x00 end mark.
    Bytes site = RecordWriter().text(10, "x").text(11, "h").text(12, "").text(13, "").integer(14, 1).finish();
    EXPECT_EQ(withLength(site), (Bytes{0x0E, 0x00, 0x00, 0x00, 0x0A, 0x01, 0x78, 0x0B, 0x01, 0x68, 0x0C, 0x00,
                                       0x0D, 0x00, 0x0E, 0x01, 0x01, 0x00}));

    // Integers take as few bytes as hold them, lowest first: 0 still takes one byte, 300 takes
    // 0x2C 0x01, and 0xFFFFFFFB takes four.
    Bytes config = RecordWriter().integer(10, 1).integer(11, 0).integer(12, 300).integer(13, 0xFFFFFFFB).finish();
    EXPECT_EQ(config, (Bytes{0x0A, 0x01, 0x01, 0x0B, 0x01, 0x00, 0x0C, 0x02, 0x2C, 0x01, 0x0D, 0x04, 0xFB, 0xFF,
                             0xFF, 0xFF, 0x00}));

    Bytes trusted = RecordWriter().integer(12, 2).integer(13, 0x0100000A).finish();  // 10.0.0.1
    EXPECT_EQ(trusted, (Bytes{0x0C, 0x01, 0x02, 0x0D, 0x04, 0x0A, 0x00, 0x00, 0x01, 0x00}));
    EXPECT_EQ(RecordWriter().integer(13, 0x0000000A).finish(), (Bytes{0x0D, 0x01, 0x0A, 0x00}));  // 10.0.0.0
}

TEST(Record, ReaderFindsFieldsAndAcceptsAnyIntegerLength) {
    Bytes hash(32, 0xAB);
    Bytes record = RecordWriter().text(10, "smith").bytes(11, hash).integer(13, 0x12345678).finish();
    RecordReader reader(record);
    EXPECT_EQ(reader.text(10), "smith");
    // field returns a view of the bytes; the ASSERT stops the test before a missing field would be
    // dereferenced.
    ASSERT_TRUE(reader.field(11));
    EXPECT_EQ(Bytes(reader.field(11)->begin(), reader.field(11)->end()), hash);
    EXPECT_EQ(reader.integer(13), 0x12345678u);
    // A missing field reads as nothing, and integerOr0 turns that into 0.
    EXPECT_FALSE(reader.integer(12));
    EXPECT_EQ(reader.integerOr0(12), 0u);

    // Lengths other than the writer's: 2 bytes, 6 bytes (extra bytes ignored), 0 bytes.
    EXPECT_EQ(RecordReader(Bytes{0x0C, 0x02, 0x01, 0x02, 0x00}).integer(12), 0x0201u);
    // Here only the first four bytes count, lowest first, so 1, 2, 3, 4 give 0x04030201 and 5, 6
    // are ignored.
    EXPECT_EQ(RecordReader(Bytes{0x0C, 0x06, 1, 2, 3, 4, 5, 6, 0x00}).integer(12), 0x04030201u);
    EXPECT_EQ(RecordReader(Bytes{0x0C, 0x00, 0x00}).integer(12), 0u);
}

TEST(Record, MalformedRecordsReadAsNotFound) {
    const Bytes bad[] = {
        {0x0A, 0x05, 'a', 'b'},            // length runs past the record
        {0x0B, 0x01, 'q', 0x0A, 0x80},     // tag varint cut off before the wanted field
        {0x8A},                            // tag cut off
        {0x0B, 0x01, 'q', 0x00, 0x0A, 0x01, 'z'},  // wanted field lies after the end mark
        {0x0B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x0A, 0x00},
    };
    // Each of these reads as if field 10 were absent, without reading past the given bytes.
    for (const Bytes& record : bad) EXPECT_FALSE(RecordReader(record).field(10));
}

TEST(RecordFile, TruncationAtEveryLengthKeepsWholeRecords) {
    std::vector<Bytes> records = {RecordWriter().text(10, "first").finish(),
                                  RecordWriter().text(10, "second").integer(12, 7).finish()};
    Bytes file = buildRecordFile(records);
    // The first record ends after its own four-byte length and its bytes.
    std::size_t firstEnd = 4 + records[0].size();
    for (std::size_t cut = 0; cut <= file.size(); ++cut) {
        auto parsed = parseRecordFile(ByteView(file.data(), cut), 512);
        // A cut keeps only the records that lie whole before it: none before firstEnd, one from
        // there on, and both only at the very end.
        std::size_t expected = cut == file.size() ? 2 : cut >= firstEnd ? 1 : 0;
        ASSERT_EQ(parsed.size(), expected) << "cut at " << cut;
        for (std::size_t i = 0; i < parsed.size(); ++i) EXPECT_EQ(parsed[i], records[i]);
    }
}

TEST(RecordFile, OversizedLengthStopsReading) {
    Bytes file = buildRecordFile({Bytes(600, 1), Bytes{0}});
    // A 600-byte length over the 512 limit stops reading, so even the small record after it is
    // lost.
    EXPECT_TRUE(parseRecordFile(file, 512).empty());
    Bytes huge = {0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    // A length of 0xFFFFFFFF is over the 1 << 30 limit, so nothing is read, although the file
    // holds only five bytes.
    EXPECT_TRUE(parseRecordFile(huge, 1u << 30).empty());
}

TEST(RecordFile, SaveThenLoadAndMissingFile) {
    std::string dir = ::testing::TempDir();
    // The process id keeps runs that happen at the same time from sharing one file.
    std::string path = dir + "/records-" + std::to_string(::getpid()) + ".dat";
    std::vector<Bytes> records = {RecordWriter().text(10, "a").finish(), RecordWriter().integer(12, 2).finish()};
    // saveRecordFile gives 0 on success and a nonzero value on failure, as the last check shows.
    ASSERT_EQ(saveRecordFile(path, records), 0);
    EXPECT_EQ(loadRecordFile(path, 512), records);
    // A replaced file keeps its permissions, and no temporary file is left.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_EQ(saveRecordFile(path, records), 0);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(path + "."), std::string::npos) << entry.path();
    ::unlink(path.c_str());
    // A missing file loads as no records.
    EXPECT_TRUE(loadRecordFile(path, 512).empty());
    EXPECT_NE(saveRecordFile(dir + "/no-such-folder/x.dat", records), 0);
}

}  // namespace
}  // namespace kov
