#include "play/explosions.h"

#include "game/game.h"
#include "platform/strings.h"

namespace play {
namespace {

// Single precision on purpose: the sparks' paths are those of 32-bit arithmetic.
constexpr float kDrag = 0.99f;
constexpr float kGravity = 0.06f;
constexpr float kScreenWidth = 800.0f;
constexpr float kScreenHeight = 600.0f;
constexpr int kFaded = 11;  // a colour component below this counts as burnt out

}  // namespace

void makeexplosion(game::Game& g, int x, int y, int speed, int count) {
  for (int i = 0; i < count; ++i) {
    data::frag& f = g.world.fraglist.create();
    f.x = static_cast<float>(x);
    f.y = static_cast<float>(y);
    const float angle = static_cast<float>(platform::RoundToInt(g.rt.Rnd(0.0f, 359.0f)));
    // Two separate speeds per spark, so a burst is not a perfect ring.
    const float r1 = g.rt.Rnd(static_cast<float>(speed - 50), static_cast<float>(speed));
    const float r2 = g.rt.Rnd(static_cast<float>(speed - 50), static_cast<float>(speed));
    f.dx = r1 * platform::Cos(angle) / 10.0f;
    f.dy = r2 * platform::Sin(angle) / 10.0f;
    f.red = f.green = f.blue = 255;
  }
}

void updateexplosion(game::Game& g) {
  data::RecordList<data::frag>& sparks = g.world.fraglist;
  sparks.each([&](data::frag& f) {
    f.dx *= kDrag;
    f.dy *= kDrag;
    f.x += f.dx;
    f.y += f.dy;
    f.dy += kGravity;
    g.rt.Color(f.red, f.green, f.blue);
    g.rt.Rect(platform::RoundToInt(f.x), platform::RoundToInt(f.y), 2, 2, 1);
    // Above the top edge a spark lives on: it comes back down.
    if (f.x < 0.0f || f.x >= kScreenWidth || f.y >= kScreenHeight) {
      sparks.erase(f);
      return;
    }
    // Blue drains first (white to yellow), then green (to red), then red (to black).
    if (f.blue >= kFaded) {
      f.blue -= 7;
    } else if (f.green >= kFaded) {
      f.green -= 4;
    } else if (f.red > 0) {
      f.red -= 2;
      if (f.red < 1) sparks.erase(f);
    }
  });
}

}  // namespace play
