/*
 * Turns "script FILE" commands into the commands that the file holds. expandScripts walks the
 * command list and copies each runnable command unchanged. For a script command it reads the file,
 * or standard input for "-", and hands the text to parseScript. parseScript splits each line with
 * scriptLineWords and passes its words to parseCommands. A script command is recognised by a spec
 * whose run is null, which is also how parseScript refuses nesting. Errors gather context in the
 * shared `error` string: first the line number, then the file name.
 */
#include "tools/kovnet/script.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "tools/kovnet/command_table.h"
#include "tools/kovnet/options.h"

namespace kov::kovnet {

namespace {

// '\r' counts as blank, so a script with CRLF line ends gives the same words as one with LF ends.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::optional<std::string> readScriptFile(const std::string& name, std::string& error) {
    // "-" takes all of standard input up to its end as the script text.
    if (name == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        error = "cannot read the script " + name + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

// Words are collected until the line ends or a '#' starts a word; a '#' inside a word, as in a#b,
// stays part of it. For example, open "My File" # x gives the two words open and My File.
std::optional<std::vector<std::string>> scriptLineWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    for (;;) {
        while (at < line.size() && isBlank(line[at])) ++at;
        // A blank or comment-only line returns an empty vector, which still goes on to
        // parseCommands.
        if (at == line.size() || line[at] == '#') return words;
        std::string word;
        if (line[at] == '"') {
            const std::size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos) return std::nullopt;
            word = line.substr(at + 1, close - at - 1);
            // Scanning resumes right after the closing quote, so "ab"cd gives two words, ab and
            // cd, with no blank between them.
            at = close + 1;
        } else {
            while (at < line.size() && !isBlank(line[at])) word += line[at++];
        }
        words.push_back(std::move(word));
    }
}

std::optional<std::vector<Invocation>> parseScript(std::string_view text, std::string& error) {
    std::vector<Invocation> commands;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // The last line need not end in '\n': find returns npos, substr takes the rest and text
        // becomes empty, ending the loop. A text ending in '\n' adds no extra empty line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        auto words = scriptLineWords(line);
        if (!words) {
            error = where + "a quote is not closed";
            return std::nullopt;
        }
        auto lineCommands = parseCommands(*words, error);
        if (!lineCommands) {
            error = where + error;
            return std::nullopt;
        }
        for (Invocation& command : *lineCommands) {
            // A null run marks a script command; only expandScripts, at the top level, may open
            // one.
            if (command.spec->run == nullptr) {
                error = where + "a script cannot start another script";
                return std::nullopt;
            }
            commands.push_back(std::move(command));
        }
    }
    return commands;
}

std::optional<std::vector<Invocation>> expandScripts(const std::vector<Invocation>& commands, std::string& error) {
    std::vector<Invocation> expanded;
    for (const Invocation& command : commands) {
        if (command.spec->run != nullptr) {
            expanded.push_back(command);
            continue;
        }
        // Argument 0 of a script command is its file name.
        const std::string& name = command.text(0);
        auto text = readScriptFile(name, error);
        if (!text) return std::nullopt;
        auto scriptCommands = parseScript(*text, error);
        if (!scriptCommands) {
            error = name + " " + error;
            return std::nullopt;
        }
        expanded.insert(expanded.end(), scriptCommands->begin(), scriptCommands->end());
    }
    return expanded;
}

}  // namespace kov::kovnet
