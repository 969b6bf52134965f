// The cheat entry: each effect's button sequence entered one press a frame
// from the reset hash words, matching on its last press only; the effects
// with their further conditions; the one button a frame in the watched
// order; and the modes in which the entry is off.

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/bitkit/cheat_table.h"
#include "runtime/pcplatform/pc_kit.h"
#include "tests/runtime/bitkit/bit_arena.h"

namespace plankrun::testing {
namespace {

using runtime::pcplatform::engine_service_name;
namespace cheat = runtime::bitkit::cheat;
using Calls = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kCode = 0x4AF6B0, kHash = 0x4AF660;
constexpr std::uint32_t kHashA = 0x56C574, kHashB = 0x56C578;
constexpr std::uint32_t kButtons = 0x56AFF8, kGameMode = 0x533F38;
constexpr std::uint32_t kCheatMode = 0x56B7F4;
constexpr std::uint32_t kFirstSkater = 0x56A858, kSecondSkater = 0x56A85C;
constexpr std::uint32_t kCareer = 0x790000, kSkater = 0x7A0000;

class CheatEntry : public BitArena {
 protected:
  CheatEntry() {
    put_u32(kGameMode, 1);
    a.host.answers[engine_service_name(0x4B0C30)] = 6;
    a.host.answers[engine_service_name(0x416050)] = kCareer;
    a.host.answers[engine_service_name(0x4B18A0)] = 3;
    put_u32(kFirstSkater, kSkater);
  }
  void press(std::uint32_t record) { put_u8(kButtons + 16 * record + 1, 1); }
  void release_all() {
    for (std::uint32_t record = 0; record < 20; ++record) put_u8(kButtons + 16 * record + 1, 0);
  }
  void reset() {
    put_u32(kHashA, 0);
    put_u32(kHashB, 0);
  }
  // The results of the presses of the sequence, one a frame.
  std::vector<std::uint32_t> enter(std::string_view sequence, std::uint32_t flag) {
    std::vector<std::uint32_t> results;
    for (const char digit : sequence) {
      release_all();
      press(cheat::record_of(digit));
      results.push_back(call(kCode, flag));
    }
    release_all();
    return results;
  }
  const cheat::CheatEffect& effect(cheat::Effect kind, std::uint32_t value) const {
    for (const cheat::CheatEffect& e : cheat::kCheatEffects) {
      if (e.effect == kind && e.value == value) return e;
    }
    ADD_FAILURE() << "no such effect";
    return cheat::kCheatEffects.front();
  }
  // Enters the effect's sequence from the reset words; its last result.
  std::uint32_t apply(cheat::Effect kind, std::uint32_t value, std::uint32_t flag) {
    reset();
    return enter(effect(kind, value).sequence, flag).back();
  }
};

TEST_F(CheatEntry, EverySequenceMatchesOnItsLastPressOnly) {
  for (const cheat::CheatEffect& e : cheat::kCheatEffects) {
    reset();
    std::vector<std::uint32_t> expected(e.sequence.size(), 0);
    expected.back() = 1;
    EXPECT_EQ(enter(e.sequence, e.flag == cheat::Flag::clear ? 0 : 1), expected) << e.sequence;
  }
  // A press after a match does not reset the words: the same sequence no
  // longer matches without a reset.
  const std::string_view toggle = effect(cheat::Effect::toggle, 5).sequence;
  EXPECT_EQ(enter(toggle, 1).back(), 0u);
}

TEST_F(CheatEntry, TogglesAndSwitchedWords) {
  EXPECT_EQ(apply(cheat::Effect::toggle, 9, 1), 1u);
  EXPECT_EQ(apply(cheat::Effect::toggle_with_flag, 4, 1), 1u);
  EXPECT_EQ(apply(cheat::Effect::toggle_with_flag, 11, 0), 1u);
  EXPECT_EQ(apply(cheat::Effect::toggle_with_flag, 3, 7), 1u);
  EXPECT_EQ(apply(cheat::Effect::toggle, 16, 1), 1u);
  EXPECT_EQ(args_of(engine_service_name(0x416C90)), (Calls{{9, 0}, {4, 1}, {11, 0}, {3, 1}, {16, 0}}));

  // The same sequence twice switches the cheat mode on, then off again.
  put_u32(kCheatMode, 7);
  apply(cheat::Effect::cheat_mode, 13, 1);
  EXPECT_EQ(u32(kCheatMode), 13u);
  apply(cheat::Effect::cheat_mode, 13, 1);
  EXPECT_EQ(u32(kCheatMode), 0u);

  put_u32(0x56A904, 0x10);
  apply(cheat::Effect::flip_bit, 0x56A904, 1);
  EXPECT_EQ(u32(0x56A904), 0x11u);
  apply(cheat::Effect::flip_bit, 0x56B760, 1);
  EXPECT_EQ(u32(0x56B760), 1u);
}

TEST_F(CheatEntry, TheOtherEffects) {
  put_u32(kCareer + 4, 100);
  put_u32(kCareer + 8, 7);
  apply(cheat::Effect::cash_and_points, 5000, 1);
  EXPECT_EQ(args_of(engine_service_name(0x4B0C30)), (Calls{{0x56C580}}));
  EXPECT_EQ(args_of(engine_service_name(0x416050)), (Calls{{6}}));
  EXPECT_EQ((std::vector<std::uint32_t>{u32(kCareer + 4), u32(kCareer + 8)}), (std::vector<std::uint32_t>{5100, 5007}));

  apply(cheat::Effect::clear_game, 0, 1);
  put_u32(kGameMode, 2);
  apply(cheat::Effect::clear_game, 0, 1);  // only in a career game
  EXPECT_EQ(args_of(engine_service_name(0x416790)), (Calls{{3}}));
  apply(cheat::Effect::clear_with_everyone, 0, 1);
  EXPECT_EQ(args_of(engine_service_name(0x416890)).size(), 1u);

  apply(cheat::Effect::all_gaps, 0, 1);
  EXPECT_EQ(u32(0x56A23C), 0xFFFFFFFFu);
  EXPECT_EQ(u32(0x56A23C + 4 * 32), 0xFFFFFFFFu);
  EXPECT_EQ(u32(0x56A23C + 4 * 33), 0u);

  put_u32(0x53A514 + 368 * 19, 0x1F);
  apply(cheat::Effect::all_characters, 0, 1);  // never with the flag
  EXPECT_EQ(u32(0x53A510 + 368 * 19), 0u);
  apply(cheat::Effect::all_characters, 0, 0);
  EXPECT_EQ(u32(0x53A510), 1u);
  EXPECT_EQ(u32(0x53A510 + 368 * 19), 1u);
  EXPECT_EQ(u32(0x53A514 + 368 * 19), 0x07u);

  apply(cheat::Effect::fatten, 150, 0);  // only with the flag
  apply(cheat::Effect::fatten, 150, 1);
  put_u32(kSecondSkater, kSkater + 0x4000);
  apply(cheat::Effect::fatten, 67, 1);
  EXPECT_EQ(args_of(engine_service_name(0x48FD60)),
            (Calls{{kSkater, 150, 0, 0}, {kSkater, 67, 0, 0}, {kSkater + 0x4000, 67, 0, 0}}));

  put_u32(kSkater + 10328, 55);
  apply(cheat::Effect::end_level, 0, 0);
  EXPECT_TRUE(args_of(engine_service_name(0x44E0F0)).empty());
  apply(cheat::Effect::end_level, 0, 1);
  EXPECT_EQ(args_of(engine_service_name(0x44E0F0)).size(), 1u);
  EXPECT_EQ((std::vector<std::uint32_t>{u32(0x568658), u32(0x568818), u32(kSkater + 364), u32(kSkater + 10328)}),
            (std::vector<std::uint32_t>{1, 1, 100000, 0}));
}

TEST_F(CheatEntry, AMatchWhoseSecondWordDiffersAnswersOneAndAppliesNothing) {
  const std::string_view sequence = effect(cheat::Effect::all_gaps, 0).sequence;
  reset();
  enter(sequence.substr(0, sequence.size() - 1), 1);
  put_u32(kHashB, u32(kHashB) ^ 0x100);
  EXPECT_EQ(enter(sequence.substr(sequence.size() - 1), 1).back(), 1u);
  EXPECT_EQ(u32(0x56A23C), 0u);
}

TEST_F(CheatEntry, OneButtonAFrameInTheWatchedOrderAndNoneLeavesTheWords) {
  put_u32(kHashA, 0x1234);
  put_u32(kHashB, 0x5678);
  EXPECT_EQ(call(kCode, 1), 0u);
  EXPECT_EQ((std::vector<std::uint32_t>{u32(kHashA), u32(kHashB)}), (std::vector<std::uint32_t>{0x1234, 0x5678}));
  press(4);  // not a watched button
  EXPECT_EQ(call(kCode, 1), 0u);
  EXPECT_EQ(u32(kHashA), 0x1234u);

  // Records 0 and 10 together fold only record 10's pair, the same as
  // folding that pair through the hash routine.
  press(0);
  press(10);
  call(kCode, 1);
  const std::uint32_t both_a = u32(kHashA), both_b = u32(kHashB);
  put_u32(kHashA, 0x1234);
  put_u32(kHashB, 0x5678);
  call(kHash, cheat::kButtonWords[10].x, cheat::kButtonWords[10].y);
  EXPECT_EQ((std::vector<std::uint32_t>{both_a, both_b}), (std::vector<std::uint32_t>{u32(kHashA), u32(kHashB)}));
  EXPECT_NE(both_a, 0x1234u);
}

TEST_F(CheatEntry, NetworkModesAndModeSevenLeaveTheWordsAlone) {
  const std::string_view sequence = effect(cheat::Effect::all_gaps, 0).sequence;
  for (const bool net : {true, false}) {
    a.host.answers[engine_service_name(0x4DE150)] = net ? 1 : 0;
    put_u32(kGameMode, net ? 1 : 7);
    reset();
    EXPECT_EQ(enter(sequence, 1), std::vector<std::uint32_t>(sequence.size(), 0)) << net;
    EXPECT_EQ((std::vector<std::uint32_t>{u32(kHashA), u32(kHashB)}), (std::vector<std::uint32_t>{0, 0})) << net;
  }
  EXPECT_EQ(u32(0x56A23C), 0u);
}

}  // namespace
}  // namespace plankrun::testing
