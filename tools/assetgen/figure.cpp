/*
 * Poses and paints the explorer and the mummies as rounded limbs. For side views, solve walks
 * outward from the hip, turning angles into joint points, and drawSide paints them from the far
 * limbs to the near ones. drawBack works out its own joints from a climbing phase instead of a
 * pose. Both share drawHead. bandage recognises cloth by its exact colour, so it has to run after
 * the figure is drawn and before anything else alters those colours.
 */
#include "figure.h"

#include <cmath>

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

double rad(double deg) {
  return deg * kPi / 180.0;
}

void limb(Picture& f, Point a, Point b, double w, Rgb c) {
  f.thickLine(a.x, a.y, b.x, b.y, w, c);
}

// Later shapes cover earlier ones, so the order matters: the head cloth and the ears go down
// before the face disc, which hides their lower edges, and the brow band and the eyes go on top. A
// mummy returns early and never gets the helmet.
void drawHead(Picture& f, const Build& b, Point head, bool frontView) {
  const double r = b.headR;
  if (b.mummy) {
    if (b.headdress) {
      // The royal head cloth falls behind the head in striped lappets.
      if (frontView) {
        f.fillRect(static_cast<int>(head.x - r - 3), static_cast<int>(head.y - 1), 3, 10, b.hat);
        f.fillRect(static_cast<int>(head.x + r), static_cast<int>(head.y - 1), 3, 10, b.hat);
      } else {
        f.polygon({{head.x - r - 3, head.y - 2},
                   {head.x + 1, head.y - r},
                   {head.x - 1, head.y + r + 6},
                   {head.x - r - 4, head.y + r + 6}},
                  b.hat);
        for (int i = 0; i < 5; ++i) {
          f.fillRect(static_cast<int>(head.x - r - 3), static_cast<int>(head.y + i * 2), 4, 1,
                     b.hatDark);
        }
      }
    }
    if (b.ears) {
      // In side view the figure faces right, so the ears move 1.5 px left, towards the back of the
      // head.
      const double ex = frontView ? 0 : -1.5;
      f.polygon({{head.x + ex - 4.5, head.y - r + 2},
                 {head.x + ex - 2.5, head.y - r - 6},
                 {head.x + ex - 0.5, head.y - r + 1}},
                b.shirtDark);
      f.polygon({{head.x + ex + 0.5, head.y - r + 1},
                 {head.x + ex + 2.5, head.y - r - 6},
                 {head.x + ex + 4.5, head.y - r + 2}},
                b.shirtDark);
    }
    f.disc(head.x, head.y, r, b.skin);
    if (b.headdress) {
      f.ellipse(head.x, head.y - r + 1.5, r + 1, 2.6, b.hat);
      f.fillRect(static_cast<int>(head.x - r), static_cast<int>(head.y - r + 2),
                 static_cast<int>(2 * r + 1), 1, b.hatDark);
    }
    if (frontView) {
      f.fillRect(static_cast<int>(head.x - 3), static_cast<int>(head.y - 1), 2, 2, b.eyes);
      f.fillRect(static_cast<int>(head.x + 1), static_cast<int>(head.y - 1), 2, 2, b.eyes);
    } else {
      f.fillRect(static_cast<int>(head.x + r - 3.5), static_cast<int>(head.y - 1.5), 2, 2, b.eyes);
    }
    return;
  }
  // The explorer: face with an eye and a nose, and a pith helmet above the brow.
  f.disc(head.x, head.y + 0.5, r, b.skin);
  if (!frontView) {
    f.fillRect(static_cast<int>(head.x + r - 3), static_cast<int>(head.y), 2, 2, b.outline);  // eye
    f.fillRect(static_cast<int>(head.x + r - 0.5), static_cast<int>(head.y + 1.5), 2, 2,
               b.skin);  // nose
    f.fillRect(static_cast<int>(head.x - 2), static_cast<int>(head.y + 1), 2, 3,
               b.skinDark);  // ear
    f.fillRect(static_cast<int>(head.x + r - 4), static_cast<int>(head.y + r - 2), 3, 1,
               b.skinDark);  // mouth
  }
  // In side view the crown sits 0.8 px back and the brim 0.8 px forward, so the brim juts out over
  // the face. The brim is drawn second to cover the lower part of the crown.
  f.ellipse(head.x - (frontView ? 0 : 0.8), head.y - r * 0.62, r + 0.6, r * 0.62, b.hat);
  f.ellipse(head.x + (frontView ? 0 : 0.8), head.y - r * 0.3, r + 3.2, 1.5, b.hatDark);
  f.fillRect(static_cast<int>(head.x - r + 1), static_cast<int>(head.y - r * 0.55),
             static_cast<int>(2 * r - 1), 1,
             b.boots);  // hat band
}

}  // namespace

// Sine drives x and cosine drives y because y grows downwards: 0 degrees is down, 90 is right and
// 180 is up. From (24, 50), 90 degrees and length 10 give (34, 50), while 180 degrees and length
// 15 give (24, 35).
Point along(Point from, double angleDeg, double len) {
  return Point{from.x + std::sin(rad(angleDeg)) * len, from.y + std::cos(rad(angleDeg)) * len};
}

Joints solve(const Build& b, const Pose& p) {
  Joints j;
  j.hip = Point{p.hipX, p.hipY};
  // Subtracting the lean from straight up tips the torso to the facing side: a lean of 10 with a
  // torso of 15 puts the neck about 2.6 px right of the hip and 14.8 px above it.
  j.neck = along(j.hip, 180 - p.lean, b.torso);
  j.head = along(j.neck, 180 - p.lean, b.neck + b.headR);
  const Point shoulder = along(j.neck, -p.lean, 2.0);
  j.frontElbow = along(shoulder, p.frontArm.upper, b.upperArm);
  // Bends are relative to the upper segment. An elbow adds its bend and a knee subtracts it, so
  // forearms fold forward and shins backward: with upper 20 and bend 30 a forearm points at 50
  // degrees, a shin at -10.
  j.frontHand = along(j.frontElbow, p.frontArm.upper + p.frontArm.bend, b.foreArm);
  j.frontHandAngle = p.frontArm.upper + p.frontArm.bend;
  j.backElbow = along(shoulder, p.backArm.upper, b.upperArm);
  j.backHand = along(j.backElbow, p.backArm.upper + p.backArm.bend, b.foreArm);
  j.frontKnee = along(j.hip, p.frontLeg.upper, b.thigh);
  j.frontFoot = along(j.frontKnee, p.frontLeg.upper - p.frontLeg.bend, b.shin);
  j.backKnee = along(j.hip, p.backLeg.upper, b.thigh);
  j.backFoot = along(j.backKnee, p.backLeg.upper - p.backLeg.bend, b.shin);
  return j;
}

void drawSide(Picture& f, const Build& b, const Pose& p) {
  const Joints j = solve(b, p);
  // Joints doesn't carry the shoulder, so this repeats the formula in solve. Change both together,
  // or the upper arms will no longer start where the elbows were measured from.
  const Point shoulder = along(j.neck, -p.lean, 2.0);
  const double w = b.limbW;
  auto leg = [&](Point knee, Point foot, Rgb c, bool border) {
    if (border) {
      // Both border strokes come before both fills, so no dark line cuts across the knee. With
      // limbW 4.6 the thigh's border is 7.0 wide under a 5.2 fill, leaving about 0.9 px of edge on
      // each side.
      limb(f, j.hip, knee, w + 2.4, b.outline);
      limb(f, knee, foot, w + 1.8, b.outline);
    }
    limb(f, j.hip, knee, w + 0.6, c);
    limb(f, knee, foot, w, c);
    if (b.mummy) {
      // Mummy feet take the leg's cloth colour, so bandage stripes them as well.
      limb(f, foot, Point{foot.x + b.footLen * 0.7, foot.y}, 3.2, c);
    } else {
      limb(f, Point{foot.x - 0.5, foot.y}, Point{foot.x + b.footLen, foot.y + 0.3}, 3.6, b.boots);
    }
  };
  auto arm = [&](Point elbow, Point hand, Rgb sleeve, bool border) {
    if (border) {
      // A dark edge keeps the near arm readable where it crosses the body.
      limb(f, shoulder, elbow, w + 2, b.outline);
      limb(f, elbow, hand, w + 1.4, b.outline);
    }
    limb(f, shoulder, elbow, w, sleeve);
    limb(f, elbow, hand, w - 0.6, b.mummy ? sleeve : b.skin);
    // The bare forearm was painted over the sleeve, so the upper half of the sleeve is laid down
    // again and stays on top where a folded arm overlaps it.
    if (!b.mummy)
      limb(f, shoulder, Point{(shoulder.x + elbow.x) / 2, (shoulder.y + elbow.y) / 2}, w, sleeve);
  };
  arm(j.backElbow, j.backHand, b.shirtDark, false);
  leg(j.backKnee, j.backFoot, b.trousersDark, false);
  // Torso, widest at the chest.
  limb(f, j.hip, j.neck, b.torsoW, b.shirt);
  // A short, thick stroke at the hip turns the bottom of the shirt into trousers.
  limb(f, along(j.hip, 180 - p.lean, 1), j.hip, b.torsoW - 1, b.trousers);
  if (!b.mummy) {
    const Point scarf = along(j.neck, -p.lean, 1.0);
    f.thickLine(scarf.x - 3.5, scarf.y, scarf.x + 3.5, scarf.y, 2.6, b.scarf);
    const Point belt = along(j.hip, 180 - p.lean, 2.5);
    f.thickLine(belt.x - 4.5, belt.y, belt.x + 4.5, belt.y, 2.2, b.boots);
    f.set(static_cast<int>(belt.x + 2), static_cast<int>(belt.y), b.hat);  // buckle
  }
  leg(j.frontKnee, j.frontFoot, b.trousers, !b.mummy);
  drawHead(f, b, j.head, false);
  // The near arm goes last so that a raised hand passes in front of the face.
  arm(j.frontElbow, j.frontHand, b.sleeve, !b.mummy);
}

void drawBack(Picture& f, const Build& b, double hipX, double hipY, int phase, bool front) {
  const double w = b.limbW;
  // Hand over hand: one hand reaches high while the other pulls down, the legs the other way
  // round; between the two the body sways towards the rising hand, so each of the four phases
  // is its own step.
  static constexpr double kReach[4] = {1.0, 0.0, -1.0, 0.0};
  static constexpr double kSway[4] = {0.0, 1.0, 0.0, -1.0};
  // Masking with 3 wraps the phase, so a running step counter works: 4 draws the same as 0.
  const double left = kReach[phase & 3], right = -kReach[phase & 3];
  hipX += kSway[phase & 3];
  const Point hip{hipX, hipY};
  // The neck shifts half a pixel beyond the hip's sway, tilting the body slightly towards the
  // rising hand.
  const Point neck{hipX + kSway[phase & 3] * 0.5, hipY - b.torso};
  const Point head{neck.x, neck.y - b.neck - b.headR};
  const Point lShoulder{hipX - b.torsoW / 2, neck.y + 2},
      rShoulder{hipX + b.torsoW / 2, neck.y + 2};
  // Hands reach wide, to the ladder's rails, one above the head and one at the shoulder.
  const double reach = b.headR + 6.5;
  // At phase 0 the left hand is 15 px above the neck and the right hand 1 px below it; at phases 1
  // and 3 both are 7 px above.
  const Point lHand{hipX - reach, neck.y - 7 - 8 * left},
      rHand{hipX + reach, neck.y - 7 - 8 * right};
  // Elbows sit 2.5 px outside the hands and 3 px below the midpoint between shoulder and hand,
  // which bows the arms outwards.
  const Point lElbow{hipX - reach - 2.5, (lShoulder.y + lHand.y) / 2 + 3},
      rElbow{hipX + reach + 2.5, (rShoulder.y + rHand.y) / 2 + 3};
  // Each knee follows the opposite hand. At phase 0, with a thigh of 10, the left knee is 11 px
  // below the hip and the right knee, raised along with the left hand, only 3 px.
  const Point lKnee{hipX - 5.5, hipY + b.thigh - 3 - 4 * right},
      rKnee{hipX + 5.5, hipY + b.thigh - 3 - 4 * left};
  const Point lFoot{hipX - 6.5, lKnee.y + b.shin - 1}, rFoot{hipX + 6.5, rKnee.y + b.shin - 1};
  limb(f, Point{hipX - 3, hipY}, lKnee, w + 0.6, b.trousersDark);
  limb(f, lKnee, lFoot, w, b.trousersDark);
  limb(f, Point{hipX + 3, hipY}, rKnee, w + 0.6, b.trousers);
  limb(f, rKnee, rFoot, w, b.trousers);
  if (!b.mummy) {
    limb(f, Point{lFoot.x - 1, lFoot.y}, Point{lFoot.x + 1, lFoot.y}, 3.6, b.boots);
    limb(f, Point{rFoot.x - 1, rFoot.y}, Point{rFoot.x + 1, rFoot.y}, 3.6, b.boots);
  }
  limb(f, hip, neck, b.torsoW + 1, b.shirt);
  limb(f, Point{hipX, hipY - 1}, hip, b.torsoW, b.trousers);
  if (!b.mummy) {
    f.thickLine(hipX - 5, hipY - 2.5, hipX + 5, hipY - 2.5, 2.2, b.boots);
    // A satchel strap across the back, or the scarf in front.
    if (front) {
      f.thickLine(hipX - 4, neck.y + 1.5, hipX + 4, neck.y + 1.5, 2.6, b.scarf);
    } else {
      f.thickLine(hipX - 4, neck.y + 1, hipX + 4, hipY - 4, 1.4, b.boots);
    }
  }
  limb(f, lShoulder, lElbow, w, b.shirtDark);
  limb(f, lElbow, lHand, w - 0.6, b.mummy ? b.shirtDark : b.skin);
  limb(f, rShoulder, rElbow, w, b.shirt);
  limb(f, rElbow, rHand, w - 0.6, b.mummy ? b.shirt : b.skin);
  drawHead(f, b, head, true);
  if (!b.mummy && !front) {
    // From behind the helmet hides the face: paint the back of the helmet over it.
    f.ellipse(head.x, head.y - 0.5, b.headR + 0.8, b.headR * 0.95, b.hat);
    f.ellipse(head.x, head.y + b.headR * 0.3, b.headR + 3.5, 1.6, b.hatDark);
  }
}

void bandage(Picture& f, const Build& b, int seed) {
  f.recolour([&](int x, int y, Rgb c) {
    const bool cloth =
        c == b.shirt || c == b.shirtDark || c == b.trousers || c == b.trousersDark || c == b.skin;
    // Eyes, head cloth and boots pass through unchanged unless they share a cloth colour. The
    // sleeve colour isn't in the test either, so a near arm is striped only if its sleeve equals
    // one of the listed colours.
    if (!cloth) return c;
    // Wrappings run round the body at a slant that changes from strip to strip.
    const int band = (y + (x / 5 + hashRange(x / 5, 0, seed, 0, 1))) % 4;
    // Each 5 px wide strip shifts the pattern by its index plus a random step. For x 20 to 24 with
    // step 0, rows 0, 4 and 8 are dark; in the next strip with step 0, rows 3, 7 and 11 are.
    if (band == 0) return shade(c, -46);
    if (band == 2 && hashRange(x, y, seed + 1, 0, 6) == 0) return shade(c, 18);
    return c;
  });
}

}  // namespace assetgen
