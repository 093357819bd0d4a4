// A page of the property sheet: it reads the server's state when it is made
// and writes its values back when the sheet accepts them.
#pragma once

#include <QWidget>

#include "kovhub/ui/control_messages.h"

namespace kov::hub {

class PropertyPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // What accepting would refuse, before any page takes its values.
    virtual control::Outcome check() const { return control::success(); }
    // Takes the page's values; a failure tells what could not be saved.
    virtual control::Outcome accept() = 0;
};

}  // namespace kov::hub
