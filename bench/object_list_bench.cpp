// The per-frame walks over the world object lists: the waking pass over the
// suspended objects (a distance estimate each, none back within reach) and
// the input-flag pass, through the world kit, beside the plain baseline of
// the same linked-list walk with host loads and stores.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/worldkit/world_kit.h"

namespace {

using plankrun::runtime::RetailServices;
using plankrun::runtime::flat_memory::RetailMemory;
using plankrun::runtime::guest::read_scalar;
using plankrun::runtime::guest::write_scalar;

// Guest addresses, which also serve as offsets into the host buffer because the memory's base is
// the buffer's start.
constexpr std::uint32_t kSuspendedList = 0x56AF44;
constexpr std::uint32_t kSkaterList = 0x56A960;
constexpr std::uint32_t kReach = 0x535AF8;
constexpr std::uint32_t kSkater = 0x570000;
constexpr std::uint32_t kFirstObject = 0x580000;
constexpr std::uint32_t kObjects = 400;  // a level's far objects
constexpr std::uint32_t kObjectSize = 0x100;

// One linked list of 400 objects in a zeroed buffer that ends just past the last object, at
// 0x599000. The skater's record is left zeroed, so distances are measured from the origin.
struct Space {
  std::vector<std::byte> host = std::vector<std::byte>(kFirstObject + kObjects * kObjectSize);
  RetailMemory memory;
  RetailServices services;
  Space() {
    // The mode and base must be set before the first write_scalar, which goes through this memory.
    // The base points into host, so host must not be resized afterwards.
    memory.direct = true;
    memory.base = host.data();
    write_scalar<std::uint32_t>(memory, kReach, 6000);
    write_scalar<std::uint32_t>(memory, kSkaterList, kSkater);
    write_scalar<std::uint32_t>(memory, kSuspendedList, object(0));
    for (std::uint32_t i = 0; i < kObjects; ++i) {
      // The link at +0x20 leads to the next object; the last one holds 0, which ends the walks.
      write_scalar<std::uint32_t>(memory, object(i) + 0x20, i + 1 < kObjects ? object(i + 1) : 0);
      // Bit 2 is set in this state word, so the baseline estimates a distance for every object.
      write_scalar<std::uint16_t>(memory, object(i) + 0x6A, 0x03);
      // Positions carry 12 fraction bits. The largest, 10399 << 12, still fits in 32 signed bits.
      write_scalar<std::int32_t>(memory, object(i) + 8, static_cast<std::int32_t>((10000 + i) << 12));
      write_scalar<std::int32_t>(memory, object(i) + 16, static_cast<std::int32_t>(i << 12));
    }
  }
  static std::uint32_t object(std::uint32_t i) { return kFirstObject + i * kObjectSize; }
  template <typename T>
  T load(std::uint32_t address) const {
    T value;
    std::memcpy(&value, host.data() + address, sizeof value);
    return value;
  }
};

// The waking pass by hand: next first, the state, the estimate, the reach.
void wake_baseline(benchmark::State& state) {
  Space space;
  for (auto _ : state) {
    std::uint32_t woken = 0;
    const std::uint32_t skater = space.load<std::uint32_t>(kSkaterList);
    for (std::uint32_t o = space.load<std::uint32_t>(kSuspendedList); o != 0;) {
      // Reading the link before the object's other fields is the order a walk needs if it may
      // unlink the object it is visiting.
      const std::uint32_t next = space.load<std::uint32_t>(o + 0x20);
      if ((space.load<std::uint16_t>(o + 0x6A) & 2) != 0) {
        std::int32_t d[3];
        for (int i = 0; i < 3; ++i) {
          d[i] = std::abs(space.load<std::int32_t>(skater + 8 + 4 * i) - space.load<std::int32_t>(o + 8 + 4 * i));
        }
        std::sort(d, d + 3);
        // The estimate is the largest difference plus half the middle and a quarter of the
        // smallest, which avoids a square root. Object 100 differs by 10100, 0 and 100, giving
        // 10100 + 50 + 0 = 10150 once the fraction bits are shifted out.
        const auto distance = static_cast<std::uint32_t>((d[2] + (d[1] >> 1) + (d[0] >> 2)) >> 12);
        if (distance <= space.load<std::uint32_t>(kReach)) ++woken;
      }
      o = next;
    }
    benchmark::DoNotOptimize(woken);
  }
}

void wake_world_kit(benchmark::State& state) {
  Space space;
  plankrun::runtime::worldkit::WorldKit kit(space.memory, space.services);
  for (auto _ : state) {
    // The call takes no list, so the setup depends on Space having stored the list head, the
    // skater and the reach at their guest addresses.
    kit.object_maybe_unsuspend();
    benchmark::ClobberMemory();
  }
}

void input_baseline(benchmark::State& state) {
  Space space;
  for (auto _ : state) {
    for (std::uint32_t o = Space::object(0); o != 0;) {
      const std::uint32_t next = space.load<std::uint32_t>(o + 0x20);
      // Keeps bit 0 and clears the rest, so 3 would become 1. The words start at zero and stay
      // zero, but the load and store still happen for each object.
      const auto input = static_cast<std::uint16_t>(space.load<std::uint16_t>(o + 0x68) & 1);
      std::memcpy(space.host.data() + o + 0x68, &input, sizeof input);
      o = next;
    }
    // Makes the stores count as observed, so the compiler cannot drop or merge them across
    // iterations.
    benchmark::ClobberMemory();
  }
}

void input_world_kit(benchmark::State& state) {
  Space space;
  plankrun::runtime::worldkit::WorldKit kit(space.memory, space.services);
  for (auto _ : state) {
    // This pass is handed its first object directly, as the baseline starts from object 0 rather
    // than from the stored list head.
    kit.object_clear_input_flags(Space::object(0));
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(wake_baseline)->Name("wake/baseline: a host walk of 400 far objects");
BENCHMARK(wake_world_kit)->Name("wake/Ob_MaybeUnSuspendOrCull over 400 far objects");
BENCHMARK(input_baseline)->Name("input/baseline: a host walk clearing 400 input words");
BENCHMARK(input_world_kit)->Name("input/Ob_ClearInputFlags over 400 objects");
