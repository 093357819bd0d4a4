// Undoes the host's run-length coding as bytes come off the socket:
// F8 n c stands for n - 32 copies of c, F9 c for two. A quote byte E8 makes
// the next byte plain data; the E8 itself is still passed on, because the
// demultiplexer quotes again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kov {

struct DecodedByte {
    std::uint8_t byte;
    int copies;  // 0 when the byte only set up the decoder
};

class ReceiveDecoder {
public:
    // Every call consumes its byte.
    DecodedByte feed(std::uint8_t byte);

    // How many of the leading bytes pass through as they stand, one copy
    // each, as feed would pass them: none while a coding sequence is under
    // way, and the run ends before the next coding byte.
    std::size_t plainRun(std::span<const std::uint8_t> bytes) const;

private:
    bool quoteNext_ = false;
    bool countNext_ = false;
    int repeatCount_ = 1;
};

}  // namespace kov
