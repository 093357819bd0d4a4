/*
 * Fills in the password when the command line gave none, and maps a password to the login hash
 * with the hub's own function. The static_assert holds the client's hash size equal to the hub's.
 */
#include "tools/kovnet/password.h"

#include <unistd.h>

#include <string>

#include "common/console_mode.h"
#include "common/posix_io.h"
#include "kovhub/accounts/password_hash.h"

namespace kov::kovnet {

static_assert(netclient::kPasswordHashSize == hub::kPasswordHashSize);

std::optional<netclient::PasswordHash> hashPassword(std::string_view password) {
    return hub::hashPassword(password);
}

bool completePassword(Options& options, const char* environmentValue, int input, std::FILE* prompt) {
    // An explicit --password or --hash always wins over the environment and the terminal.
    if (options.password || options.hash) return true;
    if (environmentValue != nullptr) {
        options.password = std::string(environmentValue);
        return true;
    }
    // With no user or no terminal, the password stays unset, and the login then goes without a
    // hash from a password.
    if (options.user.empty() || !::isatty(input)) return true;

    // Echo is off while the line is typed, and the prompt names the user.
    ConsoleModeGuard quiet(input, ConsoleMode::NoEcho);
    std::fprintf(prompt, "Password for %s: ", options.user.c_str());
    std::fflush(prompt);
    std::string line;
    const bool read = readLine(input, line, kPasswordLineLimit);
    std::fputc('\n', prompt);  // the Enter key was not echoed
    std::fflush(prompt);
    // Only a failed read returns false. An empty line is accepted as an empty password.
    if (!read) return false;
    // Drops a trailing carriage return.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    options.password = std::move(line);
    return true;
}

}  // namespace kov::kovnet
