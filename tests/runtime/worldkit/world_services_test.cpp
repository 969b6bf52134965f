// The world kit's call and service routines: how a call is formed, how a
// result comes back live and scripted, and what the assertion stamps write.

#include <gtest/gtest.h>

#include "tests/runtime/worldkit/world_arena.h"

namespace plankrun::testing {
namespace {

// Guest addresses the assertion stamps write: the line number as a 32-bit word, then the source
// file's name as text.
constexpr std::uint32_t kLine = 0x568638;
constexpr std::uint32_t kFile = 0x56881C;

class WorldServices : public WorldArena {};

TEST_F(WorldServices, MethodCallsPutTheObjectWordFirst) {
  world().thiscall(0x404840, 0x300000);
  // Answers are keyed by the service name made from the retail address, so this one must be set
  // before the call that returns it.
  a.host.answers[engine_call(0x420420)] = 0x1234;
  EXPECT_EQ(world().thiscall_value(0x420420, 0x300000, {7, 8}), 0x1234u);  // MySkater__FindBoardChecksum
  // The host records the object as the first word and the listed words after it, so {7, 8} on
  // 0x300000 is seen as {0x300000, 7, 8}.
  const std::vector<SeenCall> expected = {{engine_call(0x404840), {0x300000}, ""},
                                          {engine_call(0x420420), {0x300000, 7, 8}, ""}};
  EXPECT_EQ(a.host.seen, expected);
}

TEST_F(WorldServices, NamedServicesCarryTheirWordsInOrder) {
  a.host.answers["rnd"] = 3;
  a.host.answers["alloc"] = 0x700000;
  EXPECT_EQ(world().rnd(10), 3u);
  EXPECT_EQ(world().alloc(256, 0, 1, 0), 0x700000u);
  world().mem_delete(0x700000);
  const std::vector<SeenCall> expected = {
      {"rnd", {10}, ""}, {"alloc", {256, 0, 1, 0}, ""}, {"mem_delete", {0x700000}, ""}};
  EXPECT_EQ(a.host.seen, expected);
}

TEST_F(WorldServices, ScriptedRunsFillTheCalleesBytesLiveRunsLeaveThem) {
  const std::string name = engine_call(0x449230);
  a.put_text(0x310000, "ABCDEFGH");
  world().take_filled(0x310000, 6, name);  // live: the callee wrote them
  EXPECT_EQ(a.bytes(0x310000, 8), "ABCDEFGH");

  replay();
  a.services.scripted[name] = {0x64636261, 0x68676665, 0x0A0A0A0A};
  // A length of zero takes no scripted word, so all three are still queued.
  world().take_filled(0x310000, 0, name);
  EXPECT_EQ(a.services.scripted[name].size(), 3u);
  // Six bytes use two words, lowest byte first: 0x64636261 gives "abcd" and the low half of
  // 0x68676665 gives "ef". The rest of the second word is dropped, "GH" stays, and one word is
  // left.
  world().take_filled(0x310000, 6, name);
  EXPECT_EQ(a.bytes(0x310000, 8), "abcdefGH");
  EXPECT_EQ(a.services.scripted[name].size(), 1u);
}

TEST_F(WorldServices, StampsNameTheObjectTriggerOrCompetitionSourceAndStay) {
  world().ob_stamp(918);
  EXPECT_EQ(u32(kLine), 918u);
  // The extra byte checks that the stamp writes the terminating zero as well, so a shorter name
  // leaves no tail of a longer one.
  EXPECT_EQ(a.bytes(kFile, runtime::worldkit::kObFile.size() + 1), runtime::worldkit::kObFile + '\0');
  world().trig_stamp(2814, false);
  EXPECT_EQ(u32(kLine), 2814u);
  EXPECT_EQ(a.bytes(kFile, runtime::worldkit::kTrigFile.size() + 1), runtime::worldkit::kTrigFile + '\0');
  world().trig_stamp(40, true);
  EXPECT_EQ(a.bytes(kFile, runtime::worldkit::kCompetitionFile.size() + 1),
            runtime::worldkit::kCompetitionFile + '\0');
  EXPECT_NE(runtime::worldkit::kObFile.find("ob"), std::string::npos);
  EXPECT_NE(runtime::worldkit::kTrigFile.find("trig"), std::string::npos);
  EXPECT_NE(runtime::worldkit::kCompetitionFile.find("competition"), std::string::npos);
}

}  // namespace
}  // namespace plankrun::testing
