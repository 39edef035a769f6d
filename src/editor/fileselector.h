// The editor's file selector: a modal dialog drawn with the game's own 8 x 8 font.
#pragma once

#include <string>

namespace game {
struct Game;
}

namespace editor {

// Text in the 8 x 8 font `fsfont`; characters outside 32..126 leave their cell empty.
void show_text8(game::Game& g, int x, int y, const std::string& text, int centrex, int centrey);
// An inset field frame around the w x h field at (x, y).
void outl(game::Game& g, int x, int y, int w, int h);

// The folder path as the path line shows it: at most 34 characters, the last folder kept.
std::string shorten(const std::string& path);
// A file size as the size column shows it: four right-aligned digits and a unit b, k or m.
std::string sizetext(int bytes);
// Lists `folder` (ending in a backslash) into g.files, sorted by name regardless of letter case.
// `filter` holds the extensions to list, separated by ':'; "" lists every file. Folders are
// always listed. A folder that cannot be read gives an empty list.
int grab_files(game::Game& g, const std::string& folder, const std::string& filter);
// One-line text entry at (x, y) into the drawing buffer, shown through `bufferimg`; accepts the
// characters of `valid` up to `maxlen` and returns the text when Enter is pressed.
std::string fsinp(game::Game& g, int x, int y, const std::string& text, const std::string& valid,
                  int maxlen, int centrex, int centrey, int upper);
// The modal dialog. Returns the chosen name without its folder and sets g.shell.filepath to the
// folder it was chosen in, or returns "" when cancelled and leaves filepath alone.
std::string fileselect(game::Game& g, const std::string& title, const std::string& name,
                       const std::string& folder, const std::string& filter,
                       const std::string& forcedext, int strip);

}  // namespace editor
