#include "kovgc/transfer/data_encoding.h"

#include <algorithm>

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

const SubstituteTable& tableFor(int level) { return level >= kBinaryLevel ? kSubstitutesB : kSubstitutesA; }

// Characters that mean something to the decoder or to the link, and so never
// travel as themselves.
bool reservedCharacter(std::uint8_t byte) {
    switch (byte) {
    case '%': case 'e': case 'g': case '!': case '`': case '^': case '@': case '~': return true;
    default: return false;
    }
}

class Encoder {
public:
    Encoder(int level, std::vector<std::uint8_t>& out, std::size_t limit)
        : binary_(level >= kBinaryLevel), table_(tableFor(level)), out_(out), limit_(limit) {}

    bool run(std::span<const std::uint8_t> bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            std::uint8_t byte = bytes[at];
            std::size_t length = 1;
            while (at + length < bytes.size() && length < kLongestRun && bytes[at + length] == byte) ++length;
            if (length >= kShortestRun) {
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
    bool mustEscape(std::uint8_t byte) const {
        bool control = binary_ ? (byte == kNUL || byte == kLF || byte == kCR || byte == kXON || byte == kXOFF)
                               : (byte < 0x20 && byte != kHT);
        return control || byte >= 0xE0 || reservedCharacter(byte) || (shifted_ && table_.character(byte));
    }

    bool item(std::uint8_t byte) {
        if (mustEscape(byte)) {
            if (!shifted_) {
                if (!put(kShiftIn)) return false;
                shifted_ = true;
            }
            if (auto character = table_.character(byte)) return put(*character);
            return put(static_cast<std::uint8_t>(kDigitZero + (byte >> 4))) &&
                   put(static_cast<std::uint8_t>(kDigitZero + (byte & 0x0F)));
        }
        if (shifted_) {  // no entry, or it would have been escaped
            if (!put(kShiftOut)) return false;
            shifted_ = false;
        }
        return put(byte == kHT ? kTab : byte);
    }

    bool put(std::uint8_t byte) {
        if (out_.size() >= limit_) return false;
        out_.push_back(byte);
        return true;
    }

    bool binary_;
    const SubstituteTable& table_;
    std::vector<std::uint8_t>& out_;
    std::size_t limit_;
    bool shifted_ = false;
};

}  // namespace

Status encodeData(int level, std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out,
                  std::size_t limit) {
    std::size_t before = out.size();
    if (Encoder(level, out, limit).run(bytes)) return kSuccess;
    out.resize(before);
    return kEncodedTooLong;
}

Status decodeData(int level, std::span<const std::uint8_t> encoded, std::vector<std::uint8_t>& out) {
    const SubstituteTable& table = tableFor(level);
    out.clear();
    bool shifted = false;
    std::size_t repeat = 1;
    bool repeatPending = false;
    auto emit = [&](std::span<const std::uint8_t> item) {
        if (out.size() + item.size() * repeat > kDecodedLimit) return false;
        for (std::size_t copy = 0; copy < repeat; ++copy) out.insert(out.end(), item.begin(), item.end());
        repeat = 1;
        repeatPending = false;
        return true;
    };
    for (std::size_t at = 0; at < encoded.size(); ++at) {
        std::uint8_t character = encoded[at];
        if (character == kRepeat) {
            if (repeatPending || at + 1 >= encoded.size()) return kUndecodable;
            int count = encoded[++at] - kCountBias;
            if (count < static_cast<int>(kShortestRun) || count > static_cast<int>(kLongestRun)) return kUndecodable;
            repeat = static_cast<std::size_t>(count);
            repeatPending = true;
            continue;
        }
        if (character == kShiftIn || character == kShiftOut) {
            shifted = character == kShiftIn;
            continue;
        }
        std::uint8_t single[1];
        std::span<const std::uint8_t> item;
        static constexpr std::uint8_t kLineEndBytes[] = {kCR, kLF};
        if (!shifted) {
            if (character == kLineEnd) item = kLineEndBytes;
            else {
                single[0] = character == kTab ? kHT : character;
                item = single;
            }
        } else if (character >= kDigitZero && character <= kDigitLast) {
            if (at + 1 >= encoded.size()) return kUndecodable;
            std::uint8_t low = encoded[++at];
            if (low < kDigitZero || low > kDigitLast) return kUndecodable;
            single[0] = static_cast<std::uint8_t>((character - kDigitZero) << 4 | (low - kDigitZero));
            item = single;
        } else if (auto byte = table.byte(character)) {
            single[0] = *byte;
            item = single;
        } else {
            return kUndecodable;
        }
        if (!emit(item)) return kUndecodable;
    }
    if (repeatPending) return kUndecodable;  // a count with nothing to repeat
    return kSuccess;
}

}  // namespace kov::transfer
