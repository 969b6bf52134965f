// The scripted baddy by retail address: its own commands, and its frame
// (signals, the script or its wait, death once the script has ended, the
// voice moved with the object, the drops around the skater).

#include <gtest/gtest.h>

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/worldkit/actors_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Builder = ObjectScriptBuilder;

constexpr std::uint32_t kSkater = 0x380000;
constexpr std::uint32_t kCamera = 0x390000;
constexpr std::uint32_t kSendPulse = 0x4C58B0;
constexpr std::uint32_t kModifyPos = 0x4AD8B0;

class ScriptedBaddy : public ActorsArena {
 protected:
  ScriptedBaddy() {
    put_actor(kScriptedTable);
    put_u32(kActor + 0x1EC, 0xFFFFFFFF);
    put_u32(kActor + 0x1E8, 0xFFFFFFFF);
  }
  void script(const Builder& b) {
    lay_script(b);
    put_u32(kActor + 0x17C, b.base());
  }
  void update() { method(kScriptedUpdate, kActor); }
  std::vector<Words> pulses() const { return args_of(engine_call(kSendPulse)); }
};

TEST_F(ScriptedBaddy, SignalsAreCountedOnceAnUpdateAndLetASignalWaitPass) {
  script(Builder(kScript).words({0x4281, 0x42B4, 1, 0x4107, 0x4107}));
  update();
  EXPECT_TRUE(pulses().empty());
  EXPECT_EQ(u8(kActor + 0x04) & 0x41, 0x41u);
  // Two signals before one update: one count, seen by the script this frame.
  a.put<std::uint16_t>(kActor + 0x68, 1);
  a.put<std::uint16_t>(kActor + 0x68, u16(kActor + 0x68) | 1);
  update();
  EXPECT_EQ(pulses(), (std::vector<Words>{{1}}));
  EXPECT_EQ(u8(kActor + 0x170), 1u);
  EXPECT_EQ(u16(kActor + 0x68), 0u);
  EXPECT_EQ(u16(kActor + 0x174), 1u);
  update();
  EXPECT_EQ(u8(kActor + 0x170), 1u);
  EXPECT_EQ(u16(kActor + 0x174), 0u);
}

TEST_F(ScriptedBaddy, AWaitSkipsItsUpdatesAndAnEndedScriptDies) {
  put_u32(0x56A93C, 4096);
  script(Builder(kScript).words({0x4280, 3, 0x42B4, 1, 0x4100}));
  update();  // the wait starts
  for (int i = 0; i < 3; ++i) {
    update();
    EXPECT_TRUE(pulses().empty()) << i;
  }
  update();
  EXPECT_EQ(pulses(), (std::vector<Words>{{1}}));
  EXPECT_EQ(running(), 0u);
  EXPECT_TRUE(args_of(slot_call(0)).empty());
  update();
  EXPECT_EQ(args_of(runtime::pcplatform::vcall_service_name(0x4013B0)), (std::vector<Words>{{kActor}}));

  // A step larger than what is left ends the wait at 0.
  put_actor(kScriptedTable);
  put_u32(kActor + 0x1C0, 100);
  update();
  EXPECT_EQ(u32(kActor + 0x1C0), 0u);
}

TEST_F(ScriptedBaddy, OwnCommandsAndTheBaseSetBehindThem) {
  script(Builder(kScript).words({0x429B, 1, 2, 3, 4, 5, 6, 0x42A1, 1, 2, 3, 4, 5, 6, 0x4504, 1, 2, 3, 4, 5, 6, 7, 8,
                                 9, 10, 0x429F, 0x4503, 0x4506, 0x4700, 1, 0x42B4, 2, 0x4107}));
  a.put_i32s(kActor + 8, {1, 2, 3});
  update();
  EXPECT_EQ(pulses(), (std::vector<Words>{{2}}));
  EXPECT_EQ(a.i32(kActor + 8), 1);  // no skater: the position stays
  EXPECT_EQ(u32(kActor + 0x178), 0x100u);

  put_u32(0x56A960, kSkater);
  a.put_i32s(kSkater + 8, {7, 8, 9});
  script(Builder(kScript).words({0x4506, 0x4700, 0, 0x4107}));
  update();
  EXPECT_EQ(a.i32(kActor + 8), 7);
  EXPECT_EQ(a.i32(kActor + 0x10), 9);
  EXPECT_EQ(u32(kActor + 0x178), 0u);
}

TEST_F(ScriptedBaddy, ItsVoiceMovesWithItAtItsVolumeEveryIntervalFrames) {
  put_u32(0x56BED8, 50);
  a.host.answers[engine_call(0x4AD620)] = 11;
  a.host.answers[engine_call(0x4AD7D0)] = 12;
  script(Builder(kScript).words({0x4507, 0xFFFF, 0x4508, 5, 3, 0x4107}));
  update();
  EXPECT_EQ(args_of(engine_call(0x4AD620)), (std::vector<Words>{{0xFFFFFFFF, 0x2000, 0}}));
  EXPECT_EQ(args_of(engine_call(0x4AD9F0)), (std::vector<Words>{{11}}));  // the first voice stopped
  EXPECT_EQ(args_of(engine_call(0x4AD7D0)), (std::vector<Words>{{5, kActor + 8, 0}}));
  EXPECT_EQ(u32(kActor + 0x1E8), 12u);
  EXPECT_EQ(u32(kActor + 0x1EC), 3u);

  put_u32(0x52BE44, 200);
  forget_calls();
  script(Builder(kScript).words({0x4107, 0x4107, 0x4107, 0x4107, 0x4107, 0x4107, 0x4107}));
  for (std::uint32_t frame = 0; frame < 7; ++frame) {
    put_u32(0x56A8D4, frame);
    update();
  }
  const std::string volume("\x64\x00\x00\x00", 4);
  std::vector<std::uint32_t> moved;
  for (const SeenCall& call : a.host.seen) {
    if (call.name != engine_call(kModifyPos)) continue;
    EXPECT_EQ(call.args, (Words{12, kActor + 8}));
    EXPECT_EQ(call.text, volume);
    moved.push_back(call.args[0]);
  }
  EXPECT_EQ(moved.size(), 3u);  // frames 0, 3 and 6
  EXPECT_EQ(u32(0x52BE44), 200u);

  // An interval of 0 ends the update that would move the sound.
  script(Builder(kScript).words({0x4509, 0x4508, 1, 0, 0x4107}));
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { world().script_object_update(kActor); }),
            "division fault in the world objects");
  EXPECT_EQ(args_of(engine_call(0x4AD9F0)).back(), (Words{12}));
}

TEST_F(ScriptedBaddy, DropsFallAndStartAgainAroundTheSkater) {
  constexpr std::uint32_t kDrops = 0x370000, kDrop = 0x371000, kTail = 0x372000;
  script(Builder(kScript).words({0x4104, 0, 0x4102, 0}));  // each frame back to the yield
  put_u32(kActor + 0x1E0, kDrops);
  a.put<std::uint16_t>(kActor + 0x1DC, 1);
  a.put_i32s(kDrops, {10, 4096, 30});
  put_u32(kDrops + 12, kDrop);
  put_u32(kDrop + 0x40, kTail);
  a.put_i32s(kDrop + 0x44, {100, 0, 300});

  // Without a skater or a camera the drops stay.
  update();
  EXPECT_EQ(a.i32(kDrop + 0x44), 100);
  put_u32(0x56A960, kSkater);
  update();
  EXPECT_EQ(a.i32(kDrop + 0x44), 100);

  put_u32(0x55FA38, kCamera);
  a.put_i32s(kCamera + 0x4C, {-3, 4, 6});
  a.put_i32s(kSkater + 8, {4096 * 10, 4096 * 20, 4096 * 30});
  put_u32(kSkater + 0x94, 8192);
  update();
  EXPECT_EQ(a.i32(kDrop + 0x44), 110);
  EXPECT_EQ(a.i32(kDrop + 0x48), 4096);
  EXPECT_EQ(a.i32(kTail), 100 - 2);
  EXPECT_EQ(a.i32(kTail + 4), 0 + 2);
  EXPECT_EQ(a.i32(kTail + 8), 300 + 3);

  // Below the skater's line: back around the skater, y 801..1200 units above it.
  for (const auto& [draw, offset] : {std::pair{0, -1200}, std::pair{399, -801}}) {
    a.put_i32s(kDrop + 0x44, {0, 8192, 0});
    a.host.answers["rnd"] = static_cast<std::uint32_t>(draw);
    forget_calls();
    update();
    EXPECT_EQ(args_of("rnd"), (std::vector<Words>{{2400}, {400}, {2400}}));
    EXPECT_EQ(a.i32(kDrop + 0x48), 4096 * (20 + offset)) << draw;
    EXPECT_EQ(a.i32(kDrop + 0x44), 4096 * (10 + draw - 1200)) << draw;
  }
}

}  // namespace
}  // namespace plankrun::testing
