// Menu identifiers that no item has deliver nothing; the buffer lists' and
// the plain items' identifiers carry their command in themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "nib/commands/menu_tree.h"

namespace nib {
namespace {

TEST(MenuTree, IdentifiersTranslateOrAreRefused) {
    struct Case {
        const char* what;
        std::uint16_t identifier;
        std::optional<MenuCommand> expected;
    };
    const Case cases[] = {
        {"no item has 0", 0, std::nullopt},
        {"the fixed table ends at 0x9B", 0x9C, std::nullopt},
        {"a fixed number no item uses", kLastFixedItem, std::nullopt},
        {"a plain item", 0x1349, MenuCommand{0x49, std::nullopt, {}}},
        {"past the plain items", 0x1400, std::nullopt},
        {"the third buffer of the list", 0xCD03, MenuCommand{0xCD, 3, {}}},
        {"the first fixed item is Edit in Find file to", 1, MenuCommand{0x134, std::nullopt, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(menuCommandOf(c.identifier), c.expected) << c.what;
}

TEST(MenuTree, EveryItemHasItsOwnIdentifier) {
    std::vector<std::uint16_t> seen;
    const std::span<const MenuEntry> tree = menuTree();
    for (std::size_t i = 0; i < tree.size(); ++i) {
        if (tree[i].kind != MenuEntryKind::Item) continue;
        const std::uint16_t identifier = menuIdentifier(i);
        const std::optional<MenuCommand> command = menuCommandOf(identifier);
        ASSERT_TRUE(command.has_value()) << tree[i].text;
        EXPECT_EQ(command->code, static_cast<std::uint16_t>(tree[i].code)) << tree[i].text;
        // Items that deliver the same code alone share an identifier, as
        // "Display value register" does in two menus; no others do.
        if (std::find(seen.begin(), seen.end(), identifier) != seen.end()) {
            EXPECT_GE(identifier, kPlainItemBase) << tree[i].text;
        }
        seen.push_back(identifier);
    }
}

}  // namespace
}  // namespace nib
