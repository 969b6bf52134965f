#pragma once
// CreateParts: the parts database of custom skaters. Its methods, one per
// replaced retail routine, work on guest memory through the bridge and reach
// other retail code by retail address.

#include <cstdint>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::create {

class CreateParts {
 public:
  CreateParts(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;

  // --- Body parts and groups (create_parts.cpp) ---
  // 0x41F3D0 Part_GroupIndex: the part group 0..3 whose name list holds the
  // name (exact bytes), or -1.
  std::int32_t group_index(std::uint32_t name);
  // 0x41FE50 TextureSet_FindBodyGroup: the texture row of the name in part
  // group `group` of the part database, or -1.
  std::int32_t find_body_group(std::uint32_t database, std::uint32_t name, std::uint32_t group);
  // 0x4203C0 MySkater__CheckedRegion: the skater's region word (-1 asserts).
  std::int32_t checked_region(std::uint32_t skater);
  // 0x420860 MySkater__FreePaletteBuffers: frees the palette buffer and clears
  // the nine palette-table words.
  void free_palettes(std::uint32_t skater);
  // 0x421040 MySkater__ClassifyPart: the part slot of part record `part`,
  // taking the next free slot from the guest counter when it is no named part.
  std::uint32_t classify_part(std::uint32_t skater, std::uint32_t part, std::uint32_t counter);
  // 0x421250 MySkater__BuildPartMap: one {model, slot or -1} entry per model
  // of the definition region; writes the skater's part order.
  void build_part_map(std::uint32_t skater, std::uint32_t map);
  // 0x4214D0 MySkater__RegionRecord: the guest address of the skater's region record.
  std::uint32_t region_record(std::uint32_t skater);

  // Byte-wise comparison of two guest C strings (bytes unsigned): -1, 0 or 1.
  int compare(std::uint32_t a, std::uint32_t b) const;
  // The slot rule of `classify_part` on a host counter.
  std::uint32_t classify(std::uint32_t skater, std::uint32_t part, std::uint32_t& counter);
};

}  // namespace plankrun::runtime::create
