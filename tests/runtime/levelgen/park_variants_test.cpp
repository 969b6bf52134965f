// The park's variants by retail address: a theme or size switch and what it
// reloads, the piece models and their region names, the rail lines read
// from a trigger file into the models' polygon lists, the fog of each theme,
// size and mode, the fog pulled in while the primitive buffer runs full, and
// the faces left.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/genobjs/gen_layout.h"
#include "runtime/levelgen/level_gen_layout.h"
#include "tests/support/native_rows.h"
#include "tests/support/park_grid.h"

namespace plankrun::testing {
namespace {

namespace G = runtime::genobjs::layout;
namespace L = runtime::levelgen::layout;
using Words = std::vector<std::uint32_t>;

// Addresses of the routines under test, which the tests run through call() with the park record's
// address as first argument, except the last, which takes none.
constexpr std::uint32_t kInitialize = 0x4397D0, kSelect = 0x43A280, kLoadModels = 0x439B70, kLoadRails = 0x43BCD0,
                        kSetFog = 0x43F5E0, kDimFog = 0x43F6C0, kZoneRoom = 0x43F710;
// Addresses of the engine services those routines call. answer() scripts a reply or a side effect
// for some of them; the drain, the trigger delete, the sky update and the fog range are only
// looked up in the recorded calls.
constexpr std::uint32_t kQueue = 0x4B37A0, kDrain = 0x4B3DF0, kTrailing = 0x4B20F0, kLoadTrg = 0x4C5130,
                        kDecode = 0x4C8650, kDeleteTrg = 0x4C5100, kIsRail = 0x4AA040, kNumLinks = 0x4AA1C0,
                        kGetLink = 0x4AA090, kNext = 0x4AA220, kUpdateSky = 0x42FC70, kFogRange = 0x464710;
// Passed to kSelect in place of a theme or a size, it leaves that one as it is.
constexpr std::uint32_t kKeep = 0xFFFFFFFFu;
// Each scripted queue call answers this handle, so lay_region must fill the region record of the
// same index. Being non-zero, it also stands out from the zeroed record when stored there.
constexpr std::uint32_t kHandle = 3;
// Each node has 64 bytes of guest memory with its attribute word at byte 0x30. Links and key must
// end before that word: 20 links put the key at byte 44, ending exactly at 48, so a longer link
// list would overwrite it.
constexpr std::uint32_t kTrgTable = 0x300000, kTrgNodes = 0x310000, kTrgNodeBytes = 0x40, kAttributeAt = 0x30;
constexpr std::uint32_t kKeys = 0x320000;

// A node of a synthetic trigger file: its type, links, position in whole
// units, the word after its position, the key it carries (type 12) and its
// rail successor.
struct TrgNode {
  // The scripted rail query answers 1 for type 10 and 0 for any other type.
  int type;
  // Indices of other nodes. They may point past the end of the list, as one case does on purpose.
  std::vector<int> links;
  std::array<int, 3> position{};
  std::uint16_t attribute = 0;
  std::uint32_t key = 0;
  // Index of the node the next-rail query answers. The last node of a chain holds 0, which works
  // because node 0 is not a rail in these lists.
  int next = 0;
};

// Fixture that lays the editor, size, fog, sky and piece tables in guest memory, initialises a
// park record over them and scripts the engine services. A test thus starts from an initialised
// editor build with theme 0 and size 0, and with an empty call record.
class ParkVariants : public ParkGrid {
 protected:
  ParkVariants() {
    grid(0, 16, 16);
    // There is room for 60 row pointers, but only the first is filled in here, with one run of 900
    // zeroed 16-byte cells. cell_id() reads through that first pointer.
    const std::uint32_t rows = block(4 * 60), cells = block(16 * 900, 0);
    put_u32(rows, cells);
    put_u32(L::kEditorRows, rows);
    put_u32(L::kEditorGaps, gaps);
    put_u32(L::kCellSize, 340);
    put_u32(L::kHeightStep, 170);
    for (std::uint32_t s = 0; s < 5; ++s) {
      // A size row is a width and a height, so size 1 gives 20 by 20. Different values in each row
      // make a wrong row visible.
      put_u32(L::kSizeTable + 8 * s, 16 + 4 * s);
      put_u32(L::kSizeTable + 8 * s + 4, 16 + 4 * s);
      for (std::uint32_t c = 0; c < 3; ++c) {
        // A fog row holds three starts and then, 12 bytes on, three ranges. Column 0 serves play,
        // column 1 play in modes 4 and 9, column 2 the editor. Size 3, column 1 is 6000 - 1000 + 3
        // = 5003 with range 2048 >> 1 = 1024.
        put_u32(L::kFogTable + 24 * s + 4 * c, 6000 - 1000 * c + s);
        put_u32(L::kFogTable + 24 * s + 12 + 4 * c, 2048u >> c);
      }
    }
    for (std::uint32_t t = 0; t < 4; ++t) {
      // The low digit carries the theme and the hundreds the column, so an expected colour shows
      // which entry was read: 0x402 is the fourth word of theme 2.
      for (std::uint32_t k = 0; k < 4; ++k) put_u32(L::kSkyTable + 16 * t + 4 * k, 0x100 * (k + 1) + t);
    }
    // Pieces 0 and 1 in every theme column (no faces), then the tables' ends.
    for (std::uint32_t r = 0; r < 3; ++r) {
      for (std::uint32_t c = 0; c < 4; ++c) a.put<std::uint8_t>(G::kPieceRecords + 37 * r + c, r < 2 ? r : 255);
      a.put<std::uint8_t>(G::kPieceRecords + 37 * r + G::kPieceKind, G::kKindNoFaces);
    }
    a.put<std::uint8_t>(G::kCategories, 255);
    record = block(L::kRecordBytes, 0);
    // The tables above are in place before the initialiser runs. The scripted answers are
    // installed only afterwards, and the calls made so far are dropped so that tests count their
    // own.
    call(kInitialize, record, 0);
    lay_region({{340, -170, 680}, {0, 0, 0}}, 2);
    also = [this](const SeenCall& seen) { answer(seen); };
    forget_calls();
  }

  // The source region: object records at the positions given, `models`
  // models (all with one 340 x 170 x 340 model data block) and their keys.
  void lay_region(const std::vector<std::array<int, 3>>& positions, std::uint32_t models) {
    // Everything is hung on the record of kHandle, so a second call replaces the region that later
    // loads will find.
    const std::uint32_t region = L::kRegionRecords + L::kRegionRecordBytes * kHandle;
    const auto definitions = static_cast<std::uint32_t>(positions.size());
    const std::uint32_t objects = block(76 * definitions, 0);
    for (std::uint32_t k = 0; k < definitions; ++k) {
      for (std::uint32_t axis = 0; axis < 3; ++axis) {
        // Positions are stored with 12 fraction bits. The cast to unsigned comes before the shift
        // so that negative units work too: -170 becomes 0xFFF56000.
        put_u32(objects + 76 * k + 8 + 4 * axis, static_cast<std::uint32_t>(positions[k][axis]) << 12);
      }
    }
    // The definition count is at byte 8, the 36-byte definitions start at 12, and the model count
    // and model pointers follow them. With two definitions and two models the count is at 84 and
    // the pointers at 88 and 92, which fills the 96 bytes.
    table = block(16 + 36 * definitions + 4 * models, 0);
    put_u32(table + 8, definitions);
    put_u32(table + 12 + 36 * definitions, models);
    data = block(G::kModelHeaderBytes, 0);
    a.put_i16s(data + G::kModelMaxX, {340, 0, 170, 0, 340, 0});
    for (std::uint32_t k = 0; k < models; ++k) put_u32(table + 16 + 36 * definitions + 4 * k, data);
    put_u32(region + 16, objects);
    put_u32(region + 24, table);
    // The slot of a key is the index of its model, so a trigger node carrying 0xAAAA0001 names
    // model 1.
    for (std::uint32_t k = 0; k < models; ++k) put_u32(kKeys + 4 * k, 0xAAAA0000u + k);
  }

  // Lays the trigger file the scripted loader installs.
  void lay_triggers(const std::vector<TrgNode>& nodes) {
    // The nodes are kept twice: this host copy feeds the scripted queries, while the guest copy
    // below is what the routines read directly. The table and its count are published only when
    // the loader is called.
    trg = nodes;
    for (std::uint32_t n = 0; n < nodes.size(); ++n) {
      const std::uint32_t at = kTrgNodes + kTrgNodeBytes * n;
      put_u32(kTrgTable + 4 * n, at);
      a.put<std::int16_t>(at, static_cast<std::int16_t>(nodes[n].type));
      a.put<std::uint16_t>(at + 2, static_cast<std::uint16_t>(nodes[n].links.size()));
      for (std::uint32_t j = 0; j < nodes[n].links.size(); ++j) {
        a.put<std::int16_t>(at + 4 + 2 * j, static_cast<std::int16_t>(nodes[n].links[j]));
      }
      // The key goes to the first word boundary after the links: byte 4 with no links, byte 8 with
      // one or two, byte 12 with three or four.
      put_u32((at + 4 + 2 * static_cast<std::uint32_t>(nodes[n].links.size()) + 3) & ~3u, nodes[n].key);
      a.put<std::uint16_t>(at + kAttributeAt, nodes[n].attribute);
    }
  }

  // Scripted retail routines: the spooler's handle, the key table, the
  // trigger loader and the rail queries over the laid nodes.
  void answer(const SeenCall& seen) {
    using runtime::pcplatform::engine_service_name;
    auto& answers = a.host.answers;
    // Calls are recorded by service name, so an address is turned into its name before comparing.
    const auto is = [&](std::uint32_t address) { return seen.name == engine_service_name(address); };
    if (is(kQueue)) {
      answers[seen.name] = kHandle;
      // The palette flag is sampled at the moment of queueing, because a load clears it again
      // before it returns.
      palette_at_queue.push_back(a.get<std::uint8_t>(L::kPaletteCreation));
    } else if (is(kTrailing)) {
      answers[seen.name] = keys;
    } else if (is(kLoadTrg)) {
      put_u32(L::kTrgNodeTable, kTrgTable);
      put_u32(L::kTrgNodeCount, static_cast<std::uint32_t>(trg.size()));
    } else if (is(kIsRail)) {
      // The at() lookups here and below throw on an index past the list, so a routine that queries
      // a node the file doesn't have fails the test instead of getting a made-up answer.
      answers[seen.name] = trg.at(seen.args.at(0)).type == 10 ? 1 : 0;
    } else if (is(kNumLinks)) {
      answers[seen.name] = static_cast<std::uint32_t>(trg.at(seen.args.at(0)).links.size());
    } else if (is(kGetLink)) {
      answers[seen.name] = static_cast<std::uint32_t>(trg.at(seen.args.at(0)).links.at(seen.args.at(1)));
    } else if (is(kNext)) {
      answers[seen.name] = static_cast<std::uint32_t>(trg.at(seen.args.at(0)).next);
    } else if (is(kDecode)) {
      const std::uint32_t n = seen.args.at(1);
      for (std::uint32_t axis = 0; axis < 3; ++axis) {
        // Half a unit is added as a fraction. The expected points are whole units rounded down, so
        // a routine that rounded to nearest would come out one too high.
        put_u32(seen.args.at(0) + 4 * axis, (static_cast<std::uint32_t>(trg.at(n).position[axis]) << 12) | 0x800);
      }
      // The decoder answers the guest address just past the position, where the routine finds the
      // attribute word.
      answers[seen.name] = kTrgNodes + kTrgNodeBytes * n + kAttributeAt;
    }
  }

  std::uint32_t model(std::uint32_t k) const { return record + L::kInputModels + G::kInModelBytes * k; }
  std::uint32_t map_word() const { return u32(record + L::kPieceMap); }
  // The polygons of an input model's rail list.
  std::vector<std::uint32_t> rails(std::uint32_t k) const {
    // A null list pointer gives an empty result. The cap of 16 keeps a list that loops back on
    // itself from hanging the test.
    std::vector<std::uint32_t> out;
    const std::uint32_t list = u32(model(k) + G::kInPolygons);
    for (std::uint32_t p = list == 0 ? 0 : u32(list); p != 0 && out.size() < 16; p = u32(p + G::kPolyNext)) out.push_back(p);
    return out;
  }
  std::vector<std::uint32_t> attributes(std::uint32_t poly) const {
    std::vector<std::uint32_t> out;
    const std::uint32_t head = u32(poly + G::kPolyHead);
    // An open polygon ends at a null link, a ring on coming back to its head. The cap of 64 lies
    // well above the 16 points expected at most, so a walk that runs on shows up as a wrong count.
    for (std::uint32_t p = head; p != 0 && out.size() < 64;) {
      out.push_back(u32(p + G::kPointAttribute));
      p = u32(p + G::kPointNext);
      if (p == head) break;
    }
    return out;
  }
  std::vector<std::string> log_lines() const {
    std::vector<std::string> out;
    // The first argument is the guest address of the message, given in decimal, so tests compare
    // it with std::to_string of the address and not with the text.
    for (const Words& w : args_of("printf_log")) out.push_back(std::to_string(w.at(0)));
    return out;
  }
  // Reads the first 16 bits of cell j in the first editor row.
  std::uint32_t cell_id(std::uint32_t j) const { return a.get<std::uint16_t>(u32(u32(L::kEditorRows)) + 16 * j); }

  std::uint32_t record = 0, table = 0, data = 0;
  std::uint32_t keys = kKeys;  // what the key table lookup answers
  // Host copy of the nodes last given to lay_triggers; empty until then, so a load without it sees
  // a node count of zero.
  std::vector<TrgNode> trg;
  // One entry for each queue call, in order, over the whole test; forget_calls() is not what
  // empties it in this class.
  std::vector<int> palette_at_queue;
};

TEST(ParkVariantNatives, EveryRoutineAnswersAtItsRetailAddress) {
  // The last number of a row is the count of arguments, matching how the tests call each routine:
  // four for the select, none for the room left.
  expect_native_rows({{0x43A280, "LevelGen_SelectVariant", 0, 4},
                      {0x439B70, "LevelGen_LoadModels", 0, 2},
                      {0x43BCD0, "LevelGen_LoadRails", 0, 2},
                      {0x43F5E0, "LevelGen_SetFog", 0, 2},
                      {0x43F6C0, "LevelGen_DimFog", 0, 1},
                      {0x43F710, "LevelGen_ZoneRoom", 0, 0}});
}

TEST_F(ParkVariants, KeepingThemeAndSizeReloadsNothingButRebuildsTheStaticsAndTheFog) {
  const std::uint32_t maps = map_word();
  for (const std::uint32_t reset : {0u, 1u}) {
    // The cell is marked again on each pass. Without a reset the 7 must survive; with one the cell
    // must read 0xFFFF.
    a.put<std::int16_t>(u32(u32(L::kEditorRows)) + 16 * 5, 7);
    forget_calls();
    call(kSelect, record, kKeep, kKeep, reset);
    EXPECT_TRUE(engine_calls(kQueue).empty());
    EXPECT_TRUE(engine_calls(kLoadTrg).empty());
    // An unchanged pointer shows that the piece map was not allocated anew.
    EXPECT_EQ(map_word(), maps);
    EXPECT_EQ(cell_id(5), reset != 0 ? 0xFFFFu : 7u) << reset;
    EXPECT_EQ(u32(record + L::kFogStart), 4000u);  // the editor's column, size 0
    EXPECT_EQ(u32(record + L::kFogRange), 512u);
    EXPECT_EQ(engine_calls(kFogRange), (std::vector<Words>{{10, 4000, 512}}));
  }
}

TEST_F(ParkVariants, AnotherThemeLoadsItsModelsUnderItsNamesAndKeepsTheSize) {
  // Setting the row apart from the 16 by 16 grid proves that a kept size is still read again from
  // the table when the theme changes.
  put_u32(L::kSizeTable, 18);  // row 0 of the size table: 18 x 17
  put_u32(L::kSizeTable + 4, 17);
  const std::uint32_t old_maps = map_word();
  call(kSelect, record, 2, kKeep, 0);

  EXPECT_EQ(u32(L::kSizeIndex), 0u);
  EXPECT_EQ(u32(L::kGridWidth), 18u);
  EXPECT_EQ(u32(L::kGridHeight), 17u);
  EXPECT_NE(map_word(), old_maps);
  // The new map must not only replace the old one, the old block must have been released as well.
  EXPECT_NE(std::find(freed.begin(), freed.end(), old_maps), freed.end());
  EXPECT_EQ(u32(L::kTheme), 2u);
  // Names count from one, so theme index 2 gives "Ed3".
  EXPECT_EQ(text_at(L::kLevelName), "Ed3");
  EXPECT_EQ(text_at(L::kModelFileName), "SkEd3");
  EXPECT_EQ(text_at(record + L::kSourceName), "SkEd3");
  EXPECT_EQ(text_at(record + L::kLightsName), "SkEd3_L");
  EXPECT_EQ(text_at(record + L::kWorldName), "SkEd3_W1");
  EXPECT_EQ(text_at(L::kTriggerFileName), "SkEd3_T");
  // The order matters here: lights, then world, then the models. Only the lights are queued with a
  // last argument of 1, and the three drains expected below match one for each queue call.
  EXPECT_EQ(engine_calls(kQueue), (std::vector<Words>{{record + L::kLightsName, 0, 0, 1},
                                                      {record + L::kWorldName, 0, 0, 0},
                                                      {L::kModelFileName, 0, 0, 0}}));
  EXPECT_EQ(engine_calls(kDrain).size(), 3u);
  EXPECT_EQ(engine_calls(kLoadTrg), (std::vector<Words>{{L::kTriggerFileName}}));
  EXPECT_EQ(engine_calls(kDeleteTrg).size(), 1u);
  const std::vector<std::string> logged = log_lines();
  ASSERT_GE(logged.size(), 2u);
  EXPECT_EQ((std::vector<std::string>(logged.begin(), logged.begin() + 2)),
            (std::vector<std::string>{std::to_string(0x52AB10), std::to_string(0x52AAF0)}));
  for (const std::uint32_t handle : {L::kSourceRegion, L::kLightsRegion, L::kWorldRegion}) {
    EXPECT_EQ(u32(record + handle), kHandle);
  }
  EXPECT_EQ(u32(record + L::kInputModelCount), 2u);
  EXPECT_EQ(a.i16s(model(0) + G::kInPosition, 3), (std::vector<int>{340, -170, 680}));
  EXPECT_EQ(u32(model(1) + G::kInData), data);
  EXPECT_EQ(a.get<std::uint8_t>(model(1) + G::kInPiece), 1);
  // A model gets its polygon list even when no rails fill it; no trigger nodes are laid in this
  // test.
  EXPECT_NE(u32(model(1) + G::kInPolygons), 0u);
  EXPECT_EQ(palette_at_queue, (std::vector<int>{0, 0, 0}));  // an editor build
  EXPECT_EQ(u32(L::kSkyColour), 0x400u + 2);                  // the theme's editor sky colour
  EXPECT_EQ(engine_calls(kUpdateSky).size(), 1u);
}

TEST_F(ParkVariants, AnotherSizeTakesItsRowAndItsWorldRegion) {
  call(kSelect, record, kKeep, 1, 0);
  EXPECT_EQ(u32(L::kSizeIndex), 1u);
  EXPECT_EQ(u32(L::kGridWidth), 20u);
  EXPECT_EQ(u32(L::kGridHeight), 20u);
  EXPECT_EQ(u32(L::kTheme), 0u);
  // The world suffix counts from one like the theme name, so size index 1 asks for W2 while the
  // theme part stays "SkEd1".
  EXPECT_EQ(text_at(record + L::kWorldName), "SkEd1_W2");
  EXPECT_EQ(u32(record + L::kFogStart), 4001u);
}

TEST_F(ParkVariants, APlayBuildCreatesPalettesWhileItsModelsLoad) {
  a.put<std::uint8_t>(record + L::kPlayBuild, 1);
  a.put_text(0x7FF00900, "SkEd2");
  call(kLoadModels, record, 0x7FF00900);
  // The flag has to be on at all three queue calls and off once the load is done, or later loads
  // would go on creating palettes.
  EXPECT_EQ(palette_at_queue, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(a.get<std::uint8_t>(L::kPaletteCreation), 0);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(ParkVariants, MoreThan250DefinitionsOrModelsAreReportedAndOnly250Bound) {
  // One more than the limit, for definitions and models alike, so that both reports are provoked
  // by the same load.
  lay_region(std::vector<std::array<int, 3>>(251, {1, 2, 3}), 251);
  put_u32(record + L::kPieceList, 0);
  a.put_text(0x7FF00900, "SkEd1");
  call(kLoadModels, record, 0x7FF00900);
  EXPECT_EQ(assertions(), (Words{0x52AA00, 0x52A9E8}));
  EXPECT_EQ(u32(record + L::kInputModelCount), 250u);  // the word after the 250th slot
  // Cleared before the load, this word shows whether the surplus entry was written past the slots.
  EXPECT_EQ(u32(record + L::kPieceList), 0u);
  EXPECT_EQ(u32(model(249) + G::kInData), data);
  EXPECT_EQ(a.i16s(model(249) + G::kInPosition, 3), (std::vector<int>{1, 2, 3}));
}

TEST_F(ParkVariants, ANameLongerThanTheRecordsFieldsIsCutAndLeavesTheHandlesAlone) {
  a.put_text(0x7FF00900, "ABCDEFGHIJKLMNOPQRSTUVWX");
  call(kLoadModels, record, 0x7FF00900);
  // The record's fields hold 15 characters and a terminator. The 24-letter name already fills
  // them, so the lights name loses its "_L" and reads the same; the trigger name lies outside the
  // record and keeps all 26 characters.
  EXPECT_EQ(text_at(record + L::kSourceName), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(text_at(record + L::kLightsName), "ABCDEFGHIJKLMNO");
  EXPECT_EQ(u32(record + L::kSourceRegion), kHandle);
  EXPECT_EQ(u32(record + L::kLightsRegion), kHandle);
  EXPECT_EQ(text_at(L::kTriggerFileName), "ABCDEFGHIJKLMNOPQRSTUVWX_T");
}

TEST_F(ParkVariants, EachRailBecomesAPolygonOfTheModelItsLastTrickLinkNames) {
  // The rail loader is called on its own here, so the handle, model count and lists that a model
  // load would have left in the record are set by hand.
  put_u32(record + L::kSourceRegion, kHandle);
  put_u32(record + L::kInputModelCount, 2);
  for (std::uint32_t k = 0; k < 2; ++k) {
    put_u32(model(k) + G::kInPolygons, block(G::kListBytes, 0));
    // Rail points are stored relative to the model: (100, 0, 100) less (50, -10, 20) gives (50,
    // 10, 80).
    a.put_i16s(model(k) + G::kInPosition, {50, -10, 20});
  }
  // Only a node with a link to a type 12 node starts a rail, and its followers are found through
  // their successors. Nodes 2 to 4 therefore join the ring of node 1 and make no polygons of their
  // own.
  lay_triggers({
      {12, {}, {}, 0, 0xAAAA0001},                       // 0: names model 1
      {10, {0, 2}, {100, 0, 100}, 0xBEEF, 0, 2},         // 1..4: a ring
      {10, {3}, {200, 0, 100}, 2, 0, 3},
      {10, {4}, {200, 0, 200}, 3, 0, 4},
      {10, {1}, {100, 0, 200}, 4, 0, 1},
      {12, {}, {}, 0, 0xAAAA0000},                       // 5: names model 0
      {12, {}, {}, 0, 0xAAAA0001},                       // 6: names model 1
      {10, {6, 8, 5}, {0, 0, 0}, 7, 0, 8},               // 7, 8: a chain; the last trick link counts
      {10, {}, {0, 0, 300}, 8, 0, 0},
      {12, {}, {}, 0, 0xDEAD},                           // 9: names no model
      {10, {9}, {0, 0, 0}, 10, 0, 0},                    // 10: reported and skipped
      {10, {}, {0, 0, 0}, 11, 0, 0},                     // 11: no trick link
      {10, {5, 13}, {0, 0, 0}, 12, 0, 13},               // 12..14: successors that never end
      {10, {14}, {10, 0, 0}, 13, 0, 14},
      {10, {13}, {20, 0, 0}, 14, 0, 13},
      {10, {77}, {0, 0, 0}, 15, 0, 0},                   // 15: a link past the file's nodes
  });
  call(kLoadRails, record, 0x7FF00800);

  const std::vector<std::uint32_t> ring = rails(1);
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_TRUE(links_round(ring[0]));
  EXPECT_EQ(a.get<std::uint8_t>(ring[0] + G::kPolyClosed), 1);
  EXPECT_EQ(points(ring[0]), (std::vector<Point3>{{50, 10, 80}, {150, 10, 80}, {150, 10, 180}, {50, 10, 180}}));
  EXPECT_EQ(attributes(ring[0]), (Words{0xBEEF, 2, 3, 4}));  // zero-extended

  const std::vector<std::uint32_t> chains = rails(0);
  ASSERT_EQ(chains.size(), 2u);
  EXPECT_EQ(a.get<std::uint8_t>(chains[0] + G::kPolyClosed), 0);
  EXPECT_EQ(points(chains[0]), (std::vector<Point3>{{-50, 10, -20}, {-50, 10, 280}}));
  // The endless walk ends open after as many points as the file has nodes.
  EXPECT_EQ(a.get<std::uint8_t>(chains[1] + G::kPolyClosed), 0);
  EXPECT_FALSE(links_round(chains[1]));
  // Node 12 leads to 13 and 14, which then name each other, so the walk does not get back to its
  // start. The file's 16 nodes are the bound that stops it.
  EXPECT_EQ(attributes(chains[1]).size(), 16u);
  // Only the unknown key of node 10 is reported. The rail without a trick link and the link to
  // node 77 are passed over silently.
  EXPECT_EQ(assertions(), (Words{0x52AC3C}));
  EXPECT_EQ(engine_calls(kDeleteTrg).size(), 1u);
}

TEST_F(ParkVariants, WithoutAKeyTableNoRailFindsItsModel) {
  put_u32(record + L::kSourceRegion, kHandle);
  put_u32(record + L::kInputModelCount, 2);
  for (std::uint32_t k = 0; k < 2; ++k) put_u32(model(k) + G::kInPolygons, block(G::kListBytes, 0));
  keys = 0;
  put_u32(0, 0xAAAA0001);  // guest 0 read as the table would name model 0
  lay_triggers({{12, {}, {}, 0, 0xAAAA0001}, {10, {0, 2}, {}, 0, 0, 2}, {10, {}, {0, 0, 300}, 0, 0, 0}});
  call(kLoadRails, record, 0x7FF00800);
  EXPECT_EQ(assertions(), (Words{0x52AC3C}));
  EXPECT_TRUE(rails(0).empty());
  EXPECT_TRUE(rails(1).empty());
  // No successor query means the rail was given up before its walk began. The trigger file must
  // still be deleted.
  EXPECT_TRUE(engine_calls(kNext).empty());
  EXPECT_EQ(engine_calls(kDeleteTrg).size(), 1u);
}

TEST_F(ParkVariants, ARailOfAModelWithoutAPolygonListIsReportedAndEnds) {
  put_u32(record + L::kSourceRegion, kHandle);
  put_u32(record + L::kInputModelCount, 2);
  put_u32(model(1) + G::kInPolygons, 0);  // its list could not be allocated
  lay_triggers({{12, {}, {}, 0, 0xAAAA0001}, {10, {0, 2}, {}, 0, 0, 2}, {10, {}, {}, 0, 0, 0}});
  call(kLoadRails, record, 0x7FF00800);
  EXPECT_EQ(assertions(), (Words{0x52AC2C}));
  EXPECT_EQ(engine_calls(kNext), (std::vector<Words>{{1}}));  // the rail ends at its first point
  EXPECT_EQ(u32(model(1) + G::kInPolygons), 0u);
  // The early end must not skip the cleanup, so the delete is still expected once.
  EXPECT_EQ(engine_calls(kDeleteTrg).size(), 1u);
}

TEST_F(ParkVariants, TheFogFollowsTheThemeSizeBuildAndModeAndHalvesOnRequest) {
  struct Case {
    int play, mode, halve;
    std::uint32_t start, range, display, sky;
  };
  put_u32(L::kTheme, 1);
  put_u32(L::kSizeIndex, 3);
  // Theme 1 and size 3 fix the rows, and the cases vary the columns. The halved case starts from
  // play fog, 6003 and 2048, and integer division leaves 3001 and 1024. Mode 7 lies between 4 and
  // 9 but keeps the ordinary play column.
  for (const Case& c : {Case{0, 0, 0, 4003, 512, 0x201, 0x401}, Case{1, 0, 0, 6003, 2048, 0x101, 0x301},
                        Case{1, 4, 0, 5003, 1024, 0x101, 0x301}, Case{1, 9, 0, 5003, 1024, 0x101, 0x301},
                        Case{1, 7, 0, 6003, 2048, 0x101, 0x301}, Case{1, 0, 1, 3001, 1024, 0x101, 0x301}}) {
    a.put<std::uint8_t>(record + L::kPlayBuild, static_cast<std::uint8_t>(c.play));
    put_u32(L::kGameMode, static_cast<std::uint32_t>(c.mode));
    forget_calls();
    call(kSetFog, record, c.halve);
    EXPECT_EQ(u32(record + L::kFogStart), c.start) << c.play << c.mode << c.halve;
    EXPECT_EQ(u32(record + L::kFogRange), c.range);
    EXPECT_EQ(u32(L::kDisplayColour), c.display);
    EXPECT_EQ(u32(L::kSkyColour), c.sky);
    EXPECT_EQ(engine_calls(kFogRange), (std::vector<Words>{{10, c.start, c.range}}));
    // The sky update has to come first, ahead of the fog range call.
    EXPECT_EQ(call_names().front(), runtime::pcplatform::engine_service_name(kUpdateSky));
  }
}

TEST_F(ParkVariants, TheFogStartIsPulledInOnlyPastTheBuffersEndLess64) {
  put_u32(record + L::kFogStart, 6000);
  put_u32(record + L::kFogRange, 1024);
  put_u32(L::kPrimitiveEnd, 0x90000);
  // Exactly 64 bytes before the end is still within bounds and changes nothing; one byte further
  // triggers the dimming.
  put_u32(L::kNextPrimitive, 0x90000 - 64);
  call(kDimFog, record);
  EXPECT_EQ(u32(record + L::kFogStart), 6000u);
  EXPECT_TRUE(engine_calls(kFogRange).empty());
  put_u32(L::kNextPrimitive, 0x90000 - 63);
  call(kDimFog, record);
  call(kDimFog, record);
  // Each call takes a twentieth off the start: 6000 becomes 5700, then 5415. The range stays at
  // 1024, and the shrinking builds up because the result is stored back in the record.
  EXPECT_EQ(u32(record + L::kFogStart), 5415u);
  EXPECT_EQ(engine_calls(kFogRange), (std::vector<Words>{{10, 5700, 1024}, {10, 5415, 1024}}));
}

TEST_F(ParkVariants, TheRoomLeftIsTheFaceBudgetLessTheFacesDownToNothing) {
  // The budget is 4000 faces. An overdrawn total gives 0 instead of wrapping to a huge unsigned
  // number, and the total is read as signed, so -5 leaves 4005.
  for (const auto& [faces, room] : std::vector<std::pair<std::int32_t, std::uint32_t>>{
           {0, 4000}, {3999, 1}, {4000, 0}, {5000, 0}, {-5, 4005}}) {
    put_u32(L::kFaceTotal, static_cast<std::uint32_t>(faces));
    EXPECT_EQ(call(kZoneRoom), room) << faces;
  }
}

}  // namespace
}  // namespace plankrun::testing
