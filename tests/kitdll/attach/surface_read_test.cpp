// The surface read-back exports over the library's guest memory.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/kitdll/attached_library.h"
#include "tests/kitdll/surfaces/fake_draw_kit.h"

extern "C" {
// Reads surfaces back through the C exports, with a fake draw kit that supplies the surface
// descriptions and committed guest memory that holds the pixels. The fixture attaches first and
// connects the fake second, because an attach connects the library's own draw kit and would
// replace it. The copy exports drop the row padding and succeed when the buffer has room for the
// whole picture.
bool pn_standalone_surface(std::uint32_t id, std::uint32_t* width, std::uint32_t* height, std::uint32_t* bytes_per_pixel,
                           std::uint8_t* pixels, std::uint32_t capacity);
bool pn_standalone_surface_texels(std::uint32_t id, std::uint32_t* width, std::uint32_t* height, std::uint32_t* format,
                                  std::uint8_t* texels, std::uint32_t capacity);
std::uint32_t pn_standalone_surface_list(std::uint32_t* ids, std::uint32_t* counters, std::uint32_t* capabilities,
                                         std::uint32_t count);
}

namespace plankrun::kitdll {
namespace {

using testing::FakeDrawKit;

class SurfaceRead : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::attach_library();
    FakeDrawKit::reset();
    surfaces::connect_draw_kit(FakeDrawKit::link());
    // A 3 x 2 surface of 2-byte pixels, rows 8 bytes apart.
    testing::commit_guest(0x22000000, 0x1000);
    // Each row is 6 bytes of pixels and 2 dots of padding. A dot between "f" and "g" in a copy
    // would show that the padding was copied too.
    testing::poke(0x22000000, "abcdef..ghijkl..", 16);
    surfaces::SurfaceView view;
    view.width = 3;
    view.height = 2;
    view.pitch = 8;
    view.bytes_per_pixel = 2;
    view.pixels = 0x22000000;
    view.capabilities = 0x40;
    view.change_counter = 5;
    view.pixel_format[0] = 9;  // the fake's texture format
    FakeDrawKit::surfaces[7] = view;
  }
  void TearDown() override { surfaces::connect_draw_kit({}); }
};

TEST_F(SurfaceRead, OneByteShortWritesNothing) {
  std::uint8_t buffer[16];
  std::memset(buffer, '.', sizeof buffer);
  std::uint32_t width = 0, height = 0, third = 0;
  // The picture needs 3 * 2 * 2 = 12 bytes. With 11 the call must leave the buffer and also the
  // three size words untouched.
  EXPECT_FALSE(pn_standalone_surface(7, &width, &height, &third, buffer, 11));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 16), std::string(16, '.'));
  EXPECT_EQ(width, 0u);
  ASSERT_TRUE(pn_standalone_surface(7, &width, &height, &third, buffer, 12));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 16), "abcdefghijkl....");
  EXPECT_EQ(width, 3u);
  EXPECT_EQ(height, 2u);
  EXPECT_EQ(third, 2u);
  ASSERT_TRUE(pn_standalone_surface_texels(7, &width, &height, &third, buffer, 12));
  // The third word depends on the export: bytes per pixel for the plain copy, the texture format
  // for the texels.
  EXPECT_EQ(third, 9u);
  EXPECT_FALSE(pn_standalone_surface(8, &width, &height, &third, buffer, 16));
}

TEST_F(SurfaceRead, TheListFillsAtMostTheCountAndNeedsAllThreeArrays) {
  // With ids 3 and 7 present the list returns the total of 2 although the arrays hold one entry,
  // so a caller can tell that it needs more room. The lower id comes first.
  FakeDrawKit::surfaces[3] = FakeDrawKit::surfaces[7];
  std::uint32_t ids[1] = {0}, counters[1] = {0}, caps[1] = {0};
  EXPECT_EQ(pn_standalone_surface_list(ids, counters, caps, 1), 2u);
  EXPECT_EQ(ids[0], 3u);
  EXPECT_EQ(counters[0], 5u);
  EXPECT_EQ(caps[0], 0x40u);
  // With one array missing the total is still returned.
  EXPECT_EQ(pn_standalone_surface_list(nullptr, counters, caps, 1), 2u);
}

TEST_F(SurfaceRead, AnUnreadableRowAnswersFalseInCheckedMode) {
  testing::attach_library(1);
  surfaces::connect_draw_kit(FakeDrawKit::link());  // the attach connected the library's own draw kit
  FakeDrawKit::surfaces[7].pixels = 0x6E000000;  // never committed
  std::uint8_t buffer[16];
  std::uint32_t width = 0, height = 0, third = 0;
  testing::host_lines().clear();
  const bool copied = pn_standalone_surface(7, &width, &height, &third, buffer, 16);
  // Leaves checked mode before the assertions, so that a failing one cannot end the case with the
  // mode still on.
  testing::attach_library();
  EXPECT_FALSE(copied);
  ASSERT_GE(testing::host_lines().size(), 1u);
  // rfind with position 0 tests for a prefix, so the rest of the fault text may vary.
  EXPECT_EQ(testing::host_lines()[0].rfind("kits: pn_standalone_surface: retail memory read", 0), 0u)
      << testing::host_lines()[0];
}

}  // namespace
}  // namespace plankrun::kitdll
