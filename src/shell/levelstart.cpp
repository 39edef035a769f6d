/*
 * Takes a run from choosing a level to having its stage loaded. openlevel comes first, because the
 * lookup and the load rely on the pak it leaves in g.pak. nextstagename derives the name from the
 * counters in g.run and g.game, and startlevel calls it again before moving the level number on.
 */
#include "shell/levelstart.h"

#include "build_config.h"
#include "data/pak.h"
#include "game/game.h"
#include "game/stage.h"
#include "platform/strings.h"
#include "play/gameloop.h"
#include "replay/replay.h"

namespace shell {

void openlevel(game::Game& g) {
  platform::Runtime& rt = g.rt;
  // Another archive may be open by now; redefining keys, for one, opens DATA.BIN.
  data::openpak(rt.files(), g.pak, "LEVELS.BIN");
  rt.Viewport(16, 0, 768, 600);
  rt.Origin(16, 0);
  play::resetall(g);
}

std::string nextstagename(game::Game& g) {
  game::Run& run = g.run;
  if (run.user == 0) {
    run.replayname = "LEVEL " + std::to_string(g.game.levelno + 1);
    return run.replayname;
  }
  if (run.tutorial) run.userstage = "Tut" + std::to_string(run.tutno);
  // The solution file is named from this capitalised form, while the stage keeps its own spelling:
  // "MyLevel" is returned, "MYLEVEL" is stored.
  run.replayname = platform::Upper(run.userstage);
  return run.userstage;
}

namespace {

// A shipped level or tutorial is an entry of the level pak, or else a loose file of its name; a
// user level is a file in the user-level folder.
bool stagethere(game::Game& g, const std::string& stage) {
  platform::FileSystem& fs = g.rt.files();
  if (g.run.user != 0 && g.run.tutorial == 0) return fs.fileType(g.shell.filepath + stage) == 1;
  const std::string up = platform::Upper(stage);
  // Pak entries count from 1 to packcount inclusive.
  for (int i = 1; i <= g.pak.packcount; ++i)
    if (g.pak.pakfiles[i] == up) return true;
  return fs.fileType(stage) == 1;
}

}  // namespace

LevelStart startlevel(game::Game& g) {
  platform::Runtime& rt = g.rt;
  game::Run& run = g.run;
  rt.StopChannel(g.shell.sfx);
  const std::string stage = nextstagename(g);
  if (run.user == 0) {
    // The name must be taken before this step: levelno 0 gives "LEVEL 1" and then becomes 1. A
    // shipped level that fails to load has still been counted.
    g.game.levelno += 1;
    run.songnumber = g.game.levelno;
  }
  const bool there = stagethere(g, stage);
  game::loadstage(g, stage);
  // An empty sn after loading means the stage was refused; the earlier lookup tells a missing
  // stage from an unreadable one.
  if (g.world.sn.empty()) return there ? LevelStart::Unreadable : LevelStart::Missing;
  // Needs the replayname set by nextstagename, and may clear demomode.
  if (run.demomode) replay::loadreplay(g);
  // levelno is already raised here, so levels 1 to 25 get the first song and 26 to 50 the second.
  if (run.user == 1 || g.game.levelno <= 25)
    run.sng = "Song1.ogg";
  else if (g.game.levelno <= 50)
    run.sng = "Song2.ogg";
  else
    run.sng = "Song3.ogg";
  rt.FlushKeys();
  return LevelStart::Started;
}

std::string leveltitle(const game::Game& g, const std::string& stage) {
  // A shipped stage's name already begins with "LEVEL", so no prefix is added.
  if (g.run.user == 0) return platform::Upper(stage);
  if (g.run.tutorial) return "TUTORIAL " + std::to_string(g.run.tutno);
  return "LEVEL " + platform::Upper(stage);
}

std::string refusalreason(const game::Game& g, LevelStart why) {
  if (why == LevelStart::Missing) return "THIS LEVEL IS MISSING";
  return platform::Upper(g.world.msg);
}

}  // namespace shell
