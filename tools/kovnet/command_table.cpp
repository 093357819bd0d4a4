/*
 * Holds the fixed table of kovnet commands and turns a command line's words into a checked
 * Invocation. Each CommandSpec gives a name, a string of kinds for its required and optional
 * positional words ('n' a number that parseWord accepts, any other letter free text), its options,
 * a synopsis and the functions that run and, for some, check it. parseInvocation finds the spec
 * from the first word, splits the rest into positional words and "--name" or "--name=value"
 * options, then checks option values, the word count, each word's kind and the spec's own check,
 * in that order. Each error is prefixed with the command name.
 */
#include "tools/kovnet/command_table.h"

#include "tools/kovnet/commands.h"

namespace kov::kovnet {

namespace {

// Shared by every command that takes --default; as a Text option it always needs a value.
constexpr OptionSpec kDefault{"--default", ValueKind::Text};
// A code, then the modifier and the 20 argument words.
constexpr std::string_view kRawWords = "nnnnnnnnnnnnnnnnnnnnn";

// clang-format off
constexpr std::array kCommands{
    //          name      required optional options                                                                       synopsis
    CommandSpec{"login",  "",   "",  {},                                                                                  "log in and show the answer", runLogin},
    CommandSpec{"ping",   "",   "",  {},                                                                                  "show that the server is serving", runPing},
    CommandSpec{"open",   "nt", "",  {{{"--read-only"}, kDefault}},                                                       "CHANNEL NAME [--read-only] [--default NAME]: open a file, show its length", runOpen},
    CommandSpec{"create", "nt", "",  {{kDefault}},                                                                        "CHANNEL NAME [--default NAME]: create (or truncate) a file", runCreate},
    CommandSpec{"read",   "nn", "n", {{{"--blocks"}, {"--hex"}}},                                                         "CHANNEL SIZE [POSITION] [--blocks] [--hex]: read bytes (blocks of 512), from the current position without POSITION", runRead},
    CommandSpec{"write",  "nt", "n", {{{"--blocks"}}},                                                                    "CHANNEL TEXT [POSITION] [--blocks]: write the text's bytes", runWrite},
    CommandSpec{"seek",   "nn", "t", {},                                                                                  "CHANNEL OFFSET [start|current|end]: move the channel's position", runSeek, checkSeek},
    CommandSpec{"lock",   "nnn", "", {},                                                                                  "CHANNEL START COUNT: lock a byte range", runLock},
    CommandSpec{"unlock", "nnn", "", {},                                                                                  "CHANNEL START COUNT: unlock a byte range", runUnlock},
    CommandSpec{"close",  "n",  "",  {{{"--length", ValueKind::Number}, {"--delete"}}},                                   "CHANNEL [--length N] [--delete]: close, setting the length or deleting the file", runClose},
    CommandSpec{"name",   "n",  "",  {},                                                                                  "CHANNEL: the full name of the channel's file", runName},
    CommandSpec{"stat",   "t",  "",  {{kDefault, {"--item", ValueKind::Number}}},                                         "NAME [--default NAME] [--item N]: file information", runStat},
    CommandSpec{"disk",   "",   "t", {{{"--item", ValueKind::Number}}},                                                   "[DRIVE] [--item N]: disk information", runDisk},
    CommandSpec{"dir",    "t",  "",  {{kDefault, {"--files"}, {"--directories"}, {"--hidden"}}},                          "PATTERN [--default NAME] [--files | --directories] [--hidden]: list entries (\\...\\ searches subdirectories)", runDir, checkDir},
    CommandSpec{"cd",     "t",  "",  {},                                                                                  "PATH: the server's default directory", runCd, checkCd},
    CommandSpec{"delete", "t",  "",  {{kDefault, {"--directory"}}},                                                       "NAME [--default NAME] [--directory]: delete a file or an empty directory", runDelete},
    CommandSpec{"rename", "tt", "",  {{kDefault}},                                                                        "OLD NEW [--default NAME]: rename, replacing NEW", runRename},
    CommandSpec{"mkdir",  "t",  "",  {{kDefault}},                                                                        "NAME [--default NAME]: create a directory and the levels above it", runMkdir},
    CommandSpec{"device", "tn", "",  {},                                                                                  "DEVICE ITEM: device information", runDevice},
    CommandSpec{"job",    "nn", "",  {{{"--index"}}},                                                                     "ITEM JOB [--index]: job information by job number (or index)", runJob},
    CommandSpec{"jobs",   "",   "",  {},                                                                                  "list the jobs", runJobs},
    CommandSpec{"get",    "tt", "",  {},                                                                                  "REMOTE LOCAL: copy a whole file from the server", runGet},
    CommandSpec{"put",    "tt", "",  {},                                                                                  "LOCAL REMOTE: copy a whole file to the server", runPut},
    CommandSpec{"load",   "",   "",  {{{"--connections", ValueKind::Number}, {"--seconds", ValueKind::Number}, {"--file", ValueKind::Text}}},
                                                                                                                          "[--connections N] [--seconds S] [--file NAME]: open / read 512 / close on N connections; requests per second and latency", runLoad, checkLoad},
    CommandSpec{"raw",    "n",  kRawWords, {{{"--kind", ValueKind::Number}, {"--out", ValueKind::Text}, {"--text", ValueKind::Text}}},
                                                                                                                          "CODE [MODIFIER [A1 ... A20]] [--kind N] [--out A:SIZE]... [--text A:TEXT]...: one request as given", runRaw, checkRaw},
    CommandSpec{"script", "t",  "",  {},                                                                                  "FILE: the commands of a file, one or more a line (\"-\": standard input)"},
};
// clang-format on

const OptionSpec* findOption(const CommandSpec& spec, std::string_view name) {
    // A linear scan returning the first option with exactly this name; options with an empty name
    // are passed over.
    for (const OptionSpec& option : spec.options)
        if (!option.name.empty() && option.name == name) return &option;
    return nullptr;
}

// Only 'n' words are checked; every other kind letter accepts any word.
bool wordFits(char kind, const std::string& word) { return kind != 'n' || parseWord(word).has_value(); }

}  // namespace

// The span points into the constexpr array, which lives for the whole program.
std::span<const CommandSpec> commandTable() { return kCommands; }

const CommandSpec* findCommand(std::string_view name) {
    // An exact, case-sensitive match on the first word; nullptr when nothing matches.
    for (const CommandSpec& spec : kCommands)
        if (spec.name == name) return &spec;
    return nullptr;
}

// Stops at the first problem, setting error and returning nullopt. Example: "close", "2",
// "--length=10" gives words {"2"} and options {("--length", "10")}; one word fits close's "n", and
// "2" parses as a number.
std::optional<Invocation> parseInvocation(std::span<const std::string> words, std::string& error) {
    if (words.empty()) {
        error = "no command given";
        return std::nullopt;
    }
    Invocation invocation;
    invocation.spec = findCommand(words.front());
    if (invocation.spec == nullptr) {
        error = "unknown command " + words.front();
        return std::nullopt;
    }
    const CommandSpec& spec = *invocation.spec;
    const std::string where = std::string(spec.name) + ": ";
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Any word not starting with "--" is positional, so "-5" or "-" is taken as a word.
        if (!word.starts_with("--")) {
            invocation.words.push_back(word);
            continue;
        }
        // The split is at the first '=': "--item=3" gives name "--item" and value "3"; with no
        // '=', npos keeps the whole word as the name.
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const OptionSpec* option = findOption(spec, name);
        if (option == nullptr) {
            error = where + "unknown option " + name;
            return std::nullopt;
        }
        std::string value;
        if (option->value == ValueKind::Flag) {
            if (equals != std::string::npos) {
                error = where + name + " takes no value";
                return std::nullopt;
            }
        } else if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < words.size()) {
            value = words[++i];
        } else {
            error = where + name + " needs a value";
            return std::nullopt;
        }
        // Number values are only checked here and are stored as text like every other value.
        if (option->value == ValueKind::Number && !parseWord(value)) {
            error = where + "bad number " + value + " for " + name;
            return std::nullopt;
        }
        // Options keep their order and repeats are kept, which raw's repeated --out and --text
        // rely on.
        invocation.options.emplace_back(name, std::move(value));
    }

    const std::size_t count = invocation.words.size();
    // With read's "nn" and "n", two or three words pass; one or four fail with the synopsis in the
    // error.
    if (count < spec.required.size() || count > spec.required.size() + spec.optional.size()) {
        error = where + "wrong number of words; " + std::string(spec.name) + " " + std::string(spec.synopsis);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Positions past the required kinds take the optional kinds in turn: seek's third word
        // gets 't'.
        const char kind = i < spec.required.size() ? spec.required[i] : spec.optional[i - spec.required.size()];
        if (!wordFits(kind, invocation.words[i])) {
            error = where + "bad number " + invocation.words[i];
            return std::nullopt;
        }
    }
    // The command's own check runs last, so it only sees invocations that passed every generic
    // rule, and its error gets the same prefix.
    if (spec.check != nullptr && !spec.check(invocation, error)) {
        error = where + error;
        return std::nullopt;
    }
    return invocation;
}

}  // namespace kov::kovnet
