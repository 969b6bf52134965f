/*
 * Gives surface tests a fresh store and the helpers to fill and read it. A surface starts as a
 * description written at kDesc; the store reads it there and leaves the new id at kOut. Texels go
 * in through a write lock, which reports width, pitch and pixel address at kLockDesc and must be
 * closed by an unlock. Reading a texel back goes through the store's own record and takes no lock.
 * The pixel heap's state is static, so it outlives a single test.
 */
#pragma once
// A surface store over a whole guest address space, with a bump allocator for
// the pixels and descriptions built in guest memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/surfaces/surface_store.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {

// The store is given plain function addresses, so the heap's state has to be static. Nothing is
// reused: a release is only logged, which lets tests check what was freed and in which order.
struct PixelHeap {
  static inline std::uint32_t next = 0x10000000;
  static inline std::vector<std::uint32_t> released;
  static inline bool full = false;
  static std::uint32_t allocate(std::uint32_t size) {
    // Setting full makes the next request fail with address 0, as an exhausted heap would.
    if (full) return 0;
    const std::uint32_t address = next;
    // Sizes are rounded up to 16 bytes: 12 becomes (12 + 15) & ~15 = 16, and 16 stays 16.
    next += (size + 15) & ~15u;
    return address;
  }
  static void release(std::uint32_t address) { released.push_back(address); }
};

// 1-5-5-5 with alpha, 5-5-5 without, 5-6-5, 8-bit paletted.
struct FormatMasks {
  std::uint32_t bits, red, green, blue, alpha;
};
inline constexpr FormatMasks kArgb1555{16, 0x7C00, 0x3E0, 0x1F, 0x8000};
inline constexpr FormatMasks kRgb555{16, 0x7C00, 0x3E0, 0x1F, 0};
inline constexpr FormatMasks kRgb565{16, 0xF800, 0x7E0, 0x1F, 0};
inline constexpr FormatMasks kIndex8{8, 0, 0, 0, 0};

class SurfaceFixture : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kDesc = 0x20000000;
  static constexpr std::uint32_t kOut = 0x20000100;
  static constexpr std::uint32_t kRect = 0x20000200;
  static constexpr std::uint32_t kLockDesc = 0x20000300;

  SurfaceFixture() {
    // The next address is not reset, so tests must not expect fixed pixel addresses.
    PixelHeap::released.clear();
    PixelHeap::full = false;
  }

  void describe(std::uint32_t width, std::uint32_t height, const FormatMasks& format, std::uint32_t size = 124) {
    // All 124 bytes are cleared first, so no field of an earlier description carries over, even
    // when a caller passes another size.
    for (std::uint32_t i = 0; i < 124; i += 4) a.put<std::uint32_t>(kDesc + i, 0);
    a.put<std::uint32_t>(kDesc, size);
    a.put<std::uint32_t>(kDesc + 8, height);
    a.put<std::uint32_t>(kDesc + 12, width);
    // The pixel format is a block of 32 bytes from offset 72, so its bit count lies at 72 + 12 =
    // 84 and the masks follow.
    a.put<std::uint32_t>(kDesc + 72, 32);
    a.put<std::uint32_t>(kDesc + 84, format.bits);
    a.put<std::uint32_t>(kDesc + 88, format.red);
    a.put<std::uint32_t>(kDesc + 92, format.green);
    a.put<std::uint32_t>(kDesc + 96, format.blue);
    a.put<std::uint32_t>(kDesc + 100, format.alpha);
    a.put<std::uint32_t>(kDesc + 104, 0x1000);
  }
  // A new surface's id; fails the test when the store refuses it.
  std::uint32_t create(std::uint32_t width, std::uint32_t height, const FormatMasks& format = kArgb1555) {
    describe(width, height, format);
    // A fatal assertion cannot be used in a function that returns a value, so after a refusal the
    // code goes on and returns what kOut holds.
    EXPECT_EQ(store.create_surface(kDesc, kOut), 0u);
    return a.get<std::uint32_t>(kOut);
  }
  void put_rect(std::uint32_t address, std::uint32_t left, std::uint32_t top, std::uint32_t right,
                std::uint32_t bottom) {
    a.put_i32s(address, {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                         static_cast<int>(bottom)});
  }
  // Writes 16-bit texels row by row through a write lock.
  void fill16(std::uint32_t id, const std::vector<std::uint16_t>& texels) {
    ASSERT_EQ(store.lock(id, 0, kLockDesc, 0x820), 0u);
    const std::uint32_t width = a.get<std::uint32_t>(kLockDesc + 12);
    const std::uint32_t pitch = a.get<std::uint32_t>(kLockDesc + 16);
    const std::uint32_t pixels = a.get<std::uint32_t>(kLockDesc + 36);
    // Rows are pitch bytes apart, which may be more than width x 2. With width 3, texel 4 goes to
    // row 1, column 1, at pixels + pitch + 2.
    for (std::size_t i = 0; i < texels.size(); ++i) {
      a.put<std::uint16_t>(pixels + static_cast<std::uint32_t>(i / width) * pitch +
                               static_cast<std::uint32_t>(i % width) * 2,
                           texels[i]);
    }
    ASSERT_EQ(store.unlock(id), 0u);
  }
  std::uint16_t texel16(std::uint32_t id, std::uint32_t x, std::uint32_t y) const {
    // The id must belong to a living surface, since the record found is used without a check.
    const runtime::surfaces::Surface* s = store.find(id);
    return a.get<std::uint16_t>(s->pixels + y * s->pitch + x * 2);
  }

  // The memory is declared before the store because the store's initializer refers to it.
  MathArena a;
  runtime::surfaces::SurfaceStore store{a.memory, &PixelHeap::allocate, &PixelHeap::release};
};

}  // namespace plankrun::testing
