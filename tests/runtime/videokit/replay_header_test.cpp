// The replay header by retail address: what each player slot adds, the
// fields every header gets, and a bad player index.

#include "tests/runtime/videokit/replay_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

class ReplayHeader : public ReplayFixture {
 protected:
  static constexpr std::uint32_t kHeader = 0x7A0000;
  ReplayHeader() {
    // The 0xEE fill makes each byte the call doesn't write recognisable, so the tests can check
    // what was left alone as well as what was written.
    a.memory.write(kHeader, std::vector<std::uint8_t>(640, 0xEE));
    put_u32(kFirst + 32, 321);
    put_u32(kFirst + 84, 0x00400010);
    put_u32(kFirst + 120, 9);
    // The header's player count at +44 comes from this word, while the slots written follow the
    // index passed to the call. With 2 here and index 0, only the first slot is filled.
    put_u32(0x533F3C, 2);
    put_u32(0x56A898, 7);
    put_u32(0x533F38, 3);
    a.put<std::uint8_t>(0x568A24, 0x11);
    a.put<std::uint8_t>(0x56A838, 0x22);
    put_u32(0x568608, 0x33333333);
    put_u32(0x56860C, 0x44444444);
    // The header keeps one byte per character, so 0x105 arrives as 5.
    put_u32(kSkater + 0x2CC0, 0x105);  // character 5
    a.put<std::uint8_t>(0x55FB36, 2);
    a.put<std::uint8_t>(0x55FB38, 3);
    a.host.answers["engine_004b0cd0"] = 4;
  }
  std::uint8_t byte(std::uint32_t offset) const { return a.get<std::uint8_t>(kHeader + offset); }
};

TEST_F(ReplayHeader, AOnePlayerHeaderLeavesTheSecondSlotAsItWas) {
  call(0x4CB810, kHeader, 0);
  EXPECT_EQ(u32(kHeader), 321u);
  EXPECT_EQ(u32(kHeader + 4), 0x00400010u);
  EXPECT_EQ(u32(kHeader + 40), 9u);
  EXPECT_EQ(a.i16(kHeader + 44), 2);
  EXPECT_EQ(byte(46), 5);
  EXPECT_EQ(byte(48), 4);
  EXPECT_EQ(args_of("engine_004b0cd0"), (std::vector<Words>{{0x56C580, 0}}));
  EXPECT_EQ(u32(kHeader + 68), 2u);
  EXPECT_EQ(u32(kHeader + 76), 3u);
  EXPECT_EQ(a.get<std::uint16_t>(kHeader + 50), 7);
  EXPECT_EQ(a.get<std::uint16_t>(kHeader + 52), 3);
  EXPECT_EQ(a.get<std::uint16_t>(kHeader + 54), 0);
  EXPECT_EQ(byte(56), 0x11);
  EXPECT_EQ(byte(57), 0x22);
  EXPECT_EQ(u32(kHeader + 60), 0x33333333u);
  EXPECT_EQ(u32(kHeader + 64), 0x44444444u);
  // These offsets sample the second slot's fields, such as 47, 49, 72 and 80, and both custom
  // records, which start at 128 and 384. Writing either slot too wide would disturb one of them.
  for (const std::uint32_t kept : {47u, 49u, 58u, 72u, 75u, 80u, 83u, 84u, 128u, 384u, 511u, 639u}) {
    EXPECT_EQ(byte(kept), 0xEE) << kept;
  }
  // A built-in character: no custom record, one log line.
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x548290}}));
}

TEST_F(ReplayHeader, ACustomSkaterTravelsInItsSlot) {
  put_u32(0x56A85C, kOtherSkater);
  put_u32(kOtherSkater + 0x2CC0, 12);
  // Character entries are 368 bytes apart, and bit 0x2 in this byte marks character 12 as custom.
  // The answer 3 then picks the 128-byte record at 0x56A488 + 128 * 3 for copying.
  a.put<std::uint8_t>(0x53A514 + 368 * 12, 0x2);
  a.host.answers["engine_004b1810"] = 3;
  a.memory.write(0x56A488 + 128 * 3, std::vector<std::uint8_t>(128, 0x5C));
  call(0x4CB810, kHeader, 1);
  EXPECT_EQ(byte(46), 5);
  EXPECT_EQ(byte(47), 12);
  // Character 5 in the first slot is built in, so that slot's record area stays untouched even
  // though the second slot's is filled.
  EXPECT_EQ(byte(128), 0xEE);
  EXPECT_EQ(a.memory.bytes(kHeader + 384, 128), std::vector<std::uint8_t>(128, 0x5C));
  EXPECT_EQ(args_of("engine_004b1810"), (std::vector<Words>{{12}}));
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x5482C8}, {0x548290}}));
}

TEST_F(ReplayHeader, APlayerIndexAboveOneWritesNoSlots) {
  call(0x4CB810, kHeader, 2);
  EXPECT_EQ(assertions(), (Words{0x5482B8}));
  // Index 2 takes its leading word from the second record. The slot fields stay 0xEE, but the
  // fields common to every header are still written after the assertion.
  EXPECT_EQ(u32(kHeader), u32(kOther + 32));
  EXPECT_EQ(a.i16(kHeader + 44), 2);
  EXPECT_EQ(byte(46), 0xEE);
  EXPECT_EQ(byte(48), 0xEE);
  EXPECT_EQ(u32(kHeader + 68), 0xEEEEEEEEu);
  EXPECT_EQ(a.get<std::uint16_t>(kHeader + 50), 7);
  EXPECT_EQ(u32(kHeader + 64), 0x44444444u);
}

}  // namespace
}  // namespace plankrun::testing
