#include "data/pak.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string_view>
#include <vector>

#include "build_config.h"
#include "platform/strings.h"

namespace data {
namespace {

constexpr std::uint8_t kFieldEnd = 13;  // every directory field ends in a bare carriage return
constexpr std::int64_t kTrailerSize = 10;

std::uint32_t wordAt(const std::uint8_t* b) {
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

// Every 4-byte word of a block is XORed with the key, a last partial word with the key's low
// bytes, so byte k of the block meets key byte k mod 4.
void unscramble(std::vector<std::uint8_t>& block, std::int32_t key) {
  if (key == 0) return;
  const auto k = static_cast<std::uint32_t>(key);
  const std::uint8_t kb[4] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8),
                              static_cast<std::uint8_t>(k >> 16),
                              static_cast<std::uint8_t>(k >> 24)};
  for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= kb[i & 3];
}

// A directory number: decimal digits after optional blanks and a sign. Values far beyond any
// file size saturate, so a forged number can never wrap round into a plausible one.
std::int64_t directoryNumber(const std::string& field) {
  std::size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  constexpr std::int64_t kCeiling = std::int64_t{1} << 40;
  std::int64_t v = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    v = std::min(kCeiling, v * 10 + (field[i] - '0'));
  }
  return negative ? -v : v;
}

int clampedInt(std::int64_t v, int outOfRange) {
  return v < INT_MIN || v > INT_MAX ? outOfRange : static_cast<int>(v);
}

// Copies are made in the current folder only: a name that could reach elsewhere is never written
// or deleted, whatever the archive says. Nor is a name holding a NUL, which the host would end
// there: the copy would be another file than the entry, and no clean-up would find it.
bool staysInFolder(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(std::string_view("\\/:\0", 4)) == std::string::npos;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Slot of the first entry named `name` (any letter case), 0 when there is none.
int findEntry(const Pak& p, const std::string& name) {
  const std::string wanted = platform::Upper(name);
  for (int i = 1; i <= p.packcount; ++i) {
    if (p.pakfiles[i] == wanted) return i;
  }
  return 0;
}

bool usable(const platform::FileSystem& fs, const Pak& p, int i) {
  if (!staysInFolder(p.pakfiles[i])) return false;
  if (p.paksize[i] < 0 || p.paklocate[i] < p.exeoffset) return false;
  return std::int64_t{p.paklocate[i]} + p.paksize[i] <= fs.fileSize(p.packname);
}

// One read of the whole entry into one buffer and one write of the copy. A copy that cannot be
// written completely is removed again rather than left truncated.
bool extract(platform::FileSystem& fs, const Pak& p, int i, const std::string& copyName) {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(p.paksize[i]));
  const platform::File in = fs.readFile(p.packname);
  if (in == 0) return false;
  const bool read = fs.seekFile(in, p.paklocate[i]) &&
                    fs.readBytes(in, bytes.data(), p.paksize[i]) == p.paksize[i];
  fs.closeFile(in);
  if (!read) return false;
  unscramble(bytes, p.key);

  const platform::File out = fs.writeFile(copyName);
  if (out == 0) return false;
  bool written = bytes.empty() || fs.writeBytes(out, bytes.data(), p.paksize[i]) == p.paksize[i];
  // A full disk may only say so when the last buffered bytes go out, at the close.
  written = fs.closeFile(out) && written;
  if (!written) fs.deleteFile(copyName);
  return written;
}

bool isModel(const std::string& name) {
  const std::string u = platform::Upper(name);
  return endsWith(u, ".3DS") || endsWith(u, ".X") || endsWith(u, ".MD2");
}

bool readAt(platform::FileSystem& fs, platform::File f, std::int64_t pos, std::uint8_t* dst,
            int count) {
  return fs.seekFile(f, pos) && fs.readBytes(f, dst, count) == count;
}

// Reads the directory of the archive `p.packname`, which exists. False when it cannot be read or
// its header points outside the file.
bool readDirectory(platform::FileSystem& fs, Pak& p, std::int32_t positionKey) {
  const std::int64_t fileSize = fs.fileSize(p.packname);
  if (fileSize < 4 || fileSize > INT_MAX) return false;
  const platform::File f = fs.readFile(p.packname);
  if (f == 0) return false;

  bool ok = true;
  std::uint8_t word[4] = {};
  const std::string upperName = platform::Upper(p.packname);
  if (endsWith(upperName, ".EXE") || endsWith(upperName, ".SCR")) {
    // An archive appended to a program: the trailer word is base + 1 + position key.
    ok = fileSize >= kTrailerSize && readAt(fs, f, fileSize - kTrailerSize, word, 4);
    const std::uint32_t base = wordAt(word) - 1u - static_cast<std::uint32_t>(positionKey);
    p.exeoffset = static_cast<std::int32_t>(base);
  }
  ok = ok && p.exeoffset >= 0 && p.exeoffset + std::int64_t{4} <= fileSize &&
       readAt(fs, f, p.exeoffset, word, 4);

  // The header word XOR the position key is the 1-based place of the directory after the base.
  const auto d = static_cast<std::int32_t>(wordAt(word) ^ static_cast<std::uint32_t>(positionKey));
  const std::int64_t dirPos = std::int64_t{p.exeoffset} + d - 1;
  ok = ok && d >= 1 && dirPos + 4 <= fileSize && readAt(fs, f, dirPos, word, 4);
  const auto count = static_cast<std::int32_t>(wordAt(word));  // stored plain

  std::vector<std::uint8_t> text(static_cast<std::size_t>(ok ? fileSize - (dirPos + 4) : 0));
  ok =
      ok && (text.empty() || readAt(fs, f, dirPos + 4, text.data(), static_cast<int>(text.size())));
  fs.closeFile(f);
  if (!ok) return false;
  unscramble(text, p.key);

  // Only whole records count, and never more than the directory holds or the count claims, so no
  // lookup can reach a slot that was not filled. A directory with fewer records than its count is
  // an archive cut short (a broken copy or download): it is refused as a whole rather than opened
  // with entries silently missing.
  const int wanted = std::clamp(count, 0, Pak::kMaxEntries);
  int slot = 1;
  int place = 0;  // field of the record being read: name, offset, size
  std::string field;
  for (std::size_t i = 0; i < text.size() && slot <= wanted; ++i) {
    if (text[i] != kFieldEnd) {
      field.push_back(static_cast<char>(text[i]));
      continue;
    }
    if (place == 0) {
      p.pakfiles[slot] = platform::Upper(field);
    } else if (place == 1) {
      p.paklocate[slot] = clampedInt(directoryNumber(field) + p.exeoffset, -1);
    } else {
      p.paksize[slot] = clampedInt(directoryNumber(field), -1);
      ++slot;
    }
    place = (place + 1) % 3;
    field.clear();
  }
  p.packcount = slot - 1;
  return p.packcount == wanted;
}

}  // namespace

bool pakinit(platform::FileSystem& fs, Pak& p, const std::string& name, std::int32_t wordKey,
             const std::string& prefix, std::int32_t positionKey) {
  p = Pak{};
  p.key = wordKey;
  p.pakapnd = prefix;
  p.packname = fs.fileType(name) == 1 ? name : "Data.bin";
  if (fs.fileType(p.packname) != 1 || !readDirectory(fs, p, positionKey)) {
    // Nothing of a refused directory stays, not even the records read before it was refused.
    p.packcount = 0;
    p.pakfiles.fill("");
    p.paklocate.fill(0);
    p.paksize.fill(0);
    return false;
  }
  return true;
}

std::string pak(platform::FileSystem& fs, Pak& p, const std::string& name) {
  const int i = findEntry(p, name);
  if (i == 0 || !usable(fs, p, i)) return name;
  std::string copy = p.pakapnd + name;
  if (!extract(fs, p, i, copy)) {
    // A game folder that cannot be written (read-only media, a full disk) still plays: the copy
    // goes to the file layer's private scratch folder instead.
    const std::string scratch = fs.scratchFolder();
    if (scratch.empty()) return name;
    copy = scratch + copy;
    if (!extract(fs, p, i, copy)) return name;
    p.scratch = scratch;
  }
  if (isModel(name)) texcheck(fs, p, copy);
  return copy;
}

namespace {

// Deletes from `folder` (a game path ending in a separator, "" for the current folder) every file
// named prefix + an entry's name, in any letter case. One listing of the folder serves the whole
// directory: looking each name up on its own would scan the folder once per entry, and start-up
// cleans up dozens of times.
void deleteCopies(platform::FileSystem& fs, const Pak& p, const std::string& folder) {
  std::vector<std::string> copies;
  copies.reserve(static_cast<std::size_t>(p.packcount));
  for (int i = 1; i <= p.packcount; ++i)
    if (staysInFolder(p.pakfiles[i])) copies.push_back(platform::Upper(p.pakapnd + p.pakfiles[i]));
  if (copies.empty()) return;
  std::sort(copies.begin(), copies.end());
  const platform::Dir d = fs.readDir(folder.empty() ? fs.currentDir() : folder);
  if (d == 0) return;
  std::vector<std::string> doomed;
  for (std::string name = fs.nextFile(d); !name.empty(); name = fs.nextFile(d))
    if (std::binary_search(copies.begin(), copies.end(), platform::Upper(name)))
      doomed.push_back(name);
  fs.closeDir(d);
  for (const std::string& name : doomed) fs.deleteFile(folder + name);
}

}  // namespace

bool inpak(const Pak& p, const std::string& name) {
  return findEntry(p, name) != 0;
}

void pakclean(platform::FileSystem& fs, Pak& p) {
  // A prefix that reaches into another folder is cleaned entry by entry.
  if (p.pakapnd.find_first_of("\\/:") != std::string::npos) {
    for (int i = 1; i <= p.packcount; ++i)
      if (staysInFolder(p.pakfiles[i])) fs.deleteFile(p.pakapnd + p.pakfiles[i]);
  } else {
    deleteCopies(fs, p, "");
  }
  if (!p.scratch.empty()) deleteCopies(fs, p, p.scratch);
}

std::string texpak(platform::FileSystem& fs, Pak& p, const std::string& name) {
  // The copy takes the name the model asks for, so its loader finds it on any host.
  const int i = findEntry(p, name);
  if (i != 0 && usable(fs, p, i)) extract(fs, p, i, name);
  return name;
}

void texcheck(platform::FileSystem& fs, Pak& p, const std::string& modelFile) {
  std::vector<std::uint8_t> bytes;
  if (!fs.readAll(modelFile, bytes)) return;
  const std::size_t size = bytes.size();
  bytes.resize(size + 4, 0);  // the word at the last byte reads zeros past the end

  const auto png = static_cast<std::uint32_t>(svl(".png"));
  const auto jpg = static_cast<std::uint32_t>(svl(".jpg"));
  const auto bmp = static_cast<std::uint32_t>(svl(".bmp"));
  // A texture name is the text before its extension back to a NUL or a double quote; the scan
  // starts at byte 1, so byte 0 never belongs to a name.
  for (std::size_t pos = 1; pos <= size; ++pos) {
    const std::uint32_t w = wordAt(&bytes[pos]);
    if (w != png && w != jpg && w != bmp) continue;
    std::size_t q = pos;
    while (q >= 1 && bytes[q] != 0 && bytes[q] != '"') --q;
    const std::string texture(bytes.begin() + static_cast<std::ptrdiff_t>(q + 1),
                              bytes.begin() + static_cast<std::ptrdiff_t>(pos + 4));
    if (fs.fileType(texture) == 0) texpak(fs, p, texture);
  }
}

void texpakclean(platform::FileSystem& fs, Pak& p) {
  for (int i = 1; i <= p.packcount; ++i) {
    if (staysInFolder(p.pakfiles[i])) fs.deleteFile(p.pakfiles[i]);
  }
}

int svl(const std::string& s) {
  std::uint32_t w = 0;
  for (std::size_t i = 0; i < 4 && i < s.size(); ++i) {
    w |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])) << (8 * i);
  }
  return static_cast<int>(w);
}

bool openpak(platform::FileSystem& fs, Pak& p, const std::string& name) {
  return pakinit(fs, p, name, buildconfig::kPakWordKey, "TMP", buildconfig::kPakPositionKey);
}

}  // namespace data
