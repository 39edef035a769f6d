// The file layer on real files: game paths onto a host folder, letter case, listings, open files,
// safe saving and memory banks.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "support/testgame.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Copies through the string's iterators, so a NUL or a byte above 127 comes through as one byte,
// and "" gives an empty vector.
std::vector<std::uint8_t> bytesOf(const std::string& s) {
  return {s.begin(), s.end()};
}

// Every test gets its own host folder, mapped as drive D: and current (as a C: path) at the start.
class FilesTest : public ::testing::Test {
 protected:
  FilesTest() : root_(dir_.path()), host_(dir_.str()) {
    files_ = std::make_unique<FileSystem>(host_);
    files_->mapDrive('D', host_);
  }

  // Dereferences files_, so a test that resets the pointer, as the scratch folder test does, must
  // not call this afterwards.
  FileSystem& files() { return *files_; }
  std::string host(const std::string& rel) const { return (root_ / rel).string(); }

  // Makes the parent folders first, since opening a stream does not create them; that is how
  // "Sub/x" also puts the folder Sub on the disk. An existing file is replaced.
  void put(const std::string& rel, const std::string& content) {
    const fs::path p = root_ / rel;
    fs::create_directories(p.parent_path());
    // The stream is a temporary, flushed and closed at the end of this statement, so the content
    // is on the disk before the file layer looks. Binary mode keeps CR LF as given.
    std::ofstream(p, std::ios::binary) << content;
  }

  // Reads the raw bytes, line ends included. A missing file gives "" just as an empty one does, so
  // tests that care about existence use snapshot() or fs::exists. An absolute path replaces root_
  // in the join, which lets the scratch folder test read a file outside the test folder.
  std::string get(const std::string& rel) const {
    std::ifstream in(root_ / rel, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Everything under the folder: files with their contents, folders as "<dir>".
  std::map<std::string, std::string> snapshot() const {
    // A sorted map, so comparing two snapshots does not depend on the order in which the host
    // lists its entries. Folders get entries of their own: a file "Sub/x" must be expected
    // together with "Sub" as "<dir>".
    std::map<std::string, std::string> all;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      const std::string rel = fs::relative(e.path(), root_).string();
      all[rel] = e.is_directory() ? "<dir>" : get(rel);
    }
    return all;
  }

  // The game's name of the host folder, as the constructor sees it.
  std::string gameName() const {
    // C: stands for the host's root, so the host path only needs the drive in front and its
    // slashes turned: /tmp/t becomes C:\tmp\t. There is no separator at the end; callers add it.
    std::string g = "C:" + host_;
    for (char& c : g) {
      if (c == '/') c = '\\';
    }
    return g;
  }

  // The order of these fields matters: root_ and host_ are initialised from dir_, so it has to be
  // built first. Destruction runs the other way, so the file system is gone before its folder
  // object.
  testing_support::TempDir dir_;
  fs::path root_;
  std::string host_;
  std::unique_ptr<FileSystem> files_;
};

// ---- Paths ----

TEST_F(FilesTest, ResolvesEveryFormOfGamePath) {
  put("Top.txt", "t");
  put("Sub/file.txt", "f");
  fs::create_directories(root_ / "Sub" / "Deep");
  struct Case {
    const char* current;  // changed to first; "" keeps the folder the file system started in
    const char* path;
    const char* host;  // below the test folder; "" is the test folder as a drive root
  };
  // Names found on the disk come back in the disk's letters, and the rest keep the caller's:
  // "sub\New.txt" gives Sub/New.txt. Going up from a drive's root stays there, so
  // "D:\..\..\Top.txt" is still Top.txt. A leading slash without a drive means the current drive's
  // root, and "D:deep" without a slash starts from the current folder on D:, giving Sub/Deep.
  const Case cases[] = {
      {"", "Top.txt", "Top.txt"},
      {"", "top.TXT", "Top.txt"},
      {"", ".\\Sub\\.\\file.txt", "Sub/file.txt"},
      {"", "D:\\Sub\\file.txt", "Sub/file.txt"},
      {"", "d:/sub/FILE.TXT", "Sub/file.txt"},
      {"", "D:\\Sub/Deep\\..\\file.txt", "Sub/file.txt"},
      {"", "D:\\..\\..\\Top.txt", "Top.txt"},
      {"", "D:\\\\Sub\\\\\\Deep\\", "Sub/Deep"},
      {"", "D:\\", ""},
      {"", "D:", ""},
      {"", "sub\\New.txt", "Sub/New.txt"},
      {"", "NoSuch\\Dir\\x.TXT", "NoSuch/Dir/x.TXT"},
      {"D:\\Sub\\", "file.txt", "Sub/file.txt"},
      {"D:\\Sub\\", "..\\Top.txt", "Top.txt"},
      {"D:\\Sub\\", "\\Top.txt", "Top.txt"},
      {"D:\\Sub\\", "/Sub", "Sub"},
      {"D:\\Sub\\", "D:deep", "Sub/Deep"},
      {"D:\\Sub\\", ".", "Sub"},
      {"D:\\Sub\\Deep\\", "..\\..\\..\\..\\top.txt", "Top.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " | " + c.path);
    // A new file system for each row, because changeDir would otherwise move the folder from which
    // the next row's relative paths start.
    FileSystem fresh(host_);
    fresh.mapDrive('D', host_);
    if (*c.current != '\0') {
      ASSERT_TRUE(fresh.changeDir(c.current));
    }
    // A drive root resolves with its slash at the end, while other folders come back without one,
    // as "D:\\Sub\\\Deep\" does.
    const std::string expected = *c.host == '\0' ? host_ + "/" : host(c.host);
    EXPECT_EQ(fresh.resolve(c.path), expected);
  }
}

TEST_F(FilesTest, DriveCIsTheHostRoot) {
  EXPECT_EQ(files().resolve("C:\\"), "/");
  EXPECT_EQ(files().resolve("\\"), "/");
  EXPECT_EQ(files().resolve("c:\\..\\.."), "/");
  EXPECT_EQ(files().resolve(".."), root_.parent_path().string());
  EXPECT_EQ(files().resolve(gameName() + "\\x"), host("x"));
}

TEST_F(FilesTest, StartsInTheGivenHostFolderWithATrailingSeparator) {
  EXPECT_EQ(files().currentDir(), gameName() + "\\");
  // A slash already at the end of the given folder is not doubled: the current folder ends in one
  // backslash either way. For "/" that single backslash is the root's own.
  FileSystem slashed(host_ + "/");
  EXPECT_EQ(slashed.currentDir(), gameName() + "\\");
  FileSystem root("/");
  EXPECT_EQ(root.currentDir(), "C:\\");
}

TEST_F(FilesTest, GamePathOfAHostPathUsesTheDriveWithTheLongestRoot) {
  // Both drives contain this path, C: by its root "/" and D: by host_. The longer root wins, so
  // the answer is the short D: name.
  EXPECT_EQ(files().toGamePath(host_ + "/Sub"), "D:\\Sub");
  // The ".." is worked out before the drive is taken off: Sub/../Top.txt has to come out as
  // Top.txt directly below D:\.
  EXPECT_EQ(files().toGamePath(host_ + "/Sub/../Top.txt"), "D:\\Top.txt");
  EXPECT_EQ(files().toGamePath(host_), "D:\\");
  EXPECT_EQ(files().toGamePath("/"), "C:\\");
  EXPECT_EQ(files().toGamePath("/usr/lib"), "C:\\usr\\lib");
  // Without C: no drive's root lies above /usr/lib, so it has no game path and gives "". Paths
  // below D:'s root are not affected.
  files().mapDrive('C', "");
  EXPECT_EQ(files().toGamePath("/usr/lib"), "");
  EXPECT_EQ(files().toGamePath(host_ + "/a"), "D:\\a");
}

TEST_F(FilesTest, ChangeDirMovesOnlyTheGamesCurrentFolder) {
  put("Sub/Deep/file.txt", "f");
  put("plain.txt", "p");
  // Remembered to show at the end that the process's own working folder never moved: the current
  // folder belongs to the FileSystem object.
  const fs::path processFolder = fs::current_path();
  struct Step {
    const char* path;
    bool ok;
    const char* after;
  };
  const Step steps[] = {
      {"D:\\Sub", true, "D:\\Sub\\"},
      {"Deep\\", true, "D:\\Sub\\Deep\\"},
      {"missing", false, "D:\\Sub\\Deep\\"},
      {"file.txt", false, "D:\\Sub\\Deep\\"},
      {"E:\\", false, "D:\\Sub\\Deep\\"},
      {"..\\..", true, "D:\\"},
      {"..", true, "D:\\"},
      {"sub\\.\\deep", true, "D:\\sub\\deep\\"},
      {"\\", true, "D:\\"},
      {"\\plain.txt", false, "D:\\"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.path);
    EXPECT_EQ(files().changeDir(s.path), s.ok);
    EXPECT_EQ(files().currentDir(), s.after);
  }
  EXPECT_EQ(fs::current_path(), processFolder);
  // Names keep working in the letters they were given.
  ASSERT_TRUE(files().changeDir("sub\\deep"));
  // The current folder now reads "sub\deep" while the disk has Sub/Deep, and the name itself
  // differs in letters too; the file must still be found, with 1 meaning a file.
  EXPECT_EQ(files().fileType("FILE.TXT"), 1);
}

TEST_F(FilesTest, AnUnmappedDriveIsEmpty) {
  // A file of this name really exists in the test folder. A call that fell back to the current
  // drive instead of failing would find it, overwrite it or delete it, and the snapshot below
  // would show the change.
  put("x.txt", "x");
  FileSystem& f = files();
  EXPECT_EQ(f.resolve("E:\\x.txt"), "");
  EXPECT_EQ(f.resolve("q:x.txt"), "");
  EXPECT_EQ(f.fileType("E:\\"), 0);
  EXPECT_EQ(f.readDir("E:\\"), 0);
  EXPECT_EQ(f.readFile("E:\\x.txt"), 0);
  EXPECT_EQ(f.writeFile("E:\\x.txt"), 0);
  EXPECT_EQ(f.openFile("E:\\x.txt"), 0);
  EXPECT_FALSE(f.createDir("E:\\new"));
  EXPECT_FALSE(f.changeDir("E:\\"));
  EXPECT_FALSE(f.deleteFile("E:\\x.txt"));
  // The source exists and only the target's drive is missing, so the refusal must come before the
  // source is touched.
  EXPECT_FALSE(f.renameFile("D:\\x.txt", "E:\\x.txt"));
  EXPECT_FALSE(f.writeAllSafely("E:\\x.txt", bytesOf("y")));
  EXPECT_EQ(f.fileSize("E:\\x.txt"), 0);
  std::vector<std::uint8_t> out;
  EXPECT_FALSE(f.readAll("E:\\x.txt", out));
  EXPECT_EQ(snapshot(), (std::map<std::string, std::string>{{"x.txt", "x"}}));

  // A drive taken away is empty too.
  f.mapDrive('D', "");
  EXPECT_EQ(f.fileType("D:\\x.txt"), 0);
}

// ---- Letter case ----

TEST_F(FilesTest, NamesInOtherLettersAreTheSameFile) {
  using Files = std::map<std::string, std::string>;
  // Each row is a disk laid out from before, one operation with the result it should return, and
  // the whole disk expected after it. Comparing everything also catches a second file made in
  // other letters beside the first.
  struct Case {
    const char* what;
    Files before;
    std::function<bool(FileSystem&)> op;
    bool ok;
    Files after;
  };
  // Gives back an operation to be run later. It copies the two pointers, which is enough because
  // they point at string literals. If the open fails, no write is tried and the result is false;
  // closing handle 0 then does nothing.
  const auto writeText = [](const char* path, const char* text) {
    return [=](FileSystem& f) {
      const File h = f.writeFile(path);
      const std::string s = text;
      const bool ok =
          h != 0 && f.writeBytes(h, reinterpret_cast<const std::uint8_t*>(s.data()),
                                 static_cast<int>(s.size())) == static_cast<int>(s.size());
      f.closeFile(h);
      return ok;
    };
  };
  // A file that is written or replaced keeps the letters it has on the disk, so renaming A.TXT to
  // b.txt leaves B.TXT with the content "a". Renaming a file to itself in other letters does
  // change them. Where several names match, an exact one wins; otherwise byte order decides, with
  // capitals first: "aBC" matches ABC, Abc and abc and takes ABC.
  const Case cases[] = {
      {"create over other letters",
       {{"dkeys.cfg", "old"}},
       writeText("dKeys.cfg", "new"),
       true,
       {{"dkeys.cfg", "new"}}},
      {"safe write over other letters",
       {{"dkeys.cfg", "old"}},
       [](FileSystem& f) {
         // The result also carries an error, so it is reduced here to the plain bool that the
         // table's operations return.
         return static_cast<bool>(f.writeAllSafely("DKEYS.CFG", bytesOf("new")));
       },
       true,
       {{"dkeys.cfg", "new"}}},
      {"update in other letters",
       {{"prefs.ini", "\x01"}},
       [](FileSystem& f) {
         // openFile updates in place: the file's single byte goes from 1 to 2 and nothing is added
         // or cut off.
         const File h = f.openFile("Prefs.INI");
         const bool ok = f.writeByte(h, 2);
         f.closeFile(h);
         return ok;
       },
       true,
       {{"prefs.ini", "\x02"}}},
      {"delete in other letters",
       {{"TMPTITLE.JPG", "x"}, {"keep.txt", "k"}},
       [](FileSystem& f) { return f.deleteFile("TMPtitle.JPG"); },
       true,
       {{"keep.txt", "k"}}},
      {"rename replaces a target in other letters",
       {{"a.txt", "a"}, {"B.TXT", "b"}},
       [](FileSystem& f) { return f.renameFile("A.TXT", "b.txt"); },
       true,
       {{"B.TXT", "a"}}},
      {"rename to other letters of itself",
       {{"level.map", "m"}},
       [](FileSystem& f) { return f.renameFile("level.map", "LEVEL.MAP"); },
       true,
       {{"LEVEL.MAP", "m"}}},
      {"rename of a missing file",
       {{"b.txt", "b"}},
       [](FileSystem& f) { return f.renameFile("a.txt", "b.txt"); },
       false,
       {{"b.txt", "b"}}},
      {"folder in other letters",
       {{"Sub/file.txt", "f"}},
       writeText("SUB\\new.txt", "n"),
       true,
       {{"Sub", "<dir>"}, {"Sub/file.txt", "f"}, {"Sub/new.txt", "n"}}},
      {"several matches: the first in byte order",
       {{"abc", "l"}, {"ABC", "u"}, {"Abc", "m"}},
       [](FileSystem& f) { return f.deleteFile("aBC"); },
       true,
       {{"Abc", "m"}, {"abc", "l"}}},
      {"several matches: the exact name wins",
       {{"abc", "l"}, {"ABC", "u"}, {"Abc", "m"}},
       [](FileSystem& f) { return f.deleteFile("abc"); },
       true,
       {{"ABC", "u"}, {"Abc", "m"}}},
      {"a folder that exists in other letters is not created again",
       {{"Sub/x", ""}},
       [](FileSystem& f) { return f.createDir("SUB"); },
       false,
       {{"Sub", "<dir>"}, {"Sub/x", ""}}},
      {"a new folder keeps its letters",
       {{"Sub/x", ""}},
       [](FileSystem& f) { return f.createDir("sub\\Levels"); },
       true,
       {{"Sub", "<dir>"}, {"Sub/Levels", "<dir>"}, {"Sub/x", ""}}},
      {"deleting a folder is refused",
       {{"Sub/x", ""}},
       [](FileSystem& f) { return f.deleteFile("sub"); },
       false,
       {{"Sub", "<dir>"}, {"Sub/x", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one folder on the disk, so it is emptied first; whatever the last row left
    // would turn up in this row's snapshot.
    for (const auto& e : fs::directory_iterator(root_)) fs::remove_all(e.path());
    for (const auto& [name, content] : c.before) put(name, content);
    FileSystem f(host_);
    EXPECT_EQ(c.op(f), c.ok);
    EXPECT_EQ(snapshot(), c.after);
  }
}

TEST_F(FilesTest, ReadsFindFilesWhateverTheLetters) {
  put("Sub/file.txt", "sub file");
  // Three files whose names differ only in letters, which needs a host disk that tells letter case
  // apart. "aBc" matches none of them exactly and so reads ABC, the first in byte order.
  put("abc", "lower");
  put("ABC", "upper");
  put("Abc", "mixed");
  const std::pair<const char*, const char*> cases[] = {
      {"SUB\\FILE.TXT", "sub file"},
      {"sub/File.Txt", "sub file"},
      {"aBc", "upper"},
      {"Abc", "mixed"},
      {"abc", "lower"},
      {"D:\\ABC", "upper"},
  };
  for (const auto& [path, content] : cases) {
    SCOPED_TRACE(path);
    std::vector<std::uint8_t> out;
    ASSERT_TRUE(files().readAll(path, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), content);
    const File h = files().readFile(path);
    ASSERT_NE(h, 0);
    // None of the contents has a line end, so one line is the whole file and can be compared with
    // what readAll gave.
    EXPECT_EQ(files().readLine(h), content);
    files().closeFile(h);
    EXPECT_EQ(files().fileType(path), 1);
    EXPECT_EQ(files().fileSize(path), static_cast<std::int64_t>(std::string(content).size()));
  }
  // The types are 0 for nothing there, 1 for a file and 2 for a folder. A size of 0 does not tell
  // these apart: a folder, a missing name and an empty file all give it.
  EXPECT_EQ(files().fileType("sub"), 2);
  EXPECT_EQ(files().fileType("D:\\"), 2);
  EXPECT_EQ(files().fileType("nothing"), 0);
  EXPECT_EQ(files().fileSize("nothing"), 0);
  EXPECT_EQ(files().fileSize("sub"), 0);
}

// ---- Listings ----

TEST_F(FilesTest, ListingsAreSortedWithDotsOnlyBelowADriveRoot) {
  // The last name makes the folder m on the way to its file; the others are empty files at the
  // top.
  for (const char* name : {"b", "B", "a", "Z", "m/inner"}) put(name, "");
  struct Case {
    const char* path;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"D:\\", {"B", "Z", "a", "b", "m"}},
      {"d:", {"B", "Z", "a", "b", "m"}},
      {"", {".", "..", "B", "Z", "a", "b", "m"}},
      {".", {".", "..", "B", "Z", "a", "b", "m"}},
      {"D:\\M", {".", "..", "inner"}},
      {"m\\", {".", "..", "inner"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Dir d = files().readDir(c.path);
    ASSERT_NE(d, 0);
    std::vector<std::string> names;
    // An empty string marks the end, as no entry has an empty name. Asking again after the end, or
    // after the handle is closed, gives the same answer and not an error.
    for (std::string n = files().nextFile(d); !n.empty(); n = files().nextFile(d)) {
      names.push_back(n);
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(files().nextFile(d), "");
    files().closeDir(d);
    EXPECT_EQ(files().nextFile(d), "");
  }
  EXPECT_EQ(files().readDir("a"), 0);
  EXPECT_EQ(files().readDir("missing"), 0);
  EXPECT_EQ(files().nextFile(0), "");
}

TEST_F(FilesTest, HandlesCountFromOneAndAreNotReused) {
  put("x.txt", "x");
  // Counting starts anew with each file system, so this test makes its own to know the numbers
  // exactly.
  FileSystem f(host_);
  EXPECT_EQ(f.readDir(""), 1);
  EXPECT_EQ(f.readDir(""), 2);
  f.closeDir(1);
  // Handle 1 is closed by now, yet its number is not given out again: an old handle can go dead
  // but never come to mean another folder. Handle 2 goes on listing as before.
  EXPECT_EQ(f.readDir(""), 3);
  EXPECT_EQ(f.nextFile(1), "");
  EXPECT_EQ(f.nextFile(2), ".");

  // Files are numbered apart from folders: this is file 1 although three folder handles have been
  // given out.
  EXPECT_EQ(f.readFile("x.txt"), 1);
  EXPECT_EQ(f.writeFile("y.txt"), 2);
  f.closeFile(1);
  EXPECT_EQ(f.openFile("X.TXT"), 3);
  EXPECT_EQ(f.readByte(1), 0);
  EXPECT_EQ(f.readByte(3), 'x');
}

// ---- Open files ----

TEST_F(FilesTest, OpeningFailsWithoutASuitableFile) {
  put("Sub/x.txt", "x");
  EXPECT_EQ(files().readFile("missing.txt"), 0);
  EXPECT_EQ(files().readFile("Sub"), 0);
  EXPECT_EQ(files().openFile("missing.txt"), 0);
  EXPECT_EQ(files().openFile("Sub"), 0);
  EXPECT_EQ(files().writeFile("Sub"), 0);
  // Writing makes a missing file but not a missing folder. The checks below make sure that the
  // failed calls left neither behind.
  EXPECT_EQ(files().writeFile("NoFolder\\x.txt"), 0);
  EXPECT_FALSE(fs::exists(root_ / "missing.txt"));
  EXPECT_FALSE(fs::exists(root_ / "NoFolder"));
}

TEST_F(FilesTest, DeadHandlesDoNothing) {
  put("x.txt", "abc");
  const File closed = files().openFile("x.txt");
  files().closeFile(closed);
  // Opened after the other handle was closed. If numbers were reused, the closed handle would now
  // reach this file and the loop below would find it alive.
  const File readOnly = files().readFile("x.txt");
  // Four ways to be dead: zero, which is what a failed open returns, a negative number, a handle
  // already closed, and a number never given out.
  for (const File h : {0, -1, closed, 999}) {
    SCOPED_TRACE(h);
    FileSystem& f = files();
    const std::uint8_t src[2] = {1, 2};
    // Filled with 7 and not 0, so that a call which cleared the buffer would show.
    std::uint8_t dst[2] = {7, 7};
    EXPECT_EQ(f.readByte(h), 0);
    EXPECT_EQ(f.readInt(h), 0);
    EXPECT_EQ(f.readLine(h), "");
    EXPECT_EQ(f.readBytes(h, dst, 2), 0);
    EXPECT_EQ(dst[0], 7);
    EXPECT_FALSE(f.writeByte(h, 1));
    EXPECT_FALSE(f.writeInt(h, 1));
    EXPECT_FALSE(f.writeLine(h, "a"));
    EXPECT_EQ(f.writeBytes(h, src, 2), 0);
    EXPECT_FALSE(f.seekFile(h, 0));
    EXPECT_EQ(f.filePos(h), 0);
    // Nothing is left to read, so a loop reading to the end of the file stops.
    EXPECT_TRUE(f.eof(h));
    f.closeFile(h);
  }
  // A file opened for reading takes no writes.
  const std::uint8_t src[1] = {'z'};
  EXPECT_FALSE(files().writeByte(readOnly, 'z'));
  EXPECT_FALSE(files().writeLine(readOnly, "z"));
  EXPECT_EQ(files().writeBytes(readOnly, src, 1), 0);
  // The refused writes have not moved the position either: the first byte is still the next one to
  // be read.
  EXPECT_EQ(files().readByte(readOnly), 'a');
  files().closeFile(readOnly);
  EXPECT_EQ(get("x.txt"), "abc");
  // And one opened for writing gives nothing back.
  const File writeOnly = files().writeFile("w.txt");
  ASSERT_TRUE(files().writeLine(writeOnly, "hello"));
  // Going back to the start puts seven bytes ahead of the position, so the empty reads that follow
  // come from the way the file was opened and not from its end.
  ASSERT_TRUE(files().seekFile(writeOnly, 0));
  EXPECT_EQ(files().readByte(writeOnly), 0);
  EXPECT_EQ(files().readLine(writeOnly), "");
  files().closeFile(writeOnly);
  EXPECT_EQ(get("w.txt"), "hello\r\n");
}

TEST_F(FilesTest, ReadLineDropsCarriageReturnsAndKeepsAnUnendedLastLine) {
  struct Case {
    const char* what;
    std::string content;
    std::vector<std::string> lines;
  };
  // LF alone ends a line, and CR is dropped wherever it stands, so "a\rb\n" is the one line "ab".
  // Text after the last LF counts as a line, but a final LF does not start another: "\n\n" is two
  // empty lines, not three.
  const Case cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"lone CR inside a line", "a\rb\n", {"ab"}},
      {"no final newline", "one\ntwo", {"one", "two"}},
      {"empty file", "", {}},
      {"empty lines", "\n\n", {"", ""}},
      {"only CR LF", "\r\n", {""}},
      {"CR at the very end", "x\r", {"x"}},
      {"doubled CR", "a\r\r\nb", {"a", "b"}},
      {"bytes above 127", "\xE9t\xE9\n", {"\xE9t\xE9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put("lines.txt", c.content);
    const File h = files().readFile("lines.txt");
    ASSERT_NE(h, 0);
    // The loop may read one line more than expected and then stops. An eof that never came true
    // would thus fail the comparison with one extra line and not hang the test.
    std::vector<std::string> lines;
    while (!files().eof(h) && lines.size() <= c.lines.size()) lines.push_back(files().readLine(h));
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(files().readLine(h), "");
    files().closeFile(h);
  }
}

TEST_F(FilesTest, ReadIntIsLittleEndianWithMissingBytesZero) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    int value;
    bool eofAfter;
  };
  // The first byte is the lowest: 01 02 gives 0x0201, which is 513, with the two missing bytes
  // taken as zero. Four bytes fill the sign bit too, so 00 00 00 80 is INT_MIN. In the last row a
  // fifth byte stays unread, and so the file is not at its end.
  const Case cases[] = {
      {{}, 0, true},
      {{0x01}, 1, true},
      {{0x01, 0x02}, 0x0201, true},
      {{0x01, 0x02, 0x03}, 0x030201, true},
      {{0x78, 0x56, 0x34, 0x12}, 0x12345678, true},
      {{0xFF, 0xFF, 0xFF, 0xFF}, -1, true},
      {{0x00, 0x00, 0x00, 0x80}, INT_MIN, true},
      {{0x01, 0x00, 0x00, 0x00, 0x09}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    put("int.bin", std::string(c.bytes.begin(), c.bytes.end()));
    const File h = files().readFile("int.bin");
    ASSERT_NE(h, 0);
    EXPECT_EQ(files().readInt(h), c.value);
    EXPECT_EQ(files().eof(h), c.eofAfter);
    // The position moves by the bytes that were there and not by four: after a file of three bytes
    // it is 3.
    EXPECT_EQ(files().filePos(h),
              static_cast<std::int64_t>(std::min<std::size_t>(4, c.bytes.size())));
    files().closeFile(h);
  }
}

TEST_F(FilesTest, WritesLandAsTheGameLaysThemOut) {
  const File h = files().writeFile("out.bin");
  ASSERT_NE(h, 0);
  EXPECT_TRUE(files().writeByte(h, 0x1FF));  // only the low 8 bits
  EXPECT_TRUE(files().writeByte(h, -2));
  EXPECT_TRUE(files().writeInt(h, -2));
  EXPECT_TRUE(files().writeInt(h, 0x12345678));
  EXPECT_TRUE(files().writeLine(h, "hi"));
  EXPECT_TRUE(files().writeLine(h, ""));
  const std::uint8_t raw[3] = {0, 13, 10};
  EXPECT_EQ(files().writeBytes(h, raw, 3), 3);
  EXPECT_EQ(files().writeBytes(h, raw, 0), 0);
  // Two single bytes, two ints of 4, "hi" with CR LF (4), an empty line (2) and three raw bytes: 2
  // + 8 + 4 + 2 + 3 = 19. The write of length 0 adds nothing.
  EXPECT_EQ(files().filePos(h), 19);
  files().closeFile(h);
  // The length is given because the text holds a NUL, at which a plain literal would end. In
  // order: 0x1FF and -2 cut to FF and FE, then -2 as FE FF FF FF and 0x12345678 as 78 56 34 12,
  // both lowest byte first.
  EXPECT_EQ(get("out.bin"),
            std::string("\xFF\xFE\xFE\xFF\xFF\xFF\x78\x56\x34\x12hi\r\n\r\n\0\r\n", 19));

  // Writing again truncates.
  const File again = files().writeFile("OUT.BIN");
  files().closeFile(again);
  EXPECT_EQ(get("out.bin"), "");
}

TEST_F(FilesTest, EofAndSeekingFollowThePosition) {
  put("abc.txt", "abc");
  put("empty.txt", "");
  const File e = files().readFile("empty.txt");
  EXPECT_TRUE(files().eof(e));
  EXPECT_EQ(files().readByte(e), 0);

  const File h = files().readFile("abc.txt");
  EXPECT_FALSE(files().eof(h));
  EXPECT_EQ(files().filePos(h), 0);
  EXPECT_EQ(files().readByte(h), 'a');
  EXPECT_EQ(files().filePos(h), 1);
  std::uint8_t two[2];
  EXPECT_EQ(files().readBytes(h, two, 2), 2);
  EXPECT_TRUE(files().eof(h));
  // A read at the end gives 0, the same as a real zero byte would, so eof is what tells them
  // apart. The position stays at 3.
  EXPECT_EQ(files().readByte(h), 0);
  EXPECT_EQ(files().filePos(h), 3);

  EXPECT_TRUE(files().seekFile(h, 1));
  EXPECT_FALSE(files().eof(h));
  EXPECT_EQ(files().filePos(h), 1);
  EXPECT_EQ(files().readByte(h), 'b');
  // A negative position is refused and the old one kept: 2, after the read of 'b'.
  EXPECT_FALSE(files().seekFile(h, -1));
  EXPECT_EQ(files().filePos(h), 2);
  // A position past the end is accepted in a file of three bytes; it simply counts as the end, and
  // reads give nothing.
  EXPECT_TRUE(files().seekFile(h, 10));
  EXPECT_TRUE(files().eof(h));
  EXPECT_EQ(files().readByte(h), 0);
  std::uint8_t many[8];
  EXPECT_TRUE(files().seekFile(h, 1));
  // From position 1 only "bc" is left, so 2 of the 8 bytes asked for are filled and the count says
  // so.
  EXPECT_EQ(files().readBytes(h, many, 8), 2);

  // Writing: the position is the end until a seek goes back.
  const File w = files().writeFile("w.bin");
  EXPECT_TRUE(files().eof(w));
  EXPECT_TRUE(files().writeLine(w, "x"));
  EXPECT_TRUE(files().eof(w));
  EXPECT_TRUE(files().seekFile(w, 0));
  EXPECT_FALSE(files().eof(w));
  EXPECT_EQ(files().filePos(w), 0);
  // Writes over the 'x' and leaves the CR LF behind it: going back and writing neither inserts nor
  // cuts the file.
  EXPECT_TRUE(files().writeByte(w, 'y'));
  files().closeFile(w);
  EXPECT_EQ(get("w.bin"), "y\r\n");
}

TEST_F(FilesTest, AFileOpenForUpdateMixesReadsAndWrites) {
  put("u.bin", "abcdef");
  const File h = files().openFile("u.bin");
  ASSERT_NE(h, 0);
  // Reads and writes share one position and take turns with no seek by the caller, which C and C++
  // streams ask for between the two; the file layer has to see to it. Step by step: read a, X over
  // b, read c, Y over d, which leaves the position at 4.
  EXPECT_EQ(files().readByte(h), 'a');
  EXPECT_TRUE(files().writeByte(h, 'X'));
  EXPECT_EQ(files().readByte(h), 'c');
  EXPECT_FALSE(files().eof(h));
  EXPECT_TRUE(files().writeByte(h, 'Y'));
  EXPECT_EQ(files().filePos(h), 4);
  EXPECT_TRUE(files().seekFile(h, 6));
  EXPECT_TRUE(files().eof(h));
  // Lowest byte first, these are the characters '1', '2', '3' and '4'. Written at position 6, the
  // end, they make the file ten bytes long.
  EXPECT_TRUE(files().writeInt(h, 0x34333231));
  EXPECT_TRUE(files().seekFile(h, 0));
  EXPECT_EQ(files().readLine(h), "aXcYef1234");
  EXPECT_TRUE(files().eof(h));
  files().closeFile(h);
  EXPECT_EQ(get("u.bin"), "aXcYef1234");
}

TEST_F(FilesTest, AReaderAtTheEndSeesWhatAnotherHandleAppends) {
  put("grow.txt", "a");
  const File reader = files().readFile("grow.txt");
  // The reader is taken to the end, and one read past it, before anything is added. An end that
  // was remembered, or a stream left in its failed state, would keep it from seeing the new line.
  EXPECT_EQ(files().readByte(reader), 'a');
  EXPECT_TRUE(files().eof(reader));
  EXPECT_EQ(files().readByte(reader), 0);
  const File writer = files().openFile("grow.txt");
  // openFile starts at the beginning, so without this seek the line would overwrite the 'a' and
  // not follow it.
  ASSERT_TRUE(files().seekFile(writer, 1));
  ASSERT_TRUE(files().writeLine(writer, "b"));
  files().closeFile(writer);
  EXPECT_FALSE(files().eof(reader));
  EXPECT_EQ(files().readLine(reader), "b");
  EXPECT_TRUE(files().eof(reader));
}

// ---- Safe saving and failing writes ----

TEST_F(FilesTest, ASafeWriteCutShortLeavesTheOldFile) {
  const std::string old = "the old level";
  const std::vector<std::uint8_t> fresh = bytesOf("a new level, longer");
  const auto n = static_cast<std::int64_t>(fresh.size());
  // Cuts before the first byte, after it, in the middle and before the last: 0, 1, 9 and 18 of 19
  // bytes.
  for (const std::int64_t cut : {std::int64_t{0}, std::int64_t{1}, n / 2, n - 1}) {
    SCOPED_TRACE(cut);
    put("Level.map", old);
    files().failWritesAfter(cut);
    EXPECT_FALSE(files().writeAllSafely("LEVEL.MAP", fresh));
    files().failWritesAfter(std::nullopt);
    // The whole folder is compared, so this shows both that the old content is intact and that no
    // temporary file stayed behind.
    EXPECT_EQ(snapshot(), (std::map<std::string, std::string>{{"Level.map", old}}));
  }
  // A budget of exactly the content's length is enough, so it is spent by the content's bytes
  // alone and not by the temporary file's name or the rename.
  files().failWritesAfter(n);
  EXPECT_TRUE(files().writeAllSafely("level.map", fresh));
  EXPECT_EQ(
      snapshot(),
      (std::map<std::string, std::string>{{"Level.map", std::string(fresh.begin(), fresh.end())}}));
  // That spent the budget to the last byte.
  const File h = files().writeFile("more.txt");
  EXPECT_FALSE(files().writeByte(h, 1));
  files().closeFile(h);
}

TEST_F(FilesTest, ASafeWriteNeedsAFolderToWriteInto) {
  put("Sub/x", "x");
  // Empty content is a save like any other: it leaves an empty file.
  EXPECT_TRUE(files().writeAllSafely("new.bin", bytesOf("")));
  EXPECT_TRUE(files().writeAllSafely("Sub\\other.bin", bytesOf("o")));
  EXPECT_EQ(files().writeAllSafely("missing\\x.bin", bytesOf("x")).error, WriteError::NotWritable);
  EXPECT_EQ(files().writeAllSafely("SUB", bytesOf("x")).error, WriteError::FolderInTheWay);
  EXPECT_EQ(snapshot(),
            (std::map<std::string, std::string>{
                {"Sub", "<dir>"}, {"Sub/other.bin", "o"}, {"Sub/x", "x"}, {"new.bin", ""}}));
}

// The temporary file has a short name of its own, so the longest name a folder takes is written
// like any other; a longer one is refused by the host and said to be too long. A write cut short
// fails with the error it is told to.
TEST_F(FilesTest, ASafeWriteSaysWhyItFailed) {
  const std::string longest(255, 'n');
  put(longest, "old");
  EXPECT_TRUE(files().writeAllSafely(longest, bytesOf("new")));
  EXPECT_EQ(get(longest), "new");
  const WriteResult tooLong = files().writeAllSafely(std::string(256, 'n'), bytesOf("x"));
  EXPECT_EQ(tooLong.error, WriteError::NameTooLong);
  EXPECT_EQ(tooLong.reason(), "the name is too long");
  for (const WriteError e : {WriteError::DiskFull, WriteError::NotWritable}) {
    // One byte of "newer" gets through before the write fails, so both rounds stop in the middle,
    // once for each error. The old content has to outlast both.
    files().failWritesAfter(1, e);
    EXPECT_EQ(files().writeAllSafely(longest, bytesOf("newer")).error, e);
  }
  files().failWritesAfter(std::nullopt);
  EXPECT_EQ(snapshot(), (std::map<std::string, std::string>{{longest, "new"}}));
}

// Only names of exactly the safe writes' patterns are theirs; a player's file that merely looks
// like one is not.
TEST(WriteLeftovers, OnlyTheExactPatternsAreLeftovers) {
  // The name, whether it is today's leftover, and the target an older version's leftover names.
  const struct {
    const char* name;
    bool leftover;
    const char* target;
  } cases[] = {
      {".sk-a1B2c3", true, ""},           // today's temporary file
      {".sk-write-Zz09aA", true, ""},     // an older version's folder probe
      {"mine.sk-x7Y8z9", false, "mine"},  // an older version's temporary file
      {"LEVEL 3.SOL.sk-000000", false, "LEVEL 3.SOL"},
      {"mine.sk-1f2c-18b3a9c-0", false, "mine"},  // an older Windows version's
      {".sk-a1B2c", false, ""},                   // five letters
      {".sk-a1B2c3d", false, ""},                 // seven
      {".sk-a1B2c!", false, ""},
      {".sk-write-abc", false, ""},
      {"mine.sk-", false, ""},
      {"mine.sk-abc", false, ""},
      {"mine.sk-1f2c-18b3a9c", false, ""},    // two runs
      {"mine.sk-1F2C-18b3a9c-0", false, ""},  // upper-case hex
      {"mine.sk-1f2c--0", false, ""},
      {"sk-abcdef", false, ""},
      {"mine.SK-abcdef", false, ""},
      {"mine", false, ""},
      {"TMP1.PNG", false, ""},
  };
  for (const auto& c : cases) {
    // Two separate questions about each name. Today's leftovers carry no target, so they answer
    // yes here and "" below; the older temporary files answer no here and give the part before
    // ".sk-" below, "mine" for "mine.sk-x7Y8z9".
    EXPECT_EQ(isWriteLeftover(c.name), c.leftover) << c.name;
    EXPECT_EQ(platform::olderWriteLeftoverTarget(c.name), c.target) << c.name;
  }
}

// The file written beside the target never has a name of the player's: a level called "abc.new"
// survives saving "abc"; the new file keeps the old one's permissions.
TEST_F(FilesTest, ASafeWriteTouchesNoOtherFile) {
  put("abc", "old");
  put("abc.new", "the player's own");
  // Mode 0640: unlike a private 0600 it has a group bit, so permissions that were not carried over
  // to the new file would show.
  fs::permissions(root_ / "abc",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(files().writeAllSafely("abc", bytesOf("fresh")));
  EXPECT_EQ(snapshot(), (std::map<std::string, std::string>{{"abc", "fresh"},
                                                            {"abc.new", "the player's own"}}));
  EXPECT_EQ(fs::status(root_ / "abc").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A new file gets what the process would give any file it creates, not a private 0600.
  EXPECT_TRUE(files().writeAllSafely("made", bytesOf("m")));
  EXPECT_NE(fs::status(root_ / "made").permissions() & fs::perms::owner_read, fs::perms::none);
  // A file made the ordinary way shows what the process's umask leaves, so the comparison holds
  // whatever that mask is.
  std::ofstream(root_ / "probe") << "p";
  EXPECT_EQ(fs::status(root_ / "made").permissions(), fs::status(root_ / "probe").permissions());
}

TEST_F(FilesTest, TheScratchFolderIsPrivateAndGoesWithTheFileLayer) {
  const std::string scratch = files().scratchFolder();
  ASSERT_FALSE(scratch.empty());
  EXPECT_EQ(scratch.back(), '\\');
  EXPECT_EQ(files().scratchFolder(), scratch);  // one folder for the whole run
  EXPECT_TRUE(files().writeAllSafely(scratch + "TMPX.PNG", bytesOf("copy")));
  // Turned into a host path now, because it is needed once more after files_ is gone. Being
  // absolute, it also gets past the test folder in get().
  const fs::path host = files().resolve(scratch);
  EXPECT_EQ(get((host / "TMPX.PNG").string()), "copy");
  EXPECT_EQ(fs::status(host).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
  EXPECT_TRUE(snapshot().empty());  // nothing in the game's own folder
  // Destroying the file system is what removes the scratch folder, together with the file still in
  // it.
  files_.reset();
  EXPECT_FALSE(fs::exists(host));
}

// Bytes an open file still holds in its buffer go out at the close, where a full disk says so
// (/dev/full takes every write and fails every flush for want of room).
TEST_F(FilesTest, AFullDiskIsToldAtTheCloseOfAnOpenFile) {
  files().mapDrive('F', "/dev/");
  const File h = files().writeFile("F:\\full");
  ASSERT_NE(h, 0);
  const std::uint8_t five[5] = {'1', '2', '3', '4', '5'};
  EXPECT_EQ(files().writeBytes(h, five, 5), 5);  // still in the buffer
  EXPECT_FALSE(files().closeFile(h));
  EXPECT_FALSE(files().closeFile(h));  // no longer open
  const File k = files().writeFile("ok.bin");
  EXPECT_EQ(files().writeBytes(k, five, 5), 5);
  EXPECT_TRUE(files().closeFile(k));
}

TEST_F(FilesTest, FailingWritesStopOpenFilesMidway) {
  files().failWritesAfter(3);
  const File h = files().writeFile("cut.bin");
  const std::uint8_t five[5] = {'1', '2', '3', '4', '5'};
  // Three of the five bytes fit the budget and the count says so. After that even an empty line is
  // refused, as it would still need its CR LF.
  EXPECT_EQ(files().writeBytes(h, five, 5), 3);
  EXPECT_FALSE(files().writeByte(h, 'x'));
  EXPECT_FALSE(files().writeInt(h, 0));
  EXPECT_FALSE(files().writeLine(h, ""));
  files().closeFile(h);
  EXPECT_EQ(get("cut.bin"), "123");

  files().failWritesAfter(5);
  const File g = files().writeFile("line.txt");
  // The line needs eight bytes with its CR LF and has five. It reports failure, yet the five stay
  // in the file: an ordinary write is not undone.
  EXPECT_FALSE(files().writeLine(g, "abcdef"));
  files().closeFile(g);
  EXPECT_EQ(get("line.txt"), "abcde");

  files().failWritesAfter(std::nullopt);
  const File k = files().writeFile("ok.bin");
  EXPECT_TRUE(files().writeInt(k, 7));
  files().closeFile(k);
  EXPECT_EQ(files().fileSize("ok.bin"), 4);
}

// ---- The runtime's commands ----

class RuntimeFilesTest : public FilesTest {
 protected:
  // The base class is built first, so host_ is ready here. The runtime is given the folder's path
  // and not files_, so changing its folder does not move the one files() works from.
  RuntimeFilesTest() : rt_(std::make_unique<HeadlessBackend>(HeadlessOptions{}), host_) {}
  Runtime rt_;
};

TEST_F(RuntimeFilesTest, BankTransfersAreClampedToTheBank) {
  put("ten.bin", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A"));
  const Bank bank = rt_.CreateBank(6);
  using Bytes = std::vector<std::uint8_t>;
  struct Case {
    int offset;
    int count;
    int moved;
    Bytes bank;
  };
  // What moves is the smallest of the count, the bank's room after the offset and the bytes the
  // file has: offset 2 leaves room for 4 of 10. An offset at the bank's end or below zero moves
  // nothing. With offset 4 and INT_MAX the sum does not fit an int, and still the answer has to be
  // 2.
  const Case cases[] = {
      {0, 4, 4, {1, 2, 3, 4, 0, 0}},       {2, 10, 4, {0, 0, 1, 2, 3, 4}},
      {0, 20, 6, {1, 2, 3, 4, 5, 6}},      {4, INT_MAX, 2, {0, 0, 0, 0, 1, 2}},
      {6, 1, 0, {0, 0, 0, 0, 0, 0}},       {-1, 3, 0, {0, 0, 0, 0, 0, 0}},
      {0, 0, 0, {0, 0, 0, 0, 0, 0}},       {0, -5, 0, {0, 0, 0, 0, 0, 0}},
      {INT_MIN, 4, 0, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + "," + std::to_string(c.count));
    // One bank serves all rows, so it is cleared first; bytes left by the last row would look like
    // bytes read.
    std::fill(rt_.banks().data(bank)->begin(), rt_.banks().data(bank)->end(), 0);
    const File in = rt_.ReadFile("TEN.BIN");
    EXPECT_EQ(rt_.ReadBytes(bank, in, c.offset, c.count), c.moved);
    rt_.CloseFile(in);
    EXPECT_EQ(*rt_.banks().data(bank), c.bank);

    // Fills the bank with 11 to 16, so a byte in the file tells where it came from: with offset 2
    // the file must hold 13, 14, 15 and 16. This catches a write that starts at the bank's
    // beginning, which the count alone would not.
    for (int i = 0; i < 6; ++i) rt_.PokeByte(bank, i, 11 + i);
    const File out = rt_.WriteFile("out.bin");
    EXPECT_EQ(rt_.WriteBytes(bank, out, c.offset, c.count), c.moved);
    rt_.CloseFile(out);
    const std::string written = get("out.bin");
    ASSERT_EQ(written.size(), static_cast<std::size_t>(c.moved));
    for (int i = 0; i < c.moved; ++i) EXPECT_EQ(written[i], 11 + c.offset + i);
  }
  // A short file fills only what it has; a missing bank takes nothing.
  const Bank big = rt_.CreateBank(16);
  const File in = rt_.ReadFile("ten.bin");
  EXPECT_EQ(rt_.ReadBytes(big, in, 0, 16), 10);
  // The file is at its end, so nothing is moved, and the ten bytes read before stay in the bank
  // for the check below.
  EXPECT_EQ(rt_.ReadBytes(big, in, 0, 16), 0);
  EXPECT_EQ(rt_.ReadBytes(0, in, 0, 1), 0);
  EXPECT_EQ(rt_.WriteBytes(99, in, 0, 1), 0);
  rt_.CloseFile(in);
  // Offset 4 holds the bytes 5, 6, 7 and 8, the lowest first.
  EXPECT_EQ(rt_.PeekInt(big, 4), 0x08070605);
  rt_.FreeBank(big);
  EXPECT_EQ(rt_.BankSize(big), 0);
}

TEST_F(RuntimeFilesTest, FoldersThroughTheRuntime) {
  const std::string start = rt_.CurrentDir();
  EXPECT_EQ(start, gameName() + "\\");
  // The folder does not exist yet. The command reports nothing, so a game can notice the failure
  // only by the current folder staying the same.
  rt_.ChangeDir("PlayerLevels");
  EXPECT_EQ(rt_.CurrentDir(), start);
  rt_.CreateDir("PlayerLevels");
  EXPECT_EQ(rt_.FileType("playerlevels"), 2);
  rt_.ChangeDir("playerlevels");
  EXPECT_EQ(rt_.CurrentDir(), start + "playerlevels\\");
  const File f = rt_.WriteFile("My Level");
  rt_.WriteLine(f, "abc");
  // Three letters and CR LF.
  EXPECT_EQ(rt_.FilePos(f), 5);
  rt_.SeekFile(f, 1);
  EXPECT_EQ(rt_.FilePos(f), 1);
  rt_.CloseFile(f);
  EXPECT_EQ(rt_.FileSize("MY LEVEL"), 5);
  EXPECT_EQ(get("PlayerLevels/My Level"), "abc\r\n");
  // The current folder comes with its backslash at the end and is a path on C:, below the root, so
  // the listing starts with the two dot entries.
  const Dir d = rt_.ReadDir(rt_.CurrentDir());
  EXPECT_EQ(rt_.NextFile(d), ".");
  EXPECT_EQ(rt_.NextFile(d), "..");
  EXPECT_EQ(rt_.NextFile(d), "My Level");
  EXPECT_EQ(rt_.NextFile(d), "");
  rt_.CloseDir(d);
  rt_.DeleteFile("my level");
  EXPECT_EQ(rt_.FileType("My Level"), 0);
  rt_.ChangeDir("..");
  EXPECT_EQ(rt_.CurrentDir(), start);
}

// ---- Banks ----

TEST(Banks, HandlesCountFromOneAndFreedBanksAreGone) {
  Banks banks;
  EXPECT_EQ(banks.create(8), 1);
  // A bank of no bytes is a real bank with its own handle, though its size reads the same as a
  // missing bank's.
  EXPECT_EQ(banks.create(0), 2);
  EXPECT_EQ(banks.create(-1), 0);
  EXPECT_EQ(banks.size(1), 8);
  EXPECT_EQ(banks.size(2), 0);
  banks.pokeByte(1, 0, 5);
  banks.free(1);
  EXPECT_EQ(banks.size(1), 0);
  EXPECT_EQ(banks.peekByte(1, 0), 0);
  EXPECT_EQ(banks.data(1), nullptr);
  banks.pokeInt(1, 0, 1);
  // This is 3: the refused size of -1 used up no number, and the freed handle 1 is not given out
  // again.
  EXPECT_EQ(banks.create(4), 3);
  EXPECT_EQ(banks.peekByte(3, 0), 0);  // a new bank starts zeroed
  EXPECT_EQ(banks.size(0), 0);
  EXPECT_EQ(banks.data(99), nullptr);
  banks.free(0);
  banks.free(99);
}

TEST(Banks, IntsAreLittleEndianAndMustLieWhollyInside) {
  Banks banks;
  const Bank b = banks.create(8);
  banks.pokeInt(b, 0, 0x04030201);
  banks.pokeInt(b, 4, -1);
  const std::vector<std::uint8_t> expected = {1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(*banks.data(b), expected);
  EXPECT_EQ(banks.peekInt(b, 0), 0x04030201);
  // An int may start at any byte. From offset 1 the bytes are 2, 3, 4 and FF, which make
  // 0xFF040302; its top bit is set, hence the cast to a negative int.
  EXPECT_EQ(banks.peekInt(b, 1), static_cast<int>(0xFF040302));
  EXPECT_EQ(banks.peekInt(b, 4), -1);
  banks.pokeByte(b, 0, 0x1AB);
  EXPECT_EQ(banks.peekByte(b, 0), 0xAB);
  EXPECT_EQ(banks.peekByte(b, 7), 0xFF);

  // An int needs four bytes, so 4 is the last start in a bank of 8, and from 5 to 7 it would hang
  // over the end. Near INT_MAX, adding four to the offset no longer fits an int, so these offsets
  // test the bounds check itself.
  for (const int offset : {-1, 5, 6, 7, 8, INT_MAX, INT_MIN, INT_MAX - 2}) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(banks.peekInt(b, offset), 0);
    banks.pokeInt(b, offset, 0x11111111);
    // A poke that does not fit is dropped whole: at offset 5 not even the three bytes that lie
    // inside are changed.
    EXPECT_EQ(*banks.data(b), (std::vector<std::uint8_t>{0xAB, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF}));
  }
  // A single byte fits up to offset 7, so the first refused one is 8 and not 5 as for ints.
  for (const int offset : {-1, 8, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(offset);
    EXPECT_EQ(banks.peekByte(b, offset), 0);
    banks.pokeByte(b, offset, 9);
    EXPECT_EQ(*banks.data(b), (std::vector<std::uint8_t>{0xAB, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF}));
  }
}

}  // namespace
}  // namespace platform
