// "Screen Attribute Design" as a Qt dialog over the attribute design model:
// eight colour buttons with their captions, three spin controls each (red,
// green, blue, 10 a click), and the count line.
#pragma once

#include "kovgc/emulation/attribute_design.h"

class QWidget;

namespace kov::gui {

// Modal; the caller closes the model afterwards (which writes "colors").
void runAttributeDesign(gc::AttributeDesign& design, QWidget* owner);

}  // namespace kov::gui
