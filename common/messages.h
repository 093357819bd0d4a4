// Message texts for status codes. A program's table is a list of rows
// (status, printf-style text whose %s take the status's text arguments);
// the first row with the status wins, and a status without a row is shown
// as "Error %8.8X".
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/status.h"

namespace kov {

struct MessageRow {
    Status status;
    const char* text;
};

// The file and system services texts that every program shares.
std::span<const MessageRow> systemMessages();

// The text of the first row with this status, or nullptr.
const char* findMessage(std::span<const MessageRow> table, Status status);

// The status's text with its arguments filled in ("%s" takes the next
// argument, a missing argument reads as empty, "%%" is a percent sign), or
// "Error %8.8X" when the table has no row for it.
std::string formatMessage(std::span<const MessageRow> table, Status status,
                          std::span<const std::string> arguments = {});

// Looks in the program's table first, then in the shared system texts.
std::string formatMessage(std::span<const MessageRow> programTable, std::span<const MessageRow> systemTable,
                          Status status, std::span<const std::string> arguments = {});

}  // namespace kov
