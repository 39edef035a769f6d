#include "platform/files.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/hostfs.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A game path taken apart: the drive letter and the folder names below its root, with "." and
// ".." already applied.
struct GamePath {
  char drive = 'C';
  std::vector<std::string> parts;
};

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

char upperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isDriveLetter(char c) {
  const char u = upperAscii(c);
  return u >= 'A' && u <= 'Z';
}

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  }
  return true;
}

// Applies the components of `text` to `parts`; ".." stops at the drive root.
void applyComponents(const std::string& text, std::vector<std::string>& parts) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isSeparator(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !isSeparator(text[j])) ++j;
    if (j > i) {
      std::string part = text.substr(i, j - i);
      if (part == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (part != ".") {
        parts.push_back(std::move(part));
      }
    }
    i = j;
  }
}

// The current folder is always kept well formed ("X:\a\b\"), so taking it apart is plain.
GamePath parseAbsolute(const std::string& path) {
  GamePath g;
  g.drive = upperAscii(path[0]);
  applyComponents(path.substr(2), g.parts);
  return g;
}

// "X:\a" is absolute on drive X; "X:a" is relative to the current folder when that is on X and
// to the root of X otherwise; "\a" is the root of the current drive; anything else is relative.
GamePath parsePath(const std::string& current, const std::string& path) {
  GamePath g = parseAbsolute(current);
  std::string rest = path;
  if (path.size() >= 2 && path[1] == ':' && isDriveLetter(path[0])) {
    const char drive = upperAscii(path[0]);
    if (drive != g.drive) g.parts.clear();
    g.drive = drive;
    rest = path.substr(2);
  }
  if (!rest.empty() && isSeparator(rest[0])) g.parts.clear();
  applyComponents(rest, g.parts);
  return g;
}

std::string formatGamePath(const GamePath& g, bool trailingSeparator) {
  std::string s(1, g.drive);
  s += ":\\";
  for (std::size_t i = 0; i < g.parts.size(); ++i) {
    if (i > 0) s += '\\';
    s += g.parts[i];
  }
  if (trailingSeparator && !g.parts.empty()) s += '\\';
  return s;
}

bool entryExists(const std::string& hostPath) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(hostPath, ec));
}

// The name of a folder entry as the game spells names; "" for one it cannot spell (on Windows a
// name with characters outside the machine's code page), which the game then does not see.
std::string entryName(const fs::directory_entry& entry) {
  try {
    const fs::path name = entry.path().filename();
    std::string spelled = name.string();
    // A conversion that lost characters (to '?', say) names another file, or none.
    return fs::path(spelled) == name ? spelled : std::string();
  } catch (const std::exception&) {
    return "";
  }
}

// The name in host folder `dir` that `name` stands for: itself when it exists, else the first
// (in byte order) of the names that differ from it only in letter case; empty when none does.
std::string matchEntry(const std::string& dir, const std::string& name) {
  if (entryExists(dir + name)) return name;
  std::string best;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string entry = entryName(*it);
    if (!entry.empty() && equalIgnoringCase(entry, name) && (best.empty() || entry < best))
      best = std::move(entry);
  }
  return best;
}

// Host path of a parsed game path, "" on an unmapped drive. A drive root keeps its slash.
std::string hostPath(const std::map<char, std::string>& drives, const GamePath& g) {
  const auto drive = drives.find(g.drive);
  if (drive == drives.end()) return "";
  std::string dir = drive->second;
  bool matching = true;  // once a name matches nothing, nothing below it can exist either
  for (std::size_t i = 0; i < g.parts.size(); ++i) {
    std::string name = g.parts[i];
    if (matching) {
      std::string found = matchEntry(dir, name);
      if (found.empty()) {
        matching = false;
      } else {
        name = std::move(found);
      }
    }
    dir += name;
    if (i + 1 < g.parts.size()) dir += '/';
  }
  return dir;
}

std::string absoluteHost(const std::string& hostPath) {
  return hostfs::absolute(hostPath);
}

fs::file_type typeOf(const std::string& host) {
  if (host.empty()) return fs::file_type::not_found;
  std::error_code ec;
  return fs::status(host, ec).type();
}

// How many of `want` bytes the test budget lets through; spends them.
std::int64_t grant(std::optional<std::int64_t>& budget, std::int64_t want) {
  if (!budget) return want;
  const std::int64_t allowed = std::clamp<std::int64_t>(*budget, 0, want);
  *budget -= allowed;
  return allowed;
}

}  // namespace

struct FileSystem::OpenFile {
  enum class Op { None, Read, Write };

  std::FILE* fp = nullptr;
  bool readable = false;
  bool writable = false;
  Op last = Op::None;

  OpenFile(std::FILE* f, bool r, bool w) : fp(f), readable(r), writable(w) {}
  ~OpenFile() {
    if (fp != nullptr) std::fclose(fp);
  }
  // False when what was still buffered could not be written (a disk that filled up).
  bool close() {
    const bool ok = std::fclose(fp) == 0;
    fp = nullptr;
    return ok;
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // A C stream open for update must be repositioned between reading and writing.
  void switchTo(Op op) {
    if (last != Op::None && last != op) std::fseek(fp, 0, SEEK_CUR);
    last = op;
  }

  std::size_t read(std::uint8_t* dst, std::size_t n) {
    if (!readable || n == 0) return 0;
    switchTo(Op::Read);
    const std::size_t got = std::fread(dst, 1, n, fp);
    // The end of the file is not sticky: the file may grow through another handle.
    if (got < n) std::clearerr(fp);
    return got;
  }

  int readChar() {
    if (!readable) return EOF;
    switchTo(Op::Read);
    const int c = std::getc(fp);
    if (c == EOF) std::clearerr(fp);
    return c;
  }

  std::size_t write(const std::uint8_t* src, std::size_t n) {
    if (n == 0) return 0;
    switchTo(Op::Write);
    return std::fwrite(src, 1, n, fp);
  }
};

struct FileSystem::Listing {
  std::vector<std::string> names;
  std::size_t next = 0;
};

FileSystem::FileSystem(const std::string& currentHost) : drives_(hostfs::defaultDrives()) {
  current_ = toGamePath(absoluteHost(currentHost));
  if (current_.empty()) current_ = "C:\\";
  if (current_.back() != '\\') current_ += '\\';
}

FileSystem::~FileSystem() {
  if (scratchHost_.empty()) return;
  std::error_code ec;
  fs::remove_all(scratchHost_, ec);
}

void FileSystem::mapDrive(char letter, const std::string& hostRoot) {
  if (!isDriveLetter(letter)) return;
  const char drive = upperAscii(letter);
  if (hostRoot.empty()) {
    drives_.erase(drive);
    return;
  }
  std::string root = absoluteHost(hostRoot);
  if (root.back() != '/') root += '/';
  drives_[drive] = std::move(root);
}

std::string FileSystem::resolve(const std::string& gamePath) const {
  return hostPath(drives_, parsePath(current_, gamePath));
}

std::string FileSystem::toGamePath(const std::string& host) const {
  std::string p = absoluteHost(host);
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  // The drive with the longest root holding the path names it; among equals the first letter.
  const std::pair<const char, std::string>* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& drive : drives_) {
    std::string root = drive.second;
    root.pop_back();  // roots end in '/'; "/" becomes ""
    const bool holds = p == root || (p.size() > root.size() &&
                                     p.compare(0, root.size(), root) == 0 && p[root.size()] == '/');
    if (holds && (best == nullptr || root.size() > bestLength)) {
      best = &drive;
      bestLength = root.size();
    }
  }
  if (best == nullptr) return "";
  GamePath g;
  g.drive = best->first;
  applyComponents(p.substr(std::min(p.size(), bestLength)), g.parts);
  return formatGamePath(g, false);
}

bool FileSystem::changeDir(const std::string& gamePath) {
  const GamePath g = parsePath(current_, gamePath);
  if (typeOf(hostPath(drives_, g)) != fs::file_type::directory) return false;
  current_ = formatGamePath(g, true);
  return true;
}

bool FileSystem::createDir(const std::string& gamePath) {
  const std::string host = resolve(gamePath);
  if (host.empty()) return false;
  std::error_code ec;
  return fs::create_directory(host, ec);
}

Dir FileSystem::readDir(const std::string& gamePath) {
  const GamePath g = parsePath(current_, gamePath);
  const std::string host = hostPath(drives_, g);
  if (typeOf(host) != fs::file_type::directory) return 0;
  std::error_code ec;
  fs::directory_iterator it(host, ec);
  if (ec) return 0;
  auto listing = std::make_unique<Listing>();
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = entryName(*it);
    if (!name.empty()) listing->names.push_back(std::move(name));
  }
  // The host lists in no particular order; sorted names make every run list alike.
  std::sort(listing->names.begin(), listing->names.end());
  if (!g.parts.empty()) listing->names.insert(listing->names.begin(), {".", ".."});
  return dirs_.add(std::move(listing));
}

std::string FileSystem::nextFile(Dir d) {
  Listing* found = dirs_.find(d);
  if (found == nullptr) return "";
  Listing& listing = *found;
  if (listing.next >= listing.names.size()) return "";
  return listing.names[listing.next++];
}

void FileSystem::closeDir(Dir d) {
  dirs_.remove(d);
}

int FileSystem::fileType(const std::string& gamePath) const {
  switch (typeOf(resolve(gamePath))) {
    case fs::file_type::regular:
      return 1;
    case fs::file_type::directory:
      return 2;
    default:
      return 0;
  }
}

std::int64_t FileSystem::fileSize(const std::string& gamePath) const {
  const std::string host = resolve(gamePath);
  if (typeOf(host) != fs::file_type::regular) return 0;
  std::error_code ec;
  const auto size = fs::file_size(host, ec);
  return ec ? 0 : static_cast<std::int64_t>(size);
}

bool FileSystem::deleteFile(const std::string& gamePath) {
  const std::string host = resolve(gamePath);
  if (host.empty() || typeOf(host) == fs::file_type::directory) return false;
  std::error_code ec;
  return fs::remove(host, ec);
}

bool FileSystem::renameFile(const std::string& from, const std::string& to) {
  const std::string source = resolve(from);
  std::string target = resolve(to);
  if (source.empty() || target.empty() || !entryExists(source)) return false;
  if (target == source) {
    // Both names are the same file: only the letter case can change, so the new name is
    // written as given.
    const GamePath g = parsePath(current_, to);
    if (g.parts.empty()) return false;
    target = fs::path(source).parent_path().string();
    if (target.back() != '/') target += '/';
    target += g.parts.back();
  }
  std::error_code ec;
  fs::rename(source, target, ec);
  return !ec;
}

bool FileSystem::readAll(const std::string& gamePath, std::vector<std::uint8_t>& out,
                         std::size_t limit) const {
  const std::string host = resolve(gamePath);
  if (typeOf(host) != fs::file_type::regular) return false;
  std::FILE* fp = std::fopen(host.c_str(), "rb");
  if (fp == nullptr) return false;
  out.clear();
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  while (out.size() < limit &&
         (got = std::fread(chunk, 1, std::min(sizeof chunk, limit - out.size()), fp)) > 0)
    out.insert(out.end(), chunk, chunk + got);
  const bool ok = std::ferror(fp) == 0;
  std::fclose(fp);
  return ok;
}

WriteResult FileSystem::writeAllSafely(const std::string& gamePath,
                                       const std::vector<std::uint8_t>& bytes) {
  const std::string host = resolve(gamePath);
  if (host.empty()) return {WriteError::NotWritable};  // a drive that is not there
  if (typeOf(host) == fs::file_type::directory) return {WriteError::FolderInTheWay};
  const auto want = static_cast<std::int64_t>(bytes.size());
  const auto allowed = static_cast<std::size_t>(grant(writeBudget_, want));
  return {hostfs::replaceFile(host, bytes.data(), bytes.size(), allowed, budgetError_)};
}

std::string FileSystem::scratchFolder() {
  if (scratchHost_.empty()) {
    scratchHost_ = hostfs::makeScratchFolder();
    if (scratchHost_.empty()) return "";
  }
  std::string game = toGamePath(scratchHost_);
  if (game.empty()) {
    // No drive reaches the scratch folder (a game folder mapped as its own drive): it gets the
    // last free letter.
    for (char letter = 'Z'; letter >= 'D' && game.empty(); --letter) {
      if (drives_.count(letter) != 0) continue;
      mapDrive(letter, scratchHost_);
      game = toGamePath(scratchHost_);
    }
    if (game.empty()) return "";
  }
  if (game.back() != '\\') game += '\\';
  return game;
}

File FileSystem::readFile(const std::string& gamePath) {
  const std::string host = resolve(gamePath);
  if (typeOf(host) != fs::file_type::regular) return 0;
  std::FILE* fp = std::fopen(host.c_str(), "rb");
  if (fp == nullptr) return 0;
  return files_.add(std::make_unique<OpenFile>(fp, true, false));
}

File FileSystem::writeFile(const std::string& gamePath) {
  const std::string host = resolve(gamePath);
  if (host.empty() || typeOf(host) == fs::file_type::directory) return 0;
  std::FILE* fp = std::fopen(host.c_str(), "wb");
  if (fp == nullptr) return 0;
  return files_.add(std::make_unique<OpenFile>(fp, false, true));
}

File FileSystem::openFile(const std::string& gamePath) {
  const std::string host = resolve(gamePath);
  if (typeOf(host) != fs::file_type::regular) return 0;
  std::FILE* fp = std::fopen(host.c_str(), "r+b");
  if (fp == nullptr) return 0;
  return files_.add(std::make_unique<OpenFile>(fp, true, true));
}

FileSystem::OpenFile* FileSystem::file(File f) {
  return files_.find(f);
}

bool FileSystem::spendBudget(std::int64_t bytes) {
  return grant(writeBudget_, bytes) == bytes;
}

bool FileSystem::closeFile(File f) {
  OpenFile* o = file(f);
  const bool closed = o != nullptr && o->close();
  files_.remove(f);
  return closed;
}

int FileSystem::readByte(File f) {
  OpenFile* o = file(f);
  if (o == nullptr) return 0;
  const int c = o->readChar();
  return c == EOF ? 0 : c;
}

bool FileSystem::writeByte(File f, int value) {
  OpenFile* o = file(f);
  if (o == nullptr || !o->writable || !spendBudget(1)) return false;
  const auto byte = static_cast<std::uint8_t>(value & 255);
  return o->write(&byte, 1) == 1;
}

int FileSystem::readInt(File f) {
  std::uint8_t b[4] = {0, 0, 0, 0};
  readBytes(f, b, 4);
  const std::uint32_t u =
      static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
      (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  return static_cast<std::int32_t>(u);
}

bool FileSystem::writeInt(File f, int value) {
  const auto u = static_cast<std::uint32_t>(value);
  const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                             static_cast<std::uint8_t>(u >> 16),
                             static_cast<std::uint8_t>(u >> 24)};
  return writeBytes(f, b, 4) == 4;
}

std::string FileSystem::readLine(File f) {
  std::string line;
  OpenFile* o = file(f);
  if (o == nullptr) return line;
  for (int c = o->readChar(); c != EOF && c != '\n'; c = o->readChar()) {
    if (c != '\r') line.push_back(static_cast<char>(c));
  }
  return line;
}

bool FileSystem::writeLine(File f, const std::string& s) {
  OpenFile* o = file(f);
  if (o == nullptr || !o->writable) return false;
  const std::string line = s + "\r\n";
  const auto allowed = grant(writeBudget_, static_cast<std::int64_t>(line.size()));
  return o->write(reinterpret_cast<const std::uint8_t*>(line.data()),
                  static_cast<std::size_t>(allowed)) == line.size();
}

bool FileSystem::eof(File f) {
  OpenFile* o = file(f);
  // A handle that never opened has nothing left to read; saying so ends "until the end of the
  // file" loops instead of spinning on them forever.
  if (o == nullptr) return true;
  if (o->readable) {
    const int c = o->readChar();
    if (c == EOF) return true;
    std::ungetc(c, o->fp);
    return false;
  }
  const long pos = std::ftell(o->fp);
  std::fseek(o->fp, 0, SEEK_END);
  const long end = std::ftell(o->fp);
  std::fseek(o->fp, pos, SEEK_SET);
  o->last = OpenFile::Op::None;
  return pos >= end;
}

bool FileSystem::seekFile(File f, std::int64_t pos) {
  OpenFile* o = file(f);
  if (o == nullptr || pos < 0 || pos > std::numeric_limits<long>::max()) return false;
  o->last = OpenFile::Op::None;  // a seek lets the stream change direction
  return std::fseek(o->fp, static_cast<long>(pos), SEEK_SET) == 0;
}

std::int64_t FileSystem::filePos(File f) {
  OpenFile* o = file(f);
  if (o == nullptr) return 0;
  const long pos = std::ftell(o->fp);
  return pos < 0 ? 0 : pos;
}

int FileSystem::readBytes(File f, std::uint8_t* dst, int count) {
  OpenFile* o = file(f);
  if (o == nullptr || dst == nullptr || count <= 0) return 0;
  return static_cast<int>(o->read(dst, static_cast<std::size_t>(count)));
}

int FileSystem::writeBytes(File f, const std::uint8_t* src, int count) {
  OpenFile* o = file(f);
  if (o == nullptr || !o->writable || src == nullptr || count <= 0) return 0;
  const auto allowed = static_cast<std::size_t>(grant(writeBudget_, count));
  return static_cast<int>(o->write(src, allowed));
}

Bank Banks::create(int size) {
  if (size < 0) return 0;
  banks_.push_back(std::make_unique<std::vector<std::uint8_t>>(static_cast<std::size_t>(size)));
  return static_cast<Bank>(banks_.size());
}

void Banks::free(Bank b) {
  if (b >= 1 && static_cast<std::size_t>(b) <= banks_.size()) banks_[b - 1].reset();
}

std::vector<std::uint8_t>* Banks::data(Bank b) {
  if (b < 1 || static_cast<std::size_t>(b) > banks_.size()) return nullptr;
  return banks_[b - 1].get();
}

int Banks::size(Bank b) const {
  if (b < 1 || static_cast<std::size_t>(b) > banks_.size() || !banks_[b - 1]) return 0;
  return static_cast<int>(banks_[b - 1]->size());
}

int Banks::peekByte(Bank b, int offset) const {
  if (offset < 0 || offset >= size(b)) return 0;
  return (*banks_[b - 1])[offset];
}

void Banks::pokeByte(Bank b, int offset, int value) {
  if (offset < 0 || offset >= size(b)) return;
  (*banks_[b - 1])[offset] = static_cast<std::uint8_t>(value & 255);
}

int Banks::peekInt(Bank b, int offset) const {
  if (offset < 0 || static_cast<std::int64_t>(offset) + 4 > size(b)) return 0;
  const std::vector<std::uint8_t>& d = *banks_[b - 1];
  const std::uint32_t u = static_cast<std::uint32_t>(d[offset]) |
                          (static_cast<std::uint32_t>(d[offset + 1]) << 8) |
                          (static_cast<std::uint32_t>(d[offset + 2]) << 16) |
                          (static_cast<std::uint32_t>(d[offset + 3]) << 24);
  return static_cast<std::int32_t>(u);
}

void Banks::pokeInt(Bank b, int offset, int value) {
  if (offset < 0 || static_cast<std::int64_t>(offset) + 4 > size(b)) return;
  std::vector<std::uint8_t>& d = *banks_[b - 1];
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) d[offset + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

}  // namespace platform
