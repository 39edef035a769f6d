// What a safe write (FileSystem::writeAllSafely, hostfs::replaceFile) can fail of, in words the
// player reads, and the names of the temporary files such writes make beside their targets.
#pragma once

#include <string>

namespace platform {

enum class WriteError {
  NoError,         // written
  DiskFull,        // no room left on the disk (or the user's share of it)
  NameTooLong,     // the folder takes no name that long
  FolderInTheWay,  // a folder has the target's name
  NotWritable,     // the folder (or the file) may not be written: permissions, a read-only disk
};

// Lower case, no full stop, to follow "Could not save NAME: ": "the disk is full"; "" for NoError.
std::string writeErrorReason(WriteError e);

// How a safe write went: true when the file was written, otherwise the error says why.
struct WriteResult {
  WriteError error = WriteError::NoError;
  explicit operator bool() const { return error == WriteError::NoError; }
  std::string reason() const { return writeErrorReason(error); }
};

// The note a screen shows for a file of the player's that could not be written: "Your WHAT could
// not be saved: the disk is full."; "" when it was written.
std::string unsavednote(const std::string& what, const WriteResult& written);

// A safe write writes to a short hidden name of its own in the target's folder, ".sk-" and six
// letters or digits, whatever the target's name, so every name a folder holds can be written.
inline constexpr const char* kTemporaryPrefix = ".sk-";
inline constexpr int kTemporaryRandomChars = 6;

// True for the name of a temporary file a safe write (or an older version's folder probe) leaves
// when the program dies inside it: ".sk-XXXXXX" and ".sk-write-XXXXXX" (XXXXXX six letters or
// digits), hidden names no player gives a level. Nothing else: ".sk-abc" is not one.
bool isWriteLeftover(const std::string& name);

// Older versions named the temporary file after its target: "NAME.sk-XXXXXX", and on Windows
// "NAME.sk-P-T-N" (three runs of lower-case hex digits). For such a name, the target NAME; ""
// for any other. A player may name a level so too ("castle.sk-level1"), so such a file is only
// taken for a leftover beside its target.
std::string olderWriteLeftoverTarget(const std::string& name);

}  // namespace platform
