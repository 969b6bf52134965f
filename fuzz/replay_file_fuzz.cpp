// The plain replay reader: a fuzzed file read through the resource loader as
// a replay header, then as the stream buffers of a one- or two-stream replay.
// A header is taken only when this game can play it (its player count comes
// back, its fields are copied), buffers are copied only from a file that
// holds them whole, and no read or write leaves guest memory.

#include <cstdio>
#include <cstring>
#include <exception>

#include "fuzz/fuzz_check.h"
#include "fuzz/whole_guest_arena.h"
#include "runtime/bridge/faults.h"
#include "runtime/bridge/guest_scalar.h"
#include "runtime/mmu/mmu_kit.h"

namespace {

using plankrun::runtime::guest::read_scalar;

constexpr std::uint32_t kName = 0x620000;
constexpr std::uint32_t kBlock = 0x1000000;
constexpr std::uint32_t kStream0 = 0x700000, kStream1 = 0x800000;
constexpr std::uint32_t kPart = 0x7FE00;
constexpr std::size_t kLargest = 2 * kPart + 16;

// The resource loader over the fuzzed file: its size, a block, its bytes.
class Host final : public plankrun::runtime::ServiceHost {
 public:
  explicit Host(plankrun::runtime::flat_memory::RetailMemory& memory) : memory_(memory) {}
  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args, const std::string&) override {
    if (name == "engine_00449030") return static_cast<std::uint32_t>(file.size());
    if (name == "alloc") return kBlock;
    if (name == "engine_00449230") memory_.write(args.at(0), file.data(), file.size());
    if (name == "mem_copy") {
      copied += args.at(2);
      memory_.copy(args.at(0), args.at(1), args.at(2));
    }
    return 0;
  }
  std::vector<std::uint8_t> file;
  std::uint64_t copied = 0;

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
  if (size == 0 || size > kLargest) return 0;
  static Arena arena;
  auto& memory = arena.guest.memory;
  // The first byte picks one or two streams; the rest is the file.
  const bool two = (data[0] & 1) != 0;
  arena.host.file.assign(data + 1, data + size);
  arena.host.copied = 0;
  std::memset(arena.guest.base + 0x56B8A8, 0, 640);
  std::memcpy(arena.guest.base + kName, "run.rpl", 8);

  plankrun::runtime::mmu::MmuKit kit(memory, arena.guest.services);
  try {
    const auto players = static_cast<std::int32_t>(kit.replay_load_header(kName));
    FUZZ_REQUIRE(players == 0 || players == 1 || players == 2);
    if (players != 0) {
      FUZZ_REQUIRE(arena.host.file.size() >= 640);
      FUZZ_REQUIRE(read_scalar<std::int16_t>(memory, 0x56B8D4) == players);
      FUZZ_REQUIRE(read_scalar<std::uint16_t>(memory, 0x56B8DA) < 14);
      for (std::int32_t slot = 0; slot < players; ++slot) {
        FUZZ_REQUIRE(read_scalar<std::uint8_t>(memory, 0x56B8D6 + static_cast<std::uint32_t>(slot)) < 20);
      }
    }
    kit.replay_load_buffers(kStream0, two ? kStream1 : 0, kName);
    const std::uint64_t whole = two ? 2 * kPart : kPart;
    FUZZ_REQUIRE(arena.host.copied == (arena.host.file.size() >= whole ? whole : 0));
  } catch (const plankrun::runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    plankrun::fuzz::broken("no read or write outside guest memory", __FILE__, __LINE__);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    plankrun::fuzz::broken("a fuzzed replay file stops no game", __FILE__, __LINE__);
  }
  return 0;
}
