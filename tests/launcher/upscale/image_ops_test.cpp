/*
 * Checks the picture operations of the upscale pass on pictures small enough to work out by hand.
 * Helpers build RGBA pictures from listed pixels, one repeated pixel or a numbered grid, and read
 * single pixels back. The tests then compare results byte for byte, so rounding, clamping and the
 * treatment of alpha are pinned exactly. Changing a rounding rule in the operations changes the
 * numbers expected here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "launcher/texture/upscale/image_ops.h"

namespace bowlside2::upscale {
namespace {

using png::Image;
using Pixel = std::vector<std::uint8_t>;

// Pixels are listed row by row with four channels each. The list must not be longer than width *
// height, or the copy runs past the buffer.
Image from_pixels(int width, int height, const std::vector<Pixel>& pixels) {
  Image image(width, height);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    for (std::size_t c = 0; c < 4; ++c) image.pixels[4 * i + c] = pixels[i][c];
  return image;
}

Image filled(int width, int height, const Pixel& pixel) {
  return from_pixels(width, height, std::vector<Pixel>(static_cast<std::size_t>(width * height), pixel));
}

// Copies the four bytes out without a bounds check, so x and y must lie inside the picture.
Pixel at(const Image& image, int x, int y) {
  const auto begin = image.pixels.begin() + 4 * (y * image.width + x);
  return Pixel(begin, begin + 4);
}

// A picture whose pixel (x, y) is (x, y, x + 10 * y, 255).
Image numbered(int width, int height) {
  Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 4; ++c) {
        const std::uint8_t values[4] = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                        static_cast<std::uint8_t>(x + 10 * y), 255};
        image.pixels[4 * (y * width + x) + c] = values[c];
      }
  return image;
}

TEST(UpscaleImage, TransparencyIsAnyAlphaBelowFull) {
  EXPECT_FALSE(has_transparency(filled(2, 2, {1, 2, 3, 255})));
  EXPECT_FALSE(has_transparency(Image()));
  Image one = filled(2, 2, {1, 2, 3, 255});
  // Byte 15 is the alpha of the fourth pixel (4 * 3 + 3), so one pixel at 254, and the last one at
  // that, is enough.
  one.pixels[15] = 254;
  EXPECT_TRUE(has_transparency(one));
}

TEST(UpscaleImage, BleedFillsFromNeighboursKnownAtThePassStart) {
  // (10 + 11 + 1) div 2.
  const Image three = bleed(from_pixels(3, 1, {{10, 0, 0, 255}, {99, 99, 99, 0}, {11, 0, 0, 255}}));
  EXPECT_EQ(at(three, 1, 0), (Pixel{11, 0, 0, 0}));
  // Each gap pixel sees only its known neighbour: a fill within the pass would
  // give the second 15.
  const Image four = bleed(from_pixels(4, 1, {{10, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}, {20, 0, 0, 128}}));
  // The pixel with alpha 128 serves as a source: a gap is a pixel with alpha 0, not one that is
  // partly transparent.
  EXPECT_EQ(at(four, 1, 0), (Pixel{10, 0, 0, 0}));
  EXPECT_EQ(at(four, 2, 0), (Pixel{20, 0, 0, 0}));

  Image centre = filled(5, 5, {0, 0, 0, 0});
  // Pixel 12 is the centre (2, 2) of the 5 by 5 picture. Its red must spread as far as the
  // corners, while the filled pixels keep alpha 0.
  centre.pixels[4 * 12] = 255;
  centre.pixels[4 * 12 + 3] = 255;
  const Image spread = bleed(centre);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(at(spread, x, y), (Pixel{255, 0, 0, Pixel::value_type(x == 2 && y == 2 ? 255 : 0)}));

  // With no known pixel there is nothing to spread, and with no gap nothing to fill; both must end
  // with the bytes unchanged.
  for (const Image& same : {filled(3, 3, {5, 6, 7, 0}), filled(3, 3, {5, 6, 7, 255})})
    EXPECT_EQ(bleed(same).pixels, same.pixels);
}

TEST(UpscaleImage, PadTilesOrRepeatsEdgesAndCropUndoesIt) {
  const Image source = numbered(4, 4);
  const Image tiled = pad(source, 2, true);
  const Image edged = pad(source, 2, false);
  ASSERT_EQ(tiled.width, 8);
  ASSERT_EQ(tiled.height, 8);
  // Padded (0, 0) is source (-2, -2), which wraps in a 4 by 4 tile to (2, 2). Padded (7, 1) is
  // source (5, -1), which wraps to (1, 3).
  EXPECT_EQ(at(tiled, 0, 0), at(source, 2, 2));
  EXPECT_EQ(at(tiled, 7, 1), at(source, 1, 3));
  for (int x = 0; x <= 2; ++x) EXPECT_EQ(at(edged, x, 0), at(source, 0, 0));
  // Source (5, 3) lies right of the picture, so x is held at 3.
  EXPECT_EQ(at(edged, 7, 5), at(source, 3, 3));
  EXPECT_EQ(crop(tiled, 2).pixels, source.pixels);
  EXPECT_EQ(crop(edged, 2).pixels, source.pixels);
}

TEST(UpscaleImage, NearestRepeatsEachPixel) {
  const Image big = nearest(numbered(2, 1), 3);
  ASSERT_EQ(big.width, 6);
  ASSERT_EQ(big.height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(at(big, x, y), (Pixel{std::uint8_t(x / 3), 0, std::uint8_t(x / 3), 255}));
}

// Output centres fall at source -0.25, 0.25, 0.75 and 1.25. At 0.25 the two right-hand samples
// weigh 0.2266 - 0.0234 = 0.2031, and 255 times that is 51.8, so 52. The outer two overshoot to
// about -18 and 273 and are clamped.
TEST(UpscaleImage, BicubicIsCatmullRomOnPixelCentres) {
  const Image step = bicubic(from_pixels(2, 1, {{0, 0, 0, 255}, {255, 255, 255, 255}}), 2);
  ASSERT_EQ(step.width, 4);
  ASSERT_EQ(step.height, 2);
  const std::uint8_t expected[4] = {0, 52, 203, 255};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(at(step, x, y), (Pixel{expected[x], expected[x], expected[x], 255}));

  // The weights add up to 1, so a flat picture keeps its bytes, alpha included. At scale 1 the
  // samples fall on the pixel centres and nothing changes.
  const Image flat = bicubic(filled(3, 2, {17, 128, 250, 3}), 4);
  EXPECT_EQ(flat.pixels, filled(12, 8, {17, 128, 250, 3}).pixels);
  EXPECT_EQ(bicubic(numbered(5, 3), 1).pixels, numbered(5, 3).pixels);
}

// The first block holds 0, 0, 1, 1 in each channel: mean 0.5, which rounds to 1. At 5 by 5 the
// fifth row and column fill no block and are dropped.
TEST(UpscaleImage, BoxDownRoundsHalvesUpAndDropsPartBlocks) {
  Image source = filled(5, 5, {255, 255, 255, 255});
  const int block[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  const std::uint8_t values[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 4; ++c) source.pixels[4 * (block[i][1] * 5 + block[i][0]) + c] = values[i];
  const Image small = box_down(source, 2);
  ASSERT_EQ(small.width, 2);
  ASSERT_EQ(small.height, 2);
  EXPECT_EQ(at(small, 0, 0), (Pixel{1, 1, 1, 1}));
  EXPECT_EQ(at(small, 1, 1), (Pixel{255, 255, 255, 255}));
}

TEST(UpscaleImage, MatchColourMovesBlockMeansTwice) {
  const Image reference = numbered(3, 2);
  Image exact = nearest(reference, 2);
  match_colour(exact, reference, 2);
  EXPECT_EQ(exact.pixels, nearest(reference, 2).pixels);

  // Mean 10.5 against 11: the first run raises the block by 1, the second
  // finds it 0.5 above and lowers it back.
  const Image ref = from_pixels(1, 1, {{11, 11, 11, 9}});
  // The shifts +0.5 and -0.5 round to +1 and -1, away from zero. The alphas differ from the
  // reference's 9 to show that alpha is left out of the match.
  const Image half_below = from_pixels(2, 2, {{10, 10, 10, 1}, {10, 10, 10, 2}, {11, 11, 11, 3}, {11, 11, 11, 4}});
  Image once = half_below;
  detail::correct_blocks(once, ref, 2);
  EXPECT_EQ(once.pixels, from_pixels(2, 2, {{11, 11, 11, 1}, {11, 11, 11, 2}, {12, 12, 12, 3}, {12, 12, 12, 4}}).pixels);
  Image twice = half_below;
  match_colour(twice, ref, 2);
  EXPECT_EQ(twice.pixels, half_below.pixels);

  // Clamping holds back the first run (+18 stops at 255); the second makes up 9.
  Image clamped = from_pixels(2, 2, {{250, 0, 0, 7}, {250, 0, 0, 7}, {250, 0, 0, 7}, {200, 0, 0, 7}});
  // The mean is 237.5, so the first shift is 17.5, rounded to 18, and gives 255, 255, 255, 218.
  // The new mean 245.75 is 9.25 short, so 218 becomes 227.
  match_colour(clamped, from_pixels(1, 1, {{255, 0, 0, 255}}), 2);
  EXPECT_EQ(clamped.pixels, from_pixels(2, 2, {{255, 0, 0, 7}, {255, 0, 0, 7}, {255, 0, 0, 7}, {227, 0, 0, 7}}).pixels);
}

TEST(UpscaleImage, AlphaAsGreyIsOpaque) {
  EXPECT_EQ(alpha_as_grey(filled(2, 1, {1, 2, 3, 255})).pixels, filled(2, 1, {255, 255, 255, 255}).pixels);
  EXPECT_EQ(at(alpha_as_grey(filled(1, 1, {1, 2, 3, 7})), 0, 0), (Pixel{7, 7, 7, 255}));
}

}  // namespace
}  // namespace bowlside2::upscale
