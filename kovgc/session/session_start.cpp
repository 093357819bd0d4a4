/*
 * Packs the shape fields into the 30-byte start record; value-initialisation keeps bytes 7 to 29
 * zero.
 */
#include "kovgc/session/session_start.h"

namespace kov {

std::array<std::uint8_t, kSessionStartSize> buildSessionStart(const SessionStartFields& fields) {
    std::array<std::uint8_t, kSessionStartSize> record{};
    // Low byte first: 0x00000619 gives 19 06 00 00.
    for (int i = 0; i < 4; ++i) record[i] = static_cast<std::uint8_t>(fields.flags >> (8 * i));
    record[4] = fields.kind;
    record[5] = fields.rows;
    record[6] = fields.columns;
    return record;
}

}  // namespace kov
