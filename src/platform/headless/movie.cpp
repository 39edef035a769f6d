#include "platform/headless/movie.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <sstream>

#include "platform/hostread.h"
#include "platform/input.h"
#include "platform/keys.h"

namespace platform {
namespace {

struct KeyName {
  const char* name;
  int code;
};

// Names must be lower case here, because movieKeyCode lowers what it is given before comparing.
constexpr KeyName kNames[] = {
    {"esc", key::kEsc},
    {"enter", key::kEnter},
    {"kpenter", key::kKpEnter},
    {"space", key::kSpace},
    {"left", key::kLeft},
    {"right", key::kRight},
    {"up", key::kUp},
    {"down", key::kDown},
    {"minus", key::kMinus},
    {"equals", key::kEquals},
    {"kpminus", key::kKpMinus},
    {"kpplus", key::kKpPlus},
    {"backspace", key::kBackspace},
    {"delete", key::kDelete},
    {"tab", key::kTab},
    {"lshift", key::kLeftShift},
    {"rshift", key::kRightShift},
    {"lctrl", key::kLeftCtrl},
};

// Succeeds only when the whole string is a number that fits an int: "-5" passes, "+5" and "12x" do
// not. After "12x" v already holds 12, so only the result tells whether v counts.
bool parseInt(const std::string& s, int& v) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

std::string lower(std::string s) {
  // The cast keeps bytes above 127 from reaching tolower as negative values, for which it is
  // undefined.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Turns the escapes of a "type" line into characters: \n is Enter, \t Tab, \\ a backslash.
std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // An unknown escape yields the character after the backslash, and a lone backslash at the end
    // of the text stays as it is.
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char n = s[++i];
      out.push_back(n == 'n' ? '\r' : n == 't' ? '\t' : n);
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

}  // namespace

// The order of the tests matters: "5" skips the number test and ends as the digit key, while "05"
// is read as scancode 5. A number outside 1 to kCount - 1 gives 0 at once.
int movieKeyCode(const std::string& raw) {
  const std::string name = lower(raw);
  int number = 0;
  // A single digit names the digit key; longer numbers are scancodes.
  if (name.size() > 1 && parseInt(name, number))
    return (number > 0 && number < key::kCount) ? number : 0;
  for (const KeyName& k : kNames)
    if (name == k.name) return k.code;
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    // A letter or digit names the key that types it.
    for (int code = 1; code < key::kCount; ++code)
      if (typedCharacter(code) == name[0]) return code;
  }
  // F1 to F10 have consecutive codes, so "f3" gives kF1 + 2; F11 and F12 lie apart. A plain "f"
  // was already looked up as a letter.
  if (name.size() >= 2 && name[0] == 'f' && parseInt(name.substr(1), number)) {
    if (number >= 1 && number <= 10) return key::kF1 + number - 1;
    if (number == 11) return key::kF11;
    if (number == 12) return key::kF12;
  }
  return 0;
}

// Stops at the first bad line. The events of the lines before it are then still in out, unsorted,
// so out is meant for use only after true; error is left untouched on success.
bool parseMovie(const std::string& text, std::vector<MovieEvent>& out, std::string& error) {
  out.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = "movie line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // Text with CR LF line ends would otherwise carry the CR into a "type" text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string body = line;
    // A "type" text may hold '#', so comments are cut only outside it.
    std::istringstream words(body);
    std::string frameWord, verb;
    if (!(words >> frameWord)) continue;
    if (frameWord[0] == '#') continue;
    int frame = 0;
    if (!parseInt(frameWord, frame) || frame < 0) return fail("a frame number must come first");
    if (!(words >> verb)) return fail("an event must follow the frame number");
    verb = lower(verb);
    if (verb == "type") {
      std::string rest;
      std::getline(words, rest);
      // Only the one space after the verb is dropped; further spaces, also at the end, are typed.
      if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
      MovieEvent e;
      e.frame = frame;
      e.kind = MovieEvent::Kind::Type;
      e.text = unescape(rest);
      out.push_back(e);
      continue;
    }
    std::vector<std::string> args;
    for (std::string w; words >> w;) {
      // A '#' starts a comment only at the beginning of a word; inside one it belongs to the
      // argument.
      if (w[0] == '#') break;
      args.push_back(w);
    }
    auto need = [&](std::size_t n) { return args.size() == n; };
    MovieEvent e;
    e.frame = frame;
    // A hit or a click lets go one frame later, so its own frame cannot be the last there is.
    if ((verb == "hit" || verb == "click" || verb == "pad") &&
        frame == std::numeric_limits<int>::max())
      return fail(verb + " at frame " + frameWord + " has no later frame to let go in");
    if (verb == "down" || verb == "up" || verb == "hit") {
      if (!need(1)) return fail(verb + " takes one key");
      e.a = movieKeyCode(args[0]);
      if (e.a == 0) return fail("unknown key '" + args[0] + "'");
      e.kind = verb == "up" ? MovieEvent::Kind::KeyUp : MovieEvent::Kind::KeyDown;
      out.push_back(e);
      // The release goes in right behind its press, out of frame order until the final sort.
      if (verb == "hit") {
        e.frame = frame + 1;
        e.kind = MovieEvent::Kind::KeyUp;
        out.push_back(e);
      }
    } else if (verb == "mouse") {
      if (!need(2) || !parseInt(args[0], e.a) || !parseInt(args[1], e.b))
        return fail("mouse takes X and Y");
      e.kind = MovieEvent::Kind::Mouse;
      out.push_back(e);
    } else if (verb == "mousedown" || verb == "mouseup" || verb == "click") {
      if (!need(1) || !parseInt(args[0], e.a) || e.a < 1 || e.a > 3)
        return fail(verb + " takes a button 1, 2 or 3");
      e.kind = verb == "mouseup" ? MovieEvent::Kind::MouseUp : MovieEvent::Kind::MouseDown;
      out.push_back(e);
      if (verb == "click") {
        e.frame = frame + 1;
        e.kind = MovieEvent::Kind::MouseUp;
        out.push_back(e);
      }
    } else if (verb == "paddown" || verb == "padup" || verb == "pad") {
      static constexpr const char* kButtons[] = {"up", "down", "left", "right", "a", "b", "start"};
      e.a = -1;
      // The index becomes e.a, which applyMovieEvent compares with the InputState pad constants,
      // so kButtons must keep their order. need(1) in the loop condition keeps args[0] from being
      // read when there is none.
      for (int b = 0; b < 7 && need(1); ++b)
        if (lower(args[0]) == kButtons[b]) e.a = b;
      if (e.a < 0) return fail(verb + " takes a button: up down left right a b start");
      e.kind = verb == "padup" ? MovieEvent::Kind::PadUp : MovieEvent::Kind::PadDown;
      out.push_back(e);
      if (verb == "pad") {
        e.frame = frame + 1;
        e.kind = MovieEvent::Kind::PadUp;
        out.push_back(e);
      }
    } else if (verb == "focuslost") {
      if (!need(0)) return fail("focuslost takes nothing");
      e.kind = MovieEvent::Kind::FocusLost;
      out.push_back(e);
    } else {
      return fail("unknown event '" + verb + "'");
    }
  }
  // Stability keeps file order within a frame: after "5 hit a" and "6 down a", the release at 6
  // comes before the new press, and the key ends up held.
  std::stable_sort(out.begin(), out.end(),
                   [](const MovieEvent& x, const MovieEvent& y) { return x.frame < y.frame; });
  return true;
}

MovieFile readMovieFile(const std::string& path, std::vector<MovieEvent>& out, std::string& why) {
  out.clear();
  std::string text;
  if (!readHostFile(path, kMovieFileLimit, "movie", text, why)) return MovieFile::CannotBeRead;
  std::string parseWhy;
  if (!parseMovie(text, out, parseWhy)) {
    out.clear();
    why = path + ": " + parseWhy;
    return MovieFile::BadLine;
  }
  return MovieFile::Read;
}

// Acts at once without looking at e.frame; the caller decides when an event is due.
void applyMovieEvent(const MovieEvent& e, InputState& input) {
  switch (e.kind) {
    case MovieEvent::Kind::KeyDown: {
      // A display toggle is taken out here: the key neither goes down nor types.
      if (input.isDisplayToggle(e.a)) {
        input.requestDisplayToggle();
        break;
      }
      // Read before keyDown changes it, so a second "down" without an "up" between types nothing
      // more.
      const bool wasDown = input.isKeyDown(e.a);
      input.keyDown(e.a);
      const int c = typedCharacter(e.a);  // what a keyboard would type with it
      if (c != 0 && !wasDown) input.character(c);
      break;
    }
    case MovieEvent::Kind::KeyUp:
      input.keyUp(e.a);
      break;
    case MovieEvent::Kind::Mouse:
      input.mouseMove(std::clamp(e.a, 0, 799), std::clamp(e.b, 0, 599));
      break;
    case MovieEvent::Kind::MouseDown:
      input.mouseDown(e.a);
      break;
    case MovieEvent::Kind::MouseUp:
      input.mouseUp(e.a);
      break;
    case MovieEvent::Kind::Type:
      // Characters only, no key goes down; unsigned char keeps bytes above 127 positive.
      for (unsigned char c : e.text) input.character(c);
      break;
    case MovieEvent::Kind::PadDown:
    case MovieEvent::Kind::PadUp: {
      const bool down = e.kind == MovieEvent::Kind::PadDown;
      // The d-pad is a direction to the joystick commands too; A, B and Start its buttons 1, 2
      // and 8, as SDL numbers a controller's.
      if (e.a <= InputState::kPadRight) {
        // Left gives (-1, 0) and down gives (0, 1), as y grows downwards; a release sends (0, 0).
        const int x = e.a == InputState::kPadLeft ? -1 : e.a == InputState::kPadRight ? 1 : 0;
        const int y = e.a == InputState::kPadUp ? -1 : e.a == InputState::kPadDown ? 1 : 0;
        input.joyAxis(down ? x : 0, down ? y : 0);
      } else if (down) {
        input.joyButtonDown(e.a == InputState::kPadA ? 1 : e.a == InputState::kPadB ? 2 : 7);
      }
      input.padButton(e.a, down);
      break;
    }
    case MovieEvent::Kind::FocusLost:
      input.focusLost();
      break;
  }
}

}  // namespace platform
