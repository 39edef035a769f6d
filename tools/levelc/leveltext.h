// The text form of a stage: what level sources in levels/ are written in (levels/README.md
// describes it). `formatlevel` writes the one canonical text of a stage; `parselevel` reads that
// text back, and a little more (extra blank lines and spaces, fields spelt out at their usual
// value), so that parse then format gives back every canonical source byte for byte and format
// then parse gives back every stage file.
#pragma once

#include <string>
#include <vector>

#include "data/stagecodec.h"

namespace levelc {

// A place in a source and what is wrong or doubtful there.
struct Note {
  int line = 0;  // 1-based; 0 for the source as a whole
  std::string text;
};

// Reads a level source. Returns false with `error` naming the first line that cannot be read.
// `warnings` collects what reads but looks unlike a level the editor would make (a trap without
// the cells it owns, a record in a room that does not exist, gold that does not match the door).
bool parselevel(const std::string& text, data::StageFile& out, Note& error,
                std::vector<Note>& warnings);

// The canonical text of a stage.
std::string formatlevel(const data::StageFile& s);

}  // namespace levelc
