// The host file system of Windows: the machine's own drive letters, and files replaced with
// ReplaceFileW / MoveFileExW once their bytes are flushed.
#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <system_error>

#include "platform/hostfs.h"

namespace platform::hostfs {
namespace fs = std::filesystem;

namespace {

// Six letters or digits no other file beside it is likely to have, for a file made with
// CREATE_NEW: the process, the time and the attempt mixed together, so two games seldom pick the
// same one (and CREATE_NEW tells when they do, and the next attempt picks another).
std::wstring freshTail(unsigned attempt) {
  static constexpr wchar_t kChars[] =
      L"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  unsigned long long x = (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^
                         GetTickCount64() ^ (static_cast<unsigned long long>(attempt) << 48);
  std::wstring tail;
  for (int i = 0; i < kTemporaryRandomChars; ++i) {
    // A round of splitmix64 per letter spreads every input bit over all of them.
    x += 0x9E3779B97F4A7C15ull;
    unsigned long long z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    tail += kChars[z % 62];
  }
  return tail;
}

// A fresh name of the safe writes' short temporary pattern in `folder` (".sk-XXXXXX").
std::wstring temporaryIn(const std::wstring& folder, unsigned attempt) {
  std::wstring name = folder;
  if (!name.empty() && name.back() != L'\\' && name.back() != L'/') name += L'\\';
  const std::string prefix = kTemporaryPrefix;
  return name + std::wstring(prefix.begin(), prefix.end()) + freshTail(attempt);
}

WriteError errorOf(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return WriteError::DiskFull;
    case ERROR_FILENAME_EXCED_RANGE:
      return WriteError::NameTooLong;
    default:
      return WriteError::NotWritable;
  }
}

}  // namespace

std::map<char, std::string> defaultDrives() {
  std::map<char, std::string> drives;
  const DWORD present = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if ((present & (DWORD{1} << i)) == 0) continue;
    const char letter = static_cast<char>('A' + i);
    drives[letter] = std::string(1, letter) + ":/";
  }
  // A machine that reports no drives at all still has the one the program runs from.
  if (drives.empty()) drives['C'] = "C:/";
  return drives;
}

std::string absolute(const fs::path& p) {
  std::error_code ec;
  const fs::path full = p.empty() ? fs::current_path(ec) : fs::absolute(p, ec);
  std::string s;
  try {
    s = full.lexically_normal().generic_string();
  } catch (const std::exception&) {
    return "";
  }
  if (s.size() >= 2 && s[1] == ':' && s[0] >= 'a' && s[0] <= 'z')
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

WriteError replaceFile(const std::string& host, const std::uint8_t* bytes, std::size_t count,
                       std::size_t writable, WriteError shortfall) {
  const std::wstring target = fs::path(host).wstring();
  const std::wstring folder = fs::path(host).parent_path().wstring();
  // A read-only file is one the player protected: it is not replaced, and the write fails.
  const DWORD old = GetFileAttributesW(target.c_str());
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  if (exists && (old & FILE_ATTRIBUTE_DIRECTORY) != 0) return WriteError::FolderInTheWay;
  if (exists && (old & FILE_ATTRIBUTE_READONLY) != 0) return WriteError::NotWritable;
  // A short name of our own in the target's folder, whatever the target's length.
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = temporaryIn(folder, attempt);
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
      return errorOf(GetLastError());
  }
  if (file == INVALID_HANDLE_VALUE) return WriteError::NotWritable;

  WriteError error = WriteError::NoError;
  auto fail = [&error](WriteError e) {
    if (error == WriteError::NoError) error = e;
  };
  const std::size_t allowed = writable < count ? writable : count;
  for (std::size_t done = 0; error == WriteError::NoError && done < allowed;) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(allowed - done, 1u << 30));
    DWORD wrote = 0;
    if (WriteFile(file, bytes + done, chunk, &wrote, nullptr) == 0)
      fail(errorOf(GetLastError()));
    else if (wrote == 0)
      fail(WriteError::DiskFull);
    done += wrote;
  }
  if (allowed < count) fail(shortfall);
  // The bytes must be on the disk before the new file takes the old one's name, or a power cut
  // right after could leave an empty file where the good one was.
  if (error == WriteError::NoError && FlushFileBuffers(file) == 0) fail(errorOf(GetLastError()));
  if (CloseHandle(file) == 0) fail(errorOf(GetLastError()));
  if (error == WriteError::NoError && exists) {
    // The new file looks like the old one (hidden, say) whatever the replacing below keeps.
    const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept != 0) SetFileAttributesW(temporary.c_str(), kept);
  }
  if (error == WriteError::NoError) {
    // An existing file is replaced by ReplaceFileW, which keeps its security and swaps the
    // names in one step; a new one simply takes its name. Either way no moment exists at which
    // neither the old file nor the whole new one is there.
    bool ok = false;
    if (exists) {
      ok = ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                        nullptr, nullptr) != 0;
      // Some file systems (network shares, some virtual drives) cannot replace; a rename over
      // the old file is the same single step there.
      if (!ok && GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        ok = MoveFileExW(temporary.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    } else {
      ok = MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!ok) fail(errorOf(GetLastError()));
  }
  if (error != WriteError::NoError) DeleteFileW(temporary.c_str());
  return error;
}

std::string makeScratchFolder() {
  wchar_t base[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, base);
  if (n == 0 || n > MAX_PATH) return "";
  // The user's temporary folder is the user's own; a folder in it is made only once a fresh name
  // is found.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::wstring folder = std::wstring(base) + L"sandkeep-" + freshTail(attempt);
    if (CreateDirectoryW(folder.c_str(), nullptr) != 0) return hostfs::absolute(fs::path(folder));
    if (GetLastError() != ERROR_ALREADY_EXISTS) return "";
  }
  return "";
}

std::string executableFolder() {
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
    if (n == 0) return "";
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  return hostfs::absolute(fs::path(exe).parent_path());
}

std::string userDataFolder() {
  PWSTR roaming = nullptr;
  const HRESULT found = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming);
  std::string folder;
  if (SUCCEEDED(found) && roaming != nullptr)
    folder = hostfs::absolute(fs::path(roaming) / L"Sandkeep Ruzo");
  CoTaskMemFree(roaming);
  return folder;
}

WriteError probeFolder(const std::string& host) {
  // The attributes alone do not tell (an access list, a full disk): a real file of the temporary
  // pattern is made, written, flushed and removed again.
  const std::wstring folder = fs::path(host).wstring();
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::wstring probe = temporaryIn(folder, attempt);
    const HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return errorOf(GetLastError());
    }
    DWORD written = 0;
    WriteError error = WriteError::NoError;
    if (WriteFile(h, "", 1, &written, nullptr) == 0 || written != 1)
      error = errorOf(GetLastError());
    if (error == WriteError::NoError && FlushFileBuffers(h) == 0) error = errorOf(GetLastError());
    if (CloseHandle(h) == 0 && error == WriteError::NoError) error = errorOf(GetLastError());
    return error;
  }
  return WriteError::NotWritable;
}

}  // namespace platform::hostfs

#endif
