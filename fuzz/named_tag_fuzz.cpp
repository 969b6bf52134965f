// The named resource tag: a tag chunk laid at the end of a small PSX file
// (its texture table parsed into materials) is registered or refused with a
// PsxFileError, never touching guest memory past the file, and its lookup
// answers 0 or an address inside the tag.

#include <vector>

#include <cstdio>

#include "fuzz/fuzz_check.h"
#include "fuzz/psx_fuzz_arena.h"
#include "runtime/bridge/faults.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psxenvkit/psx_env_kit.h"
#include "tests/support/psx_file_builder.h"

namespace psx = plankrun::runtime::psx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > plankrun::fuzz::PsxFuzzArena::kLargest) return 0;
  static plankrun::fuzz::PsxFuzzArena arena;
  static const std::vector<std::uint8_t> head = [] {
    plankrun::testing::PsxFileSpec spec;
    spec.textures = {0x11, 0x22, 0x33};
    return plankrun::testing::build_psx_file(spec);
  }();
  std::vector<std::uint8_t> file = head;
  file.insert(file.end(), data, data + size);
  const std::uint32_t base = arena.lay(file.data(), file.size());
  const std::uint32_t tag = base + static_cast<std::uint32_t>(head.size());
  plankrun::runtime::psxenvkit::PsxEnvKit kit(arena.memory, arena.services);
  kit.spool.init();
  const std::uint32_t record = psx::region_record(0);
  arena.memory.write(record, "bits", 5);
  const std::uint32_t words[] = {base};
  arena.memory.write(record + psx::region_field::kFileBase, words, 4);
  try {
    kit.parse_environment(0);
    kit.spool.parse_named_resource_tag(base, tag);
    for (const char* name : {"rail", "GRIND", "a b", ""}) {
      arena.memory.write(0x600000, name, std::char_traits<char>::length(name) + 1);
      const std::uint32_t found = kit.spool.find_named_resource(0x600000);
      FUZZ_REQUIRE(found == 0 || (found >= tag && found <= plankrun::fuzz::PsxFuzzArena::kEnd));
    }
  } catch (const psx::PsxFileError&) {
  } catch (const plankrun::runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    plankrun::fuzz::broken("no read or write outside guest memory", __FILE__, __LINE__);
  }
  return 0;
}
