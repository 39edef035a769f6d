// Every field of a moment of play, named, in one fixed order, each with what it is for. The
// moment is the Game's `moment` together with the world's grid, its records and the room on show;
// a fingerprint, a comparison, a compact copy for the route search and the simulator's JSON all
// walk this one list, so a field added here reaches them all.
#pragma once

#include <type_traits>
#include <utility>

#include "data/world.h"
#include "game/game.h"

namespace game {

// What a field is for; each field has one of the first six roles, and kInTick besides when it is
// part of the soak's fingerprint of every tick.
enum FieldRole : unsigned {
  kPlays = 1u << 0,     // play reads it: a run and its replay agree on it tick for tick
  kRecords = 1u << 1,   // the recording and the replay: whether the run is replayed, its place in
                        // the action table, and the keys of the last tick, which only it reads
  kCounts = 1u << 2,    // a tally nothing in play reads back (the score)
  kShows = 1u << 3,     // drawing and sound only: animation, colour cycles, the panel, the song
  kIdle = 1u << 4,      // a value left from earlier that play sets again before it reads it
  kHardOnly = 1u << 5,  // play reads it at the hard difficulty only
  kInTick = 1u << 6,
};

// The roles that decide what happens next at the normal difficulty: two moments equal in these
// play on alike there.
inline constexpr unsigned kDecides = kPlays;
// ... and at the difficulty `g` is played at.
inline unsigned decidingroles(const Game& g) {
  return g.shell.difficulity == kHard ? kPlays | kHardOnly : kPlays;
}

// A visitor V is called as
//   v.field(name, role, int&)          a number (a const int& when the game is const)
//   v.record(name, role, R&)           a record; visitrecord(r, v) walks its fields
//   v.list(name, role, RecordList<R>&) a list of records
//   v.grid(name, role, World&)         the grid of tiles
// and walks a const Game or a Game alike.

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, data::players>
void visitrecord(R& p, V& v) {
  v.field("x", kPlays, p.x);
  v.field("y", kPlays, p.y);
  v.field("xspeed", kPlays, p.xspeed);
  v.field("climbspeed", kPlays, p.climbspeed);
  v.field("frame", kPlays, p.frame);  // the picture is also the shape that collides
  v.field("animframe", kShows, p.animframe);
  v.field("placed", kPlays, p.placed);
  v.field("jumpframe", kPlays, p.jumpframe);
  v.field("falltime", kPlays, p.falltime);
  v.field("score", kCounts, p.score);
  v.field("lives", kPlays, p.lives);
  v.field("bonuspoints", kPlays, p.bonuspoints);  // a new life at the next threshold
  v.field("lastfacing", kPlays, p.lastfacing);
  v.field("facing", kPlays, p.facing);
  v.field("tool", kPlays, p.tool);
  v.field("stepcount", kPlays, p.stepcount);
  v.field("state", kPlays, p.state);
  v.field("roomx", kPlays, p.roomx);
  v.field("roomy", kPlays, p.roomy);
  v.field("dietimer", kPlays, p.dietimer);
}

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, data::exitdoors>
void visitrecord(R& d, V& v) {
  v.field("x", kPlays, d.x);
  v.field("y", kPlays, d.y);
  v.field("goldleft", kPlays, d.goldleft);
  v.field("doorstate", kPlays, d.doorstate);
  v.field("roomx", kPlays, d.roomx);
  v.field("roomy", kPlays, d.roomy);
  v.field("exittimer", kPlays, d.exittimer);
  v.field("exitstep", kPlays, d.exitstep);
}

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, data::items>
void visitrecord(R& r, V& v) {
  v.field("x", kPlays, r.x);
  v.field("y", kPlays, r.y);
  v.field("frame", kPlays, r.frame);  // names the item's kind and tool; the animation is Look's
  v.field("kind", kPlays, r.kind);
  v.field("roomx", kPlays, r.roomx);
  v.field("roomy", kPlays, r.roomy);
}

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, data::enemies>
void visitrecord(R& e, V& v) {
  v.field("number", kPlays, e.number);
  v.field("x", kPlays, e.x);
  v.field("y", kPlays, e.y);
  v.field("dx", kPlays, e.dx);
  v.field("dy", kPlays, e.dy);
  v.field("frame", kPlays, e.frame);  // the shape a knife hits
  v.field("animframe", kShows, e.animframe);
  v.field("kind", kPlays, e.kind);
  v.field("homex", kPlays, e.homex);
  v.field("homey", kPlays, e.homey);
  v.field("spawnstep", kPlays, e.spawnstep);
  v.field("statetimer", kPlays, e.statetimer);
  v.field("falltime", kPlays, e.falltime);
  v.field("jumpstep", kPlays, e.jumpstep);
  // How long it has walked: a smart mummy takes a ladder after a while, a stupid one only at the
  // hard difficulty, and the others never.
  v.field("walktime",
          e.kind == kSmartMummy    ? kPlays
          : e.kind == kStupidMummy ? kHardOnly
                                   : kIdle,
          e.walktime);
  v.field("state", kPlays, e.state);
  v.field("movetick", kPlays, e.movetick);
  v.field("homeroomx", kPlays, e.homeroomx);
  v.field("homeroomy", kPlays, e.homeroomy);
  v.field("roomx", kPlays, e.roomx);
  v.field("roomy", kPlays, e.roomy);
  v.field("facing", kPlays, e.facing);
  v.field("turns", kPlays, e.turns);
  v.field("savedtl", kPlays, e.savedtl);
  v.field("savedtr", kPlays, e.savedtr);
  v.field("savedbl", kPlays, e.savedbl);
  v.field("savedbr", kPlays, e.savedbr);
  v.field("visible", kPlays, e.visible);
}

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, data::traps>
void visitrecord(R& t, V& v) {
  v.field("x", kPlays, t.x);
  v.field("y", kPlays, t.y);
  v.field("kind", kPlays, t.kind);
  v.field("frame", kPlays, t.frame);  // a door's swing, the shape the player leans on
  v.field("tick", kPlays, t.tick);
  v.field("step", kPlays, t.step);
  v.field("touching", kPlays, t.touching);
  v.field("usecount", kPlays, t.usecount);
  v.field("length", kPlays, t.length);
  v.field("roomx", kPlays, t.roomx);
  v.field("roomy", kPlays, t.roomy);
  v.field("active", kPlays, t.active);
  v.field("savedtl", kPlays, t.savedtl);
  v.field("savedtr", kPlays, t.savedtr);
  v.field("savedbl", kPlays, t.savedbl);
  v.field("savedbr", kPlays, t.savedbr);
}

template <class R, class V>
requires std::is_same_v<std::remove_const_t<R>, data::weapons>
void visitrecord(R& w, V& v) {
  v.field("x", kPlays, w.x);
  v.field("y", kPlays, w.y);
  v.field("field2", kIdle, w.field2);
  v.field("field3", kIdle, w.field3);
  v.field("kind", kPlays, w.kind);
  v.field("frame", kPlays, w.frame);
  v.field("spintick", kShows, w.spintick);  // paces the spin picture only
  v.field("animframe", kShows, w.animframe);
  v.field("startx", kPlays, w.startx);
  v.field("starty", kPlays, w.starty);
  v.field("roomx", kPlays, w.roomx);
  v.field("roomy", kPlays, w.roomy);
  v.field("field12", kIdle, w.field12);
  v.field("state", kPlays, w.state);
  v.field("direction", kPlays, w.direction);
  v.field("stucktime", kPlays, w.stucktime);
  v.field("soundplayed", kShows, w.soundplayed);
  v.field("age", kPlays, w.age);
}

// The moment of play in `g` (a Game or a const Game). The fields the soak's fingerprint folds
// come first, in the order it has always folded them, so its hashes stay comparable.
template <class G, class V>
requires std::is_same_v<std::remove_const_t<G>, Game>
void visitmoment(G& g, V& v) {
  auto& w = g.world;
  auto& s = g.play;
  auto& r = g.replay;
  auto& l = g.look;
  v.field("state", kPlays | kInTick, g.game.state);
  v.field("levelno", kPlays | kInTick, g.game.levelno);
  v.field("demomode", kRecords | kInTick, g.run.demomode);
  v.field("roomx", kPlays | kInTick, w.roomx);
  v.field("roomy", kPlays | kInTick, w.roomy);
  v.record("player", kPlays | kInTick, g.player);
  v.record("exitdoor", kPlays | kInTick, g.exitdoor);
  v.list("items", kPlays | kInTick, w.itemlist);
  v.list("enemies", kPlays | kInTick, w.enemylist);
  v.list("traps", kPlays | kInTick, w.traplist);
  v.list("weapons", kPlays | kInTick, w.weaponlist);
  v.field("actiontype", kRecords | kInTick, r.actiontype);
  v.field("actionno", kRecords | kInTick, r.actionno);
  v.field("actioncount", kRecords | kInTick, r.actioncount);
  v.field("jcounter", kPlays | kInTick, s.jcounter);
  v.field("digingcounter", kPlays | kInTick, s.digingcounter);

  v.grid("cells", kPlays, w);
  v.field("lastactiontype", kRecords, r.lastactiontype);
  v.field("totalactioncount", kRecords, r.totalactioncount);
  v.field("tickrecorded", kRecords, r.tickrecorded);
  v.field("tickfiller", kRecords, r.tickfiller);

  // Some fields are read only where the level has what reads them.
  bool rolling = false, pushable = false;
  w.enemylist.each(
      [&rolling](const data::enemies& e) { rolling = rolling || e.kind == kRollingMummy; });
  w.traplist.each([&pushable](const data::traps& t) {
    pushable = pushable || t.kind == kTrapStone || t.kind >= kDoorTwoWayLeft;
  });

  v.field("rectjump", kPlays, l.rectjump);  // the jump's direction, kept with the drawing's
  // How far ahead of the player a stone or a door feels his push.
  v.field("dx", pushable ? kPlays : kIdle, s.dx);
  // The depth of the work is set when work starts and read only while it lasts.
  const int st = g.player.state;
  v.field("deep", st == kBreaking || st == kDigging ? kPlays : kIdle, s.deep);
  v.field("digingtimer", kPlays, s.digingtimer);
  v.field("digframe", kShows, s.digframe);
  v.field("dooropened", kShows, s.dooropened);  // the panel flashes, the song waits
  v.field("flashcounter", kShows, s.flashcounter);
  v.field("help", kPlays, s.help);
  v.field("showtip", kShows, s.showtip);
  // Read afresh from the keys at the player's update; a door passed before it records the last
  // tick's direction.
  v.field("fire", kRecords, s.fire);
  v.field("tickdirection", kRecords, s.tickdirection);
  // The tiles around the player's body, sampled at the start of his update. A rolling mummy,
  // which moves first, reads the previous tick's; nothing else reads them before they are new.
  const unsigned samples = rolling ? kPlays : kIdle;
  static constexpr std::pair<const char*, int PlayState::*> kSamples[] = {
      {"tl", &PlayState::tl},         {"tr", &PlayState::tr},         {"bl", &PlayState::bl},
      {"br", &PlayState::br},         {"bld", &PlayState::bld},       {"brd", &PlayState::brd},
      {"jltb", &PlayState::jltb},     {"jrtb", &PlayState::jrtb},     {"jlt", &PlayState::jlt},
      {"jrt", &PlayState::jrt},       {"ml", &PlayState::ml},         {"mr", &PlayState::mr},
      {"flt", &PlayState::flt},       {"frt", &PlayState::frt},       {"flb", &PlayState::flb},
      {"frb", &PlayState::frb},       {"mup1", &PlayState::mup1},     {"mup2", &PlayState::mup2},
      {"mdown1", &PlayState::mdown1}, {"mdown2", &PlayState::mdown2}, {"fall", &PlayState::fall}};
  for (const auto& [name, member] : kSamples) v.field(name, samples, s.*member);
  v.field("roomxx", kShows, s.roomxx);
  v.field("roomyy", kShows, s.roomyy);
  static constexpr std::pair<const char*, int Look::*> kLook[] = {
      {"reddisp", &Look::reddisp},
      {"greendisp", &Look::greendisp},
      {"bluedisp", &Look::bluedisp},
      {"statusdisp", &Look::statusdisp},
      {"highlightstep", &Look::highlightstep},
      {"redvalue", &Look::redvalue},
      {"greenvalue", &Look::greenvalue},
      {"statusred", &Look::statusred},
      {"itemframerate", &Look::itemframerate},
      {"itemframecounter", &Look::itemframecounter},
      {"pausecounter", &Look::pausecounter}};
  for (const auto& [name, member] : kLook) v.field(name, kShows, l.*member);
}

}  // namespace game
