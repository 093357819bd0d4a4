// kovhost: a scripted Kov-32 host for trying the terminal client by hand.
//
//   kovhost [--port N] SCRIPT
//
// Listens on 127.0.0.1, waits for one client and plays SCRIPT, one step a line:
//   send HEX...         raw bytes, for example "send F8 25 41"
//   text WORDS          the rest of the line as screen text (the screen channel
//                       chosen first), link-coded, then CR LF
//   wait N              wait (at most 30 s) until the client has sent N bytes in all
//   close               end the connection
// and the host's side of file transfers:
//   level N             set the transfer encoding level (channel 6), used from then on
//   offer NAME FILE     the client may fetch NAME; its content is FILE's
//   command LINE        the rest of the line as a host command line (SEND, GET, CD, ...)
//   upload NAME [FILE]  wait (at most 10 min) until the client's upload of NAME has
//                       ended whole, and store it in FILE
//   download NAME       wait (at most 10 min) until the client has taken NAME whole
// Lines starting with "#" are comments. A step that fails ends the program
// with status 1. At the end it prints what the client sent as hex.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "tools/kovhost/host_link.h"
#include "tools/kovhost/host_transfer.h"
#include "tools/kovhost/scripted_host.h"

namespace {

using namespace std::chrono_literals;
using kov::kovhost::Bytes;
using kov::kovhost::HostTransfer;
using kov::kovhost::ScriptedHost;

constexpr auto kStepLimit = 30s;
constexpr auto kTransferLimit = 10min;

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

std::string restOf(std::istringstream& words) {
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
}

bool readFile(const std::string& path, Bytes& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Written beside its place and renamed into it, so that no half file is left.
bool writeFile(const std::string& path, const Bytes& content) {
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        if (!out.flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

bool waitForUpload(HostTransfer& transfer, std::istringstream& words) {
    std::string name, path;
    if (!(words >> name) || !transfer.waitForUpload(name, kTransferLimit)) return false;
    std::optional<kov::kovhost::HostFile> file = transfer.uploaded(name);
    if (!file || !file->complete) {
        std::fprintf(stderr, "kovhost: upload of %s failed: %s\n", name.c_str(), file ? file->failure.c_str() : "");
        return false;
    }
    return !(words >> path) || writeFile(path, file->content);
}

bool waitForDownload(HostTransfer& transfer, std::istringstream& words) {
    std::string name;
    if (!(words >> name) || !transfer.waitForDownload(name, kTransferLimit)) return false;
    std::optional<kov::kovhost::SendOutcome> outcome = transfer.downloaded(name);
    if (!outcome || !outcome->done) {
        std::fprintf(stderr, "kovhost: download of %s failed: %s\n", name.c_str(),
                     outcome ? outcome->failure.c_str() : "");
        return false;
    }
    return true;
}

// One step of the script; false when it failed or is unknown.
bool play(const std::string& step, std::istringstream& words, ScriptedHost& host, HostTransfer& transfer) {
    if (step == "send") {
        Bytes bytes;
        return parseHex(words, bytes) && host.send(bytes);
    }
    if (step == "text") {
        // The screen is chosen again: a transfer leaves the packet channel chosen.
        kov::kovhost::HostOutput output;
        output.select(kov::kovhost::kSelectScreen).text(restOf(words) + "\r\n");
        return host.send(output.bytes());
    }
    if (step == "wait") {
        std::size_t count = 0;
        return static_cast<bool>(words >> count) && host.waitForReceived(count, kStepLimit);
    }
    if (step == "close") {
        host.closeClient();
        return true;
    }
    if (step == "level") {
        int level = 0;
        if (!(words >> level) || level < 0 || level > 0x5F) return false;
        transfer.announceLevel(level);
        return true;
    }
    if (step == "offer") {
        std::string name, path;
        Bytes content;
        if (!(words >> name >> path) || !readFile(path, content)) return false;
        transfer.offer(name, std::move(content));
        return true;
    }
    if (step == "command") {
        std::string line = restOf(words);
        if (line.empty()) return false;
        transfer.command(line);
        return true;
    }
    if (step == "upload") return waitForUpload(transfer, words);
    if (step == "download") return waitForDownload(transfer, words);
    return false;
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

    // The transfer side follows the client's bytes on the host's thread: it is
    // made before the host and so outlives that thread.
    std::unique_ptr<HostTransfer> transfer;
    ScriptedHost host;
    transfer = std::make_unique<HostTransfer>(host, kov::kovhost::TransferOptions{});
    host.setListener(transfer.get());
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
        if (!play(step, words, host, *transfer)) {
            std::fprintf(stderr, "kovhost: step on line %d failed: %s\n", number, line.c_str());
            return 1;
        }
    }
    for (std::uint8_t byte : host.received()) std::printf("%02X ", byte);
    std::printf("\n");
    return 0;
}
