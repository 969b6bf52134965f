/*
 * Exercises two pools of palette slots, for 16 and for 256 colours, and a linked list that finds
 * palettes already stored. Initialisation reserves an area per pool, marks slots free in byte
 * tables and fills the default colours; taking and freeing then work on those tables alone. List
 * nodes name the pool and slot they hold, so clearing unused nodes gives slots back to the tables.
 * Many checks watch the words next to the tables, because counts and slot numbers can exceed the
 * 256 flags.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/renderkit/render_natives.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kInit = 0x48A0B0, kCleanup = 0x48A320, kFree16 = 0x48A500;
constexpr std::uint32_t kTake16 = 0x48A490, kTake256 = 0x48A590;
constexpr std::uint32_t kAllocNode = 0x48A360, kRemoveNode = 0x48A3B0, kFindNode = 0x48A400, kClear = 0x48A420;
constexpr std::uint32_t kCount16 = 0x535FAC, kCount256 = 0x535FB0;
// A flag of 1 means free. The 256-colour table ends where the 16-colour table begins, and that one
// ends at kRow16, so flag 256 of the 16-colour pool would be the row word.
constexpr std::uint32_t kFlags16 = 0x56B3F4, kFlags256 = 0x56B2F4;
constexpr std::uint32_t kRow16 = 0x56B4F4, kColumn16 = 0x56B6F8, kColumn256 = 0x56B6FC, kRow256 = 0x56B2EC;
constexpr std::uint32_t kHead = 0x56B2F0, kNodeBytes = 0x56B704;
constexpr std::uint32_t kNodes = 0x20000000;

// Builds the eight bytes of a rectangle, four 16-bit values with the low byte first, to compare
// with the memory captured from a call.
std::string rectangle(int x, int y, int w, int h) {
  std::string text;
  for (int v : {x, y, w, h}) {
    text += static_cast<char>(v & 0xFF);
    text += static_cast<char>((v >> 8) & 0xFF);
  }
  return text;
}

struct ClutSlots : RenderNatives {
  // Flags are 0 or 1, so their sum is the number of free slots. It covers the whole table,
  // whatever count the pool was given.
  int free_count(std::uint32_t flags) const {
    int n = 0;
    for (std::uint32_t i = 0; i < 256; ++i) n += u8(flags + i);
    return n;
  }
};

TEST_F(ClutSlots, InitSetsUpBothPoolsAndTheirDefaultCluts) {
  a.put(kHead, std::uint32_t{0x1234});
  run(kInit, 256, 80);
  EXPECT_EQ(u32(kCount16), 256u);
  EXPECT_EQ(u32(kCount256), 80u);
  EXPECT_EQ(u32(kHead), 0u) << "the list is forgotten";
  EXPECT_EQ(u8(kFlags16), 0);
  EXPECT_EQ(u8(kFlags256), 0);
  // All flags but that of slot 0 are set, even in the pool of 80. The count limits searches, not
  // the initial marking.
  EXPECT_EQ(free_count(kFlags16), 255);
  EXPECT_EQ(free_count(kFlags256), 255);
  const std::string stub = "engine_004e8730";
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{
                             {"engine_00489440", {0xFFFFFFFF, 256, 80, kColumn256, kRow256, 16, 0, 0}, ""},
                             {"engine_00489440", {0xFFFFFFFF, 16, 256, kColumn16, kRow16, 16, 0, 0}, ""},
                             {stub, {0x7FF01600, 0, 0, 0}, rectangle(0, 0, 256, 1)},
                             {"engine_004e8740", {0}, ""},
                             {stub, {0x7FF01600, 0x80, 0x80, 0x80}, rectangle(1, 0, 255, 1)},
                             {"engine_004e8740", {0}, ""},
                             {stub, {0x7FF01600, 0, 0, 0}, rectangle(0, 0, 16, 1)},
                             {"engine_004e8740", {0}, ""},
                             {stub, {0x7FF01600, 0x80, 0x80, 0x80}, rectangle(1, 0, 15, 1)},
                             {"engine_004e8740", {0}, ""}}));

  // Slot 0 is never handed out; the lowest free slot wins.
  EXPECT_EQ(run(kTake16), 1u);
  // The two pools count separately, so this also answers 1. The identifier freed below is 64 times
  // the slot number, so 64 releases slot 1.
  EXPECT_EQ(run(kTake256), 1u);
  EXPECT_EQ(run(kTake16), 2u);
  run(kFree16, 64);
  EXPECT_EQ(run(kTake16), 1u);
  EXPECT_TRUE(asserts().empty());
}

// The four scripted results are used in the order 256-colour column and row, then 16-colour column
// and row. The third recorded call, the first fill, must already use the new position.
TEST_F(ClutSlots, AScriptedRunTakesTheAreaPositionsFromTheAllocatorsResults) {
  a.services.host = nullptr;
  a.services.scripted["engine_00489440"] = {0x40, 7, 0x20, 9};
  run(kInit, 16, 16);
  EXPECT_EQ(u32(kColumn256), 0x40u);
  EXPECT_EQ(u32(kRow256), 7u);
  EXPECT_EQ(u32(kColumn16), 0x20u);
  EXPECT_EQ(u32(kRow16), 9u);
  EXPECT_EQ(a.services.calls.at(2).text, rectangle(0x40, 7, 256, 1));

  // An area still allocated is reported at the next start-up.
  a.services.calls.clear();
  run(kInit, 16, 16);
  EXPECT_EQ(a.services.calls.at(0).name, "assert");
  EXPECT_EQ(a.services.calls.at(0).args, (Words{0x535FB4}));
}

// A full pool reports and answers its count, which is no valid slot. The routine still clears
// flag[count] if that index lies within the table: 80 does, 256 does not.
TEST_F(ClutSlots, ExhaustedPoolsAnswerTheirCountAndStayInsideTheFlagTables) {
  run(kInit, 256, 80);
  for (std::uint32_t slot = 1; slot < 80; ++slot) ASSERT_EQ(run(kTake256), slot);
  EXPECT_EQ(run(kTake256), 80u);
  EXPECT_EQ(asserts(), (Words{0x536084}));
  EXPECT_EQ(u8(kFlags256 + 80), 0) << "flag 80 lies inside the table and is cleared";

  for (std::uint32_t slot = 1; slot < 256; ++slot) ASSERT_EQ(run(kTake16), slot);
  // Every byte of this word is nonzero, so clearing even one of them would show. It is set to 0
  // afterwards to catch a stray write of 1 when freeing.
  a.put(kRow16, std::uint32_t{0x01010101});  // the word right after the 16-colour flags
  EXPECT_EQ(run(kTake16), 256u);
  EXPECT_EQ(asserts().back(), 0x53603Cu);
  EXPECT_EQ(u32(kRow16), 0x01010101u) << "nothing is cleared past the 256 flags";
  a.put(kRow16, std::uint32_t{0});

  // An identifier of no slot frees flag[count], but only inside the table.
  a.host.seen.clear();
  // 65 is not a multiple of 64 and so matches no slot. Freeing then falls back to flag[count],
  // which is index 256 here and index 80 after the count changes.
  run(kFree16, 65);
  EXPECT_EQ(asserts(), (Words{0x53605C}));
  EXPECT_EQ(u32(kRow16), 0u) << "nothing is written past the 256 flags";
  a.put(kCount16, std::uint32_t{80});
  run(kFree16, 65);
  EXPECT_EQ(u8(kFlags16 + 80), 1);

  // An empty pool hands out and releases slot 0, with the report.
  a.host.seen.clear();
  a.put(kCount16, std::uint32_t{0});
  EXPECT_EQ(run(kTake16), 0u);
  // Identifier 64 would be slot 1, but with a count of 0 no slot matches, so the fallback index is
  // 0.
  run(kFree16, 64);
  EXPECT_EQ(asserts(), (Words{0x53603C, 0x53605C}));
}

// A count of 300 is reported yet kept, and a full pool answers 300. Searches and writes must
// therefore be bounded by the 256 flags as well as by the count.
TEST_F(ClutSlots, CountsAbove256AreReportedAndSearchesStayWithinTheTables) {
  run(kInit, 300, 300);
  EXPECT_EQ(asserts(), (Words{0x535FEC, 0x535FCC}));
  EXPECT_EQ(u32(kCount16), 300u);
  EXPECT_EQ(u32(kRow16), 0u) << "exactly 256 flags are set";
  for (std::uint32_t slot = 1; slot < 256; ++slot) ASSERT_EQ(run(kTake16), slot);
  EXPECT_EQ(run(kTake16), 300u);
  EXPECT_EQ(u32(kRow16), 0u);
  run(kFree16, 256 * 64);  // slot 256 would be the word after the table
  EXPECT_EQ(u32(kRow16), 0u);
  EXPECT_EQ(u8(kFlags16 + 300), 0);
}

// New nodes go in at the head, so a search from there meets the newest match first. The word at
// +16 links to the older node and the one at +20 to the newer.
TEST_F(ClutSlots, TheLookupListFindsTheNewestNodeAndClearsOnlyUnusedOnes) {
  run(kInit, 256, 80);
  EXPECT_EQ(run(kFindNode, 0xAB), 0u) << "empty list";
  count_up("alloc", kNodes, 0x100);
  const std::uint32_t first = run(kAllocNode, 0xAB);
  const std::uint32_t second = run(kAllocNode, 0xCD);
  const std::uint32_t third = run(kAllocNode, 0xAB);
  EXPECT_EQ(calls("alloc").at(0).args, (Words{24, 0, 1, 0}));
  // Each node adds 28 to the running total although only 24 bytes are requested: 3 * 28 = 84.
  EXPECT_EQ(u32(kNodeBytes), 84u);
  EXPECT_EQ(u32(kHead), third);
  EXPECT_EQ(u32(third + 16), second);
  EXPECT_EQ(u32(second + 20), third);
  EXPECT_EQ(u32(third + 20), 0u);
  EXPECT_EQ(run(kFindNode, 0xAB), third) << "the newer node wins";
  EXPECT_EQ(run(kFindNode, 0xCD), second);
  EXPECT_EQ(run(kFindNode, 0xEF), 0u);

  // Use counts 0, 2, 0 from the head; slots taken from both pools; the
  // second node never got a cache record.
  struct Node {
    std::uint32_t address;
    int uses, kind, slot;
    std::uint32_t record;
  };
  for (const Node& n : {Node{third, 0, 2, 5, 0x21000000}, Node{second, 2, 1, 6, 0x22000000},
                        Node{first, 0, 1, 7, 0}}) {
    a.put(n.address + 4, static_cast<std::int16_t>(n.uses));
    put_u8(n.address + 3, n.kind);
    put_u8(n.address + 2, n.slot);
    a.put(n.address + 12, n.record);
    // Kind 1 belongs to the 16-colour pool and kind 2 to the other. The flag is cleared here to
    // mark the slot as taken, so that its release can be seen.
    put_u8((n.kind == 1 ? kFlags16 : kFlags256) + n.slot, 0);
  }
  a.put(0x21000000 + 8, std::uint32_t{0x21000100});  // the record's device colours
  a.host.seen.clear();
  run(kClear);
  // Both neighbours are removed, so the surviving node must become the head with both links zero.
  EXPECT_EQ(u32(kHead), second);
  EXPECT_EQ(u32(second + 16), 0u);
  EXPECT_EQ(u32(second + 20), 0u);
  EXPECT_EQ(u32(kNodeBytes), 28u);
  EXPECT_EQ(u8(kFlags256 + 5), 1);
  EXPECT_EQ(u8(kFlags16 + 6), 0) << "the node in use keeps its slot";
  EXPECT_EQ(u8(kFlags16 + 7), 1);
  // The colours are freed before the record, since the record holds their address. The oldest node
  // has no record, so only the node itself is deleted.
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_005002f3", {0x21000100}, ""},
                                                {"engine_005002f3", {0x21000000}, ""},
                                                {"mem_delete", {third}, ""},
                                                {"mem_delete", {first}, ""}}));

  run(kRemoveNode, second);
  EXPECT_EQ(u32(kHead), 0u);
  EXPECT_EQ(u32(kNodeBytes), 0u);
}

// No allocation answer is set up here, so the allocator yields 0. The head and the byte total must
// stay as they were.
TEST_F(ClutSlots, ANodeTheHeapCannotHoldIsARuntimeErrorNotANodeAtZero) {
  try {
    kits->render_kit.lookup_alloc(1);
    ADD_FAILURE() << "no runtime error";
  } catch (const runtime::RetailFailure& failure) {
    EXPECT_NE(std::string(failure.what()).find("Palette_AllocSourceLookupNode"), std::string::npos);
  }
  EXPECT_EQ(u32(kHead), 0u);
  EXPECT_EQ(u32(kNodeBytes), 0u);
}

TEST_F(ClutSlots, CleanupReleasesBothAreasAndLeavesTheFlags) {
  // The high half of this word must not reach the release call, which receives only 0x40.
  a.put(kColumn256, std::uint32_t{0x12340040});
  a.put(kRow256, std::uint32_t{0x3});
  a.put(kColumn16, std::uint32_t{0x20});
  put_u8(kFlags16 + 9, 1);
  run(kCleanup);
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_00489450", {0x40, 3}, ""},
                                                {"engine_00489450", {0x20, 0}, ""},
                                                {"engine_00489490", {}, ""}}));
  EXPECT_EQ(u32(kColumn256), 0u);
  EXPECT_EQ(u32(kColumn16), 0u);
  EXPECT_EQ(u8(kFlags16 + 9), 1);
}

}  // namespace
}  // namespace plankrun::testing
