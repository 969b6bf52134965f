#include <gtest/gtest.h>

#include "runtime/weather/cover.h"
#include "tests/support/world_fixture.h"

namespace plankrun::runtime::weather {
namespace {

using testing::MathArena;
using testing::PsxFace;
using testing::PsxModelSpec;
using testing::q12;

constexpr std::uint32_t kObject = 0x600000;
constexpr std::uint32_t kTable = 0x610000;
constexpr std::uint32_t kModel = 0x620000;

// A 512-unit square at height -100 as one quad face, then the faces given.
PsxModelSpec square(std::vector<PsxFace> more = {}) {
  PsxModelSpec m;
  m.vertices = {{0, -100, 0}, {512, -100, 0}, {0, -100, 512}, {512, -100, 512}, {0, -900, 0}};
  m.faces = {{.flags = 0, .corners = {0, 1, 2, 3}}};
  m.faces.insert(m.faces.end(), more.begin(), more.end());
  return m;
}

void lay_level(MathArena& a, const PsxModelSpec& model, std::uint32_t next = 0) {
  testing::put_psx_model(a, kModel, model);
  testing::register_model(a, 1, kTable, 2, kModel);
  testing::put_world_object(a, kObject, {.position = {q12(1000), 0, q12(-300)}, .model_index = 2, .slot = 1, .next = next});
  a.put<std::uint32_t>(kEnvironmentHead, kObject);
}

TEST(CoverCollect, TheEnvironmentsFacesBuildTheMapWithSkippedKinds) {
  MathArena a;
  lay_level(a, square({{.flags = 0x10, .corners = {0, 4, 2, 0}},  // a wall in the y-z plane
                       {.flags = 0x10, .corners = {0, 9, 2, 0}}}));  // an index past the vertices
  Cover cover;
  ASSERT_TRUE(collect_cover(a.memory, cover));
  EXPECT_EQ(cover.valid, 1);
  EXPECT_EQ(cover.triangles, 2u);  // the quad's two; the wall is not counted
  EXPECT_EQ(cover.origin_x, 1000 - 128);
  EXPECT_EQ(cover.origin_z, -300 - 128);
  EXPECT_EQ(cover.top(1100, -200), -100);
  EXPECT_EQ(cover.top(1000 - 100, -200), 1e9F);
  EXPECT_EQ(cover.stacked_cells(), 0u);

  // A roof at -600 over the square, of each kind: 1 and those with the bit
  // of value 2 are passed over, the others kept.
  const struct {
    int kind;
    bool kept;
  } kinds[] = {{1, false}, {2, false}, {6, false}, {4, true}, {0, true}};
  for (const auto& k : kinds) {
    PsxModelSpec roofed = square({{.flags = 0, .corners = {4, 5, 6, 7}, .kind = k.kind}});
    roofed.vertices = {{0, -100, 0}, {512, -100, 0}, {0, -100, 512}, {512, -100, 512},
                       {0, -600, 0}, {512, -600, 0}, {0, -600, 512}, {512, -600, 512}};
    lay_level(a, roofed);
    ASSERT_TRUE(collect_cover(a.memory, cover));
    EXPECT_EQ(cover.top(1100, -200), k.kept ? -600 : -100) << k.kind;
    EXPECT_EQ(cover.stacked_cells() > 0, k.kept) << k.kind;
  }
}

TEST(CoverCollect, AFailedCollectKeepsTheOldMap) {
  MathArena a;
  lay_level(a, square());
  Cover cover;
  ASSERT_TRUE(collect_cover(a.memory, cover));
  const auto before = cover.layers;
  PsxModelSpec too_many = square();
  too_many.vertices.resize(4097);
  testing::put_psx_model(a, kModel, too_many);
  EXPECT_FALSE(collect_cover(a.memory, cover));
  a.put<std::uint32_t>(kEnvironmentHead, 0);
  EXPECT_FALSE(collect_cover(a.memory, cover));
  EXPECT_EQ(cover.valid, 1);
  EXPECT_EQ(cover.layers, before);
}

TEST(CoverCollect, ACyclicListStopsAfterTwentyThousandObjects) {
  MathArena a;
  lay_level(a, square(), kObject);  // the object is its own successor
  Cover cover;
  ASSERT_TRUE(collect_cover(a.memory, cover));
  EXPECT_EQ(cover.triangles, 2u * 20000u);
}

}  // namespace
}  // namespace plankrun::runtime::weather
