// The park region built from the grid, by retail address: the region slot
// and its grey colour table, the park image field by field (header, model
// table, model data in object order, chunk list, model keys and scene
// materials), the object records and their chain, the environment slots, the
// editing and play builds, a second build into the same region, the parks
// that cannot be built, and the destruction of object records. The other
// stages of park generation are scripted at their retail addresses.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/bridge/retail_checks.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"
#include "tests/support/park_regions.h"

namespace plankrun::testing {
namespace {

namespace G = runtime::genobjs::layout;
namespace L = runtime::levelgen::layout;
using Words = std::vector<std::uint32_t>;
using runtime::pcplatform::engine_service_name;

constexpr std::uint32_t kPlace = 0x43C770, kFinalize = 0x43D400, kDestroy = 0x43E080;
constexpr std::uint32_t kFloorTable = 0x43A3E0, kPieceObjects = 0x43AB00, kPrune = 0x43B080, kNeighbours = 0x43B0F0,
                        kFloorObjects = 0x43B410, kDataSize = 0x440920, kCreateData = 0x4409E0,
                        kZonePacket = 0x43E2D0, kRails = 0x43E7C0, kTrailing = 0x4B20F0, kClearRegion = 0x4B32F0,
                        kLoadBlockmap = 0x4667E0, kClearNamed = 0x4B3270;
constexpr std::uint32_t kRegionWord = 0x5613BC;
constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu;
constexpr std::uint32_t kPlain = 8, kStart = 84;
// A packet with no entries takes 28 bytes of header plus 16 for each of 20 x 20 cells, 28 + 6400 =
// 6428. Three 4-byte entries on top give the 6440 bytes that the scripted packet routine answers.
constexpr std::uint32_t kZoneBytes = 6428 + 4 * 3;
constexpr std::uint32_t kParkIndex = 1;  // region 0 is taken; 1 is the first free record
// Pieces and the floor object differ in size, so a wrong object order would shift the model table
// entries that the tests compare.
constexpr std::uint32_t kPieceBytes = 100, kFloorBytes = 120, kPieceFaces = 3;

// Fixture that lays a small park, a source region and a world region in emulated memory and calls
// the finalizer by address. The scripted stages answer with fixed sizes and leave marks in the
// image, so a test can tell from the bytes which call wrote them. Tests first place pieces and lay
// the floor and gap, then call finalize(), and read the results through the record, the region
// record and the globals.
class RegionFinalize : public ParkRegions {
 protected:
  RegionFinalize() {
    park(4, 4, false);
    put_u32(L::kStartPiece, kStart);
    model(kPlain, {1, 1, 1});
    model(kStart, {1, 1, 1});
    put_u32(record + L::kInputModelCount, 3);
    // A region record counts as free while the first byte of its name is 0, so naming record 0
    // makes the build take record 1.
    a.put_text(region_record(0), "skater");
    source = lay_region(2, "theme", {{}, 100, 3, {5, 0xFFFF}}, 0x40);
    world = lay_region(3, "world", {{{40, 7}, {60, 9}}, 0, 0, {2}}, 0x60);
    put_u32(record + L::kSourceRegion, 2);
    put_u32(record + L::kWorldRegion, 3);
    a.put_text(record + L::kSourceName, "theme");
    // Runs on the calls the build makes to other routines. A routine not named here is only
    // recorded, which is why the floor object has to be laid by hand.
    script = [this](const SeenCall& seen) {
      if (seen.name == engine_service_name(kDataSize)) {
        // Without lay_floor() the member floor is 0, so no real object matches it and each one
        // gets the piece size. Size and face count go into the object as well as the size into the
        // answer.
        const std::uint32_t o = seen.args.at(0);
        const std::uint32_t size = o == floor ? kFloorBytes : kPieceBytes;
        a.put<std::uint16_t>(o + G::kObjDataSize, static_cast<std::uint16_t>(size));
        a.put<std::uint16_t>(o + G::kObjFaces, static_cast<std::uint16_t>(kPieceFaces));
        a.host.answers[seen.name] = size;
      } else if (seen.name == engine_service_name(kCreateData)) {
        put_u32(seen.args.at(1), seen.args.at(0));      // the object the data was made for
        put_u32(seen.args.at(1) + 4, seen.args.at(2));  // and its drop flag
      } else if (seen.name == engine_service_name(kZonePacket)) {
        // The packet routine is called twice: once to count, with a packet address of 0, and once
        // to write. Only the writing call may touch memory, and both answer the same size, since
        // the image is allocated from the first answer.
        if (seen.args.at(2) == 0) put_u32(seen.args.at(1), 0x20E0E);
        a.host.answers[seen.name] = zone_bytes;
      }
    };
  }

  std::uint32_t place(int x, int z, std::uint32_t piece) {
    call(kPlace, record, x, z, 0, 0, piece);
    // The new piece is found as the last entry of the piece list, so this relies on placing at the
    // tail and on the list not being empty.
    std::uint32_t o = u32(record + L::kPieceList);
    while (u32(o + G::kObjNext) != 0) o = u32(o + G::kObjNext);
    return o;
  }
  // A floor object on the floor list, as the floor builder leaves one.
  void lay_floor() {
    floor = block(G::kPieceObjectBytes, 0);
    put_u32(floor + G::kObjInModel, model_at(kPlain));
    a.put_i16s(floor + G::kObjWorldX, {-510, 0, 170});
    // The block is filled with zeros, so the object's next link already ends the list.
    put_u32(record + L::kFloorList, floor);
  }
  // A complete gap between two cells of layer 0.
  void lay_gap(std::uint32_t n, std::array<int, 2> end0, std::array<int, 2> end1) {
    // The ends are stored by coordinate, not by point: (0, 0) and (2, 3) become 0, 2 in the first
    // two values and 0, 3 in the fifth and sixth.
    lay_bytes(gap(n), {end0[0], end1[0], 0, 0, end0[1], end1[1], 3, 1, 0, 0, 0, 0, 7});
  }
  // Pieces at (0, 0) and (2, 3), a start at (3, 0), a floor object and a
  // gap between the two pieces: 4 output models, 2 world objects, 1 start
  // and 2 gap members.
  void lay_park() {
    // Placing order fixes the object indexes 0 to 2, and the floor object follows as 3. The start
    // piece is an ordinary output at index 1 and also yields a separate start object at index 6.
    pieces = {place(0, 0, kPlain), place(3, 0, kStart), place(2, 3, kPlain)};
    lay_floor();
    lay_gap(0, {0, 0}, {2, 3});
  }
  std::uint32_t finalize(std::uint32_t build_pieces = 1) {
    // Earlier calls are dropped first, so the call lists a test reads afterwards belong to this
    // build alone.
    forget_calls();
    return call_member(kFinalize, record, kRegionWord, build_pieces);
  }
  std::uint32_t park_region() const { return region_record(kParkIndex); }
  // The names of the calls made by retail address, in order.
  std::vector<std::string> by_address() const {
    std::vector<std::string> out;
    for (const std::string& name : call_names()) {
      // Calls such as "alloc" carry no address-based name and are left out, which keeps the
      // expected stage lists free of heap traffic.
      if (name.rfind("engine_", 0) == 0) out.push_back(name);
    }
    return out;
  }
  // Turns addresses into the names used by the call log, so an expected order can be written with
  // the constants above.
  static std::vector<std::string> names(const Words& addresses) {
    std::vector<std::string> out;
    for (const std::uint32_t address : addresses) out.push_back(engine_service_name(address));
    return out;
  }
  std::vector<std::uint8_t> bytes(std::uint32_t at, std::uint32_t n) const { return a.memory.bytes(at, n); }

  std::uint32_t floor = 0;
  std::uint32_t zone_bytes = kZoneBytes;
  Words pieces;
  LaidRegion source, world;
};

// The last number in each row matches the arguments passed after the object: the region word and
// the build flag for the finalizer, the flags for the destroyer.
TEST(RegionFinalizeNatives, EveryRoutineAnswersAtItsRetailAddress) {
  expect_native_rows({{0x43D400, "LevelGen_FinalizeRuntimeRegion", 2, 2},
                      {0x43E080, "PSX_DestroyObjectRecordArray", 2, 1}});
}

// Nine objects run through every table in one order: 0 to 2 pieces, 3 floor, 4 and 5 world
// objects, 6 the start, 7 and 8 the gap members. The checks below index the model table, the keys
// and the records by that order.
TEST_F(RegionFinalize, AnEditingBuildLaysOutTheImageInObjectOrder) {
  lay_park();
  const std::uint32_t image = finalize();
  const Words members = {u32(record + L::kGapList), u32(u32(record + L::kGapList) + G::kGapNext)};
  const std::uint32_t start = u32(record + L::kStartList);
  ASSERT_NE(image, 0u);
  // Model data in bytes: three pieces 300, floor 120, world models 40 + 60, start marker 84, two
  // gap markers 4296, so t = 4900.
  constexpr std::uint32_t n = 9, t = 3 * kPieceBytes + kFloorBytes + 100 + 84 + 2 * 2148;

  // The stages in their order, each with the record.
  const std::uint32_t zone = image + 16 + 40 * n + t;
  // All measuring comes before any writing: four size calls, the counting packet call and the
  // lookup of both trailing tables precede the clearing of the region. A park refused while
  // measuring therefore leaves the old region alone.
  EXPECT_EQ(by_address(), names({kFloorTable, kPieceObjects, kPrune, kNeighbours, kFloorObjects, kDataSize, kDataSize,
                                 kDataSize, kDataSize, kZonePacket, kTrailing, kTrailing, kClearRegion, kCreateData,
                                 kCreateData, kCreateData, kCreateData, kZonePacket, kLoadBlockmap}));
  // Arguments are the record, the packet address, the count-only flag and the editing flag. The
  // second call writes straight into the image, at the start of the chunk list.
  EXPECT_EQ(engine_calls(kZonePacket), (std::vector<Words>{{record, 0, 1, 1}, {record, zone, 0, 1}}));
  // The loader is handed the packet past its first two words, the second of which holds the size
  // without them.
  EXPECT_EQ(engine_calls(kLoadBlockmap), (std::vector<Words>{{0, zone + 8}}));
  EXPECT_EQ(engine_calls(kClearRegion), (std::vector<Words>{{kParkIndex, 0, 0}}));
  EXPECT_EQ(engine_calls(kDataSize).front(), (Words{pieces[0], 0}));
  const std::vector<Words> allocs = args_of("alloc");
  // One allocation holds the whole image: 16 + 40 * 9 for header and tables, 4900 of model data,
  // 6440 of packet, a 4-byte terminator, 9 keys, the material count and 3 material words, 11772
  // bytes in all.
  EXPECT_EQ(std::count(allocs.begin(), allocs.end(), Words{t + kZoneBytes + 44 * n + 4 * 3 + 24, 1, 1, 0}), 1);
  // Nine 76-byte records with a count word in front, 688 bytes.
  EXPECT_EQ(std::count(allocs.begin(), allocs.end(), Words{76 * n + 4, 0, 1, 0}), 1);

  // Counts.
  EXPECT_EQ((Words{u32(L::kObjectTotal), u32(record + L::kLevelObjectCount), u32(L::kOutputModelTotal),
                   u32(record + L::kPieceObjectCount), u32(record + L::kWorldObjectCount),
                   u32(record + L::kStartCount), u32(record + L::kGapMemberCount)}),
            (Words{n, n, 4, 4, 2, 1, 2}));
  // Four outputs of 3 faces plus the world models' 7 and 9 make 28; the start and gap markers add
  // none.
  EXPECT_EQ(u32(L::kFaceTotal), 4 * kPieceFaces + 7 + 9);

  // Header, model table and model data.
  EXPECT_EQ((Words{u32(image), u32(image + 4), u32(image + 8), u32(image + 12 + 36 * n)}),
            (Words{0x20004, 16 + 40 * n + t, n, n}));
  // For nine objects the table starts at image + 340 and the model data at image + 376, directly
  // behind the last entry.
  const std::uint32_t table = image + 16 + 36 * n, d = table + 4 * n;
  // Each entry is the previous one plus that model's size, so 300 + 120 gives 420 for the first
  // world model and 520 + 84 gives 604 for the first gap marker. Entries are absolute addresses,
  // not offsets into the image.
  const Words entries = {d, d + 100, d + 200, d + 300, d + 420, d + 460, d + 520, d + 604, d + 604 + 2148};
  for (std::uint32_t i = 0; i < n; ++i) EXPECT_EQ(u32(table + 4 * i), entries[i]) << "model " << i;
  const Words outputs = {pieces[0], pieces[1], pieces[2], floor};
  // The script wrote the object's address and the drop flag into the first two words, so this
  // proves that each output was built in its own slot and with nothing dropped.
  for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ((Words{u32(entries[i]), u32(entries[i] + 4)}), (Words{outputs[i], 0}));
  EXPECT_EQ(bytes(entries[4], 40), bytes(world.models[0], 40));
  EXPECT_EQ(bytes(entries[5], 60), bytes(world.models[1], 60));
  EXPECT_EQ(a.get<std::uint16_t>(entries[6]), G::kMarkerFlags);
  EXPECT_EQ((Words{a.get<std::uint16_t>(entries[7]), a.get<std::uint16_t>(entries[8])}), (Words{0x438, 0x438}));

  // Chunk list and trailing tables: keys, then the source's and the world's
  // materials, each used once more unless it is not counted.
  EXPECT_EQ(u32(zone), 0x20E0Eu);
  // A word of all ones ends the chunk list, and the trailing tables start right behind it.
  EXPECT_EQ(u32(zone + kZoneBytes), kMinusOne);
  const std::uint32_t c = zone + kZoneBytes + 4;
  for (std::uint32_t i = 0; i < n; ++i) EXPECT_EQ(u32(c + 4 * i), i + 1);
  // The material words are the addresses of the other regions' own materials, not copies, which is
  // why their use counts have to rise.
  EXPECT_EQ((Words{u32(c + 36), u32(c + 40), u32(c + 44), u32(c + 48)}),
            (Words{3, source.materials[0], source.materials[1], world.materials[0]}));
  // Counts of 5 and 2 become 6 and 3. The value 0xFFFF marks a material that is not counted, and
  // adding one would wrap it to 0.
  EXPECT_EQ((Words{a.get<std::uint16_t>(source.materials[0] + 16), a.get<std::uint16_t>(source.materials[1] + 16),
                   a.get<std::uint16_t>(world.materials[0] + 16)}),
            (Words{6, 0xFFFF, 3}));

  // Object records.
  const std::uint32_t records = u32(park_region() + 16);
  ASSERT_NE(records, 0u);
  // The count word sits just before the first record, where the destroyer reads it when asked to
  // treat the records as an array.
  EXPECT_EQ(u32(records - 4), n);
  const auto r = [&](std::uint32_t i) { return records + 76 * i; };
  for (std::uint32_t i = 0; i < n; ++i) {
    // Every record carries its own object index at +26 and the region index at +31.
    EXPECT_EQ((Words{u32(r(i)), a.get<std::uint16_t>(r(i) + 26), a.get<std::uint8_t>(r(i) + 31)}),
              (Words{0x519388, i, kParkIndex}))
        << "record " << i;
    if (i == 4 || i == 5) continue;  // the world's records keep their own scale and model
    EXPECT_EQ((Words{a.get<std::uint16_t>(r(i) + 40), u32(r(i) + 64)}), (Words{4096, 0x533910})) << "record " << i;
  }
  // Records 0 to 6 form one chain that ends at the start; the gap members 7 and 8 have a chain of
  // their own, reached through the record's first gap object.
  const Words links = {r(1), r(2), r(3), r(4), r(5), r(6), 0, r(8), 0};
  for (std::uint32_t i = 0; i < n; ++i) EXPECT_EQ(u32(r(i) + 32), links[i]) << "record " << i;
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::uint32_t o = outputs[i];
    // Positions go from 16-bit whole units to 32-bit values with 12 fraction bits, hence the
    // factor 4096.
    EXPECT_EQ((std::vector<int>{a.i32(r(i) + 8), a.i32(r(i) + 12), a.i32(r(i) + 16)}),
              (std::vector<int>{a.i16(o + 540) * 4096, a.i16(o + 542) * 4096, a.i16(o + 544) * 4096}));
    // The link runs back as well: each generated object keeps the address of its record.
    EXPECT_EQ(u32(o + G::kObjPsxObject), r(i));
  }
  // A negative coordinate has to be sign-extended before it is scaled: -510 gives -2088960.
  EXPECT_EQ(a.i32(r(3) + 8), -510 * 4096);
  // Bytes +28 and +30 from the source region's record of the piece.
  EXPECT_EQ((Words{a.get<std::uint8_t>(r(0) + 28), a.get<std::uint8_t>(r(0) + 30), a.get<std::uint8_t>(r(1) + 28)}),
            (Words{0x40 + kPlain, 0x40 + kPlain, 0x40 + kStart}));
  // World records copied from +4 on.
  EXPECT_EQ((Words{u32(r(4) + 4), a.get<std::uint8_t>(r(5) + 75), a.get<std::uint8_t>(r(5) + 28)}),
            (Words{0x60606060, 0x61, 0x61}));
  // The start at (3, 0) of a 4 x 4 grid: x 340, z 680, both moved by a cell.
  EXPECT_EQ((std::vector<int>{a.i32(r(6) + 8), a.i32(r(6) + 12), a.i32(r(6) + 16), a.get<std::uint8_t>(r(6) + 28)}),
            (std::vector<int>{680 * 4096, 0, 340 * 4096, 0}));
  // Model numbers count from 1, so the start at index 6 gets 7, and the gap members at 7 and 8 get
  // 8 and 9.
  EXPECT_EQ(u32(start + L::kStartModelNumber), 7u);
  EXPECT_EQ((Words{u32(members[0] + 20), u32(members[1] + 20), u32(members[0] + 24), u32(members[1] + 24)}),
            (Words{r(7), r(8), 8, 9}));
  EXPECT_EQ(u32(record + L::kFirstGapObject), r(7));

  // The region record, the environment slots and the grey ramp.
  EXPECT_EQ(text_at(park_region()), "edit");
  // The words at +12, +20 and +24 point into the image block itself, so the region stays usable
  // only as long as that block does.
  EXPECT_EQ((Words{a.get<std::uint8_t>(park_region() + 9), a.get<std::uint8_t>(park_region() + 10), u32(park_region() + 12),
                   u32(park_region() + 20), u32(park_region() + 24), u32(park_region() + 44), u32(park_region() + 48),
                   a.get<std::uint8_t>(park_region() + 59), a.get<std::uint8_t>(park_region() + 61)}),
            (Words{0, 1, c, table, image, 0, 0, 1, 1}));
  // The index is published three times, in the global, in the caller's word and in the first
  // environment slot, while the next slot reads as empty.
  EXPECT_EQ((Words{u32(L::kParkRegion), u32(kRegionWord), u32(0x537C80), u32(0x537C84), u32(0x56DB28), u32(0x56D41C)}),
            (Words{kParkIndex, kParkIndex, kParkIndex, kMinusOne, records, c}));
  const std::uint32_t colours = u32(park_region() + 40);
  EXPECT_EQ(u32(L::kCurrentColourTable), colours);
  // Entry i is i * 0x10101, the same level in all three channels: 128 gives 0x808080 and 255 gives
  // 0xFFFFFF.
  EXPECT_EQ((Words{u32(colours), u32(colours + 4), u32(colours + 4 * 128), u32(colours + 4 * 255)}),
            (Words{0, 0x10101, 0x808080, 0xFFFFFF}));

  // An editing build keeps the source region and builds no rails; every
  // piece is done with its edit.
  EXPECT_EQ(u32(record + L::kSourceRegion), 2u);
  for (const std::uint32_t o : pieces) EXPECT_EQ(a.get<std::uint8_t>(o + G::kObjState), 0) << o;
  EXPECT_TRUE(assertions().empty());
}

TEST_F(RegionFinalize, ASecondBuildReusesTheRegionAndAPlayBuildUnloadsTheSourceAndBuildsRails) {
  lay_park();
  const std::uint32_t first = finalize();
  const std::uint32_t colours = u32(park_region() + 40);
  // Table entries are absolute and the second image lies elsewhere, so they are compared relative
  // to their image. The chunk list word and the model count do not depend on the address.
  const auto layout = [&](std::uint32_t image) {
    Words out{u32(image + 4), u32(image + 8)};
    for (std::uint32_t i = 0; i < 9; ++i) out.push_back(u32(image + 16 + 36 * 9 + 4 * i) - image);
    return out;
  };
  const Words before = layout(first);
  // The region record the first build took is taken again, and cleared.
  const std::uint32_t second = finalize(0);
  EXPECT_NE(second, first);
  EXPECT_EQ(layout(second), before);
  EXPECT_EQ(engine_calls(kClearRegion), (std::vector<Words>{{kParkIndex, 0, 0}}));
  // With a build flag of 0 the piece stage is skipped and the piece objects of the first build are
  // used again.
  EXPECT_EQ(engine_calls(kPieceObjects).size(), 0u);
  // The first build's colour table is freed exactly once and replaced, so its address must be read
  // before the second build.
  EXPECT_EQ(std::count(freed.begin(), freed.end(), colours), 1);
  EXPECT_NE(u32(park_region() + 40), colours);

  // A play build drops what only the editor draws, unloads the source after
  // the tables and builds the rails last.
  a.put<std::uint8_t>(record + L::kPlayBuild, 1);
  const std::uint32_t played = finalize();
  ASSERT_NE(played, 0u);
  const std::vector<std::string> calls = by_address();
  // The source is unloaded by name before the packet is written. By then its materials and piece
  // records have been read.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 4, calls.end()),
            names({kClearNamed, kZonePacket, kLoadBlockmap, kRails}));
  EXPECT_EQ(engine_calls(kClearNamed), (std::vector<Words>{{record + L::kSourceName}}));
  EXPECT_EQ(engine_calls(kRails), (std::vector<Words>{{record}}));
  EXPECT_EQ(engine_calls(kZonePacket).front(), (Words{record, 0, 1, 0}));
  // The size call and the data call get the same drop flag, since the space reserved must be that
  // of the data written later.
  EXPECT_EQ(engine_calls(kDataSize).front(), (Words{pieces[0], 1}));
  EXPECT_EQ(engine_calls(kCreateData).front().at(2), 1u);
  // With the source unloaded, the record must not keep its index.
  EXPECT_EQ(u32(record + L::kSourceRegion), kMinusOne);
}

TEST_F(RegionFinalize, WithoutGapMembersTheChainEndsAtTheLastStart) {
  // Two of the three pieces are starts, so each counts once as an output and once as a start: 3 +
  // 2 + 2 = 7 objects.
  pieces = {place(0, 0, kPlain), place(3, 0, kStart), place(1, 1, kStart)};
  const std::uint32_t image = finalize();
  ASSERT_NE(image, 0u);
  const std::uint32_t records = u32(park_region() + 16);
  EXPECT_EQ(u32(image + 8), 7u);  // 3 pieces, 2 world objects, 2 starts
  Words links;
  for (std::uint32_t i = 0; i < 7; ++i) links.push_back(u32(records + 76 * i + 32));
  EXPECT_EQ(links, (Words{records + 76, records + 152, records + 228, records + 304, records + 380, records + 456, 0}));
  EXPECT_EQ(u32(record + L::kFirstGapObject), 0u);
  // The head of the start list is object 5, behind three pieces and two world objects, so its
  // model number is 6.
  EXPECT_EQ(u32(u32(record + L::kStartList) + L::kStartModelNumber), 6u);
}

// Each case spoils one or two words of a sound park, expects a single line on stderr and no change
// to the finished region, and then puts the words back.
TEST_F(RegionFinalize, AParkThatDoesNotFitIsRefusedAndTheRegionKeepsItsBuild) {
  lay_park();
  ASSERT_NE(finalize(), 0u);
  const std::vector<std::uint8_t> region = bytes(park_region(), 68);
  const Words globals = {u32(L::kParkRegion), u32(0x537C80), u32(0x56DB28), u32(0x56D41C), u32(L::kCurrentColourTable)};
  // The material count follows one key word per model: three keys in the source's trailing table,
  // two in the world's.
  const std::uint32_t source_count = source.trailing + 4 * 3, world_count = world.trailing + 4 * 2;
  struct Case {
    const char* what;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> words;  // (address, value) laid for the case
    std::string line;
  };
  // The values are chosen to pass 32 bits: 0x08000000 objects need 36 * 2^27 bytes for their image
  // entries alone, and 0x40000000 materials of 4 bytes make exactly 2^32. In the second case,
  // 0x30000000 materials take 0xC0000000 bytes and the stretched last world model pushes the sum
  // over the limit.
  const std::vector<Case> cases = {
      {"a world model whose next table entry lies before it",
       {{world.table, world.models[1]}, {world.table + 4, world.models[0]}},
       "the world region's model 0 at 0x"},
      {"a total above 32 bits",
       {{world.image + 4, 0xFFFFF000u - world.image}, {source_count, 0x30000000}},
       "the park image needs 0x1"},
      {"a chunk list past the address space", {{world.image + 4, 0xFFFFFFF0u}}, "the world region's chunk list lies at 0x1"},
      {"more world objects than 32 bits can lay out", {{world.image + 8, 0x08000000}}, "objects do not fit in 32 bits"},
      {"a material list past the address space", {{world_count, 0x40000000}}, "the world region's 1073741824 materials run past"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> kept;
    for (const auto& [at, value] : c.words) kept.push_back(u32(at)), put_u32(at, value);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(finalize(), 0u) << c.what;
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("kits: the park is not built: ", 0), 0u) << c.what << ": " << err;
    EXPECT_NE(err.find(c.line), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what;
    EXPECT_EQ(bytes(park_region(), 68), region) << c.what;
    EXPECT_EQ((Words{u32(L::kParkRegion), u32(0x537C80), u32(0x56DB28), u32(0x56D41C), u32(L::kCurrentColourTable)}),
              globals)
        << c.what;
    // The refusal has to come before the region is cleared, since clearing would already have lost
    // the earlier build.
    EXPECT_TRUE(engine_calls(kClearRegion).empty()) << c.what;
    EXPECT_TRUE(engine_calls(kCreateData).empty()) << c.what;
    // Words are restored last to first, so a case that laid the same address twice would still end
    // with the original value.
    for (std::size_t k = c.words.size(); k-- > 0;) put_u32(c.words[k].first, kept[k]);
  }
  // Sound again, it builds.
  EXPECT_NE(finalize(), 0u);
}

TEST_F(RegionFinalize, NoGridOrNoFreeRegionRecordEndsTheBuildAfterItsAssertion) {
  lay_park();
  const std::uint32_t rows = u32(L::kGridRows);
  put_u32(L::kGridRows, 0);
  EXPECT_EQ(finalize(), 0u);
  EXPECT_EQ(assertions(), Words{0x52AE28});
  // The grid is checked before any stage runs, so not even the floor table is built.
  EXPECT_TRUE(by_address().empty());
  put_u32(L::kGridRows, rows);
  // Fills each of the 20 region records that is still free; records already named keep their
  // names.
  for (std::uint32_t k = 0; k < 20; ++k) {
    if (a.get<std::uint8_t>(region_record(k)) == 0) a.put_text(region_record(k), "busy");
  }
  EXPECT_EQ(finalize(), 0u);
  EXPECT_EQ(assertions(), Words{0x52ADF0});
  // The failed search leaves its -1 in the global, while the caller's word reads 0.
  EXPECT_EQ(u32(L::kParkRegion), kMinusOne);
  EXPECT_EQ(u32(kRegionWord), 0u);
  EXPECT_TRUE(engine_calls(kClearRegion).empty());
}

TEST_F(RegionFinalize, AnImageOrRecordArrayWithoutRoomStopsTheGame) {
  lay_park();
  // The same 11772 bytes as in the editing build: 4900 of model data, 6440 of packet, 396 for 44
  // bytes per object, and 36 for the material and fixed words.
  constexpr std::uint32_t n = 9, image = 3 * kPieceBytes + kFloorBytes + 100 + 84 + 2 * 2148 + kZoneBytes + 44 * n + 12 + 24;
  for (const auto& [size, line] : {std::pair{image, "the retail heap has no room for a 11772-byte park image"},
                                   std::pair{76 * n + 4, "the retail heap has no room for a 688-byte object record array"}}) {
    // Refusing by exact size lets one allocation fail at a time: in the second round the image is
    // granted and only the record array is refused.
    refuse_sizes = {size};
    EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->level_gen.finalize_region(record, kRegionWord, 1); }),
              std::string(line) + " in LevelGen_FinalizeRuntimeRegion");
  }
}

TEST_F(RegionFinalize, DestroyingRecordsResetsTheirClassAndFreesTheBlockOnRequest) {
  struct Case {
    std::uint32_t flags;
    bool counted, freed;
  };
  // Bit 1 of the flags says that a count word precedes the records, and bit 0 asks for the block
  // to be freed. The two work independently.
  for (const Case& c : {Case{0, false, false}, Case{1, false, true}, Case{2, true, false}, Case{3, true, true}}) {
    const std::uint32_t array = block(4 + 76 * 3, 0);
    put_u32(array, 3);
    const std::uint32_t first = array + 4;
    for (std::uint32_t k = 0; k < 4; ++k) put_u32(first + 76 * k, 0x51AAAA);  // the word after the array too
    freed.clear();
    // The result is the start of the block: the count word's address for a counted array,
    // otherwise the address passed in.
    EXPECT_EQ(call_member(kDestroy, first, c.flags), c.counted ? array : first) << c.flags;
    // Without bit 1 only the first record is reset. With it the count of 3 bounds the loop, and
    // the word behind the third record keeps its value.
    EXPECT_EQ((Words{u32(first), u32(first + 76), u32(first + 152), u32(first + 228)}),
              (Words{0x519388, c.counted ? 0x519388u : 0x51AAAAu, c.counted ? 0x519388u : 0x51AAAAu, 0x51AAAA}))
        << c.flags;
    // A counted array must be freed from its count word, 4 bytes before the first record, because
    // that is where the block begins.
    EXPECT_EQ(freed, c.freed ? Words{c.counted ? array : first} : Words{}) << c.flags;
  }
}

}  // namespace
}  // namespace plankrun::testing
