// The platform update, run once a frame for every platform of a level: 100
// platforms of mode 2 steering towards far targets (the distance with the
// square root taken in place, the look angles, the turn rate, the pull
// towards the target) and their damped physics step reached by retail
// address through the attached library, beside the plain baseline of the
// same distance and motion sums on host arrays.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "runtime/bridge/guest_scalar.h"
#include "tests/kitdll/attached_library.h"

namespace {

using plankrun::runtime::guest::write_scalar;

constexpr std::uint32_t kRetailBegin = 0x400000, kRetailEnd = 0xA100000;
constexpr std::uint32_t kClass = 0x600000, kFirst = 0x610000, kSize = 0x220;
constexpr std::uint32_t kPlatforms = 100;

constexpr std::int32_t q12(int units) { return units * 4096; }

struct Platform {
  std::array<std::int32_t, 3> position, velocity, target;
};

std::array<std::int32_t, 3> start_of(std::uint32_t i) {
  return {q12(static_cast<int>(10 * i)), q12(-20), q12(static_cast<int>(7 * i))};
}
std::array<std::int32_t, 3> target_of(std::uint32_t i) {
  return {q12(static_cast<int>(10 * i) + 3000), q12(-20), q12(static_cast<int>(7 * i) - 2000)};
}
std::uint32_t platform(std::uint32_t i) { return kFirst + kSize * i; }

template <typename T>
void put(std::uint32_t address, T value) {
  write_scalar(plankrun::kitdll::g_kits->world_kit.bridge.memory, address, value);
}
void put_vector(std::uint32_t address, const std::array<std::int32_t, 3>& v) {
  for (std::uint32_t k = 0; k < 3; ++k) put<std::int32_t>(address + 4 * k, v[k]);
}

void lay() {
  static const bool laid = [] {
    plankrun::testing::attach_library();
    plankrun::testing::commit_guest(kRetailBegin, kRetailEnd - kRetailBegin);
    put<std::uint32_t>(kClass + 28, 0x4A07E0);
    for (std::uint32_t i = 0; i < kPlatforms; ++i) {
      const std::uint32_t p = platform(i);
      for (std::uint32_t b = 0; b < kSize; b += 4) put<std::uint32_t>(p + b, 0);
      put<std::uint32_t>(p, kClass);
      put<std::uint16_t>(p + 0x04, 0x111);
      put<std::uint16_t>(p + 0x1A0, 32);
      put<std::uint16_t>(p + 0x1A4, 2);
      for (std::uint32_t k = 0; k < 3; ++k) put<std::uint8_t>(p + 0x6C + k, 4);
      put<std::uint32_t>(p + 0x204, 0xFFFFFFFF);
      put<std::uint32_t>(p + 0x208, 0xFFFFFFFF);
      put_vector(p + 0x1C4, target_of(i));
      put<std::uint32_t>(p + 0x178, 1);
    }
    return true;
  }();
  (void)laid;
}

// The plain work: each platform's distance to its target, then velocity
// and position sums with a decay, on host arrays.
void update_baseline(benchmark::State& state) {
  std::vector<Platform> platforms(kPlatforms);
  for (std::uint32_t i = 0; i < kPlatforms; ++i) platforms[i] = {start_of(i), {0, 0, 0}, target_of(i)};
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < kPlatforms; ++i) {
      Platform& p = platforms[i];
      p.position = start_of(i);
      std::int64_t squares = 0;
      for (int k = 0; k < 3; ++k) {
        const std::int64_t d = (p.target[k] - p.position[k]) >> 12;
        squares += d * d;
      }
      const auto distance = static_cast<std::int32_t>(std::sqrt(static_cast<double>(squares)));
      for (int k = 0; k < 3; ++k) {
        const std::int32_t pull = distance > 32 ? (p.target[k] - p.position[k]) / distance * 32 : 0;
        p.velocity[k] += pull - (p.velocity[k] >> 4);
        p.position[k] += p.velocity[k];
      }
    }
    benchmark::DoNotOptimize(platforms.data());
    benchmark::ClobberMemory();
  }
}

void update_world_kit(benchmark::State& state) {
  lay();
  auto& kit = plankrun::kitdll::g_kits->world_kit;
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < kPlatforms; ++i) {
      put_vector(platform(i) + 0x08, start_of(i));
      kit.platform_update(platform(i));
    }
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(update_baseline)->Name("platforms/baseline: host distance and motion of 100 platforms");
BENCHMARK(update_world_kit)->Name("platforms/CPlatform__Update of 100 steering platforms");
