// The HAL texture cache over the surface store, with the recording video table.

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/surfaces/hal_texture_cache.h"
#include "tests/runtime/surfaces/surface_fixture.h"
#include "tests/support/recording_video.h"

namespace plankrun::testing {
namespace {

using runtime::surfaces::HalTextureCache;
using runtime::surfaces::PixelFormat;

// The recorder's log is static and shared by the tests, so it is emptied before each one. The
// cache refers to the memory and the store, which sit in the base class and are therefore built
// before it and destroyed after it.
class HalTextureCacheTest : public SurfaceFixture {
 protected:
  HalTextureCacheTest() { RecordingVideo::reset(); }
  std::size_t count(const std::string& op) const { return RecordingVideo::of(op).size(); }

  HalTextureCache cache{a.memory, store, *RecordingVideo::table()};
};

PixelFormat block(const FormatMasks& m) {
  PixelFormat b{};
  // The two words behind the size stay 0, so the format has to follow from the bit count and the
  // masks. The copy writes 32 bytes, so PixelFormat must be at least that large.
  const std::uint32_t words[] = {32, 0, 0, m.bits, m.red, m.green, m.blue, m.alpha};
  std::memcpy(b.data(), words, sizeof words);
  return b;
}

TEST(HalFormat, NamesTheFormatsTheVideoLibraryTakes) {
  struct Case {
    FormatMasks masks;
    std::uint32_t format;
  };
  // The same colour masks give a format with an alpha bit, as 1-5-5-5, and 0 without it, while
  // 5-6-5 is taken with no alpha mask. The last case has red in the low byte and no alpha, which
  // gives 0 too.
  const Case cases[] = {
      {{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000}, PN_TEXTURE_BGRA8888},
      {kArgb1555, PN_TEXTURE_ARGB1555},
      {kRgb555, 0},
      {{16, 0xF00, 0xF0, 0xF, 0xF000}, PN_TEXTURE_ARGB4444},
      {kRgb565, PN_TEXTURE_RGB565},
      {kIndex8, 0},
      {{24, 0xFF0000, 0xFF00, 0xFF, 0}, 0},
      {{32, 0xFF, 0xFF00, 0xFF0000, 0}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runtime::surfaces::hal_format(block(c.masks)), c.format) << c.masks.bits << " " << c.masks.red;
  }
}

TEST_F(HalTextureCacheTest, UploadsOncePerVersionIntoTheSameTexture) {
  const std::uint32_t id = create(3, 2);
  fill16(id, {1, 2, 3, 4, 5, 6});
  const std::uint32_t texture = cache.texture_for(id);
  EXPECT_NE(texture, 0u);
  EXPECT_EQ(cache.texture_for(id), texture);
  ASSERT_EQ(count("texture_create"), 1u);
  const VideoCall create_call = RecordingVideo::of("texture_create")[0];
  EXPECT_EQ(create_call.texture->width, 3);
  EXPECT_EQ(create_call.texture->height, 2);
  EXPECT_EQ(create_call.texture->format, static_cast<std::uint32_t>(PN_TEXTURE_ARGB1555));
  EXPECT_EQ(create_call.texture->palette, 0u);
  ASSERT_EQ(count("texture_update"), 1u);
  const VideoCall update = RecordingVideo::of("texture_update")[0];
  // Three texels of 2 bytes make a row of 6 bytes, whatever pitch the store chose.
  EXPECT_EQ(update.words, (std::vector<std::uint32_t>{texture, 6}));  // rows packed without the pitch's gap
  const std::vector<std::uint8_t> packed{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0};
  EXPECT_EQ(update.bytes, packed);

  fill16(id, {9, 9, 9, 9, 9, 9});
  // The write lock in fill16 makes a new version of the surface. The cache then updates the pixels
  // in place, so a texture number handed out earlier stays valid.
  EXPECT_EQ(cache.texture_for(id), texture);
  EXPECT_EQ(count("texture_create"), 1u);
  EXPECT_EQ(count("texture_update"), 2u);
  EXPECT_EQ(RecordingVideo::of("texture_update")[1].bytes[0], 9);

  // A read-only lock changes nothing.
  ASSERT_EQ(store.lock(id, 0, kLockDesc, 0x810), 0u);
  ASSERT_EQ(store.unlock(id), 0u);
  EXPECT_EQ(cache.texture_for(id), texture);
  EXPECT_EQ(cache.uploads(), 2u);
}

TEST_F(HalTextureCacheTest, IdsSharingASlotStayApart) {
  std::uint32_t five = 0, other = 0;
  // Ids count up from 1, so it takes 517 surfaces to get both 5 and 517. They are 512 apart and
  // leave the same remainder modulo 512.
  for (std::uint32_t i = 1; i <= 517; ++i) {
    const std::uint32_t id = create(1, 1);
    if (id == 5) five = id;
    if (id == 517) other = id;
  }
  ASSERT_EQ(five, 5u);
  ASSERT_EQ(other, 517u);
  const std::uint32_t t5 = cache.texture_for(5);
  const std::uint32_t t517 = cache.texture_for(517);
  EXPECT_NE(t5, t517);
  // Asking for the two in turn makes them compete for the shared slot. The uploads stay at 2, so
  // losing the slot must not cost a surface its texture.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(cache.texture_for(5), t5);
    EXPECT_EQ(cache.texture_for(517), t517);
  }
  EXPECT_EQ(cache.uploads(), 2u);
}

TEST_F(HalTextureCacheTest, ReleasedSurfacesLoseTheirTextures) {
  const std::uint32_t id = create(2, 2);
  const std::uint32_t texture = cache.texture_for(id);
  ASSERT_EQ(store.release(id), 0u);
  // The lookup itself notices that the surface is gone and destroys the texture, without a sweep.
  // The answer 0 means no texture, and id 0 gets it as well.
  EXPECT_EQ(cache.texture_for(id), 0u);
  const auto destroyed = RecordingVideo::of("texture_destroy");
  ASSERT_EQ(destroyed.size(), 1u);
  EXPECT_EQ(destroyed[0].words[0], texture);
  EXPECT_TRUE(cache.entries().empty());
  EXPECT_EQ(cache.texture_for(0), 0u);
}

TEST_F(HalTextureCacheTest, UnuploadableFormatsAnswerZero) {
  for (const FormatMasks& masks : {kRgb555, kIndex8}) {
    EXPECT_EQ(cache.texture_for(create(2, 2, masks)), 0u);
  }
  // A refused format leaves no entry behind, so a later sweep has nothing to destroy for it.
  EXPECT_TRUE(cache.entries().empty());
  EXPECT_EQ(count("texture_create"), 0u);
}

TEST_F(HalTextureCacheTest, ForgetAllAndSweepDestroyTheirTextures) {
  const std::uint32_t kept = create(2, 2);
  const std::uint32_t gone = create(2, 2);
  const std::uint32_t kept_texture = cache.texture_for(kept);
  const std::uint32_t gone_texture = cache.texture_for(gone);
  ASSERT_EQ(store.release(gone), 0u);
  // The sweep finds the released surface without a lookup of its id and leaves the living one's
  // texture alone. forget_all below takes the living one's too, so the next lookup has to create
  // and upload again.
  cache.sweep();
  ASSERT_EQ(count("texture_destroy"), 1u);
  EXPECT_EQ(RecordingVideo::of("texture_destroy")[0].words[0], gone_texture);
  EXPECT_EQ(cache.entries().size(), 1u);
  EXPECT_EQ(cache.texture_for(kept), kept_texture);  // the slow path, no new upload
  EXPECT_EQ(cache.uploads(), 2u);

  cache.forget_all();
  // The log keeps growing through the test: entry 0 is the swept texture, entry 1 the one that
  // forget_all destroyed.
  EXPECT_EQ(RecordingVideo::of("texture_destroy")[1].words[0], kept_texture);
  EXPECT_TRUE(cache.entries().empty());
  EXPECT_NE(cache.texture_for(kept), kept_texture);  // uploaded again into a new texture
}

}  // namespace
}  // namespace plankrun::testing
