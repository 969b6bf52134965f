// The per-frame bit passes over a busy scene: Bit_Move and then Bit_Display
// over a few thousand glows (each a fan of four shaded triangles and a ring
// of four quadrilaterals with its draw-mode packet, linked by depth), beside
// a plain host loop that reads the same guest words and writes the same
// packets and links without the kit.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "bench/bit_move_host.h"
#include "runtime/bitkit/bit_kit.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/pcplatform/pc_kit.h"

namespace {

using plankrun::runtime::RetailServices;
using plankrun::runtime::ServiceHost;
using plankrun::runtime::bitkit::BitKit;
using plankrun::runtime::flat_memory::RetailMemory;

constexpr std::size_t kSpace = (std::size_t{1} << 32) + 0x10000;
constexpr std::uint32_t kGlowList = 0x55F6E8;
constexpr std::uint32_t kGlowVtable = 0x518414;
using plankrun::bench::kBitMove;
using plankrun::bench::MoveHost;
constexpr std::uint32_t kViewport = 0x738000;
constexpr std::uint32_t kBuffer = 0x560FE0;
constexpr std::uint32_t kTable = 0x740000;
constexpr std::uint32_t kPrimitives = 0x800000;
constexpr std::uint32_t kFirstGlow = 0x1000000;
constexpr std::uint32_t kGlowStride = 0x100;  // the bit, then its 64 bytes of entries
constexpr std::uint32_t kGlows = 3000;
constexpr std::uint32_t kSegments = 4;

// A whole guest space (pages cost nothing until touched) with a view, a
// viewport, an ordering table and the glows laid at fixed addresses.
struct Scene {
  std::byte* base = plankrun::platform::reserve(kSpace);
  RetailMemory memory;
  RetailServices services;
  Scene() {
    if (base == nullptr || !plankrun::platform::commit(base, kSpace)) throw std::runtime_error("no guest space");
    memory.direct = true;
    memory.base = base;
    store<std::uint32_t>(kGlowVtable + 4, kBitMove);
    for (std::uint32_t i = 0; i < 3; ++i) store<std::uint16_t>(0x55F7C8 + 116 + 8 * i, 4096);
    store<std::uint32_t>(0x563A38, kViewport);
    store<std::uint16_t>(kViewport + 8, 10);
    store<std::uint16_t>(kViewport + 10, 30000);
    store<std::uint16_t>(kViewport + 14, 256);
    store<std::uint32_t>(0x29DA394, 640);
    store<std::uint32_t>(0x29DA398, 480);
    store<std::uint32_t>(0x6A3E00, 256);
    store<std::uint32_t>(0x6A3EE8, 160);
    store<std::uint32_t>(0x6A3EEC, 120);
    store<std::uint32_t>(0x560FD4, kBuffer);
    store<std::uint32_t>(kBuffer + 132, kTable);
    store<std::uint32_t>(kBuffer + 140, kTable + 32768);
    store<std::uint32_t>(0x55F6D4, 0xE1000620);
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
  ~Scene() { plankrun::platform::release(base, kSpace); }
  static std::uint32_t glow(std::uint32_t i) { return kFirstGlow + i * kGlowStride; }
  // A fresh frame: an empty primitive buffer and ordering table.
  void new_frame() {
    store<std::uint32_t>(0x560FD0, kPrimitives);
    store<std::uint32_t>(0x568628, kPrimitives + 0x400000);
    std::memset(base + kTable + 32768, 0, 4096 * 8);
  }
  template <typename T>
  T load(std::uint32_t address) const {
    T value;
    std::memcpy(&value, base + address, sizeof value);
    return value;
  }
  template <typename T>
  void store(std::uint32_t address, T value) {
    std::memcpy(base + address, &value, sizeof value);
  }
};

// By hand: move each glow, project its centre straight through the view,
// write its nine packets and push them on the bucket of its depth.
void display_baseline(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.new_frame();
    std::uint32_t next = kPrimitives;
    const std::uint32_t table = kTable + 32768;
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
  BitKit kit(scene.memory, scene.services);
  MoveHost host(kit);
  scene.services.host = &host;
  for (auto _ : state) {
    scene.new_frame();
    kit.bit_move_all();
    kit.bit_display();
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(display_baseline)->Name("display/baseline: a host loop moving and packing 3000 glows");
BENCHMARK(display_bit_kit)->Name("display/Bit_Move and Bit_Display over 3000 glows");
