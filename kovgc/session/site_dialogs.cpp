/*
 * Drives the site list and form against the address book. refill rebuilds the sorted name list
 * from the book and places the selection, and connect, remove and submit all go through that
 * selection. The selection is an index into names_, so every lookup goes back to the book by name.
 * Any step that changes the book must be followed by refill before the index is used again; the
 * book is then saved and "LastAddress" updated.
 */
#include "kovgc/session/site_dialogs.h"

#include <algorithm>
#include <cctype>

namespace kov {

namespace {

// Without regard to case, as the list box sorts; names equal but for case
// keep one fixed order.
bool lessWithoutCase(const std::string& a, const std::string& b) {
    // The lambda takes unsigned char, so bytes above 127 reach std::tolower as non-negative
    // values.
    auto lower = [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); };
    if (std::ranges::lexicographical_compare(a, b, lower)) return true;
    if (std::ranges::lexicographical_compare(b, a, lower)) return false;
    // Only reached when the names differ at most in case; plain byte order then breaks the tie
    // ("Abc" before "abc"), so the order is strict and repeatable.
    return a < b;
}

}  // namespace

SitesDialog::SitesDialog(AddressBook& book, SiteSettings& settings) : book_(book), settings_(settings) {
    refill(settings_.lastAddress());
}

void SitesDialog::refill(std::string_view selectName) {
    names_.clear();
    for (const SiteRecord& site : book_.sites()) names_.push_back(site.name);
    std::ranges::sort(names_, lessWithoutCase);
    selection_.reset();
    if (names_.empty()) return;
    // Matches with sameSiteName rather than ==. When nothing matches, an empty selectName
    // included, row 0 is taken, so a non-empty list always has a selection.
    auto found = std::ranges::find_if(names_, [&](const std::string& name) { return sameSiteName(name, selectName); });
    selection_ = found == names_.end() ? 0 : static_cast<std::size_t>(found - names_.begin());
}

void SitesDialog::select(std::size_t row) {
    // A row past the end is ignored and the old selection stays.
    if (row < names_.size()) selection_ = row;
}

const SiteRecord* SitesDialog::selectedSite() const {
    // The site is looked up by name on each call rather than held as a pointer; null when nothing
    // is selected or the book no longer has that name.
    return selection_ ? book_.find(names_[*selection_]) : nullptr;
}

std::optional<SiteRecord> SitesDialog::connect() {
    const SiteRecord* site = selectedSite();
    if (!site) return std::nullopt;
    settings_.setLastAddress(site->name);
    return *site;
}

std::string SitesDialog::removeQuestion() const {
    std::string question = sites::kDeleteQuestion;
    // With no selection the name put in place of "%s" is empty.
    std::string name = selection_ ? names_[*selection_] : "";
    question.replace(question.find("%s"), 2, name);
    return question;
}

Status SitesDialog::removeSelected() {
    if (!selection_) return kSuccess;
    std::size_t row = *selection_;
    book_.remove(names_[row]);
    // The save happens before the refill, and a failed save still refills and reselects; its
    // status is what the caller gets.
    Status saved = book_.save();
    refill("");
    // The entry now at the same position, or the one before when the last went.
    if (!names_.empty()) selection_ = std::min(row, names_.size() - 1);
    return saved;
}

SiteForm SitesDialog::editForm() const {
    const SiteRecord* site = selectedSite();
    if (!site) return addForm();
    // The UTF-8 box is shown ticked only for a Telnet site.
    const bool utf8 = site->telnet() && site->profile == gc::HostProfile::Utf8;
    return {site->name, site->address, site->telnet() ? "2" : "1", utf8, site->access,
            site->grid ? formatGrid(*site->grid) : std::string()};
}

SiteFormOutcome SitesDialog::submit(const SiteForm& form, bool editing) {
    using Kind = SiteFormOutcome::Kind;
    // Both fields are cut to the book's sizes before any check, so the checks and the stored
    // record see the same text.
    std::string name = fitField(form.name, addrbook::kNameSize);
    std::string address = fitField(form.address, addrbook::kAddressSize);
    // An empty name closes the form even when other fields are filled in.
    if (name.empty()) return {Kind::Closed};
    if (address.empty()) return {Kind::Kept, sites::kAddressRequired};
    std::optional<gc::ScreenSize> grid;
    if (!form.grid.empty()) {
        grid = parseGrid(form.grid);
        if (!grid) return {Kind::Kept, sites::kBadGrid};
    }

    const SiteRecord* edited = editing ? selectedSite() : nullptr;
    // Names stay unique: an edit may keep its own name (in any case) but not
    // take another entry's.
    if (const SiteRecord* same = book_.find(name); same && same != edited) return {Kind::Kept, sites::kDuplicateName};

    SiteRecord site;
    if (edited) {
        // The edited entry's other fields are copied first. It is then removed under its old name,
        // so a renamed entry leaves no old copy behind, and putAtHead inserts the result.
        site = *edited;
        book_.remove(edited->name);
    }
    site.name = name;
    site.address = address;
    // utf8 overrides the type field: type "1" with utf8 set gives a Telnet site with the Utf8
    // profile.
    site.type = form.type.starts_with('2') || form.utf8 ? SiteType::Telnet : SiteType::KovTerm;
    site.profile = form.utf8 ? gc::HostProfile::Utf8 : gc::HostProfile::Kov32;
    site.access = form.access;
    site.access.hostReadFolder = fitField(form.access.hostReadFolder, addrbook::kHostReadFolderSize);
    site.grid = grid;
    book_.putAtHead(site);
    // The list is rebuilt with the saved site selected, and its name becomes "LastAddress".
    refill(site.name);
    settings_.setLastAddress(site.name);
    // Saved is returned even when the write fails; the failure is carried only in saveStatus.
    return {Kind::Saved, nullptr, book_.save()};
}

}  // namespace kov
