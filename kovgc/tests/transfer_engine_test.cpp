// The transfer engine against recording fakes: downloads, uploads and
// batches packet by packet, answers, retries and time-outs on a clock the
// test moves.
#include <gtest/gtest.h>

#include "kovgc/tests/transfer_fakes.h"
#include "kovgc/transfer/data_encoding.h"

namespace kov::test {
namespace {

using transfer::EngineState;
using transfer::SendRefusal;
using transfer::Subtype;

// The client's answer " " for a sequence character.
std::string accepted(int sequence) { return std::string("A") + char(sequence + 32) + "H      " + " "; }

TEST(Download, HeaderDataAndEndOfFile) {
    EngineRig rig;
    // The request packet is type 'D', sequence ' ', origin 'H' and six NUL bytes, then a space and
    // the name.
    rig.engine.requestFile("report.txt", true);
    EXPECT_EQ(rig.port.lastText(), std::string("D H") + std::string(6, '\0') + " report.txt");
    EXPECT_TRUE(rig.engine.awaitingAnswer());

    // The bracketed eight hex digits are the announced size: 0x12C is 300, which create receives
    // as "report.txt/300".
    rig.host(hostData(0, Subtype::Header, "report.txt[0000012C]"));
    ASSERT_EQ(rig.services.created, std::vector<std::string>{"report.txt/300"});
    EXPECT_EQ(rig.port.lastText(), accepted(0));
    EXPECT_FALSE(rig.engine.awaitingAnswer()) << "the header answers the request";
    EXPECT_FALSE(rig.engine.replyDeadline());

    // "@za" gives 90 'a', and "@z`P" gives 90 bytes of 0xFF ("`P" is 0xFF in the encoding table's
    // run row). The 120 plain 'b' bytes pass as they are, for 300 bytes in all.
    rig.host(hostData(1, Subtype::FileData, "@za@z`P") );
    rig.host(hostData(2, Subtype::FileData, std::string(120, 'b')));
    // Only the request and the header's answer have gone out.
    EXPECT_EQ(rig.port.sent.size(), 2u) << "data packets are not answered";
    rig.host(hostData(3, Subtype::EndOfFile, ""));
    EXPECT_EQ(rig.port.lastText(), accepted(3));
    rig.host(hostData(4, Subtype::EndOfBatch, ""));
    EXPECT_EQ(rig.port.lastText(), accepted(4));

    // The expected file is built with resize: 90 'a', then 90 bytes of 0xFF, then 120 'b'.
    Bytes expected(90, 'a');
    expected.resize(180, 0xFF);
    expected.resize(300, 'b');
    EXPECT_EQ(rig.services.written["report.txt"], expected);
    EXPECT_EQ(rig.engine.state(), EngineState::Idle);
    EXPECT_EQ(rig.services.finishedCount, 1);
}

// A first data packet gets no answer. Its repeat is answered but not written again, and each copy
// of the end of file is answered. That makes four answers in all, with the header's answer first.
TEST(Download, RepeatedPacketsAreAnsweredAndTakenOnce) {
    EngineRig rig;
    rig.host(hostData(0, Subtype::Header, "r.txt[00000004]"));
    rig.host(hostData(1, Subtype::FileData, "ab"));
    rig.host(hostData(1, Subtype::FileData, "ab"));  // sent again
    rig.host(hostData(2, Subtype::FileData, "cd"));
    rig.host(hostData(3, Subtype::EndOfFile, ""));
    rig.host(hostData(3, Subtype::EndOfFile, ""));  // sent again
    EXPECT_EQ(rig.services.written["r.txt"], bytesOf("abcd"));
    ASSERT_EQ(rig.port.sent.size(), 4u);
    EXPECT_EQ(rig.port.sent[1].bytes, bytesOf(accepted(1)));
    EXPECT_EQ(rig.port.sent[2].bytes, bytesOf(accepted(3)));
    EXPECT_EQ(rig.port.sent[3].bytes, bytesOf(accepted(3)));
}

// Each block uses a fresh rig. substr(9, 9) skips the nine-byte answer head (type, sequence, 'H',
// six spaces) and takes the eight hex digits of the code plus '/'.
TEST(Download, FailuresAreAnsweredWithTheirCodes) {
    {
        EngineRig rig;  // data before any header
        rig.host(hostData(1, Subtype::FileData, "ab"));
        EXPECT_EQ(rig.port.lastText().substr(9, 9), "30010021/");
    }
    {
        EngineRig rig;
        rig.services.refuseCreate = true;
        rig.host(hostData(0, Subtype::Header, "x.txt[00000001]"));
        EXPECT_EQ(rig.port.lastText().substr(9, 9), "30010004/");
        EXPECT_EQ(rig.engine.statusText(), "Unable to create file");
        EXPECT_EQ(rig.engine.state(), EngineState::Failed);
    }
    {
        // Sequence 2 never arrives, so the end of file with sequence 3 is refused and nothing
        // reaches `written`.
        EngineRig rig;  // a lost data packet: a gap in the sequence before the end of file
        rig.host(hostData(0, Subtype::Header, "x.txt[00000004]"));
        rig.host(hostData(1, Subtype::FileData, "ab"));
        rig.host(hostData(3, Subtype::EndOfFile, ""));
        EXPECT_EQ(rig.port.lastText().substr(9, 9), "3001F001/");
        EXPECT_TRUE(rig.services.written.empty());
        EXPECT_EQ(rig.engine.state(), EngineState::Failed);
        EXPECT_EQ(rig.engine.statusText(), "File incomplete: a data packet was lost");
    }
    {
        // failWrites is set only after the header is taken. The file is closed at the failing
        // write, but the code goes out only with the answer to the end of file.
        EngineRig rig;  // a write error is kept for the end of file
        rig.host(hostData(0, Subtype::Header, "x.txt[00000002]"));
        rig.services.failWrites = true;
        rig.host(hostData(1, Subtype::FileData, "ab"));
        EXPECT_FALSE(rig.services.fileOpen());
        rig.host(hostData(2, Subtype::EndOfFile, ""));
        EXPECT_EQ(rig.port.lastText().substr(9, 9), "3001010B/");
        EXPECT_TRUE(rig.services.written.empty());
    }
    {
        EngineRig rig;  // no size in the header
        rig.host(hostData(0, Subtype::Header, "x.txt"));
        EXPECT_EQ(rig.port.lastText().substr(9, 9), "30010004/");
    }
}

// Record and text files may hold more or fewer bytes than announced: a file
// that ends properly is kept either way, and the user is told.
TEST(Download, SizeOtherThanAnnouncedIsKeptAndTold) {
    // The announced sizes, 3 and 9, lie below and above the 4 bytes sent. The status text gives
    // the announced size in decimal, converted with stoul base 16.
    for (std::string_view size : {"00000003", "00000009"}) {
        EngineRig rig;
        rig.host(hostData(0, Subtype::Header, "x.txt[" + std::string(size) + "]"));
        rig.host(hostData(1, Subtype::FileData, "abcd"));
        rig.host(hostData(2, Subtype::EndOfFile, ""));
        EXPECT_EQ(rig.port.lastText(), accepted(2));
        EXPECT_EQ(rig.services.written["x.txt"], bytesOf("abcd"));
        EXPECT_EQ(rig.engine.statusText(),
                  "x.txt: 4 bytes received, " + std::to_string(std::stoul(std::string(size), nullptr, 16)) +
                      " announced");
        EXPECT_NE(rig.engine.state(), EngineState::Failed);
    }
}

TEST(Download, BadPacketsAreRefusedAndChangeNothing) {
    EngineRig rig;
    rig.host(hostData(0, Subtype::Header, "x.txt[00000002]"));
    std::size_t before = rig.port.sent.size();
    // "`3" is cut off after half a byte. The refusal is 'N', the packet's own sequence character
    // ('!' for 1), then 'H'.
    rig.host(hostData(1, Subtype::FileData, "`3"));  // cut off
    EXPECT_EQ(rig.port.lastText(), "N!H");
    // A packet with sequence '"' (2) that is too short for a header is refused the same way.
    rig.host(bytesOf("D\"@   "));  // shorter than a header
    EXPECT_EQ(rig.port.lastText(), "N\"H");
    // "A" alone and an "X" packet draw no reply, so only the two refusals were added, and
    // sequence, open file and state are unchanged.
    rig.host(bytesOf("A"));
    rig.host(bytesOf("X!"));
    EXPECT_EQ(rig.port.sent.size(), before + 2);
    EXPECT_EQ(rig.engine.sequence(), 0);
    EXPECT_TRUE(rig.services.fileOpen());
    EXPECT_EQ(rig.engine.state(), EngineState::Receiving);
}

TEST(Download, HostAbortClosesAndIsAnswered) {
    EngineRig rig;
    rig.host(hostData(0, Subtype::Header, "x.txt[00000002]"));
    // Abort is answered as accepted, and the file is closed without completeDownload, so nothing
    // is kept.
    rig.host(hostData(1, Subtype::Abort, ""));
    EXPECT_EQ(rig.port.lastText(), accepted(1));
    EXPECT_EQ(rig.engine.statusText(), "Transfer aborted");
    EXPECT_EQ(rig.engine.state(), EngineState::Failed);
    EXPECT_FALSE(rig.services.fileOpen());
    EXPECT_TRUE(rig.services.written.empty());
}

TEST(Download, EchoesOfOurOwnPacketsAreIgnored) {
    EngineRig rig;
    Bytes echo = hostData(0, Subtype::Header, "x.txt[00000002]");
    // Byte 2 is the origin; changing it from the host's '@' to the client's 'H' makes the packet
    // look like one of the client's own.
    echo[2] = 'H';
    rig.host(echo);
    EXPECT_TRUE(rig.port.sent.empty());
    EXPECT_TRUE(rig.services.created.empty());
}

TEST(Answers, ErrorCodeForm) {
    EngineRig rig;
    // An error code is sent as eight upper-case hex digits, '/', and a trailing NUL after the
    // nine-byte head, and it leaves the engine Failed.
    rig.engine.acknowledge(0x3001000C);
    Bytes expected = bytesOf("A H      3001000C/");
    expected.push_back(0);
    EXPECT_EQ(rig.port.sent.back().bytes, expected);
    EXPECT_EQ(rig.engine.state(), EngineState::Failed);
    // A plain value such as 1 is sent with no '/' or NUL.
    rig.engine.acknowledge(1);
    EXPECT_EQ(rig.port.lastText(), "A H      1");
    // A host command line carries no sequence, whatever the last transfer's was.
    rig.host(hostData(5, Subtype::Note, ""));
    rig.engine.acknowledge(1);
    EXPECT_EQ(rig.port.lastText(), "A H      1");
    // message() sends an 'X' packet whose data is the text itself.
    rig.engine.message("Invalid command");
    EXPECT_EQ(rig.port.lastText(), "X H      Invalid command");
}

class Upload : public ::testing::Test {
protected:
    // A.TXT holds 2500 bytes of i * 7 modulo 256, announced as 0x9C4 in the header.
    Upload() {
        Bytes content(2500);
        for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 7);
        rig.services.files["C:\\DATA\\A.TXT"] = content;
    }
    // Every data packet gone: the sender hands each back as taken.
    void drainData() {
        while (!rig.port.sent.empty() && rig.port.sent.back().selfAcknowledge) rig.engine.selfAcknowledged();
    }
    // The first 10 bytes are the nine-byte head and the subtype character; the rest is decoded at
    // level 0.
    Bytes dataOf(const SentPacket& packet) {
        Bytes plain;
        EXPECT_EQ(transfer::decodeData(0, Bytes(packet.bytes.begin() + 10, packet.bytes.end()), plain), kSuccess);
        return plain;
    }
    EngineRig rig;
};

TEST_F(Upload, OneFileThroughToTheEndOfTheBatch) {
    ASSERT_EQ(rig.engine.sendFile("C:\\DATA\\A.TXT", std::nullopt, true), SendRefusal::None);
    // In the header, '!' comes before the name, and the size 0x9C4 is 2500.
    EXPECT_EQ(rig.port.lastText(), std::string("D H") + std::string(6, '\0') + "!A.TXT[000009C4]");
    EXPECT_EQ(rig.engine.state(), EngineState::Sending);
    ASSERT_TRUE(rig.engine.replyDeadline());
    // The fake clock starts at 1000, so the deadline is measured from the moment the header was
    // sent.
    EXPECT_DOUBLE_EQ(*rig.engine.replyDeadline(), 1000.0 + 25.0 / 960.0);

    // Accepting sequence 0 lets the data start. 2500 bytes go out as sequences 1 to 3, and the end
    // of file follows as sequence 4 ('$'), with subtype character '#' at byte 9.
    rig.host(hostPacket('A', 0, " "));
    drainData();
    ASSERT_EQ(rig.port.sent.size(), 5u);  // header, three data packets, end of file
    Bytes sent;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(rig.port.sent[i].bytes[1], 32 + i) << "data packets count up";
        Bytes part = dataOf(rig.port.sent[i]);
        sent.insert(sent.end(), part.begin(), part.end());
    }
    EXPECT_EQ(sent, rig.services.files["C:\\DATA\\A.TXT"]);
    EXPECT_EQ(rig.port.lastText().substr(0, 2), "D$");
    EXPECT_EQ(rig.port.lastText()[9], '#');
    EXPECT_EQ(rig.engine.state(), EngineState::EndOfFileSent);

    // With the batch flag set and no second file, accepting the end of file sends the end of batch
    // ('$' at byte 9) and the engine goes Idle.
    rig.host(hostPacket('A', 4, " "));
    EXPECT_EQ(rig.port.lastText()[9], '$') << "end of batch";
    EXPECT_EQ(rig.engine.state(), EngineState::Idle);
    EXPECT_EQ(rig.services.finishedCount, 1);
    // The answer to the end of batch, sequence 5, clears the last deadline.
    rig.host(hostPacket('A', 5, " "));
    EXPECT_FALSE(rig.engine.replyDeadline());
}

// The pattern matches A.TXT and then B.TXT, in the map's sorted order. After A's end of file
// (sequence 4) is accepted, B's header follows and is accepted as sequence 0 again.
TEST_F(Upload, BatchSendsEachFileWithItsOwnHeader) {
    rig.services.files["C:\\DATA\\B.TXT"] = bytesOf("bee");
    ASSERT_EQ(rig.engine.sendFile("C:\\DATA\\*", std::nullopt, true), SendRefusal::None);
    rig.host(hostPacket('A', 0, " "));
    drainData();
    rig.host(hostPacket('A', 4, " "));
    EXPECT_EQ(rig.port.lastText().substr(9), "!B.TXT[00000003]");
    rig.host(hostPacket('A', 0, " "));
    drainData();
    // B's three bytes fit one data packet, which is the one just before its end of file, sequence
    // 2.
    EXPECT_EQ(dataOf(rig.port.sent[rig.port.sent.size() - 2]), bytesOf("bee"));
    rig.host(hostPacket('A', 2, " "));
    EXPECT_EQ(rig.port.lastText()[9], '$');
}

TEST_F(Upload, HostNameReplacesTheLocalOne) {
    rig.engine.sendFile("C:\\DATA\\A.TXT", "NEW.TXT", false);
    EXPECT_EQ(rig.port.lastText().substr(9), "!NEW.TXT[000009C4]");
}

TEST_F(Upload, RefusalsBeforeAnythingIsSent) {
    // 0x100000000 is 4 GiB, one more than eight hex digits can carry.
    rig.services.sizes["C:\\DATA\\A.TXT"] = 0x100000000ull;
    EXPECT_EQ(rig.engine.sendFile("C:\\DATA\\A.TXT", std::nullopt, true), SendRefusal::TooLarge);
    // NONE.TXT is not in `files`, so findFirst fails. With openMissing it is found, but
    // openForReading then fails, which gives CannotOpen.
    EXPECT_EQ(rig.engine.sendFile("C:\\NONE.TXT", std::nullopt, true), SendRefusal::NotFound);
    rig.services.openMissing = true;
    EXPECT_EQ(rig.engine.sendFile("C:\\NONE.TXT", std::nullopt, true), SendRefusal::CannotOpen);
    EXPECT_TRUE(rig.port.sent.empty());
    EXPECT_FALSE(rig.services.fileOpen());
}

TEST_F(Upload, ReadErrorAbortsInsteadOfEndingTheFile) {
    // Reads fail once 1024 bytes have been read, in the middle of the upload.
    rig.services.readFailsAt = 1024;
    rig.engine.sendFile("C:\\DATA\\A.TXT", std::nullopt, true);
    rig.host(hostPacket('A', 0, " "));
    drainData();
    EXPECT_EQ(rig.port.lastText()[9], '&') << "abort, not end of file";
    EXPECT_EQ(rig.engine.statusText(), "Unable to read file");
    EXPECT_EQ(rig.engine.state(), EngineState::Failed);
    EXPECT_FALSE(rig.services.fileOpen());
}

TEST_F(Upload, HostErrorAnswerEndsIt) {
    rig.engine.sendFile("C:\\DATA\\A.TXT", std::nullopt, true);
    // An answer carrying a code and text is passed to showMessage as it came and ends the upload.
    rig.host(hostPacket('A', 0, "30010005/No such directory"));
    EXPECT_EQ(rig.services.messages.back(), "30010005/No such directory");
    EXPECT_EQ(rig.engine.state(), EngineState::Failed);
    EXPECT_FALSE(rig.services.fileOpen());
}

TEST_F(Upload, AnswerForAnotherSequenceIsNotTaken) {
    rig.engine.sendFile("C:\\DATA\\A.TXT", std::nullopt, true);
    // An answer for sequence 7 while sequence 0 is awaited sends nothing and leaves the header
    // unanswered.
    rig.host(hostPacket('A', 7, " "));
    EXPECT_EQ(rig.port.sent.size(), 1u);
    EXPECT_TRUE(rig.engine.awaitingAnswer());
}

TEST_F(Upload, HostRequestStartsAnUpload) {
    // A host Request packet carrying a path starts an upload of that file; a missing path is
    // answered with a code instead.
    rig.host(hostData(0, Subtype::Request, "C:\\DATA\\A.TXT"));
    EXPECT_EQ(rig.port.lastText().substr(9), "!A.TXT[000009C4]");
    rig.host(hostData(0, Subtype::Request, "C:\\NONE"));
    EXPECT_EQ(rig.port.lastText().substr(9, 9), "30010005/");
}

TEST_F(Upload, TimeOutsRetryTenTimesThenFail) {
    rig.engine.sendFile("C:\\DATA\\A.TXT", std::nullopt, true);
    Bytes header = rig.port.sent.back().bytes;
    double deadline = *rig.engine.replyDeadline();
    // At 9.9 s past the deadline nothing is sent again.
    rig.clock.now = deadline + 9.9;
    rig.engine.tick();
    EXPECT_EQ(rig.port.sent.size(), 1u);
    // Screen output from the host puts the time-out off.
    rig.engine.hostOutputSeen();
    // At 10.5 s past the first deadline there is still no resend, so the host output moved the
    // time-out later.
    rig.clock.now = deadline + 10.5;
    rig.engine.tick();
    EXPECT_EQ(rig.port.sent.size(), 1u);
    // Each 20 s step resends the header unchanged and raises retryCount from 1 to 10.
    for (unsigned attempt = 1; attempt <= 10; ++attempt) {
        rig.clock.now += 20;
        rig.engine.tick();
        ASSERT_EQ(rig.port.sent.size(), 1u + attempt);
        EXPECT_EQ(rig.port.sent.back().bytes, header) << "sent again unchanged";
        EXPECT_EQ(rig.engine.retryCount(), attempt);
    }
    // The eleventh expiry sends nothing, leaving 11 packets (the header and ten resends). The
    // upload fails, the deadline is cleared, the count is reset and the file is closed.
    rig.clock.now += 20;
    rig.engine.tick();
    EXPECT_EQ(rig.port.sent.size(), 11u);
    EXPECT_EQ(rig.engine.statusText(), "Retry count exceeded");
    EXPECT_EQ(rig.engine.state(), EngineState::Failed);
    EXPECT_FALSE(rig.engine.replyDeadline());
    EXPECT_EQ(rig.engine.retryCount(), 0u);
    EXPECT_FALSE(rig.services.fileOpen());
}

TEST_F(Upload, RefusalSendsTheSamePacketAgain) {
    rig.engine.sendFile("C:\\DATA\\A.TXT", std::nullopt, true);
    // "N @" refuses sequence 0 (' ') from origin '@', so the header goes out again byte for byte.
    rig.host(bytesOf("N @"));
    ASSERT_EQ(rig.port.sent.size(), 2u);
    EXPECT_EQ(rig.port.sent[1].bytes, rig.port.sent[0].bytes);
    rig.host(bytesOf("N'@"));  // not the packet we sent
    EXPECT_EQ(rig.port.sent.size(), 2u);
    // Acceptance resets the retry count that the refusal raised.
    rig.host(hostPacket('A', 0, " "));
    EXPECT_EQ(rig.engine.retryCount(), 0u);
}

TEST_F(Upload, HostFinishedMakesItIdle) {
    rig.engine.sendFile("C:\\DATA\\A.TXT", std::nullopt, true);
    // A "1" answer ends the upload even though its sequence is 9, not the awaited 0.
    rig.host(hostPacket('A', 9, "1"));
    EXPECT_EQ(rig.engine.state(), EngineState::Idle);
    EXPECT_FALSE(rig.engine.replyDeadline());
    EXPECT_FALSE(rig.services.fileOpen());
}

TEST(EncodingLevel, BinaryLevelEncodesOutgoingData) {
    EngineRig rig;
    rig.services.files["F"] = {0x0A, 0x16};
    // At level 3, {0x0A, 0x16} encodes to "`*%" as in the encoding table; the '"' before it is the
    // data subtype character at byte 9.
    rig.engine.setEncodingLevel(3);
    rig.engine.sendFile("F", std::nullopt, false);
    rig.host(hostPacket('A', 0, " "));
    EXPECT_EQ(rig.port.lastText().substr(9), "\"`*%");
}

}  // namespace
}  // namespace kov::test
