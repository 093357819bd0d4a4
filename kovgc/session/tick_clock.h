// The clocks the tick reads: a steady clock that measures how much of a tick
// the work has used, and the second of the day. Tests inject their own.
#pragma once

#include <chrono>

namespace kov {

class TickClock {
public:
    virtual ~TickClock() = default;
    virtual std::chrono::steady_clock::time_point now() const { return std::chrono::steady_clock::now(); }
    // Seconds since local midnight.
    virtual int secondOfDay() const;
};

}  // namespace kov
