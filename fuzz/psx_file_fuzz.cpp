// The PSX file readers: the relocation of an unparsed file and the parse in
// place either finish or stop on a PsxFileError, and never touch guest memory
// past the file's block (which ends where guest memory ends).

#include <cstdio>

#include "fuzz/fuzz_check.h"
#include "fuzz/psx_fuzz_arena.h"
#include "runtime/bridge/faults.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psxenvkit/psx_env_kit.h"

namespace psx = plankrun::runtime::psx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > plankrun::fuzz::PsxFuzzArena::kLargest) return 0;
  static plankrun::fuzz::PsxFuzzArena arena;
  const std::uint32_t base = arena.lay(data, size);
  plankrun::runtime::psxenvkit::PsxEnvKit kit(arena.memory, arena.services);
  kit.spool.init();
  const std::uint32_t record = psx::region_record(3);
  arena.memory.write(record, "level", 6);
  const std::uint32_t words[] = {base};
  arena.memory.write(record + psx::region_field::kFileBase, words, 4);
  try {
    kit.spool.relocate_definition_pointers(base, 5);
    kit.parse_environment(3);
    // A parsed file: its questions and its strip stay inside it too.
    FUZZ_REQUIRE(kit.spool.trailing_tables(base) >= base);
    kit.spool.strip_anim(3);
  } catch (const psx::PsxFileError&) {
  } catch (const plankrun::runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    plankrun::fuzz::broken("no read or write outside guest memory", __FILE__, __LINE__);
  }
  return 0;
}
