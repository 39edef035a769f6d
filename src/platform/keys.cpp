/*
 * Maps scancodes to character codes in two stages: a switch for control keys, then a table indexed
 * by position.
 */
#include "platform/keys.h"

namespace platform {
namespace {

// The unshifted characters of the main block, row by row from scancode 2 ("1") onwards.
constexpr const char kMainBlock[] = "1234567890-=\0\0qwertyuiop[]\0\0asdfghjkl;'`\0\\zxcvbnm,./";

}  // namespace

int controlCharacter(int scancode) {
  switch (scancode) {
    case key::kEnter:
    case key::kKpEnter:
      return key::kCharEnter;
    case key::kBackspace:
      return key::kCharBackspace;
    case key::kEsc:
      return key::kCharEsc;
    case key::kDelete:
      return key::kCharDelete;
    case key::kRight:
      return key::kCharRight;
    case key::kLeft:
      return key::kCharLeft;
    case key::kTab:
      return '\t';
    default:
      return 0;
  }
}

int typedCharacter(int scancode) {
  if (const int c = controlCharacter(scancode)) return c;
  if (scancode == key::kSpace) return ' ';
  const int at = scancode - key::k1;
  // The index is the scancode minus 2: kA (30) gives 28, which is 'a' because zeros fill the
  // places of keys without text. The - 1 leaves out the literal's closing NUL.
  if (at >= 0 && at < static_cast<int>(sizeof kMainBlock) - 1)
    return static_cast<unsigned char>(kMainBlock[at]);
  return 0;
}

}  // namespace platform
