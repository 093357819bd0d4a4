/*
 * Builds a window's attribute table: the defaults, with normal and reverse entries from the text
 * colours in colour mode, so (7, 0) gives 0x07 and 0x70.
 */
#include "nib/engine/screen/colours.h"

namespace nib {

AttributeTable windowAttributes(const WindowColours& colours, bool colourMode) {
    AttributeTable table = kDefaultAttributes;
    if (colourMode) {
        table[0] = pcAttribute(colours.textForeground, colours.textBackground);
        table[2] = pcAttribute(colours.textBackground, colours.textForeground);
    }
    return table;
}

}  // namespace nib
