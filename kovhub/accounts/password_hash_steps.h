// The pieces the password hash is built from, visible so that each can be
// checked on its own. Callers outside the hash use hashPassword().
#pragma once

#include <array>
#include <cstdint>

namespace kov::hub::password_hash_steps {

using Bytes32 = std::array<std::uint8_t, 32>;

// A linear congruential generator s = (increment + s * multiplier) mod m,
// drawn until s falls below the limit. Unseeded (m unset) it yields 0.
struct NumberGenerator {
    std::uint32_t multiplier;
    std::uint32_t increment;
    std::uint32_t modulus = 0;  // 0: unset
    std::uint32_t limit = 0;
    std::uint32_t state = 0;

    // Takes effect only when `limit` is at least 4; the modulus becomes the
    // smallest power of two not below it and the state `value` mod m.
    void seed(std::uint32_t newLimit, std::uint32_t value);
    std::uint32_t draw();
};

// The generators of the transform. G0 is seeded by nothing and drawn by
// nothing; it is kept for completeness of the process-wide state.
struct Generators {
    NumberGenerator g0{5, 3};
    NumberGenerator g1{9, 7};
    NumberGenerator g2{13, 5};
};

// The 32-byte field: password bytes, zero padding, a-z raised to A-Z.
Bytes32 paddedField(const char* password, std::size_t length);

// Steps 1-3: the first 32 bytes of H and the number of rounds (3..6).
Bytes32 initialHash(Generators& g, const Bytes32& field, int& rounds);

void transform0(Generators& g, Bytes32& h);  // rotate bytes, shuffle by G2
void transform1(Bytes32& h);                 // substitute halves through S
void transform2(Bytes32& h);                 // rotate bits, permute each byte
void transform3(Generators& g, Bytes32& h);  // XOR with G2

void round(Generators& g, const Bytes32& field, Bytes32& h);

}  // namespace kov::hub::password_hash_steps
