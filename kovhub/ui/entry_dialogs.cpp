/*
 * Builds the two entry dialogs and runs their OK through the apply function each was given.
 * accept() passes the field texts to that function and shows a failing Outcome through
 * SheetDialogs. It closes the dialog only on success or on kCannotSave. Both dialogs use the same
 * form-above-buttons layout from formWithButtons.
 */
#include "kovhub/ui/entry_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "kovhub/accounts/password_hash.h"
#include "kovhub/ui/ip_addresses_page_model.h"
#include "kovhub/ui/qt_text.h"

namespace kov::hub {

namespace {

// Form rows above OK and Cancel.
QFormLayout* formWithButtons(QDialog* dialog) {
    auto* layout = new QVBoxLayout(dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    // accept is virtual and overridden in both dialogs, so OK reaches the apply function instead
    // of closing at once.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return form;
}

// A refused entry keeps the dialog open for correction; a file that could
// not be written is told, but the entry has been taken.
bool isRefusal(const control::Outcome& outcome) { return outcome.status != control::kCannotSave; }

}  // namespace

AccountDialog::AccountDialog(QWidget* parent, const AccountFields& initial, SheetDialogs::AccountApply apply,
                             SheetDialogs& dialogs)
    : QDialog(parent), apply_(std::move(apply)), dialogs_(dialogs) {
    setWindowTitle(kAccountDialogTitle);
    name_ = new QLineEdit(qtText(initial.name), this);
    name_->setObjectName("name");
    // QLineEdit truncates text that is already longer than the limit, so an initial name over
    // kMaxUserNameLength is cut here.
    name_->setMaxLength(static_cast<int>(kMaxUserNameLength));
    password_ = new QLineEdit(qtText(initial.password), this);
    password_->setObjectName("password");
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(static_cast<int>(kMaxPasswordLength));
    QFormLayout* form = formWithButtons(this);
    form->addRow(kAccountNameLabel, name_);
    form->addRow(kAccountPasswordLabel, password_);
}

AccountFields AccountDialog::fields() const { return {coreText(name_->text()), coreText(password_->text())}; }

void AccountDialog::accept() {
    control::Outcome outcome = apply_(fields());
    if (!outcome.ok()) {
        dialogs_.showFailure(this, outcome);
        // Returning without QDialog::accept keeps the dialog running, so the user can correct the
        // field and press OK again.
        if (isRefusal(outcome)) return;
    }
    QDialog::accept();
}

TrustedAddressDialog::TrustedAddressDialog(QWidget* parent, SheetDialogs::AddressApply apply, SheetDialogs& dialogs)
    : QDialog(parent), apply_(std::move(apply)), dialogs_(dialogs) {
    setWindowTitle(kAddressDialogTitle);
    address_ = new QLineEdit(this);
    address_->setObjectName("address");
    address_->setMaxLength(15);  // "255.255.255.255"
    // The address row has no label; the window title names the field.
    formWithButtons(this)->addRow(address_);
}

std::string TrustedAddressDialog::address() const { return coreText(address_->text()); }

void TrustedAddressDialog::accept() {
    control::Outcome outcome = apply_(address());
    if (!outcome.ok()) {
        dialogs_.showFailure(this, outcome);
        if (isRefusal(outcome)) return;
    }
    QDialog::accept();
}

}  // namespace kov::hub
