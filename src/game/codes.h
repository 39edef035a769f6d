// The game's codes: what the numbers in the stage grid, in the records and in the play state
// stand for, with the sizes of rooms and tiles. Play, drawing, the editor, the replays and the
// shell all name them from here. The tile codes and the grid's sizes belong to the world model
// one layer down and are only named again here, so each has one definition.
//
// The names are members of game (game::kStanding); a file that reads many of them can take them
// all, and nothing else of game, with `using namespace game::codes;`.
#pragma once

#include "data/world.h"

namespace game {
inline namespace codes {

// Tile codes of the stage grid.
// clang-format off
using data::kEmpty;          // 0
using data::kUnbreakable;    // 1
using data::kBreakable;      // 2
using data::kLadder;         // 3
using data::kTwoPassLadder;  // 4
using data::kHiddenSolid;    // 88: solid for the player, never drawn itself
using data::kLadderRight;    // 99: the right column of either ladder
// clang-format on

// The grid: rooms of 32 x 24 tiles, 6 x 6 rooms, the stage grid of 197 x 147 cells.
// clang-format off
using data::kRoomCols;     // 32
using data::kRoomRows;     // 24
using data::kRoomsAcross;  // 6
using data::kRoomsDown;    // 6
using data::kStageCols;    // 197
using data::kStageRows;    // 147
// clang-format on

// Pixels: a tile is 24 x 24, a room 768 x 576.
inline constexpr int kTile = 24;
inline constexpr int kRoomWidth = kRoomCols * kTile;
inline constexpr int kRoomHeight = kRoomRows * kTile;

// World pixels (enemies, thrown weapons) are the room's column or row times a pitch plus the room
// pixel. Some rules take the full room as the pitch, others one pixel short each way.
inline constexpr int kShortPitchX = kRoomWidth - 1;   // 767
inline constexpr int kShortPitchY = kRoomHeight - 1;  // 575

// The levels: shipped levels "LEVEL 1" to "LEVEL 70", tutorials "Tut1" to "Tut11".
inline constexpr int kShippedLevels = 70;
inline constexpr int kTutorials = 11;

// Game states of the dispatch loop.
inline constexpr int kStatePlay = 26;
inline constexpr int kStateNextLevel = 27;
inline constexpr int kStateGameOver = 28;
inline constexpr int kStateMainMenu = 31;
inline constexpr int kStateEditor = 32;
inline constexpr int kStateLeaveOptions = 99;  // ends the options screen, within the main menu

// Difficulty, set on the options screen.
inline constexpr int kNormal = 1;
inline constexpr int kHard = 2;

// Direction codes of the controls. Held keyboard keys add up, so left and right held together
// read 3; anything above 4 is keys held together.
inline constexpr int kDirNone = 0;
inline constexpr int kDirLeft = 1;
inline constexpr int kDirRight = 2;
inline constexpr int kDirDown = 3;
inline constexpr int kDirUp = 4;

// Action codes of a solution, one per tick; the four moves share the direction codes.
inline constexpr int kActionIdle = 0;
inline constexpr int kActionLeft = 1;
inline constexpr int kActionRight = 2;
inline constexpr int kActionDown = 3;
inline constexpr int kActionUp = 4;
inline constexpr int kActionJumpUp = 5;
inline constexpr int kActionJumpLeft = 6;
inline constexpr int kActionJumpRight = 7;
inline constexpr int kActionThrow = 8;
inline constexpr int kActionBreakWall = 9;
inline constexpr int kActionDigFloor = 10;
inline constexpr int kActionFalling = 11;
inline constexpr int kActionExit = 100;  // entered the exit door; the solution ends with it

// Player states.
inline constexpr int kStanding = 0;  // standing or walking
inline constexpr int kBreaking = 9;  // breaking through a wall
inline constexpr int kDigging = 11;  // digging through a floor
inline constexpr int kJumping = 13;
inline constexpr int kFalling = 14;
inline constexpr int kClimbing = 15;  // on a ladder
inline constexpr int kDying = 16;
// Passing a door, in this order: 22 to 25.
inline constexpr int kPassingTwoWayLeft = 22;
inline constexpr int kPassingTwoWayRight = 23;
inline constexpr int kPassingOneWayLeft = 24;
inline constexpr int kPassingOneWayRight = 25;
inline constexpr int kLeaving = 26;  // walking out through the exit door

// Tool codes: what the player holds. An item of kind k gives tool k + 1; a drill, hammer,
// pickaxe or scoop at work reads kAtWork more.
inline constexpr int kNoTool = 0;
inline constexpr int kKnife = 1;
inline constexpr int kBoomerang = 2;
inline constexpr int kDrill = 3;
inline constexpr int kHammer = 4;
inline constexpr int kPickaxe = 5;
inline constexpr int kScoop = 6;
inline constexpr int kAtWork = 4;

// Item kinds; a thrown weapon keeps the kind of the item it was and becomes again.
inline constexpr int kItemKnife = 0;
inline constexpr int kItemBoomerang = 1;
inline constexpr int kItemDrill = 2;
inline constexpr int kItemHammer = 3;
inline constexpr int kItemPickaxe = 4;
inline constexpr int kItemScoop = 5;
inline constexpr int kItemGold = 6;

// Weapon states.
inline constexpr int kWeaponFinished = 0;  // caught or landed; the record goes this tick
inline constexpr int kWeaponFlying = 1;
inline constexpr int kWeaponFalling = 14;
inline constexpr int kWeaponStuck = 21;

// Enemy kinds.
inline constexpr int kStupidMummy = 0;
inline constexpr int kSmartMummy = 1;
inline constexpr int kRollingMummy = 2;
inline constexpr int kJumpingMummy = 3;

// Enemy states, shared by the four kinds.
inline constexpr int kEnemyAppearing = 0;  // in the coffin, or coming out of nowhere at home
inline constexpr int kEnemyFalling = 14;
inline constexpr int kEnemyClimbing = 15;  // on a ladder (not the rolling mummy)
inline constexpr int kEnemyDead = 16;      // collapsed, until it rises again at home
inline constexpr int kEnemyBouncing = 18;  // a rolling mummy landing from a long fall
inline constexpr int kEnemyPausing = 19;   // a jumping mummy turns in it, for one tick
inline constexpr int kEnemyMoving = 20;    // walking, rolling or hopping
inline constexpr int kEnemyResting = 21;   // a rolling mummy lying still as a platform

// Trap kinds.
inline constexpr int kTrapWall = 0;
inline constexpr int kTrapFloor = 1;  // the two-pass floor
inline constexpr int kTrapStone = 2;
inline constexpr int kTrapLadder = 3;       // the two-pass ladder
inline constexpr int kDoorTwoWayLeft = 4;   // "Door1 R to L", blocks with its right column
inline constexpr int kDoorTwoWayRight = 5;  // "Door1 L to R", blocks with its left column
inline constexpr int kDoorOneWayLeft = 6;   // "Door2 R to L"
inline constexpr int kDoorOneWayRight = 7;  // "Door2 L to R"

// Exit door states.
inline constexpr int kExitNone = 0;  // no door: the editor deleted its room
inline constexpr int kExitClosed = 1;
inline constexpr int kExitOpen = 2;     // all the gold is taken
inline constexpr int kExitLeaving = 3;  // the player walks out through it

}  // namespace codes
}  // namespace game
