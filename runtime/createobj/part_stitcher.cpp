// The part stitcher and the welds: the stitcher copies the chosen part models
// into the skater's region and rebases their seam references; welding finds
// the posed vertices where two neighbouring parts meet (within 9 units on
// every axis) and ties each pair with a new stitch.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/create/custom_model_layout.h"
#include "runtime/createobj/create_obj_kit.h"
#include "runtime/mathkit/gte_register_file_view.h"

namespace plankrun::runtime::createobj {

namespace {

using core::views::half_at;
using core::views::int_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::short_at;
using core::views::word_at;
using namespace create::model;
using Gte = guest::RuntimeGteRegisterFileView;

constexpr std::uint32_t kAllocObjectStorage = 0x47FD30;  // TRG_AllocObjectStorage
constexpr std::uint32_t kAnimatedConstruct = 0x480610;   // Animated_Construct
constexpr std::uint32_t kFindRegionByName = 0x4B3230;    // PSX_FindLoadedRegionByName
constexpr std::uint32_t kSelectRegion = 0x47FE30;        // Object_SelectNamedPsxRegion
constexpr std::uint32_t kDecompressedPose = 0x430920;    // Animation_GetDecompressedPose
constexpr std::uint32_t kAnimatedStorage = 360;
// The distance between two pose records; a model's record is picked by its index in the source
// region.
constexpr std::uint32_t kPoseSize = 24;
// The limit is inclusive on both sides: a difference of 9 or -9 welds, 10 does not.
constexpr std::int32_t kWeldReach = 9;

constexpr std::uint32_t kAssertSource = 0x5267D0, kAssertDestination = 0x5267C0, kAssertMap = 0x526794;
constexpr std::uint32_t kAssertNameRegion = 0x5269A0, kAssertWeldMap = 0x5263A8;
constexpr std::uint32_t kAssertNotLoaded = 0x52698C, kAssertNoObject = 0x5269AC;

struct Point {
  std::int32_t x, y, z;
};

// The 32-bit difference, wrapping as the retail subtraction does.
bool within_reach(std::int32_t a, std::int32_t b) {
  // Signed overflow is undefined in C++, so the subtraction is done unsigned. The wrap makes the
  // two ends of the range neighbours: 2147483647 and -2147483648 differ by -1 and count as within
  // reach.
  const auto d = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
  return d <= kWeldReach && d >= -kWeldReach;
}

// The index is not checked. Callers must rule out negative values first: -1 would wrap to the word
// just before the table, which is no model address.
std::uint32_t model_of(const flat_memory::RetailMemory& memory, std::uint32_t r, std::int32_t index) {
  return word_at(memory, word_at(memory, r + region::kModelTable) + 4 * static_cast<std::uint32_t>(index));
}

}  // namespace

// The whole stitching job runs in the constructor; the only word written to the object itself here
// is its vtable.
std::uint32_t CreateObjKit::stitcher_construct(std::uint32_t stitcher, std::uint32_t source,
                                               std::uint32_t destination, std::uint32_t map) {
  set_word_at(bridge.memory, stitcher, kStitcherVtable);
  if (source == 0) bridge.services.assert_failed(kAssertSource);
  if (destination == 0) bridge.services.assert_failed(kAssertDestination);
  if (map == 0) bridge.services.assert_failed(kAssertMap);
  // The seam starts are logged from the source into scratch memory and read back by the reorder
  // step after the copy. The three calls must keep this order, and nothing between them may use
  // that scratch block.
  stitch.log_stitches(source, scratch::kSeamStarts);
  stitch.copy_models(source, destination, map);
  stitch.reorder_stitches(source, destination, scratch::kSeamStarts, map);
  return stitcher;
}

void CreateObjKit::stitcher_destruct(std::uint32_t stitcher) { set_word_at(bridge.memory, stitcher, kClassVtable); }

// Bit 0 of `flags` asks for the block to be freed as well. The address is returned in both cases,
// so after a free it must not be used to reach the object.
std::uint32_t CreateObjKit::stitcher_scalar_delete(std::uint32_t stitcher, std::uint32_t flags) {
  stitcher_destruct(stitcher);
  if ((flags & 1) != 0) operator_delete(stitcher);
  return stitcher;
}

// A temporary animated object is built only to obtain a pose of the named region, then slots 0 and
// 1 and slots 2 and 3 are welded. The destination's model table must already be filled, because
// weld_pair takes its stitch addresses from there.
void CreateObjKit::weld(std::uint32_t name_region, std::uint32_t source, std::uint32_t destination,
                        std::uint32_t map) {
  if (name_region == 0) bridge.services.assert_failed(kAssertNameRegion);
  if (source == 0) bridge.services.assert_failed(kAssertSource);
  if (destination == 0) bridge.services.assert_failed(kAssertDestination);
  if (map == 0) bridge.services.assert_failed(kAssertWeldMap);
  const std::uint32_t storage = bridge.engine_value(kAllocObjectStorage, {kAnimatedStorage});
  // The constructor runs only on real storage; a failed allocation leaves `object` at 0 and ends
  // in the early return below.
  const std::uint32_t object = storage == 0 ? 0 : bridge.thiscall_value(kAnimatedConstruct, storage);
  const std::string name = bridge.memory.cstring(name_region + region::kName, kNameLimit);
  if (static_cast<std::int32_t>(bridge.engine_value(kFindRegionByName, {name_region}, name)) == -1) {
    bridge.services.assert_failed(kAssertNotLoaded);
  }
  // Without object storage there is nothing to pose: the pairs are skipped.
  if (object == 0) {
    bridge.services.assert_failed(kAssertNoObject);
    return;
  }
  bridge.engine(kSelectRegion, {object, name_region}, name);
  weld_pair(object, source, destination, 0, 1, map);
  weld_pair(object, source, destination, 2, 3, map);
  delete_object(object);
}

// `a` and `b` are destination slots, and the map is read backwards to find the source models
// behind them. Positions are measured on the source models, while the stitches name the vertices
// of the destination copies. Vertex i must therefore be the same vertex in both.
void CreateObjKit::weld_pair(std::uint32_t object, std::uint32_t source, std::uint32_t destination, std::uint32_t a,
                             std::uint32_t b, std::uint32_t map) {
  auto& memory = bridge.memory;
  if (object == 0) bridge.services.assert_failed(kAssertNoObject);
  if (source == 0) bridge.services.assert_failed(kAssertSource);
  if (destination == 0) bridge.services.assert_failed(kAssertDestination);
  // The pose is requested before the slots are checked, so this engine call also happens for a
  // pair that is then skipped.
  const std::uint32_t pose = bridge.engine_value(kDecompressedPose, {object});
  const std::int32_t sa = stitch.map_reverse(static_cast<std::int32_t>(a), map);
  const std::int32_t sb = stitch.map_reverse(static_cast<std::int32_t>(b), map);
  // A slot that no source model went into has nothing to weld.
  if (sa < 0 || sb < 0) return;
  const std::uint32_t da = model_of(memory, destination, static_cast<std::int32_t>(a));
  const std::uint32_t db = model_of(memory, destination, static_cast<std::int32_t>(b));
  const std::uint32_t ma = model_of(memory, source, sa), mb = model_of(memory, source, sb);
  const std::uint32_t count_a = half_at(memory, ma + psx_model::kVertexCount);
  const std::uint32_t count_b = half_at(memory, mb + psx_model::kVertexCount);
  if (count_a == 0 || count_b == 0) return;

  // The posed positions of one model's vertices under its pose record.
  const Gte gte(memory);
  // Each vertex goes through the register file in guest memory: its three halves are put into the
  // input vector, rt() applies the loaded rotation and translation, and the result is read from
  // the MAC words. It must be read before the next vertex, which overwrites it.
  const auto posed = [&](std::uint32_t m, std::int32_t index, std::uint32_t count) {
    std::vector<Point> points;
    points.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      geometry.load_rotation_and_translation(pose + kPoseSize * static_cast<std::uint32_t>(index));
      const std::uint32_t vertex = m + psx_model::kVertices + psx_model::kEntrySize * i;
      for (std::uint32_t axis = 0; axis < 3; ++axis) {
        set_half_at(memory, gte.at(Gte::kVec0) + 2 * axis, half_at(memory, vertex + 2 * axis));
      }
      geometry.math.rt();
      points.push_back({int_at(memory, gte.at(Gte::kMac)), int_at(memory, gte.at(Gte::kMac) + 4),
                        int_at(memory, gte.at(Gte::kMac) + 8)});
    }
    return points;
  };
  const std::vector<Point> p = posed(ma, sa, count_a);
  const std::vector<Point> q = posed(mb, sb, count_b);
  // Normals follow the vertices in the same table with the same entry size. In a model of 40
  // vertices, the normal of vertex 3 is entry 43. This relies on normal i belonging to vertex i.
  const auto normal = [&](std::uint32_t m, std::uint32_t i) {
    return m + psx_model::kVertices + psx_model::kEntrySize * (half_at(memory, m + psx_model::kVertexCount) + i);
  };
  // Each vertex of one part is tested against each of the other, with no stop at a hit, so one
  // vertex can get several stitches.
  for (std::uint32_t i = 0; i < count_a; ++i) {
    for (std::uint32_t j = 0; j < count_b; ++j) {
      if (!within_reach(p[i].x, q[j].x) || !within_reach(p[i].y, q[j].y) || !within_reach(p[i].z, q[j].z)) continue;
      stitch.add_stitch(destination, da + psx_model::kVertices + psx_model::kEntrySize * i,
                        db + psx_model::kVertices + psx_model::kEntrySize * j, normal(da, i), normal(db, j));
    }
  }
}

}  // namespace plankrun::runtime::createobj
