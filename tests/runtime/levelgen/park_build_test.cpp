// A 4 x 4 park built end to end by retail address, for editing and for
// play, on synthetic theme and world regions laid in the arena: the floor
// table, the piece and floor objects, gap members and starts, hidden faces,
// the model data, the zone packet and the park image, and for play the rails
// and the trigger image. Every stage runs its own native; the checks go
// field by field through the image, its model table, the zone packet and
// the trigger image.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "tests/support/park_regions.h"

namespace plankrun::testing {
namespace {

namespace G = runtime::genobjs::layout;
namespace L = runtime::levelgen::layout;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kFinalize = 0x43D400, kBuildNodes = 0x43E980;
constexpr std::uint32_t kRegionWord = 0x5613BC;
// The stages of a build and the trigger writer routines, run by their natives.
constexpr std::uint32_t kStages[] = {0x43A3E0, 0x43AB00, 0x43B080, 0x43B0F0, 0x43B410, 0x440920, 0x4409E0,
                                     0x43E2D0, 0x43E7C0, 0x4E3CE0, 0x466B70, 0x4C8870, 0x4C8A20, 0x4C8A80,
                                     0x4C8C30, 0x4C8CD0, 0x4C8DA0, 0x4C8BD0, 0x4C8810};
// The trigger writer classes' virtual tables: scalar delete, size, write.
constexpr std::pair<std::uint32_t, std::array<std::uint32_t, 3>> kVtables[] = {
    {0x5198A0, {0x4C88C0, 0x4C8810, 0x4C88F0}}, {0x5198AC, {0x4C8A50, 0x4C8810, 0x4C8AB0}},
    {0x5198B8, {0x4C8BF0, 0x4C8810, 0x4C8C20}}, {0x5198C4, {0x4C8C60, 0x4C8810, 0x4C8C90}},
    {0x5198D0, {0x4C8D00, 0x4C8810, 0x4C8D30}}, {0x5198DC, {0x4C8DD0, 0x4C8810, 0x4C8E00}}};
constexpr std::uint32_t kRamp = 3, kStart = 84;
constexpr std::uint32_t kParkIndex = 0;  // the first free region record
constexpr int kRestartNode = 8, kEndNode = 255;

class ParkBuild : public ParkRegions {
 protected:
  void build(bool play) {
    park(4, 4, play);
    put_u32(L::kStartPiece, kStart);
    piece_model(kRamp, 2);
    piece_model(kStart, 1);
    put_u32(record + L::kInputModelCount, 90);
    source = lay_region(2, "SkEd1", {{}, 100, 90, {1}}, 0x40);
    world = lay_region(3, "SkEd1_W1", {{{36, 4}, {44, 6}}, 0, 0, {7, 0xFFFF}}, 0x60);
    put_u32(record + L::kSourceRegion, 2);
    put_u32(record + L::kWorldRegion, 3);
    a.put_text(record + L::kSourceName, "SkEd1");
    // A ramp at (0, 0), a start at (3, 0), a ramp turned at (1, 2), and a
    // gap between the ramps.
    stack_at(0, 0, {{static_cast<int>(kRamp), 0}});
    stack_at(3, 0, {{static_cast<int>(kStart), 0}});
    stack_at(1, 2, {{static_cast<int>(kRamp), 1}});
    lay_bytes(gap(0), {0, 1, 0, 0, 0, 2, 3, 1, 0, 0, 0, 0, 7});
    for (const auto& [table, slots] : kVtables) {
      for (std::uint32_t s = 0; s < 3; ++s) {
        put_u32(table + 4 * s, slots[s]);
        run_natives.insert(slots[s]);
      }
    }
    run_natives.insert(std::begin(kStages), std::end(kStages));
    forget_calls();
    image = call_member(kFinalize, record, kRegionWord, 1);
    if (play) call_member(kBuildNodes, record);
  }
  // A piece model of `columns` x 1 cells whose model data holds one face of four vertices.
  void piece_model(std::uint32_t id, int columns) {
    model(id, {columns, 1, 1});
    const std::uint32_t data = block(G::kModelHeaderBytes + 5 * G::kVertexBytes + G::kFaceBytes, 0);
    a.put_i16s(data, {0, 4, 1, 1});
    a.put_i16s(data + G::kModelMaxX, {170 * columns, -170 * columns, 0, -170, 170, -170, 0, -1});
    for (std::uint32_t v = 0; v < 4; ++v) {
      a.put_i16s(data + G::kModelHeaderBytes + G::kVertexBytes * v,
                 {v % 2 == 0 ? -170 * columns : 170 * columns, -170, v < 2 ? 170 : -170});
    }
    a.put_i16s(data + G::kModelHeaderBytes + 4 * G::kVertexBytes, {0, -4096, 0});
    const std::uint32_t face = data + G::kModelHeaderBytes + 5 * G::kVertexBytes;
    a.put_i16s(face, {0, G::kFaceBytes});
    lay_bytes(face + G::kFaceIndices, {0, 1, 2, 3});
    put_u32(model_at(id) + G::kInData, data);
  }

  Words list(std::uint32_t head, std::uint32_t next) const {
    Words out;
    for (std::uint32_t o = u32(record + head); o != 0 && out.size() < 500; o = u32(o + next)) out.push_back(o);
    return out;
  }

  // The image, its model table and model data, its chunk list with the zone
  // packet, its trailing tables and the region record, for either build.
  void check_image(bool play) {
    ASSERT_NE(image, 0u);
    Words outputs = list(L::kPieceList, G::kObjNext);
    const Words floors = list(L::kFloorList, G::kObjNext), starts = list(L::kStartList, L::kStartNext),
                gaps = list(L::kGapList, L::kGapMemberNext);
    ASSERT_EQ(outputs.size(), 3u);
    ASSERT_FALSE(floors.empty());
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(gaps.size(), 2u);
    outputs.insert(outputs.end(), floors.begin(), floors.end());
    const auto p = static_cast<std::uint32_t>(outputs.size());
    const std::uint32_t n = p + 2 + 1 + 2;
    EXPECT_EQ((Words{u32(image), u32(image + 8), u32(image + 12 + 36 * n), u32(L::kObjectTotal), u32(L::kOutputModelTotal)}),
              (Words{0x20004, n, n, n, p}));

    // Model table: each object's model data where the one before it ends.
    const std::uint32_t table = image + 16 + 36 * n;
    Words sizes;
    for (const std::uint32_t o : outputs) sizes.push_back(a.get<std::uint16_t>(o + G::kObjDataSize));
    sizes.insert(sizes.end(), {36, 44, 84, 2148, 2148});
    std::uint32_t at = table + 4 * n;
    for (std::uint32_t i = 0; i < n; ++i) {
      EXPECT_EQ(u32(table + 4 * i), at) << "model " << i;
      at += sizes[i];
    }
    EXPECT_EQ(image + u32(image + 4), at);
    std::uint32_t faces = 4 + 6;
    for (std::uint32_t i = 0; i < p; ++i) {
      const std::uint32_t o = outputs[i], data = u32(table + 4 * i);
      EXPECT_EQ(u32(o + G::kObjModelData), data) << "model " << i;
      EXPECT_EQ((Words{a.get<std::uint16_t>(data + 2), a.get<std::uint16_t>(data + 4), a.get<std::uint16_t>(data + 6)}),
                (Words{a.get<std::uint16_t>(o + G::kObjVertices), a.get<std::uint16_t>(o + G::kObjNormals),
                       a.get<std::uint16_t>(o + G::kObjFaces)}))
          << "model " << i;
      faces += a.get<std::uint16_t>(o + G::kObjFaces);
    }
    EXPECT_EQ(sizes[0], G::kModelHeaderBytes + 5 * G::kVertexBytes + G::kFaceBytes);  // the ramp keeps its face
    EXPECT_EQ(u32(L::kFaceTotal), faces);
    EXPECT_EQ(a.memory.bytes(u32(table + 4 * p), 36), a.memory.bytes(world.models[0], 36));
    EXPECT_EQ(a.memory.bytes(u32(table + 4 * (p + 1)), 44), a.memory.bytes(world.models[1], 44));
    EXPECT_EQ(a.get<std::uint16_t>(u32(table + 4 * (p + 2))), G::kMarkerFlags);

    // Zone packet: the bounds of a 1360-unit square about the park, 20 x 20
    // cells; while editing every cell is empty.
    const std::uint32_t zone = at;
    EXPECT_EQ((std::vector<int>{a.i32(zone), a.i32(zone + 8), a.i32(zone + 12), a.i32(zone + 16), a.i32(zone + 20),
                                a.get<std::uint16_t>(zone + 24), a.get<std::uint16_t>(zone + 26)}),
              (std::vector<int>{10, -680 * 4096, -680 * 4096, 680 * 4096, 680 * 4096, 20, 20}));
    std::uint32_t cell = zone + 28, entries = 0;
    std::vector<int> covered(n, 0);
    for (std::uint32_t k = 0; k < 400; ++k) {
      const std::uint32_t count = u32(cell + 8);
      for (std::uint32_t e = 0; e < count; ++e) {
        const std::uint32_t index = u32(cell + 12 + 4 * e);
        ASSERT_LT(index, n) << "cell " << k;
        ++covered[index];
      }
      EXPECT_EQ(u32(cell + 12 + 4 * count), 0u) << "cell " << k;
      entries += count;
      cell += 16 + 4 * count;
    }
    const std::uint32_t zone_bytes = 6428 + 4 * entries;
    EXPECT_EQ(u32(zone + 4), zone_bytes - 8);
    EXPECT_EQ(u32(record + L::kZoneWordA), zone_bytes);
    if (play) {
      // Indexes agree with the object order: the ramp at (0, 0) (2 x 1
      // cells) is object 0 and covers 11 x 7 cells, the start record (two
      // cells a side at (3, 0)) covers 6 x 12.
      EXPECT_EQ(covered[0], 77);
      EXPECT_EQ(covered[p + 2], 72);
    } else {
      EXPECT_EQ(entries, 0u);
    }
    EXPECT_EQ(engine_calls(0x4667E0), (std::vector<Words>{{0, zone + 8}}));

    // End tag and trailing tables.
    EXPECT_EQ(u32(zone + zone_bytes), 0xFFFFFFFFu);
    const std::uint32_t c = zone + zone_bytes + 4;
    for (std::uint32_t i = 0; i < n; ++i) EXPECT_EQ(u32(c + 4 * i), i + 1);
    EXPECT_EQ((Words{u32(c + 4 * n), u32(c + 4 * n + 4), u32(c + 4 * n + 8), u32(c + 4 * n + 12)}),
              (Words{3, source.materials[0], world.materials[0], world.materials[1]}));

    // The region and its records.
    const std::uint32_t region = region_record(kParkIndex), records = u32(region + 16);
    EXPECT_EQ(text_at(region), "edit");
    EXPECT_EQ((Words{u32(region + 12), u32(region + 20), u32(region + 24), u32(0x537C80), u32(0x56DB28)}),
              (Words{c, table, image, kParkIndex, records}));
    for (std::uint32_t i = 0; i < n; ++i) EXPECT_EQ(a.get<std::uint16_t>(records + 76 * i + 26), i);
    EXPECT_EQ(u32(records + 76 * (p + 2) + 32), 0u);  // the chain breaks before the gap members
    EXPECT_EQ(u32(gaps[0] + 20), records + 76 * (p + 3));
  }

  std::uint32_t image = 0;
  LaidRegion source, world;
};

TEST_F(ParkBuild, AnEditingBuildLaysOutAnImageWithAnEmptyZone) {
  build(false);
  check_image(false);
  EXPECT_EQ(u32(record + L::kSourceRegion), 2u);
  EXPECT_EQ(u32(L::kTrgBlock), 0u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(ParkBuild, APlayBuildFillsTheZoneAndWritesTheTriggerImage) {
  build(true);
  check_image(true);
  EXPECT_EQ(u32(record + L::kSourceRegion), 0xFFFFFFFFu);
  // Trigger image: two restart nodes at the park centre, a command per
  // piece, per gap member and per start record, and the end.
  const std::uint32_t trg = u32(L::kTrgBlock);
  ASSERT_NE(trg, 0u);
  const std::uint32_t count = a.get<std::uint16_t>(trg + 8);
  EXPECT_EQ((Words{u32(trg), u32(trg + 4), count, u32(L::kTrgNodeTable), u32(L::kTrgNodeCount)}),
            (Words{0x4752545F, 2, 2 + 3 + 2 + 1 + 1, trg + 12, count}));
  std::vector<int> types;
  std::uint32_t previous = trg + 12 + 4 * count;
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t form = u32(trg + 12 + 4 * k);
    EXPECT_GE(form, previous) << "node " << k;
    previous = form;
    types.push_back(a.i16(form));
  }
  EXPECT_EQ((std::vector<int>{types[0], types[1], types.back()}), (std::vector<int>{kRestartNode, kRestartNode, kEndNode}));
  // The forms follow each other from the end of the table: the commands of
  // the three pieces (12 bytes declared each), the two gap members (22) and
  // the start record (16), then the end; a form written at an address that
  // is not word-aligned takes 2 bytes less. The block has room for every
  // record's declared size: 38 for a restart node.
  const Words declared = {12, 12, 12, 22, 22, 16};
  EXPECT_EQ(u32(trg + 12), trg + 12 + 4 * count);
  for (std::uint32_t k = 2; k + 1 < count; ++k) {
    const std::uint32_t step = u32(trg + 16 + 4 * k) - u32(trg + 12 + 4 * k);
    EXPECT_TRUE(step == declared[k - 2] || step + 2 == declared[k - 2]) << "node " << k << ": " << step;
  }
  const std::vector<Words> allocs = args_of("alloc");
  EXPECT_EQ(std::count(allocs.begin(), allocs.end(), Words{12 + 4 * count + 2 * 38 + 3 * 12 + 2 * 22 + 16 + 2, 1, 1, 0}),
            1);
  EXPECT_TRUE(assertions().empty());
}

}  // namespace
}  // namespace plankrun::testing
