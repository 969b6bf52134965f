// The camera object's construction, destruction and deletion, called by
// retail address on a guest camera and skater.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "runtime/options/free_look.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kConstruct = 0x40B650, kScalarDelete = 0x40BBE0, kDestruct = 0x40BC00;
constexpr std::uint32_t kCamera = 0x20000000, kSkater = 0x20010000, kCameraCount = 0x55FA34;
constexpr std::uint32_t kFirstPad = 0x56AFF8, kSecondPad = 0x56B164;
constexpr std::uint32_t kSize = 0x674;
// Has bit 1 set, so the clearing of that bit in the flags word can be seen.
constexpr std::uint8_t kFill = 0xAB;

using V = std::vector<int>;
namespace freelook = runtime::freelook;

// The camera object's defaults after construction: offset, width, value.
struct Default {
  std::uint32_t offset, width;
  // Wide enough to hold 0xFFFFFFFF as a positive number, which is how field() returns a word with
  // all bits set; -1 in the table would not match.
  std::int64_t value;
};

// The table holds for the fixture's set-up with player 0: the 100, 200, 300 entries are the
// position the fixture stores at the skater's +0x08, and +0xC8 is 0 because the skater has the
// first pad.
std::vector<Default> camera_defaults() {
  std::vector<Default> d = {
      {0x00, 4, 0x5184B8}, {0x04, 2, 1}, {0x3C, 2, 99}, {0xAE, 2, 0}, {0xC8, 2, 0},
      {0x3A4, 4, kSkater}, {0x3AC, 1, 1}, {0x3BC, 1, 0}, {0x3C0, 4, 100}, {0x3C4, 4, 200}, {0x3C8, 4, 300},
      {0x3DC, 4, kSkater}, {0x3E0, 1, 1}, {0x3F0, 4, 100}, {0x3F4, 4, 200}, {0x3F8, 4, 300},
      {0x40C, 4, 12}, {0x418, 1, 0}, {0x419, 1, 0}, {0x434, 2, 0}, {0x436, 2, 0},
      {0x4AA, 2, 0}, {0x4AC, 2, 0}, {0x4AE, 2, 0}, {0x4D4, 4, 0xFFFFFFFF}, {0x4D8, 4, 0xFFFFFFFF},
      {0x4DC, 2, 512}, {0x4DE, 2, 784}, {0x4E0, 2, 1384}, {0x4F2, 2, 0}, {0x4F4, 2, 0}, {0x4F6, 2, 0},
      {0x4F8, 1, 0}, {0x4F9, 1, 0}, {0x4FA, 1, 0}, {0x4FC, 2, 0}, {0x4FE, 2, 0}, {0x500, 2, 0},
      {0x504, 4, 1}, {0x508, 4, 0}, {0x50C, 4, 15}, {0x510, 4, 0}, {0x514, 4, 0x5184D4}, {0x518, 4, kCamera + 0x510},
      {0x550, 1, 0}, {0x554, 4, 0}, {0x558, 4, 0}, {0x560, 1, 0}, {0x5B4, 4, 0}, {0x5D4, 1, 0},
      {0x5E8, 4, 1000}, {0x610, 4, 0}, {0x614, 4, 0}, {0x618, 4, 4096}, {0x638, 2, 0}, {0x670, 4, 0},
  };
  // Both ends are included: 0x3B0 to 0x3B8 adds three words.
  const auto zero_words = [&](std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t at = from; at <= to; at += 4) d.push_back({at, 4, 0});
  };
  zero_words(0x3B0, 0x3B8);
  zero_words(0x3CC, 0x3D8);
  zero_words(0x3E4, 0x3EC);
  zero_words(0x3FC, 0x408);
  zero_words(0x41C, 0x430);
  zero_words(0x438, 0x440);
  zero_words(0x4B0, 0x4D0);
  zero_words(0x564, 0x56C);
  zero_words(0x574, 0x57C);
  zero_words(0x594, 0x59C);
  zero_words(0x5B8, 0x5CC);
  zero_words(0x63C, 0x644);
  // Each of these is a 20-byte block: a leading word, three zeros and 4096, the identity
  // orientation. The first five lie back to back, 0x444 + 0x14 being 0x458.
  for (const std::uint32_t q : {0x444u, 0x458u, 0x46Cu, 0x480u, 0x494u, 0x51Cu, 0x580u, 0x5A0u, 0x64Cu}) {
    d.push_back({q, 4, 0x5184D8});
    zero_words(q + 4, q + 12);
    d.push_back({q + 16, 4, 4096});
  }
  return d;
}

struct CameraObject : KitsArena {
  CameraObject() {
    // The free-look state is global to the process, so it is reset before and after each test.
    freelook::state() = freelook::FreeLookState{};
    for (std::uint32_t at = 0; at < kSize; ++at) a.put(kCamera + at, kFill);
    a.put_i32s(kSkater + 0x08, {100, 200, 300});
    a.put(kSkater + 0x2CCC, kFirstPad);
    // Starting from 3 rather than 0 tells a count that is raised from one that is simply set to 1.
    a.put(kCameraCount, 3u);
    // Three different values, so that a mix-up of their order shows in the words at 0x524A40.
    a.put_i16s(0x524A70, {-5, 7, -9});  // the height, pitch and distance defaults
  }
  ~CameraObject() override { freelook::state() = freelook::FreeLookState{}; }
  // Values are zero-extended, and a width other than 1 or 2 reads a full word.
  std::int64_t field(std::uint32_t at, std::uint32_t width) const {
    if (width == 1) return a.get<std::uint8_t>(kCamera + at);
    if (width == 2) return a.get<std::uint16_t>(kCamera + at);
    return a.get<std::uint32_t>(kCamera + at);
  }
};

TEST_F(CameraObject, ConstructionLeavesEveryDefaultAndTouchesNoOtherByte) {
  EXPECT_EQ(method(kConstruct, kCamera, kSkater, 0u), kCamera);
  // Collects the offset of each byte that construction may change. Those in the table are compared
  // by value; the ranges added after the loop are only exempt from the fill check. A new field in
  // the constructor therefore needs an entry in the table or here, or the last loop fails.
  std::set<std::uint32_t> written;
  for (const Default& d : camera_defaults()) {
    EXPECT_EQ(field(d.offset, d.width), d.value) << std::hex << "+0x" << d.offset;
    for (std::uint32_t i = 0; i < d.width; ++i) written.insert(d.offset + i);
  }
  // The rigs, the saved eye the first commit writes, and the state flags word.
  for (std::uint32_t at = 0xCC; at < 0x3A4; ++at) written.insert(at);
  for (std::uint32_t at = 0x660; at < 0x66C; ++at) written.insert(at);
  written.insert(0x6A);
  written.insert(0x6B);
  for (std::uint32_t at = 0; at < kSize; ++at) {
    if (written.count(at) == 0) {
      EXPECT_EQ(field(at, 1), kFill) << std::hex << "+0x" << at;
    }
  }
  // The fill leaves 0xABAB in this half, and clearing bit 1 takes 2 from it. The other bits have
  // to survive, so the constructor must modify the word and not overwrite it.
  EXPECT_EQ(a.get<std::uint16_t>(kCamera + 0x6A), 0xABA9);  // bit 1 cleared
  EXPECT_EQ(a.i32s(kCamera + 0xCC + 0x1C, 5), (V{0x5184D8, 0, 0, 0, 4096}));  // a cleared rig
  EXPECT_EQ(a.i32s(0x524A40, 5), (V{-9, 7, -5, 0, 2}));  // distance, pitch, height from their defaults
  EXPECT_EQ(u32(kCameraCount), 4u);
  EXPECT_EQ(args_of("engine_00480060"), (std::vector<std::vector<std::uint32_t>>{{kCamera}}));
  // The list at 0x55FA38, right after the camera count, is the one the destructor later passes to
  // engine_004801f0. Comparing the whole argument list also proves that the call was made exactly
  // once.
  EXPECT_EQ(args_of("engine_004801d0"), (std::vector<std::vector<std::uint32_t>>{{kCamera, 0x55FA38}}));
  EXPECT_TRUE(assertions().empty());
}

// A known pad outranks the player argument: the second pad gives 1 although 0 was passed, and the
// first gives 0 although 1 was passed. With an unknown or null pad the argument is used and one
// line is logged.
TEST_F(CameraObject, ThePlayerIndexComesFromTheSkatersPad) {
  struct Case {
    std::uint32_t pad, player;
    int expected;
    bool logged;
  } cases[] = {{kSecondPad, 0, 1, false}, {kFirstPad, 1, 0, false}, {0x12345678, 1, 1, true}, {0, 0, 0, true}};
  // The calls are forgotten for each case because the log lines are counted per construction.
  for (const Case& c : cases) {
    forget_calls();
    a.put(kSkater + 0x2CCC, c.pad);
    method(kConstruct, kCamera, kSkater, c.player);
    EXPECT_EQ(a.i16(kCamera + 0xC8), c.expected) << std::hex << c.pad;
    EXPECT_EQ(args_of("printf_log").size(), c.logged ? 1u : 0u) << std::hex << c.pad;
  }
}

TEST_F(CameraObject, ConstructionResetsTheFreeLookOfItsPlayerOnly) {
  auto& s = freelook::state();
  s.enabled = true;
  // The first two values are yaw and pitch. Both players start with a turned view, so a reset that
  // reached player 1 would lose the yaw of 50.
  s.look[0] = {30, 40, 0, 0};
  s.look[1] = {50, 0, 0, 0};
  s.active = true;
  method(kConstruct, kCamera, kSkater, 0u);
  EXPECT_EQ(s.look[0].yaw, 0);
  EXPECT_EQ(s.look[0].pitch, 0);
  EXPECT_EQ(s.look[1].yaw, 50);
  EXPECT_TRUE(s.active);
}

// Without a tracked object the construction reports it and keeps its points
// at the origin: nothing is read at the bottom of guest memory.
TEST_F(CameraObject, NoTrackedObjectIsReportedAndReadsNothingAtZero) {
  // Covers the addresses that fields of a null skater would have, such as 0x08 for the position
  // and 0x2CCC for the pad.
  a.refuse(0, 0x10000);
  method(kConstruct, kCamera, 0u, 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x524AD4}));
  EXPECT_EQ(a.i32s(kCamera + 0x3C0, 3), (V{0, 0, 0}));
  EXPECT_EQ(a.i32s(kCamera + 0x3F0, 3), (V{0, 0, 0}));
  // Construction carries on after the report, so the camera is still counted.
  EXPECT_EQ(u32(kCameraCount), 4u);
}

TEST_F(CameraObject, DestructionResetsTheEmbeddedObjectsAndLeavesTheList) {
  method(kConstruct, kCamera, kSkater, 0u);
  // Drops the calls made by the construction, leaving the destructor's own for the exact, ordered
  // comparison below.
  forget_calls();
  method(kDestruct, kCamera);
  EXPECT_EQ(u32(kCamera), 0x5184B8u);
  // The nine orientation blocks held 0x5184D8 after construction and the object at +0x514 held
  // 0x5184D4; destruction leaves 0x5184B4 in all ten. The camera's own first word stays at
  // 0x5184B8.
  for (const std::uint32_t at : {0x444u, 0x458u, 0x46Cu, 0x480u, 0x494u, 0x514u, 0x51Cu, 0x580u, 0x5A0u, 0x64Cu}) {
    EXPECT_EQ(u32(kCamera + at), 0x5184B4u) << std::hex << at;
  }
  for (const std::uint32_t rig : {0xCCu, 0x180u, 0x234u, 0x2E8u}) EXPECT_EQ(u32(kCamera + rig), 0x5184B4u) << rig;
  EXPECT_EQ(u32(kCameraCount), 3u);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004801f0", "engine_00480160"}));
  EXPECT_EQ(args_of("engine_004801f0"), (std::vector<std::vector<std::uint32_t>>{{kCamera, 0x55FA38}}));
}

TEST_F(CameraObject, DeletionFreesOnlyWithBitZero) {
  // 2 and 3 show that the higher bit has no say: 3 frees and 2 does not. The destructor's
  // engine_00480160 call is made once whatever the flags, and the camera's address is returned
  // even when it was freed.
  for (const std::uint32_t flags : {0u, 1u, 2u, 3u}) {
    // Each round needs a newly built camera, since the previous deletion has destroyed it.
    method(kConstruct, kCamera, kSkater, 0u);
    forget_calls();
    EXPECT_EQ(method(kScalarDelete, kCamera, flags), kCamera);
    EXPECT_EQ(args_of("engine_0047fd60").size(), flags & 1u) << flags;
    EXPECT_EQ(args_of("engine_00480160").size(), 1u);
  }
}

}  // namespace
}  // namespace plankrun::testing
