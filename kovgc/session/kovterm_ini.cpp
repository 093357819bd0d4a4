/*
 * Reads the partial window percentages from the install directory's ini file. loadKovtermIni reads
 * the whole file up to the size limit, and parseKovtermIni walks it in pieces, each split by
 * splitLine into an upper-cased key and an optional leading number. Only the two percentage keys
 * are taken, and a later line for the same key overrides an earlier one.
 */
#include "kovgc/session/kovterm_ini.h"

#include <charconv>
#include <optional>

#include "common/ascii_case.h"
#include "common/posix_io.h"

namespace kov {

namespace {

// The key (up to the first blank) and the number after the blanks; no number
// when the value does not begin with decimal digits.
struct IniLine {
    std::string key;
    std::optional<int> value;
};

IniLine splitLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    // Upper-casing the whole line makes keys match in any case: "smallhpct 75" gives the key
    // SMALLHPCT and the value 75.
    const std::string upper = upperCase(line);
    const std::size_t blank = upper.find(' ');
    IniLine parsed{upper.substr(0, blank), std::nullopt};
    // A line with no blank, such as "SMALLHPCT", has no value.
    if (blank == std::string::npos) return parsed;
    std::string_view rest = std::string_view(upper).substr(blank);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    int number = 0;
    // from_chars stops at the first non-digit, so "SMALLWPCT 60%" gives 60, and a leading minus is
    // taken, so "-5" gives -5.
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error == std::errc() && end != rest.data()) parsed.value = number;
    return parsed;
}

}  // namespace

gc::PartialPercent parseKovtermIni(std::string_view text) {
    gc::PartialPercent percent;
    while (!text.empty()) {
        std::size_t length = text.find('\n');
        // Each piece keeps its LF; the last piece runs to the end of the text.
        length = length == std::string_view::npos ? text.size() : length + 1;
        // A 450-byte line becomes pieces of 200, 200 and 50 bytes, and a later piece can then read
        // as a key of its own.
        if (length > kIniLineLimit) length = kIniLineLimit;
        const IniLine line = splitLine(text.substr(0, length));
        text.remove_prefix(length);
        // Blank lines and lines with no number change nothing.
        if (!line.value) continue;
        if (line.key == kIniPartialHeight) percent.height = *line.value;
        else if (line.key == kIniPartialWidth) percent.width = *line.value;
    }
    return percent;
}

gc::PartialPercent loadKovtermIni(const std::string& installDirectory) {
    const auto content = readWholeFile(installDirectory + kIniFileName, kIniFileLimit);
    // When no content comes back, PartialPercent's defaults stand.
    if (!content) return {};
    return parseKovtermIni(
        std::string_view(reinterpret_cast<const char*>(content->data()), content->size()));
}

}  // namespace kov
