/*
 * Turns the bytes of a program buffer back into key events, one record per call. Bytes reads
 * through the caller's offset, so every byte consumed also moves the caller past it.
 * readRecordedStep skips filler bytes, takes plain bytes as characters and hands escaped records
 * to readEscaped. readEscaped reads a one- or two-byte key and, for a menu choice, readMenuTail.
 * Records of unknown kind come back marked 0xFF and are skipped, so reading always moves forward.
 */
#include "nib/commands/programs/program_stream.h"

#include <cstdint>

#include "nib/commands/recorded_keys.h"

namespace nib {

namespace {

class Bytes {
public:
    Bytes(std::string_view stream, std::size_t& offset) : stream_(stream), offset_(offset) {}
    std::optional<std::uint8_t> next() {
        if (offset_ >= stream_.size()) return std::nullopt;
        return static_cast<std::uint8_t>(stream_[offset_++]);
    }
    // Low byte first: 0x34 then 0x12 give 0x1234. If only one byte is left, that byte is still
    // consumed.
    std::optional<std::uint16_t> next16() {
        const std::optional<std::uint8_t> low = next();
        const std::optional<std::uint8_t> high = next();
        if (!low || !high) return std::nullopt;
        return static_cast<std::uint16_t>(*low | (*high << 8));
    }

private:
    std::string_view stream_;
    std::size_t& offset_;
};

// The count and text after a menu choice's code.
std::optional<MenuCommand> readMenuTail(Bytes& bytes, std::uint16_t code) {
    // Four bytes, little-endian: 05 00 00 00 gives a count of 5.
    std::uint32_t count = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::optional<std::uint8_t> byte = bytes.next();
        if (!byte) return std::nullopt;
        count |= std::uint32_t{*byte} << shift;
    }
    const std::optional<std::uint8_t> given = bytes.next();
    const std::optional<std::uint8_t> length = bytes.next();
    if (!given || !length) return std::nullopt;
    MenuCommand command;
    command.code = code;
    // A count is kept only when the flag byte is non-zero, so a menu choice without a count stays
    // distinct from a count of 0. The text length is one byte, so at most 255 characters follow.
    if (*given != 0) command.count = static_cast<std::int32_t>(count);
    for (int i = 0; i < *length; ++i) {
        const std::optional<std::uint8_t> byte = bytes.next();
        if (!byte) return std::nullopt;
        command.text += static_cast<char>(*byte);
    }
    return command;
}

// The event of `kind` whose key starts at the next byte; nullopt when the
// stream ends inside it, and an event of kind 0xFF for one to drop.
std::optional<RecordedStep> readEscaped(Bytes& bytes, std::uint8_t kind) {
    const std::optional<std::uint8_t> byte = bytes.next();
    if (!byte) return std::nullopt;
    std::uint16_t code = *byte;
    if (*byte == static_cast<std::uint8_t>(kRecordedFunction)) {
        const std::optional<std::uint16_t> value = bytes.next16();
        if (!value) return std::nullopt;
        code = *value;
    }
    RecordedStep step;
    if (kind == kRecordedMenuKind) {
        step.menu = readMenuTail(bytes, code);
        if (!step.menu) return std::nullopt;
        step.event = {key_kind::kFunction, code};
        return step;
    }
    // The key bytes have already been consumed, so skipping this record leaves the reader past it.
    if (kind > key_kind::kFunction) {
        step.event = {0xFF, 0};
        return step;
    }
    // Only function codes are wider than a byte.
    step.event = {kind, kind == key_kind::kFunction ? code : static_cast<std::uint16_t>(code & 0xFF)};
    return step;
}

}  // namespace

std::optional<RecordedStep> readRecordedStep(std::string_view stream, std::size_t& offset) {
    Bytes bytes(stream, offset);
    for (;;) {
        const std::optional<std::uint8_t> byte = bytes.next();
        if (!byte) return std::nullopt;
        if (*byte == 0xFD || *byte == 0xFF) continue;
        if (*byte == static_cast<std::uint8_t>(kRecordedEscape) ||
            *byte == static_cast<std::uint8_t>(kRecordedFunction)) {
            std::optional<RecordedStep> step;
            if (*byte == static_cast<std::uint8_t>(kRecordedFunction)) {
                // A bare 0xFC: its two bytes are a typed character's code.
                --offset;
                step = readEscaped(bytes, key_kind::kCharacter);
            } else if (const std::optional<std::uint8_t> kind = bytes.next()) {
                step = readEscaped(bytes, *kind);
            }
            // A record cut off by the end of the stream counts as the end, so nextKey ends the run
            // there.
            if (!step) return std::nullopt;
            if (step->event.kind == 0xFF) continue;
            return step;
        }
        const std::uint16_t key = *byte == kRecordedLineFeed ? 0x0A : *byte;
        return RecordedStep{{key_kind::kCharacter, key}, std::nullopt};
    }
}

}  // namespace nib
