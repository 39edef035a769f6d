// The host file system of Linux and other POSIX systems.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/hostfs.h"

namespace platform::hostfs {
namespace fs = std::filesystem;

std::map<char, std::string> defaultDrives() {
  return {{'C', "/"}};
}

std::string absolute(const fs::path& p) {
  std::error_code ec;
  const fs::path full = p.empty() ? fs::current_path(ec) : fs::absolute(p, ec);
  return full.lexically_normal().string();
}

bool replaceFile(const std::string& host, const std::uint8_t* bytes, std::size_t count,
                 std::size_t writable) {
  // A fresh name beside the target, so the write never touches another file (a level the player
  // named "abc.new", say). Not a "TMP" name: those belong to the copies extracted from the paks.
  std::string temporary = host + ".sk-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  // mkstemp keeps the file private; the finished file gets the old file's permissions, or those
  // a new file would have.
  struct stat old {};
  mode_t mode = 0;
  if (::stat(host.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = ::fchmod(fd, mode) == 0;

  const std::size_t allowed = writable < count ? writable : count;
  ok = allowed == count && ok;
  for (std::size_t done = 0; ok && done < allowed;) {
    const ssize_t n = ::write(fd, bytes + done, allowed - done);
    if (n <= 0)
      ok = false;
    else
      done += static_cast<std::size_t>(n);
  }
  // The bytes must be on the disk before the new name replaces the old file, or a power cut
  // right after the rename could leave an empty file where the good one was.
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  std::error_code ec;
  if (ok) {
    fs::rename(temporary, host, ec);
    ok = !ec;
  }
  if (!ok) {
    fs::remove(temporary, ec);
    return false;
  }
  // And the rename itself is made lasting by syncing the folder that holds both names.
  const std::string folder = fs::path(host).parent_path().string();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

std::string makeScratchFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string folder = (base != nullptr && *base == '/') ? base : "/tmp";
  if (folder.back() != '/') folder += '/';
  folder += "sandkeep-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) return "";
  return folder;
}

std::string executableFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

std::string userDataFolder() {
  // Relative paths in XDG_DATA_HOME are to be ignored, as the base directory rules say.
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return withoutTrailingSlash(data) + "/sandkeep-ruzo";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return "";
  return withoutTrailingSlash(home) + "/.local/share/sandkeep-ruzo";
}

bool folderWritable(const std::string& host) {
  // The permission bits alone do not tell: a read-only mount, a full disk or an access list
  // may refuse what they allow. A real file is made and removed again.
  std::string probe = withoutTrailingSlash(host) + "/.sk-write-XXXXXX";
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  const bool written = ::write(fd, "", 1) == 1;
  const bool closed = ::close(fd) == 0;
  ::unlink(probe.c_str());
  return written && closed;
}

}  // namespace platform::hostfs

#endif
