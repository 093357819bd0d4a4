/*
 * writeLine sends each line either to a ListingFile, created when the first line arrives, or to
 * the console with an optional pause. The first file failure is kept in fileFailure_ and returned
 * by every later call. finish then commits or abandons the file and flushes the console.
 */
#include "kovdir/lister/line_output.h"

#include "common/file_error.h"
#include "common/file_status.h"

namespace kov::lister {

namespace {

Status fileStatus(int error) { return statusForFileError(fileErrorKindFromErrno(error), file_status::kCreateFailed); }

}  // namespace

void LineOutput::sendToFile(std::string hostPath, std::string shownName) {
    hostPath_ = std::move(hostPath);
    shownName_ = std::move(shownName);
}

Status LineOutput::writeLine(std::string_view line) {
    // A file failure is sticky: once set, no further line is written anywhere.
    if (fileFailure_ != kSuccess) return fileFailure_;
    if (toFile()) {
        if (!file_) {
            file_ = std::make_unique<ListingFile>();
            // The file is created only when the first line arrives, so a listing that writes no
            // lines leaves no file behind.
            if (int error = file_->create(hostPath_)) return fileFailure_ = fileStatus(error);
        }
        int error = file_->write(line);
        if (error == 0) error = file_->write("\n");
        if (error != 0) return fileFailure_ = fileStatus(error);
        return kSuccess;
    }
    // The pause comes before a line is written, so the prompt appears after 22 lines, just before
    // the 23rd, and counting starts again from zero.
    if (pause_ && linesSincePause_ == kLinesPerPage) {
        if (Status status = console_.write(kPausePrompt); status != kSuccess) return status;
        if (Status status = console_.flush(); status != kSuccess) return status;
        console_.waitForKey();
        // This new line after the key press makes the next line start below the prompt.
        if (Status status = console_.write("\n"); status != kSuccess) return status;
        linesSincePause_ = 0;
    }
    ++linesSincePause_;
    if (Status status = console_.write(line); status != kSuccess) return status;
    return console_.write("\n");
}

Status LineOutput::finish(bool listingComplete) {
    if (file_) {
        // An incomplete listing, or one whose file already failed, is abandoned instead of
        // committed.
        if (!listingComplete || fileFailure_ != kSuccess) {
            file_->abandon();
        } else if (int error = file_->commit()) {
            fileFailure_ = fileStatus(error);
        }
        file_.reset();
    }
    Status flushed = console_.flush();
    // A file failure takes precedence over the console flush status when both fail.
    return fileFailure_ != kSuccess ? fileFailure_ : flushed;
}

}  // namespace kov::lister
