// The listing file of OUTPUT, written so that a failed listing leaves
// nothing behind that looks complete: lines go to a temporary file beside
// the target, which replaces the target only when the listing ends well.
#pragma once

#include <string>
#include <string_view>

#include "common/posix_io.h"

namespace kov::lister {

class ListingFile {
public:
    // Creates the temporary file beside `path`; 0 or the errno of the failure.
    int create(const std::string& path);
    // Appends the text; 0 or the errno of the failure.
    int write(std::string_view text);
    // Flushes and renames into place; 0 or the errno of the failure (the
    // temporary file is then removed).
    int commit();
    // Removes the temporary file.
    void abandon();

    ~ListingFile() { abandon(); }

private:
    int flushBuffer();

    static constexpr std::size_t kBufferSize = 64 * 1024;
    std::string path_;
    std::string temporaryPath_;
    UniqueFd fd_;
    std::string buffer_;
};

}  // namespace kov::lister
