// The file layer on Windows: the machine's own drive letters, real folders, and safe writes that
// replace a file in one step. Runs under Wine in the Windows tests (windows.files).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/playerfolder.h"

namespace {
namespace fs = std::filesystem;

// A fresh folder in the user's temporary folder, removed with everything in it afterwards.
class TempFolder {
 public:
  // create_directory returns false when the name is already taken, so the loop moves on to the
  // next number. The process id keeps runs going on at the same time apart. Any other failure
  // throws, so a missing temporary folder ends the loop instead of spinning it forever.
  TempFolder() {
    for (int i = 0;; ++i) {
      path_ = fs::temp_directory_path() /
              ("sk-files-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(i));
      if (fs::create_directory(path_)) break;
    }
  }
  // The error code overload keeps the destructor from throwing. Tests declare this object before
  // their FileSystem, so the FileSystem is destroyed first and the folder goes after it.
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The game's spelling of a Windows path: backslashes, an upper-case drive letter.
std::string gameSpelling(const fs::path& p) {
  // Both steps work on the text of the path, so the path need not exist. With the loop below,
  // c:/a/../b becomes C:\b. Only the drive letter changes case.
  std::string s = fs::absolute(p).lexically_normal().string();
  for (char& c : s)
    if (c == '/') c = '\\';
  if (s.size() >= 2 && s[1] == ':') s[0] = static_cast<char>(std::toupper(s[0]));
  return s;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// A file that cannot be opened gives an empty string, the same as an empty file, so a test that
// cares about the difference must check existence itself.
std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The iterator skips "." and ".." and promises no order, so comparing the result with a fixed list
// is sound only for a single name.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  return names;
}

// Reads through the file layer, not the real folder, so tests see the names the game would see. An
// empty name ends the walk. A folder that does not open gives an empty list and has no handle to
// close.
std::vector<std::string> listing(platform::FileSystem& files, const std::string& folder) {
  std::vector<std::string> names;
  const platform::Dir d = files.readDir(folder);
  if (d == 0) return names;
  for (std::string n = files.nextFile(d); !n.empty(); n = files.nextFile(d)) names.push_back(n);
  files.closeDir(d);
  return names;
}

TEST(WindowsFiles, EveryDriveLetterOfTheMachineIsADriveAndNoOtherIs) {
  platform::FileSystem files(platform::hostCurrentFolder());
  const DWORD present = GetLogicalDrives();
  int fixed = 0;
  for (int i = 0; i < 26; ++i) {
    const std::string root = std::string(1, static_cast<char>('A' + i)) + ":\\";
    // Bit 0 stands for A, bit 1 for B and bit 2 for C, so i = 2 tests the bit for "C:\".
    if ((present & (DWORD{1} << i)) == 0) {
      // fileType gives 0 where nothing is found, 1 for a file and 2 for a folder.
      EXPECT_EQ(files.fileType(root), 0) << root;
      EXPECT_EQ(files.readDir(root), 0) << root;
    } else if (GetDriveTypeA(root.c_str()) == DRIVE_FIXED) {
      // Only fixed drives are looked into. Other drives, such as a disc drive with no disc in it,
      // may be present and still have nothing to list.
      ++fixed;
      EXPECT_EQ(files.fileType(root), 2) << root;
      // A drive root lists its own entries, without "." and "..".
      const std::vector<std::string> names = listing(files, root);
      EXPECT_FALSE(names.empty()) << root;
      EXPECT_NE(names.front(), ".") << root;
    }
  }
  // Without this the test would pass having examined no drive at all.
  EXPECT_GT(fixed, 0);
}

TEST(WindowsFiles, DriveCIsTheMachinesDriveC) {
  platform::FileSystem files(platform::hostCurrentFolder());
  char windows[MAX_PATH];
  ASSERT_GT(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
  // The Windows folder (C:\windows, of any letter case) is found from the game's side too.
  EXPECT_EQ(files.fileType(windows), 2) << windows;
  EXPECT_EQ(files.fileType(std::string(windows) + "\\SYSTEM32\\KERNEL32.DLL"), 1);
}

TEST(WindowsFiles, TheCurrentFolderIsTheRealFolderInTheGamesSpelling) {
  TempFolder t;
  platform::FileSystem files(t.path().string());
  // currentDir ends in a backslash, which is why it is added here and why a file name can be
  // appended to it directly below.
  EXPECT_EQ(files.currentDir(), gameSpelling(t.path()) + "\\");

  ASSERT_TRUE(files.writeAllSafely("Played.Bin", {1, 0, 1}));
  // The length is given because the middle byte is zero: without it the expected string would stop
  // after one byte.
  EXPECT_EQ(contentOf(t.path() / "Played.Bin"), std::string("\1\0\1", 3));
  // The same file through its absolute name and through another letter case.
  EXPECT_EQ(files.fileType(gameSpelling(t.path()) + "\\PLAYED.BIN"), 1);
  EXPECT_EQ(files.fileSize(files.currentDir() + "played.bin"), 3);

  ASSERT_TRUE(files.createDir("PlayerLevels"));
  EXPECT_TRUE(fs::is_directory(t.path() / "PlayerLevels"));
  ASSERT_TRUE(files.changeDir("PlayerLevels"));
  EXPECT_EQ(files.currentDir(), gameSpelling(t.path() / "PlayerLevels") + "\\");
  // Unlike a drive root, an empty subfolder still lists these two entries, in this order.
  EXPECT_EQ(listing(files, files.currentDir()), (std::vector<std::string>{".", ".."}));
}

TEST(WindowsFiles, ASafeWriteReplacesTheOldFileWholeAndLeavesNothingBeside) {
  TempFolder t;
  platform::FileSystem files(t.path().string());
  // The temporary stream closes at the end of the statement, so the file is complete and no longer
  // open when it is replaced. The old text is longer on purpose: writing over it in place without
  // cutting it short would leave "new bytes".
  std::ofstream(t.path() / "dkeys.cfg", std::ios::binary) << "old bytes";
  ASSERT_TRUE(files.writeAllSafely("dkeys.cfg", bytesOf("new")));
  EXPECT_EQ(contentOf(t.path() / "dkeys.cfg"), "new");
  EXPECT_EQ(namesIn(t.path()), (std::vector<std::string>{"dkeys.cfg"}));
  // A new file, and an empty one.
  ASSERT_TRUE(files.writeAllSafely("empty.sol", {}));
  EXPECT_TRUE(fs::exists(t.path() / "empty.sol"));
  EXPECT_EQ(fs::file_size(t.path() / "empty.sol"), 0u);
}

TEST(WindowsFiles, ASafeWriteKeepsTheOldFilesAttributes) {
  TempFolder t;
  platform::FileSystem files(t.path().string());
  const fs::path target = t.path() / "prefs.ini";
  std::ofstream(target, std::ios::binary) << "1";
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(files.writeAllSafely("prefs.ini", bytesOf("2")));
  EXPECT_EQ(contentOf(target), "2");
  EXPECT_NE(GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// The cases where a write cannot finish: each fails, keeps the old file's bytes and leaves no
// new file behind.
TEST(WindowsFiles, AFailedSafeWriteKeepsTheOldFile) {
  enum class Fault { DiskFullPartWay, FileHeldOpenElsewhere, FileReadOnly };
  for (const Fault fault :
       {Fault::DiskFullPartWay, Fault::FileHeldOpenElsewhere, Fault::FileReadOnly}) {
    SCOPED_TRACE(static_cast<int>(fault));
    // Folder, file layer and target are made anew in each round, so one fault cannot carry over
    // into the next.
    TempFolder t;
    platform::FileSystem files(t.path().string());
    const fs::path target = t.path() / "LEVEL.SOL";
    std::ofstream(target, std::ios::binary) << "the good copy";
    HANDLE held = INVALID_HANDLE_VALUE;
    switch (fault) {
      case Fault::DiskFullPartWay:
        files.failWritesAfter(4);
        break;
      case Fault::FileHeldOpenElsewhere:
        // Another program has it open and shares nothing: no one may replace it meanwhile.
        held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        break;
      case Fault::FileReadOnly:
        ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
        break;
    }
    EXPECT_FALSE(files.writeAllSafely("level.sol", bytesOf("a longer new copy")));
    // The handle shares nothing, so it must be closed before contentOf can open the file;
    // otherwise the text would read as empty.
    if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
    // Clears the read-only mark, which could keep the temporary folder from being removed.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(contentOf(target), "the good copy");
    EXPECT_EQ(namesIn(t.path()), (std::vector<std::string>{"LEVEL.SOL"}));
  }
}

TEST(WindowsFiles, ANameTheCodePageCannotSpellIsLeftOutOfListings) {
  TempFolder t;
  std::ofstream(t.path() / "LEVEL1.TXT") << "1";
  // A name in Chinese, which no Western code page holds.
  const fs::path odd = t.path() / fs::path(L"\u4e2d\u6587.txt");
  HANDLE h = CreateFileW(odd.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  platform::FileSystem files(t.path().string());
  const std::vector<std::string> names = listing(files, files.currentDir());
  EXPECT_NE(std::find(names.begin(), names.end(), "LEVEL1.TXT"), names.end());
  // Where the active code page is UTF-8 the Chinese name can be spelled, so the count is checked
  // only for other code pages.
  if (GetACP() != CP_UTF8) {
    EXPECT_EQ(names.size(), 3u);  // ".", ".." and LEVEL1.TXT
  }
  EXPECT_EQ(files.fileType("level1.txt"), 1);
}

TEST(WindowsFiles, TheScratchFolderIsTheUsersAndGoesWithTheFileLayer) {
  // Declared outside the block so that the path outlives the file layer and can be checked once
  // that is gone.
  std::string host;
  {
    TempFolder t;
    platform::FileSystem files(t.path().string());
    const std::string scratch = files.scratchFolder();
    ASSERT_FALSE(scratch.empty());
    EXPECT_EQ(scratch.back(), '\\');
    host = files.resolve(scratch);
    const std::string temp = gameSpelling(fs::temp_directory_path());
    // Searching backwards from position 0 can match only at the start, so this checks that scratch
    // begins with temp.
    EXPECT_EQ(scratch.rfind(temp, 0), 0u) << scratch << " is not in " << temp;
    // Leaves a file inside, so the final check covers removing a scratch folder that is not empty.
    ASSERT_TRUE(files.writeAllSafely(scratch + "TMP1", bytesOf("x")));
    EXPECT_TRUE(fs::exists(fs::path(host) / "TMP1"));
  }
  EXPECT_FALSE(fs::exists(host));
}

TEST(WindowsFiles, TheProgramsFolderIsTheFolderOfTheExe) {
  // The program may have been started by a relative name, so it is made absolute first. Both sides
  // go through gameSpelling, which evens out slashes and the drive letter's case.
  EXPECT_EQ(gameSpelling(platform::hostExecutableFolder()),
            gameSpelling(fs::absolute(__argv[0]).parent_path()));
}

TEST(WindowsFiles, ThePlayersOwnFolderIsSandkeepRuzoInTheRoamingApplicationData) {
  const char* appdata = std::getenv("APPDATA");
  ASSERT_NE(appdata, nullptr);
  const std::string own = platform::hostUserDataFolder();
  // Only the spelling is compared; the folder itself need not exist.
  EXPECT_EQ(gameSpelling(own), gameSpelling(fs::path(appdata) / "Sandkeep Ruzo"));
  TempFolder t;
  EXPECT_TRUE(platform::hostFolderWritable(t.path().string()));
  // A missing folder counts as not writable, and the check below also shows that asking did not
  // create it.
  EXPECT_FALSE(platform::hostFolderWritable((t.path() / "no such folder").string()));
  // Nothing is left behind by the probe.
  EXPECT_TRUE(fs::is_empty(t.path()));
}

}  // namespace
