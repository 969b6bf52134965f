#pragma once
// CreateStitch: stitching and welding of the seams between custom-skater parts.
// Its methods, one per replaced retail routine, work on guest memory through
// the bridge and reach other retail code by retail address.
//
// A seam vertex (pad flag 0x01) publishes its transformed position while the
// object is drawn; a seam reference (pad flag 0x02) takes the published
// position of seam index x >> 3 instead of its own. Seams are numbered over
// the whole region in model order.

#include <cstdint>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::create {

class CreateStitch {
 public:
  CreateStitch(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;

  // --- Stitch tables (create_stitch.cpp) ---
  // 0x425110 Model_CountStitchVertices: the model's seam vertices.
  std::uint32_t count_stitch_vertices(std::uint32_t model);
  // 0x425180 Model_ByteSize: header, vertices, normals and the masked face lengths.
  std::uint32_t model_size(std::uint32_t model);
  // 0x425200 PartMap_Lookup: the value of the first of 120 entries with the key, or -1.
  std::int32_t map_lookup(std::int32_t key, std::uint32_t map);
  // 0x425270 PartMap_ReverseLookup: the key of the first of 120 entries with the value, or -1.
  std::int32_t map_reverse(std::int32_t value, std::uint32_t map);
  // 0x4252A0 PartMap_Has: 1 when the key has a value other than -1.
  std::uint32_t map_has(std::int32_t key, std::uint32_t map);
  // 0x424A90 PartStitcher_LogStitches: the region's seam start table, one word a model.
  void log_stitches(std::uint32_t region, std::uint32_t out);
  // 0x424BB0 PartStitcher_CopyModels: the chosen source models into the
  // destination's 19 slots by the part map.
  void copy_models(std::uint32_t source, std::uint32_t destination, std::uint32_t map);
  // 0x424E40 PartStitcher_ReorderStitches: the destination's seam references
  // rebased from the source's seam numbering to its own.
  void reorder_stitches(std::uint32_t source, std::uint32_t destination, std::uint32_t starts, std::uint32_t map);
  // 0x4257D0 PartStitcher_AddStitch: makes `seam` a seam vertex and points
  // `reference` at it (with their normals), renumbering the later references.
  void add_stitch(std::uint32_t region, std::uint32_t seam, std::uint32_t reference, std::uint32_t seam_normal,
                  std::uint32_t reference_normal);

  // The region's seam start table: the seam vertices of all models before each.
  std::vector<std::uint32_t> stitch_log(std::uint32_t region);
};

}  // namespace plankrun::runtime::create
