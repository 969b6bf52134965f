/*
 * Tests small system services: gamma tables, a 16-bit screen copy, mouse bounds, version tags,
 * static constructors and a polygon size check. A test writes the constants or objects a service
 * reads into guest memory, calls it through sys, and checks the memory it wrote, its result or the
 * recorded host calls. Gamma constants and size limits sit at fixed guest addresses and must be
 * there before the call that reads them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/pcplatform/system_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kRed = 0x6A00B4, kGreen = 0x5DD340, kBlue = 0x69FC64;

struct SmallServices : SystemFixture {
  void ramp_constants(float base, float input, float output, float offset) {
    put_float(0x518D70, base);
    put_float(0x518D74, input);
    put_float(0x519938, output);
    put_float(0x519948, offset);
  }
  std::uint32_t blue(std::uint32_t i) const { return word(kBlue + 4 * i); }
};

TEST_F(SmallServices, TheBaseGammaGivesALinearRampCappedAt255) {
  ramp_constants(1.0f, 1.0f, 1.0f, 0.5f);
  // The gamma goes in as the bits of a float held in a word. With exponent 1 and offset 0.5, entry
  // i is i + 0.5, cut to i; green and red hold the same value shifted by 8 and 16 bits.
  sys.build_gamma_table(std::bit_cast<std::uint32_t>(1.0f));
  for (std::uint32_t i = 0; i < 256; ++i) {
    const std::uint32_t v = i < 255 ? i : 255;
    ASSERT_EQ(blue(i), v) << i;
    ASSERT_EQ(word(kGreen + 4 * i), v << 8) << i;
    ASSERT_EQ(word(kRed + 4 * i), v << 16) << i;
  }
}

TEST_F(SmallServices, RampValuesAtOrPast255OrBelowZeroBecome255) {
  // A value is cut toward zero before the range check, so with offset -1.5 entry 1 passes as 0,
  // while entry 0 is still negative and becomes 255, not 0.
  ramp_constants(1.0f, 1.0f, 1.0f, -1.5f);
  sys.build_gamma_table(std::bit_cast<std::uint32_t>(1.0f));
  EXPECT_EQ(blue(0), 255u);  // -1.5 truncates to -1
  EXPECT_EQ(blue(1), 0u);    // -0.5 truncates to 0
  EXPECT_EQ(blue(2), 0u);
  EXPECT_EQ(blue(3), 1u);
  ramp_constants(1.0f, 2.0f, 1.0f, 0.0f);
  sys.build_gamma_table(std::bit_cast<std::uint32_t>(1.0f));
  EXPECT_EQ(blue(127), 254u);
  EXPECT_EQ(blue(128), 255u);
}

TEST_F(SmallServices, TheGammaDividesTheBaseIntoTheExponent) {
  ramp_constants(1.0f, 1.0f, 1.0f, 0.25f);
  // The exponent is base / gamma, 1 / 2 here and 2 / 1 below. The offset 0.25 keeps a root that
  // comes out slightly under a whole number from being cut one step lower.
  sys.build_gamma_table(std::bit_cast<std::uint32_t>(2.0f));  // exponent 0.5: square roots
  EXPECT_EQ(blue(0), 0u);
  EXPECT_EQ(blue(4), 2u);
  EXPECT_EQ(blue(100), 10u);
  EXPECT_EQ(blue(255), 16u);  // 15.97 + 0.25
  ramp_constants(2.0f, 1.0f, 1.0f, 0.25f);
  sys.build_gamma_table(std::bit_cast<std::uint32_t>(1.0f));  // exponent 2: squares
  EXPECT_EQ(blue(15), 225u);
  EXPECT_EQ(blue(16), 255u);
}

TEST_F(SmallServices, TheScreenCopyRunsOnlyForTheSoftwareRenderer) {
  constexpr std::uint32_t kSurface = 0x500000, kPixels = 0x510000, kDestination = 0x520100;
  put_word(kSurface + 0x18, kPixels);
  put_word(0x29DA394, 2);
  put_word(0x29DA398, 3);
  for (std::uint32_t i = 0; i < 6; ++i) a.put<std::uint16_t>(kPixels + 2 * i, static_cast<std::uint16_t>(0x100 + i));
  sys.copy_screen(kSurface, kDestination, 16);
  EXPECT_EQ(a.i16s(kDestination, 2), (std::vector<int>{0, 0}));

  put_word(0x29DA3A0, 1);
  // The pitch is read as a signed 16-bit value. Source rows are packed, two pixels of two bytes
  // each, so the second row starts with pixel 0x102.
  sys.copy_screen(kSurface, kDestination, 0xFFF0);  // a pitch of -16: the rows go upward
  EXPECT_EQ(a.i16s(kDestination, 2), (std::vector<int>{0x100, 0x101}));
  EXPECT_EQ(a.i16s(kDestination - 16, 2), (std::vector<int>{0x102, 0x103}));
  EXPECT_EQ(a.i16s(kDestination - 32, 2), (std::vector<int>{0x104, 0x105}));
  EXPECT_EQ(a.i16s(kDestination + 4, 1), (std::vector<int>{0}));
}

TEST_F(SmallServices, TheMouseIsKeptInsideItsBounds) {
  constexpr std::uint32_t kMouse = 0x500000;
  struct Case {
    int x, y, left, top, right, bottom, x_after, y_after;
  };
  // When the bounds cross, the lower one wins: 7 against left 10 and right 5 ends at 10.
  // std::clamp would not fit, since it requires the low bound not to exceed the high one.
  const Case cases[] = {
      {7, 5, 10, 0, 5, 100, 10, 5},     // left past right: the left bound wins
      {700, 500, 0, 0, 608, 448, 608, 448},
      {-3, -9, 0, 0, 608, 448, 0, 0},
      {50, 60, 0, 0, 608, 448, 50, 60},
      {1, 20, 0, 30, 10, 10, 1, 30},    // top past bottom: the top bound wins
  };
  for (const Case& c : cases) {
    a.put_i32s(kMouse + 4, {c.x, c.y});
    sys.mouse_set_bounds(kMouse, c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(a.i32s(kMouse + 4, 2), (std::vector<int>{c.x_after, c.y_after})) << c.x << " " << c.y;
    EXPECT_EQ(a.i32s(kMouse + 20, 4), (std::vector<int>{c.left, c.top, c.right, c.bottom}));
  }
}

TEST_F(SmallServices, VersionTagsAndStaticConstructors) {
  // A match gives the address of the V, four bytes in; a small v or a dash in place of the point
  // gives 0.
  a.put_text(0x500000, "PKRXV10.5");
  EXPECT_EQ(sys.version_tag(0x500000), 0x500004u);
  a.put_text(0x500000, "PKRXv10.5");
  EXPECT_EQ(sys.version_tag(0x500000), 0u);
  a.put_text(0x500000, "PKRXV10-5");
  EXPECT_EQ(sys.version_tag(0x500000), 0u);

  sys.camera_reset_a();
  sys.camera_reset_b();
  sys.falling_text_construct();
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_0040e000", {0x55F930, 0, 0, 0, 4096}, ""},
                                                {"engine_0040e000", {0x55F918, 0, 0, 0, 4096}, ""},
                                                {"engine_004b9730", {0x5617A0}, ""}}));
}

TEST_F(SmallServices, PolygonsOverTheScreenExtentLimitsAreTooLarge) {
  put_float(0x519960, 100.0f);  // width limit
  put_float(0x51995C, 50.0f);   // height limit
  constexpr std::uint32_t kVertices = 0x500000;
  const auto put_vertices = [&](std::uint32_t stride, std::initializer_list<std::pair<float, float>> points) {
    std::uint32_t at = kVertices;
    for (const auto& [x, y] : points) {
      put_float(at, x);
      put_float(at + 4, y);
      at += stride;
    }
  };
  // The extent is the largest minus the smallest coordinate, so -0.5 to 100 is 100.5, over the
  // limit of 100. An extent equal to its limit passes.
  put_vertices(20, {{0, 0}, {100, 50}, {-0.5f, 10}});
  EXPECT_TRUE(sys.polygon_too_large(kVertices, 3, false));   // 100.5 wide
  EXPECT_FALSE(sys.polygon_too_large(kVertices, 2, false));  // exactly at the limits
  EXPECT_FALSE(sys.polygon_too_large(kVertices, 1, false));  // one vertex has no extent
  // The flag picks the vertex stride, 20 bytes without it and 28 with it. Here the height, 60, is
  // over 50.
  put_vertices(28, {{0, 0}, {10, 60}});
  EXPECT_TRUE(sys.polygon_too_large(kVertices, 2, true));
  EXPECT_FALSE(sys.polygon_too_large(kVertices, 0, true));
}

}  // namespace
}  // namespace plankrun::testing
