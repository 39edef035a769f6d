#include "shell/startup.h"

#include <memory>
#include <span>

#include "build_config.h"
#include "data/pak.h"
#include "editor/fileselector.h"
#include "game/codes.h"
#include "game/game.h"
#include "game/progress.h"
#include "game/screen.h"
#include "platform/assetcheck.h"
#include "platform/playerfolder.h"
#include "shell/keys.h"
#include "shell/prefs.h"
#include "shell/statemachine.h"

namespace shell {
namespace {

constexpr const char* kTitle = "Sandkeep Ruzo";

// One file loaded by start-up: where its handle goes, how it is cut into frames, whether it is
// masked magenta, how many clean-up runs (loading-bar steps) follow it, and whether it is read
// loose from the folder instead of through the archive.
struct Load {
  enum Kind { Picture, Strip, Noise };
  int game::Assets::*target;
  const char* file;
  Kind kind;
  int cellw = 0, cellh = 0, frames = 0;
  bool magenta = false;
  int cleanups = 0;
  bool loose = false;
};

// The file selector's font, pointer and arrows. The arrows are masked afterwards by the colour
// of their own top-left pixel.
constexpr Load kSelectorLoads[] = {
    {&game::Assets::fsfont, "fsfont.bmp", Load::Strip, 8, 8, 95, true},
    {&game::Assets::fspointer, "fspointer.png", Load::Picture},
    {&game::Assets::fsarrows, "fsarrows.png", Load::Strip, 16, 16, 2},
};

// The backgrounds, the two bitmap fonts and the items, drawn by every menu.
constexpr Load kMenuLoads[] = {
    {&game::Assets::back, "Back.png", Load::Strip, 192, 96, 12, true},
    {&game::Assets::optalpha, "optAlpha.png", Load::Strip, 16, 16, 59, true},
    {&game::Assets::optalpha2, "optAlpha2.png", Load::Strip, 16, 16, 59, true},
    {&game::Assets::itemsprite, "Items.png", Load::Strip, 48, 48, 64, true},
};

// The intro's two logos and its jingle.
constexpr Load kIntroLoads[] = {
    {&game::Assets::logo, "tessarlg.jpg", Load::Picture, 0, 0, 0, true},
    {&game::Assets::kry, "Music\\KRYLogo.jpg", Load::Picture, 0, 0, 0, false, 0, true},
    {&game::Assets::sndgold, "Ruzo.ogg", Load::Noise},
};

// The assets after the intro, in the order they are loaded.
constexpr Load kLoads[] = {
    {&game::Assets::hammer, "Hammer.bmp", Load::Picture},
    {&game::Assets::drill, "Drill.bmp", Load::Picture},
    {&game::Assets::shovel, "Shovel.bmp", Load::Picture},
    {&game::Assets::pick, "Pick.bmp", Load::Picture},
    {&game::Assets::knife, "Knife.bmp", Load::Picture},
    {&game::Assets::replay, "Replay.bmp", Load::Picture},
    {&game::Assets::mappy, "map.png", Load::Strip, 32, 32, 36, true},
    {&game::Assets::mappy2, "map2.png", Load::Strip, 64, 64, 2, true},
    {&game::Assets::playersprite, "Player.png", Load::Strip, 48, 72, 130, true, 1},
    {&game::Assets::bricks, "Bricks.png", Load::Strip, 48, 24, 21, true, 1},
    {&game::Assets::enemiesprite, "Enemies.png", Load::Strip, 48, 48, 30, true, 1},
    {&game::Assets::hdigblock, "HDigBlok.png", Load::Strip, 24, 48, 36, true, 1},
    {&game::Assets::vdigblock, "VDigBlok.png", Load::Strip, 48, 24, 18, true, 1},
    {&game::Assets::editor, "Editor.png", Load::Picture, 0, 0, 0, false, 1},
    {&game::Assets::editor2, "Editor2.png", Load::Picture, 0, 0, 0, false, 1},
    {&game::Assets::xdoor, "XDoor.png", Load::Strip, 96, 96, 32, true, 1},
    {&game::Assets::doors, "Doors.png", Load::Strip, 48, 96, 30, true, 1},
    {&game::Assets::statusprite, "status.png", Load::Strip, 96, 96, 24, true, 1},
    {&game::Assets::scorebar, "ScoreBar.png", Load::Picture, 0, 0, 0, false, 2},
    {&game::Assets::arrow, "arrow.png", Load::Strip, 32, 32, 10, true, 2},
    {&game::Assets::title, "Title.jpg", Load::Picture, 0, 0, 0, false, 1},
    {&game::Assets::options1, "Options1.jpg", Load::Picture},
    {&game::Assets::options2, "Options2.jpg", Load::Strip, 295, 44, 6},
    {&game::Assets::f1_help, "F1.png", Load::Picture, 0, 0, 0, true},
    {&game::Assets::esc_quit, "quit.png", Load::Picture, 0, 0, 0, true},
    {&game::Assets::f1_edit, "F1-Edit.png", Load::Picture, 0, 0, 0, true},
    {&game::Assets::sndoptions, "Options.ogg", Load::Noise},
    {&game::Assets::buttons, "buttons.png", Load::Strip, 75, 75, 3},
    {&game::Assets::jumpsound, "Jump.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::hitfloor, "HitFloor.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::snddrill, "Drill.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndpick, "Pick.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndfall, "Fall.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::snditem, "Item.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndknife, "Knife.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndboome, "Boome.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndscoop, "Scoop.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndhammer, "Hammer.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndladder, "Ladder.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndfloor, "Floor.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndcreatewall, "CrtWall.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndclosecoffine, "CloseCof.ogg", Load::Noise, 0, 0, 0, false, 2},
    {&game::Assets::sndkilled, "Killed.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndkillenemy, "KillEnmy.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndponyjump, "Pony.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndcreatepony, "CrtPony.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::snddoor, "RLDoor.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndpushstone, "PushSton.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndrollstop, "RollStop.ogg", Load::Noise, 0, 0, 0, false, 1},
    {&game::Assets::sndallgold, "AllDozo.ogg", Load::Noise, 0, 0, 0, false, 1},
    // Loaded for the mummies' coffins, though nothing plays it.
    {&game::Assets::sndcreateenemy, "CrtEnmy.ogg", Load::Noise},
    // Its clean-up is the run after the final masks.
    {&game::Assets::sndexiting, "Exiting.ogg", Load::Noise},
};

constexpr const char* kTut[12] = {
    "",
    "The basics - Use the arrow keys to move around, and step over an item to pick it up. Grab "
    "the gold and get to the exit.",
    "Jumping - Use the space bar to jump, but you can't jump with a tool in your hand.",
    "Using tools - Use the space bar to use a tool you are holding; stand beside, not on top of, "
    "the space you want to dig.",
    "Digging - Shovels can dig through 1 layer of breakable floor; picks can dig through 2 "
    "layers.",
    "Wall Breaking - Hammers can break through 1 layer of breakable wall; drills can break "
    "through 2 layers.",
    "Changing tools - You can't pick up another tool until you use the one you have. You can't "
    "drop tools.",
    "Knives/Boomerangs - Knives/Boomerangs can be used to kill mummies and are the only "
    "reusable tools.",
    "Falling through floors - You can fall through the floors in some rooms.",
    "Doors - Hold down the arrow key in the direction of the door to pass through it.",
    "Trap walls - Some levels have trap walls that appear when you run by them.",
    "Digging under ladders - You can dig under a ladder and walk across the open space.",
};

constexpr int kPlayerJumpX[18] = {0, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
constexpr int kPlayerJump[18] = {0, 0, 0, -12, -12, -6, -6, -6, -3, 0, 0, 0, 3, 6, 6, 6, 12, 12};
constexpr int kBounce[18] = {-12, -6, -3, -3, 0, 0, 3, 3, 6, 12, -12, -3, 0, 3, 12, -6, 0, 6};
constexpr const char* kItemName[27] = {"",
                                       "Unbreakable tile",
                                       "Breakable tile",
                                       "Normal ladder",
                                       "Knife",
                                       "Boomerang",
                                       "Drill",
                                       "Hammer",
                                       "Pickaxe",
                                       "Scoop",
                                       "Ruzo",
                                       "Trap wall",
                                       "Trap floor",
                                       "Trap stone",
                                       "Trap ladder",
                                       "Door1 R to L",
                                       "Door1 L to R",
                                       "Door2 R to L",
                                       "Door2 L to R",
                                       "Stupid mummy",
                                       "Smart mummy",
                                       "Rolling mummy",
                                       "Jumping mummy",
                                       "Player",
                                       "Exit door",
                                       "Decoration1",
                                       "Decoration2"};
constexpr int kCursorW[26] = {24, 24, 48, 48, 48, 48, 48, 48, 48, 48, 24, 96, 48,
                              48, 24, 24, 24, 24, 48, 48, 48, 48, 48, 96, 96, 96};
constexpr int kCursorH[26] = {24, 24, 24, 48, 48, 48, 48, 48, 48, 48, 48, 24, 48,
                              48, 48, 48, 48, 48, 48, 48, 48, 48, 48, 96, 96, 96};

const char* kindname(const Load& l) {
  return l.kind == Load::Picture ? "picture" : l.kind == Load::Strip ? "picture strip" : "sound";
}

// Start-up stops at the first file that cannot be used; this says which one, and why.
class Loader {
 public:
  explicit Loader(game::Game& g) : g_(g) {}

  // Loads one file into its handle, masks it and runs the clean-ups that follow it.
  bool run(const Load& l) {
    platform::Runtime& rt = g_.rt;
    const std::string path = l.loose ? l.file : data::pak(rt.files(), g_.pak, l.file);
    int& target = g_.assets.*(l.target);
    target = l.kind == Load::Picture ? rt.LoadImage(path)
             : l.kind == Load::Strip ? rt.LoadAnimImage(path, l.cellw, l.cellh, 0, l.frames)
                                     : rt.LoadSound(path);
    if (target == 0) return fail(l, path);
    if (l.magenta) rt.MaskImage(target, 255, 0, 255);
    for (int i = 0; i < l.cleanups; ++i) pakcleanstep(g_);
    return true;
  }
  bool run(std::span<const Load> loads) {
    for (const Load& l : loads)
      if (!run(l)) return false;
    return true;
  }
  const std::string& message() const { return message_; }

 private:
  // Missing, damaged, or a picture too small for the frames cut from it: each says so, with the
  // file's name and where it was looked for, so a broken installation can be put right.
  bool fail(const Load& l, const std::string& path) {
    platform::Runtime& rt = g_.rt;
    const bool packed = !l.loose && data::inpak(g_.pak, l.file);
    const std::string where = packed ? g_.pak.packname : rt.CurrentDir();
    std::string why;
    if (rt.FileType(path) != 1) {
      why = packed    ? "could not be taken out of " + where
            : l.loose ? "is missing from " + where
                      : "is missing (it is neither in " + g_.pak.packname + " nor a file in " +
                            where + ")";
    } else if (l.kind == Load::Noise) {
      why = "in " + where + " is damaged and cannot be played";
    } else {
      // A strip that fails may still be a whole picture, only too small for its frames.
      const platform::Image whole = l.kind == Load::Strip ? rt.LoadImage(path) : 0;
      if (whole != 0) {
        why = "in " + where + " is " + std::to_string(rt.ImageWidth(whole)) + " x " +
              std::to_string(rt.ImageHeight(whole)) + " pixels, too small to hold " +
              std::to_string(l.frames) + " frames of " + std::to_string(l.cellw) + " x " +
              std::to_string(l.cellh);
        rt.FreeImage(whole);
      } else {
        why = "in " + where + " is damaged and cannot be read";
      }
    }
    message_ = std::string(kTitle) + " cannot start: the " + kindname(l) + " \"" + l.file + "\" " +
               why + ".";
    return false;
  }
  game::Game& g_;
  std::string message_;
};

void setdefaults(game::Game& g) {
  game::Shell& s = g.shell;
  s.cont = "KEYBOARD";
  s.control = 0;
  g.keys.leftarrow = 203;
  g.keys.rightarrow = 205;
  g.keys.uparrow = 200;
  g.keys.downarrow = 208;
  g.keys.spacebar = 57;
  s.musicvol = 1.0f;
  s.sfxvol = 0.3f;
  s.tmpmusicvol = 1.0f;
  s.tmpsfxvol = 0.3f;
  s.quit = 0;
  g.demo.assign(2, {});
  for (int i = 1; i <= game::kTutorials; ++i) g.tables.tut[i] = kTut[i];
  g.look.reddisp = g.look.greendisp = g.look.bluedisp = 5;
  g.look.statusdisp = 3;
  g.look.rectjump = 2;
  s.difficulity = game::kNormal;
  g.look.highlightstep = 15;
}

// False, with the reason, when the machine gives no display (no screen, a video driver that is
// not there): start-up then stops with a message as it does for a missing file.
bool opendisplay(game::Game& g, std::string& why) {
  platform::Runtime& rt = g.rt;
  rt.SetSharpScaling(g.shell.scaling == 0);
  try {
    switch (g.shell.mode) {
      case 1:
        rt.Graphics(800, 600, 16, 2);
        break;
      case 2:
        rt.Graphics(800, 600, 16, 3);
        break;
      default:
        if (rt.GfxModeExists(800, 600, 16))
          rt.Graphics(800, 600);
        else
          rt.Graphics(800, 600, 16, 2);
        break;
    }
  } catch (const platform::RuntimeError& e) {
    why = e.what();
    return false;
  }
  return true;
}

// The file selector's raised 16 x 16 button.
void buildfstile(game::Game& g) {
  platform::Runtime& rt = g.rt;
  g.assets.fstile = rt.CreateImage(16, 16);
  rt.SetBuffer(rt.ImageBuffer(g.assets.fstile));
  rt.Color(150, 150, 150);
  rt.Rect(0, 0, 16, 16, 1);
  rt.Color(255, 255, 255);
  rt.Line(0, 0, 15, 0);
  rt.Line(0, 0, 0, 15);
  rt.Color(100, 100, 100);
  rt.Line(15, 1, 15, 15);
  rt.Line(1, 15, 15, 15);
}

// The file selector's panel with everything on it that never changes.
void buildfselect(game::Game& g) {
  platform::Runtime& rt = g.rt;
  game::Assets& a = g.assets;
  a.fselect = rt.CreateImage(288, 248);
  rt.SetBuffer(rt.ImageBuffer(a.fselect));
  rt.Color(150, 150, 150);
  rt.Rect(0, 0, 288, 248, 1);
  rt.Color(255, 255, 255);
  rt.Line(0, 0, 287, 0);
  rt.Line(0, 0, 0, 247);
  rt.Color(100, 100, 100);
  rt.Line(287, 1, 287, 247);
  rt.Line(1, 247, 287, 247);
  editor::outl(g, 8, 8, 272, 16);
  for (int i = 0; i <= 16; ++i) {
    rt.DrawBlock(a.fstile, 8 + 16 * i, 32);
    editor::show_text8(g, 12 + 16 * i, 36, std::string(1, static_cast<char>('A' + i)), 0, 0);
  }
  editor::outl(g, 8, 56, 272, 8);
  editor::outl(g, 8, 72, 200, 128);
  editor::outl(g, 216, 72, 40, 128);
  editor::outl(g, 264, 72, 16, 128);
  rt.Color(255, 255, 255);
  rt.Line(264, 72, 264, 199);
  rt.Line(279, 72, 279, 199);
  rt.DrawBlock(a.fstile, 264, 72);
  rt.DrawImage(a.fsarrows, 264, 72, 0);
  rt.DrawBlock(a.fstile, 264, 184);
  rt.DrawImage(a.fsarrows, 264, 184, 1);
  editor::outl(g, 8, 208, 200, 8);
  rt.Color(255, 255, 255);
  rt.Line(216, 208, 278, 208);
  rt.Line(216, 208, 216, 222);
  rt.Line(216, 224, 278, 224);
  rt.Line(216, 224, 216, 238);
  rt.Color(100, 100, 100);
  rt.Line(279, 209, 279, 223);
  rt.Line(217, 223, 279, 223);
  rt.Line(279, 225, 279, 239);
  rt.Line(217, 239, 279, 239);
  editor::show_text8(g, 248, 216, "OK", 1, 1);
  editor::show_text8(g, 248, 232, "Cancel", 1, 1);
  editor::show_text8(g, 8, 224, "File Selector", 0, 0);
  editor::show_text8(g, 8, 232, "V1.1", 0, 0);
}

// The publisher's logo, then the game's logo sliding up out of a slot while the jingle plays.
bool intro(game::Game& g, Loader& load) {
  platform::Runtime& rt = g.rt;
  game::Assets& a = g.assets;
  rt.Cls();
  rt.Flip();
  rt.SetBuffer(rt.FrontBuffer());
  if (!load.run(kIntroLoads)) return false;
  rt.PlaySound(a.sndgold);
  const platform::Timer timer = rt.CreateTimer(120);
  rt.DrawBlock(a.kry, 260, 35);
  const int w = rt.ImageWidth(a.logo);
  const int h = rt.ImageHeight(a.logo);
  for (int i = 0; i <= h; i += 2) {
    rt.CopyRect(0, h - i, w, i, 250, 280, rt.ImageBuffer(a.logo), rt.FrontBuffer());
    rt.WaitTimer(timer);
  }
  rt.DrawImage(a.logo, 250, 280);
  rt.FreeTimer(timer);
  rt.FreeImage(a.kry);
  a.kry = 0;
  return true;
}

void filltables(game::Game& g) {
  game::Tables& t = g.tables;
  for (int i = 0; i < 18; ++i) t.playerjumpx[i] = kPlayerJumpX[i];
  pakcleanstep(g);
  for (int i = 0; i < 18; ++i) t.playerjump[i] = kPlayerJump[i];
  pakcleanstep(g);
  for (int i = 0; i < 18; ++i) t.bounce[i] = kBounce[i];
  pakcleanstep(g);
  for (int i = 1; i <= 26; ++i) t.itemname[i] = kItemName[i];
  for (int i = 0; i < 3; ++i) pakcleanstep(g);
  for (int i = 0; i < 26; ++i) t.w[i] = kCursorW[i];
  pakcleanstep(g);
  for (int i = 0; i < 26; ++i) t.h[i] = kCursorH[i];
  pakcleanstep(g);
  pakcleanstep(g);
}

std::string archivemessage(game::Game& g, const std::string& what, const std::string& name) {
  platform::Runtime& rt = g.rt;
  return std::string(kTitle) + " cannot start: its " + what + " " + name +
         (rt.FileType(name) == 1 ? " in " + rt.CurrentDir() + " is damaged and cannot be read."
                                 : " is missing from " + rt.CurrentDir() + ".");
}

// Opened on a directory of its own, so the data archive stays the open one.
bool levelsreadable(game::Game& g) {
  platform::Runtime& rt = g.rt;
  if (rt.FileType("LEVELS.BIN") != 1) return false;  // the archive would fall back to Data.bin
  const auto levels = std::make_unique<data::Pak>();
  return data::openpak(rt.files(), *levels, "LEVELS.BIN") && levels->packcount > 0;
}

// Neither the music nor the key names are reason to stop the game: a song that is missing or
// damaged leaves its screens silent, and without the key names the key dialogue shows no names.
// Whoever started the game is told which file it is.
void checkextras(game::Game& g) {
  platform::Runtime& rt = g.rt;
  if (!data::inpak(g.pak, "keys.cfg") && rt.FileType("keys.cfg") != 1)
    platform::notice(std::string(kTitle) + ": the key names \"keys.cfg\" are missing from " +
                     g.pak.packname + "; the keys dialogue goes on without them.");
  for (const std::string& song : musicfiles()) {
    if (platform::musicPlayable(rt, song)) continue;
    platform::notice(std::string(kTitle) + ": the music \"" + song + "\" " +
                     (rt.FileType(song) == 1 ? "in " + rt.CurrentDir() + " is damaged"
                                             : "is missing from " + rt.CurrentDir()) +
                     "; the game goes on without it.");
  }
}

// Sets g.shell.userpath to the folder of the player's own files; returns why they cannot be kept
// anywhere, or "".
std::string chooseplayerfolder(game::Game& g) {
  platform::Runtime& rt = g.rt;
  const platform::PlayerFolder folder =
      platform::choosePlayerFolder(rt.files().resolve(rt.CurrentDir()));
  std::string path = rt.files().toGamePath(folder.host);
  if (path.empty()) path = rt.CurrentDir();  // a folder no drive reaches: the game's own
  if (path.back() != '\\') path += '\\';
  g.shell.userpath = path;
  return folder.problem;
}

// A game killed inside a safe write leaves its temporary file; the next start removes those of
// the game's folder, the player's folder and its levels' folder (and nothing else anywhere).
void removeleftovers(game::Game& g) {
  platform::FileSystem& files = g.rt.files();
  const game::Shell& s = g.shell;
  for (const std::string* folder : {&s.apppath, &s.userpath, &s.filepath}) {
    // The player's folder is the game's own as often as not: each folder is looked through once.
    if (folder == &s.userpath && s.userpath == s.apppath) continue;
    const std::string host = files.resolve(*folder);
    if (!host.empty() && files.fileType(*folder) == 2) platform::removeWriteLeftovers(host);
  }
}

bool failstart(game::Game& g, std::string& fatal, const std::string& message) {
  data::pakclean(g.rt.files(), g.pak);  // no extracted copy is left behind
  fatal = message;
  g.rt.backend().showError(message);
  return false;
}

}  // namespace

std::vector<std::string> musicfiles() {
  return {"Music\\Title.ogg", "Music\\Song1.ogg", "Music\\Song2.ogg", "Music\\Song3.ogg"};
}

std::vector<StartupFile> startupfiles() {
  std::vector<StartupFile> out;
  using Group = std::span<const Load>;
  for (const Group group :
       {Group(kSelectorLoads), Group(kMenuLoads), Group(kIntroLoads), Group(kLoads)}) {
    for (const Load& l : group) {
      const StartupFile::Kind kind = l.kind == Load::Picture ? StartupFile::Picture
                                     : l.kind == Load::Strip ? StartupFile::Strip
                                                             : StartupFile::Sound;
      out.push_back({l.file, kind, l.loose, l.cellw, l.cellh, l.frames});
    }
  }
  return out;
}

void pakcleanstep(game::Game& g) {
  data::pakclean(g.rt.files(), g.pak);
  game::loadingstep(g);
}

bool startup(game::Game& g, std::string& fatal) {
  platform::Runtime& rt = g.rt;
  game::Assets& a = g.assets;
  rt.AppTitle(kTitle, "");
  rt.EnableDirectInput(0);
  g.shell.valchr =
      " ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!&()-_=+[]{}@~<>?";

  if (!data::openpak(rt.files(), g.pak, "DATA.BIN"))
    return failstart(g, fatal, archivemessage(g, "data archive", "DATA.BIN"));
  // The levels are only read once play starts, and without them every level would be an empty
  // room: their archive is checked now, while a clear message can still stop the game.
  if (!levelsreadable(g))
    return failstart(g, fatal, archivemessage(g, "level archive", "LEVELS.BIN"));

  setdefaults(g);
  g.player = {};
  g.exitdoor = {};
  g.game = {};
  g.recordsCreated = true;

  g.shell.apppath = rt.CurrentDir();
  const std::string playerproblem = chooseplayerfolder(g);
  readprefs(g);
  // Not written back: prefs.ini keeps the player's own choice for the next run.
  if (g.shell.modeoverride >= 0 && g.shell.modeoverride <= 2) {
    g.shell.mode = g.shell.modeoverride;
    g.shell.md = modelabel(g.shell.mode);
  }
  if (std::string why; !opendisplay(g, why))
    return failstart(g, fatal, std::string(kTitle) + " cannot start: " + why + ".");
  rt.onDisplayModeChange([&g](platform::DisplayMode mode) { keepdisplaymode(g, mode); });
  // Said once, over the window, and the game goes on with what the player has: what changes is
  // kept for this run only.
  if (!playerproblem.empty())
    rt.backend().showNotice(
        std::string(kTitle) + " cannot save your settings, progress or levels: " + playerproblem +
        ". The game goes on with those already there, but nothing new is saved.");

  a.bufferimg = rt.CreateImage(800, 600);
  a.fntsmall = rt.LoadFont("system", 14, true);
  if (a.fntsmall == 0) {
    std::string folder = rt.files().toGamePath(rt.startFolder());
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    const bool there = rt.FileType(folder + platform::kSystemFontBold) == 1;
    return failstart(g, fatal,
                     std::string(kTitle) + " cannot start: the font \"system\" (" +
                         platform::kSystemFontBold + ") " +
                         (there ? "in " + folder + " is damaged and cannot be read."
                                : "is missing from " + folder + "."));
  }
  rt.SetFont(a.fntsmall);

  g.shell.filepath = g.shell.userpath + "PlayerLevels\\";
  if (rt.FileType(g.shell.filepath) != 2) rt.CreateDir(g.shell.filepath);
  removeleftovers(g);

  Loader load(g);
  if (!load.run(kSelectorLoads)) return failstart(g, fatal, load.message());
  rt.SetBuffer(rt.ImageBuffer(a.fsarrows));
  rt.GetColor(0, 0);
  rt.MaskImage(a.fsarrows, rt.ColorRed(), rt.ColorGreen(), rt.ColorBlue());
  buildfstile(g);
  buildfselect(g);

  rt.SetBuffer(rt.ImageBuffer(a.bufferimg));
  if (!load.run(kMenuLoads)) return failstart(g, fatal, load.message());

  if (!intro(g, load)) return failstart(g, fatal, load.message());
  readprogress(g);
  filltables(g);

  a.tip = rt.CreateImage(768, 24);
  if (!load.run(kLoads)) return failstart(g, fatal, load.message());

  rt.HandleImage(a.playersprite, 0, 24);
  for (platform::Image img :
       {a.playersprite, a.itemsprite, a.bricks, a.hdigblock, a.vdigblock, a.doors, a.xdoor,
        a.enemiesprite, a.statusprite, a.arrow, a.mappy, a.mappy2})
    rt.MaskImage(img, 255, 0, 255);
  pakcleanstep(g);

  rt.Color(0, 0, 255);
  rt.FreeImage(a.logo);
  a.logo = 0;
  rt.ChangeDir(g.shell.apppath);
  readkeyfile(g);
  padkeys(g);
  checkextras(g);

  rt.SetBuffer(rt.ImageBuffer(a.bufferimg));
  g.game.state = game::kStateMainMenu;
  return true;
}

int runprogram(game::Game& g, std::string& fatal) {
  try {
    if (!startup(g, fatal)) return 1;
    runstates(g);
  } catch (const platform::EndProgram& end) {
    // End, a closed window or the end of a headless run: the program stops here, cleanly.
    g.endreason = end.reason;
  }
  return 0;
}

}  // namespace shell
