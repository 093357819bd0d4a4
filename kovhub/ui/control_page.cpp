/*
 * Builds the Control page's widgets from the configuration and hands their ticks back to the
 * model. The constructor reads ControlPageValues once to tick the boxes. accept() reads the boxes
 * into fresh values and lets acceptControlPage store and save them. The shut-down button only asks
 * through the sheet's dialogs; shutting down is left to whoever listens for shutDownConfirmed.
 */
#include "kovhub/ui/control_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kov::hub {

ControlPage::ControlPage(HubState& state, SheetDialogs& dialogs, QWidget* parent)
    : PropertyPage(parent), state_(state), dialogs_(dialogs) {
    setObjectName("ControlPage");
    const ControlPageValues values = readControlPage(state.configuration);

    auto* layout = new QVBoxLayout(this);
    accounting_ = new QCheckBox(kEngageAccountingLabel, this);
    accounting_->setChecked(values.accounting);
    layout->addWidget(accounting_);

    auto* group = new QGroupBox(kEventLogControlTitle, this);
    auto* groupLayout = new QVBoxLayout(group);
    // Box i shows kEventClassBoxes[i], so classes_ and values.classes keep that order; the model
    // turns the ticks into mask bits, not this page.
    for (std::size_t i = 0; i < kEventClassBoxes.size(); ++i) {
        classes_[i] = new QCheckBox(kEventClassBoxes[i].label, group);
        classes_[i]->setChecked(values.classes[i]);
        groupLayout->addWidget(classes_[i]);
    }
    layout->addWidget(group);

    layout->addWidget(new QLabel(kVersionText, this));
    layout->addStretch();

    auto* shutDown = new QPushButton("Shut Down", this);
    connect(shutDown, &QPushButton::clicked, this, &ControlPage::askShutDown);
    layout->addWidget(shutDown, 0, Qt::AlignLeft);
}

control::Outcome ControlPage::accept() {
    ControlPageValues values;
    values.accounting = accounting_->isChecked();
    for (std::size_t i = 0; i < classes_.size(); ++i) values.classes[i] = classes_[i]->isChecked();
    return acceptControlPage(state_, values);
}

void ControlPage::askShutDown() {
    if (dialogs_.confirmShutDown(this)) emit shutDownConfirmed();
}

}  // namespace kov::hub
