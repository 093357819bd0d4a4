/*
 * Turns packet data into printable characters and back. encodeData runs an Encoder over the input:
 * each step picks a repeat group, an unshifted CR LF pair or a single item. Every character it
 * writes goes through put into a fixed buffer, which reaches the caller's vector only if the whole
 * input fitted. decodeData walks the encoded characters once, keeping the shift state and a
 * pending repeat count. It writes straight into a vector sized to the decode limit and shrinks it
 * to the bytes written at the end.
 */
#include "kovgc/transfer/data_encoding.h"

#include <algorithm>
#include <array>

#include "kovgc/transfer/encoding_tables.h"

namespace kov::transfer {

namespace {

constexpr std::uint8_t kShiftIn = '`';
constexpr std::uint8_t kShiftOut = '^';
constexpr std::uint8_t kRepeat = '@';
constexpr std::uint8_t kLineEnd = '!';  // CR LF, unshifted
constexpr std::uint8_t kTab = '%';      // TAB, unshifted
constexpr std::uint8_t kCountBias = 32;
constexpr std::uint8_t kDigitZero = '0';  // "0".."?" carry half a byte each
constexpr std::uint8_t kDigitLast = '?';

constexpr std::uint8_t kCR = 0x0D, kLF = 0x0A, kHT = 0x09, kNUL = 0x00, kXON = 0x11, kXOFF = 0x13;

// Level 3 and above take table B, so level 2 uses table A and level 3 uses table B.
const SubstituteTable& tableFor(int level) { return level >= kBinaryLevel ? kSubstitutesB : kSubstitutesA; }

// Characters that mean something to the decoder or to the link, and so never
// travel as themselves.
bool reservedCharacter(std::uint8_t byte) {
    switch (byte) {
    // Besides the five markers defined above, 'e', 'g' and '~' are also kept from travelling as
    // themselves, so any of these is written shifted.
    case '%': case 'e': case 'g': case '!': case '`': case '^': case '@': case '~': return true;
    default: return false;
    }
}

class Encoder {
public:
    // The room is `limit` minus what `out` already holds, capped at kEncodedLimit so it never
    // passes buffer_. For example, limit 100 with 40 bytes already in out gives 60, and out
    // already longer than limit gives 0.
    Encoder(int level, std::vector<std::uint8_t>& out, std::size_t limit)
        : binary_(level >= kBinaryLevel), table_(tableFor(level)), out_(out),
          limit_(std::min(limit > out.size() ? limit - out.size() : 0, kEncodedLimit)) {}

    bool run(std::span<const std::uint8_t> bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            std::uint8_t byte = bytes[at];
            std::size_t length = 1;
            while (at + length < bytes.size() && length < kLongestRun && bytes[at + length] == byte) ++length;
            if (length >= kShortestRun) {
                // The count travels as length + 32, e.g. 35 for a run of 3, and the repeated byte
                // follows as one item, which may itself change the shift state.
                if (!put(kRepeat) || !put(static_cast<std::uint8_t>(length + kCountBias)) || !item(byte)) return false;
                at += length;
            } else if (!shifted_ && byte == kCR && at + 1 < bytes.size() && bytes[at + 1] == kLF) {
                if (!put(kLineEnd)) return false;
                at += 2;
            } else {
                if (!item(byte)) return false;
                ++at;
            }
        }
        return true;
    }

private:
    // The tables fill missing slots with 0xFFFF, so any value above 0xFF means no substitute.
    bool hasEntry(std::uint8_t byte) const { return table_.characterOf[byte] <= 0xFF; }

    bool mustEscape(std::uint8_t byte) const {
        // Binary levels escape only NUL, LF, CR, XON and XOFF among the control bytes; text levels
        // escape every byte below 0x20 except TAB.
        bool control = binary_ ? (byte == kNUL || byte == kLF || byte == kCR || byte == kXON || byte == kXOFF)
                               : (byte < 0x20 && byte != kHT);
        // While shifted, a byte with a table entry is also written shifted, which saves a
        // shift-out and a later shift-in.
        return control || byte >= 0xE0 || reservedCharacter(byte) || (shifted_ && hasEntry(byte));
    }

    bool item(std::uint8_t byte) {
        if (mustEscape(byte)) {
            if (!shifted_) {
                if (!put(kShiftIn)) return false;
                shifted_ = true;
            }
            // Without an entry the byte becomes two half-byte digits, e.g. 0x16 at a text level
            // (table A has none) is written as "16".
            if (hasEntry(byte)) return put(static_cast<std::uint8_t>(table_.characterOf[byte]));
            return put(static_cast<std::uint8_t>(kDigitZero + (byte >> 4))) &&
                   put(static_cast<std::uint8_t>(kDigitZero + (byte & 0x0F)));
        }
        // The shift state is left only when a byte needs no escape, so escaped bytes in a row
        // share one shift-in.
        if (shifted_) {  // no entry, or it would have been escaped
            if (!put(kShiftOut)) return false;
            shifted_ = false;
        }
        // TAB travels unshifted as '%'. '%' itself is reserved and so always escaped, which keeps
        // the two apart.
        return put(byte == kHT ? kTab : byte);
    }

    bool put(std::uint8_t byte) {
        // Once the room is used up, put fails and run stops. encodeData then skips finish, so
        // nothing is appended.
        if (written_ >= limit_) return false;
        buffer_[written_++] = byte;
        return true;
    }

public:
    // What was written, added to the caller's output.
    void finish() { out_.insert(out_.end(), buffer_.begin(), buffer_.begin() + static_cast<long>(written_)); }

private:

    bool binary_;
    const SubstituteTable& table_;
    std::vector<std::uint8_t>& out_;
    std::size_t limit_;
    bool shifted_ = false;
    // Written here first, byte by byte, then appended in one piece.
    std::array<std::uint8_t, kEncodedLimit> buffer_;
    std::size_t written_ = 0;
};

// A failed decode leaves `out` empty, not holding a partial result.
Status fail(std::vector<std::uint8_t>& out) {
    out.clear();
    return kUndecodable;
}

}  // namespace

Status encodeData(int level, std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out,
                  std::size_t limit) {
    Encoder encoder(level, out, limit);
    if (!encoder.run(bytes)) return kEncodedTooLong;
    encoder.finish();
    return kSuccess;
}

Status decodeData(int level, std::span<const std::uint8_t> encoded, std::vector<std::uint8_t>& out) {
    const SubstituteTable& table = tableFor(level);
    // Written through a pointer into room for a whole packet: the decoder
    // runs for every packet byte, in builds without optimisation too.
    out.resize(kDecodedLimit);
    std::uint8_t* const begin = out.data();
    std::uint8_t* write = begin;
    bool shifted = false;
    std::size_t repeat = 1;
    bool repeatPending = false;
    for (std::size_t at = 0; at < encoded.size(); ++at) {
        std::uint8_t character = encoded[at];
        if (character == kRepeat) {
            // A second repeat marker before an item, or a marker as the last character, fails.
            if (repeatPending || at + 1 >= encoded.size()) return fail(out);
            int count = encoded[++at] - kCountBias;
            // The count must be 3 to 90 after removing the bias; e.g. a count character of 33
            // gives 1 and fails.
            if (count < static_cast<int>(kShortestRun) || count > static_cast<int>(kLongestRun)) return fail(out);
            repeat = static_cast<std::size_t>(count);
            repeatPending = true;
            continue;
        }
        if (character == kShiftIn || character == kShiftOut) {
            // Shift markers only change the state and produce no bytes.
            shifted = character == kShiftIn;
            continue;
        }
        // One item: a byte, or CR LF.
        std::uint8_t first;
        bool lineEnd = false;
        if (!shifted) {
            lineEnd = character == kLineEnd;
            // Unshifted, '!' stands for CR (its LF is added below), '%' for TAB, and any other
            // character for itself.
            first = lineEnd ? kCR : character == kTab ? kHT : character;
        } else if (character >= kDigitZero && character <= kDigitLast) {
            if (at + 1 >= encoded.size()) return fail(out);
            std::uint8_t low = encoded[++at];
            if (low < kDigitZero || low > kDigitLast) return fail(out);
            // Two digits rebuild one byte, high half first; "16" gives 0x16, and '?' stands for a
            // half of 15.
            first = static_cast<std::uint8_t>((character - kDigitZero) << 4 | (low - kDigitZero));
        } else if (auto byte = table.byte(character)) {
            first = *byte;
        } else {
            return fail(out);
        }
        std::size_t itemSize = lineEnd ? 2 : 1;
        // Room is checked for the whole repeated item before writing, counting 2 bytes per CR LF.
        // For example, 4095 bytes already written plus a repeat of 3 fails.
        if (static_cast<std::size_t>(write - begin) + itemSize * repeat > kDecodedLimit) return fail(out);
        for (std::size_t copy = 0; copy < repeat; ++copy) {
            *write++ = first;
            if (lineEnd) *write++ = kLF;
        }
        repeat = 1;
        repeatPending = false;
    }
    // The vector is cut back to the bytes actually written.
    out.resize(static_cast<std::size_t>(write - begin));
    // With a count left pending, `out` still holds the bytes decoded so far while the status is
    // kUndecodable.
    if (repeatPending) return kUndecodable;  // a count with nothing to repeat
    return kSuccess;
}

}  // namespace kov::transfer
