// Stitch tables: seam counts, model sizes, part-map lookups, the copy of the
// chosen part models into the skater's region, the rebasing of their seam
// references and the insertion of one stitch.
#include <cstdint>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/create_stitch.h"
#include "runtime/create/custom_model_layout.h"

namespace plankrun::runtime::create {

namespace {

using core::views::byte_at;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::short_at;
using core::views::word_at;
using namespace model;
using namespace model::psx_model;

constexpr std::uint32_t kAssertCountModel = 0x526958, kAssertSizeModel = 0x526978;
constexpr std::uint32_t kAssertMap = 0x526794, kAssertNullModel = 0x526808;
constexpr std::uint32_t kAssertLogRegion = 0x526834, kAssertLogOut = 0x526814;
constexpr std::uint32_t kAssertCopySource = 0x5268B0, kAssertCopyDestination = 0x52688C;
constexpr std::uint32_t kAssertSlotTaken = 0x526874, kAssertNot19 = 0x526854;
constexpr std::uint32_t kAssertReorderDestination = 0x526934, kAssertReorderSource = 0x526910;
constexpr std::uint32_t kAssertReorderStarts = 0x5268F0, kAssertNoDestination = 0x5268D4;
constexpr std::uint32_t kAssertStitchRegion = 0x5267C0, kAssertSeam = 0x526A10, kAssertReference = 0x5269FC;
constexpr std::uint32_t kAssertSeamNormal = 0x5269E4, kAssertReferenceNormal = 0x5269D0;

std::uint32_t vertex_address(std::uint32_t model, std::uint32_t j) { return model + kVertices + kEntrySize * j; }
// Normals follow directly after the last vertex in entries of the same size, so normal j is entry
// vertex count + j. The callers here use it as the partner of vertex j.
std::uint32_t normal_address(const flat_memory::RetailMemory& memory, std::uint32_t model, std::uint32_t j) {
  return vertex_address(model, half_at(memory, model + kVertexCount) + j);
}

// The model addresses of a region's table, in model order.
std::vector<std::uint32_t> models_of(const flat_memory::RetailMemory& memory, std::uint32_t r) {
  const std::uint32_t count = half_at(memory, r + region::kModelCount);
  const std::uint32_t table = word_at(memory, r + region::kModelTable);
  std::vector<std::uint32_t> models;
  models.reserve(count);
  // Zero table words are kept, so that a position in the list is still the model number. Callers
  // must test for 0 before reading a model.
  for (std::uint32_t i = 0; i < count; ++i) models.push_back(word_at(memory, table + 4 * i));
  return models;
}

// Adds `delta` to the 16-bit x of a vertex or normal, wrapping.
void add_to_x(flat_memory::RetailMemory& memory, std::uint32_t entry, std::int32_t delta) {
  set_half_at(memory, entry, static_cast<std::uint32_t>(short_at(memory, entry) + delta));
}

}  // namespace

std::uint32_t CreateStitch::count_stitch_vertices(std::uint32_t m) {
  if (m == 0) bridge.services.assert_failed(kAssertCountModel);
  const std::uint32_t vertices = half_at(bridge.memory, m + kVertexCount);
  std::uint32_t seams = 0;
  for (std::uint32_t j = 0; j < vertices; ++j) {
    if ((byte_at(bridge.memory, vertex_address(m, j) + kPad) & kSeamVertex) != 0) ++seams;
  }
  return seams;
}

std::uint32_t CreateStitch::model_size(std::uint32_t m) {
  if (m == 0) bridge.services.assert_failed(kAssertSizeModel);
  std::uint32_t size = kVertices + kEntrySize * half_at(bridge.memory, m + kVertexCount) +
                       kEntrySize * half_at(bridge.memory, m + kNormalCount);
  const std::uint32_t faces = half_at(bridge.memory, m + kFaceCount);
  // Faces vary in length, so they have to be walked one by one. The running size is also the
  // offset of the next face, whose length field is read from there.
  for (std::uint32_t f = 0; f < faces; ++f) size += half_at(bridge.memory, m + size + kFaceLength) & kFaceLengthMask;
  return size;
}

// An entry whose stored value is -1 gives the same answer as a missing key, so models left
// unmapped by build_part_map read as absent here. With duplicate keys the first entry wins.
std::int32_t CreateStitch::map_lookup(std::int32_t key, std::uint32_t map) {
  if (map == 0) bridge.services.assert_failed(kAssertMap);
  for (std::uint32_t i = 0; i < kMapEntries; ++i) {
    if (int_at(bridge.memory, map + 8 * i) == key) return int_at(bridge.memory, map + 8 * i + 4);
  }
  return -1;
}

std::int32_t CreateStitch::map_reverse(std::int32_t value, std::uint32_t map) {
  for (std::uint32_t i = 0; i < kMapEntries; ++i) {
    if (int_at(bridge.memory, map + 8 * i + 4) == value) return int_at(bridge.memory, map + 8 * i);
  }
  return -1;
}

std::uint32_t CreateStitch::map_has(std::int32_t key, std::uint32_t map) { return map_lookup(key, map) != -1 ? 1 : 0; }

std::vector<std::uint32_t> CreateStitch::stitch_log(std::uint32_t r) {
  std::vector<std::uint32_t> starts;
  std::uint32_t total = 0;
  for (const std::uint32_t m : models_of(bridge.memory, r)) {
    // The total is stored before the model's own seams are added. Models with 2, 0 and 3 seams
    // give starts 0, 2, 2; the final total of 5 is not stored.
    starts.push_back(total);
    if (m == 0) {
      // An empty slot holds no seams.
      bridge.services.assert_failed(kAssertNullModel);
      // The start was already pushed, so a null model still takes one word and later models keep
      // their index.
      continue;
    }
    total += count_stitch_vertices(m);
  }
  return starts;
}

// Writes one word for each model in the region's count, so the buffer at `out` must have room for
// that many.
void CreateStitch::log_stitches(std::uint32_t r, std::uint32_t out) {
  if (r == 0) bridge.services.assert_failed(kAssertLogRegion);
  if (out == 0) bridge.services.assert_failed(kAssertLogOut);
  const std::vector<std::uint32_t> starts = stitch_log(r);
  for (std::uint32_t i = 0; i < starts.size(); ++i) set_word_at(bridge.memory, out + 4 * i, starts[i]);
}

void CreateStitch::copy_models(std::uint32_t source, std::uint32_t destination, std::uint32_t map) {
  if (source == 0) bridge.services.assert_failed(kAssertCopySource);
  if (destination == 0) bridge.services.assert_failed(kAssertCopyDestination);
  if (map == 0) bridge.services.assert_failed(kAssertMap);
  // The count restarts at 0 and goes up with each filled slot below.
  set_half_at(bridge.memory, destination + region::kModelCount, 0);
  const std::uint32_t slots = word_at(bridge.memory, destination + region::kModelTable);
  // Goes over all 19 table words whatever the old model count was, so the destination table must
  // be that long and hold either 0 or an owned block in each word.
  for (std::uint32_t d = 0; d < kPartSlots; ++d) {
    const std::uint32_t block = word_at(bridge.memory, slots + 4 * d);
    if (block == 0) continue;
    bridge.services.note("mem_delete", {block}, {});
    set_word_at(bridge.memory, slots + 4 * d, 0);
  }
  const std::vector<std::uint32_t> models = models_of(bridge.memory, source);
  for (std::uint32_t i = 0; i < models.size(); ++i) {
    const std::uint32_t m = models[i];
    if (m == 0) {
      bridge.services.assert_failed(kAssertNullModel);
      continue;
    }
    if ((byte_at(bridge.memory, m + kFlags) & kHidden) != 0) continue;
    // The map is keyed by the model's position in the source table, which is why null and hidden
    // models must still advance i.
    const std::int32_t d = map_lookup(static_cast<std::int32_t>(i), map);
    // A chosen model without one of the 19 destination slots has nowhere to go.
    if (d < 0 || d >= static_cast<std::int32_t>(kPartSlots)) continue;
    const std::uint32_t size = model_size(m);
    const std::uint32_t slot = slots + 4 * static_cast<std::uint32_t>(d);
    // Two models can map to one slot, since classify gives parts with the same fixed name the same
    // number.
    if (word_at(bridge.memory, slot) != 0) bridge.services.assert_failed(kAssertSlotTaken);
    bridge.services.note("alloc", {size, 0, 1, 0}, {});
    // The new block's address is read back from the service after the request is noted, with 0 as
    // the fallback. On 0 the slot stays empty and the copy is skipped.
    const std::uint32_t block = bridge.services.value("alloc", 0);
    set_word_at(bridge.memory, slot, block);
    if (block != 0) bridge.memory.copy(block, m, size);
    set_half_at(bridge.memory, destination + region::kModelCount,
                half_at(bridge.memory, destination + region::kModelCount) + 1);
  }
  // Later routines visit only as many table words as this count says. With 18 models copied and
  // slot 5 empty, slot 18 would not be visited, so anything but 19 is reported.
  if (half_at(bridge.memory, destination + region::kModelCount) != kPartSlots) {
    bridge.services.assert_failed(kAssertNot19);
  }
}

// Expects copy_models to have filled the destination already: the copied references still carry
// source seam numbers. `starts` is the source's table in the form log_stitches writes. Each
// reference is moved to the new start of the model that holds its seam, keeping its offset within
// that model.
void CreateStitch::reorder_stitches(std::uint32_t source, std::uint32_t destination, std::uint32_t starts,
                                    std::uint32_t map) {
  if (destination == 0) bridge.services.assert_failed(kAssertReorderDestination);
  if (source == 0) bridge.services.assert_failed(kAssertReorderSource);
  if (starts == 0) bridge.services.assert_failed(kAssertReorderStarts);
  const std::vector<std::uint32_t> new_starts = stitch_log(destination);
  const std::uint32_t source_models = half_at(bridge.memory, source + region::kModelCount);
  for (const std::uint32_t m : models_of(bridge.memory, destination)) {
    if (m == 0) {
      bridge.services.assert_failed(kAssertNullModel);
      continue;
    }
    const std::uint32_t vertices = half_at(bridge.memory, m + kVertexCount);
    for (std::uint32_t j = 0; j < vertices; ++j) {
      const std::uint32_t vertex = vertex_address(m, j);
      // Only references store a seam index in x. For other vertices x is a real coordinate and
      // must not be shifted.
      if ((byte_at(bridge.memory, vertex + kPad) & kSeamReference) == 0) continue;
      const std::int32_t index = short_at(bridge.memory, vertex) >> 3;
      // The source model holding the seam: the last one whose start is not past it.
      std::uint32_t holder = 0;
      for (std::uint32_t l = 0; l < source_models; ++l) {
        // The search may stop only at a holder that has a map value. An unmapped holder is passed
        // over for the next model even when that model's start is beyond the index. Models with
        // equal starts resolve to the last: with starts 0, 2, 2 and all mapped, index 2 ends at
        // model 2 and index 1 at model 0.
        if (map_lookup(static_cast<std::int32_t>(holder), map) != -1 &&
            static_cast<std::int32_t>(word_at(bridge.memory, starts + 4 * l)) > index) {
          break;
        }
        holder = l;
      }
      const std::int32_t d = map_lookup(static_cast<std::int32_t>(holder), map);
      if (d < 0 || static_cast<std::uint32_t>(d) >= new_starts.size()) {
        // No destination numbering for that seam: the reference keeps its value.
        bridge.services.assert_failed(kAssertNoDestination);
        continue;
      }
      // The factor 8 matches the index being kept above the low three bits of x. Seam 5 in a model
      // whose start goes from 4 to 10 gets a delta of 48, so x goes from 40 to 88, which is seam
      // 11.
      const std::int32_t delta = static_cast<std::int16_t>(
          8 * (static_cast<std::int32_t>(new_starts[static_cast<std::uint32_t>(d)]) -
               static_cast<std::int32_t>(word_at(bridge.memory, starts + 4 * holder))));
      add_to_x(bridge.memory, vertex, delta);
      // The normal stores the same seam index as its vertex, so both must move by the same amount.
      add_to_x(bridge.memory, normal_address(bridge.memory, m, j), delta);
    }
  }
}

void CreateStitch::add_stitch(std::uint32_t r, std::uint32_t seam, std::uint32_t reference,
                              std::uint32_t seam_normal, std::uint32_t reference_normal) {
  if (r == 0) bridge.services.assert_failed(kAssertStitchRegion);
  if (seam == 0) bridge.services.assert_failed(kAssertSeam);
  if (reference == 0) bridge.services.assert_failed(kAssertReference);
  if (seam_normal == 0) bridge.services.assert_failed(kAssertSeamNormal);
  if (reference_normal == 0) bridge.services.assert_failed(kAssertReferenceNormal);
  // A vertex that is already a seam has its number, so nothing is renumbered. The loop then only
  // finds that number for the new reference.
  const bool already_seam = (byte_at(bridge.memory, seam + kPad) & kSeamVertex) != 0;
  std::uint32_t seams_before = 0;
  bool passed = false;
  for (const std::uint32_t m : models_of(bridge.memory, r)) {
    if (m == 0) continue;  // an empty slot has no vertices
    const std::uint32_t vertices = half_at(bridge.memory, m + kVertexCount);
    for (std::uint32_t j = 0; j < vertices; ++j) {
      const std::uint32_t vertex = vertex_address(m, j);
      // Set before the flag test, so that a seam vertex that was already flagged does not count
      // itself among the seams before it.
      if (vertex == seam) passed = true;
      const std::uint32_t pad = byte_at(bridge.memory, vertex + kPad);
      // A vertex with both flags is treated as a seam here, and its x is not shifted.
      if ((pad & kSeamVertex) != 0) {
        if (!passed) ++seams_before;
      } else if ((pad & kSeamReference) != 0 && !already_seam &&
                 (short_at(bridge.memory, vertex) >> 3) >= static_cast<std::int32_t>(seams_before)) {
        // Adding 8 raises the stored index by one, making room for the new seam. Past a seam with
        // 3 seams before it, a reference to index 3 moves to 4, while one to index 2 stays.
        add_to_x(bridge.memory, vertex, 8);
        add_to_x(bridge.memory, normal_address(bridge.memory, m, j), 8);
      }
    }
  }
  // With 3 seams before it the seam gets number 3, stored as 24, which reads back as 24 >> 3.
  const std::uint32_t index = 8 * seams_before;
  // The flags are set only after the loop, so the new seam is not counted and the new reference is
  // not shifted along with the old ones. The other pad bits are kept.
  set_byte_at(bridge.memory, seam + kPad, byte_at(bridge.memory, seam + kPad) | kSeamVertex);
  set_byte_at(bridge.memory, reference + kPad, byte_at(bridge.memory, reference + kPad) | kSeamReference);
  // The reference takes its position from the seam, so y and z carry nothing and are cleared,
  // while x becomes the index.
  set_half_at(bridge.memory, reference + 2, 0);
  set_half_at(bridge.memory, reference, index);
  set_half_at(bridge.memory, reference + 4, 0);
  // The normals get the same flags and index as their vertices, which reorder_stitches relies on
  // when it shifts both together.
  set_byte_at(bridge.memory, seam_normal + kPad, byte_at(bridge.memory, seam_normal + kPad) | kSeamVertex);
  set_byte_at(bridge.memory, reference_normal + kPad,
              byte_at(bridge.memory, reference_normal + kPad) | kSeamReference);
  set_half_at(bridge.memory, reference_normal + 2, 0);
  set_half_at(bridge.memory, reference_normal + 4, 0);
  set_half_at(bridge.memory, reference_normal, index);
}

}  // namespace plankrun::runtime::create
