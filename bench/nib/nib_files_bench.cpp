// The editor's file layer on a large file, one operation per process so that
// its resident size can be measured alone:
//   open FILE      open for editing and read the first screen (23 lines)
//   bottom FILE    open, then go to the last line (the whole file read)
//   write FILE     open and read the whole file (not timed), then write
//                  the buffer (temporary file, fsync, backup rotation), as
//                  EXIT does
// Prints the seconds the operation took.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "nib/engine/editing_location.h"
#include "nib/engine/files/buffer_files.h"
#include "nib/engine/navigation.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: nib_files_bench open|bottom|write FILE\n");
        return 2;
    }
    const std::string operation = argv[1];
    auto start = std::chrono::steady_clock::now();
    nib::TextBuffer* buffer = nib::createStartupBuffers(true);
    buffer->windowLines = 23;
    if (nib::openForEditing(*buffer, argv[2], false, operation != "write") != 0) return 1;
    if (operation == "write") {
        nib::lastRecord(*buffer);
        start = std::chrono::steady_clock::now();
    }
    if (operation == "bottom") {
        const nib::LastRecord last = nib::lastRecord(*buffer);
        if (last.record == nullptr) return 1;
    } else if (operation == "write") {
        if (nib::writeBuffer(*buffer) != 0) return 1;
    } else if (operation != "open") {
        return 2;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f\n", took.count());
    return 0;
}
