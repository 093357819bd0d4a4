/*
 * A tabbed dialog that holds four property pages and runs them together. OK, Apply and a confirmed
 * shut-down all pass through acceptPages, which asks every page to check its values and then lets
 * the pages that passed take them. Refusals are reported through the injected SheetDialogs.
 */
#include "kovhub/ui/property_sheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "kovhub/ui/accounts_page.h"
#include "kovhub/ui/control_page.h"
#include "kovhub/ui/events_page.h"
#include "kovhub/ui/ip_addresses_page.h"

namespace kov::hub {

PropertySheet::PropertySheet(ServerHandle& server, SheetDialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs) {
    setObjectName("PropertySheet");
    setWindowTitle(kSheetCaption);
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    layout->addWidget(tabs_);

    // Each page works on the same HubState, so edits on one tab are seen by the others. Only the
    // Events page also gets the server's control, for its counters.
    auto* control = new ControlPage(server.state, dialogs);
    auto* accounts = new AccountsPage(server.state, dialogs);
    auto* events = new EventsPage(server.state, server.control);
    auto* addresses = new IpAddressesPage(server.state, dialogs);
    tabs_->addTab(control, ControlPage::kTitle);
    tabs_->addTab(accounts, AccountsPage::kTitle);
    tabs_->addTab(events, EventsPage::kTitle);
    tabs_->addTab(addresses, IpAddressesPage::kTitle);
    // The list keeps the tab order. Checks run in this order, so the first refusing page, counting
    // from the left, is the one brought to the front.
    pageList_ = {control, accounts, events, addresses};
    connect(control, &ControlPage::shutDownConfirmed, this, &PropertySheet::shutDown);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &PropertySheet::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PropertySheet::reject);
    // Apply has no accept or reject role, so it is wired through its own clicked signal and leaves
    // the dialog open.
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &PropertySheet::apply);
    layout->addWidget(buttons);
    // Room for the event lines without scrolling most of them.
    resize(560, 440);
}

bool PropertySheet::acceptPages(bool checked) {
    std::vector<PropertyPage*> taking;
    for (PropertyPage* page : pageList_) {
        // The checks run before any accept, so with `checked` a refusal found on the last page
        // still leaves the earlier pages untouched.
        control::Outcome outcome = page->check();
        if (outcome.ok()) {
            taking.push_back(page);
        } else if (checked) {
            tabs_->setCurrentWidget(page);
            dialogs_.showFailure(this, outcome);
            return false;
        }
    }
    // A failure here is shown but does not undo the other pages or make the result false, so OK
    // still closes the sheet.
    for (PropertyPage* page : taking)
        if (control::Outcome outcome = page->accept(); !outcome.ok()) dialogs_.showFailure(this, outcome);
    return true;
}

void PropertySheet::accept() {
    if (acceptPages(true)) QDialog::accept();
}

bool PropertySheet::apply() { return acceptPages(true); }

void PropertySheet::shutDown() {
    // The program ends: every page that can take its values does, so that no
    // change made since the sheet opened is lost.
    shutDown_ = true;
    // Unchecked, a page whose check fails is skipped without a message, and the sheet closes
    // whatever the outcome.
    acceptPages(false);
    QDialog::accept();
}

}  // namespace kov::hub
