/*
 * Turns option text into checked numbers. The other parsers here all rest on parseWholeNumber,
 * which writes its result only on success, so a refused value leaves the caller's own standing.
 * The list parser adds to its set as it goes, so a refusal can leave it partly filled.
 */
#include "app/sim/args.h"

#include <charconv>
#include <sstream>

namespace sim {

bool parseWholeNumber(const std::string& s, std::int64_t lowest, std::int64_t highest,
                      std::int64_t& v) {
  if (s.empty() || s[0] < '0' || s[0] > '9') return false;  // from_chars would take a '-'
  std::int64_t n = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  // from_chars stops at the first character that is no digit: "12abc" gives 12 with p short of the
  // end, and is refused.
  if (ec != std::errc() || p != s.data() + s.size() || n < lowest || n > highest) return false;
  v = n;
  return true;
}

bool parseCount(const std::string& s, std::int64_t& v) {
  return parseWholeNumber(s, 0, std::numeric_limits<std::int64_t>::max(), v);
}

bool parseNumberList(const std::string& s, std::int64_t lowest, std::set<std::int64_t>& out) {
  std::stringstream list(s);
  // "1,,2" fails on its empty field, but getline yields nothing after a last comma, so "1,2,"
  // passes.
  for (std::string f; std::getline(list, f, ',');) {
    std::int64_t n = 0;
    if (!parseWholeNumber(f, lowest, std::numeric_limits<std::int64_t>::max(), n)) return false;
    out.insert(n);
  }
  return true;
}

bool numberOption(const std::string& tool, const std::string& usage, const std::string& option,
                  const std::string& value, std::int64_t lowest, std::int64_t highest,
                  std::int64_t& into, std::ostream& err) {
  if (parseWholeNumber(value, lowest, highest, into)) return true;
  err << tool << ": " << option << " takes a whole number from " << lowest << " to " << highest
      << ", not \"" << value << "\"\n"
      << usage;
  return false;
}

}  // namespace sim
