/*
 * Shows the accounts of an AccountsPageModel in a one-column list and connects the Add, Edit and
 * Remove buttons to it, with the account dialog coming from SheetDialogs. Each row carries its
 * account id, so the buttons act on ids rather than on list positions. After each change the
 * dialog reports, fill rebuilds the whole list from the model's rows and starts with nothing
 * selected. Accepting the page passes straight to the model.
 */
#include "kovhub/ui/accounts_page.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "kovhub/ui/qt_text.h"

namespace kov::hub {

namespace {

// The account id travels with each row in the item's user-data role, so a selection maps back to
// the model by id rather than by row number.
constexpr int kIdRole = Qt::UserRole;

}  // namespace

// fill runs last, after edit_ and remove_ exist, because it calls selectionChanged, which enables
// or disables them.
AccountsPage::AccountsPage(HubState& state, SheetDialogs& dialogs, QWidget* parent)
    : PropertyPage(parent), model_(state), dialogs_(dialogs) {
    setObjectName("AccountsPage");
    auto* layout = new QVBoxLayout(this);
    list_ = new QTreeWidget(this);
    list_->setColumnCount(1);
    list_->setHeaderLabels({kAccountsColumnTitle});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(list_);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(kAddAccountLabel, this);
    edit_ = new QPushButton(kEditAccountLabel, this);
    remove_ = new QPushButton(kRemoveAccountLabel, this);
    for (QPushButton* button : {add, edit_, remove_}) buttons->addWidget(button);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &AccountsPage::addAccount);
    connect(edit_, &QPushButton::clicked, this, &AccountsPage::editAccount);
    connect(remove_, &QPushButton::clicked, this, &AccountsPage::removeAccount);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &AccountsPage::selectionChanged);
    // A double click opens the same Edit dialog; editAccount works from the current selection, not
    // from the clicked item passed with the signal.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &AccountsPage::editAccount);
    fill();
}

void AccountsPage::fill() {
    // Clearing drops the old items together with any selection, so the rebuilt list starts with no
    // row selected.
    list_->clear();
    for (const Account& account : model_.rows()) {
        auto* item = new QTreeWidgetItem(list_, {qtText(account.name)});
        item->setData(0, kIdRole, QVariant::fromValue<qulonglong>(account.id));
    }
    // Called directly because a fresh list with nothing selected must leave Edit and Remove
    // disabled.
    selectionChanged();
}

std::optional<EntryId> AccountsPage::selected() const {
    const QList<QTreeWidgetItem*> items = list_->selectedItems();
    if (items.isEmpty()) return std::nullopt;
    // SingleSelection allows at most one selected item; the id that fill stored is read back as an
    // unsigned 64-bit value.
    return static_cast<EntryId>(items.front()->data(0, kIdRole).toULongLong());
}

void AccountsPage::selectionChanged() {
    const bool any = selected().has_value();
    edit_->setEnabled(any);
    remove_->setEnabled(any);
}

void AccountsPage::addAccount() {
    // Empty fields open the dialog blank, and the dialog is given model_.add as the action to
    // apply, so the model's checks decide; the list is rebuilt only when the dialog returns true.
    if (dialogs_.editAccount(this, {}, [this](const AccountFields& fields) { return model_.add(fields); })) fill();
}

void AccountsPage::editAccount() {
    std::optional<EntryId> id = selected();
    if (!id) return;
    // The id is captured by value, so the action still names the account that was selected when
    // the dialog opened.
    auto apply = [this, id](const AccountFields& fields) { return model_.edit(*id, fields); };
    // editFields supplies the account's current name and an empty password.
    if (dialogs_.editAccount(this, model_.editFields(*id), apply)) fill();
}

void AccountsPage::removeAccount() {
    std::optional<EntryId> id = selected();
    if (!id) return;
    // A failed removal is reported in a dialog; the list is rebuilt either way so that it matches
    // the model's rows.
    if (control::Outcome removed = model_.remove(*id); !removed.ok()) dialogs_.showFailure(this, removed);
    fill();
}

control::Outcome AccountsPage::accept() { return model_.accept(); }

}  // namespace kov::hub
