// Every seed input and every input that ever found a fault, run through the same harness
// functions as the fuzzers, so the plain suite (any compiler) keeps them passing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include "targets.h"

namespace fuzz {
// The harness's name in test names and messages.
void PrintTo(const Target& t, std::ostream* os) {
  *os << t.name;
}
}  // namespace fuzz

namespace {
namespace fs = std::filesystem;

std::vector<fs::path> inputs(const fs::path& folder) {
  std::vector<fs::path> found;
  if (!fs::is_directory(folder)) return found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<std::uint8_t> bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class ReaderCorpus : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(ReaderCorpus, EverySeedAndRegressionPasses) {
  const fuzz::Target& t = GetParam();
  const fs::path root = fs::path(SANDKEEP_SOURCE_DIR) / "fuzz";
  const std::vector<fs::path> seeds = inputs(root / "corpus" / t.name);
  ASSERT_FALSE(seeds.empty()) << "no seed inputs for " << t.name;
  std::vector<fs::path> all = seeds;
  for (const fs::path& p : inputs(root / "regressions" / t.name)) all.push_back(p);
  for (const fs::path& p : all) {
    // A failed check aborts the whole program; the name on the error stream says which input.
    std::cerr << t.name << ": " << p.filename().string() << "\n";
    const std::vector<std::uint8_t> bytes = bytesOf(p);
    EXPECT_EQ(t.run(bytes.data(), bytes.size()), 0) << p;
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderCorpus,
                         ::testing::ValuesIn(fuzz::targets().begin(), fuzz::targets().end()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
