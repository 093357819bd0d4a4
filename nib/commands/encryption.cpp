/*
 * Each line is combined byte by byte with a repeating key by exclusive or, and any result equal to
 * CR, LF or one of the three escape bytes is written as an escape. decryptLine undoes the escapes
 * before the same exclusive or, so the two functions reverse each other for the same key.
 */
#include "nib/commands/encryption.h"

namespace nib {

std::string encryptLine(std::string_view text, std::string_view key) {
    std::string out;
    out.reserve(text.size());
    std::size_t k = 0;
    for (char ch : text) {
        const auto value = static_cast<unsigned char>(ch ^ key[k]);
        k = (k + 1) % key.size();
        // Example: 'A' (0x41) with key byte 'L' (0x4C) gives 0x0D, which is written as kEscapedCr;
        // decryptLine reads that back as 0x0D and recovers 0x41.
        if (value == 0x0D) {
            out += static_cast<char>(kEscapedCr);
        } else if (value == 0x0A) {
            out += static_cast<char>(kEscapedLf);
        } else if (value == kEscapedCr || value == kEscapedLf || value == kEscapeNext) {
            out += static_cast<char>(kEscapeNext);
            out += static_cast<char>(value);
        } else {
            out += static_cast<char>(value);
        }
    }
    return out;
}

std::string decryptLine(std::string_view text, std::string_view key) {
    std::string out;
    out.reserve(text.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto value = static_cast<unsigned char>(text[i]);
        if (value == kEscapedCr) {
            value = 0x0D;
        } else if (value == kEscapedLf) {
            value = 0x0A;
        } else if (value == kEscapeNext && i + 1 < text.size()) {
            value = static_cast<unsigned char>(text[++i]);
        }
        out += static_cast<char>(value ^ static_cast<unsigned char>(key[k]));
        k = (k + 1) % key.size();
    }
    return out;
}

}  // namespace nib
