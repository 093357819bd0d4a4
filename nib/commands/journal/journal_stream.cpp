#include "nib/commands/journal/journal_stream.h"

#include <array>

namespace nib {

namespace {

constexpr std::uint8_t kLineFeedByte = 0x0A;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kSkipped1 = 0xFD;
constexpr std::uint8_t kSkipped2 = 0xFF;

// The menu-choice form after FE 06: code (4 digits), count given (1),
// count (8), text length (2), then two digits per text byte.
constexpr std::size_t kMenuHeaderDigits = 4 + 1 + 8 + 2;

constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                              '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

void appendHex(std::string& stream, std::uint32_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) stream += kHexDigits[(value >> shift) & 0xF];
}

std::optional<std::uint32_t> readHex(std::string_view digits) {
    std::uint32_t value = 0;
    for (char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

// A byte that the stream reserves, or that the disk form changes.
bool reservedByte(std::uint8_t byte) {
    return byte == kLineFeedByte || byte == journal_byte::kLineFeed || byte >= journal_byte::kValue;
}

bool needsMenuChoiceForm(KeyEvent key, const MenuCommand* menu) {
    if (menu != nullptr && (menu->count || !menu->text.empty())) return true;
    return reservedByte(static_cast<std::uint8_t>(key.code & 0xFF)) || reservedByte(static_cast<std::uint8_t>(key.code >> 8));
}

void appendMenuChoice(std::string& stream, KeyEvent key, const MenuCommand* menu) {
    stream += static_cast<char>(journal_byte::kEscape);
    stream += static_cast<char>(journal_byte::kMenuChoiceKind);
    appendHex(stream, key.code, 4);
    const bool counted = menu != nullptr && menu->count.has_value();
    stream += counted ? '1' : '0';
    appendHex(stream, counted ? static_cast<std::uint32_t>(*menu->count) : 0, 8);
    const std::string_view text =
        menu != nullptr ? std::string_view(menu->text).substr(0, kJournalMenuTextLimit) : std::string_view();
    appendHex(stream, static_cast<std::uint32_t>(text.size()), 2);
    for (char c : text) appendHex(stream, static_cast<unsigned char>(c), 2);
}

// The lines of the file joined: each line ends in CR LF, and a line feed
// occurs nowhere else.
std::string joinLines(std::string_view fileBytes) {
    std::string stream;
    stream.reserve(fileBytes.size());
    for (char c : fileBytes) {
        if (static_cast<std::uint8_t>(c) == kLineFeedByte) {
            if (!stream.empty() && static_cast<std::uint8_t>(stream.back()) == kCarriageReturn) stream.pop_back();
            continue;
        }
        stream += c;
    }
    // A carriage return that ends the file is the first half of a line end
    // cut off by a crash (a line is written in one piece).
    if (!fileBytes.empty() && static_cast<std::uint8_t>(fileBytes.back()) == kCarriageReturn) stream.pop_back();
    return stream;
}

std::uint8_t lineFeedRestored(std::uint8_t byte) { return byte == journal_byte::kLineFeed ? kLineFeedByte : byte; }

constexpr std::size_t kPositionDigits = 8 + 4;

std::optional<std::size_t> readPosition(std::string_view rest, JournalEvent& event) {
    if (rest.size() < kPositionDigits) return std::nullopt;
    const std::optional<std::uint32_t> line = readHex(rest.substr(0, 8));
    const std::optional<std::uint32_t> offset = readHex(rest.substr(8, 4));
    if (!line || !offset || *line == 0 || *line > 0x7FFFFFFF) return std::nullopt;
    event.position = JournalPosition{static_cast<std::int32_t>(*line), static_cast<std::uint16_t>(*offset)};
    return kPositionDigits;
}

// Reads the file mark after FE 08: the length, then the name's bytes.
std::optional<std::size_t> readFileMark(std::string_view rest, JournalEvent& event) {
    if (rest.size() < 4) return std::nullopt;
    const std::optional<std::uint32_t> length = readHex(rest.substr(0, 4));
    if (!length || *length > kJournalFileNameLimit || rest.size() < 4 + 2 * std::size_t{*length}) return std::nullopt;
    std::string name;
    for (std::size_t i = 0; i < *length; ++i) {
        const std::optional<std::uint32_t> byte = readHex(rest.substr(4 + 2 * i, 2));
        if (!byte) return std::nullopt;
        name += static_cast<char>(*byte);
    }
    event.file = std::move(name);
    return 4 + 2 * std::size_t{*length};
}

// Reads the menu-choice form starting after FE 06; the count of bytes it
// took, or nullopt when it is cut off or malformed.
std::optional<std::size_t> readMenuChoice(std::string_view rest, JournalEvent& event) {
    if (rest.size() < kMenuHeaderDigits) return std::nullopt;
    const std::optional<std::uint32_t> code = readHex(rest.substr(0, 4));
    const char counted = rest[4];
    const std::optional<std::uint32_t> count = readHex(rest.substr(5, 8));
    const std::optional<std::uint32_t> length = readHex(rest.substr(13, 2));
    if (!code || !count || !length || (counted != '0' && counted != '1')) return std::nullopt;
    const std::size_t total = kMenuHeaderDigits + 2 * *length;
    if (rest.size() < total) return std::nullopt;
    MenuCommand menu;
    menu.code = static_cast<std::uint16_t>(*code);
    if (counted == '1') menu.count = static_cast<std::int32_t>(*count);
    for (std::size_t i = 0; i < *length; ++i) {
        const std::optional<std::uint32_t> byte = readHex(rest.substr(kMenuHeaderDigits + 2 * i, 2));
        if (!byte) return std::nullopt;
        menu.text += static_cast<char>(*byte);
    }
    event.key = functionKey(menu.code);
    // A choice with neither count nor text is the function code alone.
    if (menu.count || !menu.text.empty()) event.menu = std::move(menu);
    return total;
}

// Reads one keystroke at `i`: the count of bytes it took, kSkippedByte for
// a byte that carries nothing, 0 when the stream ends or breaks there.
constexpr std::size_t kSkippedByte = static_cast<std::size_t>(-1);

std::size_t decodeOne(std::string_view stream, std::size_t i, JournalEvent& event) {
    const std::size_t n = stream.size();
    const auto at = [stream](std::size_t k) { return static_cast<std::uint8_t>(stream[k]); };
    const auto value = [&](std::size_t k) {
        return static_cast<std::uint16_t>(lineFeedRestored(at(k)) | lineFeedRestored(at(k + 1)) << 8);
    };
    const std::uint8_t byte = at(i);
    if (byte == kSkipped1 || byte == kSkipped2) return kSkippedByte;
    if (byte == journal_byte::kValue) {
        // A value without its escape: journals write it after FE 05 only.
        if (i + 2 >= n) return 0;
        event.key = functionKey(value(i + 1));
        return 3;
    }
    if (byte != journal_byte::kEscape) {
        event.key = typedKey(lineFeedRestored(byte));
        return 1;
    }
    if (i + 2 >= n) return 0;
    const std::uint8_t kind = at(i + 1);
    if (kind == journal_byte::kMenuChoiceKind || kind == journal_byte::kPositionKind ||
        kind == journal_byte::kFileMarkKind) {
        const std::string_view rest = stream.substr(i + 2);
        const std::optional<std::size_t> taken = kind == journal_byte::kMenuChoiceKind ? readMenuChoice(rest, event)
                                                 : kind == journal_byte::kPositionKind ? readPosition(rest, event)
                                                                                        : readFileMark(rest, event);
        return taken ? 2 + *taken : 0;
    }
    if (kind == key_kind::kFunction && at(i + 2) == journal_byte::kValue) {
        if (i + 4 >= n) return 0;
        event.key = functionKey(value(i + 3));
        return 5;
    }
    // The code byte after an escape is taken as it stands.
    event.key = {kind, at(i + 2)};
    return 3;
}

}  // namespace

void appendJournalKey(std::string& stream, KeyEvent key, const MenuCommand* menu) {
    const auto low = static_cast<std::uint8_t>(key.code & 0xFF);
    if (key.kind == key_kind::kFunction) {
        if (needsMenuChoiceForm(key, menu)) {
            appendMenuChoice(stream, key, menu);
            return;
        }
        stream += {static_cast<char>(journal_byte::kEscape), static_cast<char>(key_kind::kFunction),
                   static_cast<char>(journal_byte::kValue), static_cast<char>(low), static_cast<char>(key.code >> 8)};
        return;
    }
    // The keyboard gives no character of 0xBB or above; one that came from
    // elsewhere takes the long form so that it cannot be read as a marker.
    if (key.kind == key_kind::kCharacter && low != journal_byte::kLineFeed && low < journal_byte::kValue) {
        stream += static_cast<char>(low);
        return;
    }
    stream += {static_cast<char>(journal_byte::kEscape), static_cast<char>(key.kind), static_cast<char>(low)};
}

std::string journalLine(std::string_view pending) {
    std::string line;
    line.reserve(pending.size() + 2);
    for (char c : pending) {
        line += static_cast<std::uint8_t>(c) == kLineFeedByte ? static_cast<char>(journal_byte::kLineFeed) : c;
    }
    line += "\r\n";
    return line;
}

void appendJournalPosition(std::string& stream, JournalPosition position) {
    stream += static_cast<char>(journal_byte::kEscape);
    stream += static_cast<char>(journal_byte::kPositionKind);
    appendHex(stream, static_cast<std::uint32_t>(position.line), 8);
    appendHex(stream, position.offset, 4);
}

void appendJournalFileMark(std::string& stream, std::string_view fileName) {
    fileName = fileName.substr(0, kJournalFileNameLimit);
    stream += static_cast<char>(journal_byte::kEscape);
    stream += static_cast<char>(journal_byte::kFileMarkKind);
    appendHex(stream, static_cast<std::uint32_t>(fileName.size()), 4);
    for (char c : fileName) appendHex(stream, static_cast<unsigned char>(c), 2);
}

std::string encodeJournal(const std::vector<JournalEvent>& events) {
    std::string stream;
    for (const JournalEvent& event : events) {
        if (event.position) {
            appendJournalPosition(stream, *event.position);
        } else if (event.file) {
            appendJournalFileMark(stream, *event.file);
        } else {
            appendJournalKey(stream, event.key, event.menu ? &*event.menu : nullptr);
        }
    }
    return stream;
}

JournalDecoding decodeJournal(std::string_view fileBytes) {
    const std::string stream = joinLines(fileBytes);
    JournalDecoding result;
    std::size_t i = 0;
    while (i < stream.size()) {
        JournalEvent event;
        const std::size_t taken = decodeOne(stream, i, event);
        if (taken == 0) {
            result.bytesLeftOver = stream.size() - i;
            break;
        }
        if (taken != kSkippedByte) {
            result.events.push_back(std::move(event));
            i += taken;
        } else {
            ++i;
        }
    }
    return result;
}

}  // namespace nib
