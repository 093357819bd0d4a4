// Pasted text as the host gets it: as if typed. Line ends become CR (the
// Enter key), tabs stay, every other control character is left out (so a
// paste cannot carry escape sequences, nor end a bracketed paste early), and
// characters are encoded as the host's screen is: code page 437 for Kov-32
// hosts (a character it lacks becomes "?"), UTF-8 otherwise. When the host
// asked for bracketed paste, the text comes between ESC [ 200 ~ and ESC [ 201 ~.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kov::gc {

enum class TextEncoding : std::uint8_t { Cp437, Utf8 };

inline constexpr std::string_view kPasteStart = "\x1b[200~";
inline constexpr std::string_view kPasteEnd = "\x1b[201~";

std::vector<std::uint8_t> pastedBytes(std::u32string_view text, TextEncoding encoding, bool bracketed);

}  // namespace kov::gc
