// The entry point of one libFuzzer program; SANDKEEP_FUZZ_TARGET names its harness function
// (fuzz/CMakeLists.txt builds one program per harness).
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::SANDKEEP_FUZZ_TARGET(data, size);
}
