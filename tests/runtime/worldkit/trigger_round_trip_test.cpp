// A trigger image written by the writer records, as park generation writes
// one, then scanned, selected and executed through the trigger runtime: the
// restart names, the second player's restart, the sky colour set by the
// restart's stream, and the command points of a gap checkpoint and a skater
// reset made by the node pass and fired by a touch.

#include <gtest/gtest.h>

#include <deque>

#include "tests/runtime/worldkit/trigger_runtime_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kNodeConstruct = 0x4C8870, kNodeWrite = 0x4C88F0;
constexpr std::uint32_t kEConstruct = 0x4C8CD0, kEWrite = 0x4C8D30;
constexpr std::uint32_t kFConstruct = 0x4C8DA0, kFWrite = 0x4C8E00;
constexpr std::uint32_t kEndConstruct = 0x4C8BD0, kEndWrite = 0x4C8C20;
constexpr std::uint32_t kParseNodes = 0x4C8130;
constexpr std::uint32_t kScanRestart = 0x4C7EA0, kExecuteRestart = 0x4C4E30;
constexpr std::uint32_t kRecord = 0x740000, kBlock = 0x780000;
constexpr std::uint32_t kSkaterA = 0x400000, kSkaterB = 0x410000;
constexpr std::uint32_t kGapDefinitions = 0x450000;
const std::string kSprintf = "engine_005002a1";

class TriggerRoundTrip : public TriggerRuntimeArena {
 protected:
  TriggerRoundTrip() {
    route({kParseNodes, kScanRestart, kExecuteRestart});
    put_u32(0x561488, 340);  // cell size
    put_u32(0x56148C, 170);  // height unit
    put_u32(0x528398, 16);   // grid width
    put_u32(0x52839C, 16);   // grid height
    a.put<std::uint8_t>(0x5614C4, 1);  // a generated park
    // The retail formatter's answers: the next restart name at its output.
    const auto routed = a.host.during;
    a.host.during = [this, routed](const SeenCall& seen) {
      if (seen.name == "alloc") a.host.answers["alloc"] = 0x200000 + 32 * allocs_++;
      if (seen.name == kSprintf && !names_.empty()) {
        a.put_text(seen.args.at(0), names_.front());
        names_.pop_front();
      }
      routed(seen);
    };
  }

  // Writes the records one after the other behind the header and table.
  void write_image(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& records) {
    const auto count = static_cast<std::uint32_t>(records.size());
    put_u32(kTrgFileBlockWord, kBlock);
    put_u32(kBlock, 0x4752545F);
    put_u32(kBlock + 4, 2);
    a.put<std::uint16_t>(kBlock + 8, static_cast<std::uint16_t>(count));
    put_u32(kTrgNodeTableWord, kBlock + 12);
    put_u32(kTrgNodeCountWord, count);
    std::uint32_t out = kBlock + 12 + 4 * count;
    for (std::uint32_t i = 0; i < count; ++i) {
      put_u32(kBlock + 12 + 4 * i, out);
      out += call_this(records[i].second, records[i].first, out);
    }
  }
  std::uint32_t node(std::uint32_t i) const { return u32(kBlock + 12 + 4 * i); }

  std::deque<std::string> names_;
  std::uint32_t allocs_ = 0;
};

TEST_F(TriggerRoundTrip, AGeneratedImageIsScannedExecutedAndItsCommandPointsFire) {
  a.put_text(0x547834, "P2");
  names_ = {"Start", "P2"};
  const std::uint32_t start = kRecord, second = kRecord + 0x40, gap = kRecord + 0x80, reset = kRecord + 0xC0,
                      end = kRecord + 0x100;
  call_this(kNodeConstruct, start, 8, 0, 8, 0, 0, 0xFFFFFFFFu, 0x00FF8000u);
  call_this(kNodeConstruct, second, 2, 1, 3, 1, 1, 0xFFFFFFFFu, 0x00000001u);
  call_this(kEConstruct, gap, 0xE1u, 0xF1u, 0x71u);  // opens the gap that node 3 completes
  call_this(kFConstruct, reset, 0u, 0xF1u);          // resets onto restart 0
  call_this(kEndConstruct, end);
  write_image({{start, kNodeWrite}, {second, kNodeWrite}, {gap, kEWrite}, {reset, kFWrite}, {end, kEndWrite}});

  call(kScanRestart);
  EXPECT_EQ(u32(0x56E1B4), 2u);
  EXPECT_EQ(a.bytes(u32(0x56E164), 6), std::string("Start\0", 6));
  EXPECT_EQ(a.bytes(u32(0x56E164 + 4), 3), std::string("P2\0", 3));

  // Two players outside the spots mode: both start on "Start", the head
  // skater then goes to the second player's restart.
  a.put_text(0x300000, "start");
  call(kFindRestart, 0x300000u);
  EXPECT_EQ(u32(kSelected), 0u);
  put_u32(kSkaterListHead, kSkaterA);
  put_u32(kSkaterA + 32, kSkaterB);
  put_u32(kPlayers, 2);
  call(kExecuteRestart);
  call(kDecodeNodePosition, 0x7FF02000u, 0u);
  const std::vector<int> first = a.i32s(0x7FF02000, 3);
  call(kDecodeNodePosition, 0x7FF02000u, 1u);
  const std::vector<int> other = a.i32s(0x7FF02000, 3);
  EXPECT_EQ(a.i32s(kSkaterB + 0x08, 3), first);
  EXPECT_EQ(a.i32s(kSkaterA + 0x08, 3), other);
  EXPECT_NE(first, other);
  EXPECT_EQ(u32(0x56114C), 0x00FF8000u) << "the restart's stream set the sky colour";
  EXPECT_EQ(args_of(engine_call(0x42FC70)).size(), 1u);

  // The node pass makes the command points; touching them opens the gap and
  // then completes it and resets the skater.
  call(kParseNodes);
  EXPECT_NE(call(kFindCommandPoint, 2u), 0u);
  EXPECT_NE(call(kFindCommandPoint, 3u), 0u);
  put_u32(0x56DD58, kGapDefinitions);
  a.put<std::uint16_t>(kGapDefinitions + 4, 0x71);
  a.put<std::uint16_t>(kGapDefinitions + 44 + 4, 0xFFFF);
  put_u32(kTriggeringSkater, kSkaterA);
  put_u32(kSkaterA + 0x2CC4, 0);
  call(kTriggerCommandPoint, 0xE1u);
  EXPECT_EQ(u32(kSkaterA + 0x2F74), 0xF1u) << "the gap checkpoint opened its gap";
  put_u32(kSkaterA + 0x2F64, 1);  // fallen
  call(kTriggerCommandPoint, 0xF1u);
  EXPECT_EQ(u32(kSkaterA + 0x2F64), 0u);
  std::vector<int> reset_at = first;
  reset_at[1] -= 0x19000;
  EXPECT_EQ(a.i32s(kSkaterA + 0x08, 3), reset_at) << "reset onto the linked restart";
  EXPECT_EQ(u32(kSkaterA + 0x2F74), 0xF1u) << "the reset's node has no checkpoint";
  EXPECT_TRUE(names_.empty());
}

}  // namespace
}  // namespace plankrun::testing
