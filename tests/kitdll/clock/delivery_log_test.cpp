// The delivery log: which deliveries are logged and what their line holds.

#include "kitdll/clock/delivery_log.h"
#include "platform/environment.h"
#include "tests/kitdll/clock/clock_fixture.h"

namespace plankrun::kitdll {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;
using testing::ClockTest;
using testing::poke_word;

// The skater and both objects lie within the 0x5000 bytes committed at 0x01000000, so one commit
// covers them.
constexpr std::uint32_t kSkater = 0x01000000;
constexpr std::uint32_t kObject = 0x01004000;
constexpr std::uint32_t kOtherObject = 0x01004100;

class DeliveryLog : public ClockTest {
 protected:
  void SetUp() override {
    ClockTest::SetUp();
    // The environment belongs to the whole process, so values from the shell or an earlier test
    // would otherwise change which lines appear.
    for (const char* name : {"PN_DELIVERY_LOG", "PN_DELIVERY_WORDS", "PN_DELIVERY_GWORDS", "PN_DELIVERY_OBJECTS",
                             "PN_DELIVERY_LIST", "PN_DELIVERY_OBJ_OFFSET"}) {
      platform::set_env(name, "");
    }
    // Replaces the 16 that ClockTest::SetUp stored, so it must come after that call.
    poke_word(testing::kTimerWord, 0);
  }

  // The lines printed by `count` deliveries of a fresh clock.
  std::string log_of(int count) {
    // A new clock counts its deliveries from 1, so the numbers in PN_DELIVERY_LOG mean the same in
    // each call and settings changed between calls take effect.
    FrameClock fresh(wall);
    CaptureStdout();
    for (int i = 0; i < count; ++i) fresh.deliver("Game_FrameTick");
    return GetCapturedStdout();
  }
};

// A single number picks one delivery, and a range includes both ends: "2:4" logs 2, 3 and 4 out of
// six. With no skater in guest memory the fields show 0 and the state shows -1.
TEST_F(DeliveryLog, LogsTheChosenDeliveriesOnly) {
  platform::set_env("PN_DELIVERY_LOG", "5");
  EXPECT_EQ(log_of(6),
            "delivery 5: Game_FrameTick in - [poll 9, sim 0, skater 0 0 0 state -1 vy 0 ay 0]\n");
  platform::set_env("PN_DELIVERY_LOG", "2:4");
  poke_word(testing::kSimTick, 3);
  const std::string line = " in - [poll 9, sim 3, skater 0 0 0 state -1 vy 0 ay 0]\n";
  EXPECT_EQ(log_of(6), "delivery 2: Game_FrameTick" + line + "delivery 3: Game_FrameTick" + line +
                           "delivery 4: Game_FrameTick" + line);
  // Empty text, a word, a range without an end and a range with trailing characters log nothing at
  // all, not even a part that could be read.
  for (const char* unlogged : {"", "x", "2:", "3:4x"}) {
    platform::set_env("PN_DELIVERY_LOG", unlogged);
    EXPECT_EQ(log_of(5), "") << unlogged;
  }
}

TEST_F(DeliveryLog, TheLineShowsTheSkaterTheWordsAndTheListedObjects) {
  testing::commit_guest(kSkater, 0x5000);
  poke_word(0x56A960, kSkater);
  // Offset and value pairs: 0x8, 0xC and 0x10 give the three skater numbers, 0x30B8 the state,
  // 0x50 vy and 0x5C ay. Offset 0x40 appears only because PN_DELIVERY_WORDS asks for it.
  const std::int32_t fields[][2] = {{0x8, 1}, {0xC, -2}, {0x10, 3}, {0x30B8, 4}, {0x50, 5}, {0x5C, -6}, {0x40, 77}};
  for (const auto& [offset, value] : fields) poke_word(kSkater + offset, static_cast<std::uint32_t>(value));
  poke_word(0x56AF40, kObject);  // the object list
  poke_word(kObject, 7);
  // The word at 0x20 links to the next object, and 0 there ends the list.
  poke_word(kObject + 0x20, kOtherObject);
  poke_word(kObject + 0xC, 11);
  poke_word(kObject + 0x10, 12);
  poke_word(kObject + 0x14, 13);
  poke_word(kOtherObject, 3);
  poke_word(kOtherObject + 0x20, 0);
  poke_word(testing::kSimTick, 2);

  platform::set_env("PN_DELIVERY_LOG", "1");
  platform::set_env("PN_DELIVERY_WORDS", "40,5c");
  platform::set_env("PN_DELIVERY_GWORDS", "56e31c");
  // Selects objects by their first word, so the one holding 3 is left out. In "o 0:7" the 0 is the
  // place in the list and the 7 is that word.
  platform::set_env("PN_DELIVERY_OBJECTS", "7");
  // Hexadecimal like the other lists: three words are shown from offset 0xC, here 11, 12 and 13.
  platform::set_env("PN_DELIVERY_OBJ_OFFSET", "c");
  running_native() = "Level_Loop";
  const std::string line = log_of(1);
  // Reset straight after the line is taken, since the name is shared state and later deliveries
  // would still print it.
  running_native() = nullptr;
  EXPECT_EQ(line,
            "delivery 1: Game_FrameTick in Level_Loop [poll 9, sim 2, skater 1 -2 3 state 4 vy 5 ay -6"
            " w 40=77 w 5c=-6 g 56e31c=2 o 0:7=11,12,13]\n");

  platform::set_env("PN_DELIVERY_OBJECTS", "0");  // 0 lists every object
  platform::set_env("PN_DELIVERY_OBJ_OFFSET", "");
  // With no offset set the three words start at 0x8, hence 0, 11, 12. Only the end of the line is
  // searched, as the rest was checked above.
  EXPECT_NE(log_of(1).find(" o 0:7=0,11,12 o 1:3=0,0,0]"), std::string::npos);
}

TEST(DeliveryLogSettings, CommaListsOfHexNumbers) {
  // Parsing stops at the first thing that is not a number and keeps what it has: "10,,2c" gives
  // only 0x10, and "x,1" gives nothing.
  const std::pair<const char*, std::vector<std::uint32_t>> cases[] = {
      {"10,2c", {0x10, 0x2C}}, {"", {}}, {"10,,2c", {0x10}}, {"A,b;c", {0xA, 0xB}}, {"x,1", {}}, {"ff,", {0xFF}}};
  for (const auto& [text, numbers] : cases) EXPECT_EQ(parse_hex_list(text), numbers) << text;
}

}  // namespace
}  // namespace plankrun::kitdll
