/*
 * Checks how Configuration turns its four settings into a byte record and reads them back. It
 * covers the default record; records with out-of-range, reordered, garbage or cut fields; and
 * saving and loading through a file of which only the first 512 bytes are read. Each case is
 * compared through Words, which gathers the four settings so that one equality covers them all.
 */
#include <gtest/gtest.h>

#include <string>

#include "kovhub/log/configuration.h"
#include "log_test_support.h"

namespace kov::hub {
namespace {

using testing::TemporaryDirectory;

struct Words {
    bool accounting;
    bool fileLogging;
    std::int32_t capacity;
    std::uint32_t mask;
    bool operator==(const Words&) const = default;
};

Words wordsOf(const Configuration& c) { return {c.accounting(), c.fileLogging(), c.storageCapacity(), c.eventClassMask()}; }

// The settings a fresh Configuration has, and what an empty or unreadable record leaves.
constexpr Words kDefaults = {true, false, 300, 0xFFFFFFFB};

TEST(Configuration, DefaultRecordBytes) {
    // The record a fresh Configuration writes, compared byte for byte, so any change to its
    // encoding shows here.
    const Bytes expected = {0x0A, 0x01, 0x01, 0x0B, 0x01, 0x00, 0x0C, 0x02, 0x2C, 0x01,
                            0x0D, 0x04, 0xFB, 0xFF, 0xFF, 0xFF, 0x00};
    Configuration configuration;
    EXPECT_EQ(configuration.record(), expected);
    EXPECT_EQ(wordsOf(configuration), kDefaults);
}

TEST(Configuration, RecordsRead) {
    struct Case {
        const char* what;
        Bytes record;
        Words words;
    };
    // Worked from the cases: any nonzero value of tags 10 and 11 reads as on. Capacity is held to
    // 42..5000, with 10 giving 42 and 9999 giving 5000. 0xFFFFFFFF reads as a negative capacity
    // and also gives 42.
    const Case cases[] = {
        {"only tag 12 = 100", RecordWriter().integer(12, 100).finish(), {true, false, 100, 0xFFFFFFFB}},
        {"tags 10 and 11 read as 0 or 1", RecordWriter().integer(10, 5).integer(11, 0x100).finish(),
         {true, true, 300, 0xFFFFFFFB}},
        {"switches off, mask 0", RecordWriter().integer(10, 0).integer(11, 0).integer(13, 0).finish(),
         {false, false, 300, 0}},
        {"capacity below the bounds", RecordWriter().integer(12, 10).finish(), {true, false, 42, 0xFFFFFFFB}},
        {"capacity above the bounds", RecordWriter().integer(12, 9999).finish(), {true, false, 5000, 0xFFFFFFFB}},
        {"negative capacity", RecordWriter().integer(12, 0xFFFFFFFF).finish(), {true, false, 42, 0xFFFFFFFB}},
        {"no end mark, fields in any order", {0x0D, 0x01, 0x0F, 0x0A, 0x01, 0x00}, {false, false, 300, 0x0F}},
        {"empty", {}, kDefaults},
        {"garbage", {0xFF, 0xFF, 0xFF}, kDefaults},
    };
    for (const Case& c : cases) {
        Configuration configuration;
        configuration.setAccounting(false);  // a read starts from the defaults
        configuration.setStorageCapacity(1000);
        configuration.loadRecord(c.record);
        EXPECT_EQ(wordsOf(configuration), c.words) << c.what;
    }
}

TEST(Configuration, CutRecordKeepsTheWholeFieldsBeforeTheCut) {
    Configuration changed;
    changed.setAccounting(false);
    changed.setFileLogging(true);
    changed.setStorageCapacity(1000);
    changed.setEventClassMask(0x0F);
    const Bytes record = changed.record();
    const std::size_t fieldEnds[] = {3, 6, 10, 13};  // where fields 10, 11, 12, 13 end
    // Every prefix of the record is loaded, from empty to whole. A field takes effect only when
    // all its bytes are inside, so length 9 still gives capacity 300 and length 10 gives 1000.
    for (std::size_t length = 0; length <= record.size(); ++length) {
        Configuration configuration;
        configuration.loadRecord(ByteView(record).first(length));
        Words expected = kDefaults;
        if (length >= fieldEnds[0]) expected.accounting = false;
        if (length >= fieldEnds[1]) expected.fileLogging = true;
        if (length >= fieldEnds[2]) expected.capacity = 1000;
        if (length >= fieldEnds[3]) expected.mask = 0x0F;
        EXPECT_EQ(wordsOf(configuration), expected) << "length " << length;
    }
}

TEST(ConfigurationFile, SavedAndReadBack) {
    TemporaryDirectory directory;
    const std::string path = directory.file(kConfigurationFileName);
    Configuration saved;
    saved.setAccounting(false);
    saved.setStorageCapacity(77);
    saved.setEventClassMask(0x0A);
    ASSERT_EQ(saveConfigurationFile(saved, path), 0);
    // The file holds exactly the record, with nothing before or after it.
    EXPECT_EQ(testing::readBytes(path), saved.record());
    Configuration loaded;
    loadConfigurationFile(loaded, path);
    EXPECT_EQ(wordsOf(loaded), wordsOf(saved));
}

TEST(ConfigurationFile, MissingFileGivesDefaults) {
    TemporaryDirectory directory;
    Configuration configuration;
    configuration.setEventClassMask(0);
    // Loading a missing file still resets to the defaults, undoing the mask of 0 set above.
    loadConfigurationFile(configuration, directory.file("KovNet.cfg"));
    EXPECT_EQ(wordsOf(configuration), kDefaults);
    // Saving into a directory that does not exist must report failure with a nonzero result.
    EXPECT_NE(saveConfigurationFile(configuration, directory.file("absent/KovNet.cfg")), 0);
}

TEST(ConfigurationFile, OnlyTheFirst512BytesAreRead) {
    TemporaryDirectory directory;
    const std::string path = directory.file(kConfigurationFileName);
    // A filler field of 506 value bytes puts tag 12 at offset 509 (whole
    // within 512), and tag 13 after it, past the limit.
    Bytes record = RecordWriter().text(99, std::string(506, 'x')).integer(12, 100).integer(13, 1).finish();
    // 516 bytes: the tag-12 field fills offsets 509 to 511 and the tag-13 field starts at 512, so
    // it is cut off and the mask stays at its default.
    ASSERT_EQ(record.size(), 509u + 3 + 3 + 1);
    testing::writeBytes(path, record);
    Configuration configuration;
    loadConfigurationFile(configuration, path);
    EXPECT_EQ(wordsOf(configuration), (Words{true, false, 100, 0xFFFFFFFB}));
}

}  // namespace
}  // namespace kov::hub
