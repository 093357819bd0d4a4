/*
 * Parses one host command line and carries it out. execute uppercases the line and takes off an
 * optional leading 0x01 mark that makes SEND drop the PC path. It matches the first keyword the
 * line begins with and hands the argument to send, get or changeDirectory. These pass the work to
 * the transfer engine or the current directory and report through the engine, with an
 * acknowledgement code or a message text.
 */
#include "kovgc/transfer/host_commands.h"

#include <optional>

#include "common/ascii_case.h"

namespace kov::transfer {

namespace {

constexpr char kStripPathMark = 0x01;

enum class Verb { Send, Get, ChangeDirectory, Bye, PcTermOn, PcTermOff };

struct Keyword {
    std::string_view text;
    Verb verb;
};

// Compared with the beginning of the line in this order.
constexpr Keyword kKeywords[] = {
    {"SEND", Verb::Send},
    {"GET", Verb::Get},
    {"CWD", Verb::ChangeDirectory},
    {"CD", Verb::ChangeDirectory},
    {"BYE", Verb::Bye},
    {"PCTON", Verb::PcTermOn},
    {"PCTOFF", Verb::PcTermOff},
};

// Only spaces are skipped, not tabs.
std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// The text after a keyword: blanks and then the argument. A keyword run on
// into other characters ("CD..") has no argument it can be given.
std::optional<std::string_view> argumentAfter(std::string_view rest) {
    // For example, "CD.." leaves "..", which does not start with a blank, so CD gets no argument
    // and is answered as an invalid argument.
    if (!rest.empty() && rest.front() != ' ') return std::nullopt;
    rest = skipBlanks(rest);
    if (rest.empty()) return std::nullopt;
    return rest;
}

}  // namespace

void HostCommands::execute(std::string_view line) {
    // The whole line is uppercased, so file names and paths reach the engine and the directory in
    // capitals.
    std::string upper = upperCase(line);
    std::string_view text = upper;
    bool stripPath = false;
    if (!text.empty() && text.front() == kStripPathMark) {
        text.remove_prefix(1);
        stripPath = true;
    }
    // The first keyword that prefixes the line wins, and every match ends the loop. So "CDX" is an
    // invalid argument rather than an invalid command, and "CWD" is tried before "CD".
    for (const Keyword& keyword : kKeywords) {
        if (!text.starts_with(keyword.text)) continue;
        std::optional<std::string_view> argument = argumentAfter(text.substr(keyword.text.size()));
        switch (keyword.verb) {
        case Verb::Send:
        case Verb::Get:
        case Verb::ChangeDirectory:
            if (!argument) {
                engine_.message(text::kInvalidArgument);
                return;
            }
            if (keyword.verb == Verb::Send) send(*argument, stripPath);
            else if (keyword.verb == Verb::Get) get(*argument);
            else changeDirectory(*argument);
            return;
        // BYE, PCTON and PCTOFF are acknowledged as done with no other effect, whatever follows
        // them.
        default:
            engine_.acknowledge(kHostCommandDone);
            return;
        }
    }
    // Reached only when no keyword begins the line.
    engine_.message(text::kInvalidCommand);
}

void HostCommands::send(std::string_view argument, bool stripPath) {
    // The first blank separates the PC file from an optional host name. "A.TXT   B" gives host
    // name "B", while trailing blanks alone leave no host name.
    std::size_t blank = argument.find(' ');
    std::string_view pcFile = argument.substr(0, blank);
    std::optional<std::string_view> hostName;
    if (blank != std::string_view::npos) {
        std::string_view rest = skipBlanks(argument.substr(blank));
        if (!rest.empty()) hostName = rest;
    }
    if (stripPath) {
        // Keeps what follows the last backslash, e.g. "C:\DIR\A.TXT" becomes "A.TXT".
        std::size_t cut = pcFile.rfind('\\');
        if (cut != std::string_view::npos) pcFile.remove_prefix(cut + 1);
    }
    // A refusal is reported through engine_.refuse with its text; None adds nothing here.
    switch (engine_.sendFile(pcFile, hostName, false)) {
    case SendRefusal::None: break;
    case SendRefusal::NotFound: engine_.refuse(text::kFileNotFound); break;
    case SendRefusal::CannotOpen: engine_.refuse(text::kUnableToOpen); break;
    case SendRefusal::TooLarge: engine_.refuse(text::kTooLarge); break;
    }
}

void HostCommands::get(std::string_view argument) { engine_.requestFile(argument, false); }

void HostCommands::changeDirectory(std::string_view argument) {
    Status result = kSuccess;
    // "D:\X" changes to drive D and then to "\X", and "D:" alone changes only the drive. A failed
    // drive change skips the directory and its status is what gets acknowledged.
    if (argument.size() >= 2 && argument[1] == ':') {
        result = directory_.changeDrive(argument[0]);
        argument.remove_prefix(2);
    }
    if (result == kSuccess && !argument.empty()) result = directory_.changeDirectory(argument);
    engine_.acknowledge(result == kSuccess ? kHostCommandDone : result);
}

}  // namespace kov::transfer
