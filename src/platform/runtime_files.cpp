// The file, folder and bank commands of the runtime: the game's view of the file layer.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/runtime.h"

namespace platform {

namespace {

// Holds a 64-bit size or position at the nearest int limit instead of letting the cast wrap:
// 3,000,000,000 becomes 2,147,483,647, not a negative number.
int toInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// The part of [offset, offset + count) that lies inside a bank of `size` bytes, as a count.
int bankSpan(int size, int offset, int count) {
  // An offset equal to the size is outside too. Past this test, size - offset is at least 1 and
  // cannot overflow.
  if (offset < 0 || count <= 0 || offset >= size) return 0;
  // The sum offset + count is never formed, as it could overflow for a huge count. With size 10,
  // offset 8 and count 5 this gives min(5, 2), so 2 bytes.
  return std::min(count, size - offset);
}

}  // namespace

// ---- Files ----

File Runtime::ReadFile(const std::string& path) {
  return files_.readFile(path);
}
File Runtime::WriteFile(const std::string& path) {
  return files_.writeFile(path);
}
File Runtime::OpenFile(const std::string& path) {
  return files_.openFile(path);
}
void Runtime::CloseFile(File f) {
  files_.closeFile(f);
}
int Runtime::ReadByte(File f) {
  return files_.readByte(f);
}
void Runtime::WriteByte(File f, int value) {
  files_.writeByte(f, value);
}
int Runtime::ReadInt(File f) {
  return files_.readInt(f);
}
void Runtime::WriteInt(File f, int value) {
  files_.writeInt(f, value);
}
std::string Runtime::ReadLine(File f) {
  return files_.readLine(f);
}
void Runtime::WriteLine(File f, const std::string& s) {
  files_.writeLine(f, s);
}
bool Runtime::Eof(File f) {
  return files_.eof(f);
}
void Runtime::SeekFile(File f, int pos) {
  files_.seekFile(f, pos);
}
int Runtime::FilePos(File f) {
  // The answer is exact up to the int limit and stays at that limit beyond it.
  return toInt(files_.filePos(f));
}
int Runtime::FileSize(const std::string& path) {
  return toInt(files_.fileSize(path));
}
int Runtime::FileType(const std::string& path) {
  return files_.fileType(path);
}
void Runtime::DeleteFile(const std::string& path) {
  files_.deleteFile(path);
}

// Reads straight into the bank's own bytes. The bank is not grown: a count that runs past its end
// is cut to what fits.
int Runtime::ReadBytes(Bank b, File f, int offset, int count) {
  std::vector<std::uint8_t>* bank = banks_.data(b);
  // Leaving here means the file layer is not called, so no bytes are taken from the file.
  if (bank == nullptr) return 0;
  const int n = bankSpan(static_cast<int>(bank->size()), offset, count);
  // The pointer is formed only after bankSpan has accepted the offset; a negative one would point
  // before the bank's storage.
  return n == 0 ? 0 : files_.readBytes(f, bank->data() + offset, n);
}

// The mirror of ReadBytes, with the same cut at the bank's end, so fewer than count bytes may be
// written. The return value is the file layer's own count, or 0 when there is no bank or no
// overlap.
int Runtime::WriteBytes(Bank b, File f, int offset, int count) {
  std::vector<std::uint8_t>* bank = banks_.data(b);
  if (bank == nullptr) return 0;
  const int n = bankSpan(static_cast<int>(bank->size()), offset, count);
  return n == 0 ? 0 : files_.writeBytes(f, bank->data() + offset, n);
}

// ---- Folders ----

Dir Runtime::ReadDir(const std::string& path) {
  return files_.readDir(path);
}
std::string Runtime::NextFile(Dir d) {
  return files_.nextFile(d);
}
void Runtime::CloseDir(Dir d) {
  files_.closeDir(d);
}
std::string Runtime::CurrentDir() {
  return files_.currentDir();
}
void Runtime::ChangeDir(const std::string& path) {
  files_.changeDir(path);
}
void Runtime::CreateDir(const std::string& path) {
  files_.createDir(path);
}

// ---- Banks ----

Bank Runtime::CreateBank(int size) {
  return banks_.create(size);
}
void Runtime::FreeBank(Bank b) {
  banks_.free(b);
}
int Runtime::BankSize(Bank b) {
  return banks_.size(b);
}
int Runtime::PeekByte(Bank b, int offset) {
  return banks_.peekByte(b, offset);
}
void Runtime::PokeByte(Bank b, int offset, int value) {
  banks_.pokeByte(b, offset, value);
}
int Runtime::PeekInt(Bank b, int offset) {
  return banks_.peekInt(b, offset);
}
void Runtime::PokeInt(Bank b, int offset, int value) {
  banks_.pokeInt(b, offset, value);
}

}  // namespace platform
