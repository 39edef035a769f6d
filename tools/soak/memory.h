// How much memory the process holds: the resident set the kernel reports, and the bytes of the
// heap in use as the allocator counts them.
#pragma once

#include <cstdint>

namespace soak {

// Resident set in KiB, from /proc/self/statm; -1 when it cannot be read.
std::int64_t residentKiB();
// Heap bytes in use (glibc's count, or the address sanitizer's own); -1 where neither is there.
std::int64_t heapBytes();
// False under the address sanitizer: its quarantine keeps freed memory (up to 256 MB) resident
// on purpose, so the resident set grows for a long while without any leak.
bool residentSetIsTelling();

}  // namespace soak
