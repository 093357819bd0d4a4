// The text-safe encoding of packet data, both directions. Below level 3 the
// text rules and table A apply, from level 3 on the binary rules and table B
// (table A plus the entries that let most bytes travel as one character).
//
// The encoder's `shifted` state starts clear with every packet: "`" enters it,
// "^" leaves it. Shifted, a character stands for the byte its table names, or
// two characters "0".."?" give a byte's two halves. Unshifted, "!" is CR LF
// and "%" is TAB. "@" and a count character repeat the next item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/status.h"

namespace kov::transfer {

// Levels from this one on use the binary rules and table B.
inline constexpr int kBinaryLevel = 3;
// Room for encoded data in one packet.
inline constexpr std::size_t kEncodedLimit = 4048;
// Most bytes one packet may decode to.
inline constexpr std::size_t kDecodedLimit = 4096;
// Runs of equal bytes this long are written once with a count.
inline constexpr std::size_t kShortestRun = 3;
inline constexpr std::size_t kLongestRun = 90;

inline constexpr Status kEncodedTooLong = 0x30010027;  // would not fit the packet
inline constexpr Status kUndecodable = 0x30010014;     // bad character, count or truncated item

// Appends the encoding of `bytes` to `out`; fails, leaving `out` as it was,
// when the result would pass `limit` bytes.
Status encodeData(int level, std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out,
                  std::size_t limit = kEncodedLimit);

// Replaces `out` with the bytes `encoded` stands for; fails on a character
// the rules do not allow, a count outside 3..90, an item cut off at the end,
// or more than kDecodedLimit bytes.
Status decodeData(int level, std::span<const std::uint8_t> encoded, std::vector<std::uint8_t>& out);

}  // namespace kov::transfer
