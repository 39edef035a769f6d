// The host file system of Linux and other POSIX systems.
#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

namespace {

WriteError errorOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return WriteError::DiskFull;
    case ENAMETOOLONG:
      return WriteError::NameTooLong;
    case EISDIR:
      return WriteError::FolderInTheWay;
    default:
      return WriteError::NotWritable;
  }
}

// The folder a host path lies in, "." for a bare name.
std::string folderOf(const std::string& host) {
  const std::string folder = fs::path(host).parent_path().string();
  return folder.empty() ? "." : folder;
}

// A fresh file of the short temporary pattern in `folder`, private to this user; -1 and errno
// when none can be made.
int makeTemporary(const std::string& folder, std::string& name) {
  name = withoutTrailingSlash(folder);
  if (name != "/") name += '/';
  name += kTemporaryPrefix;
  name.append(kTemporaryRandomChars, 'X');
  return ::mkstemp(name.data());
}

}  // namespace

WriteError replaceFile(const std::string& host, const std::uint8_t* bytes, std::size_t count,
                       std::size_t writable, WriteError shortfall) {
  // A fresh short name in the target's folder, so the write never touches another file (a level
  // the player named "abc.new", say) and a target whose name is as long as the folder allows can
  // be written too. Not a "TMP" name: those belong to the copies extracted from the paks.
  const std::string folder = folderOf(host);
  std::string temporary;
  const int fd = makeTemporary(folder, temporary);
  if (fd < 0) return errorOf(errno);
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
  WriteError error = WriteError::NoError;
  auto fail = [&error](WriteError e) {
    if (error == WriteError::NoError) error = e;
  };
  if (::fchmod(fd, mode) != 0) fail(errorOf(errno));

  const std::size_t allowed = writable < count ? writable : count;
  for (std::size_t done = 0; error == WriteError::NoError && done < allowed;) {
    const ssize_t n = ::write(fd, bytes + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      fail(n < 0 ? errorOf(errno) : WriteError::DiskFull);
    else
      done += static_cast<std::size_t>(n);
  }
  if (allowed < count) fail(shortfall);
  // The bytes must be on the disk before the new name replaces the old file, or a power cut
  // right after the rename could leave an empty file where the good one was. A disk that fills
  // up may only say so here, or at the close.
  if (error == WriteError::NoError && ::fsync(fd) != 0) fail(errorOf(errno));
  if (::close(fd) != 0) fail(errorOf(errno));
  if (error == WriteError::NoError && ::rename(temporary.c_str(), host.c_str()) != 0)
    fail(errorOf(errno));
  if (error != WriteError::NoError) {
    ::unlink(temporary.c_str());
    return error;
  }
  // And the rename itself is made lasting by syncing the folder that holds both names.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return WriteError::NoError;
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

WriteError probeFolder(const std::string& host) {
  // The permission bits alone do not tell: a read-only mount, a full disk or an access list
  // may refuse what they allow. A real file of the temporary pattern is made, written, flushed
  // (a disk that is full may only say so then) and removed again.
  std::string probe;
  const int fd = makeTemporary(host, probe);
  if (fd < 0) return errorOf(errno);
  WriteError error = WriteError::NoError;
  if (::write(fd, "", 1) != 1) error = errorOf(errno);
  if (error == WriteError::NoError && ::fsync(fd) != 0) error = errorOf(errno);
  if (::close(fd) != 0 && error == WriteError::NoError) error = errorOf(errno);
  ::unlink(probe.c_str());
  return error;
}

}  // namespace platform::hostfs

#endif
