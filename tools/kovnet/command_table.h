// The commands of kovnet as a table: each command's words (their kinds, so
// that a command line is checked whole before anything is sent), its
// options, its synopsis for the usage text and the function that runs it.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "common/status.h"
#include "tools/kovnet/invocation.h"

namespace kov::kovnet {

class Session;

enum class ValueKind : char { Flag, Number, Text };

struct OptionSpec {
    std::string_view name;  // "--read-only"
    ValueKind value = ValueKind::Flag;
};

using CommandRunner = Status (*)(Session&, const Invocation&);
// Checks what the word kinds cannot say; false with a message in `error`.
using CommandCheck = bool (*)(const Invocation&, std::string& error);

struct CommandSpec {
    std::string_view name;
    std::string_view required;  // kinds of the words that must come: n number, t text
    std::string_view optional;  // kinds of the words that may follow them
    std::array<OptionSpec, 4> options;
    std::string_view synopsis;
    CommandRunner run = nullptr;  // nullptr: expanded before the run ("script")
    CommandCheck check = nullptr;
};

std::span<const CommandSpec> commandTable();
const CommandSpec* findCommand(std::string_view name);

// One command's words (its name first) checked against its entry; nullopt
// with a message in `error` when they do not fit.
std::optional<Invocation> parseInvocation(std::span<const std::string> words, std::string& error);

}  // namespace kov::kovnet
