// Sprites: bitmaps cut into tiles that fit the device's texture limit, the
// full-screen sprite's 5-6-5 picture, and taking sprites apart.

#include <gtest/gtest.h>

#include "tests/runtime/texturekit/texture_fixture.h"
#include "tests/support/bmp_builder.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kSprite = 0x22000000;

class Sprites : public TextureArena {
 protected:
  // The retail method calls: the sprite in the register word, the second register slot unused.
  std::uint32_t create(std::uint32_t bitmap, std::uint32_t flag) {
    return kitdll::find_native(0x4D74A0)->thunk.as<5>()(kSprite, 0, bitmap, 0, flag);
  }
  void destroy() { kitdll::find_native(0x4D78C0)->thunk.as<2>()(kSprite, 0); }
};

TEST_F(Sprites, ALargePictureIsCutIntoTilesInColumnOrder) {
  const std::uint32_t bitmap = place(bmp_8(640, 480, {{0, 0, 0}, {255, 255, 255}}, 2,
                                           std::vector<std::uint8_t>(640 * 480, 1)));
  EXPECT_EQ(create(bitmap, 0), kSprite);
  ASSERT_EQ(u32(kSprite + 12), 6u);
  EXPECT_EQ(u32(kSprite + 20), 0x3F666666u);
  const std::uint32_t tiles = u32(kSprite + 4), rects = u32(kSprite + 8);
  const std::vector<std::vector<int>> expected = {{0, 0, 256, 256},   {0, 256, 256, 480},   {256, 0, 512, 256},
                                                  {256, 256, 512, 480}, {512, 0, 640, 256}, {512, 256, 640, 480}};
  for (std::uint32_t k = 0; k < 6; ++k) {
    EXPECT_EQ(a.i32s(rects + 16 * k, 4), expected[k]) << k;
    const std::uint32_t tile = tiles + 44 * k;
    const int surface_w = k < 4 ? 256 : 128;
    EXPECT_EQ(a.i16s(tile + 20, 4), (std::vector<int>{640, 480, surface_w, 256})) << k;
    const runtime::surfaces::Surface* surface = store.find(u32(tile));
    ASSERT_NE(surface, nullptr) << k;
    EXPECT_EQ(static_cast<int>(surface->width), surface_w);
    EXPECT_EQ(texel(u32(tile), static_cast<std::uint32_t>(surface_w - 1), 255), 0xFFFF) << k;
  }
  EXPECT_EQ(store.surfaces().size(), 6u);  // the loaded texture and the staging surface are gone
  EXPECT_EQ(args_of(engine(0x4DA3E0)).size(), 6u);
  EXPECT_EQ(args_of(engine(0x46F4D0)), (std::vector<std::vector<std::uint32_t>>{{bitmap}}));

  // Destroying a picture 512 or more wide clears the full-screen sprite word.
  put_u32(0x6A04C8, 0x12345678);
  destroy();
  EXPECT_EQ(u32(0x6A04C8), 0u);
  EXPECT_TRUE(store.surfaces().empty());
}

TEST_F(Sprites, ASmallPictureIsOneTile) {
  const std::uint32_t bitmap = place(bmp_8(200, 100, {{0, 0, 0}}, 1, std::vector<std::uint8_t>(200 * 100, 0)));
  create(bitmap, 0);
  ASSERT_EQ(u32(kSprite + 12), 1u);
  EXPECT_EQ(a.i32s(u32(kSprite + 8), 4), (std::vector<int>{0, 0, 200, 100}));
  put_u32(0x6A04C8, 0x12345678);
  destroy();
  EXPECT_EQ(u32(0x6A04C8), 0x12345678u);  // narrower than 512
}

TEST_F(Sprites, TheFullScreenSpriteKeepsA565Picture) {
  put_u32(0x29DA3A0, 1);
  put_u32(0x29DA394, 4);
  put_u32(0x29DA398, 2);
  const std::vector<Rgb> colours = {{255, 255, 255}, {0, 0, 0}};
  const std::uint32_t bitmap = place(bmp_8(4, 2, colours, 2, {0, 0, 1, 1, 0, 0, 1, 1}));
  create(bitmap, 1);
  EXPECT_EQ(u32(0x6A04C8), kSprite);
  EXPECT_EQ(u32(kSprite + 20), 0x3C23D70Au);
  EXPECT_EQ(u32(kSprite + 12), 1u);
  const std::uint32_t picture = u32(kSprite + 24);
  ASSERT_NE(picture, 0u);
  EXPECT_EQ(a.get<std::uint16_t>(picture), 0xFFDF);
  EXPECT_EQ(a.get<std::uint16_t>(picture + 4), 0);  // 0x8000 loses its alpha bit
  EXPECT_TRUE(store.surfaces().empty());
}

}  // namespace
}  // namespace plankrun::testing
