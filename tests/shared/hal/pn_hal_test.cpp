/*
 * Checks the texture key against a separately written hash over hand-listed bytes, then checks
 * that a call compiled as C gives the same key as one compiled as C++.
 */
#include "shared/hal/pn_hal.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

// C linkage leaves the parameter types out of the symbol, so the linker would not notice if this
// declaration and the C definition drifted apart.
extern "C" uint64_t pn_hal_test_key_from_c(int32_t width, int32_t height, uint32_t format, const void* pixels,
                                           size_t count);

namespace {

// FNV-1a over a byte list, written out independently of the header.
uint64_t fnv1a(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) {
    hash ^= b;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

TEST(TextureKey, HashesWidthHeightFormatThenThePixelsLowestByteFirst) {
  const std::array<uint8_t, 4> black{0, 0, 0, 0};
  // Width, height and format as four bytes each, then the four pixel bytes: 16 in all.
  const std::vector<uint8_t> expected_bytes{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(pn_hal_texture_key(1, 1, PN_TEXTURE_BGRA8888, black.data(), black.size()), fnv1a(expected_bytes));

  // A wide size and a 2-byte format: every byte of each word counts, in order.
  const std::array<uint8_t, 3> pixels{0xAB, 0xCD, 0xEF};
  // 0x1234 becomes 0x34, 0x12, 0, 0.
  const std::vector<uint8_t> wide{0x34, 0x12, 0, 0, 0x02, 0x01, 0, 0, 4, 0, 0, 0, 0xAB, 0xCD, 0xEF};
  EXPECT_EQ(pn_hal_texture_key(0x1234, 0x102, PN_TEXTURE_RGB565, pixels.data(), pixels.size()), fnv1a(wide));
  EXPECT_NE(pn_hal_texture_key(0x102, 0x1234, PN_TEXTURE_RGB565, pixels.data(), pixels.size()), fnv1a(wide));
}

TEST(TextureKey, IsTheSameFromC) {
  const std::array<uint8_t, 2> index4{0x21, 0x43};
  EXPECT_EQ(pn_hal_test_key_from_c(4, 1, PN_TEXTURE_INDEX4, index4.data(), index4.size()),
            pn_hal_texture_key(4, 1, PN_TEXTURE_INDEX4, index4.data(), index4.size()));
}

}  // namespace
