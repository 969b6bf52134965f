// The animation hot paths of the render kit: decoding a compressed animation
// (every channel of every bone, once per change of animation), building one
// frame's pose from the decoded channels (a rotation and a turned
// translation per bone) and tweening a key-framed pose, beside the plain
// baselines of moving the same values with memcpy or host arithmetic.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/memory.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/renderkit/render_kit.h"

namespace {

using plankrun::runtime::RetailServices;
using plankrun::runtime::flat_memory::RetailMemory;
using plankrun::runtime::guest::write_scalar;
using plankrun::runtime::renderkit::RenderKit;

constexpr std::uint32_t kBones = 20, kFrames = 60;
constexpr std::uint32_t kRegion = 0x56D428;  // region 0
constexpr std::uint32_t kObject = 0x700000, kModels = 0x710000, kParts = 0x711000, kHierarchy = 0x712000;
constexpr std::uint32_t kTable = 0x720000, kData = 0x721000, kKeyed = 0x740000;
constexpr std::uint32_t kCache = 0x800000, kOrder = 0x880000, kOut = 0x900000;

// A whole guest address space, committed lazily, with one animated object of
// 20 bones in a chain: animation 0 compressed (4-bit deltas, keys every 4
// frames), animation 1 plain poses with a key every 4 frames.
struct Space {
  static constexpr std::size_t kSize = (std::size_t{1} << 32) + 0x10000;
  std::byte* base = plankrun::platform::reserve(kSize);
  RetailMemory memory;
  RetailServices services;
  RenderKit kit{memory, services};
  std::uint32_t stream_bytes = 0;

  Space() {
    plankrun::platform::commit(base, kSize);
    memory.direct = true;
    memory.base = base;
    services.scripted["alloc"] = {static_cast<std::int32_t>(kCache), static_cast<std::int32_t>(kOrder)};
    put<std::uint32_t>(kRegion + 20, kModels);
    put<std::uint32_t>(kRegion + 24, kParts);
    put<std::uint32_t>(kRegion + 28, kTable);
    put<std::uint32_t>(kRegion + 32, kHierarchy);
    put<std::uint16_t>(kRegion + 56, kBones);
    put<std::uint32_t>(kModels - 4, kBones);
    put<std::uint32_t>(kParts + 8, kBones);
    for (std::uint32_t b = 0; b < kBones; ++b) put<std::uint16_t>(kHierarchy + 2 * b, b == 0 ? 0 : b - 1);
    put<std::uint32_t>(kTable - 8, 0x2C);
    put<std::uint32_t>(kTable, 1);
    put<std::uint32_t>(kTable + 4, kData - kTable);
    put<std::uint32_t>(kTable + 8, kFrames);
    // Each channel: G = 3, 4-bit deltas, first value 100; 59 values: 14 segments and a leftover of 3.
    std::uint32_t at = kData;
    for (std::uint32_t c = 0; c < 6 * kBones; ++c) {
      put<std::uint8_t>(at, 0x33);
      put<std::int16_t>(at + 1, static_cast<std::int16_t>(100 + c));
      for (std::uint32_t i = 0; i < 8; ++i) put<std::uint8_t>(at + 3 + i, static_cast<std::uint8_t>(0x5A ^ (c + i)));
      at += 11;
    }
    stream_bytes = at - kData;
  }
  ~Space() { plankrun::platform::release(base, kSize); }
  template <typename T>
  void put(std::uint32_t address, T value) {
    write_scalar(memory, address, value);
  }
};

void decode_baseline(benchmark::State& state) {
  std::vector<std::int16_t> from(6 * kBones * kFrames, 7), to(6 * kBones * kFrames);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size() * sizeof(std::int16_t));
    benchmark::DoNotOptimize(to.data());
  }
}

void decode(benchmark::State& state) {
  Space space;
  for (auto _ : state) {
    std::uint32_t stream = kData;
    for (std::uint32_t b = 0; b < kBones; ++b) {
      for (std::uint32_t c = 0; c < 6; ++c) {
        stream = space.kit.anim_decompress_stream(stream, kOut + 12 * b + 2 * c, 6 * kBones, kFrames);
      }
    }
    benchmark::DoNotOptimize(stream);
  }
}

// A frame's pose by hand: each bone's translation turned by its parent's matrix.
void pose_baseline(benchmark::State& state) {
  std::vector<std::int32_t> m(9 * kBones, 4096), t(3 * kBones, 5);
  for (auto _ : state) {
    for (std::uint32_t b = 1; b < kBones; ++b) {
      for (std::uint32_t r = 0; r < 3; ++r) {
        const std::int32_t* row = &m[9 * (b - 1) + 3 * r];
        t[3 * b + r] = ((row[0] * t[3 * b] + row[1] * t[3 * b + 1] + row[2] * t[3 * b + 2]) >> 12) + t[3 * (b - 1) + r];
      }
    }
    benchmark::DoNotOptimize(t.data());
  }
}

void pose(benchmark::State& state) {
  Space space;
  std::int16_t frame = 0;
  for (auto _ : state) {
    frame = static_cast<std::int16_t>((frame + 1) % 2);  // another frame each time: always built
    space.put<std::int16_t>(kObject + 244, frame);
    benchmark::DoNotOptimize(space.kit.anim_pose(kObject));
  }
}

void tween_baseline(benchmark::State& state) {
  std::vector<std::int16_t> a(12 * kBones, 100), b(12 * kBones, 200), out(12 * kBones);
  for (auto _ : state) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int16_t>(a[i] + ((1024 * (b[i] - a[i])) >> 12));
    benchmark::DoNotOptimize(out.data());
  }
}

void tween(benchmark::State& state) {
  Space space;
  space.put<std::uint32_t>(kTable + 4, kKeyed - kTable);
  space.put<std::uint32_t>(kTable + 8, (3u << 16) | kFrames);
  space.put<std::int16_t>(kObject + 244, 5);
  for (auto _ : state) space.kit.interpolate_animation_pose(kObject);
}

BENCHMARK(decode_baseline)->Name("decode/baseline: memcpy of 20 bones x 6 channels x 60 frames");
BENCHMARK(decode)->Name("decode/20 bones x 6 channels of 4-bit deltas");
BENCHMARK(pose_baseline)->Name("pose/baseline: 20 turned translations by hand");
BENCHMARK(pose)->Name("pose/a frame of 20 bones from the decoded channels");
BENCHMARK(tween_baseline)->Name("tween/baseline: 240 components tweened by hand");
BENCHMARK(tween)->Name("tween/20 bones between two keys");

}  // namespace
