// Input models and model infos, by retail address: grid sizes from a model's
// bounds, its wall faces as flat polygons, the info block pool, and the
// transparency switch.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/genobjs/gen_layout.h"
#include "tests/support/park_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::genobjs::layout;

constexpr std::uint32_t kClear = 0x43F730, kFreeAll = 0x43F7B0, kNewInfo = 0x43F820, kDestructThunk = 0x43F8F0,
                        kDestruct = 0x43F900, kSetData = 0x43F930, kTransparency = 0x43FDA0;
constexpr std::uint32_t kModel = 0x21000000;  // an input model
constexpr std::uint32_t kData = 0x22000000;   // its model data

struct Face {
  std::uint16_t flags;
  std::array<std::uint8_t, 4> vertices;
};
struct Bounds {
  int x_hi, x_lo, y_hi, y_lo, z_hi, z_lo;
};

class InputModels : public ParkArena {
 protected:
  InputModels() {
    put_u32(L::kCellSize, 340);
    put_u32(L::kHeightStep, 170);
    put_u32(L::kTheme, 0);
  }
  // The piece record of `piece` in theme 0 with its kind, then the table's end.
  void piece_kind(std::uint8_t piece, std::uint8_t kind) {
    a.put<std::uint8_t>(L::kPieceRecords, piece);
    a.put<std::uint8_t>(L::kPieceRecords + L::kPieceKind, kind);
    a.put<std::uint8_t>(L::kPieceRecords + L::kPieceRecordBytes, 255);
  }
  // Model data: header, vertices, one normal, 16-byte faces.
  void model(const Bounds& b, const std::vector<Point3>& vertices = {}, const std::vector<Face>& faces = {}) {
    a.put_i16s(kData + 2, {static_cast<int>(vertices.size()), 1, static_cast<int>(faces.size())});
    a.put_i16s(kData + 12, {b.x_hi, b.x_lo, b.y_hi, b.y_lo, b.z_hi, b.z_lo});
    std::uint32_t at = kData + 28;
    for (const Point3& v : vertices) a.put_i16s(at, {v[0], v[1], v[2], 0}), at += 8;
    at += 8;  // the normal
    for (const Face& f : faces) {
      a.put_i16s(at, {f.flags, 16});
      for (int i = 0; i < 4; ++i) a.put<std::uint8_t>(at + 4 + i, f.vertices[i]);
      at += 16;
    }
  }
  std::uint32_t face_address(std::uint32_t vertices, std::uint32_t k) const { return kData + 28 + 8 * (vertices + 1) + 16 * k; }
  std::uint32_t byte(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
  std::vector<std::uint32_t> infos() const {
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = u32(kModel + L::kInInfos); i != 0 && out.size() < 16; i = u32(i + L::kInfoNext)) out.push_back(i);
    return out;
  }
};

TEST_F(InputModels, GridSizesCountARemainderOnlyAboveTheCellLessFour) {
  struct Case {
    Bounds bounds;
    std::uint8_t kind;
    std::uint32_t cells_x, height, cells_z, ceiling;
  };
  const std::vector<Case> cases = {
      {{336, 0, 0, 0, 0, 0}, 0x10, 0, 1, 0, 0},       // 336 wide: no cell; flat: height 1, ceiling 0
      {{337, 0, 0, 0, 0, 0}, 0x10, 1, 1, 0, 0},       // 337 wide: one cell
      {{170, -170, 170, -170, 510, -510}, 0x10, 1, 2, 3, 2},
      {{340, 0, 336, 0, 1017, 0}, 0x10, 1, 1, 3, 2},  // 336 high: one step, reaching two
      {{340, 0, 1000, 0, 340, 0}, 0x00, 1, 1, 1, 6},  // without the full-height bit: one step
      {{340, 0, 21760, 0, 340, 0}, 0x10, 1, 1, 1, 0},  // 128 steps read as a negative byte: 1; the reach: 0
  };
  for (const Case& c : cases) {
    piece_kind(7, c.kind);
    model(c.bounds);
    call_member(kSetData, kModel, kData, 7);
    EXPECT_EQ(byte(kModel + L::kInCellsX), c.cells_x) << c.bounds.x_hi << " " << c.bounds.y_hi;
    EXPECT_EQ(byte(kModel + L::kInHeight), c.height) << c.bounds.x_hi << " " << c.bounds.y_hi;
    EXPECT_EQ(byte(kModel + L::kInCellsZ), c.cells_z) << c.bounds.x_hi << " " << c.bounds.y_hi;
    EXPECT_EQ(byte(kModel + L::kInCeiling), c.ceiling) << c.bounds.x_hi << " " << c.bounds.y_hi;
  }
  // The extents and the bound fields.
  piece_kind(7, 0x10);
  model({300, -40, 90, -80, 200, -60});
  call_member(kSetData, kModel, kData, 7);
  EXPECT_EQ(u32(kModel + L::kInData), kData);
  EXPECT_EQ(byte(kModel + L::kInPiece), 7u);
  EXPECT_EQ(byte(kModel + L::kInKind), 0x10u);
  EXPECT_EQ(a.i16s(kModel + L::kInLowX, 5), (std::vector<int>{40, 300, 200, 60, 90}));
}

TEST_F(InputModels, WallFacesBecomeModelInfosInFaceCoordinates) {
  piece_kind(9, 0x10);
  const std::vector<Point3> v = {
      {100, 0, 0},  {100, 0, 50},  {101, -40, 0}, {99, -40, 50},   // 0-3: an x-plane quad, wound the wrong way
      {0, 0, 30},   {40, 0, 30},   {0, -50, 31},                   // 4-6: a z-plane triangle (6 twice)
      {100, 0, 50}, {100, 0, 0},   {100, -40, 50}, {100, -40, 0},  // 7-10: an x-plane quad wound right
      {100, 0, 0},  {100, 0, 50},  {102, -40, 0}, {100, -40, 60},  // 11-14: x apart by 2: no wall
  };
  model({101, 0, 0, -50, 60, 0}, v,
        {{0x00, {0, 1, 2, 3}}, {0x20, {4, 5, 6, 6}}, {0x01, {7, 8, 9, 10}}, {0x00, {11, 12, 13, 14}}});
  call_member(kSetData, kModel, kData, 9);
  const std::vector<std::uint32_t> list = infos();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52AF78});  // flags 0x20 without 0x01
  struct Expected {
    std::uint32_t plane, count, face;
    std::vector<int> points;
  };
  const std::vector<Expected> expected = {
      {0, 4, face_address(15, 0), {0, 0, -100, -50, 0, -100, -50, -40, -99, 0, -40, -101, 0, 0, 100}},
      {1, 3, face_address(15, 1), {0, 0, 30, -40, 0, 30, 0, -50, 31, 0, 0, -30, 0, 0, 0}},
      {2, 4, face_address(15, 2), {50, 0, 100, 0, 0, 100, 0, -40, 100, 50, -40, 100, 50, 0, 100}},
  };
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(byte(list[k] + L::kInfoPlane), expected[k].plane) << k;
    EXPECT_EQ(byte(list[k] + L::kInfoCount), expected[k].count) << k;
    EXPECT_EQ(u32(list[k] + L::kInfoFace), expected[k].face) << k;
    EXPECT_EQ(a.i16s(list[k] + L::kInfoPoints, 15), expected[k].points) << k;
  }
  const std::uint32_t polygons = u32(kModel + L::kInPolygons);
  ASSERT_NE(polygons, 0u);
  EXPECT_EQ(a.bytes(polygons, 12), std::string(12, '\0'));
}

TEST_F(InputModels, PiecesWithoutFaceAnalysisGetOnlyTheirPolygonList) {
  piece_kind(9, 0x11);
  model({101, 0, 0, -50, 60, 0}, {{100, 0, 0}, {100, 0, 50}, {101, -40, 0}, {99, -40, 50}}, {{0, {0, 1, 2, 3}}});
  call_member(kSetData, kModel, kData, 9);
  EXPECT_TRUE(infos().empty());
  EXPECT_TRUE(args_of("alloc") == (std::vector<std::vector<std::uint32_t>>{{12, 0, 1, 0}}));
  EXPECT_NE(u32(kModel + L::kInPolygons), 0u);
  // Without room for the list the model has none.
  refuse_sizes = {12};
  call_member(kSetData, kModel, kData, 9);
  EXPECT_EQ(u32(kModel + L::kInPolygons), 0u);
}

TEST_F(InputModels, InfoBlocksFillInOrderAndAFullPoolAnswersNothing) {
  const std::uint32_t first = call(kNewInfo);
  const std::uint32_t block0 = u32(L::kInfoPool);
  EXPECT_EQ(first, block0 + 4);
  EXPECT_EQ(args_of("alloc").back(), (std::vector<std::uint32_t>{4404, 0, 1, 0}));
  EXPECT_EQ(u32(block0), 1u);
  // The hundredth info of a block moves the count on; the next comes from a new block.
  put_u32(block0, 99);
  EXPECT_EQ(call(kNewInfo), block0 + 4 + 44 * 99);
  EXPECT_EQ(u32(L::kInfoBlockCount), 1u);
  const std::uint32_t next = call(kNewInfo);
  EXPECT_EQ(next, u32(L::kInfoPool + 4) + 4);
  EXPECT_NE(u32(L::kInfoPool + 4), block0);
  // The pool is full at 100 blocks: nothing is handed out or written past the table.
  put_u32(L::kInfoBlockCount, 100);
  put_u32(L::kInfoPool + 400, 0x5A5A5A5A);
  forget_calls();
  EXPECT_EQ(call(kNewInfo), 0u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x52AF60});
  EXPECT_EQ(u32(L::kInfoPool + 400), 0x5A5A5A5Au);
  // A model laid with the pool full keeps no infos but still gets its list.
  piece_kind(9, 0x10);
  model({101, 0, 0, -50, 60, 0}, {{100, 0, 0}, {100, 0, 50}, {101, -40, 0}, {99, -40, 50}}, {{0, {0, 1, 2, 3}}});
  call_member(kSetData, kModel, kData, 9);
  EXPECT_TRUE(infos().empty());
  EXPECT_NE(u32(kModel + L::kInPolygons), 0u);
}

TEST_F(InputModels, ClearingAndFreeingThePool) {
  put_u32(L::kInfoPool + 8, 0x3000);
  put_u32(L::kInfoPool + 36, 0x4000);
  put_u32(L::kInfoBlockCount, 2);
  call(kClear, 0);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52AF24, 0x52AF24}));
  EXPECT_EQ(u32(L::kInfoPool + 8), 0u);
  EXPECT_EQ(u32(L::kInfoPool + 36), 0u);
  EXPECT_EQ(u32(L::kInfoBlockCount), 0u);
  EXPECT_TRUE(freed.empty());
  forget_calls();
  put_u32(L::kInfoPool + 8, 0x3000);
  call(kClear, 0x101);  // the flag's low byte discards
  EXPECT_TRUE(assertions().empty());
  // Freeing: every block below the count, untested, then the one being filled.
  put_u32(L::kInfoPool, 0x1000);
  put_u32(L::kInfoPool + 8, 0x3000);
  put_u32(L::kInfoPool + 12, 0x5000);
  put_u32(L::kInfoBlockCount, 2);
  call(kFreeAll);
  EXPECT_EQ(freed, (std::vector<std::uint32_t>{0x1000, 0, 0x3000}));
  EXPECT_EQ(u32(L::kInfoPool + 8), 0u);
  EXPECT_EQ(u32(L::kInfoPool + 12), 0x5000u);
  EXPECT_EQ(u32(L::kInfoBlockCount), 0u);
}

TEST_F(InputModels, FreeingAFullOrOvercountedPoolStopsAtItsHundredthBlock) {
  // The word after the table is not a block of the pool, whatever the count says.
  for (const std::uint32_t count : {100u, 150u}) {
    freed.clear();
    for (std::uint32_t k = 0; k < 100; ++k) put_u32(L::kInfoPool + 4 * k, 0x10000 + 16 * k);
    put_u32(L::kInfoPool + 400, 0x5A5A5A5A);
    put_u32(L::kInfoBlockCount, count);
    call(kFreeAll);
    EXPECT_EQ(freed.size(), 100u) << count;
    EXPECT_EQ(freed.back(), 0x10000u + 16 * 99) << count;
    EXPECT_EQ(u32(L::kInfoPool + 400), 0x5A5A5A5Au) << count;
    EXPECT_EQ(u32(L::kInfoBlockCount), 0u) << count;
  }
}

TEST_F(InputModels, DestructingFreesThePolygonListOnly) {
  for (const std::uint32_t routine : {kDestruct, kDestructThunk}) {
    freed.clear();
    const std::uint32_t list = block(L::kListBytes);
    const std::uint32_t g = ring({{0, 0}, {1, 0}, {1, 1}});
    put_u32(list, g);
    put_u32(kModel + L::kInPolygons, list);
    put_u32(kModel + L::kInInfos, 0x1234);
    call_member(routine, kModel);
    EXPECT_EQ(freed.size(), 5u);
    EXPECT_EQ(freed.back(), list);
    EXPECT_EQ(u32(kModel + L::kInPolygons), 0u);
    EXPECT_EQ(u32(kModel + L::kInInfos), 0x1234u);
    call_member(routine, kModel);
    EXPECT_EQ(freed.size(), 5u);
  }
}

TEST_F(InputModels, TransparencySwitchesOnlyFacesThatCarryIt) {
  model({0, 0, 0, 0, 0, 0}, {}, {{0x80, {}}, {0x00, {}}, {0x40, {}}, {0xD0, {}}});
  put_u32(kModel + L::kInData, kData);
  call_member(kTransparency, kModel, 0x101);
  EXPECT_EQ(a.i16(face_address(0, 0)), 0x40);
  EXPECT_EQ(a.i16(face_address(0, 1)), 0x00);
  EXPECT_EQ(a.i16(face_address(0, 2)), 0x40);
  EXPECT_EQ(a.i16(face_address(0, 3)), 0x50);
  call_member(kTransparency, kModel, 0x100);
  EXPECT_EQ(a.i16(face_address(0, 0)), 0x80);
  EXPECT_EQ(a.i16(face_address(0, 1)), 0x00);
  EXPECT_EQ(a.i16(face_address(0, 3)), 0x90);
}

}  // namespace
}  // namespace plankrun::testing
