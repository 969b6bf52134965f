// The platform's script operations by retail address, run through its class
// slots: targets, standing, shattering, scaling, the bouncy kind, the voice,
// the platform fields and variable, and every other word handed on to the
// base operations.

#include <gtest/gtest.h>

#include "tests/runtime/worldkit/platform_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Builder = ObjectScriptBuilder;

// The node decode gets this address as its output, and the target is then taken from here.
constexpr std::uint32_t kTargetScratch = 0x7FF01640;
constexpr std::uint32_t kDecodeNodePosition = 0x4C8650;
constexpr std::uint32_t kModelTable = 0x5F0000, kModel = 0x5F1000;

// Runs scripts on the platform that PlatformArena builds. run_script restarts the cursor but does
// not rebuild the platform, so flags, target, scale, voice and the call log carry over from one
// run to the next within a test. Several checks depend on that, and a test that needs a fresh
// value writes it itself.
class PlatformScripts : public PlatformArena {
 protected:
  void run_script(const Builder& b) {
    script(b);
    run();
  }
  std::vector<int> target() const { return a.i32s(kActor + 0x1C4, 3); }
  // 4096 is full size on an axis. The scale, its steps and the frames left are kept per axis as
  // signed 16-bit values.
  std::vector<int> scale() const { return a.i16s(kActor + 0x28, 3); }
  std::vector<int> steps() const { return a.i16s(kActor + 0x1EA, 3); }
  std::vector<int> frames() const { return a.i16s(kActor + 0x1E4, 3); }
  // The platform's model record: group 2, index 3.
  void put_model(std::uint8_t first_byte) {
    // Group and index have to match the registration below, since the platform finds its model
    // record through them.
    a.put<std::uint8_t>(kActor + 0x1F, 2);
    a.put<std::uint16_t>(kActor + 0x1A, 3);
    register_model(a, 2, kModelTable, 3, kModel);
    a.put<std::uint8_t>(kModel, first_byte);
    // Three pairs of bounds, the larger first; the bouncy box is made from their differences.
    a.put_i16s(kModel + 0x0C, {30, -10, 20, -20, 5, 1});
  }
};

TEST_F(PlatformScripts, TargetsAreSetOnlyWhenTheyChange) {
  // q12 gives fixed point with 4096 to the unit; script vectors are in whole units.
  a.put_i32s(kActor + 8, {q12(1), q12(2), q12(3)});
  run_script(Builder(kScript).words({0x4220}).vector({10, -20, 30}).words({0x4107}));
  EXPECT_EQ(target(), (std::vector<int>{q12(10), q12(-20), q12(30)}));
  EXPECT_EQ(flags() & 1, 1u);

  // The current target again leaves the moving bit as it was.
  put_u32(kActor + 0x178, 0);
  // The target is still (10, -20, 30) from the first run. Clearing the moving bit by hand shows
  // that an equal target does not set it again.
  run_script(Builder(kScript).words({0x4220}).vector({10, -20, 30}).words({0x4107}));
  EXPECT_EQ(flags() & 1, 0u);

  // An offset of nothing targets the platform's own position.
  run_script(Builder(kScript).words({0x4222}).vector({0, 0, 0}).words({0x4107}));
  EXPECT_EQ(target(), (std::vector<int>{q12(1), q12(2), q12(3)}));
  EXPECT_EQ(flags() & 1, 1u);
  run_script(Builder(kScript).words({0x4222}).vector({1, 1, 1}).words({0x4107}));
  EXPECT_EQ(target(), (std::vector<int>{q12(2), q12(3), q12(4)}));
}

TEST_F(PlatformScripts, ANodesPositionInAScriptedRunComesFromTheDecodesValues) {
  replay();
  // In a scripted run these three values stand for what the decode writes to the scratch, and the
  // 5 below is the variable's value, which becomes the node number.
  a.services.scripted[engine_call(kDecodeNodePosition)] = {q12(7), q12(8), q12(9)};
  a.services.scripted[engine_call(kPlatformVariable)] = {5};
  // A variable operand is read through the variable operation alone: the
  // cursor does not take a scripted step.
  a.services.scripted["variable_cursor"] = {static_cast<std::int32_t>(kScript + 100)};
  // The command word is passed in the call itself, so the script holds just its operand and the
  // cursor ends one word on, at kScript + 2.
  script(Builder(kScript).words({0x2150}));
  EXPECT_EQ(method(kPlatformCommand, kActor, 0x4221u), 1u);
  EXPECT_EQ(args_of(engine_call(kPlatformVariable)), (std::vector<Words>{{kActor, 0x2150}}));
  EXPECT_EQ(args_of(engine_call(kDecodeNodePosition)), (std::vector<Words>{{kTargetScratch, 5}}));
  EXPECT_EQ(target(), (std::vector<int>{q12(7), q12(8), q12(9)}));
  EXPECT_EQ(cursor(), kScript + 2);
  EXPECT_EQ(flags() & 1, 1u);

  // Without values the scratch is 0.
  script(Builder(kScript).words({4}));
  EXPECT_EQ(method(kPlatformCommand, kActor, 0x4221u), 1u);
  EXPECT_EQ(args_of(engine_call(kDecodeNodePosition)).back(), (Words{kTargetScratch, 4}));
  EXPECT_EQ(target(), (std::vector<int>{0, 0, 0}));
}

TEST_F(PlatformScripts, StandingShatteringAndDyingEndTheRun) {
  // Standing leaves the cursor on its own command word, so every later run meets it again and the
  // pulse after it is never reached.
  run_script(Builder(kScript).words({0x4300, 0x42B4, 1}));
  run();
  EXPECT_EQ(cursor(), kScript);
  EXPECT_TRUE(args_of(engine_call(0x4C58B0)).empty());

  // 0x4205 on a platform ends the run; the base command would go on.
  run_script(Builder(kScript).words({0x4205, 0x42B4, 1}));
  EXPECT_EQ(die_calls(), 1u);
  EXPECT_TRUE(args_of(engine_call(0x4C58B0)).empty());
  EXPECT_EQ(cursor(), kScript + 2);

  // Bit 0x01 starts clear so that the shatter command can be seen setting it. The log is not
  // cleared, so the die count goes from 1 to 2.
  a.put<std::uint16_t>(kActor + 0x04, 0x110);
  run_script(Builder(kScript).words({0x4301, 0x42B4, 1}));
  EXPECT_EQ(u16(kActor + 0x04), 0x111u);
  EXPECT_EQ(die_calls(), 2u);
  EXPECT_EQ(args_of(engine_call(0x4AF0B0)), (std::vector<Words>{{kActor, 0, 0}}));
  EXPECT_TRUE(args_of(engine_call(0x4C58B0)).empty());
}

TEST_F(PlatformScripts, ScaleStepsOverFramesWithTheFirstStepAtOnce) {
  struct Case {
    std::uint16_t command, percent, frames;
    std::vector<int> scale, steps, frames_left;
  };
  // The step is percent * 4096 / 100 / frames, cut toward zero: 50 over 10 frames is 2048 / 10 =
  // 204, and 4096 + 204 = 4300 at once. Zero frames apply the whole change in one step. 0xFFCE is
  // -50, giving -2048 / 5 = -409. 0x4304 scales all three axes, 0x4306 the first and 0x4308 the
  // third.
  const Case cases[] = {
      {0x4304, 50, 10, {4300, 4300, 4300}, {204, 204, 204}, {10, 10, 10}},
      {0x4304, 100, 0, {8192, 8192, 8192}, {4096, 4096, 4096}, {0, 0, 0}},
      {0x4304, 0xFFCE, 5, {3687, 3687, 3687}, {-409, -409, -409}, {5, 5, 5}},
      {0x4306, 50, 10, {4300, 4096, 4096}, {204, 0, 0}, {10, 0, 0}},
      {0x4308, 50, 10, {4096, 4096, 4300}, {0, 0, 204}, {0, 0, 10}},
  };
  for (const Case& c : cases) {
    // Without bit 0x200 a scale starts from 4096 on every axis, whatever is stored, which is why
    // the zeros written below do not show in the results. The command then sets the bit, turning
    // 0x111 into 0x311.
    a.put<std::uint16_t>(kActor + 0x04, 0x111);
    a.put_i16s(kActor + 0x28, {0, 0, 0});
    a.put_i16s(kActor + 0x1E4, {0, 0, 0, 0, 0, 0});
    run_script(Builder(kScript).words({c.command, c.percent, c.frames, 0x4107}));
    EXPECT_EQ(u16(kActor + 0x04), 0x311u) << c.command << " " << c.percent;
    EXPECT_EQ(scale(), c.scale) << c.command << " " << c.percent;
    EXPECT_EQ(steps(), c.steps) << c.command << " " << c.percent;
    EXPECT_EQ(frames(), c.frames_left) << c.command << " " << c.percent;
  }
  // A second scale does not start again from 4096.
  run_script(Builder(kScript).words({0x4307, 50, 10, 0x4107}));
  EXPECT_EQ(scale(), (std::vector<int>{4096, 4300, 4300}));

  // The update adds the steps while frames are left.
  a.put<std::uint8_t>(kActor + 0x16C, 0);
  update();
  EXPECT_EQ(scale(), (std::vector<int>{4096, 4504, 4504}));
  EXPECT_EQ(frames(), (std::vector<int>{0, 9, 9}));
}

TEST_F(PlatformScripts, TheOneVoiceIsStoppedBeforeEachNewSound) {
  a.host.answers[engine_call(0x4AD620)] = 21;
  a.host.answers[engine_call(0x4AD7D0)] = 22;
  // Stands for a voice that is already playing, which the new sound has to stop first.
  put_u32(kActor + 0x204, 12);
  run_script(Builder(kScript).words({0x4508, 7, 3, 0x4107}));
  EXPECT_EQ(args_of(engine_call(0x4AD9F0)), (std::vector<Words>{{12}}));
  EXPECT_EQ(args_of(engine_call(0x4AD7D0)), (std::vector<Words>{{7, kActor + 8, 0}}));
  EXPECT_EQ(u32(kActor + 0x204), 22u);
  EXPECT_EQ(u32(kActor + 0x208), 3u);

  // A plain sound while the positional one plays: the update moves no sound after it.
  run_script(Builder(kScript).words({0x4507, 0xFFFF, 0x4107}));
  EXPECT_EQ(args_of(engine_call(0x4AD9F0)).back(), (Words{22}));
  EXPECT_EQ(args_of(engine_call(0x4AD620)), (std::vector<Words>{{0xFFFFFFFF, 0x2000, 0}}));
  EXPECT_EQ(u32(kActor + 0x204), 21u);
  EXPECT_EQ(u32(kActor + 0x208), 0xFFFFFFFFu);
  forget_calls();
  a.put<std::uint8_t>(kActor + 0x16C, 0);
  update();
  EXPECT_TRUE(args_of(engine_call(0x4AD8B0)).empty());

  // The first stop sets the voice word to -1, so the second finds nothing to stop and one call is
  // logged.
  run_script(Builder(kScript).words({0x4509, 0x4509, 0x4107}));
  EXPECT_EQ(args_of(engine_call(0x4AD9F0)), (std::vector<Words>{{21}}));
  EXPECT_EQ(u32(kActor + 0x204), 0xFFFFFFFFu);
}

TEST_F(PlatformScripts, TheBouncyKindTakesItsBoxFromTheModelAndOtherCommandsStoreTheirWords) {
  put_model(0);
  run_script(Builder(kScript).words({0x4309, 2, 0x4302, 1, 2, 3, 0x4303, 9, 0x4305, 1, 0x4107}));
  EXPECT_EQ(u16(kActor + 0x1F2), 2u);
  EXPECT_EQ(flags(), 0x14u);
  // The box is the difference of each bounds pair: 30 - (-10) = 40, 20 - (-20) = 40 and 5 - 1 = 4.
  EXPECT_EQ(a.i16s(kActor + 0x1F4, 3), (std::vector<int>{40, 40, 4}));
  // The operands 1, 2, 3 of 0x4302 are stored at 2048 to the unit.
  EXPECT_EQ(a.i32s(kActor + 0x20C, 3), (std::vector<int>{2048, 4096, 6144}));
  EXPECT_EQ(u16(kActor + 0x04) & 0x08, 0x08u);
  // Eleven words of two bytes, the yield included, so each command took exactly its own operands.
  EXPECT_EQ(cursor(), kScript + 22);

  // Zero operands clear bit 0x10 of the script flags and bit 0x08 of the object flags; bit 0x04
  // stays from the first run.
  run_script(Builder(kScript).words({0x4309, 0, 0x4305, 0, 0x4107}));
  EXPECT_EQ(flags(), 0x04u);
  EXPECT_EQ(u16(kActor + 0x04) & 0x08, 0u);
}

TEST_F(PlatformScripts, PlatformFieldsAndTheBaseOnesBehindThem) {
  // Bit 0x10 of the model's first byte shows up as bit 0x20 of the object flags.
  put_model(0x10);
  a.host.answers[engine_call(0x4B1DE0)] = 3;
  a.put<std::uint16_t>(kActor + 0x04, 0x111);
  Builder b(kScript);
  b.words({0x2123, 0x1FF, 0x2127, 1, 2, 3, 0x2128, 0xFFFF, 5, 6, 0x2134, 0xFFFF, 2, 3, 0x2137, 100, 200, 300});
  // The 32-bit operand starts on a multiple of 4. The 18 words before and 0x212F itself end at
  // byte 38, so two pad bytes come first and a reader that missed them would misread everything
  // after.
  b.words({0x212F}).aligned(0xABCD1234).words({0x212C, 9, 0x2100, 77, 0x4107});
  run_script(b);
  // A byte field keeps the low 8 bits of its operand, 0x1FF becoming 0xFF.
  EXPECT_EQ(u8(kActor + 0x16E), 0xFFu);
  EXPECT_EQ(a.i16s(kActor + 0x70, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a.i16s(kActor + 0x76, 3), (std::vector<int>{-1, 5, 6}));
  // Velocity operands are signed whole units, so 0xFFFF is -1 and is stored as -4096.
  EXPECT_EQ(velocity(), (std::vector<int>{-4096, q12(2), q12(3)}));
  EXPECT_EQ(a.i16s(kActor + 0x14, 3), (std::vector<int>{100, 200, 300}));
  // The lookup gets the 32-bit word and the model group 2; its answer 3 becomes the model index.
  EXPECT_EQ(args_of(engine_call(0x4B1DE0)), (std::vector<Words>{{0xABCD1234, 2}}));
  EXPECT_EQ(u16(kActor + 0x1A), 3u);
  EXPECT_EQ(u16(kActor + 0x04), 0x130u);  // the model's flag copied, shown again
  EXPECT_EQ(u8(kActor + 0x170), 9u);     // 0x212C and 0x2100 are the base's
  EXPECT_EQ(u16(kActor + 0xB4), 77u);

  // 0x2124: the model index, and the flag cleared for a model without it.
  a.put<std::uint8_t>(kModel, 0);
  // Index 4 uses the same record, whose first byte is now 0, so bit 0x20 must go.
  register_model(a, 2, kModelTable, 4, kModel);
  run_script(Builder(kScript).words({0x2124, 4, 0x4107}));
  EXPECT_EQ(u16(kActor + 0x1A), 4u);
  EXPECT_EQ(u16(kActor + 0x04) & 0x20, 0u);
}

TEST_F(PlatformScripts, TheVariable0x2200AssertsAndOthersAreTheBases) {
  a.put<std::uint16_t>(kActor + 0xB4, 33);
  EXPECT_EQ(method(kPlatformVariable, kActor, 0x2200u), 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x536FD4}));
  EXPECT_EQ(u32(0x568638), 1337u);
  // The reported name shows that the platform's own operation made the report, where the base
  // operations report as "baddy".
  EXPECT_EQ(a.memory.cstring(0x56881C, 16), "platform");
  EXPECT_EQ(method(kPlatformVariable, kActor, 0x2100u), 33u);
}

}  // namespace
}  // namespace plankrun::testing
