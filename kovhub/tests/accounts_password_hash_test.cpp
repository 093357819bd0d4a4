/*
 * Tests the password hash at two levels. The lower level covers NumberGenerator seeding and
 * drawing, and each step in password_hash_steps: initialHash and transform0 to transform3, each
 * checked on small inputs. The upper level covers hashPassword as a whole: fixed digests, letter
 * case being ignored, the 32-character limit, independence from earlier calls, and use from
 * several threads. hex renders a digest as lowercase hex, high nibble first, so it can be compared
 * with the table.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "kovhub/accounts/password_hash.h"
#include "kovhub/accounts/password_hash_steps.h"

namespace kov::hub {
namespace {

using namespace password_hash_steps;

std::string hex(const PasswordHash& hash) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : hash) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// The generator is taken by value, so drawing here leaves the caller's copy unchanged.
std::vector<std::uint32_t> draws(NumberGenerator g, int count) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(g.draw());
    return out;
}

TEST(PasswordHashGenerator, DrawsFollowTheSeed) {
    struct Case {
        NumberGenerator generator;
        std::uint32_t limit, value;
        std::vector<std::uint32_t> expected;
    };
    // Tracing the first case: seeded with 0, (7 + 9·0) mod 32 = 7, (7 + 63) mod 32 = 6, (7 + 54)
    // mod 32 = 29, and (7 + 261) mod 32 = 12. In the second, seed 'A' = 65 gives (5 + 845) mod 256
    // = 82.
    const Case cases[] = {
        {{9, 7}, 32, 0, {7, 6, 29, 12}},                // G1: (7 + 9s) mod 32
        {{13, 5}, 256, 'A', {82, 47}},                  // G2: (5 + 13s) mod 256
        {{13, 5}, 5, 0, {3, 4, 1}},                     // m = 8; 5 and 6 are drawn past
        {{13, 5}, 32, 0xFFFFFFFF, {(5 + 31 * 13) % 32}},  // only the low bits of v count
        {{13, 5}, 3, 9, {0, 0}},                        // a limit below 4 seeds nothing
    };
    for (const Case& c : cases) {
        // The cases are const, so seeding happens on a copy.
        NumberGenerator g = c.generator;
        g.seed(c.limit, c.value);
        EXPECT_EQ(draws(g, static_cast<int>(c.expected.size())), c.expected) << c.limit << " " << c.value;
    }
}

// A limit of 2 is below 4 and seeds nothing, so the state from seed(32, 0) remains and the first
// draw is 7, as in the first table case.
TEST(PasswordHashGenerator, SmallLimitKeepsTheEarlierSeed) {
    NumberGenerator g{9, 7};
    g.seed(32, 0);
    g.seed(2, 5);
    EXPECT_EQ(g.draw(), 7u);
}

TEST(PasswordHashSteps, EmptyPasswordStartsWithG2Draws) {
    // Every B[p] is 0, so H is G2's first draws from 0; c = H[0] = 5 gives 4 rounds.
    Generators g;
    int rounds = 0;
    Bytes32 h = initialHash(g, paddedField("", 0), rounds);
    // The draws chain as (5 + 13·5) mod 256 = 70, (5 + 13·70) mod 256 = 147, and (5 + 13·147) mod
    // 256 = 124.
    EXPECT_EQ(h[0], 5);
    EXPECT_EQ(h[1], 70);
    EXPECT_EQ(h[2], 147);
    EXPECT_EQ(h[3], 124);
    EXPECT_EQ(rounds, 4);
}

TEST(PasswordHashSteps, Transform1SubstitutesBothHalves) {
    Bytes32 h{};  // v = 0: H[i] = S[2i & 15] + 16 S[i & 15]
    transform1(h);
    EXPECT_EQ(h[0], 0x33);
    EXPECT_EQ(h[1], 0xE1);
    EXPECT_EQ(h[2], 0x1A);
    EXPECT_EQ(h[8], 0x93);
    // By the formula, index 16 reads S[32 & 15] and S[16 & 15], the same entries as index 0, so
    // the two bytes match.
    EXPECT_EQ(h[16], 0x33);
}

TEST(PasswordHashSteps, Transform2RotatesTheRingAndPermutesBits) {
    struct Case {
        std::size_t index;
        std::uint8_t value;
        std::size_t expectedIndex;
        std::uint8_t expectedValue;
    };
    const Case cases[] = {
        {0, 0x01, 0, 0x10},   // bit 0 -> bit 1 -> new bit 4
        {31, 0x80, 0, 0x40},  // H[31] bit 7 wraps to H[0] bit 0 -> new bit 6
        {5, 0x80, 6, 0x40},   // carried into the next byte
        {3, 0x04, 3, 0x80},   // bit 2 -> bit 3 -> new bit 7
    };
    for (const Case& c : cases) {
        Bytes32 h{};
        h[c.index] = c.value;
        transform2(h);
        Bytes32 expected{};
        expected[c.expectedIndex] = c.expectedValue;
        EXPECT_EQ(h, expected) << c.index;
    }
    // An all-ones input must come out all ones: a sum of 32 × 0xFF means no bit was lost or
    // duplicated by the rotation and permutation.
    Bytes32 ones;
    ones.fill(0xFF);
    transform2(ones);
    EXPECT_EQ(std::accumulate(ones.begin(), ones.end(), 0), 32 * 0xFF);
}

TEST(PasswordHashSteps, Transform3XorsWithG2) {
    Generators g;
    Bytes32 h{};  // seed 0 + 0 + 0
    transform3(g, h);
    // XOR with zero leaves G2's own draws from seed 0, the same four values that initialHash
    // produced for the empty password.
    EXPECT_EQ(h[0], 5);
    EXPECT_EQ(h[1], 70);
    EXPECT_EQ(h[2], 147);
    EXPECT_EQ(h[3], 124);
}

TEST(PasswordHashSteps, Transform0RotatesThenShuffles) {
    Generators g;
    Bytes32 h;
    // Bytes 0 to 31 make the result read directly as which source index landed at each position.
    std::iota(h.begin(), h.end(), 0);
    transform0(g, h);
    const Bytes32 expected = {7, 5, 1, 13, 12, 17, 18, 10, 14, 6, 8, 27, 26, 28, 9, 22,
                              2, 21, 20, 29, 11, 4, 0, 3, 30, 31, 24, 16, 15, 23, 25, 19};
    EXPECT_EQ(h, expected);
}

TEST(PasswordHash, KnownHashes) {
    struct Case {
        const char* password;
        const char* hash;
    };
    // The last password is exactly 32 characters, the longest that hashPassword accepts.
    const Case cases[] = {
        {"", "f9cd025fb86354f076c106689f1072fa87f5efdc8dd77155278fc43dd5d4a126"},
        {"secret", "94e4498a2beea9dade1e9b1ff9d59b9e558d57912468af7a33e9750139d79781"},
        {"kov", "4349392396486f0dd0d25ec3df6c248fc269edaf2e1e80a4348354811590cddf"},
        {"p@ss w0rd", "4f090b802d902498b936b579373240a53ff38132df1e7b1aa818ccde2f5c2dff"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", "b47de4a7ded735f9530f56b7d3927c8d145394eea66e9bfd0959cc6a6f92994c"},
    };
    for (const Case& c : cases) EXPECT_EQ(hex(hashPassword(c.password).value()), c.hash) << c.password;
}

TEST(PasswordHash, LetterCaseDoesNotCount) {
    EXPECT_EQ(hashPassword("secret"), hashPassword("SECRET"));
    EXPECT_EQ(hashPassword("MiXeD42"), hashPassword("mixed42"));
    // This pair differs by an added digit, not only by case, so the hashes must differ.
    EXPECT_NE(hashPassword("secret"), hashPassword("secreT1"));
}

TEST(PasswordHash, ThirtyTwoCharactersUseTheWholeField) {
    const std::string full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    std::string lastChanged = full;
    lastChanged.back() = '6';
    EXPECT_NE(hashPassword(full), hashPassword(lastChanged));
    // One character past 32 is refused with nullopt rather than truncated.
    EXPECT_EQ(hashPassword(full + "X"), std::nullopt);
}

TEST(PasswordHash, SameResultWhateverWasHashedBefore) {
    // The generators are process-wide, but each hash seeds them first.
    const auto first = hashPassword("kov");
    (void)hashPassword("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    (void)hashPassword("");
    EXPECT_EQ(hashPassword("kov"), first);
}

// The expected hashes are computed on this thread before any worker starts; each worker then
// compares against them 200 times, alternating passwords.
TEST(PasswordHash, ThreadsMayHashAtOnce) {
    const char* const passwords[] = {"secret", "other"};
    const std::optional<PasswordHash> expected[] = {hashPassword(passwords[0]), hashPassword(passwords[1])};
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                int which = (i + t) % 2;
                if (hashPassword(passwords[which]) != expected[which]) ++mismatches;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace kov::hub
