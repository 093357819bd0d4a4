#include "kovhub/ui/control_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kov::hub {

CPPCntrl::CPPCntrl(HubState& state, SheetDialogs& dialogs, QWidget* parent)
    : PropertyPage(parent), state_(state), dialogs_(dialogs) {
    setObjectName("CPPCntrl");
    const ControlPageValues values = readControlPage(state.configuration);

    auto* layout = new QVBoxLayout(this);
    accounting_ = new QCheckBox(kEngageAccountingLabel, this);
    accounting_->setChecked(values.accounting);
    layout->addWidget(accounting_);

    auto* group = new QGroupBox(kEventLogControlTitle, this);
    auto* groupLayout = new QVBoxLayout(group);
    for (std::size_t i = 0; i < kEventClassBoxes.size(); ++i) {
        classes_[i] = new QCheckBox(kEventClassBoxes[i].label, group);
        classes_[i]->setChecked(values.classes[i]);
        groupLayout->addWidget(classes_[i]);
    }
    layout->addWidget(group);

    layout->addWidget(new QLabel(kVersionText, this));
    layout->addStretch();

    auto* shutDown = new QPushButton("Shut Down", this);
    connect(shutDown, &QPushButton::clicked, this, &CPPCntrl::askShutDown);
    layout->addWidget(shutDown, 0, Qt::AlignLeft);
}

control::Outcome CPPCntrl::accept() {
    ControlPageValues values;
    values.accounting = accounting_->isChecked();
    for (std::size_t i = 0; i < classes_.size(); ++i) values.classes[i] = classes_[i]->isChecked();
    return acceptControlPage(state_, values);
}

void CPPCntrl::askShutDown() {
    if (dialogs_.confirmShutDown(this)) emit shutDownConfirmed();
}

}  // namespace kov::hub
