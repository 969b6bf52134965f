// Stitch tables: seam counts, model sizes, part-map lookups, the copy of the
// chosen models and the rebasing of their seam references, and adding a
// stitch, through the natives at their retail addresses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/createobj/custom_model_arena.h"

namespace plankrun::testing {
namespace {

using custom_model::Entry;
using custom_model::Face;
using custom_model::Model;

// Builds small models with seam vertices and checks how their seam numbers survive copying and
// stitching. A vertex flagged 1 is a seam vertex, counted through the region in model order; a
// vertex flagged 2 refers to one, with the seam's index times 8 in its x. The copy test needs its
// calls in order: the starts are logged from the source, the chosen models are copied through the
// part map, and then the references are renumbered. Adding a stitch works in place on one region.
constexpr std::uint32_t kCount = 0x425110, kSize = 0x425180, kLookup = 0x425200, kReverse = 0x425270;
constexpr std::uint32_t kHas = 0x4252A0, kLog = 0x424A90, kCopy = 0x424BB0, kReorder = 0x424E40;
constexpr std::uint32_t kAddStitch = 0x4257D0;
constexpr std::uint32_t kMap = 0x7FF03000, kStarts = 0x7FF03400;

class StitchTest : public CustomModelArena {
 protected:
  // Fills all 120 entries first, with keys from 0x7000 and slot -1, so that unused entries cannot
  // match a small model index by accident.
  void map(const std::vector<std::pair<std::int32_t, std::int32_t>>& entries) {
    for (std::uint32_t i = 0; i < 120; ++i) {
      put_u32(kMap + 8 * i, 0x7000 + i);
      put_u32(kMap + 8 * i + 4, 0xFFFFFFFF);
    }
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
      put_u32(kMap + 8 * i, static_cast<std::uint32_t>(entries[i].first));
      put_u32(kMap + 8 * i + 4, static_cast<std::uint32_t>(entries[i].second));
    }
  }
  // A model has a 28-byte header, then 8-byte vertices; the normals follow directly, which is why
  // normal adds the vertex count at offset 2 to its index.
  static std::uint32_t vertex(std::uint32_t m, std::uint32_t j) { return m + 28 + 8 * j; }
  std::uint32_t normal(std::uint32_t m, std::uint32_t j) const { return vertex(m, u16(m + 2) + j); }
  // Read as signed, because renumbering can subtract from a coordinate.
  std::int16_t x_of(std::uint32_t entry) const { return a.get<std::int16_t>(entry); }
};

TEST_F(StitchTest, SeamCountsAndMaskedFaceLengths) {
  const std::uint32_t m = build.model(Model{0, {{0, 0, 0, 1}, {0, 0, 0, 2}, {0, 0, 0, 3}}, {}, {}});
  EXPECT_EQ(call(kCount, m), 2u);  // a vertex with both flags counts as a seam vertex
  EXPECT_EQ(call(kCount, build.model(Model{})), 0u);
  struct Case {
    std::uint16_t length;
    std::uint32_t adds;
  };
  // The low two bits of a face length are ignored, so 7 adds 4 bytes and 35 adds 32, while 1 and 3
  // add none.
  for (const Case& c : {Case{1, 0}, Case{3, 0}, Case{7, 4}, Case{32, 32}, Case{35, 32}}) {
    const std::uint32_t face_model = build.model(Model{0, {{}, {}}, {}, {Face{0, c.length}}});
    EXPECT_EQ(call(kSize, face_model), 28u + 16 + 16 + c.adds) << c.length;
  }
}

TEST_F(StitchTest, MapLookupsScan120EntriesAndTheFirstMatchWins) {
  // Model 5 appears twice with different slots, so the expected 50 shows that the scan stops at
  // the first match.
  map({{4, 9}, {5, 50}, {5, 60}});
  put_u32(kMap + 8 * 120, 7);  // a 121st entry is not part of the map
  put_u32(kMap + 8 * 120 + 4, 70);
  EXPECT_EQ(static_cast<std::int32_t>(call(kLookup, 5, kMap)), 50);
  EXPECT_EQ(static_cast<std::int32_t>(call(kLookup, 7, kMap)), -1);
  EXPECT_EQ(static_cast<std::int32_t>(call(kReverse, 9, kMap)), 4);
  EXPECT_EQ(static_cast<std::int32_t>(call(kReverse, 70, kMap)), -1);
  EXPECT_EQ(call(kHas, 4, kMap), 1u);
  EXPECT_EQ(call(kHas, 7, kMap), 0u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(StitchTest, CopyAndRebaseRenumbersTheReferencesOfTheChosenModels) {
  const std::uint32_t m0 = build.model(Model{0, {{1, 2, 3, 1}, {4, 5, 6, 0}}, {}, {Face{0, 32}}});
  const std::uint32_t m1 = build.model(Model{0x20, {{0, 0, 0, 1}}, {}, {}});
  // Seams are numbered 0 for model 0, 1 for model 1 and 2 for this model, so its x of 16 refers to
  // its own seam vertex.
  const std::uint32_t m2 = build.model(Model{0, {{0, 0, 0, 1}, {16, 0, 0, 2}}, {{}, {100, 0, 0, 0}}, {}});
  const std::uint32_t m3 = build.model(
      Model{0, {{0, 0, 0, 2}, {16, 0, 0, 2}, {24, 0, 0, 2}}, {{200, 0, 0, 0}, {300, 0, 0, 0}, {400, 0, 0, 0}}, {}});
  const std::uint32_t m4 = build.model(Model{});  // chosen, but without a destination slot
  const std::uint32_t source = build.region(2, "vw2def0", {m0, m1, m2, m3, m4});
  std::vector<std::uint32_t> slots(19, 0);
  slots[7] = 0x30000000;  // left over from an earlier copy
  const std::uint32_t destination = build.region(5, "CUSTOM0", slots);
  // The pairs are source model and destination slot: model 2 goes to slot 0, model 0 to slot 1 and
  // model 3 to slot 2, while the hidden model 1 has none.
  map({{0, 1}, {1, -1}, {2, 0}, {3, 2}});

  call(kLog, source, kStarts);
  // Models 0, 1 and 2 own one seam vertex each, so the starts are 0, 1, 2, 3 and 3.
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(u32(kStarts + 4 * i), std::min(i, 3u)) << i;
  call(kCopy, source, destination, kMap);
  const std::uint32_t table = u32(destination + 20);
  EXPECT_EQ(u16(destination + 56), 3u);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<std::vector<std::uint32_t>>{{0x30000000}}));
  // The sizes come in source order: 28 + 16 + 16 + 32 = 92 for model 0, 28 + 16 + 16 = 60 for
  // model 2 and 28 + 24 + 24 = 76 for model 3.
  EXPECT_EQ(args_of("alloc"), (std::vector<std::vector<std::uint32_t>>{{92, 0, 1, 0}, {60, 0, 1, 0}, {76, 0, 1, 0}}));
  EXPECT_EQ(a.memory.bytes(u32(table + 4), 92), a.memory.bytes(m0, 92));
  EXPECT_EQ(u32(table + 28), 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x526854}));  // three models, not 19

  call(kReorder, source, destination, kStarts, kMap);
  // In the destination, model 2 comes first and owns seam 0, and model 0 follows with seam 1. Old
  // x values of 16 therefore become 0 and old values of 0 become 8, and the matching normal's x
  // moves by the same difference.
  const std::uint32_t d0 = u32(table), d2 = u32(table + 8);
  EXPECT_EQ(x_of(vertex(d0, 1)), 0);  // its seam is now the region's first
  EXPECT_EQ(x_of(normal(d0, 1)), 100 - 16);
  EXPECT_EQ(x_of(vertex(d2, 0)), 8);  // model 0's seam moved to index 1
  EXPECT_EQ(x_of(normal(d2, 0)), 208);
  EXPECT_EQ(x_of(vertex(d2, 1)), 0);
  EXPECT_EQ(x_of(normal(d2, 1)), 300 - 16);
  // A seam past the last chosen model has no destination numbering: the reference keeps its value.
  EXPECT_EQ(x_of(vertex(d2, 2)), 24);
  EXPECT_EQ(x_of(normal(d2, 2)), 400);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x526854, 0x5268D4}));
}

TEST_F(StitchTest, AddStitchNumbersTheNewSeamAndShiftsLaterReferences) {
  for (const bool already : {false, true}) {
    // Both models are rebuilt for each pass, since the native rewrites their entries in place.
    const std::uint32_t ma = build.model(
        Model{0, {{0, 0, 0, 1}, {8, 0, 0, 2}, {5, 6, 7, static_cast<std::uint16_t>(already ? 1 : 0)}}, {}, {}});
    const std::uint32_t mb = build.model(Model{0, {{0, 0, 0, 2}, {16, 0, 0, 2}, {9, 9, 9, 0}}, {}, {}});
    const std::uint32_t r = build.region(6, "CUSTOM1", {ma, mb});
    call(kAddStitch, r, vertex(ma, 2), vertex(mb, 2), normal(ma, 2), normal(mb, 2));
    // A new seam vertex at index 1 pushes the seams from there on up by one, so references of 8 or
    // more gain 8: 8 becomes 16 and 16 becomes 24. If the vertex was a seam already, the numbering
    // stands.
    const std::int16_t shift = already ? 0 : 8;
    EXPECT_EQ(x_of(vertex(ma, 1)), 8 + shift) << already;
    EXPECT_EQ(x_of(normal(ma, 1)), shift) << already;
    EXPECT_EQ(x_of(vertex(mb, 0)), 0) << already;  // below the new seam's index
    EXPECT_EQ(x_of(vertex(mb, 1)), 16 + shift) << already;
    EXPECT_EQ(u8(vertex(ma, 2) + 6), 1u);
    EXPECT_EQ(u8(normal(ma, 2) + 6), 1u);
    // The second model's vertex and normal give up their own coordinates and become references to
    // the new seam.
    for (std::uint32_t entry : {vertex(mb, 2), normal(mb, 2)}) {
      EXPECT_EQ(u8(entry + 6), 2u);
      EXPECT_EQ(x_of(entry), 8);  // one seam vertex before it
      EXPECT_EQ(a.get<std::int16_t>(entry + 2), 0);
      EXPECT_EQ(a.get<std::int16_t>(entry + 4), 0);
    }
  }
}

}  // namespace
}  // namespace plankrun::testing
