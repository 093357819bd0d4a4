// The kovhub program: its command line, a listener that cannot be set up,
// runs as a child process that a signal ends in order, the administration
// options, and the note when there is no notification area.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <regex>

#include "kovhub/accounts/account_file.h"
#include "kovhub/hub_options.h"
#include "kovhub/tests/e2e_fixture.h"

extern char** environ;

namespace kov::hub::testing {
namespace {

TEST(HubOptions, CommandLines) {
    struct Case {
        std::vector<std::string> arguments;
        bool valid;
        std::string address;
        std::uint16_t port;
        std::size_t drives;
    } cases[] = {
        {{}, true, "any", 2, 0},
        {{"--headless", "--address", "127.0.0.1", "--port", "0"}, true, "127.0.0.1", 0, 0},
        {{"--port", "65535", "--drive", "c=/srv/kov", "--drive", "D=/"}, true, "any", 65535, 2},
        {{"--port", "65536"}, false, "", 0, 0},
        {{"--port", "2x"}, false, "", 0, 0},
        {{"--port"}, false, "", 0, 0},
        {{"--drive", "C=relative"}, false, "", 0, 0},
        {{"--drive", "1=/x"}, false, "", 0, 0},
        {{"--window"}, false, "", 0, 0},
        {{"--help", "--headless"}, true, "any", 2, 0},
        {{"--max-connections", "10", "--login-time-limit", "5"}, true, "any", 2, 0},
        {{"--max-connections", "0"}, false, "", 0, 0},
        {{"--login-time-limit", "-1"}, false, "", 0, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<HubOptions> options = parseHubOptions(c.arguments, error);
        ASSERT_EQ(options.has_value(), c.valid) << (c.arguments.empty() ? "" : c.arguments.back());
        if (!options) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options->listener.address, c.address);
        EXPECT_EQ(options->listener.port, c.port);
        EXPECT_EQ(options->drives.size(), c.drives);
    }
}

// A port of 127.0.0.1 that this process listens on, so that a server's
// listener cannot have it; given back when the holder ends.
class HeldPort {
public:
    HeldPort() {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(socket_, 1) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
    }
    ~HeldPort() {
        if (socket_ >= 0) ::close(socket_);
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    // 0 when no port could be held.
    std::uint16_t port() const { return port_; }

private:
    int socket_ = -1;
    std::uint16_t port_ = 0;
};

TEST_F(HubTest, ListenerThatCannotBeSetUpIsLogged) {
    HeldPort held;
    ASSERT_NE(held.port(), 0);
    EXPECT_FALSE(server->start({"127.0.0.1", held.port()}));
    std::vector<std::string> history = server->events().history();
    ASSERT_FALSE(history.empty());
    EXPECT_TRUE(history.back().ends_with("  Cannot accept network requests"));
}

// The program as a child process, its standard output and standard error
// read through one pipe.
class Child {
public:
    Child(const std::vector<std::string>& arguments, const std::string& directory,
          const std::vector<std::string>& environment) {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return;
        std::vector<char*> argv{const_cast<char*>(KOVHUB_PROGRAM)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(pipeEnds[1], STDOUT_FILENO);
            ::dup2(pipeEnds[1], STDERR_FILENO);
            if (::chdir(directory.c_str()) != 0) ::_exit(127);
            ::execve(KOVHUB_PROGRAM, argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(pipeEnds[1]);
        errors_ = pipeEnds[0];
    }
    ~Child() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (errors_ >= 0) ::close(errors_);
    }

    // Reads the output until a line matches, or the patience runs out.
    std::optional<std::smatch> waitForLine(const std::regex& pattern) {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        for (;;) {
            for (std::size_t end; (end = text_.find('\n', scanned_)) != std::string::npos;) {
                line_ = text_.substr(scanned_, end - scanned_);
                scanned_ = end + 1;
                std::smatch match;
                if (std::regex_search(line_, match, pattern)) return match;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readSome(static_cast<int>(left.count()))) return std::nullopt;
        }
    }

    // The exit status after SIGTERM, or -1 when it does not end in time.
    int terminate() {
        ::kill(pid_, SIGTERM);
        return exitStatus();
    }

    // The exit status once the program has ended by itself, or -1 when it does not end in time.
    int exitStatus() {
        auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                while (readSome(0)) {
                }
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            readSome(50);
        }
        return -1;
    }

    bool started() const { return pid_ > 0 && errors_ >= 0; }
    const std::string& text() const { return text_; }

private:
    bool readSome(int milliseconds) {
        pollfd wait{errors_, POLLIN, 0};
        if (::poll(&wait, 1, milliseconds) <= 0) return false;
        char buffer[4096];
        ssize_t count = ::read(errors_, buffer, sizeof buffer);
        if (count <= 0) return false;
        text_.append(buffer, static_cast<std::size_t>(count));
        return true;
    }

    pid_t pid_ = -1;
    int errors_ = -1;
    bool exited_ = false;
    std::string text_;
    std::size_t scanned_ = 0;
    std::string line_;  // the matches point into it
};

// The environment of this process, with the settings folders pointed at
// `root`, and without a display when asked.
std::vector<std::string> isolatedEnvironment(const kov::testing::TempFolder& root, bool display = true) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string_view text = *entry;
        bool namesDisplay =
            text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=") || text.starts_with("QT_QPA_PLATFORM=");
        if (!text.starts_with("XDG_") && (display || !namesDisplay)) environment.emplace_back(text);
    }
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        std::string folder = root.folder(std::string("xdg/") + name);
        ::chmod(folder.c_str(), 0700);
        environment.push_back(std::string(name) + "=" + folder);
    }
    return environment;
}

// The program as a child serving from a data directory with accounting off.
class ServingHub : public ::testing::Test {
protected:
    void SetUp() override {
        Configuration configuration;
        configuration.setAccounting(false);
        ASSERT_EQ(saveConfigurationFile(configuration, dataDirectory + "/" + kConfigurationFileName), 0);
    }

    // Waits until the child serves, then logs `node` in.
    void logIn(Child& child, NetClient& node) {
        ASSERT_TRUE(child.started());
        std::optional<std::smatch> serving = child.waitForLine(std::regex("serving on 127\\.0\\.0\\.1 port ([0-9]+)"));
        ASSERT_TRUE(serving) << child.text();
        ASSERT_EQ(node.connect("127.0.0.1", static_cast<std::uint16_t>(std::stoi((*serving)[1]))), 0);
        node.setReceiveTimeout(kPatience);
        std::optional<Reply> login = node.login("NODE", {});
        ASSERT_TRUE(login);
        EXPECT_EQ(login->status, kLoginAccepted);
    }

    kov::testing::TempFolder root;
    const std::string dataDirectory = root.folder("data");
};

// Started in its data directory, the program serves until SIGTERM, then
// ends its connections and exits with 0.
TEST_F(ServingHub, ServesUntilTerminated) {
    const std::string disk = root.folder("disk");
    Child child({"--headless", "--address", "127.0.0.1", "--port", "0", "--drive", "C=" + disk}, dataDirectory,
                isolatedEnvironment(root));
    NetClient node;
    ASSERT_NO_FATAL_FAILURE(logIn(child, node));
    std::optional<Reply> created =
        node.call({netclient::kKindReplyWithCount, 1, code::kCreate, 0, {1, 0}, {}, {text(2, "C:\\MADE.TXT")}});
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, kSuccess);
    EXPECT_TRUE(std::filesystem::exists(disk + "/MADE.TXT"));

    EXPECT_EQ(child.terminate(), 0) << child.text();
    EXPECT_TRUE(node.serverClosed());
    EXPECT_NE(child.text().find("  Thread exiting"), std::string::npos) << child.text();
}

// Without --headless and without a display, the program says why it has
// no icon and serves all the same until SIGTERM.
TEST_F(ServingHub, WithoutADisplayItRunsHeadless) {
    Child child({"--address", "127.0.0.1", "--port", "0"}, dataDirectory, isolatedEnvironment(root, false));
    NetClient node;
    ASSERT_NO_FATAL_FAILURE(logIn(child, node));
    EXPECT_TRUE(child.waitForLine(std::regex("^kovhub: no notification area \\(no display\\): running headless$")))
        << child.text();
    EXPECT_EQ(child.terminate(), 0) << child.text();
}

// A server that cannot serve says why and ends at once with a failure
// status, so that a service manager sees it: a port already taken, a drive
// folder that is not there.
TEST_F(ServingHub, ServerThatCannotServeEndsWithAReason) {
    HeldPort held;
    ASSERT_NE(held.port(), 0);
    const std::string takenPort = std::to_string(held.port());
    const std::string notAFolder = root.file("plain.txt");

    struct Case {
        std::vector<std::string> arguments;
        const char* reason;
    } cases[] = {
        {{"--port", takenPort}, "^kovhub: cannot listen on 127\\.0\\.0\\.1 port [0-9]+: bind: Address already in use$"},
        {{"--port", "0", "--drive", "D=" + root.at("missing")}, "^kovhub: the folder of drive D: \\(.*/missing\\) "},
        {{"--port", "0", "--drive", "C=" + notAFolder}, "^kovhub: the folder of drive C: \\(.*\\) is not a folder$"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"--headless", "--address", "127.0.0.1"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        Child child(arguments, dataDirectory, isolatedEnvironment(root));
        ASSERT_TRUE(child.started());
        EXPECT_EQ(child.exitStatus(), 1) << child.text();
        EXPECT_TRUE(child.waitForLine(std::regex(c.reason))) << child.text();
    }
}

// The usage names the administration options too.
TEST(HubProgram, UsageOnRequestAndOnABadCommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
    } cases[] = {
        {{"--port", "x"}, 2},
        {{"--help"}, 0},
    };
    for (const Case& c : cases) {
        kov::testing::TempFolder root;
        Child child(c.arguments, root.path(), isolatedEnvironment(root));
        ASSERT_TRUE(child.started());
        EXPECT_TRUE(child.waitForLine(std::regex("^usage: kovhub")));
        EXPECT_TRUE(child.waitForLine(std::regex("^  --set capacity=N ")));
        EXPECT_EQ(child.exitStatus(), c.exitStatus) << c.arguments[0];
    }
}

// Points the settings value "Path" of the child's settings folders at `folder`.
void setDataDirectoryValue(const kov::testing::TempFolder& root, const std::string& folder) {
    root.file("xdg/XDG_CONFIG_HOME/Pellmor, Inc./Kov-Net.conf", "[General]\nPath=" + folder + "\n");
}

// Each option runs in the data directory that "Path" names, whatever the
// current directory, and changes that directory's files; a refused change
// fails with its message and status and changes nothing.
TEST(HubProgram, AdministrationChangesTheFilesOfTheDataDirectory) {
    kov::testing::TempFolder root;
    const std::string dataDirectory = root.folder("data");
    const std::string elsewhere = root.folder("elsewhere");
    const std::string accountFile = dataDirectory + "/" + kAccountFileName;
    setDataDirectoryValue(root, dataDirectory);
    AccountLists before;
    ASSERT_EQ(before.addAccount("SMITH", "secret"), EditResult::Done);
    ASSERT_EQ(saveAccountFile(before, accountFile), 0);

    struct Case {
        std::vector<std::string> arguments;
        bool succeeds;
        const char* output;  // a line of the output
    } cases[] = {
        {{"--list-accounts"}, true, "^SMITH$"},
        {{"--add-trusted", "10.1.2.3"}, true, "10\\.1\\.2\\.3"},
        {{"--add-trusted", "0.0.0.0"}, false, "^kovhub: .*\\(status [0-9A-F]{8}\\)$"},
        {{"--list-trusted"}, true, "^10\\.1\\.2\\.3$"},
        {{"--set", "capacity=9999"}, true, "^capacity=5000$"},
        {{"--set", "capacity=lots"}, false, "^kovhub: .*\\(status [0-9A-F]{8}\\)$"},
    };
    for (const Case& c : cases) {
        Child child(c.arguments, elsewhere, isolatedEnvironment(root));
        ASSERT_TRUE(child.started());
        EXPECT_TRUE(child.waitForLine(std::regex(c.output))) << c.arguments[0] << ": " << child.text();
        int status = child.exitStatus();
        EXPECT_EQ(status == 0, c.succeeds) << c.arguments[0] << ": " << child.text();
        EXPECT_NE(status, -1);
    }

    AccountLists after;
    loadAccountFile(after, accountFile);
    ASSERT_EQ(after.accounts().size(), 1u);
    EXPECT_EQ(after.accounts()[0].name, "SMITH");
    ASSERT_EQ(after.trustedAddresses().size(), 1u);
    EXPECT_EQ(after.trustedAddresses()[0].address, 0x0302010Au);  // first octet lowest
    Configuration configuration;
    loadConfigurationFile(configuration, dataDirectory + "/" + kConfigurationFileName);
    EXPECT_EQ(configuration.storageCapacity(), 5000);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

// A data directory that cannot be entered stops the command: its files
// would otherwise land where no server reads them.
TEST(HubProgram, AdministrationNeedsItsDataDirectory) {
    kov::testing::TempFolder root;
    const std::string elsewhere = root.folder("elsewhere");
    setDataDirectoryValue(root, root.at("missing"));
    Child child({"--add-trusted", "10.1.2.3"}, elsewhere, isolatedEnvironment(root));
    ASSERT_TRUE(child.started());
    EXPECT_TRUE(child.waitForLine(std::regex("^kovhub: cannot enter the data directory .*missing")));
    EXPECT_EQ(child.exitStatus(), 1);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    EXPECT_FALSE(std::filesystem::exists(root.at("missing")));
}

}  // namespace
}  // namespace kov::hub::testing
