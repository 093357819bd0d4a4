// The modal questions and dialogs the property sheet asks, behind one
// interface so that the sheet can be driven without anyone at the screen.
#pragma once

#include <functional>
#include <string>

#include "kovhub/ui/accounts_page_model.h"
#include "kovhub/ui/control_messages.h"

class QWidget;

namespace kov::hub {

inline constexpr char kShutDownQuestion[] = "Do you want to shut down Kov Networking?";
inline constexpr char kShutDownCaption[] = "Confirm Kov Network shutdown";
// The caption of the boxes that tell why an entry was refused.
inline constexpr char kProgramCaption[] = "Kov Networking";

class SheetDialogs {
public:
    using AccountApply = std::function<control::Outcome(const AccountFields&)>;
    using AddressApply = std::function<control::Outcome(const std::string&)>;

    virtual ~SheetDialogs() = default;
    // The shut-down question with OK and Cancel; true for OK.
    virtual bool confirmShutDown(QWidget* parent) = 0;
    // The "Authorized Account" dialog filled with `initial`. OK runs `apply`;
    // when it refuses, the reason is shown and the dialog stays open. False
    // when the dialog was cancelled.
    virtual bool editAccount(QWidget* parent, const AccountFields& initial, const AccountApply& apply) = 0;
    // The "Trusted IP address" dialog, in the same way.
    virtual bool enterTrustedAddress(QWidget* parent, const AddressApply& apply) = 0;
    // Tells why something was refused or could not be saved.
    virtual void showFailure(QWidget* parent, const control::Outcome& outcome) = 0;
};

// The real dialogs and message boxes.
class WindowDialogs final : public SheetDialogs {
public:
    bool confirmShutDown(QWidget* parent) override;
    bool editAccount(QWidget* parent, const AccountFields& initial, const AccountApply& apply) override;
    bool enterTrustedAddress(QWidget* parent, const AddressApply& apply) override;
    void showFailure(QWidget* parent, const control::Outcome& outcome) override;
};

}  // namespace kov::hub
