// The loading pie through its natives at their retail addresses: the idle
// countdown, the keyed path queued once, the refusals, the fade quad and its
// draw-mode packet, and the buffer registered when the spooler has it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/primitive_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kConstruct = 0x454930, kDelete = 0x454950, kDestruct = 0x454970;
constexpr std::uint32_t kLoad = 0x454980, kUpdate = 0x454A60;
constexpr std::uint32_t kPie = 0x20010000, kNames = 0x20020000;
constexpr std::uint32_t kSpooler = 0x20060000, kManager = 0x20070000;
constexpr std::uint32_t kTableAt = 0x52CF38;

TEST(PieRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({{0x454930, "Pie_Construct", 2, 0},
                      {0x454950, "Pie_Delete", 2, 1},
                      {0x454970, "Pie_Destruct", 2, 0},
                      {0x454980, "Pie_Load", 2, 1},
                      {0x454A60, "Pie_Update", 2, 0}});
}

// A resource table of keys 5 ("skater") and 9 ("park"), ended by an empty
// name, the path format "pre\%s.pre" and a screen 240 units high.
class Pie : public PrimitiveArena {
 protected:
  Pie() {
    put_text(0x5256DC, "pre\\%s.pre");
    put_text(kNames, "skater");
    put_text(kNames + 0x40, "park");
    put_text(kNames + 0x80, "");
    a.put_i32s(kTableAt, {5, static_cast<int>(kNames), 9, static_cast<int>(kNames + 0x40), 0,
                          static_cast<int>(kNames + 0x80)});
    put_u32(0x56DB4C, kSpooler);
    put_u32(0x56B834, kManager);
    a.put(0x527D54, std::int16_t{240});
    a.host.answers["engine_004b5370"] = 77;  // the spool entry
    method(kConstruct, kPie);
  }
  std::string path() const { return a.memory.cstring(kPie + 4, 32); }
  // Red, green and blue of a quad built at the buffer's start.
  std::vector<int> fade() const {
    return {static_cast<int>(u8(kPrimitives + 4)), static_cast<int>(u8(kPrimitives + 5)),
            static_cast<int>(u8(kPrimitives + 6))};
  }
};

TEST_F(Pie, AnIdlePieIsDoneAfterThreeUpdates) {
  EXPECT_EQ(u32(kPie), 0x518A04u);
  std::vector<std::uint32_t> answers;
  for (int i = 0; i < 5; ++i) answers.push_back(method(kUpdate, kPie));
  EXPECT_EQ(answers, (std::vector<std::uint32_t>{0, 0, 1, 1, 1}));
  EXPECT_EQ(args_of("engine_004b55c0").size(), 5u) << "the spooler is pumped every update";
  EXPECT_EQ(u32(kNext), kPrimitives) << "nothing drawn";

  method(kDestruct, kPie);
  EXPECT_EQ(u32(kPie), 0x5184B4u);
  forget_calls();
  EXPECT_EQ(method(kDelete, kPie, 1), kPie);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"operator_delete"}));
}

TEST_F(Pie, ALoadQueuesTheKeyedPathOnce) {
  EXPECT_EQ(method(kLoad, kPie, 9), 1u);
  EXPECT_EQ(path(), "pre\\park.pre");
  EXPECT_EQ(u32(kPie + 36), 77u);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004b52b0", "engine_004b5370", "engine_004b5580"}));
  EXPECT_EQ(args_of("engine_004b5370"), (std::vector<Words>{{kSpooler, kPie + 4, 0, 1, 0xFFFFFFFF}}));
  forget_calls();
  EXPECT_EQ(method(kLoad, kPie, 5), 1u);
  EXPECT_TRUE(call_names().empty()) << "already loading";
  EXPECT_EQ(path(), "pre\\park.pre");
  EXPECT_TRUE(assertions().empty());

  // A key missing from the table takes the ending entry's empty name; a busy
  // loader is reported and the load goes on.
  method(kConstruct, kPie);
  put_u8(0x5615DC, 1);
  EXPECT_EQ(method(kLoad, kPie, 4), 1u);
  EXPECT_EQ(path(), "pre\\.pre");
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52CF54}));
}

TEST_F(Pie, KeysWithoutANameAndPathsTooLongAreRefused) {
  put_u32(kTableAt + 20, 0);  // the ending entry has no name address
  EXPECT_EQ(method(kLoad, kPie, 4), 0u);
  put_text(kNames + 0x40, "a_name_of_twenty_two_c");  // "pre\" + 22 + ".pre" = 30 characters: fits
  EXPECT_EQ(method(kLoad, kPie, 9), 1u);
  EXPECT_EQ(path(), "pre\\a_name_of_twenty_two_c.pre");

  method(kConstruct, kPie);
  forget_calls();
  put_text(kNames + 0x40, "a_name_of_twenty_four_c");  // 31 with the format: fits
  put_text(kNames, "a_name_of_twenty_four_ch");        // 32: refused
  EXPECT_EQ(method(kLoad, kPie, 5), 0u);
  EXPECT_TRUE(call_names().empty());
  EXPECT_EQ(u32(kPie + 48), 0u) << "the pie stays idle";
  EXPECT_EQ(method(kLoad, kPie, 9), 1u);
  EXPECT_EQ(path().size(), 31u);
}

TEST_F(Pie, ALoadingPieFadesInUntilItsBufferIsRegistered) {
  a.host.during = [this](const SeenCall& seen) {
    if (seen.name == "engine_004e8940") {
      call(0x4E8940, seen.args.at(0), seen.args.at(1), seen.args.at(2), seen.args.at(3), seen.args.at(4));
    }
  };
  method(kLoad, kPie, 5);
  std::vector<std::vector<int>> fades;
  for (int n = 1; n <= 32; ++n) {
    room(0x1000);
    put_u32(kAllocation, kOlder);
    EXPECT_EQ(method(kUpdate, kPie), 0u);
    if (n == 1 || n == 2 || n == 32) fades.push_back(fade());
  }
  EXPECT_EQ(fades, (std::vector<std::vector<int>>{{1, 2, 8}, {2, 4, 16}, {31, 63, 255}}));

  // The chain: the draw-mode packet, then the quad, then the older packets.
  const std::uint32_t quad = kPrimitives, mode = kPrimitives + 28;
  EXPECT_EQ(u32(kAllocation), mode);
  EXPECT_EQ(u32(mode), quad);
  EXPECT_EQ(u32(quad), kOlder);
  EXPECT_EQ(u8(quad + 7), 0x2Au);
  EXPECT_EQ(a.i16s(quad + 8, 8), (std::vector<int>{0, 0, 640, 0, 0, 480, 640, 480}));
  EXPECT_EQ(u32(quad + 24), kMinusOne);
  EXPECT_EQ(args_of("engine_004e8940").back(), (Words{mode, 0, 1, 320, 0}));
  EXPECT_EQ(u32(mode + 4), 0xE0000000u) << "built by the engine's own packet writer";
  EXPECT_EQ(u32(mode + 12), kMinusOne);
  EXPECT_EQ(u32(kNext), kPrimitives + 44);
  EXPECT_TRUE(args_of("engine_004a91d0").empty());

  // A used-up primitive buffer takes neither the quad nor the packet.
  put_u32(kNext, u32(kEnd) + 4);
  forget_calls();
  EXPECT_EQ(method(kUpdate, kPie), 0u);
  EXPECT_EQ(u32(kNext), u32(kEnd) + 4);
  EXPECT_TRUE(args_of("engine_004e8940").empty());
  EXPECT_EQ(args_of("engine_004b58a0").size(), 1u) << "the spooler is still asked";

  a.host.answers["engine_004b58a0"] = 0x100;  // only the low byte counts
  EXPECT_EQ(method(kUpdate, kPie), 0u);
  a.host.answers["engine_004b58a0"] = 1;
  a.host.answers["engine_004b5990"] = 0x20080000;
  forget_calls();
  EXPECT_EQ(method(kUpdate, kPie), 1u);
  EXPECT_EQ(args_of("engine_004b58a0"), (std::vector<Words>{{kSpooler, 77}}));
  EXPECT_EQ(args_of("engine_004a91d0"), (std::vector<Words>{{kManager, 0x20080000, kPie + 4}}));
  EXPECT_TRUE(assertions().empty());
  a.host.answers["engine_004b5990"] = 0;
  EXPECT_EQ(method(kUpdate, kPie), 1u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52CF88}));
}

}  // namespace
}  // namespace plankrun::testing
