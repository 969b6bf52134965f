// The trigger command interpreter and its payload skipper: the input is the
// command stream of a command point node in a trigger file laid at the very
// end of guest memory, with the node routines, the skipper, the pulses and
// nested streams routed to the kit. Every run either ends or stops on a
// RetailFailure that says why; no read leaves the file (a MemoryFault is a
// finding), and every nested run is counted out again.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/worldkit/trigger_layout.h"
#include "runtime/worldkit/world_kit.h"

namespace {

namespace trigger = plankrun::runtime::worldkit::trigger;
using plankrun::runtime::pcplatform::engine_service_name;

constexpr std::uint32_t kFirst = 0x500000;  // the retail globals
constexpr std::uint32_t kHeap = 0x700000;
constexpr std::uint32_t kSpan = 0x400000;
constexpr std::uint32_t kEnd = kFirst + kSpan;
constexpr std::size_t kLargest = 0x10000;
constexpr std::uint32_t kScratch = 0x7FF00000, kScratchSize = 0x10000;
constexpr std::uint32_t kSkater = 0x800000, kCharacter = 0x810000;  // above the heap
constexpr std::uint32_t kChecksum = 0x1234;

class StreamArena final : public plankrun::runtime::ServiceHost {
 public:
  StreamArena() : guest_(kSpan), scratch_(kScratchSize), kit(memory, services) {
    memory.direct = false;
    memory.probing = true;
    memory.probe = &inside;
    memory.base = guest_.data() - kFirst;
    memory.scratch_start = kScratch;
    memory.scratch_size = kScratchSize;
    memory.scratch_host = scratch_.data();
    services.host = this;
  }

  // A file of one command point node whose stream is `stream`, then the end
  // node, laid so that it ends where guest memory ends; the stream's address.
  std::uint32_t lay(const std::uint8_t* stream, std::size_t size) {
    std::memset(guest_.data(), 0, guest_.size());
    next_ = kHeap;
    std::vector<std::uint8_t> file(28, 0);
    put(file, 0, trigger::kMagic);
    put(file, 4, trigger::kVersion);
    put(file, 8, 2);
    file[20] = trigger::kCommandPoint;  // node 0 at 20: type, no links, checksum at 24
    put(file, 24, kChecksum);
    file.insert(file.end(), stream, stream + size);
    if (file.size() % 2 != 0) file.push_back(0);
    const auto end_node = static_cast<std::uint32_t>(file.size());
    file.push_back(0xFF);
    file.push_back(0);
    while (file.size() % 4 != 0) file.push_back(0);
    const auto block = static_cast<std::uint32_t>(kEnd - file.size());
    put(file, 12, block + 20);
    put(file, 16, block + end_node);
    std::memcpy(guest_.data() + (block - kFirst), file.data(), file.size());
    word(trigger::kFileBlock, block);
    word(trigger::kNodeTable, block + 12);
    word(trigger::kNodeCount, 2);
    word(0x56A858, kSkater);  // the first player
    return block + 28;
  }

  std::uint32_t call(const std::string& name, const std::vector<std::uint32_t>& args, const std::string&) override {
    if (name == "alloc") return bump(args.at(0));
    const auto routed = [&](std::uint32_t address) { return name == engine_service_name(address); };
    if (routed(0x4C7C50)) return kit.trg_skip_command_payload(args.at(0));
    if (routed(0x4C5AC0)) return kit.trg_find_command_point_link(args.at(0));
    if (routed(0x4C8550)) return kit.trg_get_node_links(args.at(0));
    if (routed(0x4C8650)) return kit.trg_decode_node_position(args.at(0), args.at(1));
    if (routed(0x4C4C50)) kit.trig_find_restart_by_name(args.at(0));
    if (routed(0x4C5B00)) kit.trg_execute_command_list(args.at(0));
    if (routed(0x4C5DC0)) kit.trg_interpret_command_stream(args.at(0), args.at(1), args.at(2));
    if (routed(0x416050)) return kCharacter;  // TrickConfig_FindByCharacter
    return 0;
  }

  plankrun::runtime::flat_memory::RetailMemory memory;
  plankrun::runtime::RetailServices services;

 private:
  static bool inside(std::uint32_t address, std::uint64_t size, bool /*write*/) {
    return address >= kFirst && std::uint64_t{address} + size <= kEnd;
  }
  static void put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
  }
  void word(std::uint32_t address, std::uint32_t value) { std::memcpy(guest_.data() + (address - kFirst), &value, 4); }
  std::uint32_t bump(std::uint32_t size) {
    const std::uint32_t block = next_;
    next_ += (size + 15) & ~15u;
    return next_ < kSkater ? block : 0;
  }

  std::vector<std::byte> guest_;
  std::vector<std::byte> scratch_;
  std::uint32_t next_ = kHeap;

 public:
  plankrun::runtime::worldkit::WorldKit kit;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargest) return 0;
  static StreamArena arena;
  const std::uint32_t stream = arena.lay(data, size);
  try {
    arena.kit.trg_create_link_record(kChecksum, 0, stream);
    const std::uint32_t next = arena.kit.trg_skip_command_payload(stream);
    FUZZ_REQUIRE(next == 0 || next >= stream + 2);
    arena.kit.trg_interpret_command_stream(stream, 0, 1);
  } catch (const plankrun::runtime::RetailFailure& failure) {
    FUZZ_REQUIRE(std::strlen(failure.what()) > 0);
  } catch (const plankrun::runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    plankrun::fuzz::broken("no read or write outside guest memory", __FILE__, __LINE__);
  }
  FUZZ_REQUIRE(arena.kit.command_runs == 0);
  return 0;
}
