// Reading a journal or an EXECUTE file for replay: the whole file, its
// lines joined, decoded into keystrokes.
#pragma once

#include <string>
#include <vector>

#include "common/status.h"
#include "nib/commands/journal/journal_stream.h"

namespace nib {

// A replay file larger than this is refused rather than read into memory.
inline constexpr std::size_t kReplayFileLimit = std::size_t{64} << 20;

// The keystrokes of the file `name` (a Kov-32 name or a host path). The
// open error, or "Program or journal file was empty" when the file holds
// no keystroke; a file beyond the limit is refused as unusable.
kov::Status readReplayFile(const std::string& name, std::vector<JournalEvent>& events);

// The journal's name: ".JOU" merged with `fileName`, or "NIB.JOU" when no
// file was named. A name that is all type (".bashrc") keeps it whole
// (".bashrc.JOU"), so that the dotfiles of a folder do not share ".JOU".
std::string journalNameFor(const std::string& fileName);

// The name a journal's file mark gives the file `fileName`: its host path
// made absolute, so that the same file started from another folder is
// known; empty when no file was named.
std::string journalFileMarkName(const std::string& fileName);

}  // namespace nib
