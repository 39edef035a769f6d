// The resource pak, end to end: archives written by the project's packer (or forged by hand where
// a test needs a broken one) in a temporary folder, opened and extracted through the file layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/pak.h"
#include "platform/files.h"

namespace {

namespace stdfs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The four bytes of each key differ from one another, so XORing a position with the wrong key byte
// gives a different result and fails a comparison.
constexpr std::uint32_t kWord = 0x6B5A2C3D;
constexpr std::uint32_t kPos = 0x13579BDF;

Bytes bytesOf(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// Contents that differ at every byte, so a wrong key byte or a shifted copy shows.
Bytes pattern(std::size_t n, unsigned seed) {
  // The step of 7 is odd, so values repeat only after 256 bytes, and the seed moves the starting
  // value: seed 1 starts at 32, seed 2 at 63. Two entries with different small seeds therefore
  // cannot be taken for each other.
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed * 31 + i * 7 + 1);
  return b;
}

// Reads four bytes, low byte first, and checks no bounds: the caller must have pos + 4 bytes
// available. Each byte is widened to unsigned before the shift, because a plain byte promotes to
// int and a shift by 24 could reach its sign bit.
std::uint32_t wordAt(const Bytes& b, std::size_t pos) {
  return static_cast<std::uint32_t>(b[pos]) | (static_cast<std::uint32_t>(b[pos + 1]) << 8) |
         (static_cast<std::uint32_t>(b[pos + 2]) << 16) |
         (static_cast<std::uint32_t>(b[pos + 3]) << 24);
}

// Appends in the byte order wordAt reads, so 13 becomes the bytes 13, 0, 0, 0.
void putWord(Bytes& b, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
}

// XOR undoes itself, so the same call scrambles and unscrambles. The key position counts from the
// start of the block passed in, not from the start of the archive, so each separately scrambled
// block must be passed on its own. Key 0 leaves the bytes as they are.
Bytes scrambled(Bytes b, std::uint32_t key) {
  for (std::size_t k = 0; k < b.size(); ++k)
    b[k] ^= static_cast<std::uint8_t>(key >> (8 * (k % 4)));
  return b;
}

// Gives eight digits every time, leading zeros included: 13 becomes "0x0000000D". The fixed width
// lets makeRoot cut off the first two characters and join two results without ambiguity.
std::string hex(std::uint32_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) s.push_back(kDigits[(v >> shift) & 15]);
  return s;
}

// A directory record as text, so a test can write any field it likes.
struct Record {
  std::string name;
  std::string offset;
  std::string size;
};

// An archive laid out by hand: header word, `blob` from byte 4 (already scrambled as the test
// wants it), the count, then the records with `fieldEnd` after every field and `after` behind
// them, scrambled as one block.
Bytes forge(const Bytes& blob, const std::vector<Record>& records, std::int32_t count,
            std::uint32_t wordKey = 0, std::uint32_t positionKey = kPos,
            const std::string& fieldEnd = "\r", const std::string& after = "") {
  // With the default word key of 0 nothing here is scrambled, and a test can pass its blob as
  // plain bytes. With any other key the caller scrambles the blob itself, entry by entry; only the
  // directory text is scrambled below.
  Bytes a;
  // The directory place is 1-based and points at the count. A 3-byte blob gives 4 + 3 + 1 = 8,
  // which is the zero-based byte 7, right after the header and the blob.
  putWord(a, static_cast<std::uint32_t>(4 + blob.size() + 1) ^ positionKey);
  a.insert(a.end(), blob.begin(), blob.end());
  putWord(a, static_cast<std::uint32_t>(count));
  std::string text;
  for (const Record& r : records)
    text += r.name + fieldEnd + r.offset + fieldEnd + r.size + fieldEnd;
  // The key runs on across record boundaries, since the whole text is one block. Scrambling record
  // by record would restart the key at each name and make every record read wrongly unless those
  // before it filled whole words.
  const Bytes t = scrambled(bytesOf(text + after), wordKey);
  a.insert(a.end(), t.begin(), t.end());
  return a;
}

class PakTest : public ::testing::Test {
 protected:
  // The file layer is given the game folder, so that folder has to exist already; makeRoot creates
  // it while root_ is being initialised.
  PakTest() : root_(makeRoot()), fs_(game().string()) {}

  // Drive C: is the temporary root, so no game path a test or a faulty pak writes can land
  // anywhere else on the machine.
  void SetUp() override {
    // The drive has to be mapped first, since the path in the next call is resolved through it.
    // The check sits in SetUp because a fatal gtest assertion returns from its function, which a
    // constructor does not allow.
    fs_.mapDrive('C', root_.string());
    ASSERT_TRUE(fs_.changeDir("C:\\game\\"));
  }
  // The error code overload keeps a failed removal from throwing, and an exception leaving a
  // destructor would end the whole test program.
  ~PakTest() override {
    std::error_code ec;
    stdfs::remove_all(root_, ec);
  }

  // Sixteen random hex digits name the folder, so tests running at the same time work in separate
  // trees. It is static because it runs before any member of the fixture is initialised.
  static stdfs::path makeRoot() {
    std::random_device rd;
    const stdfs::path root =
        stdfs::temp_directory_path() / ("sk-pak-" + hex(rd()).substr(2) + hex(rd()).substr(2));
    stdfs::create_directories(root / "game");
    stdfs::create_directories(root / "src");
    return root;
  }

  stdfs::path root() const { return root_; }
  stdfs::path game() const { return root_ / "game"; }
  stdfs::path src() const { return root_ / "src"; }

  // Replaces a file that is already there, which lets the table-driven tests write a new DATA.BIN
  // for each case. Missing parent folders are created, so names such as "one/same.txt" work.
  static void put(const stdfs::path& path, const Bytes& bytes) {
    stdfs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  // A file that cannot be opened reads as empty, just like a file of no bytes. For an entry of
  // size 0 it is therefore the name returned by fetch, not these contents, that shows the copy was
  // made.
  static Bytes get(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // Every file and folder under the temporary root, as relative paths.
  std::set<std::string> tree() const {
    // Only names are collected, so a file overwritten in place does not show; tests that care
    // compare contents with get as well. The packer's own pack.out is listed too, so a snapshot
    // has to be taken after the last packer run it is compared across.
    std::set<std::string> names;
    for (const auto& e : stdfs::recursive_directory_iterator(root_)) {
      names.insert(stdfs::relative(e.path(), root_).string());
    }
    return names;
  }

  // Inside single quotes the shell takes every character literally except the quote itself, so
  // that one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  static std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

  // Runs the packer; true when it succeeded. Its messages go to a file beside the test folders.
  bool runPacker(const std::vector<std::string>& args) const {
    // The tool's path is a macro supplied by the build. Every argument is quoted, because entry
    // names hold spaces ("LEVEL 1") and backslashes that the shell would otherwise interpret.
    std::string cmd = quoted(SANDKEEP_PACK_TOOL);
    for (const std::string& a : args) cmd += " " + quoted(a);
    // The redirection empties the file first, so packerOutput returns the messages of the latest
    // run only, standard output and errors together.
    cmd += " >" + quoted((root_ / "pack.out").string()) + " 2>&1";
    return std::system(cmd.c_str()) == 0;
  }

  std::string packerOutput() const {
    const Bytes b = get(root_ / "pack.out");
    return std::string(b.begin(), b.end());
  }

  // Writes `files` (relative name -> contents) under src/ and packs them, in that order, into
  // game/`archive`.
  void pack(const std::vector<std::pair<std::string, Bytes>>& files,
            const std::string& archive = "DATA.BIN", std::uint32_t wordKey = kWord,
            std::uint32_t positionKey = kPos, const std::string& host = "") {
    // Both keys are passed on each run, and the options come before the input files. The order of
    // the files is the order of the directory entries, on which the tests that index pakfiles or
    // expect the first duplicate rely.
    std::vector<std::string> args = {"--word-key",     hex(wordKey), "--position-key",
                                     hex(positionKey), "--out",      (game() / archive).string()};
    if (!host.empty()) {
      args.push_back("--append-to");
      args.push_back((src() / host).string());
    }
    for (const auto& [name, bytes] : files) {
      put(src() / name, bytes);
      args.push_back((src() / name).string());
    }
    // A fatal assertion leaves only this helper, not the test that called it. The test then
    // carries on and normally stops at its own check on open.
    ASSERT_TRUE(runPacker(args)) << packerOutput();
  }

  // The keys are kept unsigned in the tests and cast here to the signed type the reader takes; the
  // bits stay the same, so 0xFFFFFFFF arrives as -1. "TMP" is the prefix that every extracted copy
  // gets in front of the requested name.
  bool open(const std::string& archive, std::uint32_t wordKey = kWord,
            std::uint32_t positionKey = kPos) {
    return data::pakinit(fs_, pak_, archive, static_cast<std::int32_t>(wordKey), "TMP",
                         static_cast<std::int32_t>(positionKey));
  }

  // Returns where the copy went, or the requested name unchanged when no copy was made, so
  // comparing the result tells success from failure.
  std::string fetch(const std::string& name) { return data::pak(fs_, pak_, name); }

  // Declared before fs_ because members are initialised in this order and fs_ is built from root_.
  // Swapping the two would hand the file layer a path made from an unconstructed object.
  stdfs::path root_;
  platform::FileSystem fs_;
  data::Pak pak_;
};

// ---- Reading what the packer writes ----

TEST_F(PakTest, EveryEntryComesBackExactlyUnderEachPairOfKeys) {
  // Sizes around the 4-byte word: the last partial word meets the key's low bytes only.
  const std::vector<std::size_t> sizes = {0, 1, 2, 3, 4, 5, 7, 8, 13, 1001};
  // A zero key switches off its half of the scrambling, and the last pair sets the top bit of both
  // keys, which turns them negative in the reader's signed parameters.
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> keys = {
      {kWord, kPos}, {0, kPos}, {kWord, 0}, {0, 0}, {0xFFFFFFFF, 0x80000000}};
  for (const auto& [wordKey, positionKey] : keys) {
    SCOPED_TRACE("word key " + hex(wordKey) + ", position key " + hex(positionKey));
    std::vector<std::pair<std::string, Bytes>> files;
    for (std::size_t n : sizes) files.push_back({"e" + std::to_string(n) + ".bin", pattern(n, n)});
    pack(files, "DATA.BIN", wordKey, positionKey);
    ASSERT_TRUE(open("DATA.BIN", wordKey, positionKey));
    ASSERT_EQ(pak_.packcount, static_cast<int>(sizes.size()));
    EXPECT_EQ(pak_.exeoffset, 0);
    for (const auto& [name, bytes] : files) {
      ASSERT_EQ(fetch(name), "TMP" + name);
      EXPECT_EQ(get(game() / ("TMP" + name)), bytes) << name;
    }
    // Every round uses the same entry names, so the copies go before the next one; a stale file
    // from an earlier key pair would otherwise satisfy the content check.
    data::pakclean(fs_, pak_);
  }
}

TEST_F(PakTest, PackerLayoutReadsByHand) {
  // Pins the layout itself, apart from the game's reader: the header word XOR the position key is
  // the 1-based directory place, the count is plain, everything else is XORed with the word key
  // (nothing at all when the word key is 0).
  for (std::uint32_t wordKey : {kWord, 0u}) {
    SCOPED_TRACE("word key " + hex(wordKey));
    pack({{"Title.jpg", pattern(13, 1)}, {"b.ogg", pattern(6, 2)}}, "DATA.BIN", wordKey);
    const Bytes a = get(game() / "DATA.BIN");
    const std::uint32_t d = wordAt(a, 0) ^ kPos;
    EXPECT_NE(wordAt(a, 0), d);
    // The two entries take 13 and 6 bytes after the 4-byte header, so the count starts at
    // zero-based byte 23 and the place is 24. The directory text follows the 4-byte count at byte
    // 27, which is d + 3.
    ASSERT_EQ(d, 4u + 13 + 6 + 1);
    EXPECT_EQ(wordAt(a, d - 1), 2u);
    const Bytes text = scrambled(Bytes(a.begin() + d + 3, a.end()), wordKey);
    EXPECT_EQ(std::string(text.begin(), text.end()), "Title.jpg\r4\r13\rb.ogg\r17\r6\r");
    EXPECT_EQ(scrambled(Bytes(a.begin() + 4, a.begin() + 17), wordKey), pattern(13, 1));
    EXPECT_EQ(scrambled(Bytes(a.begin() + 17, a.begin() + 23), wordKey), pattern(6, 2));
  }
}

TEST_F(PakTest, PackerWritesTheSameBytesEveryTime) {
  pack({{"a.png", pattern(50, 3)}, {"b.png", pattern(7, 4)}});
  // Read before the second run, which writes over the same archive.
  const Bytes first = get(game() / "DATA.BIN");
  pack({{"a.png", pattern(50, 3)}, {"b.png", pattern(7, 4)}});
  EXPECT_EQ(get(game() / "DATA.BIN"), first);
}

TEST_F(PakTest, ReadsAHandMadeScrambledArchive) {
  // Each entry is scrambled by itself, because the key restarts at every entry. The first is 5
  // bytes long, so scrambling both as one block would start the second at key byte 1 instead of
  // byte 0.
  Bytes blob = scrambled(bytesOf("first"), kWord);
  const Bytes second = scrambled(bytesOf("second entry"), kWord);
  blob.insert(blob.end(), second.begin(), second.end());
  put(game() / "DATA.BIN",
      forge(blob, {{"One.txt", "4", "5"}, {"two.TXT", "9", "12"}}, 2, kWord, kPos));
  ASSERT_TRUE(open("DATA.BIN"));
  EXPECT_EQ(pak_.packname, "DATA.BIN");
  ASSERT_EQ(pak_.packcount, 2);
  // Directory arrays are 1-based and names are held in upper case, which is what makes lookups
  // ignore the caller's letter case.
  EXPECT_EQ(pak_.pakfiles[1], "ONE.TXT");
  EXPECT_EQ(pak_.pakfiles[2], "TWO.TXT");
  EXPECT_EQ(pak_.paklocate[2], 9);
  EXPECT_EQ(pak_.paksize[2], 12);
  ASSERT_EQ(fetch("two.txt"), "TMPtwo.txt");
  EXPECT_EQ(get(game() / "TMPtwo.txt"), bytesOf("second entry"));
}

// ---- Names ----

TEST_F(PakTest, CopyTakesTheCallersLettersAndIsTheStoredNamesFile) {
  pack({{"Title.jpg", pattern(40, 5)}});
  ASSERT_TRUE(open("DATA.BIN"));
  EXPECT_EQ(pak_.pakfiles[1], "TITLE.JPG");
  const std::set<std::string> before = tree();
  EXPECT_EQ(fetch("title.JPG"), "TMPtitle.JPG");
  EXPECT_EQ(fs_.fileType("TMPTITLE.JPG"), 1);
  std::set<std::string> added;
  for (const std::string& n : tree()) {
    if (!before.count(n)) added.insert(n);
  }
  EXPECT_EQ(added, std::set<std::string>{"game/TMPtitle.JPG"});
  EXPECT_EQ(get(game() / "TMPtitle.JPG"), pattern(40, 5));
}

TEST_F(PakTest, FirstOfTwoEntriesWithOneNameWins) {
  // The packer stores only the last part of each path, so all three entries end up with one name
  // once case is ignored, and packing order decides which is found.
  pack({{"one/same.txt", bytesOf("from one")},
        {"two/same.txt", bytesOf("from two")},
        {"three/SAME.TXT", bytesOf("from three")}});
  ASSERT_TRUE(open("DATA.BIN"));
  EXPECT_EQ(pak_.packcount, 3);
  ASSERT_EQ(fetch("Same.Txt"), "TMPSame.Txt");
  EXPECT_EQ(get(game() / "TMPSame.Txt"), bytesOf("from one"));
}

TEST_F(PakTest, CrLfDirectoryPutsALineFeedBeforeEveryLaterName) {
  put(game() / "DATA.BIN",
      forge(bytesOf("abcdefghi"),
            {{"first.txt", "4", "3"}, {"second.txt", "7", "3"}, {"third.txt", "10", "3"}}, 3, 0,
            kPos, "\r\n"));
  ASSERT_TRUE(open("DATA.BIN", 0));
  // A field ends at the carriage return alone, so the line feed behind the first record's size
  // becomes the first character of the next name. A request for "second.txt" no longer matches it
  // and comes back unchanged.
  EXPECT_EQ(pak_.pakfiles[2], "\nSECOND.TXT");
  const std::set<std::string> before = tree();
  EXPECT_EQ(fetch("second.txt"), "second.txt");
  EXPECT_EQ(fetch("third.txt"), "third.txt");
  EXPECT_EQ(tree(), before);
}

TEST_F(PakTest, UnknownNameComesBackUnchangedAndWritesNothing) {
  pack({{"a.png", pattern(9, 6)}});
  ASSERT_TRUE(open("DATA.BIN"));
  const std::set<std::string> before = tree();
  // Handing the request back lets a caller use the result directly as a path: a name that is not
  // in the archive then refers to the loose file in the game folder.
  EXPECT_EQ(fetch("Music\\Title.ogg"), "Music\\Title.ogg");
  EXPECT_EQ(fetch("b.png"), "b.png");
  EXPECT_EQ(tree(), before);
}

// ---- Which archive ----

TEST_F(PakTest, ReadsAnArchiveAppendedToAProgram) {
  struct Case {
    std::string archive;
    std::size_t hostSize;
  };
  // The sizes cover an empty host, where the trailer is present although the offset is 0, and a
  // host of 13 bytes, which leaves the archive off any word boundary. The names vary the extension
  // and its letter case.
  const std::vector<Case> cases = {{"Game.exe", 0}, {"SAVER.SCR", 13}, {"ruzo.EXE", 4096}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    const Bytes host = pattern(c.hostSize, 9);
    put(src() / "host.bin", host);
    pack({{"keys.cfg", bytesOf("LEFT,203\r\n")}, {"Back.png", pattern(21, 7)}}, c.archive, kWord,
         kPos, "host.bin");
    const Bytes a = get(game() / c.archive);
    ASSERT_GE(a.size(), host.size());
    EXPECT_EQ(Bytes(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(host.size())), host);
    // The trailer takes the last 10 bytes, a word and six more. The word is the host size plus 1
    // plus the position key, added and not XORed as in the header: for 13 bytes it is 14 + kPos.
    EXPECT_EQ(wordAt(a, a.size() - 10), static_cast<std::uint32_t>(host.size()) + 1 + kPos);

    ASSERT_TRUE(open(c.archive));
    EXPECT_EQ(pak_.exeoffset, static_cast<int>(c.hostSize));
    EXPECT_EQ(pak_.packcount, 2);
    ASSERT_EQ(fetch("back.png"), "TMPback.png");
    EXPECT_EQ(get(game() / "TMPback.png"), pattern(21, 7));
    ASSERT_EQ(fetch("keys.cfg"), "TMPkeys.cfg");
    EXPECT_EQ(get(game() / "TMPkeys.cfg"), bytesOf("LEFT,203\r\n"));
    data::pakclean(fs_, pak_);
  }
}

TEST_F(PakTest, TrailerNeverReadsAsAField) {
  // A 12-byte host and position key 0 make the trailer word 13, a carriage return in its low
  // byte. Key byte 0 is 0, so at the trailer's natural place (the directory text "abc.txt\r4\r5\r"
  // is 12 bytes, a whole number of words) it would unscramble to a CR; the packer must move it.
  const std::uint32_t wordKey = 0x01010100;
  put(src() / "host.bin", pattern(12, 3));
  pack({{"abc.txt", bytesOf("hello")}}, "GAME.EXE", wordKey, 0, "host.bin");
  const Bytes a = get(game() / "GAME.EXE");
  // Places count from the start of the archive, not of the file, so the 12 host bytes are added
  // back to reach the directory text. Here the header and "hello" give d = 10, and the text starts
  // at 12 + 10 + 3 = 25.
  const std::uint32_t d = wordAt(a, 12) ^ 0u;
  const Bytes tail = scrambled(Bytes(a.begin() + 12 + d + 3, a.end()), wordKey);
  // One record has three fields, so three carriage returns are its own and a fourth would come
  // from the trailer. At any other key byte the trailer's 13 unscrambles to 13 ^ 1 = 12, which
  // ends no field.
  EXPECT_EQ(std::count(tail.begin(), tail.end(), std::uint8_t{13}), 3);
  ASSERT_TRUE(open("GAME.EXE", wordKey, 0));
  EXPECT_EQ(pak_.packcount, 1);
  ASSERT_EQ(fetch("abc.txt"), "TMPabc.txt");
  EXPECT_EQ(get(game() / "TMPabc.txt"), bytesOf("hello"));

  // With no word key the CR cannot be moved away: the packer refuses and writes nothing.
  EXPECT_FALSE(
      runPacker({"--word-key", "0", "--position-key", "0", "--out", (game() / "PLAIN.EXE").string(),
                 "--append-to", (src() / "host.bin").string(), (src() / "abc.txt").string()}));
  EXPECT_NE(packerOutput().find("carriage return"), std::string::npos) << packerOutput();
  EXPECT_FALSE(stdfs::exists(game() / "PLAIN.EXE"));
}

TEST_F(PakTest, ArchiveOfNoFilesOpensEmpty) {
  pack({}, "LEVELS.BIN");
  // An archive without entries is a success with a count of 0, unlike a file that cannot be
  // opened, which also leaves the count at 0 but returns false.
  ASSERT_TRUE(open("LEVELS.BIN"));
  EXPECT_EQ(pak_.packcount, 0);
  EXPECT_EQ(fetch("LEVEL 1"), "LEVEL 1");
}

TEST_F(PakTest, MissingArchiveFallsBackToDataBin) {
  pack({{"a.png", pattern(5, 1)}}, "DATA.BIN");
  ASSERT_TRUE(open("LEVELS.BIN"));
  // The reader records its own spelling of the fallback name. The file on disk is DATA.BIN, so
  // this also relies on the file layer matching names without regard to case.
  EXPECT_EQ(pak_.packname, "Data.bin");
  ASSERT_EQ(fetch("a.png"), "TMPa.png");
  EXPECT_EQ(get(game() / "TMPa.png"), pattern(5, 1));
}

TEST_F(PakTest, NoArchiveAtAllLeavesAnEmptyDirectory) {
  pack({{"a.png", pattern(5, 1)}}, "LEVELS.BIN");
  // Opened once while it exists, so that the directory holds an entry the failing call below has
  // to clear. Without that, an open that forgot to reset the count would still pass.
  ASSERT_TRUE(open("LEVELS.BIN"));
  ASSERT_EQ(pak_.packcount, 1);
  stdfs::remove(game() / "LEVELS.BIN");
  EXPECT_FALSE(open("LEVELS.BIN"));
  EXPECT_EQ(pak_.packcount, 0);
  const std::set<std::string> before = tree();
  EXPECT_EQ(fetch("a.png"), "a.png");
  EXPECT_EQ(tree(), before);
}

TEST_F(PakTest, OpeningAnArchiveReplacesTheDirectory) {
  pack({{"keys.cfg", bytesOf("SPACE,57\r\n")}}, "DATA.BIN");
  pack({{"LEVEL 1", pattern(30, 2)}}, "LEVELS.BIN");
  ASSERT_TRUE(open("LEVELS.BIN"));
  EXPECT_EQ(fetch("keys.cfg"), "keys.cfg");
  ASSERT_EQ(fetch("LEVEL 1"), "TMPLEVEL 1");
  EXPECT_EQ(get(game() / "TMPLEVEL 1"), pattern(30, 2));
  // Only one directory is held at a time: names of the previous archive stop being found, although
  // the copy already made from it stays on disk.
  ASSERT_TRUE(open("DATA.BIN"));
  EXPECT_EQ(fetch("keys.cfg"), "TMPkeys.cfg");
  EXPECT_EQ(fetch("level 1"), "level 1");
}

TEST_F(PakTest, HeaderOutsideTheFileFailsToOpen) {
  struct Case {
    std::string what;
    std::string archive;
    Bytes file;
  };
  // This archive is 21 bytes long and its directory place is 4 + 3 + 1 = 8. Flipping bit 6 in the
  // copy below moves the place to 72, well past the end.
  const Bytes good = forge(bytesOf("xyz"), {{"a.txt", "4", "3"}}, 1, 0, kPos);
  Bytes pointsPastEnd = good;
  pointsPastEnd[0] ^= 0x40;  // the directory place grows by 64
  Bytes countCutShort;
  putWord(countCutShort, 5u ^ kPos);  // count at byte 4, but only two bytes follow
  countCutShort.push_back(1);
  countCutShort.push_back(0);
  Bytes zeroPlace;
  // Places are 1-based, so place 0 would put the count one byte before the archive begins.
  putWord(zeroPlace, 0u ^ kPos);
  putWord(zeroPlace, 0);
  // Appended to an 8-byte host, with a header whose place 0 puts the directory in the host.
  Bytes beforeTheArchive = pattern(8, 1);
  // The count would then start at file byte 7, which is inside the file but still in the host. A
  // check against the file's bounds alone would accept it, so the reader has to compare with the
  // archive's own start.
  putWord(beforeTheArchive, 0u ^ kPos);
  putWord(beforeTheArchive, 1);
  putWord(beforeTheArchive, 8u + 1 + kPos);
  for (int i = 0; i < 6; ++i) beforeTheArchive.push_back(0);
  Bytes trailerPastEnd = good;
  putWord(trailerPastEnd, 5000u + 1 + kPos);  // base 5000 in a file of 40-odd bytes
  for (int i = 0; i < 6; ++i) trailerPastEnd.push_back(0);
  const std::vector<Case> cases = {
      {"empty file", "DATA.BIN", {}},
      {"shorter than a header", "DATA.BIN", {1, 2, 3}},
      {"directory past the end", "DATA.BIN", pointsPastEnd},
      {"count cut short", "DATA.BIN", countCutShort},
      {"directory place 0", "DATA.BIN", zeroPlace},
      {"directory before the archive", "GAME.EXE", beforeTheArchive},
      {"trailer base past the end", "GAME.EXE", trailerPastEnd},
      {"shorter than a trailer", "GAME.EXE", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(game() / c.archive, c.file);
    EXPECT_FALSE(open(c.archive, 0));
    EXPECT_EQ(pak_.packcount, 0);
    EXPECT_EQ(fetch("a.txt"), "a.txt");
    // Each case must stand alone; in particular no DATA.BIN is left in the folder when the
    // GAME.EXE cases run, so the fallback cannot supply an archive.
    stdfs::remove(game() / c.archive);
  }
}

// ---- Hostile directories ----

TEST_F(PakTest, NamesThatLeaveTheFolderAreNeverWrittenOrDeleted) {
  // Files a faulty pak could reach: beside the game folder, at the drive's root, in a subfolder,
  // and through folders named like the prefix.
  const std::vector<std::pair<stdfs::path, std::string>> victims = {
      {root() / "evil", "outside"},          {root() / "victim", "at the root"},
      {game() / "a" / "b", "in a"},          {game() / "victim", "beside"},
      {game() / "TMP" / "victim", "in TMP"}, {game() / "TMP.." / "evil", "in TMP.."}};
  // The prefix is simply put in front of a name, so "\\victim" would become "TMP\\victim" and
  // "..\\evil" would become "TMP..\\evil". Folders with those names exist here to make such paths
  // reachable if they were ever used.
  for (const auto& [path, text] : victims) put(path, bytesOf(text));
  const std::vector<std::string> names = {"..\\evil",         "C:\\evil", "a/b", "a\\b", "\\victim",
                                          "/victim",          "C:victim", "..",  ".",    "",
                                          "sub\\..\\..\\evil"};
  for (const std::string& name : names) {
    SCOPED_TRACE("entry name '" + name + "'");
    put(game() / "DATA.BIN",
        forge(bytesOf("payloadok!"), {{name, "4", "7"}, {"ok.txt", "11", "3"}}, 2, 0, kPos));
    ASSERT_TRUE(open("DATA.BIN", 0));
    // A refused name keeps its place in the directory, so the entry behind it is still found; the
    // refusal comes at extraction, not at opening.
    ASSERT_EQ(pak_.packcount, 2);
    const std::set<std::string> before = tree();
    EXPECT_EQ(fetch(name), name);
    // Textures are written without the prefix, so the name would be used as a path exactly as
    // stored. This route needs the same refusal as pak.
    EXPECT_EQ(data::texpak(fs_, pak_, name), name);
    EXPECT_EQ(tree(), before);

    ASSERT_EQ(fetch("ok.txt"), "TMPok.txt");
    EXPECT_EQ(get(game() / "TMPok.txt"), bytesOf("ok!"));
    data::pakclean(fs_, pak_);
    data::texpakclean(fs_, pak_);
    EXPECT_EQ(tree(), before);
    // The tree comparison sees names only, so the contents are read back to show that no file was
    // overwritten.
    for (const auto& [path, text] : victims) EXPECT_EQ(get(path), bytesOf(text)) << path;
  }
}

TEST_F(PakTest, EntriesOutsideTheArchiveAreMissing) {
  // Sizes and offsets are written six digits wide, so the file's length is known before they are.
  const Bytes blob = bytesOf("0123456789");
  // The header, 10 data bytes, count and 20 characters of directory text make 38 bytes. From
  // offset 4 a size of 34 ends exactly at the end of the file, and 35 is one too many.
  const std::size_t length = forge(blob, {{"e.txt", "000000", "000000"}}, 1).size();
  auto digits = [](long long v) {
    std::string s = std::to_string(v);
    // The minimum keeps the unsigned subtraction from going below zero for numbers longer than six
    // digits, which would ask for a huge run of zeros.
    return std::string(6 - std::min<std::size_t>(6, s.size()), '0') + s;
  };
  struct Case {
    std::string what;
    std::string offset;
    std::string size;
    bool extracted;
  };
  const auto end = static_cast<long long>(length);
  // The wrapping values are 2^32 + 4 and 2^32 + 3: cut to 32 bits they would look like the valid
  // offset 4 and size 3, so the range check has to work on the full number. An offset past the end
  // is refused even for a size of 0.
  const std::vector<Case> cases = {
      {"exactly to the end of the file", digits(4), digits(end - 4), true},
      {"one byte past the end", digits(4), digits(end - 3), false},
      {"offset past the end", digits(end + 1), digits(0), false},
      {"negative offset", "-00004", digits(3), false},
      {"negative size", digits(4), "-00001", false},
      {"offset that wraps in 32 bits", "4294967300", digits(3), false},
      {"size that wraps in 32 bits", digits(4), "4294967299", false},
      {"offset beyond any file", "99999999999999999999", digits(1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put(game() / "DATA.BIN", forge(blob, {{"e.txt", c.offset, c.size}}, 1));
    // A bad range does not stop the archive from opening; it only makes that one entry count as
    // missing.
    ASSERT_TRUE(open("DATA.BIN", 0));
    const std::set<std::string> before = tree();
    if (c.extracted) {
      EXPECT_EQ(fetch("e.txt"), "TMPe.txt");
      // An entry may overlap the directory as long as it stays within the file, so the expected
      // copy is everything after the header, count and record text included.
      const Bytes all = get(game() / "DATA.BIN");
      EXPECT_EQ(get(game() / "TMPe.txt"), Bytes(all.begin() + 4, all.end()));
      data::pakclean(fs_, pak_);
    } else {
      EXPECT_EQ(fetch("e.txt"), "e.txt");
      EXPECT_EQ(data::texpak(fs_, pak_, "e.txt"), "e.txt");
    }
    EXPECT_EQ(tree(), before);
  }
}

// An archive cut short loses records off the end of its directory: one with fewer whole records
// than its count is refused. One that claims more entries than the directory may hold is read
// up to that many.
TEST_F(PakTest, DirectoryKeepsOnlyWholeRecordsUpToTheCount) {
  struct Case {
    std::string what;
    std::int32_t count;
    int records;
    std::string partial;  // text after the last whole record
    int packcount;        // -1: the archive is refused
  };
  // The directory has room for 1000 entries. A count of 5000 is first limited to that, so 1200
  // whole records satisfy it and 3 do not. Records beyond the count are ignored, and a zero or
  // negative count opens as an empty archive.
  const std::vector<Case> cases = {
      {"count beyond the directory's room", 5000, 1200, "", 1000},
      {"count beyond the records", 5, 3, "", -1},
      {"a record cut short", 4, 3, "n4.txt\r4\r", -1},
      {"count beyond the room and the records", 5000, 3, "", -1},
      {"count below the records", 2, 3, "", 2},
      {"no entries", 0, 3, "", 0},
      {"negative count", -1, 3, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Record> records;
    // All records share the single data byte at offset 4, so the file stays small even with 1200
    // of them.
    for (int i = 1; i <= c.records; ++i)
      records.push_back({"n" + std::to_string(i) + ".txt", "4", "1"});
    put(game() / "DATA.BIN",
        forge(scrambled(bytesOf("x"), kWord), records, c.count, kWord, kPos, "\r", c.partial));

    if (c.packcount < 0) {
      EXPECT_FALSE(open("DATA.BIN"));
      EXPECT_EQ(pak_.packcount, 0);
      EXPECT_EQ(fetch("n1.txt"), "n1.txt");
      continue;
    }
    ASSERT_TRUE(open("DATA.BIN"));
    EXPECT_EQ(pak_.packcount, c.packcount);
    if (c.packcount > 0) {
      const std::string last = "n" + std::to_string(c.packcount) + ".txt";
      EXPECT_EQ(fetch(last), "TMP" + last);
      EXPECT_EQ(get(game() / ("TMP" + last)), bytesOf("x"));
    }
    // The first name after the accepted ones must not be found, even where the file does hold such
    // a record: n1001.txt in the first case, n3.txt when the count is 2.
    const std::string beyond = "n" + std::to_string(c.packcount + 1) + ".txt";
    EXPECT_EQ(fetch(beyond), beyond);
    data::pakclean(fs_, pak_);
  }
}

// ---- Clean-up and failures ----

TEST_F(PakTest, PakcleanDeletesTheCopiesAndNothingElse) {
  pack({{"a.png", pattern(3, 1)}, {"b.ogg", pattern(4, 2)}, {"never.png", pattern(5, 3)}},
       "DATA.BIN");
  pack({{"LEVEL 1", pattern(6, 4)}}, "LEVELS.BIN");
  put(game() / "keep.txt", bytesOf("mine"));
  // It carries the prefix but matches no entry, so a clean-up that deleted by the pattern TMP*
  // would remove it and fail the comparison.
  put(game() / "TMPother.png", bytesOf("not an entry"));
  ASSERT_TRUE(open("LEVELS.BIN"));
  ASSERT_EQ(fetch("LEVEL 1"), "TMPLEVEL 1");
  // From here the directory describes DATA.BIN only, and clean-up works from the current
  // directory. Copies from one archive therefore have to be cleaned before the next archive is
  // opened, or they stay.
  ASSERT_TRUE(open("DATA.BIN"));
  const std::set<std::string> before = tree();
  ASSERT_EQ(fetch("A.png"), "TMPA.png");
  ASSERT_EQ(fetch("b.ogg"), "TMPb.ogg");
  data::pakclean(fs_, pak_);
  EXPECT_EQ(tree(), before);  // the copy from LEVELS.BIN stays: only this directory's copies go
  EXPECT_TRUE(stdfs::exists(game() / "TMPLEVEL 1"));
  // A second call finds nothing left to delete and must do no harm.
  data::pakclean(fs_, pak_);
  EXPECT_EQ(tree(), before);
}

TEST_F(PakTest, CopyThatCannotBeWrittenLeavesTheName) {
  pack({{"a.txt", pattern(10, 1)}, {"b.txt", pattern(10, 2)}});
  ASSERT_TRUE(open("DATA.BIN"));
  // The entry is 10 bytes, so the writes fail before the first byte, partway through, and on the
  // last byte. In each case the partial copy must be gone and the request returned, as for a name
  // that is not in the archive.
  for (std::int64_t budget : {0, 3, 9}) {
    SCOPED_TRACE("writes fail after " + std::to_string(budget) + " bytes");
    const std::set<std::string> before = tree();
    fs_.failWritesAfter(budget);
    EXPECT_EQ(fetch("a.txt"), "a.txt");
    fs_.failWritesAfter(std::nullopt);
    EXPECT_EQ(tree(), before);
  }
}

// A game folder that cannot take the copy (read-only media, a full disk, here a folder where the
// copy should go) still loads: the copy goes to the private scratch folder, and is cleaned up.
TEST_F(PakTest, CopyThatCannotGoInTheFolderGoesToScratch) {
  pack({{"a.txt", pattern(10, 1)}, {"b.txt", pattern(7, 2)}});
  ASSERT_TRUE(open("DATA.BIN"));
  // A folder already holding the copy's name blocks that one file, whatever rights the test runs
  // with, while other copies can still be written beside it.
  stdfs::create_directories(game() / "TMPb.txt");
  const std::string copy = fetch("b.txt");
  const std::string scratch = fs_.scratchFolder();
  ASSERT_FALSE(scratch.empty());
  EXPECT_EQ(copy, scratch + "TMPb.txt");
  std::vector<std::uint8_t> got;
  ASSERT_TRUE(fs_.readAll(copy, got));
  EXPECT_EQ(got, pattern(7, 2));
  // The scratch path is one the file layer understands; it is turned into a host path so that the
  // standard library can check where the copy lies, who may reach it, and later that it is gone.
  const stdfs::path host = fs_.resolve(copy);
  EXPECT_NE(host.parent_path(), stdfs::path(game()));
  EXPECT_EQ(stdfs::status(host.parent_path()).permissions() & stdfs::perms::others_all,
            stdfs::perms::none);
  EXPECT_EQ(fetch("a.txt"), "TMPa.txt");  // the folder itself still takes the others
  data::pakclean(fs_, pak_);
  EXPECT_FALSE(stdfs::exists(host));
  EXPECT_FALSE(stdfs::exists(game() / "TMPa.txt"));
  EXPECT_TRUE(stdfs::is_directory(game() / "TMPb.txt"));  // never a folder of the player's
}

// ---- Models and their textures ----

TEST_F(PakTest, ModelBringsItsMissingTexturesAlong) {
  std::string model = "xof 0302txt 0032\nMaterial {\n TextureFilename { \"wood.png\"; }\n";
  // The explicit length of 10 is needed: built from the bare literal, the string would stop at the
  // leading zero byte and be empty. The zero bytes around the name cover a texture reference that
  // has no quotes.
  model += std::string("\0skin.bmp\0", 10);
  model += " TextureFilename { \"metal.jpg\"; }\n TextureFilename { \"rock.png\"; }\n}";
  pack({{"ship.x", bytesOf(model)},
        {"wood.png", pattern(20, 1)},
        {"metal.jpg", pattern(20, 2)},
        {"skin.bmp", pattern(20, 3)}});
  // Placed before the model is fetched, since a texture already in the folder is used as it is and
  // not replaced by the archive's copy. The fourth texture, rock.png, is in neither place and is
  // passed over.
  put(game() / "metal.jpg", bytesOf("the player's own"));
  ASSERT_TRUE(open("DATA.BIN"));
  ASSERT_EQ(fetch("Ship.X"), "TMPShip.X");
  EXPECT_EQ(get(game() / "wood.png"), pattern(20, 1));
  EXPECT_EQ(get(game() / "skin.bmp"), pattern(20, 3));
  EXPECT_EQ(get(game() / "metal.jpg"), bytesOf("the player's own"));
  EXPECT_EQ(fs_.fileType("rock.png"), 0);

  data::texpakclean(fs_, pak_);
  EXPECT_EQ(fs_.fileType("wood.png"), 0);
  EXPECT_EQ(fs_.fileType("skin.bmp"), 0);
  EXPECT_EQ(fs_.fileType("TMPShip.X"), 1);  // texture clean-up leaves the prefixed copies
}

TEST_F(PakTest, TexcheckOfAMissingModelDoesNothing) {
  pack({{"wood.png", pattern(20, 1)}});
  ASSERT_TRUE(open("DATA.BIN"));
  const std::set<std::string> before = tree();
  data::texcheck(fs_, pak_, "nothing.x");
  EXPECT_EQ(tree(), before);
}

TEST_F(PakTest, TexpakUsesThePlainNameAndReturnsTheRequest) {
  pack({{"Wood.png", pattern(12, 8)}});
  ASSERT_TRUE(open("DATA.BIN"));
  // The result is the request whether or not a copy was made, so it cannot tell success from
  // failure; the folder has to be checked, as is done here for both names.
  EXPECT_EQ(data::texpak(fs_, pak_, "wood.PNG"), "wood.PNG");
  EXPECT_EQ(get(game() / "wood.PNG"), pattern(12, 8));
  EXPECT_EQ(data::texpak(fs_, pak_, "missing.png"), "missing.png");
  EXPECT_EQ(fs_.fileType("missing.png"), 0);
}

TEST(Svl, PacksTheFirstFourCharactersLowByteFirst) {
  struct Case {
    std::string text;
    std::uint32_t word;
  };
  // Text shorter than four characters leaves the upper bytes zero, and anything after the fourth
  // is ignored. The last case holds bytes above 127, which would spread ones into the higher bytes
  // if they were sign-extended before being combined.
  const std::vector<Case> cases = {{".png", 0x676E702E},      {".jpg", 0x67706A2E},
                                   {".bmp", 0x706D622E},      {"abcdef", 0x64636261},
                                   {"ab", 0x00006261},        {"", 0},
                                   {"\xFF\x80xy", 0x797880FF}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<std::uint32_t>(data::svl(c.text)), c.word) << c.text;
  }
}

// ---- The packer's command line ----

TEST_F(PakTest, PackerRefusesWhatTheGameCouldNotRead) {
  put(src() / "a.txt", bytesOf("a"));
  // The backslash is part of the file name on the host, but the game's paths treat it as a
  // separator, so an entry stored under this name could never be extracted.
  put(src() / "back\\slash.txt", bytesOf("b"));
  put(src() / "host", bytesOf("host"));
  const std::string a = (src() / "a.txt").string();
  const std::string out = (game() / "OUT.BIN").string();
  // Each line has one thing wrong: a key wider than 32 bits, hex digits without 0x, no position
  // key, no output, a missing input, a backslash in a name, a host in front of a .BIN archive, and
  // an unknown option.
  const std::vector<std::vector<std::string>> lines = {
      {"--word-key", "0x100000000", "--position-key", "1", "--out", out, a},
      {"--word-key", "12ab", "--position-key", "1", "--out", out, a},
      {"--word-key", "1", "--out", out, a},
      {"--word-key", "1", "--position-key", "1", a},
      {"--word-key", "1", "--position-key", "1", "--out", out, (src() / "missing").string()},
      {"--word-key", "1", "--position-key", "1", "--out", out,
       (src() / "back\\slash.txt").string()},
      {"--word-key", "1", "--position-key", "1", "--out", out, "--append-to",
       (src() / "host").string(), a},
      {"--word-key", "1", "--position-key", "1", "--out", out, "--bogus", a},
  };
  for (const auto& line : lines) {
    std::string shown;
    for (const std::string& s : line) shown += s + " ";
    SCOPED_TRACE(shown);
    EXPECT_FALSE(runPacker(line));
    EXPECT_FALSE(packerOutput().empty());
    // The same output path serves every line and is never removed, so a refused run that left even
    // a partial archive would be caught.
    EXPECT_FALSE(stdfs::exists(out));
  }
}

TEST_F(PakTest, PackerListsADirectory) {
  pack({{"Title.jpg", pattern(13, 1)}, {"LEVEL 12", pattern(2, 2)}}, "DATA.BIN", kWord, kPos);
  ASSERT_TRUE(runPacker({"--word-key", hex(kWord), "--position-key", std::to_string(kPos), "--list",
                         (game() / "DATA.BIN").string()}))
      << packerOutput();
  const std::string listing = packerOutput();
  EXPECT_NE(listing.find("2 entries"), std::string::npos) << listing;
  // The columns are the 1-based entry number, the name in its stored letter case, the offset and
  // the size. The second entry starts at 4 + 13 = 17.
  EXPECT_NE(listing.find("1\tTitle.jpg\t4\t13"), std::string::npos) << listing;
  EXPECT_NE(listing.find("2\tLEVEL 12\t17\t2"), std::string::npos) << listing;
  // The wrong key changes bit 20 of the decoded place, turning 4 + 15 + 1 = 20 into 1048596. That
  // lies far outside the file, so listing has to fail instead of printing nonsense.
  EXPECT_FALSE(runPacker({"--word-key", hex(kWord), "--position-key", hex(kPos ^ 0x100000),
                          "--list", (game() / "DATA.BIN").string()}));
}

}  // namespace
