// Direct-mode guest reads and writes (one addition and one load or store,
// inline) against plain loads and stores of the same host memory.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_memory.h"

namespace {

using plankrun::runtime::flat_memory::RetailMemory;

constexpr std::uint32_t kGuestStart = 0x1000;
constexpr std::uint32_t kWords = 4096;

// A small guest space whose base is the start of a host buffer.
struct DirectSpace {
  std::vector<std::uint32_t> host = std::vector<std::uint32_t>((kGuestStart / 4) + kWords, 1);
  RetailMemory memory;
  DirectSpace() {
    memory.direct = true;
    memory.base = reinterpret_cast<std::byte*>(host.data());
  }
  std::uint32_t* plain() { return host.data() + kGuestStart / 4; }
};

void reads_baseline(benchmark::State& state) {
  DirectSpace space;
  const std::uint32_t* words = space.plain();
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < kWords; ++i) sum += words[i];
    benchmark::DoNotOptimize(sum);
    benchmark::ClobberMemory();
  }
}

void reads_guest(benchmark::State& state) {
  DirectSpace space;
  for (auto _ : state) {
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < kWords; ++i) {
      sum += plankrun::runtime::guest::read_scalar<std::uint32_t>(space.memory, kGuestStart + 4 * i);
    }
    benchmark::DoNotOptimize(sum);
    benchmark::ClobberMemory();
  }
}

void writes_baseline(benchmark::State& state) {
  DirectSpace space;
  std::uint32_t* words = space.plain();
  std::uint32_t value = 0;
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < kWords; ++i) words[i] = value + i;
    benchmark::ClobberMemory();
    ++value;
  }
}

void writes_guest(benchmark::State& state) {
  DirectSpace space;
  std::uint32_t value = 0;
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < kWords; ++i) {
      plankrun::runtime::guest::write_scalar<std::uint32_t>(space.memory, kGuestStart + 4 * i, value + i);
    }
    benchmark::ClobberMemory();
    ++value;
  }
}

}  // namespace

BENCHMARK(reads_baseline)->Name("read/baseline: plain loads of 4096 words");
BENCHMARK(reads_guest)->Name("read/direct-mode guest reads of 4096 words");
BENCHMARK(writes_baseline)->Name("write/baseline: plain stores of 4096 words");
BENCHMARK(writes_guest)->Name("write/direct-mode guest writes of 4096 words");
