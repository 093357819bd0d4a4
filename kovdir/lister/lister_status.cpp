/*
 * The lister's status codes paired with their message texts, shown as a span by listerMessages.
 * The texts with %s take one string.
 */
#include "kovdir/lister/lister_status.h"

#include <array>

namespace kov::lister {

namespace {

// The array's length comes from its initializer, so adding a row needs no count changed elsewhere.
constexpr std::array kListerMessages = {
    MessageRow{0x300A0004, "Error listing files for %s"},
    MessageRow{0x300A0006, "Invalid file name field: %s"},
    MessageRow{0x300A0008, "Invalid sort direction: %s.  Must be A or D."},
    MessageRow{0x300A0009, "Invalid sort key: %s"},
    MessageRow{0x300A000B, "Error opening output file %s"},
    MessageRow{0x300A000C, "Field width too wide.  Maximum width is 100"},
    MessageRow{0x300A000D, "Value for /WIDTH qualifier must be greater than 40."},
    MessageRow{0x200A0002, "/SORT=DIR not valid with /HEADER or /TRAILER (may be default).  Qualifier ignored."},
    MessageRow{0x100A0001, "All files scanned (internal status)"},
    MessageRow{0x100A0003, "End of current directory (internal status)"},
    MessageRow{0x301E0002, "Integer conversion error"},
    MessageRow{0x30010005, "File does not exist"},
    MessageRow{0x300100C3, "The current default directory is invalid"},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run of the program.
std::span<const MessageRow> listerMessages() { return kListerMessages; }

}  // namespace kov::lister
