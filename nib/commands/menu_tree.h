// The editor's menu bar as data: the tree of menus and items with their
// texts, what each item delivers (a function code, sometimes with a count or
// an argument text), and the item identifiers the window gives its menu
// entries. The window builds its menus from this table and hands a chosen
// identifier back through menuCommandOf(); the editing thread receives the
// command as a kind-5 key event.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "nib/commands/function_codes.h"
#include "nib/commands/keystroke_ring.h"

namespace nib {

enum class MenuEntryKind : std::uint8_t {
    Menu,        // a menu of the bar (depth 0) or a sub-menu
    Item,        // delivers its code
    BufferList,  // a sub-menu listing the buffers, filled as buffers come and go
};

// One line of the tree. Entries follow each other as in the menus; an
// entry's depth says which menu it belongs to (the nearest Menu entry before
// it with a depth one less).
struct MenuEntry {
    std::uint8_t depth = 0;
    MenuEntryKind kind = MenuEntryKind::Item;
    std::string_view text;
    FunctionCode code = 0;
    std::optional<std::int32_t> count;  // delivered as a set count
    std::string_view argument;          // delivered as the function's text argument
};

// Identifiers of menu items (16 bits). An item with a plain code of at most
// 0xFF and nothing else to deliver is 0x1300 + code; the other items are
// numbered 1, 2, ... in menu order and looked up in the fixed table; an
// entry of a buffer list is 0xCD00 + the buffer's place in the buffer list.
inline constexpr std::uint16_t kPlainItemBase = 0x1300;
inline constexpr std::uint16_t kFirstFixedItem = 1;
inline constexpr std::uint16_t kLastFixedItem = 0x9B;
inline constexpr std::uint16_t kBufferListBase = 0xCD00;
inline constexpr FunctionCode kGoToBufferAt = 0xCD;
// The sub-menu at the end of each buffer list that holds the reserved buffers.
inline constexpr std::string_view kInternalBuffersMenu = "Internal";

// The whole tree, menu by menu from left to right.
std::span<const MenuEntry> menuTree();

// The identifier of entry `index` of the tree (0 for menus and buffer lists).
std::uint16_t menuIdentifier(std::size_t index);

// What a chosen identifier delivers; nothing for an identifier no item has.
std::optional<MenuCommand> menuCommandOf(std::uint16_t identifier);

// Items whose code is a file function that asks for its file name through a
// file dialog on the window thread (the name then travels as the argument).
bool asksForFileName(FunctionCode code);

}  // namespace nib
