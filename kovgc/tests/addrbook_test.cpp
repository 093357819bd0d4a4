// "addrbook.dat": record bytes, order on load and save, damaged files.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/posix_io.h"
#include "common/record_file.h"
#include "kovgc/session/addrbook.h"
#include "kovgc/tests/addrbook_temp.h"

namespace kov::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

SiteRecord site(std::string name, std::string address = "h", SiteType type = SiteType::KovTerm) {
    return {std::move(name), std::move(address), "", "", type};
}

std::vector<std::string> namesOf(const AddressBook& book) {
    std::vector<std::string> names;
    for (const SiteRecord& record : book.sites()) names.push_back(record.name);
    return names;
}

void writeFile(const std::string& path, const Bytes& content) {
    ASSERT_EQ(writeFileAtomically(path, content), 0);
}

TEST(AddressBookFile, RecordBytes) {
    Bytes file = buildRecordFile({encodeSite(site("x", "h", SiteType::Telnet))});
    EXPECT_EQ(file, (Bytes{0x0E, 0, 0, 0, 0x0A, 1, 'x', 0x0B, 1, 'h', 0x0C, 0, 0x0D, 0, 0x0E, 1, 1, 0}));
}

TEST(AddressBookFile, LoadsInReverseAndSavesHeadFirst) {
    BookFolder folder;
    std::string path = AddressBook::pathIn(folder.path());
    EXPECT_EQ(path, folder.path() + "addrbook.dat");
    writeFile(path, buildRecordFile({encodeSite(site("A")), encodeSite(site("B")), encodeSite(site("C"))}));

    AddressBook book(path);
    book.load();
    EXPECT_EQ(namesOf(book), (std::vector<std::string>{"C", "B", "A"}));
    ASSERT_EQ(book.save(), kSuccess);
    std::vector<std::string> inFile;
    for (const Bytes& body : loadRecordFile(path, addrbook::kMaxRecord)) inFile.push_back(decodeSite(body).name);
    EXPECT_EQ(inFile, (std::vector<std::string>{"C", "B", "A"}));
}

TEST(AddressBookFile, CutFileKeepsTheWholeRecordsBeforeTheCut) {
    BookFolder folder;
    std::string path = AddressBook::pathIn(folder.path());
    Bytes first = encodeSite(site("A")), second = encodeSite(site("B"));
    Bytes whole = buildRecordFile({first, second});
    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        writeFile(path, Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        AddressBook book(path);
        book.load();
        std::vector<std::string> expected;
        if (cut >= whole.size()) expected = {"B", "A"};
        else if (cut >= 4 + first.size()) expected = {"A"};
        EXPECT_EQ(namesOf(book), expected) << "cut at " << cut;
    }
}

TEST(AddressBookFile, MissingFileIsAnEmptyBook) {
    BookFolder folder;
    AddressBook book(AddressBook::pathIn(folder.path()));
    book.load();
    EXPECT_TRUE(book.sites().empty());
}

TEST(AddressBookFile, OverlongTextsAreCutToTheirFields) {
    Bytes body = RecordWriter()
                     .text(addrbook::kTagName, std::string(60, 'n'))
                     .text(addrbook::kTagAddress, std::string(120, 'a'))
                     .text(addrbook::kTagText3, std::string("t3\0hidden", 9))
                     .text(addrbook::kTagText4, std::string(40, '4'))
                     .integer(addrbook::kTagType, 7)
                     .finish();
    SiteRecord read = decodeSite(body);
    EXPECT_EQ(read.name, std::string(49, 'n'));
    EXPECT_EQ(read.address, std::string(99, 'a'));
    EXPECT_EQ(read.text3, "t3");
    EXPECT_EQ(read.text4, std::string(31, '4'));
    EXPECT_EQ(read.type, SiteType::KovTerm);
    EXPECT_EQ(decodeSite(encodeSite({std::string(80, 'w'), "h", "", "", SiteType::Telnet})).name.size(), 49u);
}

// The profile is a tag of its own, written only for a UTF-8 host: a Kov-32
// site's record is what it always was, and a reader walks past tags it does
// not know.
TEST(AddressBookFile, ProfileIsAnOptionalTag) {
    SiteRecord utf8{"u", "h", "", "", SiteType::Telnet, gc::HostProfile::Utf8};
    const Bytes body = encodeSite(utf8);
    EXPECT_EQ(Bytes(body.end() - 4, body.end()), (Bytes{0x0F, 0x01, 0x01, 0x00}));
    EXPECT_EQ(decodeSite(body).profile, gc::HostProfile::Utf8);
    EXPECT_EQ(decodeSite(body).type, SiteType::Telnet);
    SiteRecord kov32{"k", "h", "", "", SiteType::Telnet};
    const Bytes plain = encodeSite(kov32);
    EXPECT_EQ(plain.size(), 14u);
    EXPECT_EQ(decodeSite(plain).profile, gc::HostProfile::Kov32);
    // A later tag this reader does not know leaves the fields it knows alone.
    const Bytes later = RecordWriter()
                            .text(addrbook::kTagName, "n")
                            .integer(addrbook::kTagType, 1)
                            .integer(addrbook::kTagProfile, 1)
                            .text(40, "future")
                            .finish();
    EXPECT_EQ(decodeSite(later).name, "n");
    EXPECT_EQ(decodeSite(later).profile, gc::HostProfile::Utf8);
}

// A chosen grid is a text tag of its own after the others, written only
// when there is one; a text that is no grid reads as none.
TEST(AddressBookFile, GridIsAnOptionalTag) {
    SiteRecord utf8{"u", "h", "", "", SiteType::Telnet, gc::HostProfile::Utf8, {}, gc::ScreenSize{30, 132}};
    const Bytes body = encodeSite(utf8);
    EXPECT_EQ(Bytes(body.end() - 9, body.end()), (Bytes{0x13, 6, '1', '3', '2', 'x', '3', '0', 0x00}));
    EXPECT_EQ(decodeSite(body).grid, (gc::ScreenSize{30, 132}));
    utf8.grid.reset();
    EXPECT_EQ(encodeSite(utf8).size(), body.size() - 8);
    for (const char* broken : {"132", "x30", "132x31", "0x10", "132x30x2", ""}) {
        const Bytes damaged = RecordWriter().text(addrbook::kTagName, "n").text(addrbook::kTagGrid, broken).finish();
        EXPECT_FALSE(decodeSite(damaged).grid.has_value()) << broken;
    }
}

// What the host may do is written only where it differs from the safe
// default, each in a tag of its own after the profile: a record without it
// stays byte for byte what it was.
TEST(AddressBookFile, HostAccessTagsAreWrittenOnlyWhenSet) {
    SiteRecord plain{"x", "h", "", "", SiteType::Telnet};
    EXPECT_EQ(encodeSite(plain), (Bytes{0x0A, 1, 'x', 0x0B, 1, 'h', 0x0C, 0, 0x0D, 0, 0x0E, 1, 1, 0}));
    SiteRecord widened = plain;
    widened.access = {"/srv", true, true};
    EXPECT_EQ(encodeSite(widened), (Bytes{0x0A, 1, 'x', 0x0B, 1, 'h', 0x0C, 0, 0x0D, 0, 0x0E, 1, 1, 0x10, 4, '/', 's',
                                          'r', 'v', 0x11, 1, 1, 0x12, 1, 1, 0}));
    EXPECT_EQ(decodeSite(encodeSite(widened)).access, widened.access);
}

// The varint of the record format, written here on its own so that the
// encoder under test cannot agree with itself.
void appendVarint(Bytes& out, std::size_t value) {
    do {
        std::uint8_t byte = value & 0x7F;
        value >>= 7;
        if (value != 0) byte |= 0x80;
        out.push_back(byte);
    } while (value != 0);
}

void appendText(Bytes& out, std::uint32_t tag, const std::string& text) {
    appendVarint(out, tag);
    appendVarint(out, text.size());
    out.insert(out.end(), text.begin(), text.end());
}

void appendOne(Bytes& out, std::uint32_t tag) { out.insert(out.end(), {static_cast<std::uint8_t>(tag), 1, 1}); }

// Random sites, texts of any byte but zero and of any length up to past
// their fields: the bytes written are the ones the format gives, and what
// is read back is the site with its texts cut to their fields.
TEST(AddressBookFile, RandomSitesWriteTheFormatsBytesAndReadBack) {
    std::mt19937 random(26);
    auto text = [&](std::size_t longest) {
        std::string out(random() % (longest + 1), ' ');
        for (char& c : out) c = static_cast<char>(1 + random() % 255);
        return out;
    };
    auto cut = [](const std::string& value, std::size_t field) { return value.substr(0, field - 1); };
    for (int round = 0; round < 500; ++round) {
        SiteRecord site{text(60), text(120), text(60), text(40), random() % 2 ? SiteType::Telnet : SiteType::KovTerm};
        site.profile = random() % 2 ? gc::HostProfile::Utf8 : gc::HostProfile::Kov32;
        site.access = {random() % 2 ? text(300) : std::string(), random() % 2 == 0, random() % 2 == 0};
        std::string gridText;
        if (random() % 2) {
            site.grid = gc::ScreenSize{1 + static_cast<int>(random() % 30), 1 + static_cast<int>(random() % 300)};
            gridText = std::to_string(site.grid->columns) + "x" + std::to_string(site.grid->rows);
        }

        Bytes expected;
        appendText(expected, 10, cut(site.name, 50));
        appendText(expected, 11, cut(site.address, 100));
        appendText(expected, 12, cut(site.text3, 50));
        appendText(expected, 13, cut(site.text4, 32));
        expected.insert(expected.end(), {14, 1, static_cast<std::uint8_t>(site.type == SiteType::Telnet ? 1 : 0)});
        if (site.profile == gc::HostProfile::Utf8) appendOne(expected, 15);
        if (!site.access.hostReadFolder.empty()) appendText(expected, 16, site.access.hostReadFolder);
        if (site.access.hostReadsEveryDrive) appendOne(expected, 17);
        if (site.access.hostMayReplace) appendOne(expected, 18);
        if (site.grid) appendText(expected, 19, gridText);
        expected.push_back(0);
        const Bytes written = encodeSite(site);
        ASSERT_EQ(written, expected) << "round " << round;

        const SiteRecord read = decodeSite(written);
        EXPECT_EQ(read.name, cut(site.name, 50));
        EXPECT_EQ(read.address, cut(site.address, 100));
        EXPECT_EQ(read.text3, cut(site.text3, 50));
        EXPECT_EQ(read.text4, cut(site.text4, 32));
        EXPECT_EQ(read.type, site.type);
        EXPECT_EQ(read.profile, site.profile);
        EXPECT_EQ(read.access, site.access);
        EXPECT_EQ(read.grid, site.grid);
    }
}

TEST(AddressBookFile, MissingFieldsReadEmpty) {
    SiteRecord read = decodeSite(RecordWriter().text(addrbook::kTagAddress, "host:23").finish());
    EXPECT_EQ(read.name, "");
    EXPECT_EQ(read.address, "host:23");
    EXPECT_EQ(read.type, SiteType::KovTerm);
}

TEST(AddressBookFile, SaveIntoMissingFolderFails) {
    BookFolder folder;
    AddressBook book(folder.path() + "no-such-folder/addrbook.dat");
    book.putAtHead(site("A"));
    EXPECT_EQ(book.save(), addrbook::kWriteFailed);
}

}  // namespace
}  // namespace kov::test
