/*
 * Asks getrusage for the process's own peak; Windows builds and a failed call give -1.
 */
#include "platform/processmemory.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace platform {

std::int64_t peakResidentKiB() {
#ifdef _WIN32
  return -1;
#else
  rusage u{};
  if (getrusage(RUSAGE_SELF, &u) != 0) return -1;
  return u.ru_maxrss;  // KiB on Linux
#endif
}

}  // namespace platform
