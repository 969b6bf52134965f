// The handlers of received messages by retail address, on message records
// laid in the arena.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/pcplatform/net_fixture.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;

// Exercises the handlers of received network messages by calling them at their retail addresses on
// a hand-built message. The fixture lays one record at kMessage that points to a body at kData,
// and the tests rewrite that body before a call. What a handler did is then read back from arena
// memory and from the recorded engine calls, so loops that check calls use forget_calls() before
// the next case.
constexpr std::uint32_t kOnEvent = 0x4E1230;
constexpr std::uint32_t kOnCustomLevel = 0x4E1250;
constexpr std::uint32_t kOnSystem = 0x4E1370;

constexpr std::uint32_t kMessage = 0x940000;
constexpr std::uint32_t kData = 0x941000;
constexpr std::uint32_t kEditorPark = 0x950000;

class NetMessages : public NetFixture {
 protected:
  // The handlers reach the body through the pointer at offset 0x10 of the record, so it must be in
  // place before a handler runs.
  NetMessages() { put_u32(kMessage + 0x10, kData); }
  // A custom level message: level, park name and a park pattern.
  void custom_level(std::uint32_t level, const std::string& name) {
    put_u32(kData + 4, level);
    // All 32 bytes of the name field are written, so a shorter name leaves nothing of an earlier
    // one behind. A name of 32 characters fills the field and has no terminator.
    for (std::uint32_t i = 0; i < 32; ++i) put_byte(kData + 8 + i, i < name.size() ? name[i] : 0);
    // The park follows the name at 8 + 32 = 0x28. Its words hold their own offset and are never
    // zero, so a shifted copy or an untouched park shows up in a comparison.
    for (std::uint32_t i = 0; i < 7680; i += 4) put_u32(kData + 0x28 + i, 0x5A000000 + i);
  }
};

TEST_F(NetMessages, AnEventPassesItsTwoHalvesZeroExtended) {
  // The high half has its top bit set: sign extension would pass 0xFFFFFFFE instead of 0xFFFE.
  put_u32(kData + 8, 0xFFFE0007);
  EXPECT_EQ(call(kOnEvent, kMessage), 0u);
  EXPECT_EQ(args_of("engine_004e0120"), (Calls{{7, 0xFFFE}}));
}

TEST_F(NetMessages, ACustomLevelInstallsTheHostsParkAndSavesItOnTheGuest) {
  session(false);
  put_u32(ns::kParkNamePointer, ns::kParkName);
  custom_level(1, "Pool party");
  // The editor's maps are not allocated: the allocation's result is stored
  // only in the scripted mode; here the host's allocation lays the table.
  a.host.during = [&](const SeenCall& seen) {
    // The hook also sees the handler's other calls, and the table must appear only during the
    // allocation. The copy reaches kEditorPark only if the handler reads the table pointer after
    // that call.
    if (seen.name != "engine_004326a0") return;
    put_u32(0x5614CC, 0x960000);
    put_u32(0x960000, kEditorPark);
  };
  EXPECT_EQ(call(kOnCustomLevel, kMessage), 0u);
  EXPECT_EQ(args_of("engine_004326a0").size(), 1u);
  // The saved area is the body from its first byte, level and name included, while the editor's
  // park gets just the 7680 bytes from 0x28.
  EXPECT_EQ(a.bytes(ns::kCustomLevelArea, ns::kCustomLevelAreaSize), a.bytes(kData, ns::kCustomLevelAreaSize));
  EXPECT_EQ(a.bytes(kEditorPark, 7680), a.bytes(kData + 0x28, 7680));
  EXPECT_EQ(u32(ns::kNetLevel), 1u);
  EXPECT_EQ(text(ns::kParkName), "Pool party");
  EXPECT_EQ(args_of("engine_004f62c0"), (Calls{{ns::kParkName, 1, kEditorPark, 7680}}));
  // These two addresses are kParkBuilt and kMapState in net_park_test.cpp, where restoring the
  // host's park leaves the same values.
  EXPECT_EQ(u8(0x5614C4), 1u);
  EXPECT_EQ(u32(0x5614BC), 3u);
  EXPECT_EQ(args_of("printf_log"), (Calls{{0x54ABD0}, {0x54A6F8}, {0x54ABB0}}));
}

TEST_F(NetMessages, WithoutAHostTheMapAllocationsResultIsStored) {
  replay();
  put_u32(ns::kParkNamePointer, ns::kParkName);
  custom_level(0, "Quiet");
  a.services.scripted["engine_004326a0"] = {0x960000};
  // The scripted call only returns a value, so the row that points to the park is laid by hand
  // before the handler runs.
  put_u32(0x960000, kEditorPark);
  call(kOnCustomLevel, kMessage);
  EXPECT_EQ(u32(0x5614CC), 0x960000u);
  EXPECT_EQ(a.bytes(kEditorPark, 7680), a.bytes(kData + 0x28, 7680));
}

TEST_F(NetMessages, AParkNameThatCannotNameAParkFileIsIgnored) {
  session(false);
  put_u32(ns::kParkNamePointer, ns::kParkName);
  // The table is laid in advance so that a wrongly accepted name would have a park to overwrite,
  // which the zero check on kEditorPark would catch.
  put_u32(0x5614CC, 0x960000);
  put_u32(0x960000, kEditorPark);
  for (const std::string& name : {std::string(), std::string("!raw"), std::string("a/b"), std::string("a\\b"),
                                 std::string("c:park"), std::string(".."), std::string("x..y"),
                                 std::string(32, 'n')}) {
    forget_calls();
    custom_level(1, name);
    // The message carries level 1, so a level still at 100 proves that the name is refused before
    // the level is stored.
    put_u32(ns::kNetLevel, 100);
    call(kOnCustomLevel, kMessage);
    EXPECT_EQ(u32(ns::kNetLevel), 100u) << name;
    EXPECT_EQ(u32(kEditorPark), 0u) << name;
    EXPECT_EQ(call_names(), std::vector<std::string>{"printf_log"}) << name;
  }
  // A dot inside a name is fine.
  custom_level(1, "my.park");
  call(kOnCustomLevel, kMessage);
  EXPECT_EQ(text(ns::kParkName), "my.park");
}

TEST_F(NetMessages, SystemMessagesByType) {
  put_text(0x54AC78, "Player");
  // The name is longer than what is kept: 80 characters arrive and 64 are expected. A zero name
  // pointer gives the text at 0x54AC78 instead.
  put_text(0x970000, std::string(80, 'q'));
  struct Case {
    std::uint32_t type, name;
    std::uint32_t count;
    std::string peer;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {3, 0x970000, 2, std::string(64, 'q'), {"engine_004dbcc0", "printf_log"}},
      {3, 0, 2, "Player", {"engine_004dbcc0", "printf_log"}},
      {5, 0, 9, "", {"printf_log", "engine_004deff0"}},
      {0x31, 0, 9, "", {"printf_log", "engine_004deff0"}},
      {0x104, 0, 4, "", {"printf_log"}},
      {0x30, 0, 9, "", {}},
  };
  for (const Case& c : cases) {
    forget_calls();
    // Count and name are reset so that a type that leaves them alone ends with 9 and an empty
    // name, as 0x30 does.
    put_u32(ns::kPlayerCount, 9);
    put_text(ns::kRemoteName, "");
    put_u32(kData, c.type);
    // The counts at offsets 12 and 48 differ to show which one a type uses: type 3 ends with 2,
    // type 0x104 with 4.
    put_u32(kData + 12, 2);
    put_u32(kData + 32, c.name);
    put_u32(kData + 48, 4);
    EXPECT_EQ(call(kOnSystem, 0u, kMessage), 0u);
    EXPECT_EQ(u32(ns::kPlayerCount), c.count) << c.type;
    EXPECT_EQ(text(ns::kRemoteName), c.peer) << c.type;
    EXPECT_EQ(call_names(), c.calls) << c.type;
  }
}

}  // namespace
}  // namespace plankrun::testing
