// The replay's per-frame paths: the bit stream writing and reading a frame's
// worth of fields in the guest stream, and whole frames written and applied
// by the replay kit, beside the plain baseline of the same fields packed
// into a host array with a host accumulator.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/memory.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/videokit/video_kit.h"
#include "tests/support/replay_tables.h"

namespace {

using plankrun::runtime::RetailServices;
using plankrun::runtime::ServiceHost;
using plankrun::runtime::flat_memory::RetailMemory;
using plankrun::runtime::guest::read_scalar;
using plankrun::runtime::guest::write_scalar;
using plankrun::runtime::videokit::VideoKit;

// 4 GiB plus 64 KiB: each 32-bit guest address is an offset from the base, and an access that
// starts at the very top still ends inside the arena.
constexpr std::size_t kArenaBytes = (std::size_t{1} << 32) + 0x10000;
constexpr std::uint32_t kRecord = 0x56E5D8;
constexpr std::uint32_t kSkater = 0x700000;
constexpr std::uint32_t kBuffer = 0x800000;
constexpr std::uint32_t kStream = kBuffer + 0x4800;
constexpr int kFrames = 64;

// A frame's fields as the writer lays them: 8 cars of three 20-bit
// coordinates and three 16-bit angles, then the skater's codes and values.
std::vector<int> frame_widths() {
  // A car takes 3 x 20 + 3 x 16 = 108 bits, so eight take 864; the 16 skater fields add 31. A
  // frame is thus 64 fields and 895 bits.
  std::vector<int> widths;
  for (int car = 0; car < 8; ++car) widths.insert(widths.end(), {20, 20, 20, 16, 16, 16});
  widths.insert(widths.end(), {1, 2, 2, 2, 2, 3, 3, 3, 1, 1, 3, 1, 1, 4, 1, 1});
  return widths;
}

// Answers every call with 0 and keeps nothing.
class QuietHost final : public ServiceHost {
 public:
  std::uint32_t call(const std::string&, const std::vector<std::uint32_t>&, const std::string&) override { return 0; }
};

// Owns the guest arena and the services a VideoKit runs on. It must not be copied or moved:
// services points at this object's own host, and the destructor of a copy would release the same
// arena again.
struct Space {
  Space() {
    base = plankrun::platform::reserve(kArenaBytes);
    if (base == nullptr || !plankrun::platform::commit(base, kArenaBytes)) std::abort();
    memory.base = base;
    memory.direct = true;
    services.host = &host;
    write_scalar<std::uint32_t>(memory, 0x56A858, kSkater);
    write_scalar<std::uint32_t>(memory, kRecord + 4, kBuffer);
    write_scalar<std::uint32_t>(memory, kRecord + 12, kStream);
    plankrun::testing::lay_replay_tables(memory);
  }
  ~Space() { plankrun::platform::release(base, kArenaBytes); }
  // Puts the replay record back at the start of the stream, in state 1 for writing or 2 for
  // reading. The stream's bytes are left alone, which lets frame_apply read one recording in pass
  // after pass.
  void rewind(bool writing) {
    write_scalar<std::uint32_t>(memory, kRecord, writing ? 1 : 2);
    write_scalar<std::uint32_t>(memory, kRecord + 20, kStream);
    write_scalar<std::uint32_t>(memory, kRecord + 24, 0);
    write_scalar<std::uint32_t>(memory, kRecord + 28, writing ? 32 : 0);
    write_scalar<std::uint32_t>(memory, kRecord + 36, kFrames);
  }
  std::byte* base = nullptr;
  RetailMemory memory;
  RetailServices services;
  QuietHost host;
};

void bits_baseline(benchmark::State& state) {
  const std::vector<int> widths = frame_widths();
  // 64 frames need 64 x 895 / 32 = 1790 words. The loop has no bounds check, so more than 146
  // frames would run past the 4096.
  std::vector<std::uint32_t> words(4096);
  for (auto _ : state) {
    std::uint64_t accumulator = 0;
    int filled = 0;
    std::size_t at = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      for (std::size_t i = 0; i < widths.size(); ++i) {
        // The mask keeps a value from spilling into the fields after it: field 1, 0x9E3779B1 at 20
        // bits, goes in as 0x779B1. At most 31 bits are waiting and a field adds at most 20, so 64
        // bits are enough.
        accumulator |= (std::uint64_t{static_cast<std::uint32_t>(i * 2654435761u)} & ((1ull << widths[i]) - 1)) << filled;
        filled += widths[i];
        // Two 20-bit fields make 40 bits: one word is stored and 8 bits stay for the next. The 64
        // frames fill whole words, so nothing is left over at the end.
        if (filled >= 32) {
          words[at++] = static_cast<std::uint32_t>(accumulator);
          accumulator >>= 32;
          filled -= 32;
        }
      }
    }
    benchmark::DoNotOptimize(words.data());
    benchmark::ClobberMemory();
  }
}

void bits_write(benchmark::State& state) {
  Space space;
  // Declared after the space, so the kit is destroyed before the arena is released.
  VideoKit kit(space.memory, space.services);
  const std::vector<int> widths = frame_widths();
  for (auto _ : state) {
    space.rewind(true);
    for (int frame = 0; frame < kFrames; ++frame) {
      for (std::size_t i = 0; i < widths.size(); ++i) {
        kit.write_bits(kRecord, static_cast<std::uint32_t>(i * 2654435761u), widths[i]);
      }
    }
    benchmark::ClobberMemory();
  }
}

void bits_read(benchmark::State& state) {
  Space space;
  VideoKit kit(space.memory, space.services);
  const std::vector<int> widths = frame_widths();
  for (auto _ : state) {
    space.rewind(false);
    std::uint32_t sum = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
      // The sum gives the values a use, so the reads can't be dropped; its wrap-around does no
      // harm.
      for (const int width : widths) sum += kit.read_bits(kRecord, width);
    }
    benchmark::DoNotOptimize(sum);
  }
}

void frame_write(benchmark::State& state) {
  Space space;
  VideoKit kit(space.memory, space.services);
  for (auto _ : state) {
    space.rewind(true);
    for (int frame = 0; frame < kFrames; ++frame) {
      // Changes the skater between frames so that they aren't all alike: frame 3 stores 3 << 14 =
      // 49152 here.
      write_scalar<std::int32_t>(space.memory, kSkater + 8, frame << 14);
      write_scalar<std::uint16_t>(space.memory, kSkater + 0xF4, static_cast<std::uint16_t>(frame & 0x7F));
      kit.write_frame(kSkater);
    }
    benchmark::ClobberMemory();
  }
}

void frame_apply(benchmark::State& state) {
  Space space;
  VideoKit kit(space.memory, space.services);
  // The recording is made once, outside the timed loop.
  space.rewind(true);
  for (int frame = 0; frame < kFrames; ++frame) {
    write_scalar<std::int32_t>(space.memory, kSkater + 8, frame << 14);
    kit.write_frame(kSkater);
  }
  // Has to come after the last frame and before rewind(false), which overwrites the record's
  // fields at 20, 24 and 28.
  kit.flush_input_block(kRecord);
  for (auto _ : state) {
    space.rewind(false);
    // Clears 17 words that rewind doesn't touch, so a pass doesn't start from what the previous
    // one left in them.
    for (std::uint32_t field = 124; field < 192; field += 4) write_scalar<std::uint32_t>(space.memory, kRecord + field, 0);
    for (int frame = 0; frame < kFrames; ++frame) kit.apply_frame(kSkater, -1);
    benchmark::DoNotOptimize(read_scalar<std::uint32_t>(space.memory, kSkater + 8));
  }
}

}  // namespace

BENCHMARK(bits_baseline)->Name("bits/baseline: 64 frames of fields packed into a host array");
BENCHMARK(bits_write)->Name("bits/Replay_WriteBits: the same fields into the guest stream");
BENCHMARK(bits_read)->Name("bits/Replay_ReadBits: the same fields read back");
// The same function again under a second name: RatioReporter looks for a baseline within the
// group, and without this one the "frame/" rows would print "no baseline".
BENCHMARK(bits_baseline)->Name("frame/baseline: 64 frames of fields packed into a host array");
BENCHMARK(frame_write)->Name("frame/Replay_WriteFrame: 64 frames of a moving skater");
BENCHMARK(frame_apply)->Name("frame/Replay_ApplySkaterFrame: the 64 frames skipped through");
