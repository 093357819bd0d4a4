// IpAddressesPage, the "IP addresses" page: the trusted addresses, "Add IP address"
// through the "Trusted IP address" dialog, and "Remove IP address".
#pragma once

#include "kovhub/ui/ip_addresses_page_model.h"
#include "kovhub/ui/property_page.h"
#include "kovhub/ui/sheet_dialogs.h"

class QListWidget;
class QPushButton;

namespace kov::hub {

class IpAddressesPage final : public PropertyPage {
    Q_OBJECT
public:
    static constexpr char kTitle[] = "IP addresses";

    IpAddressesPage(HubState& state, SheetDialogs& dialogs, QWidget* parent = nullptr);
    control::Outcome accept() override;

private:
    void fill();
    void addAddress();
    void removeAddresses();

    IpAddressesPageModel model_;
    SheetDialogs& dialogs_;
    QListWidget* list_;
    QPushButton* remove_;
};

}  // namespace kov::hub
