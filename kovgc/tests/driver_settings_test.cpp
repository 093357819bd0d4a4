#include <gtest/gtest.h>

#include <fstream>

#include "addrbook_temp.h"
#include "driver_fakes.h"
#include "kovgc/session/kovterm_ini.h"
#include "kovgc/session/start_options.h"

namespace kov::testing {
namespace {

TEST(KovtermIniTest, Lines) {
    struct Case {
        const char* text;
        int height;
        int width;
    };
    const Case cases[] = {
        {"", 80, 80},                                       // nothing: the defaults
        {"smallhpct 60\n", 60, 80},                         // keys are case-blind
        {"SMALLWPCT   50\r\nSmallHpct 40\r\n", 40, 50},     // blanks before the value, CR LF
        {"SMALLHPCT abc\nSMALLWPCT\n", 80, 80},             // no number: the default stays
        {"SMALLHPCT 70x\n", 70, 80},                        // the number is what leads the value
        {"SMALLHPCT\t60\nOTHER 5\n SMALLWPCT 5\n", 80, 80}, // the key ends at a blank only
        {"SMALLHPCT 60\nSMALLHPCT 65", 65, 80},             // the last line wins, no final LF needed
    };
    for (const Case& c : cases) {
        const gc::PartialPercent percent = parseKovtermIni(c.text);
        EXPECT_EQ(percent.height, c.height) << c.text;
        EXPECT_EQ(percent.width, c.width) << c.text;
    }
}

TEST(KovtermIniTest, ALineLongerThanTwoHundredBytesIsReadInPieces) {
    std::string text(kIniLineLimit, 'x');
    text += "SMALLWPCT 30\n";
    EXPECT_EQ(parseKovtermIni(text).width, 30);
}

TEST(KovtermIniTest, StartUpReadsTheFileInTheInstallDirectory) {
    test::BookFolder folder;
    std::ofstream(folder.path() + "kovterm.ini") << "smallhpct 60\n";
    DriverRig rig;
    rig.settings.values["Path"] = folder.path();
    rig.start();
    EXPECT_EQ(rig.driver->partialPercent().height, 60);
    EXPECT_EQ(rig.driver->partialPercent().width, 80);
}

TEST(AppSettingsTest, PathFallsBackAndValuesAreCut) {
    gc::testing::MapSettings store;
    AppDirectories directories = readAppDirectories(store, "/data/");
    EXPECT_EQ(directories.install, "/data/");
    EXPECT_EQ(directories.download, "");
    store.values["Path"] = "/opt/kov/";
    store.values["DLDir"] = std::string(600, 'd');
    directories = readAppDirectories(store, "/data/");
    EXPECT_EQ(directories.install, "/opt/kov/");
    EXPECT_EQ(directories.download.size(), settings::kValueLimit);
}

TEST(AppSettingsTest, LastAddressLivesInTheStore) {
    gc::testing::MapSettings store;
    StoredSiteSettings sites(store);
    sites.setLastAddress("Lab");
    EXPECT_EQ(store.values["LastAddress"], "Lab");
    EXPECT_EQ(sites.lastAddress(), "Lab");
}

TEST(StartOptionsTest, CommandLines) {
    struct Case {
        std::vector<std::string> arguments;
        bool help;
        const char* address;  // nullptr: no connect at start
        bool telnet;
        bool error;
        bool utf8 = false;
        std::optional<gc::ScreenSize> grid = std::nullopt;
    };
    const Case cases[] = {
        {{}, false, nullptr, false, false},
        {{"--help"}, true, nullptr, false, false},
        {{"kov.example:2001"}, false, "kov.example:2001", false, false},
        {{"--telnet", "10.1.2.3"}, false, "10.1.2.3", true, false},
        {{"10.1.2.3", "--telnet"}, false, "10.1.2.3", true, false},
        {{"--telnet"}, false, nullptr, false, true},          // a mode needs a host
        {{"h", "--telnet", "--utf8"}, false, "h", true, false, true},
        {{"--utf8", "h"}, false, "h", true, false, true},     // a UTF-8 host is a Telnet one
        {{"--utf8"}, false, nullptr, false, true},
        {{"a", "b"}, false, nullptr, false, true},            // one host only
        {{"--colour"}, false, nullptr, false, true},          // unknown option
        {{"host:99999"}, false, nullptr, false, true},        // port out of range
        // A UTF-8 host's grid, columns first.
        {{"--utf8", "h", "--geometry", "132x30"}, false, "h", true, false, true, gc::ScreenSize{30, 132}},
        {{"--geometry=100X20", "--utf8", "h"}, false, "h", true, false, true, gc::ScreenSize{20, 100}},
        {{"--utf8", "h", "--geometry"}, false, nullptr, false, true},           // no grid given
        {{"--utf8", "h", "--geometry", "301x30"}, false, nullptr, false, true}, // wider than a line
        {{"--utf8", "h", "--geometry", "80x31"}, false, nullptr, false, true},  // more rows than the screen
        {{"--utf8", "h", "--geometry", "80x"}, false, nullptr, false, true},
        {{"--telnet", "h", "--geometry", "80x24"}, false, nullptr, false, true}, // a Kov-32 host's is 25 x 80
        {{"--geometry", "80x24"}, false, nullptr, false, true},                 // and it needs a host
    };
    for (const Case& c : cases) {
        const StartOptions options = parseStartOptions(c.arguments);
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(options.help, c.help) << shown;
        EXPECT_EQ(!options.error.empty(), c.error) << shown;
        ASSERT_EQ(options.connect.has_value(), c.address != nullptr) << shown;
        if (c.address) {
            EXPECT_EQ(options.connect->address, c.address);
            EXPECT_EQ(options.connect->telnet, c.telnet);
            EXPECT_EQ(options.connect->profile == gc::HostProfile::Utf8, c.utf8) << shown;
            EXPECT_EQ(options.connect->grid, c.grid) << shown;
        }
    }
}

}  // namespace
}  // namespace kov::testing
