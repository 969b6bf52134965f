// Direct-mode guest reads and writes (one addition and one load or store,
// inline) against plain loads and stores of the same host memory: each access
// on its own (the mode tested every time), and a loop that takes the mode
// once (with_access), as a native's loop over many guest words does.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/bridge/guest_access.h"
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

void reads_guest_mode_once(benchmark::State& state) {
  DirectSpace space;
  for (auto _ : state) {
    const std::uint32_t sum = plankrun::runtime::guest::with_access(space.memory, [](auto guest) {
      std::uint32_t words = 0;
      for (std::uint32_t i = 0; i < kWords; ++i) words += guest.template read<std::uint32_t>(kGuestStart + 4 * i);
      return words;
    });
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

void writes_guest_mode_once(benchmark::State& state) {
  DirectSpace space;
  std::uint32_t value = 0;
  for (auto _ : state) {
    plankrun::runtime::guest::with_access(space.memory, [value](auto guest) {
      for (std::uint32_t i = 0; i < kWords; ++i) guest.template write<std::uint32_t>(kGuestStart + 4 * i, value + i);
    });
    benchmark::ClobberMemory();
    ++value;
  }
}

}  // namespace

BENCHMARK(reads_baseline)->Name("read/baseline: plain loads of 4096 words");
BENCHMARK(reads_guest)->Name("read/direct-mode guest reads of 4096 words");
BENCHMARK(reads_guest_mode_once)->Name("read/direct-mode guest reads of 4096 words, the mode taken once");
BENCHMARK(writes_baseline)->Name("write/baseline: plain stores of 4096 words");
BENCHMARK(writes_guest)->Name("write/direct-mode guest writes of 4096 words");
BENCHMARK(writes_guest_mode_once)->Name("write/direct-mode guest writes of 4096 words, the mode taken once");
