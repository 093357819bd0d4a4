// The number buffers: eleven signed 32-bit registers, the selected one, and
// how numbers are written (radix and field width). They keep their values
// for as long as the editor runs.
#pragma once

#include <array>
#include <cstdint>

namespace nib {

struct NumberBuffers {
    static constexpr int kCount = 11;
    std::array<std::int32_t, kCount> registers{};
    int selected = 0;     // the selection function takes 1..10
    int radix = 10;       // 2..71
    int fieldWidth = 0;   // 0: natural width, else 1..40

    std::int32_t& current() { return registers[static_cast<std::size_t>(selected)]; }
};

}  // namespace nib
