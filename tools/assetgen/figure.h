// Jointed figures for the explorer and the mummies: a pose is a set of joint angles, drawn as
// rounded limbs in side view (facing right; the left-facing frames are mirror images) or in back
// view for climbing.
#pragma once

#include "raster.h"

namespace assetgen {

// Angles in degrees: 0 points straight down, positive swings towards the facing side.
struct Limb {
  double upper = 0;  // shoulder or hip angle
  double bend = 0;   // elbow (forward) or knee (backward) bend, in degrees, >= 0
};

struct Pose {
  double hipX = 24, hipY = 50;  // pelvis position in the frame
  double lean = 0;              // torso tilt, positive forward
  Limb frontArm, backArm, frontLeg, backLeg;
};

// What a figure looks like and how long its parts are.
struct Build {
  double torso = 15, neck = 2, headR = 5.5;
  double upperArm = 8.5, foreArm = 8, thigh = 10, shin = 10;
  double limbW = 4.6, torsoW = 10, footLen = 5;
  Rgb skin, skinDark, shirt, shirtDark, sleeve, trousers, trousersDark, boots, hat, hatDark,
      outline;
  Rgb scarf = rgb(196, 52, 36);
  bool mummy = false;  // bandage stripes, no hat, glowing eyes
  Rgb eyes = rgb(255, 230, 80);
  bool headdress = false;  // striped royal head cloth (the smart mummy)
  bool ears = false;       // jackal ears (the jumping mummy)
};

struct Joints {
  Point hip, neck, head, frontHand, backHand, frontElbow, backElbow;
  Point frontKnee, backKnee, frontFoot, backFoot;
  double frontHandAngle = 0;  // direction of the front forearm, degrees as above
};

Joints solve(const Build& b, const Pose& p);
// Draws the figure into a frame without its outline; the caller outlines after adding props.
// `behind` is drawn between the back limbs and the body (props carried on the back).
void drawSide(Picture& f, const Build& b, const Pose& p);
// Back view for climbing: `phase` 0..3 moves the arms and legs alternately. With `front` the
// figure faces the viewer instead (the explorer's face shows under his helmet).
void drawBack(Picture& f, const Build& b, double hipX, double hipY, int phase, bool front = false);
// Gives every opaque pixel the bandage stripes of a mummy (darker lines every few rows).
void bandage(Picture& f, const Build& b, int seed);

Point along(Point from, double angleDeg, double len);

}  // namespace assetgen
