// Where the game's picture goes on a screen or window of another size, and the way back from a
// pointer position there to a pixel of the picture.
#pragma once

namespace platform {

struct Placement {
  int x = 0, y = 0, w = 0, h = 0;  // in the pixels of the output
};

// Centred in an outW x outH output. Sharp: the largest whole-number scale that fits, so every
// pixel of the picture is a square of equal size (black bars around); an output smaller than the
// picture shrinks it to fit instead. Not sharp: as large as fits with its proportions kept.
Placement fitPicture(int outW, int outH, int picW, int picH, bool sharp);

// The picture pixel under an output position, held inside the picture.
void outputToPicture(const Placement& p, int picW, int picH, double ox, double oy, int& x, int& y);
// The output position of the middle of a picture pixel.
void pictureToOutput(const Placement& p, int picW, int picH, int x, int y, double& ox, double& oy);

}  // namespace platform
