// String and number commands: 1-based positions, clamped counts, and float-to-int rounding.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "platform/strings.h"

namespace platform {
namespace {

// Checks the string, number and angle commands against tables of inputs and expected results. The
// tests share no state: most of them walk a local table and name the failing row through
// SCOPED_TRACE or the streamed message. The rows crowd the edges, such as negative counts,
// positions past the end, INT_MIN and INT_MAX, where a command has to clamp or give an empty, zero
// or limit value.
TEST(Strings, LeftAndRightClampTheCount) {
  struct Case {
    int n;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {-5, "", ""},
      {0, "", ""},
      {1, "a", "e"},
      {3, "abc", "cde"},
      {5, "abcde", "abcde"},
      {6, "abcde", "abcde"},
      {INT_MAX, "abcde", "abcde"},
      {INT_MIN, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(Left("abcde", c.n), c.left);
    EXPECT_EQ(Right("abcde", c.n), c.right);
  }
  EXPECT_EQ(Left("", 3), "");
  EXPECT_EQ(Right("", 3), "");
}

// A negative count takes the rest of the string, so 2, -1 gives "bcde", while a count of zero
// gives nothing. A position below 1 is moved to 1 without shortening the count: 0, 2 still gives
// "ab". The row 2, INT_MAX would overflow if position and count were simply added as ints.
TEST(Strings, MidCountsFromOne) {
  struct Case {
    int pos;
    int count;
    const char* result;
  };
  const Case cases[] = {
      {1, 2, "ab"},     {2, 3, "bcd"},          {4, 10, "de"},        {5, 1, "e"},    {6, 1, ""},
      {0, 2, "ab"},     {-3, 2, "ab"},          {2, -1, "bcde"},      {3, -7, "cde"}, {1, 0, ""},
      {INT_MAX, 1, ""}, {INT_MIN, -1, "abcde"}, {2, INT_MAX, "bcde"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pos) + "," + std::to_string(c.count));
    EXPECT_EQ(Mid("abcde", c.pos, c.count), c.result);
  }
  EXPECT_EQ(Mid("abcde", 3), "cde");
}

// The result is counted from the start of the whole string, not from the start position: "b"
// searched from 3 in "abcabc" is at 5, and 0 means not found. An empty text is found at the start
// position itself, up to one past the end, so in "abc" start 4 gives 4 and start 5 gives 0.
TEST(Strings, InstrFindsFromAStartPosition) {
  struct Case {
    const char* s;
    const char* sub;
    int start;
    int at;
  };
  const Case cases[] = {
      {"abcabc", "b", 1, 2},  {"abcabc", "b", 3, 5},  {"abcabc", "b", 6, 0},
      {"abcabc", "bc", 2, 2}, {"abcabc", "ca", 1, 3}, {"abcabc", "x", 1, 0},
      {"abcabc", "b", 0, 2},  {"abcabc", "b", -9, 2}, {"abcabc", "abcabcd", 1, 0},
      {"abc", "", 1, 1},      {"abc", "", 4, 4},      {"abc", "", 5, 0},
      {"", "", 1, 1},         {"", "a", 1, 0},        {"abc", "c", INT_MAX, 0},
      {"a,b", ",", 1, 2},     {"Abc", "a", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.s) + " / " + c.sub + " / " + std::to_string(c.start));
    EXPECT_EQ(Instr(c.s, c.sub, c.start), c.at);
  }
  EXPECT_EQ(Instr("abcabc", "c"), 3);
}

TEST(Strings, CaseAndTrimTouchOnlyAscii) {
  EXPECT_EQ(Upper("level 7.map"), "LEVEL 7.MAP");
  EXPECT_EQ(Lower("TMPTITLE.JPG"), "tmptitle.jpg");
  // The signs @, [, ` and { stand directly beside the letter ranges in ASCII, so a range off by
  // one would change them.
  EXPECT_EQ(Upper("\xE9z@[`{"), "\xE9Z@[`{");
  EXPECT_EQ(Lower("\xC9Z@[`{"), "\xC9z@[`{");
  // Only spaces and tabs are trimmed; a newline stays.
  const std::pair<const char*, const char*> trims[] = {
      {"  a b  ", "a b"}, {"\ta\t", "a"}, {" \t \t", ""}, {"", ""}, {"x", "x"}, {"\na\n", "\na\n"},
  };
  for (const auto& [in, out] : trims) EXPECT_EQ(Trim(in), out) << '"' << in << '"';
}

TEST(Strings, CharacterCodesAreBytes) {
  EXPECT_EQ(Chr(65), "A");
  // Just the low eight bits count: 322 becomes 66, which is B.
  EXPECT_EQ(Chr(256 + 66), "B");
  EXPECT_EQ(Chr(0), std::string(1, '\0'));
  EXPECT_EQ(Chr(233), "\xE9");
  EXPECT_EQ(Asc("A"), 65);
  // Bytes from 128 up must be read as unsigned. That keeps -1 free to mean an empty string.
  EXPECT_EQ(Asc("\xE9x"), 233);
  EXPECT_EQ(Asc(""), -1);
  EXPECT_EQ(Asc(Chr(200)), 200);
  EXPECT_EQ(Len(""), 0);
  EXPECT_EQ(Len(std::string("a\0b", 3)), 3);
}

TEST(Strings, NumbersToTextAndBack) {
  EXPECT_EQ(Str(0), "0");
  EXPECT_EQ(Str(-42), "-42");
  EXPECT_EQ(Str(INT_MIN), "-2147483648");
  // Leading spaces are skipped but a tab is not, and reading stops at the first character that
  // does not fit, so "3.9" is cut to 3 and not rounded. Values beyond the int range stick at the
  // nearest limit.
  const std::pair<const char*, int> cases[] = {
      {"42", 42},
      {"  42", 42},
      {"-17", -17},
      {"+8", 8},
      {"12abc", 12},
      {"3.9", 3},
      {"007", 7},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"- 5", 0},
      {"\t5", 0},
      {"5 6", 5},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"-99999999999999999999", INT_MIN},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ToInt(text), value) << '"' << text << '"';
}

TEST(Strings, RoundingGoesToTheNearestAndTiesToEven) {
  // 0.49999999999999994 is the largest double below one half; adding 0.5 and rounding down would
  // turn it into 1.
  const std::pair<double, int> cases[] = {
      {0.0, 0},
      {0.4, 0},
      {0.5, 0},
      {0.6, 1},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {-0.6, -1},
      {0.49999999999999994, 0},
      {2.4999999, 2},
      {1e20, INT_MAX},
      {2147483647.4, INT_MAX},
      {2147483647.5, INT_MAX},
      {-2147483648.4, INT_MIN},
      {-1e20, INT_MIN},
      {std::numeric_limits<double>::infinity(), INT_MAX},
      {-std::numeric_limits<double>::infinity(), INT_MIN},
      {2147483646.5, 2147483646},
  };
  for (const auto& [v, r] : cases) EXPECT_EQ(RoundToInt(v), r) << v;
  // NaN compares false with both limits, so clamping alone does not catch it.
  EXPECT_EQ(RoundToInt(std::nan("")), 0);
}

// 36045 degrees is a hundred turns and 45 degrees. As float radians, about 629, it would be too
// coarse for the 1e-6 asked here.
TEST(Strings, SinAndCosTakeDegrees) {
  const struct {
    float degrees;
    float sin;
    float cos;
  } cases[] = {
      {0, 0, 1},
      {30, 0.5f, 0.8660254f},
      {90, 1, 0},
      {180, 0, -1},
      {270, -1, 0},
      {-90, -1, 0},
      {360 + 30, 0.5f, 0.8660254f},
      {36000 + 45, 0.70710678f, 0.70710678f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_NEAR(Sin(c.degrees), c.sin, 1e-6);
    EXPECT_NEAR(Cos(c.degrees), c.cos, 1e-6);
  }
}

}  // namespace
}  // namespace platform
