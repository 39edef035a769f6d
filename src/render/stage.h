// Drawing one room of the level: the glowing background, decorations, tiles, the exit door,
// items, traps, thrown weapons, enemies and the status panel. The same routines draw the room in
// the editor, where record positions are tiles.
//
// Every routine draws into the current buffer in the current frame: in play the caller has set
// the origin to (16, 0), so (0, 0) is the room's top-left corner.
#pragma once

namespace game {
struct Game;
}

namespace render {

// Steps the background colour cycle and fills the drawing area with it, then tiles the level's
// background pattern over it; the pattern's holes show the moving colour. The colour stays set.
void renderback(game::Game& g);
// Steps the glow cycle and draws the decorations of the room on show, each over a red glow.
// When the room has a decoration the glow's red is the colour left set.
void renderdecoration(game::Game& g);
// Ladder cells hidden under stones and resting rolling mummies, the coffins, then the 32 x 24
// tiles of the stage from (firstcol, firstrow) in brick theme `theme`.
void renderblocks(game::Game& g, int firstcol, int firstrow, int theme);
// The exit door, showing the gold still to collect, when it stands in the room on show.
void renderexitdoor(game::Game& g);
// Steps the shared item animation and draws the items of the room on show.
void renderitems(game::Game& g);
// The traps of the room on show; in the editor a trap wall also shows its blue column.
void rendertraps(game::Game& g);
// Thrown knives and boomerangs in the room on show.
void renderweapons(game::Game& g);
// The visible enemies in the room on show, in play.
void renderenemiesg(game::Game& g);
// The editor's enemies at their placed tiles.
void renderenemies(game::Game& g);
// The editor's player start.
void renderplayer(game::Game& g);
// The strip under the room: score bar or tool tip in play, the tutorial's line in the tutorials.
void renderpanel(game::Game& g);

}  // namespace render
