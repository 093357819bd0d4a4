// The arguments of a program that takes Kov-32 qualifiers ("/SORT=(NAME)")
// and file specifications from a Linux shell, where a path also begins with
// "/".
//
// An argument that begins with "/" is a host path when it names an existing
// file or folder ("/etc"), or when the folder it names exists and is not the
// root ("/tmp/new.txt", "/usr/include/*.h"); otherwise it is a qualifier
// ("/B", "/SORT=(NAME)"). "--" ends the qualifiers: every later argument is a
// file specification. Host paths are given back in drive form
// ("/usr/include" is "C:\usr\include" with the default drive table), so the
// rest of the program sees Kov-32 names only.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/drive_table.h"

namespace kov {

struct CommandArgument {
    enum class Kind { Qualifier, FileSpecification };
    Kind kind = Kind::FileSpecification;
    std::string text;  // as given, except that host paths are in drive form

    bool operator==(const CommandArgument&) const = default;
};

// Whether an argument that begins with "/" is a host path by the rule above.
// A "/.../" subtree mark ("/usr/.../*.h") stands for the folder it starts in.
bool namesHostPath(std::string_view argument);

// The arguments in their order, each marked as a qualifier or a file
// specification; "--" itself is dropped.
std::vector<CommandArgument> classifyCommandArguments(std::span<const std::string_view> arguments,
                                                      const DriveTable& drives);

}  // namespace kov
