// Hidden-face removal between piece objects, by retail address: one face
// pair's overlap against the hiding thresholds, the sides neighbours are
// compared across, and the marks in the model data.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/genobjs/gen_layout.h"
#include "tests/support/native_rows.h"
#include "tests/support/park_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::genobjs::layout;
using Words = std::vector<std::uint32_t>;
using XY = std::array<int, 2>;

constexpr std::uint32_t kSetup = 0x4436E0, kRemoveHidden = 0x4407C0, kHidePair = 0x4403C0, kMarkFaces = 0x440E80;
constexpr std::uint32_t kUnmeasured = 0xFFFFDD48u;  // -8888

class HiddenFaces : public ParkArena {
 protected:
  HiddenFaces() { call(kSetup); }
  // A piece object at the origin with its own input model of piece 9.
  std::uint32_t piece(std::uint8_t state = 1, std::uint8_t kind = 0) {
    const std::uint32_t o = block(L::kPieceObjectBytes, 0), m = block(L::kInModelBytes, 0);
    put_u32(o + L::kObjInModel, m);
    a.put<std::uint8_t>(m + L::kInPiece, 9);
    a.put<std::uint8_t>(m + L::kInKind, kind);
    a.put<std::uint8_t>(o + L::kObjState, state);
    return o;
  }
  // An output node of the piece, appended, with a wall face of the plane
  // flags in the x-y plane (z = 0) through the corners given.
  std::uint32_t face(std::uint32_t o, int plane, const std::vector<XY>& corners, std::uint32_t area = kUnmeasured) {
    const std::uint32_t info = block(L::kInfoBytes, 0), node = block(L::kNodeBytes, 0);
    a.put<std::uint8_t>(info + L::kInfoPlane, static_cast<std::uint8_t>(plane));
    a.put<std::uint8_t>(info + L::kInfoCount, static_cast<std::uint8_t>(corners.size()));
    for (std::uint32_t k = 0; k < corners.size(); ++k) a.put_i16s(info + L::kInfoPoints + 6 * k, {corners[k][0], corners[k][1], 0});
    put_u32(node + L::kNodeInfo, info);
    put_u32(node + L::kNodeArea, area);
    a.put<std::uint8_t>(node + L::kNodeVisible, 1);
    std::uint32_t link = o + L::kObjFirstNode;
    while (u32(link) != 0) link = u32(link) + L::kNodeNext;
    put_u32(link, node);
    return node;
  }
  // A face looking along +z (facing 3 at rotation 0) over x 0..w, y 0..h, and
  // one looking back (facing 1) over the same region, each wound as a model
  // of its side winds it.
  std::uint32_t front(std::uint32_t o, int w, int h, std::uint32_t area = kUnmeasured) {
    return face(o, 3, {{0, 0}, {w, 0}, {w, h}, {0, h}}, area);
  }
  std::uint32_t back(std::uint32_t o, int w, int h, int plane = 1, std::uint32_t area = kUnmeasured) {
    return face(o, plane, {{0, 0}, {0, h}, {-w, h}, {-w, 0}}, area);
  }
  std::uint32_t area(std::uint32_t node) const { return u32(node + L::kNodeArea); }
  bool visible(std::uint32_t node) const { return a.get<std::uint8_t>(node + L::kNodeVisible) != 0; }
  void neighbours(std::uint32_t o, const Words& list, std::uint8_t far) {
    for (std::uint32_t i = 0; i < list.size(); ++i) put_u32(o + L::kObjNeighbours + 4 * i, list[i]);
    a.put<std::uint8_t>(o + L::kObjNeighbourCount, static_cast<std::uint8_t>(list.size()));
    a.put<std::uint8_t>(o + L::kObjFarCount, far);
  }
};

TEST(HiddenFacesNatives, EveryRoutineAnswersAtItsRetailAddress) {
  expect_native_rows({{0x4407C0, "EditorOutModel_RemoveAllHiddenFaces", 0, 1},
                      {0x4402F0, "EditorOutModel_HideAgainst", 0, 3},
                      {0x4403C0, "EditorOutModel_HidePair", 0, 5},
                      {0x440E80, "EditorOutModel_MarkHiddenFaces", 0, 4}});
}

TEST_F(HiddenFaces, AFaceIsHiddenWhenLittleOrAThirtySecondOfItIsLeft) {
  struct Case {
    std::uint32_t before;  // the area left of the 1000 x 1000 front face; the back face covers 990 x 1000 of it
    std::uint32_t after;
    bool stays;
  };
  // Measured (10000 left, not above a thirty-second of 1000000), below 301, 301 but not above a
  // thirty-second, and above both.
  for (const Case& c : {Case{kUnmeasured, 10000, false}, Case{990300, 300, false}, Case{990301, 301, false},
                        Case{1040000, 50000, true}}) {
    const std::uint32_t pa = piece(), pb = piece();
    const std::uint32_t m = front(pa, 1000, 1000, c.before), l = back(pb, 990, 1000, 1, 10000000);
    call(kHidePair, pa, pb, m, l, 1);
    EXPECT_EQ(area(m), c.after) << c.before;
    EXPECT_EQ(visible(m), c.stays) << c.before;
    EXPECT_EQ(area(l), 10000000u - 990000u) << c.before;
    EXPECT_TRUE(visible(l));
  }
  // A small face is hidden with no overlap at all; faces that do not look at each other are only given facings.
  const std::uint32_t pa = piece(), pb = piece();
  const std::uint32_t small = front(pa, 10, 10), apart = back(pb, 10, 10);
  // The back face moved 290 along the wall: no overlap.
  a.put<std::int16_t>(u32(apart + L::kNodeInfo) + L::kInfoPoints + 6 * 2, -300);
  a.put<std::int16_t>(u32(apart + L::kNodeInfo) + L::kInfoPoints + 6 * 3, -300);
  a.put<std::int16_t>(u32(apart + L::kNodeInfo) + L::kInfoPoints + 6 * 1, -290);
  a.put<std::int16_t>(u32(apart + L::kNodeInfo) + L::kInfoPoints + 6 * 0, -290);
  call(kHidePair, pa, pb, small, apart, 1);
  EXPECT_EQ(area(small), 100u);
  EXPECT_FALSE(visible(small));
  const std::uint32_t m = front(pa, 100, 100), l = back(pb, 100, 100, 0);
  a.put<std::uint8_t>(pb + L::kObjRotation, 1);  // plane 0 turned once: facing 3
  call(kHidePair, pa, pb, m, l, 1);
  EXPECT_EQ((Words{a.get<std::uint8_t>(m + 5), a.get<std::uint8_t>(l + 5), area(m), area(l)}),
            (Words{3, 3, kUnmeasured, kUnmeasured}));
}

TEST_F(HiddenFaces, NeighboursAreComparedAcrossTheirSideOnlyWhenOneWasTouched) {
  // Far-row neighbour across side 1 (its faces of facing 1), the next across side 0 (facing 0).
  const std::uint32_t o = piece(1), far = piece(0), near = piece(0), untouched = piece(0), plain = piece(0, 1);
  const std::uint32_t o_front = front(o, 100, 100), o_side = face(o, 2, {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  const std::uint32_t far_back = back(far, 100, 100);
  const std::uint32_t near_back = face(near, 0, {{0, 0}, {0, 100}, {-100, 100}, {-100, 0}});
  const std::uint32_t near_wrong = back(near, 100, 100);  // facing 1 is not side 0's
  const std::uint32_t skipped = back(plain, 100, 100);
  neighbours(o, {far, near, plain}, 1);
  call(kRemoveHidden, o);
  EXPECT_EQ((std::vector<bool>{visible(o_front), visible(o_side), visible(far_back), visible(near_back),
                               visible(near_wrong), visible(skipped)}),
            (std::vector<bool>{false, false, false, false, true, true}));
  // A piece whose sides count two higher compares across side 3: its faces of facing 1 with facing 3.
  const std::uint32_t raised = piece(1, 0x08), other = piece(0);
  const std::uint32_t r_back = back(raised, 100, 100), o_face = face(other, 3, {{0, 100}, {0, 0}, {100, 0}, {100, 100}});
  neighbours(raised, {other}, 1);
  call(kRemoveHidden, raised);
  EXPECT_EQ((std::vector<bool>{visible(r_back), visible(o_face)}), (std::vector<bool>{false, false}));
  // Both untouched: never compared.
  const std::uint32_t quiet = piece(0);
  const std::uint32_t q_front = front(quiet, 100, 100);
  back(untouched, 100, 100);
  neighbours(quiet, {untouched}, 1);
  call(kRemoveHidden, quiet);
  EXPECT_TRUE(visible(q_front));
  EXPECT_EQ(area(q_front), kUnmeasured);
}

TEST_F(HiddenFaces, HiddenFacesAreMarkedInTheModelDataTowardsTheSide) {
  // Input model data with three 16-byte faces and the piece's copy of it.
  const auto model_data = [&] {
    const std::uint32_t d = block(L::kModelHeaderBytes + 3 * 16, 0);
    a.put<std::uint16_t>(d + L::kModelFaces, 3);
    for (std::uint32_t k = 0; k < 3; ++k) a.put<std::uint16_t>(d + L::kModelHeaderBytes + 16 * k + L::kFaceLength, 16);
    return d;
  };
  const std::uint32_t o = piece(), in = model_data(), out = model_data();
  const std::uint32_t model = u32(o + L::kObjInModel);
  put_u32(model + L::kInData, in);
  put_u32(o + L::kObjModelData, out);
  a.put<std::uint16_t>(o + L::kObjFaces, 3);
  // Faces 0 and 2 have model infos and nodes; face 1 has none.
  const std::uint32_t n0 = front(o, 10, 10), n2 = front(o, 10, 10);
  put_u32(model + L::kInInfos, u32(n0 + L::kNodeInfo));
  put_u32(u32(n0 + L::kNodeInfo) + L::kInfoNext, u32(n2 + L::kNodeInfo));
  put_u32(u32(n0 + L::kNodeInfo) + L::kInfoFace, in + L::kModelHeaderBytes);
  put_u32(u32(n2 + L::kNodeInfo) + L::kInfoFace, in + L::kModelHeaderBytes + 32);
  for (const std::uint32_t n : {n0, n2}) {
    a.put<std::uint8_t>(n + L::kNodeVisible, 0);
    a.put<std::uint8_t>(n + L::kNodeFacing, 3);
  }
  a.put<std::uint8_t>(n2 + L::kNodeFacing, 0);
  const auto flags = [&] {
    Words out_flags;
    for (std::uint32_t k = 0; k < 3; ++k) out_flags.push_back(a.get<std::uint16_t>(out + L::kModelHeaderBytes + 16 * k));
    return out_flags;
  };
  call(kMarkFaces, o, 1, o, 1);  // towards side 1: the faces facing 3
  EXPECT_EQ(flags(), (Words{0x80, 0, 0}));
  for (std::uint32_t k = 0; k < 3; ++k) a.put<std::uint16_t>(out + L::kModelHeaderBytes + 16 * k, 0x81);
  call(kMarkFaces, o, 0x100, o, 1);  // a mark of 0 in its low byte clears the hidden faces' bit
  EXPECT_EQ(flags(), (Words{0x01, 0x81, 0x01}));
  EXPECT_TRUE(assertions().empty());
  a.put<std::uint16_t>(o + L::kObjFaces, 2);
  call(kMarkFaces, o, 1, 0, 1);
  EXPECT_EQ(assertions(), (Words{0x52B0C4, 0x52B0B0}));
}

}  // namespace
}  // namespace plankrun::testing
