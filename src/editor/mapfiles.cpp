#include "editor/mapfiles.h"

#include <string>

#include "editor/fileselector.h"
#include "game/game.h"
#include "game/screen.h"
#include "game/stage.h"
#include "render/text.h"

namespace editor {

namespace {

// Only whether the file can be opened; nothing is kept open.
bool fileexists(game::Game& g, const std::string& path) {
  const platform::File f = g.rt.ReadFile(path);
  if (f == 0) return false;
  g.rt.CloseFile(f);
  return true;
}

bool askoverwrite(game::Game& g) {
  platform::Runtime& rt = g.rt;
  render::showpanel(g);
  rt.Color(0, 0, 0);
  rt.Rect(90, 548, 550, 22, 1);
  rt.Color(255, 255, 255);
  game::showbuffer(g);
  g.world.msg = "File already exist OVERWRITE IT <Y/N>?!! ";
  rt.Locate(90, 552);
  const std::string line = rt.Input(g.world.msg);
  return line == "y" || line == "Y";
}

}  // namespace

bool savelevel(game::Game& g, const std::string& name) {
  if (game::savestage(g, name)) return true;
  g.editor.show = 1;
  g.editor.msgcount = game::kMessageFrames;
  return false;
}

int load(game::Game& g, int& ddelay) {
  // A choice has already moved filepath to the chosen file's folder, where loadstage reads.
  const std::string name = fileselect(g, "Load a map file", "", g.shell.filepath, "", "", 0);
  if (!name.empty()) game::loadstage(g, name);
  g.rt.FlushMouse();
  ddelay = kFileDrawDelay;
  return 0;
}

int save(game::Game& g, int& ddelay) {
  std::string name = fileselect(g, "Save a map file", "", g.shell.filepath, "", "", 0);
  // A refused overwrite asks again, starting from the refused name, until a new name, a yes or
  // a cancel.
  bool saved = true;
  while (!name.empty()) {
    if (!fileexists(g, g.shell.filepath + name) || askoverwrite(g)) {
      saved = savelevel(g, name);
      break;
    }
    name = fileselect(g, "Save a map file", name, g.shell.filepath, "", "", 0);
  }
  // A save that failed keeps its message for the hint line: nothing is lost without a word.
  if (saved) g.world.msg = "";
  ddelay = kFileDrawDelay;
  g.rt.FlushMouse();
  g.rt.FlushKeys();
  return 0;
}

}  // namespace editor
