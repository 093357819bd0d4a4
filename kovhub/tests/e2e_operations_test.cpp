// Each function code's main path over the wire, as a node would use them.
#include <unistd.h>

#include "common/file_status.h"
#include "kovhub/tests/e2e_fixture.h"

namespace kov::hub::testing {
namespace {

using namespace file_status;

// Each test starts the server and connects one node. The node may be null when the connection
// fails, so every test asserts it first.
class Operations : public HubTest {
protected:
    Operations() {
        start();
        node = connect();
    }
    std::unique_ptr<NetClient> node;
};

TEST_F(Operations, ChannelLifeFromCreateToDelete) {
    ASSERT_TRUE(node);
    NetClient& n = *node;
    // Word 0 names channel 3, which every later call on this file uses until the final close.
    EXPECT_EQ(call(n, code::kCreate, 0, {3, 0, 0}, {}, {text(2, "C:\\NEW.DAT")}).status, kSuccess);
    const std::string block(512, 'b');
    // Writing 512 bytes at block 1 leaves block 0 as 512 zero bytes, as the content check below
    // shows.
    Reply written = call(n, code::kBlockWrite, 0, {3, 0, 512, 1}, {}, {data(2, block)});
    EXPECT_EQ(written.status, kSuccess);
    EXPECT_EQ(written.extra, 512u);
    // With modifier 0x02 the bytes go where the block write stopped, at offset 1024, so the file
    // ends at 1029 bytes.
    Reply bytes = call(n, code::kByteWrite, 0x02, {3, 0, 5, 0}, {}, {data(2, "tail.")});
    EXPECT_EQ(bytes.extra, 5u);
    EXPECT_EQ(call(n, code::kClose, 0, {3, 0}).status, kSuccess);
    EXPECT_EQ(diskContent("NEW.DAT"), std::string(512, '\0') + block + "tail.");

    // The lower-case name "new" is found through the default "C:\*.DAT", and the first output word
    // is the size: 512 + 512 + 5 = 1029.
    Reply opened = call(n, code::kLookup, 0x01, {3, 0, 0, 0, 0, 200}, {{4, 4, 1}, {5, 200, 2}},
                        {text(2, "new"), text(3, "C:\\*.DAT")});
    ASSERT_EQ(opened.status, kSuccess);
    EXPECT_EQ(wordOf(opened, 0), 1029u);

    // A block read of 512 bytes at block 1, then the rest from where it stopped.
    Reply read = call(n, code::kBlockRead, 0, {3, 0, 512, 1}, {{2, 512, 7}});
    ASSERT_EQ(read.status, kSuccess);
    EXPECT_EQ(read.extra, 512u);
    EXPECT_EQ(std::string(read.buffers.at(0).data.begin(), read.buffers.at(0).data.end()), block);
    // This asks for 100 bytes from offset 1024, but only the 5 of "tail." remain, so `extra`
    // reports 5.
    Reply rest = call(n, code::kByteRead, 0x02, {3, 0, 100, 0}, {{2, 100, 8}});
    EXPECT_EQ(rest.extra, 5u);
    EXPECT_EQ(rest.buffers.at(0).data.size(), 5u);  // only the bytes read come back
    // At offset 1029 nothing is left, so the read reports kEndOfFile with a count of 0.
    Reply end = call(n, code::kByteRead, 0x02, {3, 0, 100, 0}, {{2, 100, 8}});
    EXPECT_EQ(end.status, kEndOfFile);
    EXPECT_EQ(end.extra, 0u);

    // -5 travels as its unsigned word, and mode 2 counts from the end: 1029 - 5 = 1024.
    Reply seek = call(n, code::kSeek, 0, {3, static_cast<std::uint32_t>(-5), 2, 0}, {{4, 4, 9}});
    EXPECT_EQ(seek.status, kSuccess);
    EXPECT_EQ(wordOf(seek, 0), 1024u);
    Reply locked = call(n, code::kLock, 0, {3, 0, 10, 0, 0, 0, 0}, {{7, 4, 10}});
    EXPECT_EQ(locked.status, kSuccess);
    EXPECT_EQ(wordOf(locked, 0), 0u);
    EXPECT_EQ(call(n, code::kUnlock, 0, {3, 0, 10}).status, kSuccess);
    Reply name = call(n, code::kChannelName, 0, {3, 0}, {{2, 64, 11}});
    EXPECT_EQ(textOf(name, 0), "C:\\NEW.DAT");

    EXPECT_EQ(call(n, code::kClose, 0x01, {3, 0}).status, kSuccess);  // closed and deleted
    EXPECT_FALSE(std::filesystem::exists(root.at("disk/NEW.DAT")));
    // A second close finds channel 3 not open, while channel 500 gets kInvalidChannel instead.
    EXPECT_EQ(call(n, code::kClose, 0, {3, 0}).status, kChannelNotOpen);
    EXPECT_EQ(call(n, code::kBlockRead, 0, {500, 0, 512, 0}, {{2, 512, 1}}).status, kInvalidChannel);
}

TEST_F(Operations, NamesInformationAndSearches) {
    ASSERT_TRUE(node);
    NetClient& n = *node;
    // One call makes every missing folder of the path, so the files below can be placed in A, A/B
    // and A/B/C.
    EXPECT_EQ(call(n, code::kCreateDirectory, 0, {0, 0}, {}, {text(1, "C:\\A\\B\\C\\X.DAT")}).status, kSuccess);
    diskFile("A/ONE.TXT", "1");
    diskFile("A/B/TWO.TXT", "22");
    diskFile("A/B/C/THREE.TXT", "333");
    diskFile("A/B/C/OTHER.DAT", "4444");

    // The "..." step searches the whole subtree under A. Context 5 in word 2 ties this search to
    // the next-search and close-search calls.
    EXPECT_EQ(call(n, code::kOpenSearch, 0, {0, 0, 5}, {}, {text(1, "C:\\A\\...\\*.TXT")}).status, kSuccess);
    std::vector<std::pair<std::string, std::uint32_t>> found;
    for (;;) {
        // The second output buffer is 16 bytes, and its word at offset 4 holds the file size; here
        // 3, 2 and 1 bytes.
        Reply next = call(n, code::kNextSearch, 0, {0, 128, 0, 16, 4, 5}, {{1, 128, 1}, {3, 16, 2}});
        if (next.status != kSuccess) {
            EXPECT_EQ(next.status, kFileNotFound);
            break;
        }
        found.emplace_back(textOf(next, 0), wordOf(next, 1, 4));
    }
    // Each directory is entered where the search meets it.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::uint32_t>>{
                         {"C:\\A\\B\\C\\THREE.TXT", 3}, {"C:\\A\\B\\TWO.TXT", 2}, {"C:\\A\\ONE.TXT", 1}}));
    EXPECT_EQ(call(n, code::kCloseSearch, 0, {5}).status, kSuccess);

    Reply info = call(n, code::kInformation, 0, {0, 0, 0, 16, 4}, {{3, 16, 1}}, {text(1, "C:\\A\\B\\C\\OTHER.DAT")});
    EXPECT_EQ(info.status, kSuccess);
    EXPECT_EQ(wordOf(info, 0, 4), 4u);
    EXPECT_EQ(call(n, code::kInformation, 0, {0, 0, 0, 16, 4}, {{3, 16, 1}}, {text(1, "*.TXT")}).status,
              kWildcardInName);

    // The rename replaces the existing TWO.TXT, so it now holds ONE.TXT's "1".
    EXPECT_EQ(call(n, code::kRename, 0, {0, 0, 0}, {}, {text(1, "C:\\A\\ONE.TXT"), text(3, "C:\\A\\B\\TWO.TXT")})
                  .status,
              kSuccess);
    EXPECT_EQ(diskContent("A/B/TWO.TXT"), "1");
    EXPECT_EQ(call(n, code::kDelete, 0, {0, 0}, {}, {text(1, "C:\\A\\B\\TWO.TXT")}).status, kSuccess);
    // Modifier 0x08 deletes a folder. A folder that still holds THREE.TXT and OTHER.DAT is refused
    // with kFileNotFound.
    EXPECT_EQ(call(n, code::kDelete, 0x08, {0, 0}, {}, {text(1, "C:\\A\\B")}).status, kFileNotFound);  // not empty
}

TEST_F(Operations, DeviceJobAndDefaultDirectory) {
    ASSERT_TRUE(node);
    NetClient& n = *node;
    // Item 6 of device "TTA0:" comes back as the word 400, while item 20 below is not known.
    Reply device = call(n, code::kDeviceOrJob, 0, {5, 6, 0, 4, 0, 0}, {{3, 4, 1}}, {text(6, "TTA0:")});
    EXPECT_EQ(device.status, kSuccess);
    EXPECT_EQ(wordOf(device, 0), 400u);
    EXPECT_EQ(call(n, code::kDeviceOrJob, 0, {5, 20, 0, 4}, {{3, 4, 1}}).status, kItemNotKnown);

    // This server is one of the jobs of its user.
    const auto self = static_cast<std::uint32_t>(::getpid());
    // Word 4 carries this process's id, since the server runs inside the test process.
    Reply terminal = call(n, code::kDeviceOrJob, 0, {1, 11, 0, 16, self}, {{3, 16, 1}});
    EXPECT_EQ(terminal.status, kSuccess);
    EXPECT_EQ(textOf(terminal, 0), "TTA0:");
    Reply system = call(n, code::kDeviceOrJob, 0x04, {1, 61, 0, 16, 0}, {{3, 16, 1}});
    EXPECT_EQ(textOf(system, 0), "Windows");

    // The default directory travels in the argument words themselves.
    root.folder("disk/WORK");
    // The path bytes and their terminating zero are copied into the words. The call then changes
    // this process's own current directory.
    std::vector<std::uint32_t> words(20, 0);
    const char path[] = "C:\\WORK";
    std::memcpy(words.data(), path, sizeof path);
    EXPECT_EQ(call(n, code::kDefaultDirectory, 0, words).status, kSuccess);
    EXPECT_EQ(std::filesystem::current_path(), root.at("disk/WORK"));
    // An unknown function code returns this fixed status rather than a file status.
    EXPECT_EQ(call(n, 1234, 0, {}).status, 0x30010015u);
}

}  // namespace
}  // namespace kov::hub::testing
