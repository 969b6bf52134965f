// The PSX file readers: the relocation of an unparsed file and the parse in
// place either finish or stop on a PsxFileError, and never touch guest memory
// past the file's block (which ends where guest memory ends). A stripped file
// keeps its texture table where its readers look for it: behind one checksum
// per model, marked or not.

#include <cstdio>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/psx_fuzz_arena.h"
#include "runtime/bridge/faults.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/psx/psx_file.h"
#include "runtime/psx/psx_layout.h"
#include "runtime/psxenvkit/psx_env_kit.h"

namespace psx = plankrun::runtime::psx;

namespace {

// The texture table (count and entries) where the file's readers find it:
// behind `models` checksums from the region's trailing tables. `count`, when
// given, is the count they must find there.
std::vector<std::uint32_t> texture_table(const plankrun::runtime::flat_memory::RetailMemory& memory,
                                         std::uint32_t record, std::uint32_t models, std::size_t count = 0) {
  const auto word = [&](std::uint32_t at) { return plankrun::runtime::core::views::word_at(memory, at); };
  const std::uint32_t table = word(record + psx::region_field::kTrailing) + 4 * models;
  if (count != 0) FUZZ_REQUIRE(word(table) + std::size_t{1} == count);
  std::vector<std::uint32_t> words{word(table)};
  for (std::uint32_t i = 0; i < words[0]; ++i) words.push_back(word(table + 4 + 4 * i));
  return words;
}

}  // namespace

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
    // The model count as the strip reads it, and its tables inside the block.
    const psx::PsxFile file(arena.memory, base, static_cast<std::uint32_t>(size), "the fuzz target");
    const std::uint32_t models = file.word(12 + std::uint64_t{psx::kItemRecordSize} * file.word(8, "items"), "models");
    psx::read_trailing_tables(file, file.trailing_offset(), models);
    const std::vector<std::uint32_t> textures = texture_table(arena.memory, record, models);
    kit.spool.strip_anim(3);
    FUZZ_REQUIRE(texture_table(arena.memory, record, models, textures.size()) == textures);
  } catch (const psx::PsxFileError&) {
  } catch (const plankrun::runtime::MemoryFault& fault) {
    std::fprintf(stderr, "%s\n", fault.what());
    plankrun::fuzz::broken("no read or write outside guest memory", __FILE__, __LINE__);
  }
  return 0;
}
