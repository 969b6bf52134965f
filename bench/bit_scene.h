#pragma once
// A whole guest space for the bit benchmarks (pages cost nothing until
// touched) with view 0 looking down +z from the origin, a viewport of focal
// length 256 centred on (160, 120), a 640 x 480 screen, the coprocessor's
// projection loaded to match and a display buffer drawing into view 1's
// ordering table. Each benchmark lays its own bits; `run_bit_passes` runs
// the kit's Bit_Move and Bit_Display over them once per iteration.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include <benchmark/benchmark.h>

#include "bench/bit_move_host.h"

#include "platform/memory.h"
#include "runtime/bitkit/bit_kit.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"

namespace plankrun::bench {

struct BitScene {
  static constexpr std::size_t kSpace = (std::size_t{1} << 32) + 0x10000;
  static constexpr std::uint32_t kViewport = 0x738000;
  static constexpr std::uint32_t kBuffer = 0x560FE0;
  static constexpr std::uint32_t kTable = 0x740000;
  static constexpr std::uint32_t kViewTable = kTable + 32768;
  static constexpr std::uint32_t kPrimitives = 0x800000;

  std::byte* base = platform::reserve(kSpace);
  runtime::flat_memory::RetailMemory memory;
  runtime::RetailServices services;

  BitScene() {
    if (base == nullptr || !platform::commit(base, kSpace)) throw std::runtime_error("no guest space");
    memory.direct = true;
    memory.base = base;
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
    store<std::uint32_t>(kBuffer + 140, kViewTable);
    store<std::uint32_t>(0x55F6D4, 0xE1000620);
  }
  ~BitScene() { platform::release(base, kSpace); }
  BitScene(const BitScene&) = delete;
  BitScene& operator=(const BitScene&) = delete;

  // A fresh frame: an empty primitive buffer and ordering table.
  void new_frame() {
    store<std::uint32_t>(0x560FD0, kPrimitives);
    store<std::uint32_t>(0x568628, kPrimitives + 0x400000);
    std::memset(base + kViewTable, 0, 4096 * 8);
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

// Each iteration a fresh frame, every bit moved through its guest vtable,
// then the display pass; the bytes of packets the last frame wrote are
// reported beside the time.
inline void run_bit_passes(benchmark::State& state, BitScene& scene) {
  runtime::bitkit::BitKit kit(scene.memory, scene.services);
  MoveHost host(kit);
  scene.services.host = &host;
  for (auto _ : state) {
    scene.new_frame();
    kit.bit_move_all();
    kit.bit_display();
    benchmark::ClobberMemory();
  }
  scene.services.host = nullptr;
  state.counters["packet_bytes"] = scene.load<std::uint32_t>(0x560FD0) - BitScene::kPrimitives;
}

}  // namespace plankrun::bench
