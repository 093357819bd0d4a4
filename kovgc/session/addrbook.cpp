/*
 * Turns site records into tagged-field record bodies and back, compares site names without regard
 * to case, and keeps the address book's list in memory between load and save. Every text passes
 * through fitField on the way in and on the way out, so a record read and written again keeps the
 * same field limits. Optional fields are written only when they differ from their defaults, and
 * decoding gives any missing tag its default.
 */
#include "kovgc/session/addrbook.h"

#include <algorithm>
#include <cctype>

#include "common/record_file.h"

namespace kov {

using namespace addrbook;

std::string fitField(std::string_view text, std::size_t fieldSize) {
    // The cut is the earlier of the first zero byte and fieldSize - 1; find gives npos when there
    // is no zero. Example: "abcdef" with fieldSize 4 gives "abc", and "ab\0cd" with fieldSize 50
    // gives "ab".
    text = text.substr(0, std::min(text.find('\0'), fieldSize - 1));
    return std::string(text);
}

Bytes encodeSite(const SiteRecord& site) {
    RecordWriter writer;
    writer.text(kTagName, fitField(site.name, kNameSize))
        .text(kTagAddress, fitField(site.address, kAddressSize))
        .text(kTagText3, fitField(site.text3, kText3Size))
        .text(kTagText4, fitField(site.text4, kText4Size))
        .integer(kTagType, static_cast<std::uint32_t>(site.type));
    // Only a UTF-8 host writes this tag; a Kov-32 site reads back as Kov-32 because the tag is
    // missing.
    if (site.profile == gc::HostProfile::Utf8) writer.integer(kTagProfile, static_cast<std::uint32_t>(site.profile));
    const SiteAccess& access = site.access;
    if (!access.hostReadFolder.empty())
        writer.text(kTagHostReadFolder, fitField(access.hostReadFolder, kHostReadFolderSize));
    if (access.hostReadsEveryDrive) writer.integer(kTagHostReadsEveryDrive, 1);
    if (access.hostMayReplace) writer.integer(kTagHostMayReplace, 1);
    if (site.grid) writer.text(kTagGrid, formatGrid(*site.grid));
    return writer.finish();
}

SiteRecord decodeSite(ByteView body) {
    RecordReader reader(body);
    auto text = [&](std::uint32_t tag, std::size_t size) { return fitField(reader.text(tag).value_or(""), size); };
    SiteRecord site;
    site.name = text(kTagName, kNameSize);
    site.address = text(kTagAddress, kAddressSize);
    site.text3 = text(kTagText3, kText3Size);
    site.text4 = text(kTagText4, kText4Size);
    // Any value other than 1, a missing tag (0) included, reads as a KovTerm site.
    site.type = reader.integerOr0(kTagType) == 1 ? SiteType::Telnet : SiteType::KovTerm;
    site.profile = reader.integerOr0(kTagProfile) == 1 ? gc::HostProfile::Utf8 : gc::HostProfile::Kov32;
    site.access.hostReadFolder = text(kTagHostReadFolder, kHostReadFolderSize);
    site.access.hostReadsEveryDrive = reader.integerOr0(kTagHostReadsEveryDrive) == 1;
    site.access.hostMayReplace = reader.integerOr0(kTagHostMayReplace) == 1;
    // The grid is parsed only when its tag is present; otherwise it stays nothing, meaning the
    // window's grid.
    if (const std::optional<std::string_view> grid = reader.text(kTagGrid)) site.grid = parseGrid(*grid);
    return site;
}

bool sameSiteName(std::string_view a, std::string_view b) {
    // Taking unsigned char keeps bytes above 127 valid for std::tolower; texts of different
    // lengths are never equal.
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::string AddressBook::pathIn(std::string_view installDirectory) {
    // Plain concatenation, so the install directory must already end in its separator.
    return std::string(installDirectory) + kFileName;
}

void AddressBook::load() {
    sites_.clear();
    // Clearing first keeps a reload from doubling the list; putting each record at the head
    // reverses the file's order.
    for (const Bytes& body : loadRecordFile(path_, kMaxRecord)) putAtHead(decodeSite(body));
}

Status AddressBook::save() const {
    std::vector<Bytes> records;
    records.reserve(sites_.size());
    for (const SiteRecord& site : sites_) records.push_back(encodeSite(site));
    // Any nonzero result from saveRecordFile becomes kWriteFailed.
    return saveRecordFile(path_, records) == 0 ? kSuccess : kWriteFailed;
}

// No check for a name already in the list, so duplicates can be held.
void AddressBook::putAtHead(SiteRecord site) { sites_.insert(sites_.begin(), std::move(site)); }

const SiteRecord* AddressBook::find(std::string_view name) const {
    // The first match from the head, which after load is the one stored last in the file.
    auto found = std::ranges::find_if(sites_, [&](const SiteRecord& site) { return sameSiteName(site.name, name); });
    return found == sites_.end() ? nullptr : &*found;
}

bool AddressBook::remove(std::string_view name) {
    auto found = std::ranges::find_if(sites_, [&](const SiteRecord& site) { return sameSiteName(site.name, name); });
    if (found == sites_.end()) return false;
    // Only the first match is removed; a second site of the same name stays.
    sites_.erase(found);
    return true;
}

}  // namespace kov
