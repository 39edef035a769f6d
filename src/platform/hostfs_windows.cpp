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

// A name no other file beside `base` has yet, for a file made with CREATE_NEW: the process, the
// time and a counter, so two games or two writes never pick the same one.
std::wstring freshName(const std::wstring& base, unsigned attempt) {
  wchar_t tail[64];
  swprintf(tail, 64, L".sk-%lx-%llx-%x", GetCurrentProcessId(),
           static_cast<unsigned long long>(GetTickCount64()), attempt);
  return base + tail;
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

bool replaceFile(const std::string& host, const std::uint8_t* bytes, std::size_t count,
                 std::size_t writable) {
  const std::wstring target = fs::path(host).wstring();
  // A read-only file is one the player protected: it is not replaced, and the write fails.
  const DWORD old = GetFileAttributesW(target.c_str());
  const bool exists = old != INVALID_FILE_ATTRIBUTES;
  if (exists && (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) return false;
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (unsigned attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = freshName(target, attempt);
    file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (file == INVALID_HANDLE_VALUE) return false;

  const std::size_t allowed = writable < count ? writable : count;
  bool ok = allowed == count;
  for (std::size_t done = 0; ok && done < allowed;) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(allowed - done, 1u << 30));
    DWORD wrote = 0;
    ok = WriteFile(file, bytes + done, chunk, &wrote, nullptr) != 0 && wrote > 0;
    done += wrote;
  }
  // The bytes must be on the disk before the new file takes the old one's name, or a power cut
  // right after could leave an empty file where the good one was.
  ok = ok && FlushFileBuffers(file) != 0;
  ok = CloseHandle(file) != 0 && ok;
  if (ok && exists) {
    // The new file looks like the old one (hidden, say) whatever the replacing below keeps.
    const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                              FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept != 0) SetFileAttributesW(temporary.c_str(), kept);
  }
  if (ok) {
    // An existing file is replaced by ReplaceFileW, which keeps its security and swaps the
    // names in one step; a new one simply takes its name. Either way no moment exists at which
    // neither the old file nor the whole new one is there.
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
  }
  if (!ok) DeleteFileW(temporary.c_str());
  return ok;
}

std::string makeScratchFolder() {
  wchar_t base[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, base);
  if (n == 0 || n > MAX_PATH) return "";
  // The user's temporary folder is the user's own; a folder in it is made only once a fresh name
  // is found.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::wstring folder = freshName(std::wstring(base) + L"sandkeep", attempt);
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

bool folderWritable(const std::string& host) {
  // The attributes alone do not tell (an access list, a full disk): a real file is made, written
  // and removed again.
  const std::wstring base = fs::path(host).wstring() + L"\\.sk-write";
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::wstring probe = freshName(base, attempt);
    const HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return false;
    }
    DWORD written = 0;
    const bool ok = WriteFile(h, "", 1, &written, nullptr) != 0 && written == 1;
    return CloseHandle(h) != 0 && ok;
  }
  return false;
}

}  // namespace platform::hostfs

#endif
