// sk-pack: writes a resource pak from a list of files, or lists the directory of one.
//
//   sk-pack --word-key W --position-key P --out ARCHIVE [--append-to HOSTFILE]
//           [--name-from-basename] [FILE...]
//   sk-pack --word-key W --position-key P --list ARCHIVE
//
// Layout, with B the base (0, or the host file's size when appending): at B the header word
// (1-based directory position after B) XOR P; from B + 4 the entries one after another, each
// scrambled on its own; the entry count, plain; then the directory text "name CR offset CR size
// CR" per entry, offsets relative to B, scrambled as one block to the end of the file. An archive
// appended to a host ends in a 10-byte trailer whose first word is B + 1 + P.
//
// The same inputs always give the same bytes: nothing but the files' contents and names goes in.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kMaxEntries = 1000;  // the game's directory holds no more
constexpr std::uint8_t kFieldEnd = 13;
constexpr std::size_t kTrailerSize = 10;
constexpr std::uint64_t kMaxArchive = 0x7FFFFFFF;  // the game addresses archives with 32-bit ints

struct Options {
  std::optional<std::uint32_t> wordKey;
  std::optional<std::uint32_t> positionKey;
  std::string out;
  std::string appendTo;
  std::string list;
  std::vector<std::string> files;
};

struct Entry {
  std::string name;
  std::uint32_t offset = 0;  // relative to the base
  std::uint32_t size = 0;
};

[[noreturn]] void fail(const std::string& why) {
  std::cerr << "sk-pack: " << why << "\n";
  std::exit(1);
}

[[noreturn]] void usage(const std::string& why) {
  std::cerr << "sk-pack: " << why << "\n"
            << "usage: sk-pack --word-key W --position-key P --out ARCHIVE [--append-to HOSTFILE]\n"
            << "               [--name-from-basename] [FILE...]\n"
            << "       sk-pack --word-key W --position-key P --list ARCHIVE\n"
            << "Keys are 32-bit numbers, decimal or 0x hex; 0 is allowed.\n";
  std::exit(2);
}

std::optional<std::uint32_t> parseKey(const std::string& s) {
  const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  const std::string digits = hex ? s.substr(2) : s;
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return std::nullopt;
    v = v * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
  }
  if (v > 0xFFFFFFFFu) return std::nullopt;
  return static_cast<std::uint32_t>(v);
}

Options parseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage(a + " needs a value");
      return argv[++i];
    };
    if (a == "--word-key" || a == "--position-key") {
      const std::string v = value();
      const auto k = parseKey(v);
      if (!k) usage("bad key for " + a + ": '" + v + "' (expected 0..0xFFFFFFFF)");
      (a == "--word-key" ? o.wordKey : o.positionKey) = k;
    } else if (a == "--out") {
      o.out = value();
    } else if (a == "--append-to") {
      o.appendTo = value();
    } else if (a == "--list") {
      o.list = value();
    } else if (a == "--name-from-basename") {
      // Entry names are always the files' base names; the flag states it explicitly.
    } else if (a.size() > 1 && a[0] == '-') {
      usage("unknown option " + a);
    } else {
      o.files.push_back(a);
    }
  }
  if (!o.wordKey || !o.positionKey) usage("both --word-key and --position-key are required");
  if (o.list.empty() == o.out.empty()) usage("give exactly one of --out and --list");
  if (!o.list.empty() && (!o.files.empty() || !o.appendTo.empty())) {
    usage("--list takes only the archive and the keys");
  }
  return o;
}

Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path);
  Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) fail("error while reading " + path);
  return b;
}

std::uint8_t keyByte(std::uint32_t key, std::size_t k) {
  return static_cast<std::uint8_t>(key >> (8 * (k & 3)));
}

// Byte k of a block meets byte k mod 4 of the word key, least significant first.
void scramble(std::uint8_t* block, std::size_t n, std::uint32_t key) {
  for (std::size_t k = 0; k < n; ++k) block[k] ^= keyByte(key, k);
}

void putWord(Bytes& b, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
}

std::uint32_t wordAt(const Bytes& b, std::size_t pos) {
  return static_cast<std::uint32_t>(b[pos]) | (static_cast<std::uint32_t>(b[pos + 1]) << 8) |
         (static_cast<std::uint32_t>(b[pos + 2]) << 16) |
         (static_cast<std::uint32_t>(b[pos + 3]) << 24);
}

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

bool endsWithAppendedSuffix(const std::string& path) {
  const std::string u = upper(std::filesystem::path(path).filename().string());
  return u.size() >= 4 && (u.ends_with(".EXE") || u.ends_with(".SCR"));
}

// The game extracts an entry as prefix + name in its current folder, so a name must be one plain
// file name, and it must not break the CR-separated directory.
std::string entryName(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  if (name.empty() || name == "." || name == "..") fail("no file name in '" + path + "'");
  if (name.find_first_of("\\/:\r") != std::string::npos) {
    fail("entry name '" + name + "' holds a path separator, colon or carriage return");
  }
  return name;
}

// The trailer sits inside the directory block, which the game unscrambles to the end of the file
// and reads as CR-ended fields; after the last record no unscrambled byte may be a CR, or it would
// end a field. Padding before the trailer moves the trailer word against the key bytes.
void appendTrailer(Bytes& archive, std::size_t dirTextStart, std::uint32_t base,
                   std::uint32_t wordKey, std::uint32_t positionKey) {
  const std::uint32_t word = base + 1u + positionKey;  // modulo 2^32
  for (std::size_t pad = 0; pad < 4; ++pad) {
    const std::size_t wordAtBlock = archive.size() - dirTextStart + pad;
    bool clear = true;
    for (std::size_t j = 0; j < 4; ++j) {
      const auto stored = static_cast<std::uint8_t>(word >> (8 * j));
      if ((stored ^ keyByte(wordKey, wordAtBlock + j)) == kFieldEnd) clear = false;
    }
    if (!clear) continue;
    // Padding and the six spare trailer bytes unscramble to zeros.
    for (std::size_t k = 0; k < pad; ++k)
      archive.push_back(keyByte(wordKey, wordAtBlock - pad + k));
    putWord(archive, word);
    for (std::size_t k = 4; k < kTrailerSize; ++k) {
      archive.push_back(keyByte(wordKey, wordAtBlock + k));
    }
    return;
  }
  fail("the trailer word unscrambles to a carriage return at every alignment; choose other keys");
}

int pack(const Options& o) {
  if (o.files.size() > static_cast<std::size_t>(kMaxEntries)) {
    fail("too many files: " + std::to_string(o.files.size()) + " (the directory holds " +
         std::to_string(kMaxEntries) + ")");
  }
  const std::uint32_t wordKey = *o.wordKey;
  const std::uint32_t positionKey = *o.positionKey;
  const bool appended = !o.appendTo.empty();
  if (appended && !endsWithAppendedSuffix(o.out)) {
    fail("an appended archive must be named *.EXE or *.SCR, or the game will not find its base: " +
         o.out);
  }

  Bytes archive = appended ? readFile(o.appendTo) : Bytes{};
  const std::size_t base = archive.size();
  putWord(archive, 0);  // the header word, filled in once the directory's place is known

  std::vector<Entry> entries;
  for (const std::string& path : o.files) {
    Entry e;
    e.name = entryName(path);
    const Bytes data = readFile(path);
    if (archive.size() + data.size() > kMaxArchive) fail("archive grows beyond 2 GiB at " + path);
    e.offset = static_cast<std::uint32_t>(archive.size() - base);
    e.size = static_cast<std::uint32_t>(data.size());
    const std::size_t at = archive.size();
    archive.insert(archive.end(), data.begin(), data.end());
    scramble(archive.data() + at, data.size(), wordKey);
    entries.push_back(e);
  }

  const std::size_t dirPos = archive.size();
  const auto d = static_cast<std::uint32_t>(dirPos - base + 1);
  for (int i = 0; i < 4; ++i) {
    archive[base + i] = static_cast<std::uint8_t>((d ^ positionKey) >> (8 * i));
  }
  putWord(archive, static_cast<std::uint32_t>(entries.size()));

  const std::size_t dirTextStart = archive.size();
  for (const Entry& e : entries) {
    for (const std::string& field : {e.name, std::to_string(e.offset), std::to_string(e.size)}) {
      archive.insert(archive.end(), field.begin(), field.end());
      archive.push_back(kFieldEnd);
    }
  }
  scramble(archive.data() + dirTextStart, archive.size() - dirTextStart, wordKey);
  if (appended) {
    appendTrailer(archive, dirTextStart, static_cast<std::uint32_t>(base), wordKey, positionKey);
  }
  if (archive.size() > kMaxArchive) fail("archive grows beyond 2 GiB");

  // Written beside the target and renamed over it, so a failed run never leaves half an archive.
  const std::string partial = o.out + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) fail("cannot create " + partial);
    out.write(reinterpret_cast<const char*>(archive.data()),
              static_cast<std::streamsize>(archive.size()));
    out.close();
    if (!out) {
      std::remove(partial.c_str());
      fail("cannot write " + partial);
    }
  }
  std::error_code ec;
  std::filesystem::rename(partial, o.out, ec);
  if (ec) {
    std::remove(partial.c_str());
    fail("cannot replace " + o.out + ": " + ec.message());
  }
  return 0;
}

// Reads the directory the way the game does and prints it; complains about anything the game
// would stumble over.
int list(const Options& o) {
  const Bytes a = readFile(o.list);
  const std::uint32_t wordKey = *o.wordKey;
  const std::uint32_t positionKey = *o.positionKey;
  std::uint64_t base = 0;
  if (endsWithAppendedSuffix(o.list)) {
    if (a.size() < kTrailerSize) fail(o.list + ": too short for a trailer");
    base = static_cast<std::uint32_t>(wordAt(a, a.size() - kTrailerSize) - 1u - positionKey);
  }
  if (base + 4 > a.size()) fail(o.list + ": the archive's base lies outside the file");
  const std::uint32_t d = wordAt(a, base) ^ positionKey;
  const std::uint64_t dirPos = base + d - 1;
  if (d == 0 || dirPos + 4 > a.size()) {
    fail(o.list + ": the header points outside the file (wrong position key?)");
  }
  const std::uint32_t count = wordAt(a, dirPos);
  Bytes text(a.begin() + static_cast<std::ptrdiff_t>(dirPos + 4), a.end());
  scramble(text.data(), text.size(), wordKey);

  std::vector<std::string> fields;
  std::string field;
  for (std::uint8_t c : text) {
    if (c == kFieldEnd) {
      fields.push_back(field);
      field.clear();
    } else {
      field.push_back(static_cast<char>(c));
    }
  }
  const std::size_t records = fields.size() / 3;
  std::cout << o.list << ": base " << base << ", " << count << " entries\n";
  bool sound = records == count && fields.size() % 3 == 0 && count <= kMaxEntries;
  for (std::size_t r = 0; r < records; ++r) {
    const std::string& name = fields[3 * r];
    const std::uint64_t offset = std::strtoull(fields[3 * r + 1].c_str(), nullptr, 10);
    const std::uint64_t size = std::strtoull(fields[3 * r + 2].c_str(), nullptr, 10);
    const bool inside = base + offset + size <= dirPos && offset >= 4;
    sound = sound && inside;
    std::cout << "  " << (r + 1) << "\t" << name << "\t" << offset << "\t" << size
              << (inside ? "" : "\t(outside the data area)") << "\n";
  }
  if (!sound) {
    std::cerr << "sk-pack: " << o.list << ": directory holds " << records << " records and "
              << fields.size() % 3 << " loose fields for a count of " << count
              << (count > kMaxEntries ? " (more than the game reads)" : "")
              << ", or an entry lies outside the data area\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parseArgs(argc, argv);
  return o.list.empty() ? pack(o) : list(o);
}
