#include "platform/tempfolder.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <stdlib.h>
#endif

namespace platform {

std::filesystem::path makeTempFolder(const std::filesystem::path& base, const std::string& prefix) {
#ifndef _WIN32
  std::string pattern = (base / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
#else
  // Creating a folder fails when the name is taken, so a taken name is only tried again.
  auto n =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 1000; ++attempt, n = n * 6364136223846793005ull + 1) {
    char name[16];
    std::snprintf(name, sizeof name, "%06llx", (n >> 20) & 0xffffffull);
    const std::filesystem::path p = base / (prefix + "-" + name);
    std::error_code ec;
    if (std::filesystem::create_directory(p, ec)) return p;
    if (ec) return {};
  }
  return {};
#endif
}

}  // namespace platform
