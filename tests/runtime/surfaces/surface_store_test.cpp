// The surface store's "ddraw_" services on surfaces in guest memory.

#include <gtest/gtest.h>

#include "tests/runtime/surfaces/surface_fixture.h"

namespace plankrun::testing {
namespace {

using runtime::surfaces::kSurfaceFail;
using runtime::surfaces::kSurfaceInvalidArg;

// Drives the surface store over guest memory, both by direct calls and by service name, and checks
// the answer codes, the words written to guest memory and the store's own record of each surface.
// The fixture's guest addresses hold the arguments: a description at kDesc, the returned id at
// kOut, rectangles at kRect and lock results at kLockDesc. A surface's version is the common
// witness: it starts at 1 and rises when a write lock ends or a blit lands, so an unchanged
// version shows that a refused call did nothing.
class SurfaceStoreTest : public SurfaceFixture {};

TEST_F(SurfaceStoreTest, CreateRefusesBadDescriptions) {
  struct Case {
    const char* what;
    std::uint32_t width, height, size;
    FormatMasks format;
    std::uint32_t out;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"size word 108", 4, 4, 108, kArgb1555, kOut, kSurfaceInvalidArg},
      {"12-bit format", 4, 4, 124, {12, 0, 0, 0, 0}, kOut, kSurfaceInvalidArg},
      {"width 0", 0, 4, 124, kArgb1555, kOut, kSurfaceInvalidArg},
      {"height 0", 4, 0, 124, kArgb1555, kOut, kSurfaceInvalidArg},
      {"out address 0", 4, 4, 124, kArgb1555, 0, kSurfaceInvalidArg},
      // 0x40000000 x 4 bytes x 2 rows wraps to a tiny 32-bit size.
      {"size over 32 bits", 0x40000000, 2, 124, {32, 0xFF0000, 0xFF00, 0xFF, 0}, kOut, kSurfaceInvalidArg},
  };
  for (const Case& c : cases) {
    describe(c.width, c.height, c.format, c.size);
    // The marker shows that a refused create leaves the out word alone; a stale or half-made id
    // would replace 0xDEAD.
    a.put<std::uint32_t>(kOut, 0xDEAD);
    EXPECT_EQ(store.create_surface(kDesc, c.out), c.expected) << c.what;
    EXPECT_EQ(a.get<std::uint32_t>(kOut), 0xDEADu) << c.what;
  }
  EXPECT_EQ(store.create_surface(0, kOut), kSurfaceInvalidArg);
  EXPECT_TRUE(store.surfaces().empty());

  // A full heap answers kSurfaceFail although the description is valid, which keeps lack of memory
  // apart from bad arguments.
  PixelHeap::full = true;
  describe(4, 4, kArgb1555);
  EXPECT_EQ(store.create_surface(kDesc, kOut), kSurfaceFail);
}

TEST_F(SurfaceStoreTest, CreateRoundsThePitchAndZeroesThePixels) {
  const std::uint32_t start = PixelHeap::next;
  // Dirties the block that the next create will take. 32 bytes are marked but the surface needs
  // 16, so both missing zeroing and zeroing too far would show.
  for (std::uint32_t i = 0; i < 32; ++i) a.put<std::uint8_t>(start + i, 0xAB);
  const std::uint32_t id = create(3, 2);
  const runtime::surfaces::Surface* s = store.find(id);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(id, 1u);
  // Three texels of 2 bytes make 6, rounded up to 8; two rows then take 16 bytes of the heap.
  EXPECT_EQ(s->pitch, 8u);
  EXPECT_EQ(s->bytes_per_pixel, 2u);
  EXPECT_EQ(s->pixels, start);
  EXPECT_EQ(PixelHeap::next - start, 16u);
  EXPECT_EQ(a.bytes(start, 16), std::string(16, '\0'));
  EXPECT_EQ(a.get<std::uint8_t>(start + 16), 0xAB);
  EXPECT_EQ(s->version, 1u);
  EXPECT_EQ(s->caps, 0x1000u);
  EXPECT_EQ(create(3, 2), 2u);
}

TEST_F(SurfaceStoreTest, LocksHandOutThePixelsOnceAndCountVersions) {
  const std::uint32_t id = create(4, 3);
  const std::uint32_t pixels = store.find(id)->pixels;
  // A rectangle address of 0 locks the whole surface. Height (+8) comes before width (+12) in the
  // description, and the 4 x 3 size makes a swap visible.
  ASSERT_EQ(store.lock(id, 0, kLockDesc, 0x810), 0u);
  EXPECT_EQ(a.get<std::uint32_t>(kLockDesc), 124u);
  EXPECT_EQ(a.get<std::uint32_t>(kLockDesc + 4), 0x100Fu);
  EXPECT_EQ(a.get<std::uint32_t>(kLockDesc + 8), 3u);
  EXPECT_EQ(a.get<std::uint32_t>(kLockDesc + 12), 4u);
  EXPECT_EQ(a.get<std::uint32_t>(kLockDesc + 16), 8u);
  EXPECT_EQ(a.get<std::uint32_t>(kLockDesc + 36), pixels);
  EXPECT_EQ(a.get<std::uint32_t>(kLockDesc + 84), 16u);
  // Only one lock may be held at a time, even if the first only reads; an unlock without a lock
  // fails as well.
  EXPECT_EQ(store.lock(id, 0, kLockDesc, 0x820), kSurfaceFail);
  EXPECT_EQ(store.unlock(id), 0u);
  EXPECT_EQ(store.find(id)->version, 1u);  // read-only
  EXPECT_EQ(store.unlock(id), kSurfaceFail);

  put_rect(kRect, 1, 2, 3, 3);
  ASSERT_EQ(store.lock(id, kRect, kLockDesc, 0x820), 0u);
  // The address points at the rectangle's first texel: 2 rows of 8 bytes plus 1 texel of 2 bytes
  // is 18 bytes past the start.
  EXPECT_EQ(a.get<std::uint32_t>(kLockDesc + 36), pixels + 2 * 8 + 1 * 2);
  EXPECT_EQ(store.unlock(id), 0u);
  EXPECT_EQ(store.find(id)->version, 2u);  // write-only

  put_rect(kRect, 0, 0, 5, 3);  // past the right edge
  EXPECT_EQ(store.lock(id, kRect, kLockDesc, 0x820), kSurfaceInvalidArg);
  // A refused rectangle must not leave the surface locked, or later locks and blits on it would
  // fail.
  EXPECT_FALSE(store.find(id)->locked);
  EXPECT_EQ(store.lock(id, 0, 0, 0x820), kSurfaceFail);
  EXPECT_EQ(store.lock(99, 0, kLockDesc, 0x820), kSurfaceFail);
}

TEST_F(SurfaceStoreTest, ScaledBlitRepeatsTheNearestTexel) {
  const std::uint32_t source = create(4, 4);
  const std::uint32_t destination = create(8, 8);
  std::vector<std::uint16_t> texels;
  // Each value is 0x100 plus the texel's index, so a copied texel tells which source position it
  // came from.
  for (std::uint16_t i = 0; i < 16; ++i) texels.push_back(static_cast<std::uint16_t>(0x100 + i));
  fill16(source, texels);
  ASSERT_EQ(store.blt(destination, 0, source, 0), 0u);
  for (std::uint32_t y = 0; y < 8; ++y) {
    for (std::uint32_t x = 0; x < 8; ++x) {
      // For example, x 5 and y 3 read source column 2 of row 1: 0x100 + 4 + 2 = 0x106.
      EXPECT_EQ(texel16(destination, x, y), 0x100 + (y / 2) * 4 + x / 2) << x << "," << y;
    }
  }
  EXPECT_EQ(store.find(destination)->version, 2u);

  // Shrinking takes every other texel.
  const std::uint32_t small = create(2, 2);
  ASSERT_EQ(store.blt(small, 0, source, 0), 0u);
  // Texel (1, 1) comes from source (2, 2): 0x100 + 2 * 4 + 2 = 0x10A.
  EXPECT_EQ(texel16(small, 1, 1), 0x10A);
}

TEST_F(SurfaceStoreTest, EqualBlitCopiesRectanglesAndRefusesBadOnes) {
  const std::uint32_t source = create(4, 4);
  const std::uint32_t destination = create(4, 4);
  fill16(source, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  put_rect(kRect, 0, 0, 2, 2);
  put_rect(kRect + 16, 2, 2, 4, 4);
  // The source rectangle holds 11, 12 over 15, 16, which land in the top left corner; texels
  // outside the destination rectangle keep their zeroes.
  ASSERT_EQ(store.blt(destination, kRect, source, kRect + 16), 0u);
  EXPECT_EQ(texel16(destination, 0, 0), 11);
  EXPECT_EQ(texel16(destination, 1, 1), 16);
  EXPECT_EQ(texel16(destination, 2, 0), 0);

  struct Case {
    const char* what;
    std::uint32_t left, top, right, bottom;
  };
  const Case bad[] = {{"ends past the surface", 2, 2, 5, 4}, {"empty", 1, 1, 1, 3}, {"inverted", 3, 0, 1, 2}};
  // A copy, because a pointer into the store would follow any change and make the version check
  // below pass regardless.
  const runtime::surfaces::Surface before = *store.find(destination);
  for (const Case& c : bad) {
    put_rect(kRect, c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(store.blt(destination, kRect, source, 0), kSurfaceInvalidArg) << c.what;
    // The same rectangle is tried on each side in turn; both surfaces are 4 x 4, so it is equally
    // bad for either.
    EXPECT_EQ(store.blt(destination, 0, source, kRect), kSurfaceInvalidArg) << c.what;
  }
  EXPECT_EQ(store.find(destination)->version, before.version);
  EXPECT_EQ(texel16(destination, 3, 3), 0);

  // The sizes match but one surface has 32 bits a texel and the other 16: a blit does not convert
  // formats.
  EXPECT_EQ(store.blt(destination, 0, create(4, 4, {32, 0xFF0000, 0xFF00, 0xFF, 0}), 0), kSurfaceInvalidArg);
  EXPECT_EQ(store.blt(destination, 0, 77, 0), kSurfaceFail);
  // Even a read-only lock on the source blocks a blit from it.
  ASSERT_EQ(store.lock(source, 0, kLockDesc, 0x810), 0u);
  EXPECT_EQ(store.blt(destination, 0, source, 0), kSurfaceFail);
}

TEST_F(SurfaceStoreTest, ReleaseDestroysAndNeverReusesIds) {
  const std::uint32_t first = create(2, 2);
  const std::uint32_t pixels = store.find(first)->pixels;
  // Releasing an unknown id still answers 0 but does not advance the generation, so the count
  // follows real destructions only.
  EXPECT_EQ(store.release(42), 0u);
  EXPECT_EQ(store.release_generation(), 0u);
  EXPECT_EQ(store.release(first), 0u);
  EXPECT_EQ(store.find(first), nullptr);
  EXPECT_EQ(PixelHeap::released, std::vector<std::uint32_t>{pixels});
  EXPECT_EQ(store.release_generation(), 1u);
  // The next id moves on although the store is empty, so an id kept after its release cannot name
  // a newer surface.
  EXPECT_EQ(create(2, 2), first + 1);
}

TEST_F(SurfaceStoreTest, ServicesReadMissingWordsAsZero) {
  std::uint32_t result = 7;
  // The return value says whether the name is known; the service's own code goes to result, which
  // stays at 7 for an unknown name.
  EXPECT_FALSE(store.call("ddraw_unknown", {}, result));
  EXPECT_EQ(result, 7u);

  describe(2, 2, kRgb565);
  ASSERT_TRUE(store.call("ddraw_create_surface", {kDesc, kOut}, result));
  ASSERT_EQ(result, 0u);
  const std::uint32_t id = a.get<std::uint32_t>(kOut);
  // The absent out address reads as 0 and is refused just as an explicit 0 would be.
  ASSERT_TRUE(store.call("ddraw_create_surface", {kDesc}, result));
  EXPECT_EQ(result, kSurfaceInvalidArg);

  ASSERT_TRUE(store.call("ddraw_surface_pixel_format", {id, kRect}, result));
  EXPECT_EQ(result, 0u);
  // kRect serves as scratch space for the format here; the word at +16 is the red mask, 0xF800 for
  // 5-6-5.
  EXPECT_EQ(a.get<std::uint32_t>(kRect + 16), 0xF800u);
  ASSERT_TRUE(store.call("ddraw_surface_pixel_format", {id}, result));
  EXPECT_EQ(result, kSurfaceFail);

  // A stale value is planted at the pixel address word: describing a surface clears it, since only
  // a lock hands out the pixels.
  a.put<std::uint32_t>(kLockDesc + 36, 0x1234);
  ASSERT_TRUE(store.call("ddraw_surface_desc", {id, kLockDesc}, result));
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(a.get<std::uint32_t>(kLockDesc + 12), 2u);
  EXPECT_EQ(a.get<std::uint32_t>(kLockDesc + 36), 0u);

  ASSERT_TRUE(store.call("ddraw_device_set_texture", {}, result));
  EXPECT_EQ(result, 0u);
  ASSERT_TRUE(store.call("ddraw_surface_release", {id}, result));
  EXPECT_EQ(result, 0u);
  EXPECT_TRUE(store.surfaces().empty());
}

}  // namespace
}  // namespace plankrun::testing
