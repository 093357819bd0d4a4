// Fuzzer: any bytes as a command line and as a qualifier text. The walk
// always ends, a string argument lies inside the line, qualifier texts lie
// inside their text, and encryption comes back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "nib/commands/command_table.h"
#include "nib/commands/encryption.h"
#include "nib/commands/qualifiers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nib::ParsedCommand parsed = nib::parseCommandLine(text);
    const std::size_t kept = std::min(text.size(), nib::kCommandLineLength);
    if (parsed.confused || parsed.stringOffset + parsed.stringLength > kept) std::abort();
    for (const auto table : {nib::windowQualifiers(), nib::startupQualifiers()}) {
        nib::QualifierValues values;
        nib::parseQualifiers(text, table, values);
        for (const nib::QualifierValue& value : values) {
            if (value.textOffset + value.textLength > text.size()) std::abort();
        }
    }
    if (!text.empty()) {
        const std::string_view key = text.substr(0, 1 + text.size() % 7);
        if (nib::decryptLine(nib::encryptLine(text, key), key) != text) std::abort();
    }
    return 0;
}
