// The "Kov Sites" and "Kov Site" dialog logic.
#include <gtest/gtest.h>

#include "kovgc/session/site_dialogs.h"
#include "kovgc/tests/addrbook_temp.h"

namespace kov::test {
namespace {

// Keeps the remembered site name in a plain field, so a test can preset what the dialog reads when
// it opens and then check what connect or add writes back.
struct FakeSettings : SiteSettings {
    std::string stored;
    std::string lastAddress() const override { return stored; }
    void setLastAddress(std::string_view name) override { stored = name; }
};

// Each test gets its own folder and a book whose file lies in it. The book is never loaded here,
// so it starts empty until have() or a submit fills it.
struct SitesFixture : ::testing::Test {
    BookFolder folder;
    AddressBook book{AddressBook::pathIn(folder.path())};
    FakeSettings settings;

    // Each name goes to the head in turn, so the last name given ends up first in book.sites():
    // have({"a", "b"}) leaves b, a. Every site gets the address name + ".example", the texts "t3"
    // and "t4", and the KovTerm type.
    void have(std::initializer_list<const char*> names) {
        for (const char* name : names) book.putAtHead({name, std::string(name) + ".example", "t3", "t4", SiteType::KovTerm});
    }
    // Reads the file through a second book, so the check covers what reached the disk rather than
    // the book in memory. A book held as New, a is saved head first and reversed on load, which
    // returns {"a", "New"}.
    std::vector<std::string> saved() {
        AddressBook again(AddressBook::pathIn(folder.path()));
        again.load();
        std::vector<std::string> names;
        for (const SiteRecord& site : again.sites()) names.push_back(site.name);
        return names;  // file order reversed: the head of the saved list last
    }
};

// With no sites, the dialog asks for Add at once and makes Add the default button. Remove and edit
// stay off, and connect returns no site.
TEST_F(SitesFixture, EmptyBookOpensAddAtOnce) {
    SitesDialog dialog(book, settings);
    EXPECT_TRUE(dialog.opensAddAtOnce());
    EXPECT_EQ(dialog.defaultButton(), SitesDefaultButton::Add);
    EXPECT_FALSE(dialog.removeEnabled());
    EXPECT_FALSE(dialog.editEnabled());
    EXPECT_FALSE(dialog.connect());
}

// Names are listed without regard to case, so "Alpha" sorts before "beta". The remembered "BETA"
// also matches "beta" without regard to case and selects index 1; a name that is not in the book
// falls back to index 0.
TEST_F(SitesFixture, ListIsSortedAndSelectsLastAddressElseFirst) {
    have({"beta", "Alpha", "gamma"});
    settings.stored = "BETA";
    SitesDialog dialog(book, settings);
    EXPECT_EQ(dialog.names(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
    EXPECT_EQ(dialog.selection(), 1u);
    EXPECT_EQ(dialog.defaultButton(), SitesDefaultButton::Connect);

    settings.stored = "gone";
    EXPECT_EQ(SitesDialog(book, settings).selection(), 0u);
}

// select takes an index into the sorted names, and connect returns that site and stores its name
// as the last address.
TEST_F(SitesFixture, ConnectGivesTheSelectedSiteAndRemembersIt) {
    have({"one", "two"});
    SitesDialog dialog(book, settings);
    dialog.select(1);
    auto chosen = dialog.connect();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, "two");
    EXPECT_EQ(chosen->address, "two.example");
    EXPECT_EQ(settings.stored, "two");
}

// One row of the add table; message is null when the outcome carries no text, which EXPECT_STREQ
// compares as equal to null.
struct FormCase {
    const char* name;
    SiteForm form;
    SiteFormOutcome::Kind kind;
    const char* message;
};

// An empty name closes the form without saving even when an address is given; the duplicate check
// ignores case, so "HOST" clashes with "Host".
const FormCase kAddCases[] = {
    {"empty name closes", {"", "addr", "1"}, SiteFormOutcome::Kind::Closed, nullptr},
    {"empty address", {"New", "", "1"}, SiteFormOutcome::Kind::Kept, sites::kAddressRequired},
    {"same name in other case", {"HOST", "x", "1"}, SiteFormOutcome::Kind::Kept, sites::kDuplicateName},
    {"new name", {"Other", "x", "1"}, SiteFormOutcome::Kind::Saved, nullptr},
};

// Each row opens a new, unloaded book holding only "Host", so rows do not see one another's sites;
// the book grows to two only when the row saves.
TEST_F(SitesFixture, AddRules) {
    for (const FormCase& row : kAddCases) {
        AddressBook fresh(AddressBook::pathIn(folder.path()));
        fresh.putAtHead({"Host", "h", "", "", SiteType::KovTerm});
        SitesDialog dialog(fresh, settings);
        SiteFormOutcome outcome = dialog.submitAdd(row.form);
        EXPECT_EQ(outcome.kind, row.kind) << row.name;
        EXPECT_STREQ(outcome.message, row.message) << row.name;
        EXPECT_EQ(fresh.sites().size(), row.kind == SiteFormOutcome::Kind::Saved ? 2u : 1u) << row.name;
    }
}

// Only "2" selects Telnet; "1", "3" and an empty field all give KovTerm.
TEST_F(SitesFixture, TypeFieldChoosesTheMode) {
    const std::pair<const char*, SiteType> rows[] = {
        {"1", SiteType::KovTerm}, {"2", SiteType::Telnet}, {"3", SiteType::KovTerm}, {"", SiteType::KovTerm}};
    for (auto [field, type] : rows) {
        AddressBook fresh(AddressBook::pathIn(folder.path()));
        SitesDialog dialog(fresh, settings);
        dialog.submitAdd({"s", "a", field});
        EXPECT_EQ(fresh.sites().at(0).type, type) << field;
    }
}

// The UTF-8 box makes a UTF-8 Telnet site whatever the type field says; it
// survives the file and comes back into the form for Edit.
TEST_F(SitesFixture, Utf8BoxChoosesTheProfile) {
    SitesDialog dialog(book, settings);
    EXPECT_FALSE(dialog.addForm().utf8);
    // The type field says "1", yet the ticked UTF-8 box makes the site Telnet.
    dialog.submitAdd({"lin", "linux.example", "1", true});
    AddressBook again(AddressBook::pathIn(folder.path()));
    again.load();
    ASSERT_EQ(again.sites().size(), 1u);
    EXPECT_TRUE(again.sites()[0].telnet());
    EXPECT_EQ(again.sites()[0].profile, gc::HostProfile::Utf8);
    // After an add, the new site is the selection, so editForm shows it.
    SiteForm form = dialog.editForm();
    EXPECT_TRUE(form.utf8);
    EXPECT_EQ(form.type, "2");
    // With the box cleared, the profile goes back to Kov32, but the site stays Telnet because the
    // type field still reads "2".
    form.utf8 = false;
    dialog.submitEdit(form);
    EXPECT_EQ(book.sites().front().profile, gc::HostProfile::Kov32);
    EXPECT_TRUE(book.sites().front().telnet());
}

// What the host may do to the user's files: the safe defaults in a new
// form, the user's choices kept in the file and brought back for Edit.
TEST_F(SitesFixture, HostAccessIsChosenPerSite) {
    SitesDialog dialog(book, settings);
    EXPECT_EQ(dialog.addForm().access, SiteAccess{});
    // The access fields are the folder the host may read, whether it reads every drive and whether
    // it may replace files.
    dialog.submitAdd({"kov", "kov.example", "1", false, SiteAccess{"/srv/shared", false, true}});
    AddressBook again(AddressBook::pathIn(folder.path()));
    again.load();
    ASSERT_EQ(again.sites().size(), 1u);
    EXPECT_EQ(again.sites()[0].access, (SiteAccess{"/srv/shared", false, true}));
    SiteForm form = dialog.editForm();
    EXPECT_EQ(form.access, (SiteAccess{"/srv/shared", false, true}));
    // An empty folder together with every-drive reading is kept as given.
    form.access = {"", true, false};
    dialog.submitEdit(form);
    EXPECT_EQ(book.sites().front().access, (SiteAccess{"", true, false}));
}

// The screen size: empty is the window's grid; anything but COLSxROWS
// inside the screen model's limits keeps the form open.
TEST_F(SitesFixture, ScreenSizeIsKeptWithTheSite) {
    SitesDialog dialog(book, settings);
    EXPECT_EQ(dialog.addForm().grid, "");
    for (const char* wrong : {"80", "80x24x1", "400x20", "80x40", "wide"}) {
        const SiteFormOutcome outcome = dialog.submitAdd({"lin", "linux.example", "2", true, {}, wrong});
        EXPECT_EQ(outcome.kind, SiteFormOutcome::Kind::Kept) << wrong;
        EXPECT_STREQ(outcome.message, sites::kBadGrid);
    }
    EXPECT_TRUE(book.sites().empty());
    dialog.submitAdd({"lin", "linux.example", "2", true, {}, "120x28"});
    AddressBook again(AddressBook::pathIn(folder.path()));
    again.load();
    ASSERT_EQ(again.sites().size(), 1u);
    // ScreenSize takes rows first, so "120x28" becomes {28, 120}.
    EXPECT_EQ(again.sites()[0].grid, (gc::ScreenSize{28, 120}));
    SiteForm form = dialog.editForm();
    EXPECT_EQ(form.grid, "120x28");
    // An empty grid text clears the stored size, leaving the optional empty.
    form.grid = "";
    dialog.submitEdit(form);
    EXPECT_FALSE(book.sites().front().grid.has_value());
}

TEST_F(SitesFixture, AddPutsTheSiteAtTheHeadSelectsItAndSaves) {
    have({"a"});
    SitesDialog dialog(book, settings);
    // A new form proposes "1", the KovTerm type.
    EXPECT_EQ(dialog.addForm().type, "1");
    SiteFormOutcome outcome = dialog.submitAdd({"New", "n:2001", "2"});
    EXPECT_EQ(outcome.kind, SiteFormOutcome::Kind::Saved);
    EXPECT_EQ(book.sites().front().name, "New");
    EXPECT_EQ(dialog.names().at(*dialog.selection()), "New");
    EXPECT_EQ(settings.stored, "New");
    EXPECT_EQ(saved(), (std::vector<std::string>{"a", "New"}));
}

// The form carries only name, address, type and the other options, so text3 and text4 come from
// the site being replaced. The edited site then moves to the front of the book.
TEST_F(SitesFixture, EditReplacesTheSelectedSiteAndKeepsItsOtherTexts) {
    have({"a", "b"});
    SitesDialog dialog(book, settings);
    dialog.select(1);
    SiteForm form = dialog.editForm();
    EXPECT_EQ(form.name, "b");
    EXPECT_EQ(form.type, "1");
    form.name = "B";  // its own name in another case is fine
    form.type = "2";
    EXPECT_EQ(dialog.submitEdit(form).kind, SiteFormOutcome::Kind::Saved);
    ASSERT_EQ(book.sites().size(), 2u);
    const SiteRecord& edited = book.sites().front();
    EXPECT_EQ(edited.name, "B");
    EXPECT_EQ(edited.text3, "t3");
    EXPECT_EQ(edited.text4, "t4");
    EXPECT_TRUE(edited.telnet());
    EXPECT_EQ(dialog.editForm().type, "2");
}

// "A" clashes with the other site "a" because names are compared without regard to case.
TEST_F(SitesFixture, EditMayNotTakeAnotherSitesName) {
    have({"a", "b"});
    SitesDialog dialog(book, settings);
    dialog.select(1);
    SiteFormOutcome outcome = dialog.submitEdit({"A", "x", "1"});
    EXPECT_EQ(outcome.kind, SiteFormOutcome::Kind::Kept);
    EXPECT_STREQ(outcome.message, sites::kDuplicateName);
    EXPECT_EQ(book.sites().size(), 2u);
}

// Removing "b" at index 1 keeps index 1, which is now "c". Removing "c", the last entry, selects
// the one before it, index 0. Removing the only site left clears the selection, makes the dialog
// ask for Add at once, and saves an empty file.
TEST_F(SitesFixture, RemoveAsksThenKeepsThePositionOrTakesTheOneBefore) {
    have({"a", "b", "c"});
    SitesDialog dialog(book, settings);
    dialog.select(1);
    EXPECT_EQ(dialog.removeQuestion(), "Are you sure you want to delete:\nb");
    EXPECT_EQ(dialog.removeSelected(), kSuccess);
    EXPECT_EQ(dialog.names(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(dialog.selection(), 1u);
    EXPECT_EQ(dialog.removeSelected(), kSuccess);
    EXPECT_EQ(dialog.selection(), 0u);
    EXPECT_EQ(dialog.removeSelected(), kSuccess);
    EXPECT_FALSE(dialog.selection());
    EXPECT_TRUE(dialog.opensAddAtOnce());
    EXPECT_TRUE(saved().empty());
}

}  // namespace
}  // namespace kov::test
