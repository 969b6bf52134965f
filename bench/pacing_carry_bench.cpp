// The carried fractions of the high frame rates, paid once per skater per
// frame by the ground, air, rail and manual steps and the point timer: a
// point credit and a scaled carry with their flags on, over four skaters,
// beside the plain shift the 30-frames-a-second game does instead.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/options/pacing_carry.h"

namespace {

namespace fp = plankrun::runtime::framepacing;
using plankrun::runtime::flat_memory::RetailMemory;

constexpr std::uint32_t kFrameTimeScale = 0x56865C;
constexpr std::uint32_t kSkaters[4] = {0x300000, 0x303538, 0x306A70, 0x309FA8};

struct Guest {
  std::vector<std::byte> bytes = std::vector<std::byte>(kFrameTimeScale + 4);
  RetailMemory memory;
  Guest() {
    memory.direct = true;
    memory.base = bytes.data();
    plankrun::runtime::guest::write_scalar<std::int32_t>(memory, kFrameTimeScale, 128);
  }
};

void shift_baseline(benchmark::State& state) {
  Guest guest;
  std::int32_t amount = 2048 * 5;
  for (auto _ : state) {
    for (std::uint32_t skater : kSkaters) {
      const auto scale = plankrun::runtime::guest::read_scalar<std::int32_t>(guest.memory, kFrameTimeScale);
      benchmark::DoNotOptimize((amount * scale + static_cast<std::int32_t>(skater & 1)) >> 12);
    }
    benchmark::DoNotOptimize(amount);
  }
}

void point_credit_carried(benchmark::State& state) {
  fp::pacing() = fp::pacing_for_rate(120, true, true);
  std::int32_t amount = 2048 * 5;
  for (auto _ : state) {
    for (std::uint32_t skater : kSkaters) benchmark::DoNotOptimize(fp::point_credit(skater, amount));
    benchmark::DoNotOptimize(amount);
  }
  fp::pacing() = fp::PacingRecord{};
}

void scaled_carry_carried(benchmark::State& state) {
  Guest guest;
  fp::pacing() = fp::pacing_for_rate(120, true, true);
  std::int32_t turn = 7;
  for (auto _ : state) {
    for (std::uint32_t skater : kSkaters) {
      benchmark::DoNotOptimize(fp::scaled_carry(guest.memory, fp::CarrySite::kGroundTurn, skater, turn));
    }
    benchmark::DoNotOptimize(turn);
  }
  fp::pacing() = fp::PacingRecord{};
}

}  // namespace

BENCHMARK(shift_baseline)->Name("carry/baseline: the scale read and a plain shift, 4 skaters");
BENCHMARK(point_credit_carried)->Name("carry/point credit with the sub-tick flag, 4 skaters");
BENCHMARK(scaled_carry_carried)->Name("carry/scaled carry with the carry flag, 4 skaters");
