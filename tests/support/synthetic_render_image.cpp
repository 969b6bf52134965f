// The 3-D scene's retail constants in the installation's static image. No
// document gives their values; each is chosen so that every reader takes it
// as the plain, unscaled case.

#include "tests/support/synthetic_render_image.h"

#include <cstdint>

namespace plankrun::testing {

namespace {

// The view cull and the normal lighting: the scale from Q12 fixed point to
// floats is 1/4096 (a Q12 normal becomes a unit vector), a radius factor of
// 1 (a segmented object's radius as its model gives it), and a distance
// cube of +/-32768 world units around the camera (every offset a 16-bit
// world coordinate can take, so only the six planes cull a level). The
// threshold word shared by the box test's side planes, the back-face test,
// the light vector's lower limit and the vertices' height test is 0 (a
// plane through the camera, a face cut by its winding alone, a light that
// never goes below nothing).
void view_cull(GuestImage& image) {
  image.f32(0x518910, 1.0f / 4096.0f);  // Q12 to float
  image.f32(0x519A74, 1.0f);            // radius factor
  image.f32(0x519A78, -32768.0f);       // the distance cube's lower bound
  image.f32(0x519A7C, 32768.0f);        // its upper bound
  image.f32(0x518484, 0.0f);            // the threshold of the side planes, the back faces and the lights
}

// The polygon builder's quad corners: slot i of a quad's packet takes face
// corner word i. A face lists its quad's corners as V0, V1, V3, V2 (the
// collision's outline order too), so the slots take corners 0, 1, 3, 2 and
// the packet's four vertices run round the outline (the order its two
// triangles (0, 1, 3) and (3, 1, 2) and the drawing's fan expect).
void quad_corners(GuestImage& image) { image.words(0x549D50, {0, 1, 3, 2}); }

}  // namespace

void synthetic_render_words(GuestImage& image) {
  view_cull(image);
  quad_corners(image);
}

}  // namespace plankrun::testing
