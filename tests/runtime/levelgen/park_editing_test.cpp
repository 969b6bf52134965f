// The park editor's changes to the open park, by retail address: placing a
// piece (anchor cell, footprint, position, markers), removing a cell's top
// piece and its refusals, gap ends and their facings, refreshing a gap end's
// members, and the flash.

#include <gtest/gtest.h>

#include <cstdint>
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

constexpr std::uint32_t kInitialize = 0x4397D0, kPlace = 0x43C770, kRemoveTop = 0x43CF20, kAddItem = 0x43CC30,
                        kRemoveItems = 0x43CE00, kRefresh = 0x43CD90, kSetFlash = 0x43CE60;
constexpr std::uint32_t kLayerWord = 0x7FF00940;
constexpr std::uint32_t kMinusOne = 0xFFFFFFFFu;
constexpr std::uint32_t kNoObjectRecord = 0x52B110;  // a gap header built without an object record

// Pieces: 3 is 2 x 1 cells and one layer, 5 the first unique marker, 6 the
// repeatable marker, 7 a piece of two layers that fills its layers
// (kind 0x10, 2 x 1 cells), 8 a plain 1 x 1 piece.
constexpr std::uint32_t kWide = 3, kMarker = 5, kRepeat = 6, kTall = 7, kPlain = 8;

class ParkEditing : public ParkGrid {
 protected:
  ParkEditing() {
    grid(0, 4, 4);
    put_u32(L::kCellSize, 340);
    put_u32(L::kHeightStep, 170);
    record = block(L::kRecordBytes, 0);
    call(kInitialize, record, 0);
    put_u32(L::kUniqueMarkerPieces, kMarker);
    put_u32(L::kUniqueMarkerPieces + 4, 99);
    put_u32(L::kRepeatMarkerPiece, kRepeat);
    model(kWide, 2, 1, 1, 0);
    model(kMarker, 1, 1, 1, 0);
    model(kRepeat, 1, 1, 1, 0);
    model(kTall, 2, 1, 2, 0x10);
    model(kPlain, 1, 1, 1, 0);
    forget_calls();
  }
  std::uint32_t model_at(std::uint32_t id) const { return record + L::kInputModels + G::kInModelBytes * id; }
  void model(std::uint32_t id, int w, int d, int h, int kind) {
    const std::uint32_t m = model_at(id);
    put_u32(m + G::kInInfos, 0);
    put_u32(m + G::kInData, block(64, 0));
    a.put<std::uint8_t>(m + G::kInPiece, static_cast<std::uint8_t>(id));
    a.put<std::uint8_t>(m + G::kInKind, static_cast<std::uint8_t>(kind));
    a.put<std::uint8_t>(m + G::kInCellsX, static_cast<std::uint8_t>(w));
    a.put<std::uint8_t>(m + G::kInHeight, static_cast<std::uint8_t>(h));
    a.put<std::uint8_t>(m + G::kInCellsZ, static_cast<std::uint8_t>(d));
    a.put<std::uint8_t>(m + G::kInCeiling, 0);
    a.put_i16s(m + G::kInLowX, {10, 20, 30, 40});  // low x, high x, high z, low z
  }
  std::uint32_t map(int x, int z, int layer) const {
    return u32(u32(u32(record + L::kPieceMap) + 4 * z) + 20 * x + 4 * layer);
  }
  std::uint32_t place(int x, int z, int layer, int rotation, std::uint32_t piece) {
    call(kPlace, record, x, z, layer, rotation, piece);
    return piece_list().back();
  }
  std::vector<std::uint32_t> piece_list() const {
    std::vector<std::uint32_t> out;
    for (std::uint32_t o = u32(record + L::kPieceList); o != 0 && out.size() < 64; o = u32(o + G::kObjNext)) out.push_back(o);
    return out;
  }
  std::uint32_t slot(int k) const { return record + L::kMarkerSlots + 20 * k; }
  Words slot_words(int k) const {
    return {a.get<std::uint8_t>(slot(k)), u32(slot(k) + 4), u32(slot(k) + 8), u32(slot(k) + 12), u32(slot(k) + 16)};
  }
  int stack(int j) const { return a.get<std::uint8_t>(cell(j) + 15); }

  std::uint32_t record = 0;
};

TEST(ParkEditingNatives, EveryRoutineAnswersAtItsRetailAddress) {
  expect_native_rows({{0x43C770, "LevelGen_PlacePiece", 0, 6},
                      {0x43CF20, "LevelGen_RemoveTop", 0, 5},
                      {0x43CC30, "LevelGen_AddItem", 0, 4},
                      {0x43CE00, "LevelGen_RemoveItemsAt", 0, 3},
                      {0x43CD90, "LevelGen_RefreshItemGaps", 0, 3},
                      {0x43CE60, "LevelGen_SetFlash", 0, 2}});
}

TEST_F(ParkEditing, APlacedPieceTakesItsAnchorCellItsFootprintAndItsPlace) {
  const std::uint32_t o = place(1, 2, 1, 1, kWide);  // turned: 1 x 2 cells
  EXPECT_EQ(piece_list(), Words{o});
  EXPECT_EQ(a.i16(cell(4 * 2 + 1) + 2), 3);
  EXPECT_EQ(a.get<std::uint8_t>(cell(4 * 2 + 1) + 11), 1);
  EXPECT_EQ(a.i16(cell(4 * 3 + 1) + 2), -1);  // only the anchor cell takes the id
  EXPECT_EQ(stack(4 * 2 + 1), 0);             // the height is the editor's
  EXPECT_EQ(map(1, 3, 1), o);
  EXPECT_EQ(map(2, 2, 1), 0u);
  EXPECT_EQ(map(1, 2, 0), 0u);
  EXPECT_EQ((Words{a.get<std::uint8_t>(o + 5), a.get<std::uint8_t>(o + 6), a.get<std::uint8_t>(o + 7),
                   a.get<std::uint8_t>(o + 8), a.get<std::uint8_t>(o + 9), a.get<std::uint8_t>(o + 10),
                   a.get<std::uint8_t>(o + 12)}),
            (Words{1, 1, 2, 1, 1, 2, 1}));
  // Rotation 1 takes x offset 30 (high z) and z offset 20 (high x).
  EXPECT_EQ(a.i16s(o + G::kObjWorldX, 3), (std::vector<int>{(1 - 2) * 340 + 30, -170, (2 - 2) * 340 - 20}));
  EXPECT_TRUE(assertions().empty());
  // A taken word is reported and overwritten; cells past the grid are reported and skipped.
  const std::uint32_t p = place(3, 3, 1, 0, kWide);
  EXPECT_EQ(assertions(), (Words{0x52AB94}));
  EXPECT_EQ(map(3, 3, 1), p);
  forget_calls();
  const std::uint32_t q = place(1, 3, 1, 0, kPlain);
  EXPECT_EQ(assertions(), (Words{0x52AB70}));
  EXPECT_EQ(map(1, 3, 1), q);
  forget_calls();
  place(0, 4, 0, 0, kPlain);
  EXPECT_EQ(assertions(), (Words{0x52A730, 0x52AB94}));
  // Positions use the upper half of the width and the lower half of the height.
  put_u32(L::kGridWidth, 5);
  put_u32(L::kGridHeight, 5);
  const std::uint32_t odd = place(0, 0, 0, 0, kPlain);
  EXPECT_EQ(a.i16s(odd + G::kObjWorldX, 3), (std::vector<int>{(0 - 3) * 340 + 10, 0, (2 - 0) * 340 - 30}));
}

TEST_F(ParkEditing, TurningSwapsTheFootprintAndPicksTheOffsetsOfTheRotation) {
  struct Case {
    std::uint32_t rotation;
    int x, z, w, d;
  };
  const std::uint32_t o = block(G::kPieceObjectBytes, 0);
  for (const Case& c : {Case{0, 10, 30, 2, 1}, Case{1, 30, 20, 1, 2}, Case{2, 20, 40, 2, 1}, Case{3, 40, 10, 1, 2},
                        Case{4, -1, -1, 1, 2}}) {
    std::int32_t x = -1, z = -1;
    kits->level_gen.turn_piece(o, model_at(kWide), c.rotation, x, z);
    EXPECT_EQ((std::vector<int>{x, z, a.get<std::uint8_t>(o + 8), a.get<std::uint8_t>(o + 10)}),
              (std::vector<int>{c.x, c.z, c.w, c.d}))
        << c.rotation;
  }
}

TEST_F(ParkEditing, UniqueMarkersMoveAndRepeatableMarkersTakeSixSlots) {
  const std::uint32_t first = place(0, 0, 0, 2, kMarker);
  EXPECT_EQ(slot_words(0), (Words{1, 0, 0, 0, 1}));
  // A piece stacked on the old marker is the one the second placement removes.
  set_cell(0, {{kMarker, 2}});
  const std::uint32_t top = place(0, 0, 1, 0, kPlain);
  place(2, 3, 0, 0, kMarker);
  EXPECT_EQ(a.get<std::uint8_t>(top), 1);
  EXPECT_EQ(a.get<std::uint8_t>(first), 0);
  EXPECT_EQ(map(0, 0, 1), 0u);
  EXPECT_EQ(map(0, 0, 0), first);
  EXPECT_EQ(slot_words(0), (Words{1, 2, 3, 0, 3}));
  // Six repeatable markers fill slots 2..7; a seventh is reported and takes none.
  for (int x = 0; x < 4; ++x) place(x, 1, 0, 1, kRepeat);
  for (int x = 0; x < 3; ++x) place(x, 2, 0, 1, kRepeat);
  EXPECT_EQ(assertions(), (Words{0x52AB54}));
  EXPECT_EQ(u32(record + L::kUsedMarkerSlots), 6u);
  EXPECT_EQ(slot_words(7), (Words{1, 1, 2, 0, 0}));
  // Removing one frees its slot; the next marker takes it.
  EXPECT_EQ(call(kRemoveTop, record, 2, 1, 0, 0), 1u);
  EXPECT_EQ(slot_words(4)[0], 0u);
  EXPECT_EQ(u32(record + L::kUsedMarkerSlots), 5u);
  forget_calls();
  place(3, 3, 0, 0, kRepeat);
  EXPECT_EQ(slot_words(4), (Words{1, 3, 3, 0, 3}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(ParkEditing, RemovingTheTopPieceRefusesWhatItMustNotTake) {
  set_cell(5, {{kPlain, 0}, {kPlain, 0}});
  const std::uint32_t low = place(1, 1, 0, 0, kPlain), high = place(1, 1, 1, 0, kPlain);
  const std::uint32_t beside = place(2, 2, 0, 0, kPlain), far = place(3, 3, 0, 0, kPlain);
  a.put<std::uint8_t>(beside + 1, 0);
  a.put<std::uint8_t>(far + 1, 0);
  // A layer word above the top piece's layer refuses and stays.
  put_u32(kLayerWord, 2);
  EXPECT_EQ(call(kRemoveTop, record, 1, 1, kLayerWord, 0), 0u);
  EXPECT_EQ(u32(kLayerWord), 2u);
  put_u32(kLayerWord, 0);
  EXPECT_EQ(call(kRemoveTop, record, 1, 1, kLayerWord, 0), 1u);
  EXPECT_EQ(u32(kLayerWord), 1u);
  EXPECT_EQ(a.get<std::uint8_t>(high), 1);
  EXPECT_EQ(a.i16(cell(5) + 2), -1);
  EXPECT_EQ(stack(5), 2);
  EXPECT_EQ(map(1, 1, 1), 0u);
  EXPECT_EQ(piece_list().size(), 4u);  // the object stays for pruning
  // The neighbours show their faces again; cells further away are left.
  EXPECT_EQ((Words{a.get<std::uint8_t>(low + 1), a.get<std::uint8_t>(low + 2), a.get<std::uint8_t>(beside + 1),
                   a.get<std::uint8_t>(beside + 2), a.get<std::uint8_t>(far + 1)}),
            (Words{2, 1, 2, 1, 0}));
  EXPECT_EQ(call(kRemoveTop, record, 1, 1, 0, 0), 1u);
  EXPECT_EQ(stack(5), 1);  // a piece removed from layer 0 leaves height 1
  EXPECT_EQ(call(kRemoveTop, record, 1, 1, 0, 0), 0u);

  // A piece that fills its layers: only when forced, and not while something stands on it.
  const std::uint32_t tall = place(0, 3, 0, 0, kTall);  // 2 x 1 cells, layers 0 and 1
  EXPECT_EQ(call(kRemoveTop, record, 0, 3, 0, 0), 0u);
  const std::uint32_t on_top = place(1, 3, 2, 0, kPlain);
  EXPECT_EQ(call(kRemoveTop, record, 0, 3, 0, 1), 0u);  // something stands on its other cell
  EXPECT_EQ(a.get<std::uint8_t>(tall), 0);
  EXPECT_EQ(call(kRemoveTop, record, 1, 3, 0, 0), 1u);  // the plain piece on top
  EXPECT_EQ(a.get<std::uint8_t>(on_top), 1);
  EXPECT_EQ(call(kRemoveTop, record, 0, 3, 0, 1), 1u);
  EXPECT_EQ(a.get<std::uint8_t>(tall), 1);
  EXPECT_EQ((Words{map(0, 3, 0), map(1, 3, 1)}), (Words{0, 0}));
  EXPECT_EQ(stack(12), 1);
  EXPECT_EQ(stack(13), 1);
  // Rows outside the grid are reported at each probe.
  forget_calls();
  EXPECT_EQ(call(kRemoveTop, record, 0, 4, 0, 1), 0u);
  EXPECT_EQ(assertions(), (Words(5, 0x52AD88)));
}

TEST_F(ParkEditing, GapEndsTakeAFreeRecordAndFaceAlongTheirLongerRun) {
  a.put<std::uint8_t>(gap(0) + L::kParkGapState, 129);
  a.put<std::uint8_t>(gap(1) + L::kParkGapState, 3);
  a.put<std::uint8_t>(0x5286FC, 7);
  EXPECT_EQ(static_cast<std::int32_t>(call(kAddItem, 2, 1, 3, kMinusOne)), 2);
  EXPECT_EQ(a.bytes(gap(2), 13), std::string("\x02\x02\x01\x01\x03\x03\0\0\0\0\0\0\x81", 13));
  struct Case {
    int x0, z0, x1, z1;
    int facing0, facing1;
  };
  for (const Case& c : {Case{0, 0, 3, 3, 3, 1}, Case{3, 0, 0, 1, 2, 0}, Case{1, 2, 1, 2, 3, 1}, Case{0, 3, 1, 0, 1, 3},
                        Case{0, 1, 2, 0, 0, 2}}) {
    call(kAddItem, c.x0, 0, c.z0, kMinusOne);
    EXPECT_EQ(call(kAddItem, c.x1, 4, c.z1, 3), 3u);
    const std::vector<int> expected = {c.x0, c.x1, 0, 4, c.z0, c.z1, c.facing0, c.facing1, 0, 0, 0, 0, 7};
    std::vector<int> got;
    for (std::uint32_t i = 0; i < 13; ++i) got.push_back(a.get<std::uint8_t>(gap(3) + i));
    EXPECT_EQ(got, expected) << c.x0 << c.z0 << c.x1 << c.z1;
    a.put<std::uint8_t>(gap(3) + L::kParkGapState, 128);
  }
  // Freeing: every gap with an end at the cell, whichever end.
  call(kAddItem, 0, 0, 1, kMinusOne);
  call(kAddItem, 2, 1, 3, 3);
  call(kRemoveItems, 2, 1, 3);
  EXPECT_EQ(a.get<std::uint8_t>(gap(2) + L::kParkGapState), 128);
  EXPECT_EQ(a.get<std::uint8_t>(gap(3) + L::kParkGapState), 128);
  EXPECT_EQ(a.get<std::uint8_t>(gap(1) + L::kParkGapState), 3);
  // With every record in use a new gap gets -1 and nothing changes.
  for (int n = 0; n < 10; ++n) a.put<std::uint8_t>(gap(n) + L::kParkGapState, 5);
  const std::string before = a.bytes(gaps, 440);
  EXPECT_EQ(call(kAddItem, 1, 1, 1, kMinusOne), kMinusOne);
  EXPECT_EQ(a.bytes(gaps, 440), before);
}

TEST_F(ParkEditing, RefreshingAGapEndReachesOnlyThatEndsMembers) {
  const std::uint32_t piece = place(1, 1, 0, 0, kPlain);
  // End 1 of gap 3 faces 2 with edge values 5 and 6.
  lay_bytes(gap(3) + L::kParkGapFacing, {0, 2, 0, 5, 0, 6});
  const auto member = [&](std::uint32_t number, bool first) {
    const std::uint32_t m = block(G::kGapMemberBytes, 0);
    a.put<std::uint8_t>(m + G::kGapFirstEnd, first ? 1 : 0);
    put_u32(m + G::kGapPiece, piece);
    put_u32(m + G::kGapModel, block(1024, 0));
    put_u32(m + L::kGapRecordNumber, number);
    put_u32(m + G::kGapNext, u32(record + L::kGapList));
    put_u32(record + L::kGapList, m);
    put_u32(m + G::kGapSide, 0xEE);
    return m;
  };
  forget_calls();
  const std::uint32_t first3 = member(3, true), second3 = member(3, false), second4 = member(4, false);
  call(kRefresh, record, 3, 1);
  EXPECT_EQ(u32(first3 + G::kGapSide), 0xEEu);
  EXPECT_EQ(u32(second3 + G::kGapSide), 2u);
  EXPECT_EQ(u32(second4 + G::kGapSide), 0xEEu);
  EXPECT_EQ(assertions(), Words{kNoObjectRecord});  // its header was built, once, without an object record
}

TEST_F(ParkEditing, TheHalfPlacedGapsPiecePulsesAndOtherGapPiecesAreLit) {
  const std::uint32_t with_gap = place(0, 0, 0, 0, kPlain), without = place(1, 0, 0, 0, kPlain);
  const std::uint32_t pulsing = place(2, 0, 0, 0, kPlain);
  for (const std::uint32_t o : {with_gap, without, pulsing}) put_u32(o + G::kObjPsxObject, block(64, 0));
  put_u32(with_gap + G::kObjGapMember, 0x1234);
  const std::uint32_t member = block(G::kGapMemberBytes, 0);
  put_u32(member + G::kGapPiece, pulsing);
  put_u32(record + L::kHalfPlacedGap, member);
  const auto fog = [&](std::uint32_t o) { return u32(u32(o + G::kObjPsxObject) + G::kPsxObjectFog); };
  const auto flash = [&] { return Words{u32(record + L::kFlashLevel), u32(record + L::kFlashStep)}; };
  for (int i = 0; i < 8; ++i) call(kSetFlash, record, 0x101);
  EXPECT_EQ(flash(), (Words{127, static_cast<std::uint32_t>(-16)}));
  EXPECT_EQ(fog(with_gap), 128u * 65536u + 32u * 257u);
  EXPECT_EQ(fog(without), 0u);
  EXPECT_EQ(fog(pulsing), 112u * 65536u + 28u * 257u);  // the level of the eighth call, before its step
  EXPECT_EQ(a.get<std::uint8_t>(record + L::kFlashSwitch), 1);
  for (int i = 0; i < 8; ++i) call(kSetFlash, record, 1);
  EXPECT_EQ(flash(), (Words{0, 16}));
  // Switched off: every piece dark, the level and the step kept.
  call(kSetFlash, record, 0);
  EXPECT_EQ(flash(), (Words{0, 16}));
  EXPECT_EQ(fog(with_gap), 0u);
  EXPECT_EQ(fog(pulsing), 0u);
}

}  // namespace
}  // namespace plankrun::testing

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kBuildGaps = 0x43B8D0, kBuildStarts = 0x43BBF0, kFlagFloor = 0x43B850, kCellFlags = 0x43F400,
                        kMarkEdges = 0x43F1B0, kMarkGaps = 0x43F5A0;
constexpr std::uint32_t kStart = 84, kRaised = 4;

class ParkMarks : public ParkEditing {
 protected:
  ParkMarks() {
    put_u32(0x5611AC, kStart);
    model(kStart, 1, 1, 1, 0);
    model(kRaised, 1, 1, 1, 0x04);
  }
  void lay_gap(std::uint32_t n, std::uint8_t state, std::array<int, 3> end0, std::array<int, 3> end1) {
    lay_bytes(gap(n), {end0[0], end1[0], end0[1], end1[1], end0[2], end1[2], 3, 1, 0, 0, 0, 0, state});
  }
  std::vector<std::uint32_t> members() const {
    std::vector<std::uint32_t> out;
    for (std::uint32_t g = u32(record + L::kGapList); g != 0 && out.size() < 64; g = u32(g + 12)) out.push_back(g);
    return out;
  }
};

TEST(ParkMarksNatives, EveryRoutineAnswersAtItsRetailAddress) {
  expect_native_rows({{0x43B8D0, "LevelGen_BuildItemGapObjects", 0, 1},
                      {0x43BBF0, "LevelGen_BuildStarts", 0, 1},
                      {0x43B850, "LevelGen_FlagFloorPieces", 0, 1},
                      {0x43F400, "LevelGen_SetCellFlags", 0, 3},
                      {0x43F540, "LevelGen_SetFloorFlags", 0, 2},
                      {0x43F1B0, "LevelGen_MarkEdges", 0, 3},
                      {0x43F5A0, "LevelGen_MarkGaps", 0, 2}});
}

TEST_F(ParkMarks, EveryPlacedGapEndGetsAMemberOnItsPiece) {
  const std::uint32_t a0 = place(0, 0, 0, 0, kPlain), b0 = place(3, 2, 0, 0, kPlain);
  lay_gap(0, 7, {0, 0, 0}, {3, 0, 2});
  lay_gap(1, 129, {0, 0, 0}, {0, 0, 0});
  call(kBuildGaps, record);
  const std::vector<std::uint32_t> g = members();
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ((Words{u32(g[0] + 4), u32(g[1] + 4), u32(g[2] + 4), u32(g[3] + 4)}), (Words{a0, b0, a0, a0}));
  EXPECT_EQ((Words{u32(g[0] + 8), u32(g[1] + 8), u32(g[2] + 8), u32(g[3] + 8)}), (Words{g[1], g[0], g[3], g[2]}));
  EXPECT_EQ((Words{a.get<std::uint8_t>(g[0]), a.get<std::uint8_t>(g[1]), u32(g[2] + 28), u32(g[3] + 28)}),
            (Words{1, 0, 1, 1}));
  EXPECT_EQ((Words{a.get<std::uint8_t>(g[0] + 56), a.get<std::uint8_t>(g[2] + 56), a.get<std::uint8_t>(g[3] + 56)}),
            (Words{1, 0, 0}));
  EXPECT_EQ(u32(record + L::kHalfPlacedGap), g[3]);
  EXPECT_EQ(u32(b0 + G::kObjGapMember), g[1]);
  // The gap ends shown: those on the piece and their other ends; none for 0.
  for (const std::uint32_t m : g) put_u32(m + 16, block(32, 0));
  const auto shown = [&] {
    Words out;
    for (const std::uint32_t m : g) out.push_back(a.get<std::uint8_t>(m + 57));
    return out;
  };
  call(kMarkGaps, record, b0);
  EXPECT_EQ(shown(), (Words{1, 1, 0, 0}));
  call(kMarkGaps, record, a0);
  EXPECT_EQ(shown(), (Words{1, 1, 1, 1}));
  call(kMarkGaps, record, 0);
  EXPECT_EQ(shown(), (Words{0, 0, 0, 0}));
  // A play build leaves the half-placed gap out.
  a.put<std::uint8_t>(record + L::kPlayBuild, 1);
  call(kBuildGaps, record);
  EXPECT_EQ(members().size(), 2u);
  EXPECT_EQ(u32(record + L::kHalfPlacedGap), 0u);
  // An end without a piece stops the build; the gap's first end is not left on its piece.
  lay_gap(2, 7, {3, 0, 2}, {2, 1, 2});
  forget_calls();
  call(kBuildGaps, record);
  EXPECT_EQ(assertions(), (Words{0x52ABD4}));
  EXPECT_EQ(members().size(), 2u);
  EXPECT_EQ(u32(b0 + G::kObjGapMember), members()[1]);
}

TEST_F(ParkMarks, StartsLieAtTheirCellsAndFloorUnderRaisedPiecesIsHidden) {
  place(0, 3, 0, 0, kStart);
  place(2, 1, 0, 0, kPlain);
  place(3, 0, 0, 0, kStart);
  call(kBuildStarts, record);
  const std::uint32_t s0 = u32(record + L::kStartList), s1 = u32(s0 + 8);
  EXPECT_EQ((std::vector<int>{a.get<std::int32_t>(s0), a.get<std::int32_t>(s0 + 4), a.get<std::int32_t>(s1),
                              a.get<std::int32_t>(s1 + 4), static_cast<int>(u32(s1 + 8))}),
            (std::vector<int>{-680, -340, 340, 680, 0}));
  // Floor objects under a raised piece in layer 1, and one in layer 0 that keeps its floor.
  const std::uint32_t floor_rows = u32(record + L::kFloorMap);
  const auto floor_at = [&](int x, int z, int layer) {
    const std::uint32_t f = block(G::kPieceObjectBytes, 0), data = block(32, 0);
    put_u32(f + G::kObjModelData, data);
    a.put<std::uint16_t>(data, 0x101);
    put_u32(u32(floor_rows + 4 * z) + 20 * x + 4 * layer, f);
    return data;
  };
  const std::uint32_t under = floor_at(1, 1, 1), low = floor_at(1, 2, 0);
  const std::uint32_t raised = place(1, 1, 1, 0, kRaised);
  place(1, 2, 0, 0, kRaised);
  call(kFlagFloor, record);
  EXPECT_EQ((Words{a.get<std::uint16_t>(under), a.get<std::uint16_t>(low)}), (Words{0x123, 0x101}));
  call(kCellFlags, record, raised, 1);
  EXPECT_EQ(a.get<std::uint16_t>(under), 0x101);
}

TEST_F(ParkMarks, TheWorldModelsAfterThePiecesAreHiddenAndShown) {
  // The park's region 2: an image of 3 objects whose model table lists 2 piece models, then 2 world models.
  const std::uint32_t image = block(16 + 36 * 3 + 16, 0);
  put_u32(L::kParkRegion, 2);
  put_u32(L::kRegionRecords + 68 * 2 + 24, image);
  put_u32(record + L::kLevelObjectCount, 3);
  put_u32(record + L::kPieceObjectCount, 2);
  put_u32(record + L::kWorldObjectCount, 2);
  Words data;
  for (std::uint32_t k = 0; k < 4; ++k) {
    data.push_back(block(32, 0));
    a.put<std::uint16_t>(data[k], 0x101);
    put_u32(image + 16 + 36 * 3 + 4 * k, data[k]);
  }
  const auto flags = [&] {
    Words out;
    for (const std::uint32_t d : data) out.push_back(a.get<std::uint16_t>(d));
    return out;
  };
  call(0x43F540, record, 1);
  EXPECT_EQ(flags(), (Words{0x101, 0x101, 0x121, 0x121}));
  call(0x43F540, record, 0);
  EXPECT_EQ(flags(), (Words{0x101, 0x101, 0x101, 0x101}));
}

TEST_F(ParkMarks, EdgeMarksReachTheNeighboursAlongEachSideThatRiseToThePiece) {
  // Neighbours whose face counts differ from their models' report it once per visit.
  const auto neighbour = [&](int x, int z, int reach) {
    const std::uint32_t n = place(x, z, 0, 0, kPlain);
    a.put<std::uint8_t>(n + G::kObjReach, static_cast<std::uint8_t>(reach));
    a.put<std::uint16_t>(n + G::kObjFaces, 1);
    return n;
  };
  const std::uint32_t o = place(1, 1, 0, 0, kPlain);
  for (const auto& [x, z] : {std::pair{0, 1}, std::pair{2, 1}, std::pair{1, 0}, std::pair{1, 2}}) neighbour(x, z, 1);
  neighbour(2, 2, 1);  // a corner is no side
  forget_calls();
  call(kMarkEdges, record, o, 0);
  EXPECT_EQ(assertions(), Words(4, 0x52B0C4));
  // A neighbour that does not rise above the piece's layer is left; column 0 has no left side.
  const std::uint32_t edge = place(0, 3, 1, 0, kPlain);
  forget_calls();
  call(kMarkEdges, record, edge, 0);
  EXPECT_TRUE(assertions().empty());
  call(kMarkEdges, record, 0, 0);
  EXPECT_EQ(assertions(), Words{0x52AEE4});
}

}  // namespace
}  // namespace plankrun::testing
