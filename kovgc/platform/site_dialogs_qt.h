// The "Kov Sites" list and the "Kov Site" form as Qt dialogs over the site
// dialog model: the model decides, these show and ask.
#pragma once

#include <optional>

#include "kovgc/session/site_dialogs.h"

class QWidget;

namespace kov::gui {

// Runs "Kov Sites" modally over `owner`: the chosen site, or none.
std::optional<SiteRecord> runSitesDialog(SitesDialog& model, QWidget* owner);

}  // namespace kov::gui
