// Where every line of every layout goes: the console (with PAUSE every 22
// lines) or the listing file named by OUTPUT.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/status.h"
#include "kovdir/lister/console.h"
#include "kovdir/lister/listing_file.h"

namespace kov::lister {

inline constexpr int kLinesPerPage = 22;
inline constexpr std::string_view kPausePrompt = "Strike a key when ready...";

class LineOutput {
public:
    // Lines go to the console; with `pause` a key is awaited every 22 lines.
    LineOutput(Console& console, bool pause) : console_(console), pause_(pause) {}
    // Lines go to the file at `hostPath` instead, created before the first line.
    void sendToFile(std::string hostPath, std::string shownName);

    // Writes the line followed by a new line.
    Status writeLine(std::string_view line);
    // Ends the listing: a listing file is put in place (or removed when the
    // listing failed), the console is flushed.
    Status finish(bool listingComplete);

    // The name to report when the file could not be created or written.
    const std::string& fileName() const { return shownName_; }
    bool toFile() const { return !hostPath_.empty(); }
    // The status of the listing file's own failure, to report before 0x300A000B.
    Status fileFailure() const { return fileFailure_; }

private:
    Console& console_;
    bool pause_;
    int linesSincePause_ = 0;
    std::string hostPath_;
    std::string shownName_;
    std::unique_ptr<ListingFile> file_;
    Status fileFailure_ = kSuccess;
};

}  // namespace kov::lister
