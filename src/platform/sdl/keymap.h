// How the keys and text SDL reports become the codes the game's input commands use.
#pragma once

#include <string_view>

namespace platform {

// The set-1 scancode of an SDL scancode (extended keys as 128 + base), 0 for keys the game
// cannot name.
int setOneScancode(int sdlScancode);

// The character a key without text of its own types (Enter 13, Backspace 8, cursor keys ...),
// 0 for every other key: those type through text input, which follows the keyboard layout.
int keyCharacter(int sdlScancode);

// Hands each character of UTF-8 text to `sink`, keeping only those a byte can hold (the game's
// text is Latin-1). Broken sequences are skipped.
template <class Sink>
void forEachLatin1(std::string_view utf8, Sink sink) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const unsigned lead = static_cast<unsigned char>(utf8[i]);
    int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    ++i;
    if (extra < 0) continue;  // a stray continuation byte
    unsigned code = extra == 0 ? lead : lead & (0x3Fu >> extra);
    bool whole = true;
    for (; extra > 0; --extra) {
      if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
        whole = false;
        break;
      }
      code = (code << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
      ++i;
    }
    if (whole && code > 0 && code < 256) sink(static_cast<int>(code));
  }
}

}  // namespace platform
