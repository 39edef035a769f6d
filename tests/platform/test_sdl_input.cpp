// What the SDL backend makes of the keys and text SDL reports. SDL numbers keys by their USB HID
// usage, so the codes below are that table's, not SDL's headers.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/keys.h"
#include "platform/sdl/keymap.h"

namespace {

namespace key = platform::key;

struct KeyCase {
  const char* name;
  int usb;
  int setOne;
};

constexpr KeyCase kKeys[] = {
    {"A", 4, key::kA},
    {"M", 16, key::kM},
    {"Q", 20, key::kQ},
    {"Y", 28, key::kY},
    {"Z", 29, key::kZ},
    {"1", 30, 2},
    {"9", 38, 10},
    {"0", 39, key::k0},
    {"Enter", 40, key::kEnter},
    {"Esc", 41, key::kEsc},
    {"Backspace", 42, key::kBackspace},
    {"Tab", 43, key::kTab},
    {"Space", 44, key::kSpace},
    {"Minus", 45, key::kMinus},
    {"Equals", 46, key::kEquals},
    {"LeftBracket", 47, key::kLeftBracket},
    {"RightBracket", 48, key::kRightBracket},
    {"Backslash", 49, key::kBackslash},
    {"Semicolon", 51, key::kSemicolon},
    {"Apostrophe", 52, key::kApostrophe},
    {"Grave", 53, key::kGrave},
    {"Comma", 54, key::kComma},
    {"Period", 55, key::kPeriod},
    {"Slash", 56, key::kSlash},
    {"CapsLock", 57, key::kCapsLock},
    {"F1", 58, key::kF1},
    {"F5", 62, 63},
    {"F8", 65, 66},
    {"F10", 67, key::kF10},
    {"F11", 68, key::kF11},
    {"F12", 69, key::kF12},
    {"ScrollLock", 71, key::kScrollLock},
    {"Pause", 72, key::kPause},
    {"Insert", 73, 210},
    {"Home", 74, 199},
    {"PageUp", 75, 201},
    {"Delete", 76, 211},
    {"End", 77, 207},
    {"PageDown", 78, 209},
    {"Right", 79, 205},
    {"Left", 80, 203},
    {"Down", 81, 208},
    {"Up", 82, 200},
    {"NumLock", 83, key::kNumLock},
    {"KpDivide", 84, 181},
    {"KpMultiply", 85, key::kKpMultiply},
    {"KpMinus", 86, 74},
    {"KpPlus", 87, 78},
    {"KpEnter", 88, 156},
    {"Kp1", 89, key::kKp1},
    {"Kp5", 93, key::kKp5},
    {"Kp7", 95, key::kKp7},
    {"Kp9", 97, key::kKp9},
    {"Kp0", 98, key::kKp0},
    {"KpPeriod", 99, key::kKpPeriod},
    {"LeftCtrl", 224, key::kLeftCtrl},
    {"LeftShift", 225, key::kLeftShift},
    {"LeftAlt", 226, key::kLeftAlt},
    {"RightCtrl", 228, 157},
    {"RightShift", 229, key::kRightShift},
    {"RightAlt", 230, 184},
};

TEST(SdlKeymap, KeysGetTheirPcScancodes) {
  for (const KeyCase& k : kKeys) {
    EXPECT_EQ(platform::setOneScancode(k.usb), k.setOne) << k.name;
  }
}

TEST(SdlKeymap, NoTwoKeysShareACode) {
  // The ISO key beside Enter sits where the backslash does and sends its code; the keyboard
  // and consumer-control pages of USB each have a mute key, which is the same key.
  const std::set<std::pair<int, int>> sameKey{{49, 50}, {127, 262}};
  std::map<int, int> owner;
  for (int usb = 0; usb < 512; ++usb) {
    const int code = platform::setOneScancode(usb);
    if (code == 0) continue;
    EXPECT_GT(code, 0);
    EXPECT_LT(code, key::kCount) << usb;
    auto [it, fresh] = owner.emplace(code, usb);
    if (!fresh && !sameKey.count({it->second, usb})) {
      ADD_FAILURE() << "keys " << it->second << " and " << usb << " both send " << code;
    }
  }
  // Every letter, digit and function key of the game's keyboard is there.
  for (int usb = 4; usb <= 69; ++usb) EXPECT_NE(platform::setOneScancode(usb), 0) << usb;
}

TEST(SdlKeymap, UnknownAndOutOfRangeKeysHaveNoCode) {
  for (int usb : {0, 1, 2, 3, -1, 512, 100000}) EXPECT_EQ(platform::setOneScancode(usb), 0) << usb;
}

TEST(SdlKeymap, KeysWithoutTextTypeTheirCharacters) {
  const struct {
    const char* name;
    int usb;
    int character;
  } cases[] = {{"Enter", 40, 13}, {"KpEnter", 88, 13}, {"Backspace", 42, 8}, {"Esc", 41, 27},
               {"Delete", 76, 4}, {"Right", 79, 30},   {"Left", 80, 31},     {"Tab", 43, 9},
               {"A", 4, 0},       {"Space", 44, 0},    {"Up", 82, 0},        {"Kp4", 92, 0}};
  for (const auto& c : cases) EXPECT_EQ(platform::keyCharacter(c.usb), c.character) << c.name;
}

TEST(SdlText, KeepsWhatLatin1CanHold) {
  const struct {
    std::string utf8;
    std::vector<int> chars;
  } cases[] = {
      {"abc", {'a', 'b', 'c'}},
      {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},  // été
      {"\xC2\xA3"
       "5",
       {0xA3, '5'}},  // £5
      {"\xE2\x82\xAC"
       "1",
       {'1'}},                       // the euro sign has no byte of its own
      {"\xF0\x9F\x98\x80!", {'!'}},  // nor has an emoji
      {"x\x80y", {'x', 'y'}},        // a stray continuation byte
      {"x\xC3", {'x'}},              // cut off mid-character
      {"\xC3(", {'('}},              // a lead byte without its follower
      {"", {}},
  };
  for (const auto& c : cases) {
    std::vector<int> got;
    platform::forEachLatin1(c.utf8, [&got](int ch) { got.push_back(ch); });
    EXPECT_EQ(got, c.chars) << c.utf8;
  }
}

}  // namespace
