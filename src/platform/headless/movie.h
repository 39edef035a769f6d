// Movie files: scripted input for headless runs, one event per line.
//   F down KEY | F up KEY | F hit KEY | F mouse X Y | F mousedown B | F mouseup B | F click B |
//   F type TEXT | F paddown BUTTON | F padup BUTTON | F pad BUTTON | F focuslost
// BUTTON is a game controller's: up down left right a b start. "focuslost" is the window losing
// the focus, for tests of what the game does then.
// An event at frame F takes effect once the F-th Flip has returned (F = 0: before the first one).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class InputState;

struct MovieEvent {
  enum class Kind { KeyDown, KeyUp, Mouse, MouseDown, MouseUp, Type, PadDown, PadUp, FocusLost };
  int frame = 0;
  Kind kind = Kind::KeyDown;
  int a = 0;  // scancode, x or button
  int b = 0;  // y
  std::string text;
};

// A key name of the movie format (esc, enter, a, f1, ...) or a scancode number; 0 if unknown.
int movieKeyCode(const std::string& name);

// Parses a movie. Events come out sorted by frame, in file order within a frame; "hit" and
// "click" become a press at F and a release at F + 1. On a bad line returns false and says why.
bool parseMovie(const std::string& text, std::vector<MovieEvent>& out, std::string& error);

// The largest movie file read: 8 MiB. The format has no bound of its own; this allows a key going
// down and up on every frame of an hour's play (216,000 frames, two lines of at most 18 bytes
// each: 7.8 MB), far beyond any recorded route or test movie (the longest are a few KB).
inline constexpr std::uintmax_t kMovieFileLimit = std::uintmax_t{8} << 20;

enum class MovieFile { Read, CannotBeRead, BadLine };

// Reads and parses the movie file `path` (a host path). CannotBeRead: it does not exist, is no
// ordinary file, is larger than kMovieFileLimit or cannot be read; BadLine: a line does not
// parse. `why` then says so, naming the file.
MovieFile readMovieFile(const std::string& path, std::vector<MovieEvent>& out, std::string& why);

// Gives one event to the input state as a keyboard or mouse would: a key going down types its
// character too, and the pointer stays on an 800 x 600 screen.
void applyMovieEvent(const MovieEvent& e, InputState& input);

}  // namespace platform
