// How kovnet shows what replies carry: hexadecimal dumps, and the item
// lists of file, search and disk information in words a user reads.
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "tools/kovnetclient/item_list_reader.h"

namespace kov::kovnet {

// 16 bytes a line, each line led by its offset.
void printHexDump(std::FILE* out, std::span<const std::uint8_t> bytes, const char* indent = "");

// "2024-03-01 09:15:07".
std::string dateAndTime(const netclient::FileAttributes& attributes);
// "read-only hidden system directory archive" as far as set; "normal" for none.
std::string attributeNames(const netclient::FileAttributes& attributes);

// One line per item: its label ("Size", "Free bytes") or "Item N", and its value.
void printItems(std::FILE* out, std::span<const netclient::ListItem> items);

}  // namespace kov::kovnet
