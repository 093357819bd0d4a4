/*
 * Reads the wall clock and turns local time into seconds since midnight, or 0 if the conversion
 * fails.
 */
#include "kovgc/session/tick_clock.h"

#include <ctime>

namespace kov {

int TickClock::secondOfDay() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return 0;
    // For example, 13:05:07 gives 46800 + 300 + 7 = 47107.
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace kov
