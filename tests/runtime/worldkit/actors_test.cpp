// The world actors' vector operations and skater record accessors, the
// baddy record (construction, destruction, the motion step, dying with its
// one death pulse, the view tests) and the script objects, by retail
// address where they have one.

#include <gtest/gtest.h>

#include <array>

#include "runtime/guest/baddy_object_view.h"
#include "runtime/guest/gameplay_skater_view.h"
#include "tests/runtime/worldkit/actors_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kV = 0x340000, kW = 0x340100, kShifts = 0x340200;
constexpr std::uint32_t kLiveBaddies = 0x55F6B8;
constexpr std::uint32_t kSkaterList = 0x56A960;
constexpr std::uint32_t kSkater = 0x380000;

// Adds vector helpers to the arena. Vectors are three consecutive components, either 16-bit or
// 32-bit, and both readers return them as signed ints so that one expected array type serves for
// both widths.
class Actors : public ActorsArena {
 protected:
  void put_shifts(std::array<int, 3> shifts) {
    // The shift counts are three separate bytes, one for each component.
    for (std::uint32_t i = 0; i < 3; ++i) a.put<std::uint8_t>(kShifts + i, static_cast<std::uint8_t>(shifts[i]));
  }
  std::array<int, 3> shorts(std::uint32_t at) const { return {a.i16(at), a.i16(at + 2), a.i16(at + 4)}; }
  std::array<int, 3> longs(std::uint32_t at) const { return {a.i32(at), a.i32(at + 4), a.i32(at + 8)}; }
};

TEST_F(Actors, RowsAnswerAtTheirAddresses) {
  // The last number in a row agrees with the count of arguments passed after the object, such as 3
  // for the view tests. The third is 2 for routines run here through method, and 0 for the two
  // flag routines, which take no object and run through call.
  expect_native_rows({{0x4011D0, "Object_AddSpin", 2, 0},
                      {0x401270, "Baddy_Construct", 2, 0},
                      {0x4012D0, "Baddy_ScalarDelete", 2, 1},
                      {0x4012F0, "Baddy_Destruct", 2, 0},
                      {0x4013B0, "CBaddy__Die", 2, 0},
                      {0x4013D0, "CBaddy__SendDeathPulse", 2, 0},
                      {0x401410, "Baddy_StepPhysics", 2, 0},
                      {0x402F80, "Object_AiViewOfPlayer", 2, 3},
                      {0x402FC0, "Object_AiViewByPlayer", 2, 3},
                      {0x403000, "TRG_ConstructSubtype0x00cb", 2, 2},
                      {0x4030B0, "Subtype0x00cb_ScalarDelete", 2, 1},
                      {0x4030D0, "Subtype0x00cb_Destruct", 2, 0},
                      {0x403400, "TRG_ApplyScriptFieldWordThunk", 2, 1},
                      {0x401000, "ScriptObject_ClearFlag", 0, 1},
                      {0x401030, "ScriptObject_SetFlag", 0, 1},
                      {0x401100, "ScriptObject_ScalarDelete", 2, 1},
                      {0x401120, "ScriptObject_Destruct", 2, 0},
                      {0x4014A0, "TRG_SkipConditionalBlock", 2, 0},
                      {0x401520, "TRG_RunScriptStream", 2, 1},
                      {0x4015E0, "TRG_ExecuteBaddyScriptOpcode", 2, 1},
                      {0x4027F0, "TRG_ApplyScriptFieldWord", 2, 1},
                      {0x402BB0, "TRG_GetScriptVariable", 2, 1},
                      {0x403410, "TRG_ApplyScriptCommand", 2, 1},
                      {0x4031A0, "TRG_UpdateScriptObject", 2, 0}});
}

TEST_F(Actors, VectorOperationsWorkComponentByComponent) {
  auto& w = world();
  // Shift counts keep their low five bits: 32 is 0 (the component goes to 0), 33 is 1.
  a.put_i32s(kV, {100, 100, -7});
  put_shifts({32, 33, 1});
  // Decay subtracts the component shifted right by its count: 100 - (100 >> 1) = 50. The shift
  // rounds down for negatives, so -7 >> 1 is -4 and the result is -3.
  w.vec3_decay_shift(kV, kShifts);
  EXPECT_EQ(longs(kV), (std::array<int, 3>{0, 50, -3}));  // -7 - (-4)

  a.put_i16s(kV, {-3, 0x7FFF, -32768});
  put_shifts({1, 0, 33});
  // The 16-bit form follows the same rule: -3 - (-2) = -1, a shift of 0 clears 0x7FFF, and 33 acts
  // as 1, giving -32768 + 16384 = -16384.
  w.vec3s_decay_shift(kV, kShifts);
  EXPECT_EQ(shorts(kV), (std::array<int, 3>{-1, 0, -16384}));

  a.put_i16s(kV, {0x7FFF, -1, 0x0FFF});
  a.put_i16s(kW, {1, 1, 1});
  // Each sum wraps within its own 16 bits: 0x7FFF + 1 becomes -32768, and no carry reaches the
  // next component.
  w.vec3s_add(kV, kW);
  EXPECT_EQ(shorts(kV), (std::array<int, 3>{-32768, 0, 0x1000}));
  // The mask keeps the low 12 bits, and both 0x8000 and 0x1000 have none of those set.
  w.vec3s_mask12(kV);
  EXPECT_EQ(shorts(kV), (std::array<int, 3>{0, 0, 0}));

  a.put_i16s(kV, {-1, -2, 1});
  // Values of -1 and 1 become 0, while -2 is already far enough from zero to stay.
  w.vec3s_snap_near_zero(kV);
  EXPECT_EQ(shorts(kV), (std::array<int, 3>{0, -2, 0}));

  a.put_i32s(kV, {0x7FFFFFFF, 1, 2});
  a.put_i32s(kW, {1, 2, 3});
  w.vec3_add(kV, kW);
  EXPECT_EQ(longs(kV), (std::array<int, 3>{static_cast<int>(0x80000000), 3, 5}));

  // Overlapping vectors see the components already written: a = a + a shifted by one.
  a.put_i32s(kV, {1, 2, 3, 4});
  // In order: 2 + 1 = 3, then 3 + 3 = 6, then 4 + 6 = 10. Reading the whole source first would
  // give 3, 5, 7 instead.
  w.vec3_add(kV + 4, kV);
  EXPECT_EQ(longs(kV + 4), (std::array<int, 3>{3, 6, 10}));
}

TEST_F(Actors, AddSpinTurnsTheAnglesUnmasked) {
  a.put_i16s(kActor + 0x14, {0xFFF, 10, -5});
  a.put_i16s(kActor + 0x70, {1, -20, 5});
  // 0xFFF + 1 stays 0x1000 here. The motion step differs: it wraps the angles to 12 bits after
  // turning them.
  method(0x4011D0, kActor);
  EXPECT_EQ(shorts(kActor + 0x14), (std::array<int, 3>{0x1000, -10, 0}));
}

TEST_F(Actors, SkaterRecordAccessorsReadAndSetTheirFields) {
  const runtime::guest::RuntimeGameplaySkaterView view(a.memory, kSkater);
  a.put<std::uint16_t>(kSkater + 0xF4, 0xFFFF);
  put_u32(kSkater + 0x30B0, 7);
  // The field is 16 bits wide and is zero-extended, so 0xFFFF reads as 65535 and not as -1.
  EXPECT_EQ(view.field_f4(), 65535u);
  EXPECT_EQ(view.field_30b0(), 7u);
  view.set_field_3208(1);
  view.set_field_320c(0x12345678);
  EXPECT_EQ(u32(kSkater + 0x3208), 1u);
  EXPECT_EQ(u32(kSkater + 0x320C), 0x12345678u);
}

TEST_F(Actors, ABaddyIsCountedWhileItLivesAndStopsItsVoice) {
  method(0x401270, kActor);
  EXPECT_EQ(u32(kActor), 0x518388u);
  EXPECT_EQ(u32(kLiveBaddies), 1u);
  EXPECT_EQ(u16(kActor + 0xB0), 0xFFFFu);
  EXPECT_EQ(u32(kActor + 0x1D0), 0xFFFFFFFFu);
  EXPECT_EQ(u32(kActor + 0x1D4), 0xFFFFFFFFu);
  EXPECT_EQ(u16(kActor + 0xAE), 128u);
  EXPECT_EQ(u32(kActor + 0x1C0), 0u);

  // A value other than the 0xFFFFFFFF left by construction stands for a voice in use, which
  // destruction must stop by passing this id on.
  put_u32(kActor + 0x1D0, 9);
  forget_calls();
  // The argument 1 also hands the object's own memory to 0x47FD60 after the clean-up, and the live
  // count returns from 1 to 0.
  method(0x4012D0, kActor, 1);
  EXPECT_EQ(u32(kLiveBaddies), 0u);
  EXPECT_EQ(args_of(engine_call(0x4AD9F0)), (std::vector<Words>{{9}}));
  EXPECT_EQ(args_of(engine_call(0x47FD60)), (std::vector<Words>{{kActor}}));
  EXPECT_TRUE(assertions().empty());

  // One destroyed too many: the check fails and the count still goes down.
  method(0x4012F0, kActor);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5241B0}));
  // The count is signed here and is not held at 0, so it goes from 0 to -1 after the report.
  EXPECT_EQ(a.i32(kLiveBaddies), -1);
}

TEST_F(Actors, TheMotionStepDampsAndRestsVelocityAndSpin) {
  a.put_i16s(0x56AF38, {7, 8, 9});
  put_actor();
  // Shifts of 31 leave a positive component and raise a negative one by 1.
  for (std::uint32_t i = 0; i < 3; ++i) {
    a.put<std::uint8_t>(kActor + 0x6C + i, 31);
    a.put<std::uint8_t>(kActor + 0x7C + i, 31);
  }
  // After damping these are 2048, -2049 and 2049. A magnitude of 2048 comes to rest at 0, while
  // 2049 keeps moving, so the values sit on both sides of the limit.
  a.put_i32s(kActor + 0x4C, {2048, -2050, 2049});
  a.put_i32s(kActor + 0x08, {0, 0, 0});
  // The spin damps to 0, 1 and 2, and then the 1 snaps to 0 as in the near-zero operation. The
  // angles use the values from before that: 0xFFF - 1 = 0xFFE, 0 + 1 and 0 + 2.
  a.put_i16s(kActor + 0x70, {-1, 1, 2});
  a.put_i16s(kActor + 0x14, {0xFFF, 0, 0});
  // Starts nonzero so that the step's clearing of this word can be seen.
  a.put<std::uint16_t>(kActor + 0xB2, 5);
  method(0x401410, kActor);
  EXPECT_EQ(longs(kActor + 0x4C), (std::array<int, 3>{0, -2049, 2049}));
  // The position moves by the velocity after damping and resting, so the first component does not
  // move at all.
  EXPECT_EQ(longs(kActor + 0x08), (std::array<int, 3>{0, -2049, 2049}));
  // The angles turned by the spin before it rested, and wrapped to one turn.
  EXPECT_EQ(shorts(kActor + 0x14), (std::array<int, 3>{0xFFE, 1, 2}));
  EXPECT_EQ(shorts(kActor + 0x70), (std::array<int, 3>{0, 0, 2}));
  // The step vector takes the word pair at +0x80 and the word at +0x84.
  EXPECT_EQ(shorts(kActor + 0x80), (std::array<int, 3>{7, 8, 9}));
  EXPECT_EQ(u16(kActor + 0xB2), 0u);

  // Velocity from acceleration, then damped by the shifts.
  a.put_i32s(kActor + 0x4C, {-5000, 10000, -2048});
  a.put_i32s(kActor + 0x58, {0, 2000, 0});
  // The middle component tells the order: (10000 + 2000) halved is 6000, whereas damping before
  // accelerating would give 7000. The last one goes from -2048 to -2047 and then rests at 0.
  a.put<std::uint8_t>(kActor + 0x6D, 1);
  method(0x401410, kActor);
  EXPECT_EQ(longs(kActor + 0x4C), (std::array<int, 3>{-4999, 6000, 0}));
}

TEST_F(Actors, ABaddyDiesOnceAndPulsesItsNodeOnce) {
  constexpr std::uint32_t kNodeTable = 0x350000, node = 0x350100;
  put_u32(0x56E210, kNodeTable);
  put_u32(kNodeTable + 4, node);
  struct Case {
    std::uint32_t node_index;
    std::size_t pulses;
  };
  // Node index 0xFFFF means no node, so no pulse goes out. Index 1 picks the second pointer of the
  // node table, at byte offset 4.
  for (const Case c : {Case{0xFFFF, 0}, Case{1, 1}}) {
    forget_calls();
    // Clears the dying and pulse state that the previous case left in the same object; otherwise
    // the second case would count as dead already.
    for (std::uint32_t i = 0; i < 0x200; i += 4) put_u32(kActor + i, 0);
    put_actor();
    // Must come after put_actor, which sets this word to 0xFFFF.
    a.put<std::uint16_t>(kActor + 0xB0, static_cast<std::uint16_t>(c.node_index));
    method(0x4013B0, kActor);
    EXPECT_EQ(u16(kActor + 0x6A) & 0x40, 0x40u);
    EXPECT_EQ(u8(kActor + 0x04) & 0x41, 0x41u);
    // Dying already: nothing more. The pulse itself goes out once too.
    method(0x4013B0, kActor);
    // Asking for the pulse directly must not repeat it either, so its once-only rule does not rest
    // on the dying check alone.
    method(0x4013D0, kActor);
    const auto pulses = args_of(engine_call(0x4C5B00));
    // An assert, because the next check indexes the list and needs an element there.
    ASSERT_EQ(pulses.size(), c.pulses) << c.node_index;
    if (c.pulses == 1) {
      EXPECT_EQ(pulses[0], (Words{node + 6}));
    }
  }
}

TEST_F(Actors, TheViewTestsAskNothingOfADyingSkater) {
  put_u32(kSkaterList, kSkater);
  a.host.answers[engine_call(0x4C9FD0)] = 77;
  EXPECT_EQ(method(0x402F80, kActor, 1, 2, 3), 77u);
  EXPECT_EQ(method(0x402FC0, kActor, 1, 2, 3), 77u);
  // The two tests share one engine routine and swap its first two arguments: the skater comes
  // first in the view of the player, the actor first in the view by the player.
  EXPECT_EQ(args_of(engine_call(0x4C9FD0)),
            (std::vector<Words>{{kSkater, kActor, 1, 2, 3}, {kActor, kSkater, 1, 2, 3}}));
  // Bit 0x40 at +0x6A is the one that dying sets. With it on the skater, both tests answer 0
  // without asking the engine, whatever the limits.
  a.put<std::uint16_t>(kSkater + 0x6A, 0x40);
  forget_calls();
  EXPECT_EQ(method(0x402F80, kActor, 0x7FF, 0x7FF, 0xFFFF), 0u);
  EXPECT_EQ(method(0x402FC0, kActor, 0, 0, 0), 0u);
  EXPECT_TRUE(args_of(engine_call(0x4C9FD0)).empty());
}

TEST_F(Actors, AScriptedBaddyStartsHiddenWithItsScriptAndGoesWithItsDrops) {
  route({0x4801D0, 0x4801F0});
  put_u32(0x56A954, kSkater);
  // Position data: three words, then the parameters' end (a zero count word).
  constexpr std::uint32_t kData = 0x360000;
  a.put_i32s(kData, {1, 2, 3});
  method(0x403000, kActor, kData, 5);
  EXPECT_EQ(u32(kActor), 0x5183B0u);
  EXPECT_EQ(u32(kActor + 0x1D8), kSkater);
  EXPECT_EQ(u8(kActor + 0x04) & 0x41, 0x41u);
  EXPECT_EQ(u16(kActor + 0x6A) & 0x10, 0u);
  EXPECT_EQ(a.i32(kActor + 0x1EC), -1);
  EXPECT_EQ(u8(kActor + 0x16C), 1u);
  EXPECT_EQ(u16(kActor + 0xB0), 5u);
  // The plain baddy construction leaves 128 in this word, so the scripted one has to overwrite it
  // afterwards.
  EXPECT_EQ(u16(kActor + 0xAE), 0u);
  // 203 is 0xCB, the subtype number in the routine's name.
  EXPECT_EQ(u16(kActor + 0x3C), 203u);
  EXPECT_EQ(u32(0x55F6BC), kActor);
  // The script starts behind the position words and the parameters, so the cursor cannot still
  // point at the data's start.
  EXPECT_GT(cursor(), kData);

  // Clean-up: the voice, the attached object, the drops' objects (a 0 one
  // skipped) and the drops' block, then the baddy.
  constexpr std::uint32_t kDrops = 0x370000, kAttached = 0x371000, kDropObject = 0x372000;
  put_u32(kAttached, kTestClass);
  put_u32(kDropObject, kTestClass);
  put_u32(kActor + 0x1E8, 4);
  put_u32(kActor + 0x1E4, kAttached);
  put_u32(kActor + 0x1E0, kDrops);
  // Two drop records of 16 bytes each, with the object pointer at offset 12 of a record. The first
  // is 0 and must be skipped without ending the walk, so that the second is still deleted.
  a.put<std::uint16_t>(kActor + 0x1DC, 2);
  put_u32(kDrops + 12, 0);
  put_u32(kDrops + 16 + 12, kDropObject);
  forget_calls();
  method(0x4030B0, kActor, 1);
  EXPECT_EQ(u32(0x55F6BC), 0u);
  EXPECT_EQ(args_of(engine_call(0x4AD9F0)), (std::vector<Words>{{4}}));
  // The attached object goes before the drops' objects, each through slot 0 of its class table
  // with the argument 1.
  EXPECT_EQ(args_of(slot_call(0)), (std::vector<Words>{{kAttached, 1}, {kDropObject, 1}}));
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{kDrops}}));
  EXPECT_EQ(args_of(engine_call(0x47FD60)), (std::vector<Words>{{kActor}}));
  EXPECT_EQ(u32(kLiveBaddies), 0u);
}

TEST_F(Actors, ScriptObjectFlagsSwitchTheFirstObjectOfTheId) {
  route({0x4801D0, 0x4801F0});
  constexpr std::uint32_t kFirst = 0x390000, kSecond = 0x391000, kThird = 0x392000;
  // Each push goes to the head, so pushing in reverse leaves the list as first, second, third. The
  // first two share id 1, which shows that the search stops at the earliest match.
  for (const auto& [object, id] : {std::pair{kThird, 2u}, std::pair{kSecond, 1u}, std::pair{kFirst, 1u}}) {
    put_u32(object, 0x51836C);
    a.put<std::uint16_t>(object + 0xC8, static_cast<std::uint16_t>(id));
    world().object_list_push_head(object, 0x55F6B0);
  }
  call(0x401030, 0x10001);  // the low 16 bits are the id
  EXPECT_EQ(u16(kFirst + 4) & 1, 1u);
  EXPECT_EQ(u16(kSecond + 4) & 1, 0u);
  call(0x401030, 7);  // no such id: nothing
  EXPECT_EQ(u16(kThird + 4) & 1, 0u);
  call(0x401000, 1);
  EXPECT_EQ(u16(kFirst + 4) & 1, 0u);

  // Destruction leaves the list and counts down; at 0 the check fails first.
  a.put<std::uint16_t>(0x55F6B4, 1);
  method(0x401100, kFirst, 0);
  EXPECT_EQ(u32(0x55F6B0), kSecond);
  EXPECT_EQ(u16(0x55F6B4), 0u);
  EXPECT_TRUE(assertions().empty());
  method(0x401120, kSecond);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x524160}));
  // The 16-bit count wraps from 0 to 0xFFFF once the failed check has been reported.
  EXPECT_EQ(u16(0x55F6B4), 0xFFFFu);
}

TEST_F(Actors, TheBaddyViewReadsAndWritesItsFields) {
  const runtime::guest::RuntimeBaddyObjectView view(a.memory, kActor);
  put_u32(kActor, 0x5183B0);
  put_u32(kActor + 0x0C, 0xFFFFF000);
  a.put<std::uint8_t>(kActor + 0x174, 3);
  // The field is a single byte: 0x101 stores 1 and must leave the neighbour at +0x16D at 0.
  view.set_field_16c(0x101);
  view.set_field_178(0x80000001);
  view.set_field_1dc(0x12345678);
  EXPECT_EQ(view.vtable(), 0x5183B0u);
  EXPECT_EQ(view.field_c(), 0xFFFFF000u);
  EXPECT_EQ(view.field_174(), 3u);
  EXPECT_EQ(u8(kActor + 0x16C), 1u);
  EXPECT_EQ(u8(kActor + 0x16D), 0u);
  EXPECT_EQ(view.field_178(), 0x80000001u);
  EXPECT_EQ(u32(kActor + 0x1DC), 0x12345678u);
}

}  // namespace
}  // namespace plankrun::testing
