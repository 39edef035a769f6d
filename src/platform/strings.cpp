/*
 * Stateless helpers that turn 1-based int positions and counts into the 0-based unsigned ones of
 * std::string, and clamp or return a fixed value where the library would throw or wrap. Text is
 * handled byte by byte, so a multibyte character counts as several and only ASCII letters change
 * case. Number conversions saturate at the int range, and the trigonometry takes degrees.
 */
#include "platform/strings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace platform {

namespace {

// Clamped so that a huge size cannot turn negative when compared with int positions.
int length(const std::string& s) {
  return s.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(s.size());
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

double radians(float degrees) {
  // Reducing first keeps large angles as exact as small ones.
  return std::fmod(static_cast<double>(degrees), 360.0) * (std::numbers::pi / 180.0);
}

}  // namespace

std::string Left(const std::string& s, int n) {
  if (n <= 0) return "";
  return s.substr(0, static_cast<std::size_t>(n));
}

std::string Right(const std::string& s, int n) {
  if (n <= 0) return "";
  // Must come before the subtraction below, which would wrap for n above the size.
  if (n >= length(s)) return s;
  return s.substr(s.size() - static_cast<std::size_t>(n));
}

std::string Mid(const std::string& s, int pos, int count) {
  if (pos < 1) pos = 1;
  if (pos > length(s) || count == 0) return "";
  const std::size_t start = static_cast<std::size_t>(pos) - 1;
  if (count < 0) return s.substr(start);
  return s.substr(start, static_cast<std::size_t>(count));
}

std::string Upper(const std::string& s) {
  std::string r = s;
  for (char& c : r) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return r;
}

std::string Lower(const std::string& s) {
  std::string r = s;
  for (char& c : r) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return r;
}

std::string Trim(const std::string& s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && isBlank(s[b])) ++b;
  while (e > b && isBlank(s[e - 1])) --e;
  // For an all-blank string b has met e, which gives "".
  return s.substr(b, e - b);
}

int Instr(const std::string& s, const std::string& sub, int start) {
  if (start < 1) start = 1;
  // An empty `sub` matches wherever the search starts, up to one past the end: in "abc", start 4
  // gives 4 and start 5 gives 0.
  if (sub.empty()) return start <= length(s) + 1 ? start : 0;
  if (start > length(s)) return 0;
  const std::size_t at = s.find(sub, static_cast<std::size_t>(start) - 1);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

int Len(const std::string& s) {
  return length(s);
}

std::string Chr(int code) {
  // The code wraps to one byte: 256 gives a one-character string holding NUL, not "".
  return std::string(1, static_cast<char>(code & 255));
}

int Asc(const std::string& s) {
  // Unsigned, so bytes above 127 stay positive and cannot be confused with the -1 for "".
  return s.empty() ? -1 : static_cast<unsigned char>(s[0]);
}

std::string Str(int value) {
  return std::to_string(value);
}

int ToInt(const std::string& s) {
  // Tabs are not skipped here, unlike in Trim: "\t5" gives 0.
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  // Accumulated as a magnitude one past INT_MAX at most, so both ends of the range saturate.
  constexpr std::int64_t kLimit = static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1;
  std::int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    // Clamping at each digit keeps the next multiplication within 64 bits however long the number
    // is.
    if (v > kLimit) v = kLimit;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

int RoundToInt(double v) {
  if (std::isnan(v)) return 0;
  // Decided from floor and the fraction alone, so the FPU's rounding mode plays no part.
  double r = std::floor(v);
  const double fraction = v - r;
  // 2.5 floors to 2, even, and stays; 3.5 floors to 3, odd, and becomes 4; -2.5 floors to -3 and
  // becomes -2.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  // Infinities end here too; casting an out-of-range double to int is undefined.
  if (r >= 2147483647.0) return std::numeric_limits<int>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

float Sin(float degrees) {
  return static_cast<float>(std::sin(radians(degrees)));
}

float Cos(float degrees) {
  return static_cast<float>(std::cos(radians(degrees)));
}

}  // namespace platform
