#pragma once
// PsxEnvKit: the set-up of a loaded PSX file in place: its items built, its
// model table and texture checksums turned into guest addresses and scene
// materials, its palettes and texture references registered, its models,
// faces and items fixed up and its chunks noted in the region record. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge and reach other retail code by retail address; the spool's own
// routines (materials, environments, tags) through the spool kit it embeds.
// It owns nothing.

#include <cstdint>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"
#include "runtime/psx/psx_file.h"
#include "runtime/psx/psx_spool.h"

namespace plankrun::runtime::psxenvkit {

class PsxEnvKit {
 public:
  PsxEnvKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), spool(memory, services) {}

  // PSX_ParseEnvironment: sets up the file whose base is in the region record.
  void parse_environment(std::uint32_t region);
  // PSX_FinalizeEnvironment: fixes up the models, faces and items of a parsed region.
  void finalize_environment(std::uint32_t region);
  // The same over the parse's view of the file.
  void finalize_file(std::uint32_t region, const psx::PsxFile& file);
  // Builds the environment items of the file's item records (parse step 2).
  void build_object_table(std::uint32_t record, const psx::PsxFile& file, std::uint32_t count);
  // Registers one palette table: `count` palettes of `stride` words (a
  // checksum, then the colours), greyed first where the grey cheat asks.
  void read_palettes(std::uint32_t checksums, std::uint32_t colours_at, std::uint32_t count, std::uint32_t stride,
                     std::uint32_t colours, std::uint32_t grey_words, std::uint32_t kind);
  // The retail routine at `address` with the words; its 32-bit result.
  std::uint32_t call(std::uint32_t address, std::vector<std::uint32_t> words);

  pcplatform::PcKit bridge;
  psx::PsxSpool spool;

 private:
  // Parse step 8: the textured faces of every model point at their materials.
  void link_face_materials(psx::PsxFile& file, const psx::TrailingTables& tables, std::uint32_t table,
                           std::uint32_t models);
};

}  // namespace plankrun::runtime::psxenvkit
