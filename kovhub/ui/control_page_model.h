// The Control page: the accounting switch and the four event classes.
#pragma once

#include <array>
#include <cstdint>

#include "kovhub/log/configuration.h"
#include "kovhub/ui/control_messages.h"
#include "kovhub/ui/server_handle.h"

namespace kov::hub {

struct EventClassBox {
    EventClass eventClass;
    const char* label;
};

// The group "Event log control", in the page's order.
inline constexpr std::array<EventClassBox, 4> kEventClassBoxes = {{
    {EventClass::MiscServices, "System Services (miscellaneous)"},  // 0x02
    {EventClass::IoServices, "System Services (I/O)"},              // 0x04
    {EventClass::Threads, "Thread creation and termination"},       // 0x01
    {EventClass::Authentication, "Authentication"},                 // 0x08
}};

inline constexpr char kEngageAccountingLabel[] = "Engage Accounting";
inline constexpr char kEventLogControlTitle[] = "Event log control";
inline constexpr char kVersionText[] = "Windows Network Server for Kov-32 version 2.2";

struct ControlPageValues {
    bool accounting = false;
    std::array<bool, kEventClassBoxes.size()> classes{};  // ticked, in kEventClassBoxes order
};

ControlPageValues readControlPage(const Configuration& configuration);

// The event class mask the four boxes give; no other bit is ever set.
std::uint32_t eventClassMaskOf(const ControlPageValues& values);
// The boxes a mask ticks; bits outside the four classes are not shown.
ControlPageValues withEventClassMask(ControlPageValues values, std::uint32_t mask);

// Takes the page's values (the mask rebuilt from the boxes alone) and saves
// the configuration. The values stay taken when KovNet.cfg cannot be written.
control::Outcome acceptControlPage(HubState& state, const ControlPageValues& values);

}  // namespace kov::hub
