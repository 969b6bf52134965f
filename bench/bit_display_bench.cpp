// The per-frame bit passes over a busy scene: Bit_Move and then Bit_Display
// over a few thousand glows (each a fan of four shaded triangles and a ring
// of four quadrilaterals with its draw-mode packet, linked by depth), beside
// a plain host loop that reads the same guest words and writes the same
// packets and links without the kit.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/bit_scene.h"

namespace {


constexpr std::uint32_t kGlowList = 0x55F6E8;
constexpr std::uint32_t kGlowVtable = 0x518414;
using plankrun::bench::BitScene;
using plankrun::bench::kBitMove;
constexpr std::uint32_t kPrimitives = BitScene::kPrimitives;
constexpr std::uint32_t kFirstGlow = 0x1000000;
constexpr std::uint32_t kGlowStride = 0x100;  // the bit, then its 64 bytes of entries
constexpr std::uint32_t kGlows = 3000;
constexpr std::uint32_t kSegments = 4;

// The bit scene with the glows laid at fixed addresses.
struct Scene : BitScene {
  Scene() {
    store<std::uint32_t>(kGlowVtable + 4, kBitMove);
    store<std::uint32_t>(kGlowList, glow(0));
    for (std::uint32_t i = 0; i < kGlows; ++i) {
      const std::uint32_t g = glow(i), entries = g + 0x80;
      store<std::uint32_t>(g, kGlowVtable);
      store<std::uint32_t>(g + 8, i + 1 < kGlows ? glow(i + 1) : 0);
      store<std::int32_t>(g + 16, static_cast<std::int32_t>((i % 300) - 150) << 12);
      store<std::int32_t>(g + 24, static_cast<std::int32_t>(800 + 3 * i) << 12);
      store<std::int32_t>(g + 28, 64);  // drifting sideways
      store<std::uint32_t>(g + 60, entries);
      store<std::uint32_t>(g + 64, entries + 8 * kSegments);
      store<std::uint32_t>(g + 68, kSegments);
      store<std::uint32_t>(g + 72, 1);
      store<std::uint32_t>(g + 76, 0x32FFC080);
      store<std::uint16_t>(g + 80, 4096 / kSegments);
      store<std::uint32_t>(g + 88, 0xFFFFFFFF);
      for (std::uint32_t k = 0; k < kSegments; ++k) {
        store<std::int32_t>(entries + 8 * k, 60);
        store<std::uint32_t>(entries + 8 * k + 4, 0x0080C0FF);
        store<std::int32_t>(entries + 8 * (kSegments + k), 30);
        store<std::uint32_t>(entries + 8 * (kSegments + k) + 4, 0x3A000000);
      }
    }
  }
  static std::uint32_t glow(std::uint32_t i) { return kFirstGlow + i * kGlowStride; }
};

// By hand: move each glow, project its centre straight through the view,
// write its nine packets and push them on the bucket of its depth.
void display_baseline(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.new_frame();
    std::uint32_t next = kPrimitives;
    const std::uint32_t table = BitScene::kViewTable;
    for (std::uint32_t g = scene.load<std::uint32_t>(kGlowList); g != 0; g = scene.load<std::uint32_t>(g + 8)) {
      for (std::uint32_t axis = 0; axis < 3; ++axis) {
        scene.store(g + 16 + 4 * axis, scene.load<std::int32_t>(g + 16 + 4 * axis) + scene.load<std::int32_t>(g + 28 + 4 * axis));
      }
      const std::int32_t z = scene.load<std::int32_t>(g + 24) >> 12;
      const std::int32_t sx = 160 + 256 * (scene.load<std::int32_t>(g + 16) >> 12) / z;
      const std::uint32_t bucket = (static_cast<std::uint32_t>(z) >> 2) & 0xFFF;
      const float depth = 10.0f / static_cast<float>(bucket * 4);
      const std::uint32_t entries = scene.load<std::uint32_t>(g + 60);
      for (std::uint32_t p = 0; p < 9; ++p) {
        const std::uint32_t words = p == 0 ? 4 : p % 2 == 1 ? 8 : 10;
        for (std::uint32_t w = 1; w + 1 < words; ++w) {
          scene.store(next + 4 * w, scene.load<std::uint32_t>(entries + 4 * (w % 8)) ^ static_cast<std::uint32_t>(sx));
        }
        scene.store(next + 4 * (words - 1), depth);
        scene.store(next, scene.load<std::uint32_t>(table + 8 * bucket));
        scene.store(table + 8 * bucket, next);
        next += 4 * words;
      }
    }
    scene.store(0x560FD0, next);
    benchmark::ClobberMemory();
  }
}

void display_bit_kit(benchmark::State& state) {
  Scene scene;
  plankrun::bench::run_bit_passes(state, scene);
}

}  // namespace

BENCHMARK(display_baseline)->Name("display/baseline: a host loop moving and packing 3000 glows");
BENCHMARK(display_bit_kit)->Name("display/Bit_Move and Bit_Display over 3000 glows");
