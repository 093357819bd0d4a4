// The program's icon, drawn in code so that showing it needs no image
// plugin: a disk with three nodes linked to it. The installed SVG is the
// same picture for the desktop.
#pragma once

#include <QIcon>

namespace kov::hub {

QIcon serverIcon();

}  // namespace kov::hub
