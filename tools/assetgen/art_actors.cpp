// The explorer (130 frames of 48 x 72; his feet stand on the frame's bottom row and his body box
// is the lower 48 x 48) and the four kinds of mummy (30 frames of 48 x 48).

#include <algorithm>
#include <cmath>

#include "art.h"
#include "figure.h"
#include "palette.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

Build explorer() {
  Build b;
  b.skin = pal::kSkin;
  b.skinDark = pal::kSkinDark;
  b.shirt = rgb(206, 182, 120);
  b.shirtDark = rgb(150, 126, 78);
  b.sleeve = rgb(190, 164, 104);
  b.torso = 14;
  b.thigh = 10;
  b.shin = 9.5;
  b.headR = 7.5;
  b.upperArm = 8.5;
  b.foreArm = 8;
  b.limbW = 5.8;
  b.torsoW = 14;
  b.footLen = 6;
  b.trousers = rgb(124, 94, 60);
  b.trousersDark = rgb(90, 68, 44);
  b.boots = rgb(70, 44, 26);
  b.hat = rgb(240, 230, 200);
  b.hatDark = rgb(198, 182, 142);
  b.outline = pal::kOutline;
  return b;
}

Build mummyBuild(int kind) {
  Build b;
  b.mummy = true;
  b.torso = 13;
  b.neck = 1.5;
  b.headR = 6;
  b.upperArm = 8;
  b.foreArm = 7.5;
  b.thigh = 9;
  b.shin = 8.5;
  b.limbW = 5.8;
  b.torsoW = 13;
  b.outline = pal::kOutline;
  Rgb light = pal::kLinen, dark = pal::kLinenMid;
  if (kind == 1) {
    light = rgb(212, 192, 150);
    dark = rgb(166, 146, 108);
    b.eyes = rgb(255, 64, 40);
    b.headdress = true;
    b.hat = pal::kLapis;
    b.hatDark = pal::kGold;
  } else if (kind == 3) {
    light = rgb(186, 196, 166);
    dark = rgb(136, 148, 120);
    b.eyes = rgb(120, 255, 230);
    b.ears = true;
    // Leaner than the others: a jackal-headed hopper.
    b.limbW = 4.8;
    b.torsoW = 11;
  } else if (kind == 2) {
    light = rgb(226, 206, 176);
    dark = rgb(176, 154, 124);
    b.eyes = rgb(255, 150, 40);
  }
  b.skin = light;
  b.skinDark = dark;
  b.sleeve = light;
  b.shirt = light;
  b.shirtDark = dark;
  b.trousers = light;
  b.trousersDark = dark;
  b.boots = dark;
  return b;
}

// Moves a pose up or down so the lower foot stands on the ground row.
Pose grounded(const Build& b, Pose p, double ground) {
  const Joints j = solve(b, p);
  const double low = std::max(j.frontFoot.y, j.backFoot.y);
  p.hipY += ground - low;
  return p;
}

// A tool in the hand: the handle runs from the hand towards `angle` (0 down, 90 forward, 180 up).
void drawTool(Picture& f, int tool, Point hand, double angle, int phase = 0) {
  auto at = [&](double len, double side) {
    const double a = angle * kPi / 180;
    const Point dir{std::sin(a), std::cos(a)}, perp{std::cos(a), -std::sin(a)};
    return Point{hand.x + dir.x * len + perp.x * side, hand.y + dir.y * len + perp.y * side};
  };
  auto seg = [&](double l0, double s0, double l1, double s1, double w, Rgb c) {
    const Point a = at(l0, s0), b = at(l1, s1);
    f.thickLine(a.x, a.y, b.x, b.y, w, c);
  };
  switch (tool) {
    case 1:  // knife
      seg(-2, 0, 2, 0, 2.6, pal::kWoodDark);
      seg(2, -2.5, 2, 2.5, 1.8, pal::kGold);
      seg(3, 0, 11, 0, 2.4, pal::kSteelLight);
      break;
    case 2:  // boomerang
      seg(-1, 0, 5, -4, 2.6, pal::kWoodLight);
      seg(-1, 0, 5, 4, 2.6, pal::kWood);
      break;
    case 3: {  // drill: brace and bit pointing along the angle
      seg(-5, 0, 0, 0, 2, pal::kSteelDark);
      seg(-4, 0, -4, 5, 2, pal::kSteel);
      seg(0, 0, 0, 5, 2, pal::kSteel);
      seg(-4, 5, 0, 5, 3, pal::kWood);
      seg(0, 0, 3, 0, 4, pal::kGoldDark);
      for (int i = 0; i < 9; ++i) {
        const Point q = at(3.5 + i, 0);
        f.fillRect(static_cast<int>(q.x), static_cast<int>(q.y), 1, 2,
                   ((i + phase) % 3 == 0) ? pal::kSteelDark : pal::kSteelLight);
      }
      break;
    }
    case 4:  // hammer
      seg(-3, 0, 11, 0, 2.6, pal::kWood);
      seg(11, -5, 11, 5, 5.5, pal::kSteel);
      seg(9.8, -5, 9.8, 5, 1.2, pal::kSteelLight);
      break;
    case 5: {  // pickaxe
      seg(-3, 0, 12, 0, 2.4, pal::kWood);
      seg(12, -8, 12.5, 0, 2.8, pal::kSteel);
      seg(12.5, 0, 11, 8, 2.4, pal::kSteelLight);
      seg(11.2, -8.5, 10, -10, 1.4, pal::kSteel);
      seg(10, 8.5, 8.5, 10, 1.4, pal::kSteelLight);
      break;
    }
    case 6:  // scoop
      seg(-5, 0, -5, 0, 3.6, pal::kWoodDark);
      seg(-4, 0, 9, 0, 2.4, pal::kWood);
      f.polygon({at(8, -4), at(8, 4), at(15, 3), at(17, 0), at(15, -3)}, pal::kSteel);
      seg(9, -2, 14, -1.5, 1.2, pal::kSteelLight);
      break;
    default:
      break;
  }
}

Picture finishSprite(Picture f) {
  f.outline(pal::kOutline);
  return f;
}

// The four walking poses: 0 standing, 1 and 3 strides, 2 passing.
Pose walkPose(int phase, bool carrying) {
  Pose p;
  p.lean = 3;
  switch (phase) {
    case 0:
      p.frontLeg = {5, 3};
      p.backLeg = {-5, 3};
      p.frontArm = {10, 12};
      p.backArm = {-6, 10};
      p.lean = 1;
      break;
    case 1:
      p.frontLeg = {28, 8};
      p.backLeg = {-24, 18};
      p.frontArm = {-24, 24};
      p.backArm = {28, 22};
      p.lean = 5;
      break;
    case 2:
      p.frontLeg = {3, 2};
      p.backLeg = {22, 52};
      p.frontArm = {4, 16};
      p.backArm = {-4, 14};
      break;
    default:
      p.frontLeg = {-24, 18};
      p.backLeg = {28, 8};
      p.frontArm = {28, 22};
      p.backArm = {-24, 24};
      p.lean = 5;
      break;
  }
  if (carrying) p.frontArm = {42, 58};
  return p;
}

double carryAngle(int tool) {
  switch (tool) {
    case 1:
      return 125;
    case 2:
      return 150;
    case 3:
      return 95;
    case 6:
      return 205;
    default:
      return 165;
  }
}

Picture walkFrame(int tool, int phase) {
  const Build b = explorer();
  Picture f(48, 72);
  const Pose p = grounded(b, walkPose(phase, tool != 0), 69.5);
  drawSide(f, b, p);
  if (tool) {
    const Joints j = solve(b, p);
    drawTool(f, tool, j.frontHand, carryAngle(tool));
    f.disc(j.frontHand.x, j.frontHand.y, 1.8, b.skin);
  }
  return finishSprite(f);
}

Picture climbFrame(int tool, int phase) {
  const Build b = explorer();
  Picture f(48, 72);
  if (tool) drawTool(f, tool, Point{30, 46}, 200);  // carried on the back
  drawBack(f, b, 24, 50.5, phase);
  return finishSprite(f);
}

// Tool use, facing right: four frames per tool.
Picture useFrame(int tool, int k) {
  const Build b = explorer();
  Picture f(48, 72);
  Pose p;
  p.frontLeg = {22, 8};
  p.backLeg = {-18, 14};
  double angle = 90;
  Picture dust(48, 72);
  switch (tool) {
    case 3: {  // drill: braced against the wall, shaking
      p.lean = 8;
      p.frontArm = {72, 20};
      p.backArm = {62, 34};
      p.hipX = 22 + (k % 2);
      angle = 90;
      for (int i = 0; i < 3 + k; ++i) {
        dust.set(44 + hashRange(i, k, 1900, 0, 3), 38 + hashRange(i, k, 1901, -4, 4),
                 pal::kSandLight);
      }
      break;
    }
    case 4: {  // hammer: raised, swinging, striking, recoiling
      static constexpr double kArm[4] = {165, 120, 84, 100};
      static constexpr double kTool[4] = {175, 125, 92, 112};
      p.lean = k == 2 ? 10 : 2;
      p.frontArm = {kArm[k], 8};
      p.backArm = {kArm[k] - 20, 14};
      angle = kTool[k];
      if (k == 2) {
        for (int i = 0; i < 5; ++i) dust.set(45 + i % 3, 30 + i * 2, pal::kGoldLight);
      }
      break;
    }
    case 5: {  // pickaxe: overhead, swinging, into the floor ahead, pulling back
      static constexpr double kArm[4] = {172, 130, 64, 82};
      static constexpr double kTool[4] = {195, 135, 55, 72};
      p.lean = k >= 2 ? 16 : 0;
      p.frontArm = {kArm[k], 6};
      p.backArm = {kArm[k] - 15, 10};
      angle = kTool[k];
      if (k == 2) {
        for (int i = 0; i < 6; ++i)
          dust.set(40 + hashRange(i, 0, 1902, 0, 7), 64 + hashRange(i, 1, 1902, 0, 6),
                   pal::kSandLight);
      }
      break;
    }
    default: {  // scoop: blade in, lever, lift, toss
      static constexpr double kArm[4] = {40, 52, 70, 110};
      static constexpr double kTool[4] = {35, 55, 85, 125};
      p.lean = 18 - k * 4;
      p.frontArm = {kArm[k], 14};
      p.backArm = {kArm[k] - 10, 24};
      p.frontLeg = {26, 14};
      angle = kTool[k];
      if (k >= 2) {
        for (int i = 0; i < 8; ++i) {
          dust.set(34 + hashRange(i, k, 1903, 0, 12), 30 - k * 4 + hashRange(i, k, 1904, 0, 10),
                   pal::kSand);
        }
      }
      break;
    }
  }
  p = grounded(b, p, 69.5);
  drawSide(f, b, p);
  const Joints j = solve(b, p);
  drawTool(f, tool, j.frontHand, angle, k);
  f.disc(j.frontHand.x, j.frontHand.y, 1.8, b.skin);
  f = finishSprite(f);
  f.blit(dust, 0, 0);
  return f;
}

Picture jumpFrame() {
  const Build b = explorer();
  Picture f(48, 72);
  Pose p;
  p.hipY = 47;
  p.lean = 10;
  p.frontLeg = {70, 104};
  p.backLeg = {18, 70};
  p.frontArm = {70, 40};
  p.backArm = {190, 12};  // the far arm thrown up behind the head, so the face shows
  drawSide(f, b, p);
  return finishSprite(f);
}

// Dying: the game loops these four frames for a hundred ticks before he lies still, so they
// are a dazed stagger round on the spot, with stars circling his head, rather than a fall that
// would start over. 126 facing the viewer, 127 reeling left, 128 turned away, 129 reeling right.
Picture dyingFrame(int k) {
  const Build b = explorer();
  Picture f(48, 72);
  Point head;
  if (k == 0 || k == 2) {
    const double hipX = k == 0 ? 23 : 25;
    drawBack(f, b, hipX, 50.5, k == 0 ? 0 : 2, k == 0);
    head = Point{hipX, 50.5 - b.torso - b.neck - b.headR};
    if (k == 0) {
      // Dazed eyes and an open mouth.
      const int hx = static_cast<int>(hipX), hy = static_cast<int>(head.y);
      for (int d = -1; d <= 1; ++d) {
        f.set(hx - 3 + d, hy + d, b.outline);
        f.set(hx - 3 + d, hy - d, b.outline);
        f.set(hx + 3 + d, hy + d, b.outline);
        f.set(hx + 3 + d, hy - d, b.outline);
      }
      f.fillRect(hx - 1, hy + 4, 2, 2, b.outline);
    }
  } else {
    Pose p;
    p.lean = -14;
    p.frontLeg = {22, 10};
    p.backLeg = {-10, 26};
    p.frontArm = {96, 50};  // flung out ahead; the far arm up behind the head
    p.backArm = {196, 16};
    p = grounded(b, p, 69.5);
    drawSide(f, b, p);
    head = solve(b, p).head;
    if (k == 1) f = f.mirrored();
    if (k == 1) head.x = 47 - head.x;
  }
  f = finishSprite(f);
  // Three stars circle the head, a quarter turn on in each frame.
  for (int s = 0; s < 3; ++s) {
    const double a = (k * 90 + s * 120) * kPi / 180;
    const int sx = static_cast<int>(std::lround(head.x + 11 * std::cos(a))),
              sy = static_cast<int>(std::lround(head.y - 11 + 3 * std::sin(a)));
    const bool nearSide = std::sin(a) > 0;
    const Rgb c = nearSide ? pal::kGoldLight : pal::kGold;
    f.set(sx, sy, rgb(255, 255, 230));
    f.set(sx - 1, sy, c);
    f.set(sx + 1, sy, c);
    f.set(sx, sy - 1, c);
    f.set(sx, sy + 1, c);
    if (nearSide) {
      f.set(sx - 2, sy, pal::kGoldDark);
      f.set(sx + 2, sy, pal::kGoldDark);
      f.set(sx, sy - 2, pal::kGoldDark);
      f.set(sx, sy + 2, pal::kGoldDark);
    }
  }
  return f;
}

Picture lyingFrame() {
  // Flat on his back along the floor, the helmet rolled off beside his head.
  const Build b = explorer();
  Picture f(48, 72);
  f.thickLine(30, 66, 44, 67, 5.4, b.trousers);  // legs
  f.thickLine(30, 64, 43, 62, 5.0, b.trousersDark);
  f.fillRect(43, 60, 3, 6, b.boots);
  f.fillRect(44, 65, 3, 5, b.boots);
  f.thickLine(13, 65, 30, 65, 11, b.shirt);  // body
  f.thickLine(28, 65, 31, 65, 11, b.trousers);
  f.thickLine(26, 60, 26, 70, 2.2, b.boots);   // belt
  f.thickLine(14, 61, 24, 57, 4.6, b.sleeve);  // an arm flung out
  f.thickLine(15, 69, 25, 70, 4.6, b.shirtDark);
  f.disc(8, 64, 6.5, b.skin);          // head
  f.fillRect(6, 60, 2, 2, b.outline);  // closed eyes
  f.fillRect(6, 66, 2, 2, b.outline);
  f.thickLine(11, 60, 12, 68, 2.4, b.scarf);
  f.ellipse(6, 54, 6, 3.4, b.hat);  // the helmet beside him
  f.ellipse(6, 56.5, 8, 1.4, b.hatDark);
  return finishSprite(f);
}

// Mummies.
Picture mummyWalk(int kind, int phase) {
  const Build b = mummyBuild(kind);
  Picture f(48, 48);
  Pose p;
  p.lean = 6;
  p.frontArm = {96.0 + phase * 6, 0};
  p.backArm = {86.0 - phase * 6, 4};
  if (phase == 0) {
    p.frontLeg = {20, 4};
    p.backLeg = {-14, 10};
  } else {
    p.frontLeg = {-8, 6};
    p.backLeg = {12, 24};
  }
  p = grounded(b, p, 46.5);
  drawSide(f, b, p);
  bandage(f, b, 2000 + kind * 10 + phase);
  return finishSprite(f);
}

Picture mummyClimb(int kind, int phase) {
  const Build b = mummyBuild(kind);
  Picture f(48, 48);
  drawBack(f, b, 24, 29, phase * 2);
  bandage(f, b, 2100 + kind * 10 + phase);
  return finishSprite(f);
}

// Standing to face the room, arms crossed like a pharaoh; phase 1 lifts them to strike.
Picture mummyPause(int kind, int phase) {
  const Build b = mummyBuild(kind);
  Picture f(48, 48);
  const double hip = 29.5, neck = hip - b.torso;
  f.thickLine(21, hip, 20.5, 46, 6, b.trousersDark);
  f.thickLine(27, hip, 27.5, 46, 6, b.trousers);
  f.thickLine(24, hip, 24, neck, b.torsoW + 1, b.shirt);
  if (phase == 0) {
    f.thickLine(16, neck + 3, 30, neck + 9, 5, b.shirtDark);
    f.thickLine(32, neck + 3, 18, neck + 9, 5, b.shirt);
  } else {
    f.thickLine(18, neck + 2, 9, neck - 6, 5, b.shirtDark);
    f.thickLine(30, neck + 2, 39, neck - 6, 5, b.shirt);
  }
  const Rgb eye = phase == 0 ? b.eyes : shade(b.eyes, 40);
  if (b.headdress) {
    f.fillRect(15, static_cast<int>(neck - 8), 3, 12, b.hat);
    f.fillRect(30, static_cast<int>(neck - 8), 3, 12, b.hat);
    for (int y = 0; y < 12; y += 2) {
      f.fillRect(15, static_cast<int>(neck - 8 + y), 3, 1, b.hatDark);
      f.fillRect(30, static_cast<int>(neck - 8 + y), 3, 1, b.hatDark);
    }
  }
  if (b.ears) {
    f.polygon({{18.5, neck - 8}, {20.5, neck - 16}, {22.5, neck - 9}}, b.shirtDark);
    f.polygon({{25.5, neck - 9}, {27.5, neck - 16}, {29.5, neck - 8}}, b.shirtDark);
  }
  f.disc(24, neck - 5.5, b.headR, b.skin);
  if (b.headdress) f.ellipse(24, neck - 9.5, 6, 2.6, b.hat);
  bandage(f, b, 2200 + kind * 10 + phase);
  f.fillRect(21, static_cast<int>(neck - 7), 2, 2, eye);
  f.fillRect(25, static_cast<int>(neck - 7), 2, 2, eye);
  return finishSprite(f);
}

Picture mummyDead(int kind, int phase) {
  const Build b = mummyBuild(kind);
  Picture f(48, 48);
  f.ellipse(26, 42, 17, 5, b.shirtDark);
  f.ellipse(20, 39, 10, 5, b.shirt);
  f.ellipse(32, 40, 9, 4.5, b.trousers);
  f.thickLine(8, 44, 20, 40, 4, b.shirt);
  f.disc(10, 40, 4.5, b.skin);  // the head, fallen to one side
  bandage(f, b, 2300 + kind);
  f.set(9, 39, rgb(30, 20, 16));
  f.set(11, 39, rgb(30, 20, 16));
  f = finishSprite(f);
  if (phase == 1) {
    for (int i = 0; i < 10; ++i) {
      f.set(hashRange(i, 0, 2310, 4, 44), hashRange(i, 1, 2310, 26, 34), pal::kLinenMid);
    }
  }
  return f;
}

// The rolling mummy rolled up: a ball of wrappings that fills its whole 48 x 48 box, because a
// resting one is a block the player stands on. The two frames are half a turn apart, with the
// face and a trailing bandage end showing which way up the ball is.
Picture rollingBall(int phase) {
  const Build b = mummyBuild(2);
  Picture f(48, 48);
  const double cx = 23.5, cy = 24, r = 23;
  f.disc(cx, cy, r, b.shirt);
  const double turn = phase * kPi;
  f.recolour([&](int x, int y, Rgb c) {
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    const double a = std::atan2(dy, dx) - turn;
    const double d = std::hypot(dx, dy);
    // Wrappings wound round the ball in turns that spiral in to the centre.
    const double wind = d / 3.4 + a * 0.95;
    const int band = static_cast<int>(std::floor(wind)) & 3;
    Rgb out = band == 0 ? b.shirtDark : c;
    if (band == 2 && hashRange(x, y, 2450, 0, 5) == 0) out = shade(out, 16);
    // Lit from above by the torches, darker towards the floor.
    return shade(out, static_cast<int>(-dy * 1.6 - dx * 0.4 - std::max(0.0, d - 17) * 4));
  });
  // The face peeps out between the wrappings, half a turn round in the second frame.
  const double fa = -2.2 + turn;
  const Point face{cx + 11 * std::cos(fa), cy + 11 * std::sin(fa)};
  f.disc(face.x, face.y, 5.2, b.skinDark);
  f.disc(face.x, face.y, 4.2, shade(b.skin, -30));
  f.fillRect(static_cast<int>(face.x - 3), static_cast<int>(face.y - 1), 2, 2, b.eyes);
  f.fillRect(static_cast<int>(face.x + 1), static_cast<int>(face.y - 1), 2, 2, b.eyes);
  // A loose bandage end flies off the far side.
  const double ta = fa + kPi;
  const Point tail{cx + 22 * std::cos(ta), cy + 22 * std::sin(ta)};
  f.thickLine(tail.x, tail.y, tail.x + 6 * std::cos(ta + 1.2), tail.y + 6 * std::sin(ta + 1.2), 3,
              b.shirt);
  Picture o = finishSprite(f);
  // The outline must stay inside the box; the disc already reaches its edges.
  return o;
}

// Pausing: awake, crouched with its arms round its knees, ready to roll; 27 blinks.
Picture rollingRest(int phase) {
  const Build b = mummyBuild(2);
  Picture f(48, 48);
  f.ellipse(24, 33, 21, 14, b.trousers);       // the curled body and knees
  f.ellipse(24, 17, 10.5, 10, b.shirt);        // hunched shoulders
  f.disc(24, 13, 7.5, b.skin);                 // the head, ducked between them
  f.thickLine(6, 31, 42, 31, 5, b.shirtDark);  // arms hugging the knees
  f.disc(8, 31, 3.5, b.shirt);
  f.disc(40, 31, 3.5, b.shirt);
  bandage(f, b, 2400);
  f.recolour([&](int, int y, Rgb c) { return shade(c, (24 - y) / 2); });
  const Rgb eye = phase == 0 ? b.eyes : b.skinDark;
  f.fillRect(20, 12, 3, phase == 0 ? 2 : 1, eye);
  f.fillRect(26, 12, 3, phase == 0 ? 2 : 1, eye);
  return finishSprite(f);
}

// Appearing: sand and loose wrappings whirl up and gather into a figure. The two frames are the
// whirl half a turn on, so toggling them spins it.
Picture appearing(int phase) {
  Picture f(48, 48);
  for (int i = 0; i < 150; ++i) {
    const double t = i / 150.0;             // 0 at the floor, 1 at the top
    const double a = t * 19 + phase * kPi;  // winding
    const double rad = 5 + 14 * t * (1 - t) * 4 * 0.9;
    const double x = 24 + rad * std::cos(a), y = 46 - t * 42 + 2.5 * std::sin(a);
    const bool front = std::sin(a) > 0;
    Rgb c = (i % 4 == 0) ? pal::kLinen : (i % 4 == 1 ? pal::kSandLight : pal::kSand);
    if (!front) c = shade(c, -50);
    f.fillRect(static_cast<int>(x), static_cast<int>(y), front ? 2 : 1, 2, c);
  }
  // The shape inside, half-formed, and its eyes already glowing.
  Picture ghost(48, 48);
  ghost.ellipse(24, 30, 7, 14, rgb(1, 1, 1));
  ghost.disc(24, 14, 5, rgb(1, 1, 1));
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 48; ++x) {
      if (ghost.opaque(x, y) && !f.opaque(x, y) && ((x + y + phase) % 2 == 0))
        f.set(x, y, pal::kLinenDark);
    }
  }
  f.fillRect(21, 13, 2, 2, rgb(255, 150, 40));
  f.fillRect(26, 13, 2, 2, rgb(255, 150, 40));
  return f;
}

// The jumping mummy at the end of a hop, facing right: knees bent to take the landing, arms
// forward for balance.
Picture jumperCrouch() {
  const Build b = mummyBuild(3);
  Picture f(48, 48);
  Pose p;
  p.lean = 24;
  p.frontLeg = {70, 118};
  p.backLeg = {40, 112};
  p.frontArm = {118, 20};
  p.backArm = {96, 30};
  p = grounded(b, p, 46.5);
  drawSide(f, b, p);
  bandage(f, b, 2500);
  return finishSprite(f);
}

// In the air, facing right: knees tucked up, arms thrown up and forward. The frame travels up
// and down with the hop, so the figure keeps clear of the frame's top edge.
Picture jumperAir() {
  const Build b = mummyBuild(3);
  Picture f(48, 48);
  Pose p;
  p.hipY = 29;
  p.lean = 18;
  p.frontLeg = {62, 104};
  p.backLeg = {-26, 80};
  p.frontArm = {138, 8};
  p.backArm = {112, 16};
  drawSide(f, b, p);
  bandage(f, b, 2501);
  return finishSprite(f);
}

}  // namespace

Frames buildPlayer() {
  Frames f;
  static constexpr int kRightOrder[4] = {3, 0, 1, 2};  // so frame 5 is the standing pose
  for (int tool = 0; tool <= 6; ++tool) {
    for (int k = 0; k < 4; ++k) f.push_back(walkFrame(tool, k).mirrored());
    for (int k = 0; k < 4; ++k) f.push_back(walkFrame(tool, kRightOrder[k]));
    for (int k = 0; k < 4; ++k) f.push_back(climbFrame(tool, k));
  }
  for (int tool = 3; tool <= 6; ++tool) {
    for (int k = 0; k < 4; ++k) f.push_back(useFrame(tool, k).mirrored());
    for (int k = 0; k < 4; ++k) f.push_back(useFrame(tool, k));
  }
  // 116..122 are not used by the game; they hold the standing pose.
  while (f.size() < 123) f.push_back(f[5]);
  f.push_back(lyingFrame());
  const Picture jump = jumpFrame();
  f.push_back(jump.mirrored());
  f.push_back(jump);
  for (int k = 0; k < 4; ++k) f.push_back(dyingFrame(k));
  return f;
}

Frames buildEnemies() {
  Frames f;
  for (int kind = 0; kind < 2; ++kind) {
    for (int k = 0; k < 2; ++k) f.push_back(mummyWalk(kind, k).mirrored());
    for (int k = 0; k < 2; ++k) f.push_back(mummyWalk(kind, k));
    for (int k = 0; k < 2; ++k) f.push_back(mummyClimb(kind, k));
  }
  f.push_back(rollingBall(0));
  f.push_back(rollingBall(1));
  const Picture crouch = jumperCrouch(), air = jumperAir();
  f.push_back(crouch.mirrored());  // 14
  f.push_back(air.mirrored());     // 15
  f.push_back(air);                // 16
  f.push_back(crouch);             // 17
  f.push_back(mummyClimb(3, 0));   // 18
  f.push_back(mummyClimb(3, 1));   // 19
  f.push_back(mummyDead(0, 0));    // 20
  f.push_back(mummyDead(0, 1));    // 21
  for (int kind = 0; kind < 2; ++kind) {
    f.push_back(mummyPause(kind, 0));
    f.push_back(mummyPause(kind, 1));
  }
  f.push_back(rollingRest(0));  // 26
  f.push_back(rollingRest(1));  // 27
  f.push_back(appearing(0));    // 28
  f.push_back(appearing(1));    // 29
  return f;
}

}  // namespace assetgen
