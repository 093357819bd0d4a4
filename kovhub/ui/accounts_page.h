// AccountsPage, the "Accounts" page: the account names, and "Add account", "Edit
// account" and "Remove account" through the "Authorized Account" dialog.
#pragma once

#include "kovhub/ui/accounts_page_model.h"
#include "kovhub/ui/property_page.h"
#include "kovhub/ui/sheet_dialogs.h"

class QPushButton;
class QTreeWidget;

namespace kov::hub {

class AccountsPage final : public PropertyPage {
    Q_OBJECT
public:
    static constexpr char kTitle[] = "Accounts";

    AccountsPage(HubState& state, SheetDialogs& dialogs, QWidget* parent = nullptr);
    control::Outcome accept() override;

private:
    void fill();
    std::optional<EntryId> selected() const;
    void selectionChanged();
    void addAccount();
    void editAccount();
    void removeAccount();

    AccountsPageModel model_;
    SheetDialogs& dialogs_;
    QTreeWidget* list_;
    QPushButton* edit_;
    QPushButton* remove_;
};

}  // namespace kov::hub
