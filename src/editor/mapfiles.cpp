#include "editor/mapfiles.h"

#include <string>

#include "data/stage.h"
#include "editor/fileselector.h"
#include "render/text.h"
#include "shell/game.h"

namespace editor {

namespace {

// Only whether the file can be opened; nothing is kept open.
bool fileexists(shell::Game& g, const std::string& path) {
  const platform::File f = g.rt.ReadFile(path);
  if (f == 0) return false;
  g.rt.CloseFile(f);
  return true;
}

bool askoverwrite(shell::Game& g) {
  platform::Runtime& rt = g.rt;
  render::showpanel(g);
  rt.Color(0, 0, 0);
  rt.Rect(90, 548, 550, 22, 1);
  rt.Color(255, 255, 255);
  rt.CopyRect(0, 0, 800, 600, 0, 0, rt.ImageBuffer(g.assets.bufferimg), rt.BackBuffer());
  rt.Flip();
  g.world.msg = "File already exist OVERWRITE IT <Y/N>?!! ";
  rt.Locate(90, 552);
  const std::string line = rt.Input(g.world.msg);
  return line == "y" || line == "Y";
}

}  // namespace

bool savelevel(shell::Game& g, const std::string& name) {
  if (data::savestage(g, name)) return true;
  g.editor.show = 1;
  g.editor.msgcount = kMessageFrames;
  return false;
}

int load(shell::Game& g, int& ddelay) {
  // A choice has already moved filepath to the chosen file's folder, where loadstage reads.
  const std::string name = fileselect(g, "Load a map file", "", g.shell.filepath, "", "", 0);
  if (!name.empty()) data::loadstage(g, name);
  g.rt.FlushMouse();
  ddelay = kFileDrawDelay;
  return 0;
}

int save(shell::Game& g, int& ddelay) {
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
