// The two small dialogs of the sheet: "Authorized Account" (name and
// password) and "Trusted IP address" (one address). OK hands the fields to
// the page's function; a refusal is shown and the dialog stays open.
#pragma once

#include <QDialog>
#include <functional>

#include "kovhub/ui/sheet_dialogs.h"

class QLineEdit;

namespace kov::hub {

class AccountDialog final : public QDialog {
    Q_OBJECT
public:
    AccountDialog(QWidget* parent, const AccountFields& initial, SheetDialogs::AccountApply apply,
                  SheetDialogs& dialogs);
    AccountFields fields() const;

    void accept() override;

private:
    SheetDialogs::AccountApply apply_;
    SheetDialogs& dialogs_;
    QLineEdit* name_;
    QLineEdit* password_;
};

class TrustedAddressDialog final : public QDialog {
    Q_OBJECT
public:
    TrustedAddressDialog(QWidget* parent, SheetDialogs::AddressApply apply, SheetDialogs& dialogs);
    std::string address() const;

    void accept() override;

private:
    SheetDialogs::AddressApply apply_;
    SheetDialogs& dialogs_;
    QLineEdit* address_;
};

}  // namespace kov::hub
