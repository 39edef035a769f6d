/*
 * Turns text into values strictly: a number must fill its whole string, so "+5", " 5" and "5x" are
 * refused, and a movie's error message names its path.
 */
#include "app/sim/args.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace sim {

bool parseCount(const std::string& s, std::int64_t& v) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() && v >= 0;
}

// An empty string succeeds and adds nothing; "3,,5" fails on its empty field, with the 3 already
// in `out`.
bool parseNumberList(const std::string& s, std::int64_t lowest, std::set<std::int64_t>& out) {
  std::stringstream list(s);
  for (std::string f; std::getline(list, f, ',');) {
    std::int64_t n = 0;
    if (!parseCount(f, n) || n < lowest) return false;
    out.insert(n);
  }
  return true;
}

bool readMovieFile(const std::string& path, std::vector<platform::MovieEvent>& out,
                   std::string& why) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = "cannot read the movie " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string parseWhy;
  if (!platform::parseMovie(text.str(), out, parseWhy)) {
    why = path + ": " + parseWhy;
    return false;
  }
  return true;
}

}  // namespace sim
