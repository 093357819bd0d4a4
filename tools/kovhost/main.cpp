// kovhost: a scripted Kov-32 host for trying the terminal client by hand.
//
//   kovhost [--port N] SCRIPT
//
// Listens on 127.0.0.1, waits for one client and plays SCRIPT, one step a line:
//   send HEX...   raw bytes, for example "send F8 25 41"
//   text WORDS    the rest of the line as screen text, link-coded, then CR LF
//   wait N        wait (at most 30 s) until the client has sent N bytes in all
//   close         end the connection
// Lines starting with "#" are comments. At the end it prints what the client
// sent as hex.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/kovhost/host_link.h"
#include "tools/kovhost/scripted_host.h"

namespace {

using namespace std::chrono_literals;
using kov::kovhost::Bytes;

constexpr auto kStepLimit = 30s;

bool parseHex(std::istringstream& words, Bytes& out) {
    std::string word;
    while (words >> word) {
        std::uint8_t value = 0;
        auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
        if (error != std::errc() || end != word.data() + word.size()) return false;
        out.push_back(value);
    }
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: kovhost [--port N] SCRIPT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint16_t port = 0;
    const char* scriptPath = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--port" && i + 1 < argc) {
            std::string_view text = argv[++i];
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
            if (error != std::errc() || end != text.data() + text.size()) return usage();
        }
        else if (argument == "--help") return usage();
        else scriptPath = argv[i];
    }
    if (!scriptPath) return usage();
    std::ifstream script(scriptPath);
    if (!script) {
        std::fprintf(stderr, "kovhost: cannot read %s\n", scriptPath);
        return 1;
    }

    kov::kovhost::ScriptedHost host;
    if (int error = host.listen(port); error != 0) {
        std::fprintf(stderr, "kovhost: cannot listen: errno %d\n", error);
        return 1;
    }
    std::printf("listening on 127.0.0.1:%u\n", host.port());
    std::fflush(stdout);
    if (!host.waitForClient(std::chrono::minutes(10))) return 1;

    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        std::istringstream words(line);
        std::string step;
        if (!(words >> step) || step.starts_with('#')) continue;
        bool ok = true;
        if (step == "send") {
            Bytes bytes;
            ok = parseHex(words, bytes) && host.send(bytes);
        } else if (step == "text") {
            std::string rest;
            std::getline(words >> std::ws, rest);
            ok = host.send(kov::kovhost::HostOutput().text(rest + "\r\n").bytes());
        } else if (step == "wait") {
            std::size_t count = 0;
            ok = static_cast<bool>(words >> count) && host.waitForReceived(count, kStepLimit);
        } else if (step == "close") {
            host.closeClient();
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "kovhost: step on line %d failed: %s\n", number, line.c_str());
            return 1;
        }
    }
    for (std::uint8_t byte : host.received()) std::printf("%02X ", byte);
    std::printf("\n");
    return 0;
}
