// Quad bits and general polygons: a new quad, its colour and texture
// setters with their range reports, its orientation, and the polygon's
// points and shape.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"
#include "tests/runtime/bitkit/bit_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kQuadList = 0x55F708;
constexpr std::uint32_t kAnims = 0x55F6F4;
constexpr std::uint32_t kAnim = 0x730004;  // frame count at 0x730000
constexpr std::uint32_t kCentre = 0x720000;
constexpr std::uint32_t kDirection = 0x720010;

class QuadBits : public BitArena {
 protected:
  std::uint32_t quad() { return make(108, 0x404590); }
  // Three frames whose texture words are 0xA0, 0xA1 and 0xA2.
  void animation() {
    put_u32(kAnim - 4, 3);
    for (std::uint32_t f = 0; f < 3; ++f) put_u32(kAnim + 8 * f + 4, 0xA0 + f);
  }
};

TEST_F(QuadBits, ANewQuadIsBlankGreyAndHeadsItsList) {
  const std::uint32_t bit = quad();
  for (std::uint32_t off = 60; off < 96; off += 4) EXPECT_EQ(u32(bit + off), 0u) << off;
  EXPECT_EQ(u32(bit), 0x5183FCu);
  EXPECT_EQ(u32(bit + 96), 0x2C808080u);
  EXPECT_EQ(u32(bit + 100), 0u);
  EXPECT_EQ(u8(bit + 104), 0u);
  EXPECT_EQ(list(kQuadList).front(), bit);
  this_call(0x404810, bit, 0x104);  // only the low byte
  this_call(0x404810, bit, 0x02);
  EXPECT_EQ(u8(bit + 104), 0x06u);
  this_call(0x404840, bit);
  this_call(0x404860, bit, 0x40);
  EXPECT_EQ(u32(bit + 96), 0x2E404040u);
  this_call(0x4045E0, bit, 1);
  EXPECT_TRUE(list(kQuadList).empty());
  EXPECT_EQ(freed(), std::vector<std::uint32_t>{bit});
}

TEST_F(QuadBits, TheTextureComesFromAnAnimationFrame) {
  animation();
  put_u32(kAnims + 8, kAnim);
  const std::uint32_t bit = quad();
  struct Case {
    std::uint32_t index;
    std::int32_t frame;
    std::uint32_t texture;
    std::vector<std::uint32_t> reported;
  };
  const Case cases[] = {{2, 2, 0xA2, {}}, {2, 0, 0xA0, {}}, {2, 3, 0, {0x5247D8}}, {2, -1, 0, {0x5247D8}},
                        {1, 0, 0, {}}};  // entry 1 is not loaded: texture 0, nothing read at 0xFFFFFFFC
  for (const Case& c : cases) {
    forget_calls();
    put_u32(bit + 100, 0x5555);
    this_call(0x404620, bit, c.index, static_cast<std::uint32_t>(c.frame));
    EXPECT_EQ(assertions(), c.reported) << c.frame;
    if (c.reported.empty()) {
      EXPECT_EQ(u32(bit + 100), c.texture) << c.frame;
    }
  }
  forget_calls();
  this_call(0x404620, bit, 4, 0);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x524800});

  // By name: the resource the engine finds, or none.
  const std::string find = runtime::pcplatform::engine_service_name(0x4B3680);
  for (const std::uint32_t found : {kAnim, 0u}) {
    a.host.answers[find] = found;
    this_call(0x4046F0, bit, 0x730100, 1);
    EXPECT_EQ(u32(bit + 100), found == 0 ? 0u : 0xA1u);
  }
  EXPECT_EQ(args_of(find).back(), std::vector<std::uint32_t>{0x730100});
}

TEST_F(QuadBits, OrientingFacesTheDirection) {
  const std::uint32_t bit = quad();
  put_u16(kDirection + 4, 4096);  // (0, 0, 4096)
  this_call(0x4048C0, bit, kCentre, kDirection, 10, 20, 0);
  const std::int32_t want[4][3] = {{-81920, 40960, 0}, {-81920, -40960, 0}, {81920, 40960, 0}, {81920, -40960, 0}};
  const std::uint32_t at[4] = {16, 60, 72, 84};
  for (std::uint32_t c = 0; c < 4; ++c) {
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(i32(bit + at[c] + 4 * i), want[c][i]) << c << " " << i;
  }
  EXPECT_TRUE(assertions().empty());
  // Along x the first edge has no length: reported, then the division ends the game.
  put_u16(kDirection, 4096);
  put_u16(kDirection + 4, 0);
  EXPECT_EXIT(this_call(0x4048C0, bit, kCentre, kDirection, 10, 20, 0), ::testing::ExitedWithCode(229),
              "division by zero in Math_Vector3DivScalarOut");
}

TEST_F(QuadBits, APolygonKeepsItsShortPoints) {
  for (std::uint32_t i = 0; i < 12; ++i) put_u16(0x720100 + 2 * i, 100 + i);
  struct Case {
    std::uint32_t construct, points, shape;
  };
  for (const Case c : {Case{0x404AF0, 4, 6}, Case{0x404BF0, 3, 5}}) {
    const std::uint32_t bit = call(0x403D30, 150);
    for (std::uint32_t off = 60; off < 150; off += 2) put_u16(bit + off, 0xEEEE);
    if (c.points == 4) {
      this_call(c.construct, bit, 0x720100, 0x720106, 0x72010C, 0x720112);
    } else {
      this_call(c.construct, bit, 0x720100, 0x720106, 0x72010C);
    }
    EXPECT_EQ(u32(bit), 0x518404u);
    EXPECT_EQ(u8(bit + 59), c.shape);
    for (std::uint32_t p = 0; p < c.points; ++p) {
      for (std::uint32_t k = 0; k < 3; ++k) EXPECT_EQ(u16(bit + 64 + 8 * p + 2 * k), 100 + 3 * p + k) << p;
      EXPECT_EQ(u16(bit + 64 + 8 * p + 6), 0xEEEEu);  // the spare half is not written
    }
    for (std::uint32_t off = 96; off < 150; off += 2) EXPECT_EQ(u16(bit + off), 0u) << off;
    EXPECT_EQ(list(0x55F724).front(), bit);
  }
  EXPECT_EQ(u16(list(0x55F724).front() + 64 + 24), 0xEEEEu);  // three points: the fourth not written
}

}  // namespace
}  // namespace plankrun::testing
