// The synthetic level's files, each loaded through the natives that read it,
// called by retail address as the game calls them: the environment through
// the spooler (which parses it and loads its blockmap), line queries on the
// floor, the ramp and the rail, the trigger file through its loader and the
// node routines, the skater model and its animations through their loaders
// and the pose, and the trick file through its loader and the trick
// database. The host stands in only for the heap, the file layer and the
// palettes; every other call by retail address that reaches a built native
// runs that native.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "kitdll/natives/native_tables.h"
#include "kitdll/resolver/resolver.h"
#include "shared/pkr/pkr_archive.h"
#include "shared/tricks/trick_database.h"
#include "shared/tricks/trick_table.h"
#include "tests/runtime/psx/psx_arena.h"
#include "tests/support/synthetic_level.h"
#include "tests/support/world_fixture.h"

namespace plankrun::testing {
namespace {

namespace rf = runtime::psx::region_field;
using G = SyntheticGeometry;

constexpr std::uint32_t kName = 0x7FF00000;  // where the tests write the names they pass
constexpr std::uint32_t kLine = 0x7FF01000;  // the SLineInfo the queries ask through
constexpr std::uint32_t kItemBytes = 76;

constexpr std::uint32_t kQueueResource = 0x4B37A0, kSpooler = 0x4B39B0;
constexpr std::uint32_t kFlushCache = 0x4629F0, kInitQuery = 0x4624D0, kQueryZone = 0x466090;
constexpr std::uint32_t kLoadTriggers = 0x4C5130, kDecodeNodePosition = 0x4C8650, kGetNodeLinks = 0x4C8550;
constexpr std::uint32_t kFindRestartByName = 0x4C4C50, kSelectedRestart = 0x5477EC;
constexpr std::uint32_t kParseNodes = 0x4C8130, kMenuNames = 0x56E164, kMenuNameCount = 0x56E1B4;
constexpr std::uint32_t kFindCommandPointLink = 0x4C5AC0, kTriggerCommandPoint = 0x4C4BD0, kInterpret = 0x4C5DC0;
constexpr std::uint32_t kTriggeringSkater = 0x56A954, kFrontEndStatus = 0x561BFC;
constexpr std::uint32_t kCreateRails = 0x4AA5D0, kRailHead = 0x56B860;
constexpr std::uint32_t kOpenResource = 0x449030, kLoadResource = 0x449230, kMemShrink = 0x46F4E0;
constexpr std::uint32_t kLoadModelFile = 0x4B43E0, kLoadAnimation = 0x4B46A0, kDecompressedPose = 0x430920;
constexpr std::uint32_t kSkaterAnimationList = 0x5365AC;
constexpr std::uint32_t kOperatorNew = 0x5002FE;
constexpr std::uint32_t kPaletteSlots16 = 0x535FAC, kFreePaletteSlots16 = 0x56B3F4;
constexpr std::uint32_t kTricksLoadBinary = 0x492A90, kTrickFileName = 0x536C4C, kTrickDataBase = 0x56A894;

std::uint16_t u16_at(const std::vector<std::uint8_t>& bytes, std::uint64_t at) {
  return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

class SyntheticLevel : public PsxArena {
 protected:
  SyntheticLevel() {
    for (const Pkr2File& file : synthetic_level_files()) files[file.name] = {file.stored.begin(), file.stored.end()};
    a.host.during = [this](const SeenCall& seen) {
      const SeenCall call = seen;  // nested calls may move the record
      if (!answer(open_load_by_guest_name(call)) && !answer_trigger_file(call) && !answer_operator_new(call)) {
        run_native(call);
      }
    };
    a.put_text(runtime::psx::kQueueSuffix, ".psx");
    a.put_text(0x547958, ".TRG");  // the trigger loader's extension
    // The 16-colour slot pool as the game's palette start-up leaves it (16
    // slots, each free): the skater head's palette takes one.
    a.put<std::int32_t>(kPaletteSlots16, 16);
    for (std::uint32_t slot = 0; slot < 16; ++slot) a.put<std::uint8_t>(kFreePaletteSlots16 + slot, 1);
    a.put<std::int32_t>(runtime::psx::kEnvironmentSlots, -1);
    a.put<std::int32_t>(runtime::psx::kEnvironmentSlots + 4, -1);
    call(kFlushCache);
    forget_calls();
  }

  // FileIO_OpenLoad is given the name in guest memory; the arena finds the
  // file by the call's text.
  SeenCall open_load_by_guest_name(const SeenCall& call) const {
    SeenCall named = call;
    if (call.name == engine_name(runtime::psx::kFileOpenLoad) && call.text.empty()) named.text = text_at(call.args.at(0));
    return named;
  }

  // The resource reads of the trigger loader: open answers the size, load
  // fills the block.
  bool answer_trigger_file(const SeenCall& call) {
    if (call.name == engine_name(kOpenResource)) {
      trigger_file_ = files.at(call.text);
      a.host.answers[call.name] = static_cast<std::uint32_t>(trigger_file_.size());
    } else if (call.name == engine_name(kLoadResource)) {
      a.memory.write(call.args.at(0), trigger_file_.data(), trigger_file_.size());
    } else {
      return false;
    }
    return true;
  }

  // The retail operator new (the skater head's texture upload takes its
  // palette cache record from it): a block of the arena's heap.
  bool answer_operator_new(const SeenCall& call) {
    if (call.name != engine_name(kOperatorNew)) return false;
    a.host.answers[call.name] = block(call.args.at(0));
    return true;
  }

  // A call by retail address runs its native, when one is built; the heap's
  // own routines stay with the arena's heap.
  void run_native(const SeenCall& call) {
    if (!call.name.starts_with("engine_")) return;
    const auto address = static_cast<std::uint32_t>(std::strtoul(call.name.c_str() + 7, nullptr, 16));
    if (address == kMemShrink) return;
    if (kitdll::find_native(address) == nullptr) return;
    a.host.answers[call.name] = kitdll::call_native_or_seam(address, call.args);
  }

  // The environment queued and spooled as level loading does: queued, read,
  // parsed and attached in three steps of the spooler.
  std::uint32_t load_environment() {
    a.put_text(kName, kSyntheticLevelName);
    const std::uint32_t region = call(kQueueResource, kName, runtime::psx::kLoadEnvironment, 0, 1);
    for (int step = 0; step < 3; ++step) call(kSpooler);
    return region;
  }
  std::uint32_t item(std::uint32_t region, std::uint32_t index) const {
    return region_word(region, rf::kItems) + kItemBytes * index;
  }

  // Set-up and the zone query, by retail address, from `start` to `end`
  // (units); a mask mode of 1 also counts command-point faces.
  void query(const Triple& start, const Triple& end, std::uint32_t mask_mode = 0) {
    a.put_i32s(kLine, {q12(start[0]), q12(start[1]), q12(start[2]), q12(end[0]), q12(end[1]), q12(end[2])});
    call(kInitQuery, kLine);
    a.put<std::uint8_t>(kLine + 136, static_cast<std::uint8_t>(mask_mode));
    call(kQueryZone, kLine, 1);
  }

  std::vector<std::uint8_t> trigger_file_;
};

TEST_F(SyntheticLevel, TheEnvironmentSpoolsParsesAndLaysItsThreeItems) {
  const std::uint32_t region = load_environment();
  ASSERT_EQ(region, 0u);
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(region_name(region), kSyntheticLevelName);
  EXPECT_EQ(region_byte(region, rf::kState), 1u);
  EXPECT_EQ(a.get<std::int32_t>(runtime::psx::kEnvironmentSlots), 0);
  const std::uint32_t items = region_word(region, rf::kItems);
  ASSERT_NE(items, 0u);
  EXPECT_EQ(u32(items - 4), kSynPieces);
  EXPECT_EQ(u32(runtime::psx::kEnvironmentList), items);
  for (std::uint32_t i = 0; i < kSynPieces; ++i) {
    const std::uint32_t at = item(region, i);
    EXPECT_EQ(a.get<std::uint16_t>(at + 26), i) << i;
    EXPECT_EQ(a.get<std::uint8_t>(at + 31), region) << i;
    EXPECT_EQ(u32(at + 32), i + 1 < kSynPieces ? item(region, i + 1) : 0u) << i;
    // Every piece collides: no model is marked "no collision" (item bit 0x20).
    EXPECT_EQ(a.get<std::uint16_t>(at + 4) & 0x20, 0) << i;
  }
  EXPECT_EQ(a.i32s(item(region, kSynRail) + 8, 3),
            (std::vector<int>{q12(G::kRailPlace[0]), q12(G::kRailPlace[1]), q12(G::kRailPlace[2])}));
  // The faces after the set-up: flat colour, drawn opaque (0x80), normal
  // index times 8; the gate's face is never drawn.
  const std::uint32_t models = region_word(region, rf::kModelTable);
  struct Face {
    std::uint32_t piece, flags, colour;
  };
  for (const Face& f : {Face{kSynFloor, 0x80, kFloorColour}, Face{kSynRamp, 0x80, kRampColour},
                        Face{kSynRail, 0x80, kRailColour}, Face{kSynGate, 0, 0}}) {
    const std::uint32_t model = u32(models + 4 * f.piece);
    const std::uint32_t face = model + 28 + 8 * (a.get<std::uint16_t>(model + 2) + a.get<std::uint16_t>(model + 4));
    EXPECT_EQ(a.get<std::uint16_t>(face), f.flags) << f.piece;
    EXPECT_EQ(u32(face + 8), f.colour) << f.piece;
    EXPECT_EQ(a.get<std::uint16_t>(face + 12), 0) << f.piece;  // the one normal, index 0
  }
  // The model checksums: the command point names the gate by its own.
  const std::uint32_t trailing = region_word(region, rf::kTrailing);
  for (std::uint32_t i = 0; i < kSynPieces; ++i) EXPECT_EQ(u32(trailing + 4 * i), kSyntheticChecksums[i]) << i;
}

TEST_F(SyntheticLevel, TheBlockmapChunkFillsTheRuntimeGridWithTheItemsOfEachCell) {
  const std::uint32_t region = load_environment();
  EXPECT_EQ(u32(kBlockmapAddress), 1u);
  EXPECT_EQ(a.i32s(kBlockmapAddress + 4, 5), (std::vector<int>{q12(-256), q12(-256), q12(256), q12(256), q12(256)}));
  EXPECT_EQ(a.i16s(kBlockmapAddress + 28, 2), (std::vector<int>{2, 2}));
  for (int cx = 0; cx < G::kCells; ++cx) {
    for (int cz = 0; cz < G::kCells; ++cz) {
      const std::uint32_t cell = u32(blockmap_cell(cx, cz));
      const std::vector<std::uint32_t> expected = synthetic_cell_items(cx, cz);
      ASSERT_NE(cell, 0u);
      EXPECT_EQ(a.i32(cell - 4), static_cast<int>(expected.size())) << cx << "," << cz;
      for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(u32(cell + 4 * static_cast<std::uint32_t>(k)), item(region, expected[k])) << cx << "," << cz;
      }
    }
  }
  // The ramp lies in the far row, the rail in the near one.
  EXPECT_EQ(synthetic_cell_items(0, 1), (std::vector<std::uint32_t>{kSynFloor, kSynRamp, kSynGate}));
  EXPECT_EQ(synthetic_cell_items(1, 0), (std::vector<std::uint32_t>{kSynFloor, kSynRail}));
  // Along z at x = 0, the rail lies on the edge between the near row's cells: both list it.
  EXPECT_EQ(synthetic_cell_items(0, 0), (std::vector<std::uint32_t>{kSynFloor, kSynRail}));
}

TEST_F(SyntheticLevel, LineQueriesHitTheFloorTheRampAndTheRail) {
  const std::uint32_t region = load_environment();
  struct Case {
    const char* what;
    Triple start, end;
    std::uint32_t piece;
    int hit_y;  // units
  };
  const Case cases[] = {
      {"floor", {100, -8, -200}, {100, 8, -200}, kSynFloor, 0},
      {"floor beside the ramp", {-100, -8, 128}, {-100, 8, 128}, kSynFloor, 0},
      {"ramp halfway up", {10, -64, 128}, {10, 0, 128}, kSynRamp, -32},
      {"ramp before the floor", {10, -48, 96}, {10, 16, 96}, kSynRamp, -16},
      {"rail", {0, -32, -128}, {0, 0, -128}, kSynRail, -16},
      {"rail before the floor", {1, -24, -150}, {1, 8, -150}, kSynRail, -16},
      {"floor beside the rail", {8, -24, -100}, {8, 8, -100}, kSynFloor, 0},
      {"floor past the rail's end", {0, -24, -170}, {0, 8, -170}, kSynFloor, 0},
  };
  for (const Case& c : cases) {
    query(c.start, c.end);
    EXPECT_EQ(u32(kLine + 104), item(region, c.piece)) << c.what;
    EXPECT_EQ(u32(kLine + 132), c.piece) << c.what;
    EXPECT_EQ(a.i32(kLine + 112), q12(c.hit_y)) << c.what;
    EXPECT_EQ(a.i32(kLine + 108), q12(c.start[0])) << c.what;
    EXPECT_EQ(a.i32(kLine + 140), 0x4000 * (c.hit_y - c.start[1]) / (c.end[1] - c.start[1])) << c.what;
  }
  // The floor's normal points up (towards -y); the ramp's leans back towards -z.
  query({100, -8, -200}, {100, 8, -200});
  EXPECT_EQ(a.i16s(kLine + 120, 3), (std::vector<int>{0, -4096, 0}));
  query({10, -64, 128}, {10, 0, 128});
  EXPECT_EQ(a.i16s(kLine + 120, 3), (std::vector<int>{0, -3664, -1832}));
  // Coming up from below, every face is passed through.
  query({100, 8, -200}, {100, -8, -200});
  EXPECT_EQ(u32(kLine + 104), 0u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(SyntheticLevel, TheTriggerFileLoadsAndItsNodesReadBack) {
  a.put_text(kName, kSyntheticTriggerName);
  call(kLoadTriggers, kName);
  EXPECT_TRUE(assertions().empty()) << std::hex << assertions().front();
  ASSERT_EQ(u32(kTrgNodeCountWord), static_cast<std::uint32_t>(kSynEnd + 1));
  const TrgFile file = synthetic_triggers();
  const std::uint32_t block = u32(kTrgFileBlockWord);
  for (int n = 0; n <= kSynEnd; ++n) EXPECT_EQ(u32(u32(kTrgNodeTableWord) + 4 * n), block + file.nodes[n]) << n;
  const std::vector<std::pair<int, int>> types = {{kSynRestart, 8}, {kSynCommand, 6}, {kSynRailA, 10},
                                                  {kSynRailB, 10},  {kSynAutoexec, 4}, {kSynEnd, 255}};
  for (const auto& [n, type] : types) EXPECT_EQ(a.get<std::uint16_t>(block + file.nodes[n]), type) << n;

  constexpr std::uint32_t kOut = 0x7FF01500;
  struct Position {
    int node;
    std::array<int, 3> at;
  };
  for (const Position& p : {Position{kSynRestart, kSyntheticStart},
                            Position{kSynRailA, G::kRailNear}, Position{kSynRailB, G::kRailFar}}) {
    EXPECT_EQ(call(kDecodeNodePosition, kOut, p.node), block + file.positions[p.node] + 12) << p.node;
    EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{q12(p.at[0]), q12(p.at[1]), q12(p.at[2])})) << p.node;
  }
  // The two rail nodes name each other; the rail's trigger word follows the position.
  for (const auto& [n, other] : {std::pair{kSynRailA, kSynRailB}, std::pair{kSynRailB, kSynRailA}}) {
    const std::uint32_t links = call(kGetNodeLinks, n);
    EXPECT_EQ(a.get<std::uint16_t>(links), 1) << n;
    EXPECT_EQ(a.get<std::uint16_t>(links + 2), other) << n;
    EXPECT_EQ(a.get<std::uint16_t>(block + file.positions[n] + 12), 0) << n;
  }
  // The command point: no links, then the gate's checksum and an empty stream.
  const std::uint32_t links = call(kGetNodeLinks, kSynCommand);
  EXPECT_EQ(links, block + file.nodes[kSynCommand] + 2);
  EXPECT_EQ(a.get<std::uint16_t>(links), 0);
  EXPECT_EQ(u32((links + 2 + 3) & ~3u), kSyntheticChecksums[kSynGate]);
  EXPECT_EQ(a.get<std::uint16_t>(block + file.streams[kSynCommand]), 0xFFFF);
  // The restart point is found by its name, in any letter case.
  a.put_text(kName, "START");
  call(kFindRestartByName, kName);
  EXPECT_EQ(u32(kSelectedRestart), static_cast<std::uint32_t>(kSynRestart));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(SyntheticLevel, TheNodeParseMakesTheGatesCommandPointWhichFiresOncePerPlayer) {
  load_environment();
  a.put_text(kName, kSyntheticTriggerName);
  call(kLoadTriggers, kName);
  // Counting the level's things reads the career's gap tables, which are
  // the installation's data, not the level's: the front-end status that
  // skips the count.
  put_u32(kFrontEndStatus, 22);
  call(kParseNodes);
  EXPECT_TRUE(assertions().empty());
  // The restart point is the level's one menu entry.
  EXPECT_EQ(u32(kMenuNameCount), 1u);
  EXPECT_EQ(text_at(u32(kMenuNames)), kSyntheticRestartName);
  // The command point's record: found by its node, fired by the gate's
  // checksum once for player 0 (its stream runs), then no more.
  const std::uint32_t record = call(kFindCommandPointLink, kSynCommand);
  ASSERT_NE(record, 0u);
  EXPECT_EQ(call(kFindCommandPointLink, kSynRestart), 0u);
  constexpr std::uint32_t kSkater = 0x7FF03000;
  put_u32(kTriggeringSkater, kSkater);
  put_u32(kSkater + 0x2CC4, 0);  // player 0
  forget_calls();
  EXPECT_EQ(call(kTriggerCommandPoint, kSyntheticChecksums[kSynGate]), record);
  EXPECT_EQ(args_of(engine_name(kInterpret)).size(), 1u);
  EXPECT_EQ(call(kTriggerCommandPoint, kSyntheticChecksums[kSynGate]), 0u);
  EXPECT_EQ(call(kTriggerCommandPoint, kSyntheticChecksums[kSynRamp]), 0u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(SyntheticLevel, ALineThroughTheGateFiresItsCommandPointOnlyWhenTheQueryAsksForThem) {
  load_environment();
  a.put_text(kName, kSyntheticTriggerName);
  call(kLoadTriggers, kName);
  put_u32(kFrontEndStatus, 22);
  call(kParseNodes);
  constexpr std::uint32_t kSkater = 0x7FF03000;
  put_u32(kTriggeringSkater, kSkater);
  put_u32(kSkater + 0x2CC4, 0);
  const Triple from = {10, -8, G::kGateZ - 8}, to = {10, -8, G::kGateZ + 8};
  for (const std::uint32_t mask_mode : {0u, 1u}) {
    forget_calls();
    query(from, to, mask_mode);
    // The gate is not solid: nothing is hit, but the line crossed its face.
    EXPECT_EQ(u32(kLine + 104), 0u) << mask_mode;
    EXPECT_EQ(u32(kLine + 132), mask_mode == 0 ? 0xFFFFFFFFu : kSynGate) << mask_mode;
    EXPECT_EQ(args_of(engine_name(kTriggerCommandPoint)),
              (mask_mode == 0 ? std::vector<std::vector<std::uint32_t>>{}
                              : std::vector<std::vector<std::uint32_t>>{{kSyntheticChecksums[kSynGate], 1}}))
        << mask_mode;
    EXPECT_EQ(args_of(engine_name(kInterpret)).size(), mask_mode) << mask_mode;
  }
  // The gate faces the restart point: a line from the far side passes.
  forget_calls();
  query(to, from, 1);
  EXPECT_TRUE(args_of(engine_name(kTriggerCommandPoint)).empty());
  EXPECT_TRUE(assertions().empty());
}

TEST_F(SyntheticLevel, TheTwoRailNodesMakeOneRailAlongTheRailsTop) {
  load_environment();
  a.put_text(kName, kSyntheticTriggerName);
  call(kLoadTriggers, kName);
  call(kCreateRails);
  EXPECT_TRUE(assertions().empty());
  const std::uint32_t rail = u32(kRailHead);
  ASSERT_NE(rail, 0u);
  EXPECT_EQ(u32(rail + 0x24), 0u);  // the only rail
  EXPECT_EQ(a.get<std::uint16_t>(rail + 6), kSynRailA);
  EXPECT_EQ(a.get<std::uint8_t>(rail + 5), 0);  // rail type 0
  // Its box: from the far end (the least z) to the near one.
  EXPECT_EQ(a.i32s(rail + 8, 6),
            (std::vector<int>{q12(G::kRailFar[0]), q12(G::kRailFar[1]), q12(G::kRailFar[2]), q12(G::kRailNear[0]),
                              q12(G::kRailNear[1]), q12(G::kRailNear[2])}));
  // Both nodes are taken into it.
  const std::uint32_t table = u32(kTrgNodeTableWord);
  EXPECT_EQ(a.get<std::uint16_t>(u32(table + 4 * kSynRailA)), 11);
  EXPECT_EQ(a.get<std::uint16_t>(u32(table + 4 * kSynRailB)), 11);
}

TEST_F(SyntheticLevel, TheSkaterModelLoadsForPlayerZeroAndKeepsItsPartsChecksums) {
  a.put_text(kName, kSyntheticSkaterName);
  const std::uint32_t region = call(kLoadModelFile, kName, 0);
  EXPECT_TRUE(assertions().empty()) << std::hex << assertions().front();
  ASSERT_LT(region, 20u);
  EXPECT_EQ(region_name(region), std::string("0") + (kSyntheticSkaterName + 1));
  EXPECT_EQ(region_byte(region, rf::kState), 1u);
  EXPECT_EQ(a.get<std::uint16_t>(runtime::psx::region_record(region) + rf::kMarkedModels), kSkaterParts);
  EXPECT_EQ(region_word(region, rf::kAnimation), 0u);
  EXPECT_EQ(region_word(region, rf::kHierarchy), 0u);
  const std::uint32_t table = region_word(region, rf::kModelTable);
  const std::uint32_t trailing = region_word(region, rf::kTrailing);
  EXPECT_EQ(u32(trailing - 4), 0xFFFFFFFFu);  // the stripped chunk list's end word
  for (std::uint32_t part = 0; part < kSkaterParts; ++part) {
    EXPECT_EQ(u32(trailing + 4 * part), 0x534B0000 + part) << part;
    const std::uint32_t model = u32(table + 4 * part);
    // The pelvis, the torso and the head are boxes (8 corners, 6 normals, 6
    // faces); the other parts hold nothing.
    const bool box = part == kSkaterPelvis || part == kSkaterTorso || part == kSkaterHead;
    EXPECT_EQ(a.get<std::uint16_t>(model + 2), box ? 8 : 0) << part;
    EXPECT_EQ(a.get<std::uint16_t>(model + 4), box ? 6 : 0) << part;
    EXPECT_EQ(a.get<std::uint16_t>(model + 6), box ? 6 : 0) << part;
  }
  // The model is found for that name again without a second load.
  forget_calls();
  a.put_text(kName, std::string("0") + (kSyntheticSkaterName + 1));
  EXPECT_EQ(call(kLoadModelFile, kName, 0), region);
  EXPECT_TRUE(args_of(engine_name(runtime::psx::kFileOpenLoad)).empty());
}

TEST_F(SyntheticLevel, TheAnimationsCompactAndAPoseReadsBackItsFrame) {
  const std::vector<std::uint16_t> list = synthetic_used_animations();
  for (std::size_t i = 0; i < list.size(); ++i) a.put<std::uint16_t>(kSkaterAnimationList + 2 * static_cast<std::uint32_t>(i), list[i]);
  a.put_text(kName, kSyntheticAnimationName);
  const std::uint32_t region = call(kLoadAnimation, kName, 1);
  EXPECT_TRUE(assertions().empty());
  ASSERT_LT(region, 20u);
  EXPECT_EQ(region_byte(region, rf::kState), 2u);
  EXPECT_EQ(region_byte(region, rf::kHasAnimation), 1u);
  const std::uint32_t base = region_word(region, rf::kFileBase);
  const std::uint32_t table = region_word(region, rf::kAnimation);
  ASSERT_EQ(table, base + 20);
  EXPECT_EQ(u32(base + 12), 42u);
  EXPECT_EQ(u32(table), kSkaterAnimations);
  const std::uint32_t pose_bytes = kSkaterFrames * kSkaterParts * kPoseBytes;
  for (std::uint32_t id : {0u, 35u, 130u, kSkaterAnimations - 1}) {
    EXPECT_EQ(u32(table + 4 + 8 * id), 4 + 8 * kSkaterAnimations + id * pose_bytes) << id;
    EXPECT_EQ(u32(table + 8 + 8 * id), kSkaterFrames) << id;
  }
  const std::uint32_t hierarchy = region_word(region, rf::kHierarchy);
  // The last animation's data runs up to the hierarchy data, so it takes
  // the hierarchy chunk's type and size words along.
  EXPECT_EQ(hierarchy, table + 4 + 8 * kSkaterAnimations + kSkaterAnimations * pose_bytes + 8);
  EXPECT_EQ(a.i16s(hierarchy, kSkaterParts), (std::vector<int>(kSkaterParts, 0)));

  // An animated object on that region, animation 130 at frame 1: the pose
  // is that frame's plain bone transforms.
  constexpr std::uint32_t kObject = 0x7FF02000;
  a.put<std::uint8_t>(kObject + 31, static_cast<std::uint8_t>(region));
  a.put<std::uint16_t>(kObject + 246, 130);
  a.put<std::int16_t>(kObject + 244, 1);
  const std::uint32_t pose = call(kDecompressedPose, kObject);
  EXPECT_TRUE(assertions().empty());
  ASSERT_EQ(pose, table + u32(table + 4 + 8 * 130) + kSkaterParts * kPoseBytes);
  for (std::uint32_t part = 0; part < kSkaterParts; ++part) {
    const std::uint32_t bone = pose + kPoseBytes * part;
    EXPECT_EQ(a.i16s(bone, 9), (std::vector<int>{4096, 0, 0, 0, 4096, 0, 0, 0, 4096})) << part;
    EXPECT_EQ(a.i16s(bone + 18, 3), (std::vector<int>{0, part == 0 ? 0 : -24, 1})) << part;
  }
}

TEST_F(SyntheticLevel, TheTrickFileLoadsItsSectionsAndItsTricksReadBack) {
  a.put_text(kTrickFileName, kSyntheticTricksName);
  EXPECT_EQ(call(kTricksLoadBinary), 1u);
  const std::uint32_t base = u32(kTrickDataBase);
  ASSERT_NE(base, 0u);
  const std::vector<std::uint8_t> image = synthetic_tricks_bin();
  EXPECT_EQ(a.bytes(base, image.size()), std::string(image.begin(), image.end()));
  const std::uint32_t all_tricks = u32(0x56A844);
  EXPECT_EQ(all_tricks, base + (image[10] | image[11] << 8));

  const std::string held = a.bytes(base, image.size());
  std::vector<std::uint8_t> copy(held.begin(), held.end());
  const runtime::TrickDatabase database = runtime::TrickDatabase::build(copy);
  const std::vector<SyntheticTrick>& tricks = synthetic_tricks();
  ASSERT_EQ(database.records().size(), tricks.size());
  EXPECT_TRUE(database.notes().empty()) << database.notes().front();
  for (std::size_t i = 0; i < tricks.size(); ++i) {
    const runtime::TrickRecord& record = database.record(static_cast<int>(i));
    std::string lower = tricks[i].name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(record.name, lower) << i;
    EXPECT_EQ(record.cost, tricks[i].cost) << i;
    // The category of the closing button: 10 gives 0x200, 9 0x100, 12 0x800.
    const std::uint16_t closing = tricks[i].buttons.back();
    EXPECT_EQ(record.flags, closing == 10 ? 0x200 : closing == 9 ? 0x100 : 0x800) << i;
  }

  // The player trick table from the character's key stream and binding
  // block: the grinds on slots 0 and 3 in the 0x4000 pass, then the flips
  // and grabs of group 3 in slot order (8, 12, 14, 18), then the end word.
  const std::uint64_t stream = u16_at(copy, 0);  // section 0: the character table
  const std::vector<std::uint8_t> block = synthetic_trick_bindings();
  const std::vector<std::uint16_t> table =
      runtime::trick_table_build_for_player(database, copy, u16_at(copy, stream), block);
  EXPECT_TRUE(database.notes().empty());
  std::vector<std::uint16_t> expected;
  for (const int i : {4, 5, 1, 0, 2, 3}) {
    expected.push_back(2);
    expected.insert(expected.end(), tricks[i].buttons.begin(), tricks[i].buttons.end());
    expected.push_back(database.record(i).source_key);
    expected.push_back(0);
  }
  expected.push_back(0);
  EXPECT_EQ(table, expected);
}

// The grind start reads the grind trick table (section 1) by its index and
// the bail reads the bail table (section 2): every entry names a script of
// the file, the grinds' own scripts by the board's alignment, and the bail
// script ends at once.
TEST_F(SyntheticLevel, TheGrindAndBailTablesNameTheGrindAndBailScripts) {
  a.put_text(kTrickFileName, kSyntheticTricksName);
  ASSERT_EQ(call(kTricksLoadBinary), 1u);
  const std::uint32_t base = u32(kTrickDataBase);
  const std::uint32_t grinds = u32(0x56A840), bails = u32(0x5685F0);
  const std::vector<std::uint8_t> image = synthetic_tricks_bin();
  std::vector<std::uint8_t> copy = image;
  const runtime::TrickDatabase database = runtime::TrickDatabase::build(copy);
  const std::uint16_t along = database.record(kSynNosegrind).source_key;
  const std::uint16_t across = database.record(kSynBoardslide).source_key;
  for (std::uint32_t index = 0; index < kSyntheticGrindTricks; ++index) {
    EXPECT_EQ(a.get<std::uint16_t>(grinds + 2 * index), (index & kGrindAlignedBit) != 0 ? along : across) << index;
  }
  for (std::uint32_t kind = 0; kind < 2; ++kind) {
    const std::uint16_t script = a.get<std::uint16_t>(bails + 2 * kind);
    ASSERT_LT(script, image.size());
    EXPECT_EQ(image[script], 7u) << kind;
  }
  // The tables end before the first player trick table.
  EXPECT_LE(bails + 4, u32(0x568A50));
  EXPECT_EQ(bails, grinds + 2 * kSyntheticGrindTricks);
  EXPECT_EQ(base + u16_at(image, 2), grinds);
}

TEST_F(SyntheticLevel, TheLevelsFilesJoinAPackageDirectoryAndReplaceItsTrickFile) {
  std::vector<Pkr2File> package = {pkr2_raw("FONT.FNT", "f"), pkr2_raw(kSyntheticTricksName, "old")};
  add_synthetic_level(package);
  std::vector<std::string> names;
  for (const Pkr2File& f : package) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"FONT.FNT", kSyntheticTricksName, "synlvl.psx", "SYNLVL.TRG",
                                             "synskt.psx", "synanm.psx"}));
  const std::vector<std::uint8_t> tricks = synthetic_tricks_bin();
  EXPECT_EQ(package[1].stored, std::string(tricks.begin(), tricks.end()));

  // The package reads back through the package code: each file by its
  // folder and name, as the game finds its resources.
  const std::string bytes = build_pkr2({{"DATA", package}});
  const assets::PkrArchive archive =
      assets::PkrArchive::parse(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "ALL.PKR");
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> expected = {
      {"SYNLVL.PSX", synthetic_environment()},     {"synlvl.trg", synthetic_triggers().bytes},
      {"synskt.psx", synthetic_skater_model()},    {"synanm.psx", synthetic_skater_animations()},
      {kSyntheticTricksName, synthetic_tricks_bin()}};
  for (const auto& [name, content] : expected) {
    const std::optional<std::size_t> found = archive.find_resource("data", name);
    ASSERT_TRUE(found.has_value()) << name;
    EXPECT_EQ(archive.decode(*found), content) << name;
  }
}

}  // namespace
}  // namespace plankrun::testing
