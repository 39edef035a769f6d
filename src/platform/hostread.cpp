#include "platform/hostread.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

bool readHostFile(const std::string& path, std::uintmax_t limit, const std::string& what,
                  std::string& bytes, std::string& why) {
  bytes.clear();
  const std::string named = "the " + what + " " + path;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) {
    why = named + " does not exist";
    return false;
  }
  if (ec) {
    why = named + " cannot be read (" + ec.message() + ")";
    return false;
  }
  if (status.type() == fs::file_type::directory) {
    why = named + " is a folder, not a file";
    return false;
  }
  // A device or a pipe has no end to read to (/dev/zero) or blocks until someone writes.
  if (status.type() != fs::file_type::regular) {
    why = named + " is not an ordinary file";
    return false;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (!ec && size > limit) {
    why = named + " is too large: " + std::to_string(size) + " bytes, where a " + what +
          " takes at most " + std::to_string(limit);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = named + " cannot be read";
    return false;
  }
  // The size is checked again as the bytes come: the file may have grown since it was looked at.
  char chunk[65536];
  while (in) {
    in.read(chunk, sizeof chunk);
    bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > limit) {
      bytes.clear();
      why = named + " is too large: more than " + std::to_string(limit) + " bytes, where a " +
            what + " takes at most " + std::to_string(limit);
      return false;
    }
  }
  if (in.bad()) {
    bytes.clear();
    why = named + " cannot be read";
    return false;
  }
  return true;
}

}  // namespace platform
