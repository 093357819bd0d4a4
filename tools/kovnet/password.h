// Where kovnet turns a password into the 32-byte hash that the login frame
// carries: the server's own transform, so that both sides agree.
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

#include "tools/kovnet/options.h"
#include "tools/kovnetclient/frames.h"

namespace kov::kovnet {

// nullopt when the password is longer than the 32 bytes the transform takes.
std::optional<netclient::PasswordHash> hashPassword(std::string_view password);

// The environment variable that may hold the password, so that it need not
// stand on the command line, where every user's `ps` shows it.
inline constexpr char kPasswordVariable[] = "KOVNET_PASSWORD";

// Longer lines are cut here; the hash refuses anything past 32 bytes anyway.
inline constexpr std::size_t kPasswordLineLimit = 64;

// When the command line gives neither --password nor --hash: the password is
// `environmentValue` (the variable's value, null when unset), else, for a
// named user when `input` is a terminal, one line asked for on `prompt` with
// echo off. Otherwise there is none (an empty password). False when the
// terminal's input ended before a line came.
bool completePassword(Options& options, const char* environmentValue, int input, std::FILE* prompt);

}  // namespace kov::kovnet
