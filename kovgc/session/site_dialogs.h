// The logic of the "Kov Sites" list and the "Kov Site" form, as plain
// models that a window's dialogs drive: what the list shows and selects,
// which buttons are live, and what OK, Connect and Remove do to the address
// book and to "LastAddress".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kovgc/session/addrbook.h"

namespace kov {

namespace sites {
inline constexpr const char* kListTitle = "Kov Sites";
inline constexpr const char* kFormTitle = "Kov Site";
inline constexpr const char* kConnectButton = "Connect";
inline constexpr const char* kCancelButton = "Cancel";
inline constexpr const char* kAddButton = "Add";
inline constexpr const char* kRemoveButton = "Remove";
inline constexpr const char* kEditButton = "Edit";
inline constexpr const char* kNameLabel = "Site name";
inline constexpr const char* kAddressLabel = "Internet address";
inline constexpr const char* kTypeLabel = "1=Kov-Term, 2=Telnet";
inline constexpr const char* kUtf8Label = "UTF-8 host (Telnet)";
inline constexpr const char* kHostReadFolderLabel = "Folder the host may read";
inline constexpr const char* kHostReadFolderHint = "empty: the download folder";
inline constexpr const char* kHostReadsEveryDriveLabel = "The host may read every file the drives reach";
inline constexpr const char* kHostMayReplaceLabel = "Downloads may replace files of the same name";
inline constexpr const char* kGridLabel = "Screen size (columns x rows):";
inline constexpr const char* kGridPlaceholder = "as the window, or e.g. 132x30";
inline constexpr const char* kBadGrid = "The screen size must be columns x rows, at most 300 x 30 (for example 132x30)";
inline constexpr const char* kAddressRequired = "A site address must be specified";
inline constexpr const char* kDuplicateName = "An entry with this name already exists";
inline constexpr const char* kDeleteQuestion = "Are you sure you want to delete:\n%s";
inline constexpr const char* kConfirmTitle = "Please confirm";
inline constexpr const char* kLastAddressValue = "LastAddress";
}  // namespace sites

// Where the name of the site last used or added is kept.
class SiteSettings {
public:
    virtual ~SiteSettings() = default;
    virtual std::string lastAddress() const { return {}; }
    virtual void setLastAddress(std::string_view name) { (void)name; }
};

// The fields of "Kov Site".
struct SiteForm {
    std::string name;
    std::string address;
    std::string type;  // "1" Kov-Term, "2" Telnet; anything not starting with "2" is Kov-Term
    // A UTF-8 host rather than a Kov-32 one; it makes the site a Telnet one.
    bool utf8 = false;
    // What the host may do to the user's files.
    SiteAccess access{};
    // A UTF-8 host's grid, "COLSxROWS"; empty: the grid follows the window.
    std::string grid{};
};

struct SiteFormOutcome {
    enum class Kind {
        Closed,  // empty name: the form closes, nothing changes
        Kept,    // refused: show `message`, the form stays open
        Saved,   // the book changed and was saved; the form closes
    };
    Kind kind = Kind::Closed;
    const char* message = nullptr;
    Status saveStatus = kSuccess;  // of the file write, for a caller that cares
};

enum class SitesDefaultButton { Connect, Add };

class SitesDialog {
public:
    // Fills the list from the book and selects "LastAddress", else the first.
    SitesDialog(AddressBook& book, SiteSettings& settings);

    // The list box: names sorted without regard to case.
    const std::vector<std::string>& names() const { return names_; }
    std::optional<std::size_t> selection() const { return selection_; }
    void select(std::size_t row);

    bool removeEnabled() const { return !names_.empty(); }
    bool editEnabled() const { return !names_.empty(); }
    SitesDefaultButton defaultButton() const {
        return names_.empty() ? SitesDefaultButton::Add : SitesDefaultButton::Connect;
    }
    // An empty list opens "Kov Site" for Add at once.
    bool opensAddAtOnce() const { return names_.empty(); }

    // "Connect" or a double-click: the selected site, whose name becomes
    // "LastAddress"; none when nothing is selected.
    std::optional<SiteRecord> connect();

    // "Remove": the question to ask, then on OK removeSelected().
    std::string removeQuestion() const;
    Status removeSelected();

    SiteForm addForm() const { return {"", "", "1"}; }
    SiteForm editForm() const;
    // OK in "Kov Site", opened for Add or for Edit of the selection.
    SiteFormOutcome submitAdd(const SiteForm& form) { return submit(form, false); }
    SiteFormOutcome submitEdit(const SiteForm& form) { return submit(form, true); }

private:
    SiteFormOutcome submit(const SiteForm& form, bool editing);
    const SiteRecord* selectedSite() const;
    void refill(std::string_view selectName);

    AddressBook& book_;
    SiteSettings& settings_;
    std::vector<std::string> names_;
    std::optional<std::size_t> selection_;
};

}  // namespace kov
