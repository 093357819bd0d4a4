// Fuzzes the packet data decoder: the first byte picks the level, the rest
// is decoded. Whatever the bytes: no crash, never more than a packet's worth
// of output, and what decodes encodes again to something that decodes to
// the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "kovgc/transfer/data_encoding.h"
#include "kovgc/transfer/transfer_packets.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kov::transfer;
    if (size == 0) return 0;
    int level = data[0] & 3 ? 3 : 0;
    std::span<const std::uint8_t> encoded(data + 1, size - 1);
    std::vector<std::uint8_t> decoded;
    if (decodeData(level, encoded, decoded) == kov::kSuccess) {
        check(decoded.size() <= kDecodedLimit);
        std::vector<std::uint8_t> again, back;
        if (encodeData(level, decoded, again) == kov::kSuccess) {
            check(decodeData(level, again, back) == kov::kSuccess);
            check(back == decoded);
        }
    }
    (void)readHostPacket(encoded);
    (void)parseHeaderText(encoded);
    return 0;
}
