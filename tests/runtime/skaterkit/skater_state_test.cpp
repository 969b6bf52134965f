// State transitions, animation requests, the orientation basis, whole-unit
// vectors, the skater record view and the kit's call forwarding, called by
// retail address as the game calls them (the kit-only routines directly).

#include <gtest/gtest.h>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/guest/gameplay_skater_view.h"
#include "tests/runtime/skaterkit/skater_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

// Checks how state changes, flips and rebuilds alter the skater's orientation, and the animation
// and vector routines beside them. Forward, right and up are kept as 32-bit vectors and published
// into a matrix of 16-bit entries, so many tests set the vectors, call a routine, then read both
// forms. Routines with a retail address are called through it, the others straight on the kit.
// Numbers are 12-bit fixed point, with 4096 as one.
constexpr std::uint32_t kStateTransition = 0x4900B0;
constexpr std::uint32_t kFlipTransition = 0x4902E0;
constexpr std::uint32_t kRequestStart = 0x4903F0;
constexpr std::uint32_t kRequestDefaultEnd = 0x490420;
constexpr std::uint32_t kRequestRange = 0x490450;
constexpr std::uint32_t kRequestFull = 0x490480;
constexpr std::uint32_t kAnimationStart = 0x480730;
constexpr std::uint32_t kAnimationCycle = 0x480890;
constexpr std::uint32_t kPingPong = 0x48EB70;
constexpr std::uint32_t kRestorePose = 0x48F590;
constexpr std::uint32_t kResetBuffers = 0x4904C0;
constexpr std::uint32_t kSetPanelNumber = 0x48F5D0;
constexpr std::uint32_t kFru = 0x49C7D0;
constexpr std::uint32_t kPublish = 0x49C850;
constexpr std::uint32_t kRebuild = 0x493E10;
constexpr std::uint32_t kRemoveNormal = 0x490610;
constexpr std::uint32_t kProject = 0x490680;

// The current state, the one before it, and the count of entries into the air.
constexpr std::uint32_t kState = 0x30B8, kPrevious = 0x30C0, kEntries = 0x3044;
// Four vectors of three 32-bit words laid end to end, 12 bytes apart.
constexpr std::uint32_t kForward = 0x30F4, kRight = 0x3100, kUp = 0x310C, kPush = 0x3118;
constexpr std::uint32_t kMatrix = 0x2E58;
// Working space outside the skater record, for routines that take the address of a vector.
constexpr std::uint32_t kScratch = 0x7FF0F000;

// Address of one 16-bit matrix entry, stored row by row. Columns are right, up and forward and
// rows are x, y and z, so entry(2, 1) is the z of up at 0x2E58 + 14.
std::uint32_t entry(std::uint32_t row, std::uint32_t column) { return kMatrix + 2 * (3 * row + column); }

class SkaterStateTest : public SkaterFixture {};

TEST_F(SkaterStateTest, EntriesIntoTheAirStatesAreCountedExceptBetweenOneAndTwo) {
  struct Case {
    std::int32_t from, to, counted;
  };
  // States 1 and 2 are the air. An entry counts when the new state is one of them and the old one
  // is not: 5 to 1 adds one, while 2 to 1 and 1 to 1 add none.
  const Case cases[] = {{0, 1, 1}, {0, 2, 1}, {2, 1, 0}, {1, 2, 0}, {1, 1, 0}, {2, 2, 0}, {5, 1, 1}, {1, 0, 0}};
  for (const Case& c : cases) {
    set(kState, c.from);
    set(kPrevious, 7);
    set(kEntries, 10);
    call_member(kStateTransition, kSkater, c.to, 11297u);  // the trailing source line is not read
    EXPECT_EQ(ifield(kEntries), 10 + c.counted) << c.from << " -> " << c.to;
    EXPECT_EQ(ifield(kState), c.to);
    EXPECT_EQ(ifield(kPrevious), c.from);
  }
}

TEST_F(SkaterStateTest, EnteringStateTwoSavesThePushVectorAndRepublishesTheBasis) {
  set_vector(kSkater + kForward, {0, 0, 4096});
  set_vector(kSkater + kRight, {4096, 0, 0});
  set_vector(kSkater + kPush, {1, 2, 3});
  call_member(kStateTransition, kSkater, 2, 0);
  // The push is forward scaled to 13000 with x and z reversed and y kept: 4096 along z gives
  // -13000 here, and (4096, 4096, 0) gives (-13000, 13000, 0) at the end.
  EXPECT_EQ(vector(kSkater + kPush), (std::array<std::int32_t, 3>{0, 0, -13000}));
  // The z of forward and the x of right, read from the matrix, show that the vectors were
  // published during the transition.
  EXPECT_EQ(half(entry(2, 2)), 4096);
  EXPECT_EQ(half(entry(0, 0)), 4096);
  set_vector(kSkater + kForward, {4096, 4096, 0});
  call_member(kStateTransition, kSkater, 2, 0);  // already in state 2: the push vector stays
  EXPECT_EQ(vector(kSkater + kPush), (std::array<std::int32_t, 3>{0, 0, -13000}));
  set(kState, 0);
  call_member(kStateTransition, kSkater, 2, 0);
  EXPECT_EQ(vector(kSkater + kPush), (std::array<std::int32_t, 3>{-13000, 13000, 0}));
}

TEST_F(SkaterStateTest, LeavingStateFiveForTheAirRollsByStanceAgainstAnimation35) {
  struct Case {
    bool mirrored;
    std::uint16_t animation;
    std::array<std::int32_t, 3> right, up;
  };
  // right (4096, 0, 0) and up (0, -4096, 0) before the roll
  const Case cases[] = {{false, 34, {0, 4096, 0}, {4096, 0, 0}},
                        {false, 35, {0, -4096, 0}, {-4096, 0, 0}},
                        {true, 35, {0, 4096, 0}, {4096, 0, 0}},
                        {true, 34, {0, -4096, 0}, {-4096, 0, 0}}};
  for (const Case& c : cases) {
    set(kState, 5);
    set(0xD8, c.mirrored ? 2 : 0);
    set_half(0xF6, static_cast<std::int16_t>(c.animation));
    set_vector(kSkater + kRight, {4096, 0, 0});
    set_vector(kSkater + kUp, {0, -4096, 0});
    call_member(kStateTransition, kSkater, 1, 0);
    EXPECT_EQ(vector(kSkater + kRight), c.right) << c.mirrored << " " << c.animation;
    EXPECT_EQ(vector(kSkater + kUp), c.up) << c.mirrored << " " << c.animation;
    // Spot checks of the published matrix: the y of right and the x of up, the two components that
    // the roll fills.
    EXPECT_EQ(half(entry(1, 0)), c.right[1]);
    EXPECT_EQ(half(entry(0, 1)), c.up[0]);
  }
}

TEST_F(SkaterStateTest, PendingFlipsAreAppliedOnceAndTheHalfTurnWorksOnSixteenBits) {
  // The components are chosen for their low 16 bits. 0x18000 keeps 0x8000, which is -32768, and
  // negating that in 16 bits gives -32768 again.
  set_vector(kSkater + kForward, {4096, 0x18000, -1});
  set_vector(kSkater + kRight, {0, 0, 70000});
  set_vector(kSkater + kUp, {5, 6, 7});
  set(0x2C7C, 1);
  set(0x2C78, 1);
  set(0x2C08, 9);
  set(0xD8, 3);
  call_member(kFlipTransition, kSkater);
  EXPECT_EQ(vector(kSkater + kForward), (std::array<std::int32_t, 3>{-4096, -32768, 1}));
  EXPECT_EQ(half(entry(0, 2)), -4096);
  EXPECT_EQ(half(entry(1, 2)), -32768);
  EXPECT_EQ(half(entry(2, 2)), 1);
  EXPECT_EQ(vector(kSkater + kRight), (std::array<std::int32_t, 3>{0, 0, -4464}));  // 70000 keeps 4464
  EXPECT_EQ(half(entry(2, 0)), -4464);
  EXPECT_EQ(vector(kSkater + kUp), (std::array<std::int32_t, 3>{5, 6, 7}));
  // The mirror is bit 1, so 3 becomes 1 and the low bit survives. Clearing the pending words is
  // what keeps the next call from turning the skater back.
  EXPECT_EQ(field(0xD8), 1u);
  EXPECT_EQ(field(0x2C78) | field(0x2C7C) | field(0x2C08), 0u);
  // The mid-animation mirror of animation 130 from frame 16 on.
  set_half(0xF6, 130);
  set_half(0xF4, 15);
  set(0x2DD0, 4);
  // Frame 15 is one too early and no flip is pending any more, so the mirror stays. Frame 16
  // toggles it and clears the word at 0x2DD0.
  call_member(kFlipTransition, kSkater);
  EXPECT_EQ(field(0xD8), 1u);
  set_half(0xF4, 16);
  call_member(kFlipTransition, kSkater);
  EXPECT_EQ(field(0xD8), 3u);
  EXPECT_EQ(field(0x2DD0), 0u);
}

TEST_F(SkaterStateTest, TheFourRequestFormsStartTheAnimationWithMinusOneForWhatTheyLeaveOut) {
  const std::uint32_t none = 0xFFFFFFFF;
  set(0x108, 5);
  // The last argument of each retail call is a source line and is dropped. The rest fills the
  // slots from the left: an omitted start becomes 0, and the omitted later values become -1.
  call_member(kRequestStart, kSkater, 14, 216);
  call_member(kRequestDefaultEnd, kSkater, 15, 3, 217);
  call_member(kRequestRange, kSkater, 16, 3, 9, 218);
  call_member(kRequestFull, kSkater, 8, 0, 26, 19, 948);
  kit().animation_request_start(kSkater, 2);  // a direct kit call passes no source line
  EXPECT_EQ(engine_calls(kAnimationStart), (std::vector<std::vector<std::uint32_t>>{
                                               {kSkater, 14, 0, none, none},
                                               {kSkater, 15, 3, none, none},
                                               {kSkater, 16, 3, 9, none},
                                               {kSkater, 8, 0, 26, 19},
                                               {kSkater, 2, 0, none, none}}));
  EXPECT_EQ(field(0x108), 0x10000u);
}

TEST_F(SkaterStateTest, CyclingReadsTheFrameCountFromTheModelAndReportsAnIdPastTheTable) {
  constexpr std::uint32_t kTable = 0x340000;
  set_byte(0x1F, 2);
  // Model records are 68 bytes long and hold the address of their animation table at +16. The byte
  // at 0x1F picks the record, 2 here.
  put_u32(0x56D434 + 68 * 2 + 16, kTable);
  put_u32(kTable, 4);             // four animations
  // Entries of 8 bytes follow an 8-byte header, and the first byte of an entry is its frame count.
  a.put<std::uint8_t>(kTable + 8 + 8 * 3, 12);
  // With four animations the valid ids are 0 to 3, so this entry lies just past the table and is
  // there to show what the routine reads after its report.
  a.put<std::uint8_t>(kTable + 8 + 8 * 4, 40);
  set_half(0xF4, 7);
  set_half(0x104, 9);
  set_byte(0x107, 1);
  call_member(kAnimationCycle, kSkater, 3, 0xFF);
  EXPECT_EQ(half(0xF6), 3);
  EXPECT_EQ(a.get<std::uint8_t>(kSkater + 0x106), 12);
  // The byte 0xFF is the direction -1 when read with its sign.
  EXPECT_EQ(a.get<std::int8_t>(kSkater + 0x100), -1);
  EXPECT_EQ(a.get<std::uint8_t>(kSkater + 0xF8), 1);
  // The frame and the bytes beside it were given nonzero values above, so this shows that a new
  // cycle begins from zero.
  EXPECT_EQ(half(0xF4) | half(0x104) | a.get<std::uint8_t>(kSkater + 0x107), 0);
  EXPECT_TRUE(assertions().empty());
  call_member(kAnimationCycle, kSkater, 4, 1);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x535BA4});
  EXPECT_EQ(a.get<std::uint8_t>(kSkater + 0x106), 40);  // read anyway
}

TEST_F(SkaterStateTest, PingPongRunsBackAndForthOnTheClockWithTheDividendsSign) {
  struct Case {
    std::int32_t clock, low, high, rate, frame;
  };
  // The clock is divided by 60 / rate, then taken modulo twice the span. For 10 to 20 at rate 60,
  // 25 leaves 5 and gives 15 going up; 35 leaves 15 and gives 15 coming down. At rate 30 a clock
  // of 50 counts as 25. The remainder keeps the sign of the clock, so -25 leaves -5 and gives 5,
  // below the low end.
  const Case cases[] = {{25, 10, 20, 60, 15}, {35, 10, 20, 60, 15}, {0, 10, 20, 60, 10},  {10, 10, 20, 60, 20},
                        {-5, 10, 20, 60, 5},  {-25, 10, 20, 60, 5}, {50, 10, 20, 30, 15}, {-45, 10, 20, 60, 5}};
  for (const Case& c : cases) {
    put_u32(kClock, static_cast<std::uint32_t>(c.clock));
    EXPECT_EQ(static_cast<std::int32_t>(call(kPingPong, c.low, c.high, c.rate)), c.frame)
        << c.clock << " " << c.low << ".." << c.high << " at " << c.rate;
  }
  put_u32(kClock, 100);
  // Three ways to a zero divisor: a rate of 0, a rate of 61 because 60 / 61 is 0, and equal ends
  // because the period is then 0.
  for (const auto& [low, high, rate] : std::vector<std::array<std::int32_t, 3>>{{10, 20, 0}, {10, 20, 61}, {5, 5, 60}}) {
    EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().ping_pong(low, high, rate); }),
              "division fault in Animation_PingPong");
  }
  // The most negative 32-bit number has no positive counterpart, so this quotient overflows and
  // must be reported as a fault too.
  put_u32(kClock, 0x80000000u);  // a rate of -60 divides the clock by -1
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().ping_pong(10, 20, -60); }),
            "division fault in Animation_PingPong");
}

TEST_F(SkaterStateTest, SavedPoseTrickBufferAndPanelNumber) {
  // Eleven saved words: eight go back to the matrix and the last three to the position at offset
  // 8.
  for (std::uint32_t i = 0; i < 11; ++i) set(0x30C8 + 4 * i, 100 + i);
  call_member(kRestorePose, kSkater);
  for (std::uint32_t i = 0; i < 8; ++i) EXPECT_EQ(field(kMatrix + 4 * i), 100 + i);
  EXPECT_EQ(vector(kSkater + 8), (std::array<std::int32_t, 3>{108, 109, 110}));
  set(0x2E80, 3);
  call_member(kResetBuffers, kSkater);
  EXPECT_EQ(field(0x2E80), 0u);
  call_member(kSetPanelNumber, kSkater, 1);
  // The engine call takes the number first and the skater second, the reverse of the member call.
  EXPECT_EQ(engine_calls(0x48D660), (std::vector<std::vector<std::uint32_t>>{{1, kSkater}}));
}

TEST_F(SkaterStateTest, TheBasisAndTheMatrixCopyIntoEachOther) {
  // One entry from each column, with -1 and -32768 among them, so that a load without sign
  // extension would show.
  set_half(entry(0, 2), -1);
  set_half(entry(1, 0), 4096);
  set_half(entry(2, 1), -32768);
  call_member(kFru, kSkater);
  EXPECT_EQ(ifield(kForward), -1);
  EXPECT_EQ(ifield(kRight + 4), 4096);
  EXPECT_EQ(ifield(kUp + 8), -32768);
  set(kForward + 8, 70000);
  call_member(kPublish, kSkater);
  EXPECT_EQ(half(entry(2, 2)), 4464);
  EXPECT_EQ(half(entry(0, 2)), -1);
}

TEST_F(SkaterStateTest, TheSidewaysBasisIsRebuiltUprightAroundForward) {
  set_vector(kSkater + kForward, {0, 0, 4096});
  // A deliberately useless up vector: the result follows from forward alone, and upright here
  // means up along negative y.
  set_vector(kSkater + kUp, {1, 2, 3});
  call_member(kRebuild, kSkater);
  EXPECT_EQ(vector(kSkater + kRight), (std::array<std::int32_t, 3>{4096, 0, 0}));
  EXPECT_EQ(vector(kSkater + kUp), (std::array<std::int32_t, 3>{0, -4096, 0}));
  EXPECT_EQ(half(entry(0, 0)), 4096);
  EXPECT_EQ(half(entry(1, 1)), -4096);
}

TEST_F(SkaterStateTest, NormalisingHalvesLargeVectorsAndTurnsZeroIntoUnitX) {
  struct Case {
    std::array<std::int32_t, 3> in, out;
  };
  // (0, 3, 4) has length 5, so 3 * 4096 / 5 = 2457.6 and 4 * 4096 / 5 = 3276.8, both cut off
  // rather than rounded. A zero vector has no direction and becomes unit x, which also avoids a
  // division by zero.
  const Case cases[] = {{{0, 3, 4}, {0, 2457, 3276}},
                        {{0, 0, 0}, {4096, 0, 0}},
                        {{100000, 0, 0}, {4096, 0, 0}},
                        {{-8192, 0, 0}, {-4096, 0, 0}},
                        {{0, -1, 0}, {0, -4096, 0}}};
  for (const Case& c : cases) {
    set_vector(kScratch, c.in);
    kit().normalize_fixed12(kScratch);
    EXPECT_EQ(vector(kScratch), c.out) << c.in[0] << " " << c.in[1] << " " << c.in[2];
  }
  set_vector(kScratch, {1, -2, 3});
  // The source comes first and the destination second. The 16 bytes between them leave room for a
  // whole 12-byte vector.
  kit().negate_vector(kScratch, kScratch + 16);
  EXPECT_EQ(vector(kScratch + 16), (std::array<std::int32_t, 3>{-1, 2, -3}));
}

TEST_F(SkaterStateTest, PlaneRoutinesRemoveTheNormalAndKeepTheLength) {
  set_vector(kScratch, {4096, 4096, 0});
  // The normal is packed as 16-bit parts in two words: the low half of the first is x, the high
  // half is y, here 0xF000 or -4096, and the second word starts with z. The vector is changed in
  // place.
  call(kRemoveNormal, kScratch, 0xF0000000u, 0u);  // the normal (0, -4096, 0)
  EXPECT_EQ(vector(kScratch), (std::array<std::int32_t, 3>{4096, 0, 0}));
  // The projection of (8192, 8192, 0): length 45 units of 256, back onto (8192, 0, 0).
  set_vector(kScratch, {8192, 8192, 0});
  // This routine takes the address of the packed normal, not its words, and writes to a separate
  // output.
  put_u32(kScratch + 32, 0xF0000000u);
  put_u32(kScratch + 36, 0);
  // In units of 256 the vector is (32, 32, 0), whose length is 45 after the fraction is dropped.
  // The projection along x is stretched to that length: 45 * 256 = 11520.
  call(kProject, kScratch, kScratch + 32, kScratch + 16);
  EXPECT_EQ(vector(kScratch + 16), (std::array<std::int32_t, 3>{11520, 0, 0}));
  // A projection below 256 keeps its projected length.
  set_vector(kScratch, {100, 100, 0});
  call(kProject, kScratch, kScratch + 32, kScratch + 16);
  EXPECT_EQ(vector(kScratch + 16), (std::array<std::int32_t, 3>{100, 0, 0}));
}

TEST_F(SkaterStateTest, WholeUnitLengthsTakeTheFloorOfEachComponent) {
  struct Case {
    std::array<std::int32_t, 3> v;
    std::int32_t length;
  };
  // Components are shifted down by 12 before the length is taken, and the shift rounds towards
  // minus infinity. So 4095 counts as 0, yet -1 counts as -1 and gives a length of 1.
  const Case cases[] = {{{4095, 0, 0}, 0}, {{4096, 0, 0}, 1}, {{-4096, 0, 0}, 1}, {{-1, 0, 0}, 1},
                        {{3 << 12, 4 << 12, 0}, 5}};
  for (const Case& c : cases) {
    set_vector(kScratch, c.v);
    EXPECT_EQ(kit().vector_length(kScratch), c.length) << c.v[0];
  }
  // Both components are below one whole unit, so the length is 0 and the output is the zero
  // vector. The destination comes first in this call.
  set_vector(kScratch, {4095, 100, 0});
  kit().unit_vector(kScratch + 16, kScratch);
  EXPECT_EQ(vector(kScratch + 16), (std::array<std::int32_t, 3>{0, 0, 0}));
  set_vector(kScratch, {3 << 12, 4 << 12, 0});
  kit().unit_vector(kScratch + 16, kScratch);
  EXPECT_EQ(vector(kScratch + 16), (std::array<std::int32_t, 3>{2457, 3276, 0}));
  kit().vector_normalize(kScratch);
  EXPECT_EQ(vector(kScratch), (std::array<std::int32_t, 3>{2457, 3276, 0}));
  // In place, a vector shorter than one whole unit is left as it was, unlike unit_vector, which
  // returns zero for it.
  set_vector(kScratch, {4095, 7, 0});
  kit().vector_normalize(kScratch);
  EXPECT_EQ(vector(kScratch), (std::array<std::int32_t, 3>{4095, 7, 0}));
}

TEST_F(SkaterStateTest, TheRecordViewWidensWithoutSignAndWritesOnlyTheLowBytes) {
  const runtime::guest::RuntimeGameplaySkaterView view(a.memory, kSkater);
  set_byte(0x31A1, 0xC0);
  set_byte(0x31A2, 0x7F);
  EXPECT_EQ(view.field_31a1(), 0xC0u);
  EXPECT_EQ(view.field_31a2(), 0x7Fu);
  set(0xF4, 0xAAAAAAAA);
  view.set_field_f4(0x12345678);
  // The setter writes 16 bits, so the upper half of the word keeps its filler. A 32-bit write
  // would destroy the fields that follow.
  EXPECT_EQ(field(0xF4), 0xAAAA5678u);
  EXPECT_EQ(view.field_f4(), 0x5678u);
  view.set_field_2dd4(-2);
  EXPECT_EQ(view.field_2dd4(), 0xFFFFFFFEu);
  set(0x30B8, 4);
  EXPECT_EQ(view.physics_state(), 4u);
  view.set_field_101(0x1FF);
  EXPECT_EQ(view.field_101(), 0xFFu);
  // The neighbouring byte stays zero although the value passed was 0x1FF.
  EXPECT_EQ(a.get<std::uint8_t>(kSkater + 0x102), 0);
  // Offset 0x3034 from 0x30F000 is 0x312034, inside the refused range, so both the write and the
  // read must raise the memory fault.
  a.refuse(0x310000, 0x320000);
  const runtime::guest::RuntimeGameplaySkaterView outside(a.memory, 0x30F000);
  EXPECT_THROW(outside.set_field_3034(1), runtime::MemoryFault);
  EXPECT_THROW(static_cast<void>(outside.field_3034()), runtime::MemoryFault);
}

TEST_F(SkaterStateTest, MethodCallsPutTheObjectFirstAndEngineAnswersNeedAScriptedRun) {
  // The transition's address is used here as a call out to the engine: the object is placed before
  // the listed arguments and the call is recorded.
  kit().thiscall(kStateTransition, kSkater, {0, 11297});
  EXPECT_EQ(engine_calls(kStateTransition), (std::vector<std::vector<std::uint32_t>>{{kSkater, 0, 11297}}));
  answer(0x4BE450, 77);
  EXPECT_EQ(kit().thiscall_value(0x4BE450, kSkater), 77u);
  // The planted answer of 77 serves thiscall_value but not engine_answer, which faults in a live
  // run even when given a default.
  EXPECT_EQ(fault_text<runtime::ServiceFault>([&] { kit().bridge.engine_answer(0x4BE450, {kSkater}, 5); }),
            "engine_004be450: engine_answer has no live form yet");
  replay();
  // In a scripted run with nothing queued the default 5 comes back; once 9 is queued it takes
  // precedence.
  EXPECT_EQ(kit().bridge.engine_answer(0x4BE450, {kSkater}, 5), 5u);
  a.services.scripted["engine_004be450"].push_back(9);
  EXPECT_EQ(kit().bridge.engine_answer(0x4BE450, {kSkater}, 5), 9u);
}

}  // namespace
}  // namespace plankrun::testing
