#include "memory.h"

#include <unistd.h>

#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define SK_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SK_SOAK_SANITIZED 1
#endif
#endif

#if defined(SK_SOAK_SANITIZED)
#include <cstddef>
// The sanitizer runtime's count of the bytes handed out and not yet freed (gcc ships no header
// for it; the runtime of gcc and of clang both have it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace soak {

std::int64_t residentKiB() {
  std::ifstream in("/proc/self/statm");
  std::int64_t size = 0, resident = 0;
  if (!(in >> size >> resident)) return -1;
  const long page = ::sysconf(_SC_PAGESIZE);
  return resident * (page > 0 ? page : 4096) / 1024;
}

std::int64_t heapBytes() {
#if defined(SK_SOAK_SANITIZED)
  return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(__GLIBC__)
  const struct mallinfo2 m = ::mallinfo2();
  return static_cast<std::int64_t>(m.uordblks + m.hblkhd);
#else
  return -1;
#endif
}

bool residentSetIsTelling() {
#if defined(SK_SOAK_SANITIZED)
  return false;
#else
  return true;
#endif
}

}  // namespace soak
