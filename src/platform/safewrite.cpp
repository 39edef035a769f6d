/*
 * Puts the outcome of a safe write into words for the player, and tells from a name alone whether
 * a file is a temporary one left by such a write. Both name checks cut off the prefix and hand the
 * rest to the tail matchers, which accept only a complete match. Nothing here touches the disk.
 */
#include "platform/safewrite.h"

#include <cstddef>
#include <string_view>

namespace platform {
namespace {

bool alnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Exactly the random part a temporary name ends in.
bool randomTail(std::string_view s) {
  if (s.size() != static_cast<std::size_t>(kTemporaryRandomChars)) return false;
  for (const char c : s)
    if (!alnum(c)) return false;
  return true;
}

// "P-T-N": three runs of 1..16 lower-case hex digits, as older Windows versions named them.
bool windowsTail(std::string_view s) {
  int runs = 0;
  std::size_t run = 0;
  for (const char c : s) {
    if (c == '-') {
      if (run == 0) return false;
      ++runs;
      run = 0;
    } else if (hex(c) && run < 16) {
      ++run;
    } else {
      return false;
    }
  }
  // The last run has no dash after it, so runs leaves it out: "1a-2b-3c" ends with runs 2 and run
  // 2, while "1a-2b-" ends with run 0 and fails.
  return run > 0 && runs == 2;
}

}  // namespace

std::string writeErrorReason(WriteError e) {
  switch (e) {
    case WriteError::NoError:
      return "";
    case WriteError::DiskFull:
      return "the disk is full";
    case WriteError::NameTooLong:
      return "the name is too long";
    case WriteError::FolderInTheWay:
      return "a folder of that name is in the way";
    case WriteError::NotWritable:
      // Shares the return below the switch, which also answers for a value outside the
      // enumerators.
      break;
  }
  return "the folder cannot be written";
}

std::string unsavednote(const std::string& what, const WriteResult& written) {
  return written ? "" : "Your " + what + " could not be saved: " + written.reason() + ".";
}

bool isWriteLeftover(const std::string& name) {
  const std::string_view n = name;
  const std::string_view prefix = kTemporaryPrefix;
  if (n.starts_with(".sk-write-")) return randomTail(n.substr(10));
  return n.starts_with(prefix) && randomTail(n.substr(prefix.size()));
}

std::string olderWriteLeftoverTarget(const std::string& name) {
  // The target's own name, then ".sk-" and the random part.
  const std::string_view n = name;
  // The last prefix counts, as the target's own name may hold one: "a.sk-b.sk-abc123" gives
  // "a.sk-b".
  const std::size_t at = n.rfind(kTemporaryPrefix);
  if (at == std::string_view::npos || at == 0) return "";
  const std::string_view tail = n.substr(at + std::string_view(kTemporaryPrefix).size());
  return randomTail(tail) || windowsTail(tail) ? name.substr(0, at) : "";
}

}  // namespace platform
