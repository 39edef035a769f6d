// keys.cfg: the on-screen name of every key the redefinition dialogue can take, "NAME,scancode"
// per line. Names use only letters, digits and spaces, because the game draws them in its bitmap
// fonts, where "#", "$", "*", "+", "%" and "&" are pictures.

#include <string>

#include "keys.h"

namespace assetgen {
namespace {

// One row of the table, with the name pointing at a string literal that lives as long as the
// program.
struct KeyName {
  const char* name;
  int code;
};

// Rows are written out in this order. Codes above 128 belong to keys that share the low seven bits
// with another key: KEYPAD ENTER is 28 + 128 = 156 and HOME is KEYPAD 7's 71 + 128 = 199. A name
// must not contain a comma, since that separates it from the code.
constexpr KeyName kKeys[] = {
    {"ESC", 1},
    {"1", 2},
    {"2", 3},
    {"3", 4},
    {"4", 5},
    {"5", 6},
    {"6", 7},
    {"7", 8},
    {"8", 9},
    {"9", 10},
    {"0", 11},
    {"MINUS", 12},
    {"EQUALS", 13},
    {"BACKSPACE", 14},
    {"TAB", 15},
    {"Q", 16},
    {"W", 17},
    {"E", 18},
    {"R", 19},
    {"T", 20},
    {"Y", 21},
    {"U", 22},
    {"I", 23},
    {"O", 24},
    {"P", 25},
    {"LEFT BRACKET", 26},
    {"RIGHT BRACKET", 27},
    {"ENTER", 28},
    {"LEFT CTRL", 29},
    {"A", 30},
    {"S", 31},
    {"D", 32},
    {"F", 33},
    {"G", 34},
    {"H", 35},
    {"J", 36},
    {"K", 37},
    {"L", 38},
    {"SEMICOLON", 39},
    {"APOSTROPHE", 40},
    {"GRAVE", 41},
    {"LEFT SHIFT", 42},
    {"BACKSLASH", 43},
    {"Z", 44},
    {"X", 45},
    {"C", 46},
    {"V", 47},
    {"B", 48},
    {"N", 49},
    {"M", 50},
    {"COMMA", 51},
    {"PERIOD", 52},
    {"SLASH", 53},
    {"RIGHT SHIFT", 54},
    {"KEYPAD MULTIPLY", 55},
    {"LEFT ALT", 56},
    {"SPACE", 57},
    {"CAPS LOCK", 58},
    {"F1", 59},
    {"F2", 60},
    {"F3", 61},
    {"F4", 62},
    {"F5", 63},
    {"F6", 64},
    {"F7", 65},
    {"F8", 66},
    {"F9", 67},
    {"F10", 68},
    {"NUM LOCK", 69},
    {"SCROLL LOCK", 70},
    {"KEYPAD 7", 71},
    {"KEYPAD 8", 72},
    {"KEYPAD 9", 73},
    {"KEYPAD MINUS", 74},
    {"KEYPAD 4", 75},
    {"KEYPAD 5", 76},
    {"KEYPAD 6", 77},
    {"KEYPAD PLUS", 78},
    {"KEYPAD 1", 79},
    {"KEYPAD 2", 80},
    {"KEYPAD 3", 81},
    {"KEYPAD 0", 82},
    {"KEYPAD PERIOD", 83},
    {"F11", 87},
    {"F12", 88},
    {"KEYPAD ENTER", 156},
    {"RIGHT CTRL", 157},
    {"KEYPAD DIVIDE", 181},
    {"RIGHT ALT", 184},
    {"PAUSE", 197},
    {"HOME", 199},
    {"CURSOR UP", 200},
    {"PAGE UP", 201},
    {"CURSOR LEFT", 203},
    {"CURSOR RIGHT", 205},
    {"END", 207},
    {"CURSOR DOWN", 208},
    {"PAGE DOWN", 209},
    {"INSERT", 210},
    {"DELETE", 211},
};

// The table now holds exactly 100 rows, so adding a key means dropping another or raising the
// limit together with the game's.
static_assert(sizeof(kKeys) / sizeof(kKeys[0]) <= 100, "the game reads at most 100 key names");

}  // namespace

// Builds the whole file in memory and returns it with its path relative to the output directory;
// nothing is written to disk here.
OutFile buildKeyNames() {
  std::string text;
  // Every line, the last included, ends in a bare \n, and to_string writes the code in decimal
  // without padding.
  for (const KeyName& k : kKeys) text += std::string(k.name) + "," + std::to_string(k.code) + "\n";
  return {"pak/keys.cfg", Bytes(text.begin(), text.end())};
}

}  // namespace assetgen
