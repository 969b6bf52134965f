// The per-frame move pass over the effect bits: the pass through the bit
// kit (each live bit's Move reached by its guest vtable, as the game's
// dispatch does) and the default Move on its own, beside the plain baseline
// of the same list walk adding velocity and damping with host loads and
// stores.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bit_move_host.h"
#include "runtime/bitkit/bit_kit.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/pcplatform/pc_kit.h"

namespace {

using plankrun::runtime::RetailServices;
using plankrun::runtime::ServiceHost;
using plankrun::runtime::bitkit::BitKit;
using plankrun::runtime::flat_memory::RetailMemory;
using plankrun::runtime::guest::write_scalar;

constexpr std::uint32_t kPixelList = 0x55F6E4;
constexpr std::uint32_t kPixelVtable = 0x518434;
using plankrun::bench::kBitMove;
using plankrun::bench::MoveHost;
constexpr std::uint32_t kFirstBit = 0x580000;
constexpr std::uint32_t kBits = 500;  // a busy frame of sparks and debris
constexpr std::uint32_t kBitSize = 0x40;

struct Space {
  std::vector<std::byte> host = std::vector<std::byte>(kFirstBit + kBits * kBitSize);
  RetailMemory memory;
  RetailServices services;
  Space() {
    memory.direct = true;
    memory.base = host.data();
    write_scalar<std::uint32_t>(memory, kPixelVtable + 4, kBitMove);
    write_scalar<std::uint32_t>(memory, kPixelList, bit(0));
    for (std::uint32_t i = 0; i < kBits; ++i) {
      write_scalar<std::uint32_t>(memory, bit(i), kPixelVtable);
      write_scalar<std::uint32_t>(memory, bit(i) + 8, i + 1 < kBits ? bit(i + 1) : 0);
      write_scalar<std::int32_t>(memory, bit(i) + 28, static_cast<std::int32_t>(i << 12));
      write_scalar<std::int32_t>(memory, bit(i) + 44, 96);
      for (std::uint32_t axis = 0; axis < 3; ++axis) write_scalar<std::uint8_t>(memory, bit(i) + 52 + axis, 1);
    }
  }
  static std::uint32_t bit(std::uint32_t i) { return kFirstBit + i * kBitSize; }
  template <typename T>
  T load(std::uint32_t address) const {
    T value;
    std::memcpy(&value, host.data() + address, sizeof value);
    return value;
  }
  template <typename T>
  void store(std::uint32_t address, T value) {
    std::memcpy(host.data() + address, &value, sizeof value);
  }
};

// The walk by hand: the Move (pos += vel, vel += accel, vel -= vel >> shift), then next.
void move_baseline(benchmark::State& state) {
  Space space;
  for (auto _ : state) {
    for (std::uint32_t b = space.load<std::uint32_t>(kPixelList); b != 0;) {
      if (space.load<std::uint8_t>(b + 55) == 0) {
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
          const std::uint32_t pos = b + 16 + 4 * axis, vel = b + 28 + 4 * axis, accel = b + 40 + 4 * axis;
          space.store(pos, space.load<std::uint32_t>(pos) + space.load<std::uint32_t>(vel));
          const std::int32_t v = space.load<std::int32_t>(vel) + space.load<std::int32_t>(accel);
          space.store(vel, v - (v >> (space.load<std::uint8_t>(b + 52 + axis) & 31)));
        }
      }
      b = space.load<std::uint32_t>(b + 8);
    }
    benchmark::ClobberMemory();
  }
}

void move_pass_bit_kit(benchmark::State& state) {
  Space space;
  BitKit kit(space.memory, space.services);
  MoveHost host(kit);
  space.services.host = &host;
  for (auto _ : state) {
    kit.move_list(space.load<std::uint32_t>(kPixelList));
    benchmark::ClobberMemory();
  }
}

void move_step_bit_kit(benchmark::State& state) {
  Space space;
  BitKit kit(space.memory, space.services);
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < kBits; ++i) kit.bit_move(Space::bit(i));
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(move_baseline)->Name("move/baseline: a host walk moving 500 bits");
BENCHMARK(move_pass_bit_kit)->Name("move/MoveList over 500 bits, each Move by its guest vtable");
BENCHMARK(move_step_bit_kit)->Name("move/CBit_Move on 500 bits");
