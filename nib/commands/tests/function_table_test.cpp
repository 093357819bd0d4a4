// The function table against what names function codes: every code the key
// map or the menus can deliver runs a function, and the table of which test
// covers a code names tests that exist.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "nib/commands/function_table.h"
#include "nib/commands/key_map.h"
#include "nib/commands/menu_tree.h"

namespace nib {
namespace {

// Function code → the test that covers it.
struct Coverage {
    FunctionCode code;
    const char* test;
};
// clang-format off
constexpr Coverage kCoverage[] = {
    {0x19,  "FileAndHelpFunctions.DisplayFileReadsAFileIntoItsOwnBuffer"},
    {0x9B,  "FileAndHelpFunctions.TextTable"},
    {0xA1,  "FileAndHelpFunctions.KeyboardCutSwitch"},
    {0xB3,  "CommandLanguageTest.TheSettingsDisplayListsTheSwitchesInTheirOrder"},
    {0xB4,  "FileAndHelpFunctions.DisplayFileReadsAFileIntoItsOwnBuffer"},
    {0xC7,  "FileAndHelpFunctions.WhatTheEditorTells"},
    {0xCA,  "FileAndHelpFunctions.ChangeAndShowTheDirectory"},
    {0xCE,  "FileAndHelpFunctions.ChangeAndShowTheDirectory"},
    {0xE7,  "FileAndHelpFunctions.InsertFileNames"},
    {0xF4,  "FileAndHelpFunctions.HelpShowsTheInstalledHelpFileAndGoesBack"},
    {0x103, "FileAndHelpFunctions.ForgetModifications"},
    {0x11F, "FileAndHelpFunctions.TextTable"},
    {0x133, "FileAndHelpFunctions.FileDialogFormsTakeTheChosenName"},
    {0x134, "FileAndHelpFunctions.FileDialogFormsTakeTheChosenName"},
    {0x135, "FileAndHelpFunctions.FileDialogFormsTakeTheChosenName"},
    {0x137, "FileAndHelpFunctions.FileDialogFormsTakeTheChosenName"},
};
// clang-format on

TEST(FunctionTable, EveryNamedCodeHasAFunction) {
    std::vector<FunctionCode> named;
    const KeyMap map;
    for (int state = 0; state < kShiftStates; ++state) {
        for (int slot = 0; slot < kKeySlots; ++slot) named.push_back(map.code(state, slot));
    }
    for (const MenuEntry& entry : menuTree()) {
        if (entry.kind == MenuEntryKind::Item) named.push_back(entry.code);
    }
    for (FunctionCode code : named) {
        if (code < fn::kFirstDispatched) continue;  // prefixes the key translation reads itself
        EXPECT_NE(editingFunction(code), nullptr) << std::hex << "code 0x" << code;
    }
    for (const Coverage& row : kCoverage) EXPECT_NE(editingFunction(row.code), nullptr) << row.test;
}

// The names come from the tests linked into this program, whatever filter
// the run was started with.
TEST(FunctionTable, TheCoverageTableNamesTestsThatExist) {
    std::set<std::string> tests;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t)
            tests.insert(std::string(suite.name()) + "." + suite.GetTestInfo(t)->name());
    }
    for (const Coverage& row : kCoverage) EXPECT_TRUE(tests.contains(row.test)) << std::hex << "code 0x" << row.code;
}

}  // namespace
}  // namespace nib
