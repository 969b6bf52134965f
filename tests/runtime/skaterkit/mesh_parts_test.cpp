// The skater model's vertex data by retail address: part slots, the offset
// parts' z and the fattening with its undo.

#include <gtest/gtest.h>

#include <array>

#include "tests/runtime/skaterkit/skater_fixture.h"

namespace plankrun::testing {
namespace {

// Runs three routines of the skater model by address and checks what they leave in memory.
// MeshParts lays out a region record, a part list and small vertex blocks, the routine is called
// on the skater, and the vertices are read back. Offsetting and fattening each keep a byte in the
// region record that tells what was last applied, so a result depends on the call before it. Tests
// that need a known start write that byte and lay the vertices anew.
constexpr std::uint32_t kFindPartIndex = 0x48FBE0, kOffsetPartVertices = 0x48FC90, kFatten = 0x48FD60;
constexpr std::uint32_t kRegion = 2, kRegionBytes = 68;
constexpr std::uint32_t kPartList = 0x56D43C + kRegionBytes * kRegion;
constexpr std::uint32_t kOffsetByte = 0x56D466 + kRegionBytes * kRegion;
constexpr std::uint32_t kTypeByte = 0x56D467 + kRegionBytes * kRegion;
// The part count goes in the word just before kList. Blocks lie 0x100 apart, and 28 header bytes
// plus 8 for each vertex leave room for 28 vertices before a part would run into the next one.
constexpr std::uint32_t kList = 0x320004, kParts = 0x321000, kPartBytes = 0x100;
constexpr std::uint32_t kAmountTable = 0x536950, kTypeOneTable = 0x536978, kTypeTwoTable = 0x5369A0;

struct Vertex {
  std::int16_t x, y, z;
  std::uint8_t flags;
};

class MeshParts : public SkaterFixture {
 protected:
  MeshParts() {
    // The region byte has to agree with kRegion: region 2 puts the part list pointer and both
    // state bytes 136 bytes past those of region 0.
    set_byte(0x1F, kRegion);
    set(0x14C, 1);
    put_u32(kPartList, kList);
  }
  static std::uint32_t part(std::uint32_t i) { return kParts + kPartBytes * i; }
  // Parts in list order, each with its code and vertices.
  void parts(const std::vector<std::pair<std::uint8_t, std::vector<Vertex>>>& list) {
    put_u32(kList - 4, static_cast<std::uint32_t>(list.size()));
    for (std::uint32_t i = 0; i < list.size(); ++i) {
      put_u32(kList + 4 * i, part(i));
      // The code lives in the skater's own byte table, not in the part block, so slot i and list
      // entry i have to stay in step.
      set_byte(0x150 + i, list[i].first);
      a.put(part(i) + 2, static_cast<std::uint16_t>(list[i].second.size()));
      for (std::uint32_t v = 0; v < list[i].second.size(); ++v) {
        const Vertex& x = list[i].second[v];
        const std::uint32_t at = part(i) + 28 + 8 * v;
        a.put(at, x.x);
        a.put(at + 2, x.y);
        a.put(at + 4, x.z);
        a.put(at + 6, x.flags);
      }
    }
  }
  std::array<std::int16_t, 3> vertex(std::uint32_t i, std::uint32_t v) const {
    const std::uint32_t at = part(i) + 28 + 8 * v;
    return {a.i16(at), a.i16(at + 2), a.i16(at + 4)};
  }
  // Each table holds one i16 for a part code, so the factor of code 15 is 30 bytes in.
  void factor(std::uint32_t table, std::uint32_t code, std::int16_t value) { a.put(table + 2 * code, value); }
};

// Slots 3 and 7 both carry code 9 and the lower one wins. Code 58 sits in slot 18, the last of the
// 19 filled here.
TEST_F(MeshParts, PartSlotsAreFoundByCode) {
  for (std::uint32_t i = 0; i < 19; ++i) set_byte(0x150 + i, static_cast<std::uint8_t>(40 + i));
  set_byte(0x150 + 3, 9);
  set_byte(0x150 + 7, 9);
  EXPECT_EQ(method(kFindPartIndex, kSkater, 9u), 3u);
  EXPECT_EQ(method(kFindPartIndex, kSkater, 58u), 18u);
  EXPECT_TRUE(assertions().empty());
  // A missing code also yields 0, the same answer as a hit in slot 0, so only the recorded
  // assertion tells the two apart.
  EXPECT_EQ(method(kFindPartIndex, kSkater, 7u), 0u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536AD8});
  forget_calls();
  set(0x14C, 0);
  EXPECT_EQ(method(kFindPartIndex, kSkater, 9u), 3u);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536AEC});
}

// The byte holds the offset already applied and a call moves z by the difference: from 2 to 5
// gives 100 + 3 = 103, then from 5 to 0 gives 103 - 5 = 98. Vertices flagged 0x02 or 0x10 stay
// put, as do parts 0 and 3, which the three index fields do not name.
TEST_F(MeshParts, OffsetPartsMoveTheirFreeVerticesInZ) {
  const std::vector<Vertex> three = {{1, 2, 100, 0}, {1, 2, 100, 0x02}, {1, 2, 100, 0x10}};
  parts({{0, three}, {0, three}, {0, {}}, {0, three}, {0, three}});
  set(0x2CD0, 1);
  set(0x2CD4, 2);  // no vertices
  set(0x2CD8, 4);
  a.put(kOffsetByte, std::uint8_t{2});
  method(kOffsetPartVertices, kSkater, 2u);  // already there: nothing moves
  EXPECT_EQ(vertex(1, 0)[2], 100);
  method(kOffsetPartVertices, kSkater, 5u);
  EXPECT_EQ(a.get<std::uint8_t>(kOffsetByte), 5u);
  for (const std::uint32_t i : {1u, 4u}) {
    EXPECT_EQ(vertex(i, 0), (std::array<std::int16_t, 3>{1, 2, 103})) << "part " << i;
    EXPECT_EQ(vertex(i, 1)[2], 100);
    EXPECT_EQ(vertex(i, 2)[2], 100);
  }
  EXPECT_EQ(vertex(0, 0)[2], 100);
  EXPECT_EQ(vertex(3, 0)[2], 100);
  method(kOffsetPartVertices, kSkater, 0u);
  EXPECT_EQ(vertex(4, 0)[2], 98);
}

// A coordinate becomes value x V / 1000 with the fraction dropped. Code 3 scales x and z only,
// code 15 all three axes, and the vertex flagged 0x10 keeps its place. For type 1 over type 1,
// 1000 is first undone to 909, and 909 x 1100 / 1000 = 999.9 ends as 999.
TEST_F(MeshParts, FatteningScalesByTypeAndUndoesThePreviousOne) {
  const std::vector<Vertex> one = {{1000, 1000, -1000, 0}, {1000, 1000, 1000, 0x10}};
  for (const std::uint32_t table : {kAmountTable, kTypeOneTable, kTypeTwoTable}) {
    factor(table, 3, 50);
    factor(table, 15, 50);
  }
  const struct {
    std::uint8_t previous;
    std::uint32_t amount, type;
    std::array<std::int16_t, 3> code3, code15;
  } cases[] = {
      // type 0: f = 1500 - 1000 = 500, V = 1000 + 250 = 1250
      {0, 150, 0, {1250, 1000, -1250}, {1250, 1250, -1250}},
      // a negative amount counts by its size
      {0, static_cast<std::uint32_t>(-150), 0, {1250, 1000, -1250}, {1250, 1250, -1250}},
      // -2^31 has no positive size: taken unsigned it stays 2^31, whose
      // tenfold wraps to 0, so f = -1000 and V = 1000 - 500
      {0, 0x80000000u, 0, {500, 1000, -500}, {500, 500, -500}},
      // type 1: V = 1000 + 200 x 50 / 100 = 1100
      {0, 0, 1, {1100, 1000, -1100}, {1100, 1100, -1100}},
      // type 2: V = 1000 + 750 = 1750
      {0, 0, 2, {1750, 1000, -1750}, {1750, 1750, -1750}},
      // type 1 over type 1: first undone by 1000000 / 1100 = 909, then 1100
      {1, 0, 1, {999, 1000, -999}, {999, 999, -999}},
      // type 2 undone as type 1 (909), then type 2 again
      {2, 0, 2, {1590, 1000, -1590}, {1590, 1590, -1590}},
  };
  for (const auto& c : cases) {
    parts({{3, one}, {15, one}});
    a.put(kTypeByte, c.previous);
    forget_calls();
    method(kFatten, kSkater, c.amount, 0u, c.type);
    EXPECT_EQ(vertex(0, 0), c.code3) << "type " << c.type << " over " << int{c.previous};
    EXPECT_EQ(vertex(1, 0), c.code15) << "type " << c.type << " over " << int{c.previous};
    EXPECT_EQ(vertex(0, 1), (std::array<std::int16_t, 3>{1000, 1000, 1000}));
    EXPECT_EQ(a.get<std::uint8_t>(kTypeByte), c.type);
    // The fattening logs once, and undoing an earlier type logs once more.
    EXPECT_EQ(args_of("printf_log").size(), c.previous == 0 ? 1u : 2u);
  }
}

TEST_F(MeshParts, UndoingAFactorOfZeroCollapsesThePart) {
  // The steps are 10 x 110 - 1000 = 100, then 100 x -1000 / 100 = -1000, then 1000 - 1000 = 0.
  // Code 3 leaves y alone, so 400 survives.
  factor(kAmountTable, 3, -1000);  // f = 100, U = -1000, V = 0
  parts({{3, {{500, 400, 300, 0}}}});
  a.put(kTypeByte, std::uint8_t{1});
  method(kFatten, kSkater, 110u, 1u, 0u);
  EXPECT_EQ(vertex(0, 0), (std::array<std::int16_t, 3>{0, 400, 0}));
  EXPECT_EQ(a.get<std::uint8_t>(kTypeByte), 0u);
}

TEST_F(MeshParts, ALockedPlayerCharacterIsNeverFattened) {
  factor(kTypeOneTable, 3, 50);
  parts({{3, {{1000, 1000, 1000, 0}}}});
  set(0x2CC0, 2);
  // The lock byte is looked up by the skater's value at 0x2CC0, here 2, in records of 368 bytes.
  a.put(0x53A514 + 368 * 2 + 1, std::uint8_t{1});
  for (const std::uint32_t player : {0x56A858u, 0x56A85Cu}) {
    put_u32(0x56A858, 0);
    put_u32(0x56A85C, 0);
    put_u32(player, kSkater);
    method(kFatten, kSkater, 0u, 0u, 1u);
    EXPECT_EQ(vertex(0, 0)[0], 1000);
    EXPECT_TRUE(args_of("printf_log").empty());
  }
  // The last pass already zeroed the other player word, so now neither names the skater and the
  // same call does fatten.
  put_u32(0x56A85C, 0);
  method(kFatten, kSkater, 0u, 0u, 1u);
  EXPECT_EQ(vertex(0, 0)[0], 1100);
}

}  // namespace
}  // namespace plankrun::testing
