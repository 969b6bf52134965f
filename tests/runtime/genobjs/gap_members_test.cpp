// Gap members and start markers, by retail address: the gap edge on a
// piece's side, the curtain model, visibility, and the start marker square.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/genobjs/gen_layout.h"
#include "tests/support/park_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::genobjs::layout;

// Follows a gap member from initialisation to a drawable curtain and compares the guest bytes
// written at each stage. kInit clears the member, kEdges measures its edge from the linked piece,
// kConstants stores the model's sizes, kPrims writes the counts and faces, and kHeader fills in
// the bounds, vertices, normals and position from the edge. Later stages read what earlier ones
// left in the member, so the fixture's helpers keep that order. The start marker is a separate,
// single-quad model checked whole.
constexpr std::uint32_t kInit = 0x4410B0, kEdges = 0x4410E0, kConstants = 0x441240, kPrims = 0x441270,
                        kHeader = 0x441400, kActive = 0x441630, kVisible = 0x441640, kDefaults = 0x441690,
                        kQuad = 0x4416B0;

class GapMembers : public ParkArena {
 protected:
  // The expected numbers rest on these values: half of 16 cells of 340 is 2720, a layer is 170
  // high, and 0x1234 is a mark that can be recognised in the model headers.
  GapMembers() {
    put_u32(L::kGridWidth, 16);
    put_u32(L::kGridHeight, 16);
    put_u32(L::kCellSize, 340);
    put_u32(L::kHeightStep, 170);
    a.put<std::uint16_t>(L::kModelMarkWord, 0x1234);
  }
  std::uint32_t piece_at(int column, int row, int layer, int fx, int fz) {
    const std::uint32_t piece = block(L::kPieceObjectBytes);
    a.put<std::uint8_t>(piece + L::kObjColumn, static_cast<std::uint8_t>(column));
    a.put<std::uint8_t>(piece + L::kObjRow, static_cast<std::uint8_t>(row));
    a.put<std::uint8_t>(piece + L::kObjLayer, static_cast<std::uint8_t>(layer));
    // The footprint is stored as signed bytes because a turned piece can reach backwards, as in
    // the case with -1 rows.
    a.put<std::int8_t>(piece + L::kObjCellsX, static_cast<std::int8_t>(fx));
    a.put<std::int8_t>(piece + L::kObjCellsZ, static_cast<std::int8_t>(fz));
    return piece;
  }
  std::uint32_t member_on(std::uint32_t piece) {
    const std::uint32_t g = block(L::kGapMemberBytes);
    call_member(kInit, g);
    // The piece is linked after kInit, which would clear the link again. A piece of 0 gives a
    // member without one.
    put_u32(g + L::kGapPiece, piece);
    return g;
  }
  // A member with a measured edge, its constants, a curtain destination and an object record.
  std::uint32_t curtain_member(std::uint32_t side) {
    const std::uint32_t g = member_on(piece_at(0, 0, 0, 1, 1));
    // The edge has to be measured before a header is built from it. kGapModel is still 0 when this
    // helper returns: kPrims stores its destination there, and a test that goes straight to
    // kHeader sets it by hand.
    call_member(kEdges, g, side, 0, 0);
    call_member(kConstants, g);
    put_u32(g + L::kGapPsxObject, block(76));
    return g;
  }
};

TEST_F(GapMembers, InitialisingClearsTheLinksAndMakesTheMemberActive) {
  // The 0xCD fill tells fields that are cleared from fields that are left alone; the index is one
  // of the latter.
  const std::uint32_t g = block(L::kGapMemberBytes, 0xCD);
  EXPECT_EQ(call_member(kInit, g), g);
  for (const std::uint32_t field : {L::kGapPiece, L::kGapOther, L::kGapNext, L::kGapModel, L::kGapPsxObject}) {
    EXPECT_EQ(u32(g + field), 0u) << field;
  }
  EXPECT_EQ(a.get<std::uint8_t>(g + L::kGapFirstEnd), 0);
  EXPECT_EQ(a.get<std::uint8_t>(g + L::kGapActive), 1);
  EXPECT_EQ(a.get<std::uint8_t>(g + L::kGapVisible), 0);
  EXPECT_EQ(u32(g + L::kGapIndex), 0xCDCDCDCDu);
}

TEST_F(GapMembers, EdgesRunAlongTheSideOfThePiecesTurnedFootprint) {
  struct Case {
    int w, column, row, layer, fx, fz;
    std::uint32_t side;
    int a, b;
    std::vector<int> edge;  // x0, z0, x1, z1, dx, dz
    int foot;
  };
  // For side 0 of the first case, x is (0 - 8 + 1) * 340 = -2380 and z runs from 7 * 340 to 8 *
  // 340. The words a and b lengthen the edge by whole cells, one at each end: on side 1, b = 2
  // moves x0 from -2720 to -3400 and a = 1 moves x1 from -2380 to -2040. The foot is 16 less 170
  // per layer, so layer 2 gives -324.
  const std::vector<Case> cases = {
      {16, 0, 0, 0, 1, 1, 0, 0, 0, {-2380, 2380, -2380, 2720, 0, 340}, 16},
      {16, 0, 0, 0, 1, 1, 1, 1, 2, {-3400, 2720, -2040, 2720, 1360, 0}, 16},
      {16, 0, 0, 0, 1, 1, 2, 1, 0, {-2720, 2380, -2720, 3060, 0, 680}, 16},
      {16, 0, 0, 0, 1, 1, 3, 0, 1, {-2720, 2380, -2040, 2380, 680, 0}, 16},
      // 15 columns: the half of -15 is -8; a footprint of -1 row.
      {15, 2, 3, 2, 2, -1, 0, 0, 0, {-1360, 1700, -1360, 1360, 0, -340}, -324},
  };
  for (const Case& c : cases) {
    put_u32(L::kGridWidth, static_cast<std::uint32_t>(c.w));
    put_u32(L::kGridHeight, static_cast<std::uint32_t>(c.w));
    const std::uint32_t g = member_on(piece_at(c.column, c.row, c.layer, c.fx, c.fz));
    call_member(kEdges, g, c.side, static_cast<std::uint32_t>(c.a), static_cast<std::uint32_t>(c.b));
    EXPECT_EQ(a.i32s(g + L::kGapX0, 6), c.edge) << c.side << " " << c.w;
    EXPECT_EQ(u32(g + L::kGapSide), c.side);
    EXPECT_EQ(a.i32(g + L::kGapFootY), c.foot);
  }
  // A side above 3 keeps the ends and measures them again.
  const std::uint32_t g = member_on(piece_at(0, 0, 0, 1, 1));
  // The ends are set by hand, so the differences 40 and 10 can come only from measuring them
  // again.
  a.put_i32s(g + L::kGapX0, {10, 20, 50, 30});
  call_member(kEdges, g, 5, 0, 0);
  EXPECT_EQ(a.i32s(g + L::kGapX0, 6), (std::vector<int>{10, 20, 50, 30, 40, 10}));
  // Without a piece the member is reported and left alone.
  const std::uint32_t lone = member_on(0);
  a.put_i32s(lone + L::kGapX0, {10, 20, 50, 30, 40, 10});
  const std::string before = a.bytes(lone, L::kGapMemberBytes);
  // The missing piece is a link to guest 0, so the memory there is checked for stray writes as
  // well.
  const std::string guest_zero = a.bytes(0, 16);
  call_member(kEdges, lone, 2, 1, 1);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52B0EC});
  EXPECT_EQ(a.bytes(lone, L::kGapMemberBytes), before);
  EXPECT_EQ(a.bytes(0, 16), guest_zero);
}

TEST_F(GapMembers, TheCurtainIsSixBySixCellsOfFrontAndBackFaces) {
  const std::uint32_t g = curtain_member(0);
  EXPECT_EQ(call_member(kConstants, g), 2148u);
  // 2148 is a header of 28, then 968 for 49 vertices and 72 normals of 8 bytes, then 72 faces of
  // 16 bytes. Vertices therefore start at 28, normals at 420 and faces at 996.
  EXPECT_EQ(a.i32s(g + L::kGapModelSize, 5), (std::vector<int>{2148, 28, 968, 72, 49}));
  // kInit leaves the member hidden; without this the flags below would read 0x438 instead of
  // 0x418.
  a.put<std::uint8_t>(g + L::kGapVisible, 1);
  const std::uint32_t d = block(2148, 0xCD);
  EXPECT_EQ(call_member(kPrims, g, d), 2148u);
  EXPECT_EQ(u32(g + L::kGapModel), d);
  EXPECT_EQ(a.i16s(d, 4), (std::vector<int>{0x418, 49, 72, 72}));
  EXPECT_EQ(a.i16s(d + 24, 2), (std::vector<int>{0x1234, -1}));
  struct FaceCase {
    std::uint32_t offset;
    std::vector<int> halves;  // flags, length, indices (two halves), shades, +12, +14
  };
  // A cell takes 32 bytes, the front face and then the back, so cell 35 starts at 996 + 1120.
  // Vertices are numbered seven to a row: the first front face uses 0, 1, 7, 8 and its back 1, 0,
  // 8, 7, the same corners wound the other way. In the last cell they are 40, 41, 47 and 48.
  for (const FaceCase& f : std::vector<FaceCase>{{996, {0x80, 16, 0x0100, 0x0807, 0x8080, 0xFF, 8, 2}},
                                                 {1012, {0x80, 16, 0x0001, 0x0708, 0x8080, 0xFF, 0, 2}},
                                                 {996 + 35 * 32, {0x80, 16, 0x2928, 0x302F, 0x8080, 0xFF, 408, 2}},
                                                 {1012 + 35 * 32, {0x80, 16, 0x2829, 0x2F30, 0x8080, 0xFF, 400, 2}}}) {
    std::vector<int> got;
    for (int i = 0; i < 8; ++i) got.push_back(a.get<std::uint16_t>(d + f.offset + 2 * i));
    EXPECT_EQ(got, f.halves) << f.offset;
  }
  // Hidden unless active and visible; an inactive member's faces carry 0 at +14.
  a.put<std::uint8_t>(g + L::kGapActive, 0);
  call_member(kPrims, g, d);
  EXPECT_EQ(a.get<std::uint16_t>(d), 0x438);
  EXPECT_EQ(a.get<std::uint16_t>(d + 996 + 14), 0);
}

TEST_F(GapMembers, TheHeaderCentresTheCurtainOnItsEdge) {
  const std::uint32_t g = curtain_member(0);
  const std::uint32_t d = block(2148);
  put_u32(g + L::kGapModel, d);
  call_member(kHeader, g);
  // The bounds are relative to the middle of the edge: no width in x, six rows of 680 up to -4080,
  // and half the length of 340 on either side in z.
  EXPECT_EQ(a.i16s(d + 12, 6), (std::vector<int>{0, 0, 0, -4080, 170, -170}));
  // 0xFF0000 is 4080 * 4096, so the word is half the length plus the height in units of 1/4096.
  EXPECT_EQ(u32(d + 8), 170u * 4096 + 0xFF0000);
  // Rows of 680 units up; along the edge steps of 340 / 6, truncated: the last
  // vertex falls 4 short of the far end.
  EXPECT_EQ(a.i16s(d + 28, 4), (std::vector<int>{0, 0, -170, 0}));
  EXPECT_EQ(a.i16s(d + 28 + 8 * 6, 4), (std::vector<int>{0, 0, 166, 0}));
  EXPECT_EQ(a.i16s(d + 28 + 56 * 6 + 8 * 6, 4), (std::vector<int>{0, -4080, 166, 0}));
  EXPECT_EQ(a.i16s(d + 420, 8), (std::vector<int>{4096, 0, 0, 0, -4096, 0, 0, 0}));
  EXPECT_EQ(a.i16s(d + 420 + 8 * 71, 4), (std::vector<int>{-4096, 0, 0, 0}));
  const std::uint32_t object = u32(g + L::kGapPsxObject);
  // The position is the middle of the edge in units of 1/4096. The ends add up to -4760 in x and
  // 5100 in z, and multiplying a sum by 2048 halves and scales it in one step.
  EXPECT_EQ(a.i32s(object + 8, 3), (std::vector<int>{-4760 * 2048, 16 * 4096, 5100 * 2048}));
  // Sides 1 and 3 face along z.
  const std::uint32_t g1 = curtain_member(1);
  put_u32(g1 + L::kGapModel, d);
  call_member(kHeader, g1);
  EXPECT_EQ(a.i16s(d + 420, 8), (std::vector<int>{0, 0, -4096, 0, 0, 0, 4096, 0}));
  // Without an object record the position is reported and not written.
  put_u32(g1 + L::kGapPsxObject, 0);
  const std::string marker(76, '\xEE');
  // The marker covers as many bytes as an object record, so a position written through the empty
  // link would show.
  a.put_text(0, marker);
  call_member(kHeader, g1);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52B110});
  EXPECT_EQ(a.bytes(0, 76), marker);
}

TEST_F(GapMembers, VisibilitySwitchesTheHiddenFlagOnlyOnAChange) {
  struct Case {
    std::uint8_t active, visible_before, visible;
    std::uint16_t flags_before, flags_after;
  };
  // The new value is compared with the member's stored one, not with the model's flags: the fourth
  // case keeps 0x438 although the member is active and visible. The flags differ in bit 0x20,
  // which hides the model.
  for (const Case& c : std::vector<Case>{{1, 0, 1, 0x438, 0x418},
                                         {1, 1, 0, 0x418, 0x438},
                                         {0, 0, 1, 0x418, 0x438},   // inactive: always hidden
                                         {1, 1, 1, 0x438, 0x438},   // unchanged value: nothing at all
                                         {1, 0, 0, 0x418, 0x418}}) {
    const std::uint32_t g = block(L::kGapMemberBytes), d = block(2148);
    put_u32(g + L::kGapModel, d);
    a.put<std::uint8_t>(g + L::kGapActive, c.active);
    a.put<std::uint8_t>(g + L::kGapVisible, c.visible_before);
    a.put<std::uint16_t>(d, c.flags_before);
    call_member(kVisible, g, c.visible);
    EXPECT_EQ(a.get<std::uint16_t>(d), c.flags_after) << int(c.active) << int(c.visible_before) << int(c.visible);
    EXPECT_EQ(a.get<std::uint8_t>(g + L::kGapVisible), c.visible);
  }
  const std::uint32_t g = block(L::kGapMemberBytes), d = block(2148);
  put_u32(g + L::kGapModel, d);
  a.put<std::uint16_t>(d, 0x418);
  // The low byte of 0x100 is 0, so the member becomes inactive. The model's flags are left as they
  // were; kVisible is what applies the active state to them.
  call_member(kActive, g, 0x100);
  EXPECT_EQ(a.get<std::uint8_t>(g + L::kGapActive), 0);
  EXPECT_EQ(a.get<std::uint16_t>(d), 0x418);
  // A member without model data yet takes the flag and writes nothing at guest 0.
  const std::uint32_t bare = block(L::kGapMemberBytes);
  a.put<std::uint8_t>(bare + L::kGapActive, 1);
  a.put<std::uint32_t>(0, 0xEEEEEEEE);
  call_member(kVisible, bare, 1);
  EXPECT_EQ(a.get<std::uint8_t>(bare + L::kGapVisible), 1);
  EXPECT_EQ(u32(0), 0xEEEEEEEEu);
}

TEST_F(GapMembers, TheStartMarkerIsWrittenByteForByte) {
  const std::uint32_t start = block(28), d = block(84, 0xCD);
  EXPECT_EQ(call_member(kDefaults, start), 84u);
  // 84 is a header of 28, then 40 for four vertices and a normal of 8 bytes, then one face of 16.
  EXPECT_EQ(a.i32s(start + 16, 3), (std::vector<int>{84, 28, 40}));
  EXPECT_EQ(call_member(kQuad, start, d), 84u);
  // The model as 42 halves of 16 bits. The pair 0x2000, 0x35 is the word 0x352000, low half first,
  // which is 850 * 4096.
  const std::vector<int> halves = {
      0x38, 4, 1, 1, 0x2000, 0x35,                      // flags, counts, (170 + 680) * 4096
      340, -340, 170, 170, 340, -340, 0x1234, -1,      // bounds, the mark word, -1
      -340, 170, 340, 0, 340, 170, 340, 0, -340, 170, -340, 0, 340, 170, -340, 0,
      0, -4096, 0, 0,                                   // the normal
      0x80, 16, 0x0100, 0x0302, 0x8080, 0x00FF, 0, 2};  // the face
  ASSERT_EQ(halves.size(), 42u);
  EXPECT_EQ(a.i16s(d, 42), [&] {
    std::vector<int> signed_halves;
    // The arena reads signed halves, so a value such as 0x8080 has to become -32640 before the two
    // lists can match.
    for (int h : halves) signed_halves.push_back(static_cast<std::int16_t>(h));
    return signed_halves;
  }());
}

}  // namespace
}  // namespace plankrun::testing
