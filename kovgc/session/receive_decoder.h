// Undoes the host's run-length coding as bytes come off the socket:
// F8 n c stands for n - 32 copies of c, F9 c for two. A quote byte E8 makes
// the next byte plain data; the E8 itself is still passed on, because the
// demultiplexer quotes again.
#pragma once

#include <cstdint>

namespace kov {

struct DecodedByte {
    std::uint8_t byte;
    int copies;  // 0 when the byte only set up the decoder
};

class ReceiveDecoder {
public:
    // Every call consumes its byte.
    DecodedByte feed(std::uint8_t byte);

private:
    bool quoteNext_ = false;
    bool countNext_ = false;
    int repeatCount_ = 1;
};

}  // namespace kov
