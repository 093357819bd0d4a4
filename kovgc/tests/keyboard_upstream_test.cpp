// The tick's move of typed keys from the keyboard ring to the upstream ring.
#include <gtest/gtest.h>

#include <string>

#include "kovgc/emulation/keyboard/keys_upstream.h"
#include "kovgc/tests/keyboard_test_fakes.h"

namespace kov::gc {
namespace {

using test::FakeRing;
using test::RecordingSession;

void fill(FakeRing& ring, const std::string& bytes) {
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        ASSERT_TRUE(ring.put(std::span(&byte, 1)));
    }
}

struct KeysUpstream : ::testing::Test {
    RecordingSession session;
    FakeRing keyboardRing;
    FakeRing upstream{2048};

    void move(const std::string& typed) {
        fill(keyboardRing, typed);
        moveKeysUpstream(keyboardRing, upstream, session);
        EXPECT_EQ(keyboardRing.size(), 0u);
    }
};

TEST_F(KeysUpstream, MovesEveryByteAndRunsTheSenderAfterEach) {
    move("\x1B[A");
    EXPECT_EQ(upstream.drain(), "\x1B[A");
    EXPECT_EQ(session.senderRuns, 3);
    EXPECT_EQ(session.beeps, 0);
}

TEST_F(KeysUpstream, BeepsOncePerByteThatDoesNotFit) {
    fill(upstream, std::string(2046, 'x'));  // a stopped host: the sender sends nothing
    move("abcde");
    EXPECT_EQ(upstream.drain().substr(2046), "ab");
    EXPECT_EQ(session.beeps, 3);
    EXPECT_EQ(session.senderRuns, 5);
}

TEST_F(KeysUpstream, ASenderThatDrainsMakesRoomForTheNextByte) {
    fill(upstream, std::string(2048, 'x'));
    session.sendOnRun = &upstream;
    move("abc");
    EXPECT_EQ(session.beeps, 1);  // only the first byte found the ring full
    EXPECT_EQ(session.senderRuns, 3);
}

}  // namespace
}  // namespace kov::gc
