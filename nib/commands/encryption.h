// Buffer encryption: every byte combined with the key by exclusive or, and
// the results that would read as a line end (or as the escape bytes
// themselves) written as escapes, so that an encrypted line stays one line.
#pragma once

#include <string>
#include <string_view>

namespace nib {

// 0xE5 stands for CR, 0xE6 for LF, 0xE7 takes the byte after it literally.
inline constexpr unsigned char kEscapedCr = 0xE5;
inline constexpr unsigned char kEscapedLf = 0xE6;
inline constexpr unsigned char kEscapeNext = 0xE7;

// `key` must not be empty. The key starts again from its first byte for
// every line.
std::string encryptLine(std::string_view text, std::string_view key);
// A line that ends in the escape byte keeps that byte as it is.
std::string decryptLine(std::string_view text, std::string_view key);

}  // namespace nib
