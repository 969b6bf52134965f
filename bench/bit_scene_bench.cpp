// The per-frame bit passes over a scene of mixed debris: Bit_Move and then
// Bit_Display over a thousand sparks (screen rectangles), a thousand flat
// sprites (camera-facing textured quadrilaterals) and a thousand chunks
// (small textured solids of four faces culled by winding), beside a plain
// host loop that moves the same bits, projects them and writes and links as
// many packet words without the kit.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bit_scene.h"

namespace {

using plankrun::bench::BitScene;
using plankrun::bench::kBitMove;
using plankrun::bench::kSparkMove;

constexpr std::uint32_t kEach = 1000;
constexpr std::uint32_t kStride = 0x100;
constexpr std::uint32_t kFrame = 0x730000;
constexpr std::uint32_t kTexture = 0x730010;

// The three classes: list head, vtable with its Move, first bit, and the
// packet words one bit of the class writes (for the host loop).
struct Kind {
  std::uint32_t list, vtable, move, first, packet_words;
};
constexpr Kind kSparks{0x55F6E4, 0x51843C, kSparkMove, 0x1000000, 5};
constexpr Kind kFlats{0x55F6F0, 0x518424, kBitMove, 0x1100000, 12};
constexpr Kind kChunks{0x55F6C0, 0x51840C, kBitMove, 0x1200000, 30};  // three faces of ten words
constexpr Kind kKinds[] = {kSparks, kFlats, kChunks};

struct Scene : BitScene {
  Scene() {
    store<std::uint8_t>(kFrame + 2, 8);
    store<std::uint8_t>(kFrame + 3, 8);
    store<std::uint32_t>(kFrame + 4, kTexture);
    store<std::uint32_t>(kTexture, 0x12340201);
    store<std::uint32_t>(kTexture + 4, 0x007F3F10);
    store<std::uint32_t>(kTexture + 8, 0x3F3F3F20);
    for (const Kind& kind : kKinds) {
      store<std::uint32_t>(kind.vtable + 4, kind.move);
      store<std::uint32_t>(kind.list, kind.first);
      for (std::uint32_t i = 0; i < kEach; ++i) lay(kind, i);
    }
  }

  // Spread across the view from depth 800 outwards, drifting sideways.
  void lay(const Kind& kind, std::uint32_t i) {
    const std::uint32_t b = kind.first + i * kStride;
    const auto x = static_cast<std::int32_t>(i % 200) - 100;
    const auto y = static_cast<std::int32_t>(i % 50) - 25;
    const auto z = static_cast<std::int32_t>(800 + 5 * i);
    store<std::uint32_t>(b, kind.vtable);
    store<std::uint32_t>(b + 8, i + 1 < kEach ? b + kStride : 0);
    store<std::int16_t>(b + 14, 0x7FFF);  // life
    store<std::int32_t>(b + 28, 64);
    if (&kind == &kKinds[2]) {
      // Whole world units: three corners and an apex raised towards the camera.
      const std::int32_t corners[4][2] = {{0, 0}, {12, 0}, {0, 12}, {4, 4}};
      for (std::uint32_t c = 0; c < 4; ++c) {
        store<std::int32_t>(b + 92 + 12 * c, x + corners[c][0]);
        store<std::int32_t>(b + 96 + 12 * c, y + corners[c][1]);
        store<std::int32_t>(b + 100 + 12 * c, c == 3 ? z - 4 : z);
      }
      store<std::uint32_t>(b + 148, 0x11112222);
      store<std::uint32_t>(b + 152, 0x33334444);
      store<std::uint32_t>(b + 160, 0x00808080);
      store<std::uint32_t>(b + 180, kTexture);
      return;
    }
    store<std::int32_t>(b + 16, x << 12);
    store<std::int32_t>(b + 20, y << 12);
    store<std::int32_t>(b + 24, z << 12);
    if (&kind == &kKinds[0]) {
      store<std::uint32_t>(b + 60, 0x03000000);
      store<std::uint32_t>(b + 64, 0x60FFC080);
      store<std::uint32_t>(b + 68, 0x00020002);
    } else {
      store<std::uint32_t>(b + 64, 0x2C808080);
      store<std::uint32_t>(b + 72, kFrame);
      store<std::int16_t>(b + 82, 2000);
    }
  }
};

// By hand: move each bit, project its first point straight through the
// view and write and link its packet words in the bucket of its depth.
void scene_baseline(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.new_frame();
    std::uint32_t next = BitScene::kPrimitives;
    for (const Kind& kind : kKinds) {
      const std::uint32_t point = &kind == &kKinds[2] ? 92 : 16;
      const std::uint32_t shift = &kind == &kKinds[2] ? 0 : 12;
      for (std::uint32_t b = scene.load<std::uint32_t>(kind.list); b != 0; b = scene.load<std::uint32_t>(b + 8)) {
        scene.store(b + 16, scene.load<std::int32_t>(b + 16) + scene.load<std::int32_t>(b + 28));
        const std::int32_t z = scene.load<std::int32_t>(b + point + 8) >> shift;
        const std::int32_t sx = 160 + 256 * (scene.load<std::int32_t>(b + point) >> shift) / z;
        const std::int32_t sy = 120 + 256 * (scene.load<std::int32_t>(b + point + 4) >> shift) / z;
        const std::uint32_t xy = (static_cast<std::uint32_t>(sx) & 0xFFFF) | static_cast<std::uint32_t>(sy) << 16;
        const std::uint32_t bucket = BitScene::kViewTable + 8 * ((static_cast<std::uint32_t>(z) >> 2) & 0xFFF);
        for (std::uint32_t w = 1; w < kind.packet_words; ++w) scene.store(next + 4 * w, scene.load<std::uint32_t>(b + 4 * w) ^ xy);
        scene.store(next, scene.load<std::uint32_t>(bucket));
        scene.store(bucket, next);
        next += 4 * kind.packet_words;
      }
    }
    scene.store(0x560FD0, next);
    benchmark::ClobberMemory();
  }
  state.counters["packet_bytes"] = scene.load<std::uint32_t>(0x560FD0) - BitScene::kPrimitives;
}

void scene_bit_kit(benchmark::State& state) {
  Scene scene;
  plankrun::bench::run_bit_passes(state, scene);
}

}  // namespace

BENCHMARK(scene_baseline)->Name("scene/baseline: a host loop moving and packing 1000 sparks, flats and chunks each");
BENCHMARK(scene_bit_kit)->Name("scene/Bit_Move and Bit_Display over 1000 sparks, flats and chunks each");
