// "addrbook.dat": record bytes, order on load and save, damaged files.
#include <gtest/gtest.h>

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
