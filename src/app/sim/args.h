// Reading the headless driver's command-line values: counts, lists of frame or tick numbers, and
// movie files, each with the message that says what is wrong.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/movie.h"

namespace sim {

// A whole non-negative decimal number.
bool parseCount(const std::string& s, std::int64_t& v);
// Numbers separated by commas, each at least `lowest`.
bool parseNumberList(const std::string& s, std::int64_t lowest, std::set<std::int64_t>& out);
// Reads and parses a movie file; on failure `why` says what is wrong.
bool readMovieFile(const std::string& path, std::vector<platform::MovieEvent>& out,
                   std::string& why);

}  // namespace sim
