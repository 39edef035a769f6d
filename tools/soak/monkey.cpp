#include "monkey.h"

#include "game/game.h"
#include "platform/keys.h"
#include "play/player.h"

namespace soak {
namespace {

namespace key = platform::key;
using Event = platform::MovieEvent;

// The play keys, F1 to F10 in a row of scancodes.
constexpr int kF1 = key::kF1, kF2 = kF1 + 1, kF3 = kF1 + 2, kF4 = kF1 + 3, kF5 = kF1 + 4,
              kF6 = kF1 + 5, kF7 = kF1 + 6, kF8 = kF1 + 7;

void push(std::vector<Event>& out, std::int64_t frame, Event::Kind kind, int code) {
  out.push_back({static_cast<int>(frame), kind, code, 0, ""});
}

// Down at `frame`, up a frame later: one hit.
void tap(std::vector<Event>& out, std::int64_t frame, int code) {
  push(out, frame, Event::Kind::KeyDown, code);
  push(out, frame + 1, Event::Kind::KeyUp, code);
}

}  // namespace

void Monkey::newDirections(const game::Game& g, std::int64_t frame, std::vector<Event>& out) {
  const game::Keys& k = g.keys;
  for (int code : held_) push(out, frame, Event::Kind::KeyUp, code);
  held_.clear();
  // The monkey keeps going one way for a while, so it gets out of the room it started in; now
  // and then it turns, climbs, goes down, stops or presses two keys at once (the keyboard's
  // directions add up, and some sums mean something else).
  if (rnd_.below(100) < 12) heading_ = heading_ == k.leftarrow ? k.rightarrow : k.leftarrow;
  if (heading_ == 0) heading_ = k.rightarrow;
  const int back = heading_ == k.leftarrow ? k.rightarrow : k.leftarrow;
  const int roll = rnd_.below(100);
  if (roll < 45) {
    held_ = {heading_};
  } else if (roll < 60) {
    held_ = {k.uparrow};
  } else if (roll < 70) {
    held_ = {k.downarrow};
  } else if (roll < 78) {
    held_ = {back};
  } else if (roll < 88) {
    const int others[] = {k.uparrow, k.downarrow, back};
    held_ = {heading_, others[rnd_.below(3)]};
  }
  for (int code : held_) push(out, frame, Event::Kind::KeyDown, code);
  if (rnd_.below(100) < 35) tap(out, frame, k.spacebar);
  nextChange_ = frame + 4 + rnd_.below(37);
}

void Monkey::playKey(const game::Game& g, std::int64_t frame, std::vector<Event>& out) {
  // A play key pressed now is read by the tick after next. Death and the exit both take many
  // ticks once they have begun, so while neither has begun the level is sure to be still in
  // play then, and in the same mode.
  const int ps = g.player.state;
  if (g.game.state != game::kStatePlay || ps == game::kDying || ps == game::kLeaving) return;
  if (frame < busyUntil_) return;
  if (g.run.demomode) {
    // A replay that died dies again the same way on every retry; one that goes on too long
    // may never end. Both are left for live play.
    if (replayDied_ || replayTicks_ > kReplayPatience) {
      tap(out, frame, kF8);
      ++counts_.replaysAbandoned;
      busyUntil_ = frame + 4;
    }
    return;  // the replay reads no other play key
  }
  if (!rnd_.perMille(1)) return;
  const int roll = rnd_.below(100);
  const std::int64_t close = frame + 10 + rnd_.below(140);
  if (roll < 25) {
    tap(out, frame, kF5);
    ++counts_.suicides;
    busyUntil_ = frame + 4;
  } else if (roll < 49) {
    // A pause ends on F1, F2 or Esc, whichever opened it.
    const int open = roll < 37 ? kF1 : kF2;
    const int shut[] = {kF1, kF2, key::kEsc};
    tap(out, frame, open);
    tap(out, close, shut[rnd_.below(3)]);
    ++counts_.pauses;
    busyUntil_ = close + 4;
  } else if (roll < 61) {
    tap(out, frame, kF3);
    tap(out, close, rnd_.below(2) ? kF3 : key::kEsc);
    ++counts_.maps;
    busyUntil_ = close + 4;
  } else if (roll < 73) {
    tap(out, frame, key::kEsc);
    tap(out, close, key::kN);
    ++counts_.quitPrompts;
    busyUntil_ = close + 4;
  } else if (roll < 93) {
    const int toggles[] = {kF4, kF6, kF7};
    tap(out, frame, toggles[rnd_.below(3)]);
    ++counts_.toggles;
    busyUntil_ = frame + 4;
  } else {
    tap(out, frame, kF8);
    ++counts_.replaySwitches;
    busyUntil_ = frame + 4;
  }
}

void Monkey::step(const game::Game& g, std::int64_t frame, std::vector<Event>& out) {
  replayTicks_ = g.run.demomode ? replayTicks_ + 1 : 0;
  replayDied_ = g.run.demomode && (replayDied_ || g.player.state == game::kDying);
  const std::int64_t next = frame + 1;
  if (next >= nextChange_) newDirections(g, next, out);
  playKey(g, next, out);
}

}  // namespace soak
