// Harnesses for every reader of outside bytes: each takes one input, hands it to the reader
// through the same path the game uses (a file in a private game folder, a headless game around
// it), then checks that what the reader left behind is sane. A failed check prints what was wrong
// and aborts, so libFuzzer, the smoke runs and the corpus test all stop on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz {

// The pak directory: pakinit of the bytes as DATA.BIN, as an archive appended to a program, and
// through the fallback name.
int fuzzPakinit(const std::uint8_t* data, std::size_t size);
// pakinit, then every entry extracted with pak() and texpak() and cleaned away again.
int fuzzPakExtract(const std::uint8_t* data, std::size_t size);
// loadstage of a user level, in the editor and in play; the codec and level text round trips.
int fuzzLoadstage(const std::uint8_t* data, std::size_t size);
// loadreplay of a user level's solution (readsolution underneath), then the replay stepped on.
int fuzzSolution(const std::uint8_t* data, std::size_t size);
// readprefs of "prefs.ini".
int fuzzPrefs(const std::uint8_t* data, std::size_t size);
// readkeyfile of "dkeys.cfg".
int fuzzDkeys(const std::uint8_t* data, std::size_t size);
// fnloadkeymapdata of "keys.cfg", then every scancode looked up.
int fuzzKeymap(const std::uint8_t* data, std::size_t size);
// readprogress of "Played.Bin".
int fuzzProgress(const std::uint8_t* data, std::size_t size);
// parseMovie of the text, and platform::readMovieFile of the same bytes as a file.
int fuzzMovie(const std::uint8_t* data, std::size_t size);
// parselevel of a level source; what parses is formatted, parsed again and compiled.
int fuzzLevelSource(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;  // the harness's name: fuzz-NAME, fuzz/corpus/NAME, fuzz/regressions/NAME
  int (*run)(const std::uint8_t*, std::size_t);
};

// Every harness, in a fixed order.
std::span<const Target> targets();

}  // namespace fuzz
