/*
 * Translates SDL's key numbers into the key codes the game uses, and from those into characters. A
 * readable list of pairs is turned at compile time into an array indexed by SDL scancode, so a
 * lookup while the game runs is a range check and one read. The character lookup goes through the
 * code lookup, so both rest on the same list. Code 0 stands for a key the game has no code for.
 * Nothing here changes at run time, so the functions need no set-up and can be called in any
 * order.
 */
#include "platform/sdl/keymap.h"

#include <SDL_scancode.h>

#include <array>
#include <cstdint>
#include <utility>

#include "platform/keys.h"

namespace platform {

namespace {

// SDL names keys by their position on a USB keyboard; the game names them by the codes a PC
// keyboard sends in scan code set 1, with the keys behind an E0 prefix at 128 + code.
constexpr std::pair<int, int> kPairs[] = {
    // Letters, in keyboard order of the set-1 rows.
    {SDL_SCANCODE_Q, key::kQ},
    {SDL_SCANCODE_W, key::kW},
    {SDL_SCANCODE_E, key::kE},
    {SDL_SCANCODE_R, key::kR},
    {SDL_SCANCODE_T, key::kT},
    {SDL_SCANCODE_Y, key::kY},
    {SDL_SCANCODE_U, key::kU},
    {SDL_SCANCODE_I, key::kI},
    {SDL_SCANCODE_O, key::kO},
    {SDL_SCANCODE_P, key::kP},
    {SDL_SCANCODE_A, key::kA},
    {SDL_SCANCODE_S, key::kS},
    {SDL_SCANCODE_D, key::kD},
    {SDL_SCANCODE_F, key::kF},
    {SDL_SCANCODE_G, key::kG},
    {SDL_SCANCODE_H, key::kH},
    {SDL_SCANCODE_J, key::kJ},
    {SDL_SCANCODE_K, key::kK},
    {SDL_SCANCODE_L, key::kL},
    {SDL_SCANCODE_Z, key::kZ},
    {SDL_SCANCODE_X, key::kX},
    {SDL_SCANCODE_C, key::kC},
    {SDL_SCANCODE_V, key::kV},
    {SDL_SCANCODE_B, key::kB},
    {SDL_SCANCODE_N, key::kN},
    {SDL_SCANCODE_M, key::kM},
    // The digit row: 1..9 then 0.
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, key::k0},
    // Editing keys and punctuation of the main block.
    {SDL_SCANCODE_ESCAPE, key::kEsc},
    {SDL_SCANCODE_MINUS, key::kMinus},
    {SDL_SCANCODE_EQUALS, key::kEquals},
    {SDL_SCANCODE_BACKSPACE, key::kBackspace},
    {SDL_SCANCODE_TAB, key::kTab},
    {SDL_SCANCODE_LEFTBRACKET, key::kLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, key::kRightBracket},
    {SDL_SCANCODE_RETURN, key::kEnter},
    {SDL_SCANCODE_SEMICOLON, key::kSemicolon},
    {SDL_SCANCODE_APOSTROPHE, key::kApostrophe},
    {SDL_SCANCODE_GRAVE, key::kGrave},
    {SDL_SCANCODE_BACKSLASH, key::kBackslash},
    {SDL_SCANCODE_NONUSHASH, key::kBackslash},  // the ISO key in the same place sends the same code
    {SDL_SCANCODE_COMMA, key::kComma},
    {SDL_SCANCODE_PERIOD, key::kPeriod},
    {SDL_SCANCODE_SLASH, key::kSlash},
    {SDL_SCANCODE_SPACE, key::kSpace},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    // Modifiers and locks.
    {SDL_SCANCODE_LCTRL, key::kLeftCtrl},
    {SDL_SCANCODE_LSHIFT, key::kLeftShift},
    {SDL_SCANCODE_RSHIFT, key::kRightShift},
    {SDL_SCANCODE_LALT, key::kLeftAlt},
    {SDL_SCANCODE_RCTRL, key::kRightCtrl},
    {SDL_SCANCODE_RALT, key::kRightAlt},
    {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},
    {SDL_SCANCODE_APPLICATION, 221},
    {SDL_SCANCODE_CAPSLOCK, key::kCapsLock},
    {SDL_SCANCODE_NUMLOCKCLEAR, key::kNumLock},
    {SDL_SCANCODE_SCROLLLOCK, key::kScrollLock},
    // Function keys.
    {SDL_SCANCODE_F1, key::kF1},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, key::kF10},
    {SDL_SCANCODE_F11, key::kF11},
    {SDL_SCANCODE_F12, key::kF12},
    {SDL_SCANCODE_F13, 100},
    {SDL_SCANCODE_F14, 101},
    {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_PRINTSCREEN, 183},
    {SDL_SCANCODE_PAUSE, key::kPause},
    // The keypad.
    {SDL_SCANCODE_KP_7, key::kKp7},
    {SDL_SCANCODE_KP_8, key::kKp8},
    {SDL_SCANCODE_KP_9, key::kKp9},
    {SDL_SCANCODE_KP_MINUS, key::kKpMinus},
    {SDL_SCANCODE_KP_4, key::kKp4},
    {SDL_SCANCODE_KP_5, key::kKp5},
    {SDL_SCANCODE_KP_6, key::kKp6},
    {SDL_SCANCODE_KP_PLUS, key::kKpPlus},
    {SDL_SCANCODE_KP_1, key::kKp1},
    {SDL_SCANCODE_KP_2, key::kKp2},
    {SDL_SCANCODE_KP_3, key::kKp3},
    {SDL_SCANCODE_KP_0, key::kKp0},
    {SDL_SCANCODE_KP_PERIOD, key::kKpPeriod},
    {SDL_SCANCODE_KP_MULTIPLY, key::kKpMultiply},
    {SDL_SCANCODE_KP_DIVIDE, key::kKpDivide},
    {SDL_SCANCODE_KP_ENTER, key::kKpEnter},
    {SDL_SCANCODE_KP_EQUALS, 141},
    {SDL_SCANCODE_KP_COMMA, 179},
    // The cursor block.
    {SDL_SCANCODE_INSERT, key::kInsert},
    {SDL_SCANCODE_DELETE, key::kDelete},
    {SDL_SCANCODE_HOME, key::kHome},
    {SDL_SCANCODE_END, key::kEnd},
    {SDL_SCANCODE_PAGEUP, key::kPageUp},
    {SDL_SCANCODE_PAGEDOWN, key::kPageDown},
    {SDL_SCANCODE_UP, key::kUp},
    {SDL_SCANCODE_LEFT, key::kLeft},
    {SDL_SCANCODE_RIGHT, key::kRight},
    {SDL_SCANCODE_DOWN, key::kDown},
    // Keys of Japanese, Brazilian and Korean keyboards.
    {SDL_SCANCODE_INTERNATIONAL1, 115},
    {SDL_SCANCODE_INTERNATIONAL2, 112},
    {SDL_SCANCODE_INTERNATIONAL3, 125},
    {SDL_SCANCODE_INTERNATIONAL4, 121},
    {SDL_SCANCODE_INTERNATIONAL5, 123},
    {SDL_SCANCODE_LANG1, 242},
    {SDL_SCANCODE_LANG2, 241},
    // Media and system keys.
    {SDL_SCANCODE_AUDIOPREV, 144},
    {SDL_SCANCODE_AUDIONEXT, 153},
    {SDL_SCANCODE_MUTE, 160},
    {SDL_SCANCODE_AUDIOMUTE, 160},
    {SDL_SCANCODE_CALCULATOR, 161},
    {SDL_SCANCODE_AUDIOPLAY, 162},
    {SDL_SCANCODE_AUDIOSTOP, 164},
    {SDL_SCANCODE_VOLUMEDOWN, 174},
    {SDL_SCANCODE_VOLUMEUP, 176},
    {SDL_SCANCODE_AC_HOME, 178},
    {SDL_SCANCODE_POWER, 222},
    {SDL_SCANCODE_SLEEP, 223},
    {SDL_SCANCODE_AC_SEARCH, 229},
    {SDL_SCANCODE_AC_BOOKMARKS, 230},
    {SDL_SCANCODE_AC_REFRESH, 231},
    {SDL_SCANCODE_AC_STOP, 232},
    {SDL_SCANCODE_AC_FORWARD, 233},
    {SDL_SCANCODE_AC_BACK, 234},
    {SDL_SCANCODE_COMPUTER, 235},
    {SDL_SCANCODE_MAIL, 236},
    {SDL_SCANCODE_MEDIASELECT, 237},
};

// Runs in the compiler, because kTable below is constexpr. A pair whose SDL number fell outside
// the array would therefore stop the build instead of writing out of bounds.
constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> buildTable() {
  // The empty braces set every entry to 0, which is what makes an unlisted key come out as 0.
  std::array<std::uint8_t, SDL_NUM_SCANCODES> table{};
  // Several SDL keys may share one code, as MUTE and AUDIOMUTE both give 160, but an SDL key
  // listed twice would keep only its later code. Codes must fit in a byte: the cast would silently
  // turn 256 into 0. The prefixed keys do fit, since a set-1 code is below 128: the left GUI key
  // is E0 5B, and 128 + 91 = 219.
  for (const auto& [sdl, setOne] : kPairs) table[sdl] = static_cast<std::uint8_t>(setOne);
  return table;
}

// One byte for each possible SDL scancode, most of them 0. To support another key, add a pair to
// kPairs; the table follows by itself.
constexpr std::array<std::uint8_t, SDL_NUM_SCANCODES> kTable = buildTable();

}  // namespace

// SDL scancodes name positions, not printed letters, so the result does not depend on the keyboard
// layout: the key right of Tab gives kQ on a French keyboard too, where it types an A.
int setOneScancode(int sdlScancode) {
  // The argument is a plain int, so both ends are checked before it is used as an index.
  // SDL_NUM_SCANCODES is a count, one past the last valid index, hence >=. SDL_SCANCODE_UNKNOWN is
  // 0, passes the check and still gives 0, as no pair lists it.
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
  return kTable[sdlScancode];
}

// The conversion has to come first, because controlCharacter is given the game's codes and the two
// numberings differ: the 1 key is 30 to SDL and 2 to the game. An unlisted or out-of-range key
// reaches controlCharacter as 0, so that function has to cope with 0.
int keyCharacter(int sdlScancode) { return controlCharacter(setOneScancode(sdlScancode)); }

}  // namespace platform
