// The address book: the sites the user can connect to, kept in
// "addrbook.dat" in the install directory as a record file of tagged-field
// records. The list is held head first; loading puts each record read at the
// head, so the list holds the file's records in reverse order, and saving
// writes it head first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/record.h"
#include "common/status.h"
#include "kovgc/session/grid_text.h"
#include "kovgc/emulation/host_profile.h"
#include "kovgc/session/site_access.h"

namespace kov {

enum class SiteType : std::uint32_t {
    KovTerm = 0,
    Telnet = 1,
};

struct SiteRecord {
    std::string name;     // unique without regard to case
    std::string address;  // host or dotted quad, optionally ":port"
    std::string text3;    // kept and stored, not edited
    std::string text4;    // kept and stored, not edited
    SiteType type = SiteType::KovTerm;
    // A UTF-8 host (meaningful for Telnet sites only).
    gc::HostProfile profile = gc::HostProfile::Kov32;
    // What the host may do to the user's files.
    SiteAccess access{};
    // A UTF-8 host's grid as the user chose it; nothing: the window's.
    std::optional<gc::ScreenSize> grid = std::nullopt;

    bool telnet() const { return type == SiteType::Telnet; }
};

namespace addrbook {
inline constexpr const char* kFileName = "addrbook.dat";

// Field     tag   size of the record's field, terminating zero included
inline constexpr std::uint32_t kTagName = 10;     inline constexpr std::size_t kNameSize = 50;
inline constexpr std::uint32_t kTagAddress = 11;  inline constexpr std::size_t kAddressSize = 100;
inline constexpr std::uint32_t kTagText3 = 12;    inline constexpr std::size_t kText3Size = 50;
inline constexpr std::uint32_t kTagText4 = 13;    inline constexpr std::size_t kText4Size = 32;
inline constexpr std::uint32_t kTagType = 14;
// Written only for a UTF-8 host (value 1), after the type, so that a Kov-32
// site's record stays as it always was; readers that do not know the tag
// walk past it.
inline constexpr std::uint32_t kTagProfile = 15;
// What the host may do to the user's files, each written only when it
// differs from the safe default, after the profile, for the same reason:
// the folder the host may read (text), the host reads every drive
// (integer 1), downloads may replace files (integer 1).
inline constexpr std::uint32_t kTagHostReadFolder = 16;
inline constexpr std::uint32_t kTagHostReadsEveryDrive = 17;
inline constexpr std::uint32_t kTagHostMayReplace = 18;
// A folder as long as a host path.
inline constexpr std::size_t kHostReadFolderSize = 4096;
// Written only when a grid was chosen, last, as text "COLSxROWS"; a record
// without it reads as the window's grid.
inline constexpr std::uint32_t kTagGrid = 19;

// A record body is a few short texts; anything far larger is damage.
inline constexpr std::size_t kMaxRecord = 64 * 1024;

inline constexpr Status kWriteFailed = 0x3001010B;  // "Device write error"
}  // namespace addrbook

// Cuts a text to fit a field of `fieldSize` bytes with its terminating zero;
// a zero byte inside the text ends it, as it would in the field.
std::string fitField(std::string_view text, std::size_t fieldSize);

// Texts longer than their fields are cut here too.
Bytes encodeSite(const SiteRecord& site);
// Missing fields read as empty or 0; texts longer than their fields are cut.
SiteRecord decodeSite(ByteView body);

bool sameSiteName(std::string_view a, std::string_view b);

class AddressBook {
public:
    // `path` is the install directory text as it stands followed by the file name.
    explicit AddressBook(std::string path) : path_(std::move(path)) {}
    static std::string pathIn(std::string_view installDirectory);

    // A missing or unreadable file gives an empty list; a cut-off file gives
    // the whole records before the cut.
    void load();
    // Rewrites the whole file, crash-safely. The old file stays on failure.
    Status save() const;

    const std::vector<SiteRecord>& sites() const { return sites_; }
    void putAtHead(SiteRecord site);
    // First record from the head with this name, without regard to case.
    const SiteRecord* find(std::string_view name) const;
    bool remove(std::string_view name);

private:
    std::string path_;
    std::vector<SiteRecord> sites_;  // head first
};

}  // namespace kov
