/*
 * Checks the height map that tells what lies above or below a point: a grid of cells, each holding
 * up to six surface heights. Heights grow downwards, so the smallest number is the highest surface
 * and comes first in its cell. A map is sized with begin, filled through put or add_triangle, and
 * answers queries only once valid is set, which these tests do by hand. The last test turns such a
 * map into a picture and compares its bytes.
 */
#include "runtime/weather/cover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace plankrun::runtime::weather {
namespace {

constexpr std::int16_t E = Cover::kEmpty;

std::vector<std::int16_t> cell(const Cover& cover, int ix, int iz) {
  // Cells run along x first, then z, with each cell's layers stored side by side.
  const auto at = static_cast<std::size_t>((iz * cover.cells_x + ix) * Cover::kLayers);
  return {cover.layers.begin() + static_cast<std::ptrdiff_t>(at),
          cover.layers.begin() + static_cast<std::ptrdiff_t>(at + Cover::kLayers)};
}

Cover small_grid() {
  Cover cover;
  cover.begin(0, 0, 256, 256, 128);  // 3 x 3 cells
  cover.valid = 1;
  return cover;
}

TEST(CoverLayers, HeightsMergeWithinNinetySixAndStaySortedHighestFirst) {
  struct Case {
    std::vector<float> heights;
    std::vector<std::int16_t> layers;
  };
  const std::vector<Case> cases = {
      {{100, 195}, {100, E, E, E, E, E}},                                   // 95 apart: one, the higher
      {{195, 100}, {100, E, E, E, E, E}},
      {{100, 196}, {100, 196, E, E, E, E}},                                 // 96 apart: two
      {{500, 100, 300}, {100, 300, 500, E, E, E}},
      {{0, 100, 200, 300, 400, 500, 600}, {0, 100, 200, 300, 400, 500}},  // the seventh, lowest, is dropped
      {{100, 200, 300, 400, 500, 600, 0}, {0, 100, 200, 300, 400, 500}},  // a higher seventh pushes out the lowest
      {{40000, -40000.4F, 10.5F}, {-32000, 11, 32000, E, E, E}},            // clamped and rounded
  };
  for (const Case& c : cases) {
    Cover cover = small_grid();
    for (const float h : c.heights) cover.put(1, 2, h);
    EXPECT_EQ(cell(cover, 1, 2), c.layers) << c.heights.front();
  }
  // The grid's indices run from 0 to 2, so these three puts fall just outside and must be ignored
  // without touching a neighbouring cell.
  Cover cover = small_grid();
  cover.put(3, 0, 5);
  cover.put(-1, 0, 5);
  cover.put(0, 3, 5);
  EXPECT_EQ(cover.filled_cells(), 0u);
}

TEST(CoverLayers, TheGridIsCoarsenedToAtMostOnePointTwoMillionCells) {
  Cover cover;
  // At size 128 the grid would need about 1564 * 1564 cells, roughly 2.4 million, and at 160 still
  // about 1.57 million. At 200 it is 1001 * 1001 and fits.
  cover.begin(0, 0, 200000, 200000, 128);
  EXPECT_EQ(cover.cell_size, 200);  // 128 * 1.25^2
  EXPECT_EQ(cover.cells_x, 1001);
  EXPECT_EQ(cover.cells_z, 1001);
  EXPECT_EQ(cover.layers.size(), 1001u * 1001u * 6u);
  EXPECT_EQ(cover.valid, 0);
  // A size that is not a number falls back to 128, and an area without extent counts as one unit
  // wide.
  cover.begin(10, 20, 10, 20, NAN);
  EXPECT_EQ(cover.cell_size, 128);
  EXPECT_EQ(cover.cells_x, 2);  // ceil(1 / 128) + 1
  cover.clear();
  // Clearing gives the memory back; emptying the vector alone would keep its capacity.
  EXPECT_EQ(cover.layers.capacity(), 0u);
}

TEST(CoverLayers, FlatFacesCoverAndWallsDoNotCount) {
  Cover cover = small_grid();
  const float a[3] = {0, -100.4F, 0}, b[3] = {256, -100.4F, 0}, c[3] = {0, -100.4F, 256}, d[3] = {256, -100.4F, 256};
  cover.add_triangle(a, b, c);
  cover.add_triangle(b, d, c);
  EXPECT_EQ(cover.triangles, 2u);
  EXPECT_EQ(cover.filled_cells(), 4u);  // centres 64 and 192 inside; 320 outside
  EXPECT_EQ(cover.stacked_cells(), 0u);
  EXPECT_EQ(cover.top(70, 200), -100);
  EXPECT_EQ(cover.top(300, 10), 1e9F);
  // This triangle rises 500 while moving 1 in z, so it is nearly upright and adds neither a
  // triangle nor a height.
  const float w0[3] = {0, 0, 10}, w1[3] = {256, 0, 10}, w2[3] = {0, -500, 11};
  cover.add_triangle(w0, w1, w2);
  EXPECT_EQ(cover.triangles, 2u);
  EXPECT_EQ(cover.filled_cells(), 4u);

  cover.put(0, 0, 300);
  EXPECT_EQ(cover.stacked_cells(), 1u);
  // The cell now holds -100 and 300. Looking down from -200 meets -100 first, from 0 only 300 is
  // left, and below 300 there is nothing, which is reported as 1e9.
  EXPECT_EQ(cover.surface_below(10, -200, 10), -100);
  EXPECT_EQ(cover.surface_below(10, 0, 10), 300);
  EXPECT_EQ(cover.surface_below(10, 301.5F, 10), 1e9F);
  // A point is covered only when it lies more than the margin below the top: -100 + 10 = -90 is
  // not enough, -89 is.
  EXPECT_FALSE(cover.covered(10, -90, 10, 10));  // exactly the margin below
  EXPECT_TRUE(cover.covered(10, -89, 10, 10));
  EXPECT_FALSE(cover.covered(-1, 500, 10, 0));
  std::vector<std::int16_t> top;
  cover.top_layer(top);
  EXPECT_EQ(top, (std::vector<std::int16_t>{-100, -100, E, -100, -100, E, E, E, E}));
  cover.valid = 0;
  EXPECT_EQ(cover.column(10, 10), nullptr);
  EXPECT_FALSE(cover.covered(10, 500, 10, 0));
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(CoverImage, ThePictureIsGreyByHeightAndRedWhereStacked) {
  const testing::TempDir dir;
  Cover cover;
  cover.begin(0, 0, 128, 0, 128);  // 2 x 2 cells
  cover.valid = 1;
  cover.put(0, 0, -100);  // highest: 230
  cover.put(1, 0, 100);   // lowest: 60, stacked: 140, 15, 15
  cover.put(1, 0, 300);
  const std::string path = (dir.path() / "cover.ppm").string();
  ASSERT_TRUE(cover.write_image(path.c_str(), 150));
  // Shades run from 230 for the highest top to 60 for the lowest. A stacked cell adds 80 to red
  // and quarters the rest: 60 becomes 140, 15, 15. The second row has no surfaces and stays black.
  const std::string expected = std::string("P6\n2 2\n255\n") + "\xE6\xE6\xE6" + "\x8C\x0F\x0F" + std::string(6, '\0');
  EXPECT_EQ(file_bytes(path), expected);

  Cover level;  // one height everywhere
  level.begin(0, 0, 1, 0, 128);
  level.valid = 1;
  level.put(0, 0, 5);
  level.put(1, 0, 5);
  level.put(1, 0, 200);
  ASSERT_TRUE(level.write_image(path.c_str(), 150));
  // With a single top height there is no range to scale by, and the grey is 145. Stacked, it
  // becomes 225, 36, 36. The picture's text header takes the first 11 bytes.
  EXPECT_EQ(file_bytes(path).substr(11, 6), "\x91\x91\x91\xE1\x24\x24");

  EXPECT_FALSE(level.write_image((dir.path() / "missing" / "x.ppm").c_str(), 150));
  // This device opens normally but refuses data, so a successful open isn't enough for a true
  // result.
  EXPECT_FALSE(level.write_image("/dev/full", 150));  // the write or the close fails
  EXPECT_FALSE(level.write_image(nullptr, 150));
  level.valid = 0;
  EXPECT_FALSE(level.write_image(path.c_str(), 150));
}

}  // namespace
}  // namespace plankrun::runtime::weather
