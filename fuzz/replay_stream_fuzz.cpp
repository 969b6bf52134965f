// Replay playback of a fuzzed stream: the input gives the replay header at
// the start of the first stream buffer (its frame count is never checked
// against the stream), where in the stream area the playback starts, and the
// stream's bytes there. A bounded number of frames is played. No read or
// write leaves guest memory, no load is made past the stream area, and the
// playback ends once the stream gives out.

#include <cstdio>
#include <cstring>
#include <exception>

#include "fuzz/fuzz_check.h"
#include "fuzz/whole_guest_arena.h"
#include "runtime/bridge/faults.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/videokit/video_kit.h"
#include "tests/support/replay_tables.h"

namespace {

using plankrun::runtime::guest::read_scalar;
using plankrun::runtime::guest::write_scalar;

constexpr std::uint32_t kFirst = 0x56E5D8;
constexpr std::uint32_t kSkater = 0x700000, kSkaterBytes = 0x3200;
constexpr std::uint32_t kBuffer = 0x800000, kBufferBytes = 0x80000;
constexpr std::uint32_t kStream = kBuffer + 0x4800, kStreamArea = 0x7B800;
constexpr std::uint32_t kTicks = 0x56E320;
constexpr std::uint32_t kHeaderBytes = 640;
constexpr int kMostFrames = 48;

// Answers the calls playback makes: each sleep moves the clock by a tick, the
// loaded replay is there, every other call answers 0.
class Host final : public plankrun::runtime::ServiceHost {
 public:
  explicit Host(plankrun::runtime::flat_memory::RetailMemory& memory) : memory_(memory) {}
  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>&, const std::string&) override {
    if (name == "engine_004f6550") return read_scalar<std::uint32_t>(memory_, kTicks) + 1;
    if (name == "engine_00452de0" || name == "engine_0047b400") return 1;
    return 0;
  }

 private:
  plankrun::runtime::flat_memory::RetailMemory& memory_;
};

// The host answers from the arena's memory, which it is built before.
struct Arena {
  Host host{guest.memory};
  plankrun::fuzz::WholeGuestArena guest{&host};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The header, four bytes of where the playback starts, then the stream.
  if (size < kHeaderBytes + 4 || size > kHeaderBytes + 4 + kStreamArea) return 0;
  static Arena arena;
  auto& memory = arena.guest.memory;
  std::memset(arena.guest.base + kBuffer, 0, kBufferBytes);
  std::memset(arena.guest.base + kSkater, 0, kSkaterBytes);
  std::memset(arena.guest.base + 0x56E400, 0, 0x400);
  plankrun::testing::lay_replay_tables(memory);
  write_scalar<std::uint32_t>(memory, 0x56A858, kSkater);
  write_scalar<std::uint32_t>(memory, 0x533F3C, 1);
  write_scalar<std::uint32_t>(memory, kFirst + 4, kBuffer);
  write_scalar<std::uint32_t>(memory, kFirst + 12, kStream);
  write_scalar<std::int16_t>(memory, 0x56B8D4, 1);
  memory.write(kBuffer, data, kHeaderBytes);
  std::uint32_t start = 0;
  std::memcpy(&start, data + kHeaderBytes, 4);
  const std::size_t stream_bytes = size - kHeaderBytes - 4;
  start = static_cast<std::uint32_t>(start % (kStreamArea - stream_bytes + 1)) & ~3u;
  memory.write(kStream + start, data + kHeaderBytes + 4, stream_bytes);

  plankrun::runtime::videokit::VideoKit kit(memory, arena.guest.services);
  try {
    FUZZ_REQUIRE(kit.start_playback() == 0);
    kit.configure_stream_state(kSkater, 2, 1, 0x7FFFFFFF);
    write_scalar<std::uint32_t>(memory, kFirst + 20, kStream + start);
    for (int frame = 0; frame < kMostFrames && read_scalar<std::uint32_t>(memory, kFirst) == 2; ++frame) {
      kit.playback(kSkater);
      const std::uint32_t pointer = read_scalar<std::uint32_t>(memory, kFirst + 20);
      FUZZ_REQUIRE(pointer >= kStream && pointer <= kStream + kStreamArea);
    }
    // A stream with no frames left (its count played, or its area read to
    // the end) stops at its next frame.
    if (read_scalar<std::uint32_t>(memory, kFirst + 36) == 0) {
      kit.playback(kSkater);
      FUZZ_REQUIRE(read_scalar<std::uint32_t>(memory, kFirst) == 0);
    }
  } catch (const plankrun::runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    plankrun::fuzz::broken("no read or write outside guest memory", __FILE__, __LINE__);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    plankrun::fuzz::broken("a fuzzed stream stops no game", __FILE__, __LINE__);
  }
  return 0;
}
