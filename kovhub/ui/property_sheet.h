// PropertySheet, the property sheet "Kov-32 Windows Network Server": the pages
// "Control", "Accounts", "Events" and "IP addresses" with OK, Cancel and
// Apply. OK and Apply take every page's values (after checking that none
// would refuse); Cancel takes none, though dialog edits of accounts and
// addresses are in the lists already.
#pragma once

#include <QDialog>
#include <vector>

#include "kovhub/ui/server_handle.h"
#include "kovhub/ui/sheet_dialogs.h"

class QTabWidget;

namespace kov::hub {

class PropertyPage;

inline constexpr char kSheetCaption[] = "Kov-32 Windows Network Server";

class PropertySheet final : public QDialog {
    Q_OBJECT
public:
    PropertySheet(ServerHandle& server, SheetDialogs& dialogs, QWidget* parent = nullptr);

    // Set once the user has confirmed the shut-down; the sheet is closed then.
    bool shutDownRequested() const { return shutDown_; }
    QTabWidget* pages() const { return tabs_; }

    // OK: takes the pages' values and closes; a refused value keeps it open.
    void accept() override;
    // Apply: takes the pages' values and stays open.
    bool apply();

private:
    // Takes every page's values; with `checked`, nothing is taken unless
    // every page can take its values. False when a page refused.
    bool acceptPages(bool checked);
    void shutDown();

    SheetDialogs& dialogs_;
    QTabWidget* tabs_;
    std::vector<PropertyPage*> pageList_;
    bool shutDown_ = false;
};

}  // namespace kov::hub
