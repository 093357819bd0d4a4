/*
 * Turns a status into display text. formatMessage looks the status up in one table, or in the
 * program's table and then the shared system table. It fills the found text's %s directives with
 * the arguments. When no row matches, it falls back to the status written in hexadecimal.
 */
#include "common/messages.h"

#include <array>
#include <cstdio>

namespace kov {

namespace {

// The operating system's own texts for the file and system service statuses
// that the programs raise or pass on.
constexpr std::array kSystemMessages = {
    MessageRow{0x30010004, "Rename impossible"},
    MessageRow{0x30010005, "File does not exist"},
    MessageRow{0x30010007, "Directory full"},
    MessageRow{0x30010008, "Device full"},
    MessageRow{0x3001000C, "Invalid directory specification"},
    MessageRow{0x3001000D, "Too many files open"},
    MessageRow{0x3001000F, "File access denied"},
    MessageRow{0x30010015, "Invalid function code"},
    MessageRow{0x3001001A, "Invalid channel number"},
    MessageRow{0x30010027, "Buffer too small"},
    MessageRow{0x3001002F, "Channel not open"},
    MessageRow{0x20010030, "End of file"},
    MessageRow{0x30010032, "File operation failed"},
    MessageRow{0x30010041, "Insufficient memory"},
    MessageRow{0x3001005F, "Invalid item code"},
    MessageRow{0x3001006C, "Nonexistent job"},
    MessageRow{0x3001007A, "Directory cannot be removed"},
    MessageRow{0x3001007C, "File cannot be deleted"},
    MessageRow{0x300100C0, "Invalid seek origin"},
    MessageRow{0x300100EE, "Invalid search context"},
    MessageRow{0x30010156, "Record locked"},
    MessageRow{0x30010177, "Login refused"},
    MessageRow{0x300101A3, "No more jobs"},
    MessageRow{0x2001002B, "Wildcard not allowed"},
    MessageRow{0x40010002, "Directory cannot be created"},
};

// Eight uppercase hex digits, zero-padded, so status 0x1F gives "Error 0000001F". The 32 bytes
// hold those 14 characters and the terminator.
std::string fallbackText(Status status) {
    char text[32];
    std::snprintf(text, sizeof text, "Error %8.8X", static_cast<unsigned>(status));
    return text;
}

// Copies the pattern, putting each argument in order in place of a %s. A %s past the last argument
// still moves the count on but adds nothing, so "%s-%s" with the one argument "A" gives "A-". A
// lone % at the very end is copied as it is. A % before any other character is kept with that
// character, so "%d" stays "%d".
std::string fill(std::string_view pattern, std::span<const std::string> arguments) {
    std::string out;
    out.reserve(pattern.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            out += pattern[i];
            continue;
        }
        char directive = pattern[++i];
        if (directive == 's') {
            if (next < arguments.size()) out += arguments[next];
            ++next;
        } else if (directive == '%') {
            out += '%';
        } else {
            out += '%';
            out += directive;
        }
    }
    return out;
}

}  // namespace

std::span<const MessageRow> systemMessages() { return kSystemMessages; }

// Scans in table order, so the first row wins over any later row for the same status.
const char* findMessage(std::span<const MessageRow> table, Status status) {
    for (const MessageRow& row : table)
        if (row.status == status) return row.text;
    return nullptr;
}

std::string formatMessage(std::span<const MessageRow> table, Status status,
                          std::span<const std::string> arguments) {
    const char* text = findMessage(table, status);
    return text ? fill(text, arguments) : fallbackText(status);
}

std::string formatMessage(std::span<const MessageRow> programTable, std::span<const MessageRow> systemTable,
                          Status status, std::span<const std::string> arguments) {
    // The program's own row is taken first, so a program can give a shared status a text of its
    // own.
    const char* text = findMessage(programTable, status);
    if (!text) text = findMessage(systemTable, status);
    return text ? fill(text, arguments) : fallbackText(status);
}

}  // namespace kov
