// Set-1 keyboard scancodes, the codes every key command of the runtime uses.
// Extended keys (cursor block, keypad Enter ...) carry 128 on top of their base code.
#pragma once

namespace platform::key {

inline constexpr int kEsc = 1;
inline constexpr int k1 = 2;  // 1..9 are 2..10, 0 is 11
inline constexpr int k0 = 11;
inline constexpr int kMinus = 12;
inline constexpr int kEquals = 13;
inline constexpr int kBackspace = 14;
inline constexpr int kTab = 15;
inline constexpr int kQ = 16;
inline constexpr int kW = 17;
inline constexpr int kE = 18;
inline constexpr int kR = 19;
inline constexpr int kT = 20;
inline constexpr int kY = 21;
inline constexpr int kU = 22;
inline constexpr int kI = 23;
inline constexpr int kO = 24;
inline constexpr int kP = 25;
inline constexpr int kLeftBracket = 26;
inline constexpr int kRightBracket = 27;
inline constexpr int kEnter = 28;
inline constexpr int kLeftCtrl = 29;
inline constexpr int kA = 30;
inline constexpr int kS = 31;
inline constexpr int kD = 32;
inline constexpr int kF = 33;
inline constexpr int kG = 34;
inline constexpr int kH = 35;
inline constexpr int kJ = 36;
inline constexpr int kK = 37;
inline constexpr int kL = 38;
inline constexpr int kSemicolon = 39;
inline constexpr int kApostrophe = 40;
inline constexpr int kGrave = 41;
inline constexpr int kLeftShift = 42;
inline constexpr int kBackslash = 43;
inline constexpr int kZ = 44;
inline constexpr int kX = 45;
inline constexpr int kC = 46;
inline constexpr int kV = 47;
inline constexpr int kB = 48;
inline constexpr int kN = 49;
inline constexpr int kM = 50;
inline constexpr int kComma = 51;
inline constexpr int kPeriod = 52;
inline constexpr int kSlash = 53;
inline constexpr int kRightShift = 54;
inline constexpr int kKpMultiply = 55;
inline constexpr int kLeftAlt = 56;
inline constexpr int kSpace = 57;
inline constexpr int kCapsLock = 58;
inline constexpr int kF1 = 59;  // F1..F10 are 59..68
inline constexpr int kF10 = 68;
inline constexpr int kNumLock = 69;
inline constexpr int kScrollLock = 70;
inline constexpr int kKp7 = 71;
inline constexpr int kKp8 = 72;
inline constexpr int kKp9 = 73;
inline constexpr int kKpMinus = 74;
inline constexpr int kKp4 = 75;
inline constexpr int kKp5 = 76;
inline constexpr int kKp6 = 77;
inline constexpr int kKpPlus = 78;
inline constexpr int kKp1 = 79;
inline constexpr int kKp2 = 80;
inline constexpr int kKp3 = 81;
inline constexpr int kKp0 = 82;
inline constexpr int kKpPeriod = 83;
inline constexpr int kF11 = 87;
inline constexpr int kF12 = 88;
inline constexpr int kKpEnter = 156;
inline constexpr int kRightCtrl = 157;
inline constexpr int kKpDivide = 181;
inline constexpr int kRightAlt = 184;
inline constexpr int kPause = 197;
inline constexpr int kHome = 199;
inline constexpr int kUp = 200;
inline constexpr int kPageUp = 201;
inline constexpr int kLeft = 203;
inline constexpr int kRight = 205;
inline constexpr int kEnd = 207;
inline constexpr int kDown = 208;
inline constexpr int kPageDown = 209;
inline constexpr int kInsert = 210;
inline constexpr int kDelete = 211;

inline constexpr int kCount = 256;

// Character codes that WaitKey and Input report for keys without a printable character.
inline constexpr int kCharDelete = 4;
inline constexpr int kCharBackspace = 8;
inline constexpr int kCharEnter = 13;
inline constexpr int kCharEsc = 27;
inline constexpr int kCharRight = 30;
inline constexpr int kCharLeft = 31;

}  // namespace platform::key

namespace platform {

// The character code of a key that types no text of its own (Enter 13, Backspace 8, Esc 27,
// Delete 4, cursor right 30, cursor left 31, Tab 9), 0 for every other key.
int controlCharacter(int scancode);
// The character a key types on a plain US keyboard without shift: its control character, or a
// lower-case letter, a digit, a space or a sign; 0 when it types nothing.
int typedCharacter(int scancode);

}  // namespace platform
