/*
 * The real SheetDialogs. Each question or dialog runs modally through exec over `parent`, and its
 * result becomes the returned flag.
 */
#include "kovhub/ui/sheet_dialogs.h"

#include <QMessageBox>

#include "kovhub/ui/entry_dialogs.h"
#include "kovhub/ui/qt_text.h"

namespace kov::hub {

bool WindowDialogs::confirmShutDown(QWidget* parent) {
    QMessageBox question(QMessageBox::Question, kShutDownCaption, kShutDownQuestion,
                         QMessageBox::Ok | QMessageBox::Cancel, parent);
    // Only OK confirms; closing the box counts as Cancel.
    return question.exec() == QMessageBox::Ok;
}

bool WindowDialogs::editAccount(QWidget* parent, const AccountFields& initial, const AccountApply& apply) {
    AccountDialog dialog(parent, initial, apply, *this);
    // Accepted only after `apply` has taken the entry. A refusal keeps the dialog open inside
    // exec.
    return dialog.exec() == QDialog::Accepted;
}

bool WindowDialogs::enterTrustedAddress(QWidget* parent, const AddressApply& apply) {
    TrustedAddressDialog dialog(parent, apply, *this);
    return dialog.exec() == QDialog::Accepted;
}

void WindowDialogs::showFailure(QWidget* parent, const control::Outcome& outcome) {
    // The outcome's message is UTF-8, so it passes through qtText.
    QMessageBox::warning(parent, kProgramCaption, qtText(outcome.message));
}

}  // namespace kov::hub
