// Motion smoothing of the moving objects, the per-frame work of the gameplay
// update at 60 and 120 frames a second: a frame with an AI step (restore,
// capture into the previous states, interpolate) and a frame between steps
// (restore, interpolate), beside the plain baseline of copying every
// object's drawable bytes out and back with memcpy.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/core/motion_smoothing.h"

namespace {

using plankrun::runtime::flat_memory::RetailMemory;
namespace fp = plankrun::runtime::framepacing;

constexpr std::uint32_t kGuestStart = 0x1000;
constexpr std::uint32_t kObjects = 96;  // a busy level's traffic, platforms and powerups
constexpr std::uint32_t kObjectSize = 64;
constexpr std::uint32_t kDrawable = 18;  // +8 .. +25

struct Space {
  std::vector<std::byte> host = std::vector<std::byte>(kGuestStart + kObjects * kObjectSize);
  RetailMemory memory;
  Space() {
    memory.direct = true;
    memory.base = host.data();
    for (std::uint32_t i = 0; i < kObjects; ++i) {
      plankrun::runtime::guest::write_scalar<std::int32_t>(memory, object(i) + 8, static_cast<std::int32_t>(i * 100));
    }
  }
  static std::uint32_t object(std::uint32_t i) { return kGuestStart + i * kObjectSize; }
  // The AI step: every object moves a little.
  void step() {
    for (std::uint32_t i = 0; i < kObjects; ++i) {
      const std::uint32_t x = object(i) + 8;
      plankrun::runtime::guest::write_scalar<std::int32_t>(
          memory, x, plankrun::runtime::guest::read_scalar<std::int32_t>(memory, x) + 64);
    }
  }
};

void frame_baseline(benchmark::State& state) {
  Space space;
  std::vector<std::array<std::byte, kDrawable>> saved(kObjects);
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < kObjects; ++i) {
      std::memcpy(saved[i].data(), space.host.data() + Space::object(i) + 8, kDrawable);
    }
    benchmark::ClobberMemory();
    for (std::uint32_t i = 0; i < kObjects; ++i) {
      std::memcpy(space.host.data() + Space::object(i) + 8, saved[i].data(), kDrawable);
    }
    benchmark::ClobberMemory();
  }
}

void restore_all(fp::MotionState& m, Space& space) {
  if (m.actual.empty()) return;
  for (std::uint32_t i = 0; i < kObjects; ++i) fp::motion::restore(m, space.memory, Space::object(i), i % 2 == 1);
  m.actual.clear();
  m.shown.clear();
}

void interpolate_all(fp::MotionState& m, Space& space, std::uint32_t progress) {
  for (std::uint32_t i = 0; i < kObjects; ++i) {
    fp::motion::interpolate(m, space.memory, Space::object(i), i % 2 == 1, progress, 256);
  }
}

void frame_with_step(benchmark::State& state) {
  Space space;
  fp::MotionState m;
  for (auto _ : state) {
    restore_all(m, space);
    m.previous.clear();
    for (std::uint32_t i = 0; i < kObjects; ++i) {
      m.previous.insert_or_assign(Space::object(i), fp::motion::capture(space.memory, Space::object(i), i % 2 == 1));
    }
    space.step();
    interpolate_all(m, space, 0);
    benchmark::ClobberMemory();
  }
}

void frame_between_steps(benchmark::State& state) {
  Space space;
  fp::MotionState m;
  for (std::uint32_t i = 0; i < kObjects; ++i) {
    m.previous.insert_or_assign(Space::object(i), fp::motion::capture(space.memory, Space::object(i), i % 2 == 1));
  }
  space.step();
  for (auto _ : state) {
    restore_all(m, space);
    interpolate_all(m, space, 128);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(frame_baseline)->Name("smoothing/baseline: memcpy of 96 objects' drawable bytes out and back");
BENCHMARK(frame_with_step)->Name("smoothing/a frame with an AI step, 96 objects");
BENCHMARK(frame_between_steps)->Name("smoothing/a frame between AI steps, 96 objects");
