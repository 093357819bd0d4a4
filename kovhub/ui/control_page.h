// ControlPage, the "Control" page: "Engage Accounting", the four event classes,
// the version text and "Shut Down".
#pragma once

#include <QCheckBox>
#include <array>

#include "kovhub/ui/control_page_model.h"
#include "kovhub/ui/property_page.h"
#include "kovhub/ui/sheet_dialogs.h"

namespace kov::hub {

class ControlPage final : public PropertyPage {
    Q_OBJECT
public:
    static constexpr char kTitle[] = "Control";

    ControlPage(HubState& state, SheetDialogs& dialogs, QWidget* parent = nullptr);
    control::Outcome accept() override;

signals:
    // The user confirmed the shut-down question.
    void shutDownConfirmed();

private:
    void askShutDown();

    HubState& state_;
    SheetDialogs& dialogs_;
    QCheckBox* accounting_;
    std::array<QCheckBox*, kEventClassBoxes.size()> classes_{};
};

}  // namespace kov::hub
