// The bash completion script knows every command of the table and every
// option a command takes, so that the two cannot drift apart.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "tools/kovnet/command_table.h"

namespace kov::kovnet {
namespace {

std::string completionScript() {
    std::ifstream file(KOVNET_COMPLETION);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(Completion, KnowsEveryCommandAndItsOptions) {
    const std::string script = completionScript();
    ASSERT_FALSE(script.empty()) << KOVNET_COMPLETION;
    // The words of the commands="..." list.
    std::smatch list;
    ASSERT_TRUE(std::regex_search(script, list, std::regex("commands=\"([^\"]*)\"")));
    const std::string commands = " " + std::regex_replace(list[1].str(), std::regex("\\s+"), " ") + " ";
    for (const CommandSpec& spec : commandTable()) {
        EXPECT_NE(commands.find(" " + std::string(spec.name) + " "), std::string::npos) << spec.name;
        for (const OptionSpec& option : spec.options) {
            if (option.name.empty()) continue;
            // In the case arm of the command (or of a group that holds it).
            std::regex arm("[|( ]" + std::string(spec.name) + "[|)][^;]*" + std::string(option.name) + "[ \"]");
            EXPECT_TRUE(std::regex_search(script, arm)) << spec.name << " " << option.name;
        }
    }
}

}  // namespace
}  // namespace kov::kovnet
