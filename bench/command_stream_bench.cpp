// The trigger command interpreter over a command point's stream of 64
// storing and sound commands with a fog range, as a level's streams run each
// frame, through the world kit (its bounded reader, the opcode map and the
// calls by address to a host that answers at once), beside the plain
// baseline of a host switch over the same words.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/worldkit/trigger_layout.h"
#include "runtime/worldkit/world_kit.h"

namespace {

using plankrun::runtime::RetailServices;
using plankrun::runtime::flat_memory::RetailMemory;
using plankrun::runtime::guest::write_scalar;
namespace trigger = plankrun::runtime::worldkit::trigger;

constexpr std::uint32_t kFile = 0x600000;
constexpr std::uint32_t kStream = kFile + 28;
constexpr std::uint32_t kCommands = 64;

// Every call answers 0 at once.
class QuietHost final : public plankrun::runtime::ServiceHost {
 public:
  std::uint32_t call(const std::string&, const std::vector<std::uint32_t>&, const std::string&) override { return 0; }
};

// 147, 166, 169, 170 and 200 in turn, a fog range, then the end marker.
std::vector<std::uint16_t> stream_words() {
  std::vector<std::uint16_t> words;
  for (std::uint16_t i = 0; i < kCommands; ++i) {
    switch (i % 5) {
      case 0: words.insert(words.end(), {147, i}); break;
      case 1: words.insert(words.end(), {166, i}); break;
      case 2: words.insert(words.end(), {169, i}); break;
      case 3: words.insert(words.end(), {170, i}); break;
      default: words.insert(words.end(), {200, 0x12, i}); break;
    }
  }
  words.insert(words.end(), {104, 1, 2, 3, 0xFFFF});
  return words;
}

struct Space {
  std::vector<std::byte> host = std::vector<std::byte>(kFile + 0x1000);
  RetailMemory memory;
  QuietHost quiet;
  RetailServices services;
  std::vector<std::uint16_t> words = stream_words();
  Space() {
    memory.direct = true;
    memory.base = host.data();
    services.host = &quiet;
    // A file of one command point node (links 0, checksum) and the end node.
    const std::uint32_t end = kStream + 2 * static_cast<std::uint32_t>(words.size());
    write_scalar<std::uint32_t>(memory, trigger::kFileBlock, kFile);
    write_scalar<std::uint32_t>(memory, trigger::kNodeTable, kFile + 12);
    write_scalar<std::uint32_t>(memory, trigger::kNodeCount, 2);
    write_scalar<std::uint32_t>(memory, kFile + 12, kFile + 20);
    write_scalar<std::uint32_t>(memory, kFile + 16, end);
    write_scalar<std::uint16_t>(memory, kFile + 20, trigger::kCommandPoint);
    for (std::size_t i = 0; i < words.size(); ++i) write_scalar<std::uint16_t>(memory, kStream + 2 * i, words[i]);
    write_scalar<std::uint16_t>(memory, end, trigger::kEndNode);
  }
};

// The same commands by a host switch over the words, stores into guest words.
void interpret_baseline(benchmark::State& state) {
  Space space;
  for (auto _ : state) {
    std::uint32_t fog[3] = {0, 0, 0};
    const std::uint16_t* w = space.words.data();
    for (std::size_t p = 0; w[p] != 0xFFFF;) {
      switch (w[p]) {
        case 147: write_scalar<std::uint32_t>(space.memory, 0x5685EC, w[p + 1]); p += 2; break;
        case 166: write_scalar<std::uint16_t>(space.memory, 0x564368, w[p + 1]); p += 2; break;
        case 169: write_scalar<std::uint16_t>(space.memory, 0x56436A, w[p + 1]); p += 2; break;
        case 170: write_scalar<std::uint32_t>(space.memory, 0x535AF8, w[p + 1]); p += 2; break;
        case 200: write_scalar<std::uint32_t>(space.memory, 0x563A60, std::uint32_t{w[p + 1]} << 16 | w[p + 2]); p += 3; break;
        default: fog[0] = w[p + 1]; fog[1] = w[p + 2]; fog[2] = w[p + 3]; p += 4; break;
      }
    }
    benchmark::DoNotOptimize(fog);
    benchmark::ClobberMemory();
  }
}

void interpret_world_kit(benchmark::State& state) {
  Space space;
  plankrun::runtime::worldkit::WorldKit kit(space.memory, space.services);
  for (auto _ : state) {
    kit.trg_interpret_command_stream(kStream, 0, 0);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(interpret_baseline)->Name("stream/baseline: a host switch over 64 storing commands");
BENCHMARK(interpret_world_kit)->Name("stream/TRG_InterpretCommandStream over 64 storing commands");
