// sk-assetgen OUTDIR: draws, synthesises and writes every file the game loads.
//   OUTDIR/pak/...          the entries of DATA.BIN (pictures, sounds, keys.cfg)
//   OUTDIR/loose/Music/...  the music and the publisher logo, read loose by the game
//   OUTDIR/desktop/...      the icons the installed game shows on the desktop (not packed)
// sk-assetgen --review DIR: makes the same files and writes review sheets of them into DIR
// instead (review.h says what they show).
// The output depends on nothing but this program, the system fonts it names and the codec
// libraries, so two runs write identical bytes.

#include <SDL.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "art.h"
#include "audio.h"
#include "codecs.h"
#include "glyphs.h"
#include "keys.h"
#include "review.h"

namespace assetgen {
namespace {

struct StripFile {
  const char* name;
  const Frames* frames;
  int columns;
  enum Kind { Png, Bmp } kind = Png;
};

Atlas buildAtlas() {
  Atlas a;
  a.font0 = buildGameFont(0);
  a.font1 = buildGameFont(1);
  a.fsfont = buildSmallFont();
  a.fsarrows = buildSelectorArrows();
  a.fspointer = buildSelectorPointer();
  a.bricks = buildBricks();
  a.hdig = buildWallCrumbles();
  a.vdig = buildFloorCrumbles();
  a.back = buildBackgrounds();
  a.status = buildDecorations();
  a.items = buildItems();
  a.player = buildPlayer();
  a.enemies = buildEnemies();
  a.doors = buildDoors();
  a.xdoor = buildExitDoor(a.player);
  a.map = buildMapTiles(a);
  a.map2 = buildMapLarge(a);
  a.arrow = buildMenuArrow();
  a.buttons = buildLevelButtons(a);
  return a;
}

std::vector<OutFile> pictures(const Atlas& a, TrueType& tt) {
  const std::vector<StripFile> strips = {
      {"fsfont.bmp", &a.fsfont, 95, StripFile::Bmp},
      {"fsarrows.png", &a.fsarrows, 2},
      {"Back.png", &a.back, 4},
      {"optAlpha.png", &a.font0, 59},
      {"optAlpha2.png", &a.font1, 59},
      {"Items.png", &a.items, 8},
      {"map.png", &a.map, 6},
      {"map2.png", &a.map2, 2},
      {"Player.png", &a.player, 10},
      {"Bricks.png", &a.bricks, 3},
      {"Enemies.png", &a.enemies, 6},
      {"HDigBlok.png", &a.hdig, 6},
      {"VDigBlok.png", &a.vdig, 3},
      {"XDoor.png", &a.xdoor, 8},
      {"Doors.png", &a.doors, 12},
      {"status.png", &a.status, 6},
      {"arrow.png", &a.arrow, 10},
      {"buttons.png", &a.buttons, 3},
  };
  std::vector<OutFile> out;
  for (const StripFile& s : strips) {
    const Picture sheet = makeStrip(*s.frames, s.columns);
    out.push_back({std::string("pak/") + s.name,
                   s.kind == StripFile::Bmp ? encodeBmp(sheet) : encodePng(sheet)});
  }
  out.push_back({"pak/fspointer.png", encodePng(a.fspointer)});
  for (OutFile& f : buildScreens(a, tt)) out.push_back(std::move(f));
  return out;
}

// The desktop icon in the sizes the launchers look for first.
std::vector<OutFile> icons(const Atlas& a) {
  std::vector<OutFile> out;
  for (int size : {32, 64, 128, 256})
    out.push_back(
        {"desktop/" + std::to_string(size) + "/sandkeep-ruzo.png", encodePng(buildIcon(a, size))});
  return out;
}

void writeAll(const std::filesystem::path& root, const std::vector<OutFile>& files) {
  for (const OutFile& f : files) {
    const std::filesystem::path path = root / f.path;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(f.bytes.data()),
              static_cast<std::streamsize>(f.bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
}

int run(const std::filesystem::path& root, bool review) {
  // The tunes take longest; they are made on their own threads while the pictures are drawn.
  std::vector<std::future<OutFile>> tunes;
  for (int i = 0; i < kTuneCount; ++i)
    tunes.push_back(std::async(std::launch::async, buildTune, i));
  auto effects = std::async(std::launch::async, buildSounds);

  std::vector<OutFile> files;
  const Atlas atlas = buildAtlas();
  {
    TrueType tt;
    files = pictures(atlas, tt);
  }
  files.push_back(buildKeyNames());
  for (OutFile& f : effects.get()) files.push_back(std::move(f));
  for (auto& t : tunes) files.push_back(t.get());
  if (review) {
    writeReview(root, atlas, files);
  } else {
    writeAll(root, files);
    writeAll(root, icons(atlas));
  }
  return 0;
}

}  // namespace
}  // namespace assetgen

int main(int argc, char** argv) {
  const bool review = argc == 3 && std::string(argv[1]) == "--review";
  if (argc != 2 && !review) {
    std::cerr << "usage: sk-assetgen OUTDIR | sk-assetgen --review DIR\n";
    return 2;
  }
  try {
    return assetgen::run(argv[review ? 2 : 1], review);
  } catch (const std::exception& e) {
    std::cerr << "sk-assetgen: " << e.what() << "\n";
    return 1;
  }
}
