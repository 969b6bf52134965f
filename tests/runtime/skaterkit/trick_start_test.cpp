// The queued trick start and the trick input's frame update, called by
// retail address.

#include <gtest/gtest.h>

#include "tests/runtime/skaterkit/skater_fixture.h"

namespace plankrun::testing {
namespace {

// Seeds the skater's trick queue and button history, runs the queued start or the whole frame
// update on them and checks what is left. A start takes the entry at the head, drops it when too
// old, and otherwise copies its script, code and press frame to the skater. The frame update calls
// the refresh, the selection and that start, then the script interpreter when a script is running.
constexpr std::uint32_t kStartPending = 0x492400;
constexpr std::uint32_t kUpdate = 0x492EA0;
constexpr std::uint32_t kQueue = 0x2B38, kCount = 0x2BD8, kHead = 0x2BDC;
constexpr std::uint32_t kScript = 0x370000;

class TrickStartTest : public SkaterFixture {
 protected:
  TrickStartTest() {
    set(0x30B8, 1);  // in the air
    set(kHead, 9);
    set(kCount, 2);
    // The head is slot 9, the last of ten, so the next entry wraps to slot 0.
    queue_entry(9, kScript, 100, 12, 150);
    queue_entry(0, kScript + 0x40, 100, 9, 160);
  }
  void queue_entry(std::uint32_t slot, std::uint32_t script, std::uint32_t queued, std::uint32_t code,
                   std::uint32_t frame) {
    const std::uint32_t entry = kQueue + 16 * slot;
    set(entry, script);
    set(entry + 4, queued);
    set(entry + 8, code);
    set(entry + 12, frame);
  }
  void record(std::uint32_t slot, std::uint8_t code, std::uint8_t pressed, std::uint32_t frame) {
    set_byte(0x2A14 + 8 * slot, code);
    set_byte(0x2A14 + 8 * slot + 1, pressed);
    set(0x2A14 + 8 * slot + 4, frame);
  }
};

TEST_F(TrickStartTest, TheOldestEntryStartsWithin179FramesAndErasesEarlierPresses) {
  // Both entries were queued at frame 100, so 279 makes them 179 frames old, the last age that
  // starts.
  put_u32(kClock, 279);
  record(0, 5, 1, 149);  // pressed before the combination's last press: erased
  record(1, 6, 1, 150);
  record(2, 7, 0, 10);   // a release is kept
  call_member(kStartPending, kSkater);
  EXPECT_EQ(field(0x29CC), kScript);
  EXPECT_EQ(field(0x2C68), 1u);
  EXPECT_EQ(field(0x2A0C), 12u);
  EXPECT_EQ(field(0x2A10), 150u);
  EXPECT_EQ(a.get<std::uint8_t>(kSkater + 0x2A14), 0);
  EXPECT_EQ(a.get<std::uint8_t>(kSkater + 0x2A14 + 8), 6);
  EXPECT_EQ(a.get<std::uint8_t>(kSkater + 0x2A14 + 16), 7);
  EXPECT_EQ(field(kCount), 1u);
  EXPECT_EQ(field(kHead), 0u);
  call_member(kStartPending, kSkater);  // the started trick holds the queue
  EXPECT_EQ(field(kCount), 1u);
}

TEST_F(TrickStartTest, AnEntry180FramesOldIsDroppedAndLandingEmptiesTheQueue) {
  put_u32(kClock, 280);
  call_member(kStartPending, kSkater);
  EXPECT_EQ(field(0x29CC), 0u);
  EXPECT_EQ(field(0x2C68), 0u);
  // Only the head goes in one call, although the entry in slot 0 is just as old.
  EXPECT_EQ(field(kCount), 1u);
  EXPECT_EQ(field(kHead), 0u);
  set(0x30B8, 0);  // landed
  call_member(kStartPending, kSkater);
  EXPECT_EQ(field(kCount), 0u);
  EXPECT_EQ(field(kHead), 0u);
  EXPECT_EQ(field(0x29CC), 0u);
  set(kCount, 1);
  set(0x30B8, 3);
  set(0x2F64, 1);  // the trick input is blocked
  // The block leaves the queue alone: the entry is neither started nor discarded.
  call_member(kStartPending, kSkater);
  EXPECT_EQ(field(kCount), 1u);
}

TEST_F(TrickStartTest, TheFrameUpdateRunsEachStepByAddressAndTheScriptWhileOneRuns) {
  call_member(kUpdate, kSkater);
  // The order matters: selection reads the records the refresh writes, and the start can take what
  // selection queued in the same frame.
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_00492190", "engine_004925e0", "engine_00492400"}));
  for (const auto& args : {engine_calls(0x492190), engine_calls(0x4925E0), engine_calls(0x492400)}) {
    EXPECT_EQ(args, (std::vector<std::vector<std::uint32_t>>{{kSkater}}));
  }
  forget_calls();
  set(0x29C8, 1);
  call_member(kUpdate, kSkater);
  EXPECT_EQ(call_names().back(), "engine_004be450");
  EXPECT_EQ(engine_calls(0x4BE450), (std::vector<std::vector<std::uint32_t>>{{kSkater}}));
}

}  // namespace
}  // namespace plankrun::testing
