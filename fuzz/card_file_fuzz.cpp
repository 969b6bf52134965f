// The card save reader: a fuzzed file in the card folder, listed by the scan
// (its header's title gives the display name), then loaded into a career
// buffer. The display name stays within its slot, a load is refused unless
// the whole buffer arrived, and no read or write leaves guest memory.

#include <cstdio>
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "fuzz/whole_guest_arena.h"
#include "runtime/bridge/faults.h"
#include "runtime/mmu/mmu_kit.h"
#include "tests/support/card_folder.h"

namespace {

constexpr std::uint32_t kManager = 0x600000;
constexpr std::uint32_t kBuffer = 0x610000;
constexpr std::uint32_t kCareerBytes = 7680;
constexpr std::size_t kLargest = 0x10000;

// The folder answers from the arena's memory, which it is built before.
struct Arena {
  plankrun::testing::CardFolder folder{guest.memory};
  plankrun::fuzz::WholeGuestArena guest{&folder};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kLargest) return 0;
  static Arena arena;
  std::memset(arena.guest.base + kManager, 0, 2892);
  arena.folder.files.clear();
  arena.folder.seen.clear();
  plankrun::testing::lay_card_texts(arena.guest.memory);
  // The first byte picks the file's type label, the rest is the file.
  static const char* const kLabels[] = {plankrun::testing::kCareerLabel, plankrun::testing::kReplayLabel,
                                        plankrun::testing::kParkLabel};
  const std::uint32_t type = data[0] % 3 + 1;
  arena.folder.put(std::string(kLabels[type - 1]) + "fuzz.sav", {data + 1, data + size});
  const std::size_t file_bytes = size - 1;

  plankrun::runtime::mmu::MmuKit kit(arena.guest.memory, arena.guest.services);
  try {
    const std::uint32_t scanned = kit.scan_save_files(kManager, 0);
    FUZZ_REQUIRE(scanned == (file_bytes == 0 ? 0xFFFFFFFFu : 0u));
    FUZZ_REQUIRE(kit.count_of_type(kManager, type) == 1);
    const auto slot = arena.guest.memory.bytes(kManager + 2344, 33);
    FUZZ_REQUIRE(std::memchr(slot.data(), 0, slot.size()) != nullptr);

    kit.add_save_buffer(kManager, kBuffer, kCareerBytes);
    const std::uint32_t loaded = kit.load_file(kManager, 0, type);
    if (type != 3) FUZZ_REQUIRE(loaded == (file_bytes >= 512 + kCareerBytes ? 1u : 0u));
    if (type == 3) FUZZ_REQUIRE(loaded == (file_bytes > 512 ? 1u : 0u));
  } catch (const plankrun::runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    plankrun::fuzz::broken("no read or write outside guest memory", __FILE__, __LINE__);
  }
  return 0;
}
