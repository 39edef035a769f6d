// The memory the process has held at its peak, for tools that report what their work cost.
#pragma once

#include <cstdint>

namespace platform {

// The peak resident set in KiB so far; -1 where the system does not tell.
std::int64_t peakResidentKiB();

}  // namespace platform
