// The file layer: the game's paths (backslashes, drive letters, names of any letter case, a
// current folder ending in a separator) resolved onto the host file system, open files, folder
// listings and memory banks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "platform/safewrite.h"
#include "platform/types.h"

namespace platform {

class FileSystem {
 public:
  // `currentHost` is the host folder that becomes the current folder. Drive C: is the host root
  // "/"; other letters A..Q are empty until mapped.
  explicit FileSystem(const std::string& currentHost);
  ~FileSystem();
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  void mapDrive(char letter, const std::string& hostRoot);  // for tests and tools
  // The host path a game path names. An existing file or folder whose name differs only in
  // letter case is that file; a name that matches nothing keeps its letters (for creating).
  // Empty when the path lies on an unmapped drive.
  std::string resolve(const std::string& gamePath) const;
  std::string toGamePath(const std::string& hostPath) const;  // "" if no drive holds it

  // Folders.
  std::string currentDir() const { return current_; }  // e.g. "C:\games\ruzo\"
  bool changeDir(const std::string& gamePath);
  bool createDir(const std::string& gamePath);
  Dir readDir(const std::string& gamePath);  // 0 when it cannot be read
  std::string nextFile(Dir d);               // "." and ".." first in a subfolder; "" at the end
  void closeDir(Dir d);

  // Whole files.
  int fileType(const std::string& gamePath) const;  // 0 absent, 1 file, 2 folder
  std::int64_t fileSize(const std::string& gamePath) const;
  bool deleteFile(const std::string& gamePath);
  bool renameFile(const std::string& from, const std::string& to);  // replaces `to`
  // At most `limit` bytes, from the start: a reader that uses no more than that never takes a
  // huge file into memory whole.
  bool readAll(const std::string& gamePath, std::vector<std::uint8_t>& out,
               std::size_t limit = SIZE_MAX) const;
  // Writes beside the target and renames over it, so a failure never destroys the old file.
  // True when written, otherwise with why it was not.
  WriteResult writeAllSafely(const std::string& gamePath, const std::vector<std::uint8_t>& bytes);

  // Open files. Handles start at 1; 0 means the file could not be opened.
  File readFile(const std::string& gamePath);   // existing file, reading
  File writeFile(const std::string& gamePath);  // created or truncated, writing
  File openFile(const std::string& gamePath);   // existing file, reading and writing
  // False when the file was not open, or when bytes still on their way could not be written.
  bool closeFile(File f);
  int readByte(File f);  // 0 past the end
  bool writeByte(File f, int value);
  int readInt(File f);  // little-endian; missing bytes read as 0
  bool writeInt(File f, int value);
  std::string readLine(File f);                  // up to a line feed; carriage returns dropped
  bool writeLine(File f, const std::string& s);  // followed by CR LF
  bool eof(File f);
  bool seekFile(File f, std::int64_t pos);
  std::int64_t filePos(File f);
  int readBytes(File f, std::uint8_t* dst, int count);         // bytes read
  int writeBytes(File f, const std::uint8_t* src, int count);  // bytes written

  // A private folder outside the game's own (made on first use, only its owner may enter it,
  // removed with everything in it when the file layer goes), for files the game cannot write
  // beside itself: a read-only or full game folder still plays. Its game path, ending in "\";
  // "" when no such folder can be made or reached.
  std::string scratchFolder();

  // Tests only: every write fails once this many more bytes have been written; a safe write that
  // fails so says `error` (a disk that fills up part way, unless told otherwise).
  void failWritesAfter(std::optional<std::int64_t> bytes, WriteError error = WriteError::DiskFull) {
    writeBudget_ = bytes;
    budgetError_ = error;
  }

 private:
  struct OpenFile;
  struct Listing;
  OpenFile* file(File f);
  bool spendBudget(std::int64_t bytes);

  std::string current_;
  std::map<char, std::string> drives_;  // upper-case letter -> host root ending in '/'
  HandleTable<OpenFile> files_;
  HandleTable<Listing> dirs_;
  std::optional<std::int64_t> writeBudget_;
  WriteError budgetError_ = WriteError::DiskFull;
  std::string scratchHost_;  // host path of scratchFolder(), "" until it is made
};

// Memory banks.
class Banks {
 public:
  Bank create(int size);
  void free(Bank b);
  int size(Bank b) const;
  std::vector<std::uint8_t>* data(Bank b);
  int peekByte(Bank b, int offset) const;  // 0 outside the bank
  void pokeByte(Bank b, int offset, int value);
  int peekInt(Bank b, int offset) const;
  void pokeInt(Bank b, int offset, int value);

 private:
  std::vector<std::unique_ptr<std::vector<std::uint8_t>>> banks_;
};

}  // namespace platform
