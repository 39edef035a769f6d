// Reading the command-line values of sandkeep-sim and of the tools built on it (sk-soak,
// sk-routefind, sk-routesearch, sk-replaycheck): whole numbers, lists of frame or tick numbers,
// and the files a run reads.
#pragma once

#include <cstdint>
#include <limits>
#include <ostream>
#include <set>
#include <string>

namespace sim {

inline constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// A whole decimal number from `lowest` to `highest`: digits only, no sign, no spaces, nothing
// after it ("12abc", "1e3", "-5", "" and anything beyond the range are refused).
bool parseWholeNumber(const std::string& s, std::int64_t lowest, std::int64_t highest,
                      std::int64_t& v);
// A whole number from 0 up to the int64 range.
bool parseCount(const std::string& s, std::int64_t& v);
// Whole numbers separated by commas, each at least `lowest`.
bool parseNumberList(const std::string& s, std::int64_t lowest, std::set<std::int64_t>& out);
// The value of the number option `option` of the tool `tool`, from `lowest` to `highest`: true
// with it in `into`, or false after telling `err` what is wrong, then the tool's `usage`:
// "sk-routesearch: --ticks takes a whole number from 1 to 2147483647, not "-5"".
bool numberOption(const std::string& tool, const std::string& usage, const std::string& option,
                  const std::string& value, std::int64_t lowest, std::int64_t highest,
                  std::int64_t& into, std::ostream& err);

}  // namespace sim
