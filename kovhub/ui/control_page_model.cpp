/*
 * Translates between the configuration's accounting switch and event class mask and the page's
 * four ticks, and stores the ticks back. readControlPage fills the ticks through
 * withEventClassMask, and acceptControlPage rebuilds the mask through eventClassMaskOf before
 * saving.
 */
#include "kovhub/ui/control_page_model.h"

namespace kov::hub {

namespace {

// The enumerator's value is used directly as its bit in the mask.
std::uint32_t bitOf(EventClass eventClass) { return static_cast<std::uint32_t>(eventClass); }

}  // namespace

ControlPageValues readControlPage(const Configuration& configuration) {
    ControlPageValues values;
    values.accounting = configuration.accounting();
    return withEventClassMask(values, configuration.eventClassMask());
}

std::uint32_t eventClassMaskOf(const ControlPageValues& values) {
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < kEventClassBoxes.size(); ++i)
        if (values.classes[i]) mask |= bitOf(kEventClassBoxes[i].eventClass);
    return mask;
}

ControlPageValues withEventClassMask(ControlPageValues values, std::uint32_t mask) {
    for (std::size_t i = 0; i < kEventClassBoxes.size(); ++i)
        values.classes[i] = (mask & bitOf(kEventClassBoxes[i].eventClass)) != 0;
    return values;
}

control::Outcome acceptControlPage(HubState& state, const ControlPageValues& values) {
    state.configuration.setAccounting(values.accounting);
    state.configuration.setEventClassMask(eventClassMaskOf(values));
    // The save comes after both setters, so a failed write (a nonzero errno) still leaves the new
    // values in the configuration.
    if (int error = saveConfigurationFile(state.configuration, state.files.configurationFile))
        return control::saveFailure(state.files.configurationFile, error);
    return control::success();
}

}  // namespace kov::hub
