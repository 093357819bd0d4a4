#include "kovhub/accounts/password_hash.h"

#include <mutex>

#include "kovhub/accounts/password_hash_steps.h"

namespace kov::hub {

namespace password_hash_steps {

namespace {

// Bytes summed into a wider number count as signed values (-128..127).
int signedValue(std::uint8_t byte) { return static_cast<std::int8_t>(byte); }

// Transform 1's substitution table: 3 occurs twice, 0 not at all.
constexpr std::array<std::uint8_t, 16> kSubstitution = {3, 14, 1, 4, 10, 11, 8, 5, 9, 2, 7, 13, 6, 15, 3, 12};

// Transform 2's rearrangement: entry n is the old bit that becomes bit n.
constexpr std::array<int, 8> kBitSource = {6, 4, 5, 7, 1, 2, 0, 3};

std::uint8_t permuteBits(std::uint8_t byte) {
    std::uint8_t out = 0;
    for (int bit = 0; bit < 8; ++bit) out |= ((byte >> kBitSource[bit]) & 1) << bit;
    return out;
}

}  // namespace

void NumberGenerator::seed(std::uint32_t newLimit, std::uint32_t value) {
    if (newLimit < 4) return;
    limit = newLimit;
    modulus = 1;
    while (modulus < newLimit) modulus <<= 1;
    state = value & (modulus - 1);
}

std::uint32_t NumberGenerator::draw() {
    if (modulus == 0) return 0;
    // Multipliers of the form 4k+1 with odd increments give a full period
    // modulo a power of two, so a value below the limit always comes.
    do {
        state = (increment + state * multiplier) & (modulus - 1);
    } while (state >= limit);
    return state;
}

Bytes32 paddedField(const char* password, std::size_t length) {
    Bytes32 field{};
    for (std::size_t i = 0; i < length && i < field.size(); ++i) {
        auto c = static_cast<std::uint8_t>(password[i]);
        field[i] = (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
    }
    return field;
}

Bytes32 initialHash(Generators& g, const Bytes32& field, int& rounds) {
    g.g1.seed(32, field[0]);
    g.g2.seed(256, field[1]);
    Bytes32 h{};
    for (std::size_t i = 0; i < h.size(); ++i) {
        std::uint32_t p = g.g1.draw();
        std::uint32_t k = g.g2.draw();
        h[i] = static_cast<std::uint8_t>(field[p] ^ k);
    }
    int c = signedValue(h[0]);
    for (std::uint8_t b : field) c += signedValue(b);
    rounds = (c & 3) + 3;
    return h;
}

void transform0(Generators& g, Bytes32& h) {
    std::uint8_t first = h[0];
    int moved = 0;
    for (std::size_t i = 0; i + 1 < h.size(); ++i) {
        h[i] = h[i + 1];
        moved += signedValue(h[i]);
    }
    h[31] = first;
    g.g2.seed(32, static_cast<std::uint32_t>(moved));
    for (std::size_t j = 0; j < h.size(); ++j) std::swap(h[j], h[g.g2.draw()]);
}

void transform1(Bytes32& h) {
    int v = 0;
    for (std::uint8_t b : h) v += signedValue(b);
    for (int i = 0; i < 32; ++i) {
        int a = h[i];
        int low = kSubstitution[(v + a + 2 * i) & 15];
        int high = kSubstitution[(v + i + (a >> 4)) & 15];
        h[i] = static_cast<std::uint8_t>(low + 16 * high);
    }
}

void transform2(Bytes32& h) {
    std::uint8_t carry = h[31] >> 7;
    for (std::uint8_t& b : h) {
        std::uint8_t nextCarry = b >> 7;
        b = static_cast<std::uint8_t>(b << 1 | carry);
        carry = nextCarry;
    }
    for (std::uint8_t& b : h) b = permuteBits(b);
}

void transform3(Generators& g, Bytes32& h) {
    g.g2.seed(256, static_cast<std::uint32_t>(signedValue(h[31]) + signedValue(h[1]) + signedValue(h[0])));
    for (std::uint8_t& b : h) b ^= static_cast<std::uint8_t>(g.g2.draw());
}

void round(Generators& g, const Bytes32& field, Bytes32& h) {
    int t = 0;
    for (std::uint8_t b : h) t += (b & 3) + ((b >> 2) & 3) + ((b >> 4) & 3) + ((b >> 6) & 3);
    int sel = t & 3;
    for (int step = 0; step < 4; ++step) {
        int x = 0;
        for (std::size_t j = 0; j < h.size(); ++j) x += signedValue(static_cast<std::uint8_t>(field[j] ^ h[j]));
        int repeats = sel == 3 ? 1 : ((x & 2) | 1);
        for (int r = 0; r < repeats; ++r) {
            switch (sel) {
                case 0: transform0(g, h); break;
                case 1: transform1(h); break;
                case 2: transform2(h); break;
                default: transform3(g, h); break;
            }
        }
        sel = (sel + 1) & 3;
    }
}

}  // namespace password_hash_steps

namespace {

// The generators are process-wide state. Every hash seeds the ones it draws
// from before drawing, so the result depends on the password alone; the lock
// only keeps two threads from stepping one generator at the same time.
std::mutex generatorsLock;
password_hash_steps::Generators generators;

}  // namespace

std::optional<PasswordHash> hashPassword(std::string_view password) {
    using namespace password_hash_steps;
    if (password.size() > kMaxPasswordLength) return std::nullopt;
    const Bytes32 field = paddedField(password.data(), password.size());
    std::lock_guard lock(generatorsLock);
    int rounds = 0;
    Bytes32 h = initialHash(generators, field, rounds);
    for (int r = 0; r < rounds; ++r) round(generators, field, h);
    return h;
}

}  // namespace kov::hub
