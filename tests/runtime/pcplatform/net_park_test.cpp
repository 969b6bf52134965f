// The custom park exchange and the career stash by retail address.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/pcplatform/net_fixture.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;

// Exercises choosing, restoring and loading a custom park, and putting career values aside for a
// while, through calls at retail addresses. The fixture lays an editor park with a known pattern,
// which choosing a park copies into the exchange buffer on a host and restoring copies back.
// Session state, level and the player's custom park byte decide which of these steps happen. The
// career test depends on its order of calls: stash, stash again, restore, then stash once more.
constexpr std::uint32_t kSetCustomLevel = 0x4DE180;
constexpr std::uint32_t kRestoreLevel = 0x4DE270;
constexpr std::uint32_t kLoadCustomLevel = 0x4DE2B0;
constexpr std::uint32_t kStash = 0x4DE320;
constexpr std::uint32_t kRestore = 0x4DE420;

constexpr std::uint32_t kParkBuilt = 0x5614C4;
constexpr std::uint32_t kMapState = 0x5614BC;
// The park lies two pointers away: this word holds the table's address, and the table's first
// entry holds the park's.
constexpr std::uint32_t kRowTable = 0x5614CC;
constexpr std::uint32_t kEditorPark = 0x920000;
constexpr std::uint32_t kName = 0x930000;
constexpr std::uint32_t kCustomPark = ns::kLocalPlayer + ns::kPlayerCustomPark;

class NetPark : public NetFixture {
 protected:
  NetPark() {
    put_u32(kRowTable, 0x910000);
    put_u32(0x910000, kEditorPark);
    put_u32(ns::kParkNamePointer, ns::kParkName);
    // No word of the pattern is zero and no two are equal, so a missing or misplaced copy cannot
    // pass for the park.
    for (std::uint32_t i = 0; i < ns::kParkDataSize; i += 4) put_u32(kEditorPark + i, i * 3 + 1);
  }
  std::string editor_park() const { return a.bytes(kEditorPark, ns::kParkDataSize); }
};

TEST_F(NetPark, NoCustomParkIgnoresTheNameAndRestoresTheDefaultParkName) {
  // Only one of the two map states changes: 1 stays 1, while 2 drops to 0.
  for (std::uint32_t map_state : {1u, 2u}) {
    forget_calls();
    put_byte(kCustomPark, 1);
    put_byte(kParkBuilt, 1);
    put_u32(kMapState, map_state);
    put_text(kName, "Mine");
    EXPECT_EQ(call(kSetCustomLevel, 100u, kName), 0u);
    EXPECT_EQ(u32(ns::kNetLevel), 100u);
    // Both bytes were set to 1 above, so the sum is zero only if both were cleared.
    EXPECT_EQ(u8(kCustomPark) + u8(kParkBuilt), 0u);
    EXPECT_EQ(u32(kMapState), map_state == 1 ? 1u : 0u);
    EXPECT_EQ(args_of("engine_00432980"), (Calls{{0, 1}}));
    EXPECT_EQ(text(ns::kParkName), "");
  }
}

TEST_F(NetPark, ChoosingAParkCopiesTheNameAndThePeerNeedsByRole) {
  struct Case {
    bool active, host;
    std::uint32_t level;
    bool saved, named, copied;
  };
  // An active host copies the park to the exchange buffer, and an active guest saves it to a file.
  // The name is passed to engine_00432980 at level 1 in any role, but not at level 0.
  const Case cases[] = {{true, true, 1, false, true, true},
                        {true, true, 0, false, false, true},
                        {true, false, 1, true, true, false},
                        {false, false, 1, false, true, false}};
  // The stored name is cut to 31 characters, while the engine calls still get the caller's own
  // pointer to all 40.
  put_text(kName, std::string(40, 'p'));
  for (const Case& c : cases) {
    forget_calls();
    put_byte(ns::kSessionActive, c.active ? 1 : 0);
    put_u32(ns::kHostWord, c.host ? 1 : 0);
    // The park's first word is 0 * 3 + 1 = 1, so zeroing this one word is enough to keep an
    // earlier case's copy from counting.
    put_u32(ns::kParkExchange, 0);
    EXPECT_EQ(call(kSetCustomLevel, c.level, kName), 0u);
    EXPECT_EQ(u32(ns::kNetLevel), c.level);
    EXPECT_EQ(text(ns::kParkName), std::string(31, 'p'));
    EXPECT_EQ(u8(kCustomPark), 1u);
    EXPECT_EQ(u8(kParkBuilt), 1u);
    // The pointer difference prints the index of the failing case. It needs c to be a reference
    // into the array.
    EXPECT_EQ(args_of("engine_004f62c0"), c.saved ? (Calls{{kName, 1, kEditorPark, 7680}}) : Calls{}) << &c - cases;
    EXPECT_EQ(args_of("engine_00432980"), c.named ? (Calls{{kName, 1}}) : Calls{}) << &c - cases;
    EXPECT_EQ(a.bytes(ns::kParkExchange, 7680) == editor_park(), c.copied) << &c - cases;
  }
  // A zero name only clears the byte and stores the level.
  forget_calls();
  EXPECT_EQ(call(kSetCustomLevel, 1u, 0u), 0u);
  EXPECT_EQ(u8(kCustomPark), 0u);
  EXPECT_EQ(call_names(), std::vector<std::string>{"printf_log"});
}

TEST_F(NetPark, OnlyTheHostWithACustomParkGetsItsParkBack) {
  // This pattern differs from the editor park's in its very first word, 0xEE00 against 1, so the
  // two buffers cannot be confused.
  for (std::uint32_t i = 0; i < ns::kParkDataSize; i += 4) put_u32(ns::kParkExchange + i, 0xEE00 + i);
  const std::string before = editor_park();
  struct Case {
    bool host;
    std::uint32_t custom;
  };
  // Each case lacks one of the two conditions: a guest with a custom park, then a host without
  // one.
  for (const Case c : {Case{false, 1}, Case{true, 0}}) {
    session(c.host);
    put_byte(kCustomPark, c.custom);
    call(kRestoreLevel);
    EXPECT_EQ(editor_park(), before);
  }
  session(true);
  put_byte(kCustomPark, 1);
  call(kRestoreLevel);
  EXPECT_EQ(editor_park(), a.bytes(ns::kParkExchange, 7680));
  EXPECT_EQ(u8(kParkBuilt), 1u);
  EXPECT_EQ(u32(kMapState), 3u);
}

TEST_F(NetPark, LoadingTheSessionParkPassesTheLoadsResult) {
  put_u32(ns::kNetLevel, 1);
  // Outside a session, or at level 100 inside one, the function returns 1 without calling the
  // engine.
  EXPECT_EQ(call(kLoadCustomLevel), 1u);
  session(false);
  put_u32(ns::kNetLevel, 100);
  EXPECT_EQ(call(kLoadCustomLevel), 1u);
  EXPECT_TRUE(call_names().empty());
  put_u32(ns::kNetLevel, 1);
  // The answer is 0 because the shortcuts above return 1, so a 0 can only be the load's own
  // result.
  a.host.answers["engine_004f6140"] = 0;
  EXPECT_EQ(call(kLoadCustomLevel), 0u);
  EXPECT_EQ(args_of("engine_004f6140"), (Calls{{ns::kParkName, 1, 1, kEditorPark}}));
}

TEST_F(NetPark, TheStashHoldsOneCopyAndTheTenthWordIsNotRestored) {
  // The two arrays run in parallel: kCareer[i] is saved in kSlots[i]. The slots are not in address
  // order, so keep the pairs together when editing.
  constexpr std::uint32_t kCareer[] = {0x56B760, 0x56DB8C, 0x56A890, 0x56A868, 0x56B7F4,
                                       0x56A8F8, 0x56A948, 0x533FA0, 0x56A904, 0x56B7EC};
  constexpr std::uint32_t kSlots[] = {0x6A3DA4, 0x6A3DA8, 0x6A3DB4, 0x6A3DB0, 0x6A3DA0,
                                      0x6A3D9C, 0x6A3DBC, 0x6A3D98, 0x6A3DB8, 0x6A3DC0};
  // Player slot 0 plays character 3; its career record; level 4.
  a.host.answers["engine_004b0c60"] = 3;
  a.host.answers["engine_00416050"] = 0x568A6C + 260 * 3;
  put_u32(0x561C90, 4);
  // Records are 260 bytes apart and the level bytes start at offset 38: 0x568A6C + 780 + 38 + 4 =
  // 0x568DA2.
  const std::uint32_t level_byte = 0x568A6C + 260 * 3 + 38 + 4;
  put_byte(level_byte, 0xF0);
  for (std::uint32_t i = 0; i < 10; ++i) put_u32(kCareer[i], 100 + i);

  call(kStash);
  EXPECT_EQ(args_of("engine_004b0c60"), (Calls{{0x56C580, 0}}));
  EXPECT_EQ(args_of("engine_00416050"), (Calls{{3}}));
  // The byte 0xF0 is stored sign-extended to a full word, and the restore writes its low byte
  // back.
  EXPECT_EQ(u32(0x6A3D5C), 0xFFFFFFF0u);
  EXPECT_EQ(u8(level_byte), 0u);
  for (std::uint32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(u32(kSlots[i]), 100 + i) << i;
    EXPECT_EQ(u32(kCareer[i]), 0u) << i;
  }
  // A second stash keeps the first one's values.
  put_u32(kCareer[0], 555);
  // The first stash zeroed the career words, so copying again would replace the saved values with
  // what is there now.
  call(kStash);
  EXPECT_EQ(u32(kSlots[0]), 100u);

  call(kRestore);
  EXPECT_EQ(u8(level_byte), 0xF0u);
  // The tenth word was saved as 109 but stays at the zero that the stash left in it.
  for (std::uint32_t i = 0; i < 9; ++i) EXPECT_EQ(u32(kCareer[i]), 100 + i) << i;
  EXPECT_EQ(u32(kCareer[9]), 0u);
  EXPECT_EQ(u8(0x6A3D60), 0u);
  // Once restored, the next stash saves again.
  put_u32(kCareer[0], 777);
  call(kStash);
  EXPECT_EQ(u32(kSlots[0]), 777u);
}

}  // namespace
}  // namespace plankrun::testing
