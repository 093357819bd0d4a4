/*
 * Shows the model's trusted addresses and forwards Add and Remove to the model, then rebuilds the
 * list from the model after each change. Each row stores its entry id under kIdRole, so removal
 * works by id and not by text or row position.
 */
#include "kovhub/ui/ip_addresses_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "kovhub/ui/qt_text.h"

namespace kov::hub {

namespace {

constexpr int kIdRole = Qt::UserRole;

}  // namespace

IpAddressesPage::IpAddressesPage(HubState& state, SheetDialogs& dialogs, QWidget* parent)
    : PropertyPage(parent), model_(state), dialogs_(dialogs) {
    setObjectName("IpAddressesPage");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(kTrustedAddressesText, this));
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(list_);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(kAddAddressLabel, this);
    remove_ = new QPushButton(kRemoveAddressLabel, this);
    buttons->addWidget(add);
    buttons->addWidget(remove_);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &IpAddressesPage::addAddress);
    connect(remove_, &QPushButton::clicked, this, &IpAddressesPage::removeAddresses);
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { remove_->setEnabled(!list_->selectedItems().isEmpty()); });
    fill();
}

void IpAddressesPage::fill() {
    list_->clear();
    for (const TrustedAddressRow& row : model_.rows()) {
        auto* item = new QListWidgetItem(qtText(row.text), list_);
        item->setData(kIdRole, QVariant::fromValue<qulonglong>(row.id));
    }
    remove_->setEnabled(false);
}

void IpAddressesPage::addAddress() {
    // The model's add runs on each OK in the dialog. The list is refilled only when
    // enterTrustedAddress returns true.
    if (dialogs_.enterTrustedAddress(this, [this](const std::string& text) { return model_.add(text); })) fill();
}

void IpAddressesPage::removeAddresses() {
    std::vector<EntryId> ids;
    for (const QListWidgetItem* item : list_->selectedItems())
        ids.push_back(static_cast<EntryId>(item->data(kIdRole).toULongLong()));
    // The Outcome is dropped; the removals reach the file when the page is accepted.
    model_.remove(ids);
    fill();
}

control::Outcome IpAddressesPage::accept() { return model_.accept(); }

}  // namespace kov::hub
