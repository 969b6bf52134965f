/*
 * Checks what a line query's set-up derives from two end points: the box around them, the length
 * in whole units, the matrix that turns the line onto +z, the vertical flag, the cleared answer
 * fields and the generation number. Most tests prefill the record with garbage, run the set-up
 * alone and read the fields back. The generation is shared guest state that also stamps world
 * objects, so its wrap is tested against the object lists. The last test runs whole queries on a
 * line that cannot be measured.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/collision/collision_arena.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;

constexpr std::uint32_t kInit = 0x4624D0;
constexpr std::uint32_t kAdvance = 0x462490;
constexpr std::uint32_t kGeneration = 0x533AB4;
constexpr std::uint32_t kYaw = 0x567BB0;
constexpr std::uint32_t kRotationRegisters = 0x6A3E10;

class QuerySetup : public CollisionArena {
 protected:
  // Runs the set-up over a record whose answer fields hold garbage.
  void set_up(const Triple& start, const Triple& end) {
    // Offsets 0 to 23 hold the end points, which set_line fills. The rest starts as garbage, so a
    // field reads right only if the set-up wrote it.
    for (std::uint32_t offset = 24; offset < 144; offset += 4) put_u32(kLine + offset, 0xA5A5A5A5);
    set_line(start, end);
    call(kInit, kLine);
  }
  std::int32_t length() const { return a.i32(kLine + 68); }
  std::uint32_t vertical() const { return a.get<std::uint8_t>(kLine + 137); }
  V line_matrix() const { return a.i16s(kLine + 72, 9); }
};

TEST_F(QuerySetup, VerticalAndZeroLengthLinesSwapYAndZ) {
  struct Case {
    const char* what;
    Triple start, end;
    int length;
    std::uint32_t vertical;
    V matrix;
  };
  // Three rows of three, with 4096 as one. The third row is the line's direction: for a line
  // towards -y, (0, -4096, 0) times (0, -1, 0) gives +4096, which is +z.
  const V down = {4096, 0, 0, 0, 0, 4096, 0, -4096, 0};
  const V up = {4096, 0, 0, 0, 0, -4096, 0, 4096, 0};
  const Case cases[] = {
      {"towards -y", {q12(3), q12(10), q12(4)}, {q12(3), q12(-5), q12(4)}, 15, 0, down},
      {"towards +y", {q12(3), q12(-5), q12(4)}, {q12(3), q12(10), q12(4)}, 15, 1, up},
      {"zero length", {q12(3), q12(1), q12(4)}, {q12(3), q12(1), q12(4)}, 0, 1, up},
      // Differences of less than a unit count as none.
      {"sub-unit x and z", {0, 0, 0}, {4095, q12(7), 4095}, 7, 1, up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_up(c.start, c.end);
    EXPECT_EQ(length(), c.length);
    EXPECT_EQ(vertical(), c.vertical);
    EXPECT_EQ(line_matrix(), c.matrix);
    EXPECT_EQ(a.i16s(kRotationRegisters, 9), c.matrix);
    EXPECT_EQ(hit_body(), 0u);
    EXPECT_EQ(hit_face(), 0u);
    EXPECT_EQ(hit_model(), 0xFFFFFFFFu);
    EXPECT_EQ(hit_distance(), 0x7FFFFFFF);
    EXPECT_EQ(hit_parameter(), 0x7FFFFFFF);
    EXPECT_EQ(a.get<std::uint8_t>(kLine + 136), 0u);
    for (int axis = 0; axis < 3; ++axis) {
      // The box keeps raw coordinates: in the sub-unit case x runs from 0 to 4095, though that
      // difference counts as none for the length and the matrix.
      EXPECT_EQ(a.i32(kLine + 24 + 4 * axis), std::min(c.start[axis], c.end[axis]));
      EXPECT_EQ(a.i32(kLine + 36 + 4 * axis), std::max(c.start[axis], c.end[axis]));
    }
  }
}

TEST_F(QuerySetup, ALineAlongZGivesTheIdentity) {
  set_up({q12(1), q12(2), q12(3)}, {q12(1), q12(2), q12(40)});
  const V identity = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
  EXPECT_EQ(a.i16s(kYaw, 9), identity);
  EXPECT_EQ(line_matrix(), identity);
  EXPECT_EQ(length(), 37);
  EXPECT_EQ(vertical(), 0u);
}

TEST_F(QuerySetup, ASlopedLineIsYawThenPitchWithTruncatedSteps) {
  // The step (3, -12, 4) units: 13 units long; the yaw's sine 3/5 truncates
  // to 2457 and its cosine to 3276.
  set_up({q12(1), q12(20), q12(-2)}, {q12(4), q12(8), q12(2)});
  EXPECT_EQ(length(), 13);
  EXPECT_EQ(a.i16s(kYaw, 9), (V{3276, 0, -2457, 0, 4096, 0, 2457, 0, 3276}));
  // Each product is truncated too. The pitch has sine 12/13, giving 3780, and cosine 5/13, giving
  // 1575; the third row then starts with 1575 * 2457 / 4096 = 944, where exact arithmetic would
  // give 945.
  EXPECT_EQ(line_matrix(), (V{3276, 0, -2457, 2267, 1575, 3023, 944, -3780, 1259}));
  EXPECT_EQ(a.i16s(kRotationRegisters, 9), line_matrix());
  EXPECT_EQ(a.i32s(kLine + 24, 6), (V{q12(1), q12(8), q12(-2), q12(4), q12(20), q12(2)}));
}

TEST_F(QuerySetup, EachQueryTakesTheNextGeneration) {
  a.put<std::uint16_t>(kGeneration, 41);
  set_up({0, 0, 0}, {q12(5), 0, 0});
  EXPECT_EQ(a.get<std::uint16_t>(kGeneration), 42u);
  EXPECT_EQ(a.get<std::uint16_t>(kLine + 138), 42u);
}

TEST_F(QuerySetup, TheWrapToOneClearsTheStampsOfBothLists) {
  constexpr std::uint32_t kEnvironment = 0x640000, kLinked = 0x641000, kElsewhere = 0x642000;
  put_world_object(a, kEnvironment, {.stamp = 7, .next = kEnvironment + 0x200});
  put_world_object(a, kEnvironment + 0x200, {.stamp = 9});
  put_world_object(a, kLinked, {.stamp = 11});
  put_world_object(a, kElsewhere, {.stamp = 13});
  put_u32(0x56DB28, kEnvironment);
  put_u32(0x56AF40, kLinked);

  // The counter steps from 0xFFFF to 1 and skips 0, so a cleared stamp cannot equal the new
  // generation. The object at kElsewhere is on neither list and keeps its 13.
  a.put<std::uint16_t>(kGeneration, 0xFFFF);
  call(kAdvance);
  EXPECT_EQ(a.get<std::uint16_t>(kGeneration), 1u);
  EXPECT_EQ(a.i16(kEnvironment + 6), 0);
  EXPECT_EQ(a.i16(kEnvironment + 0x206), 0);
  EXPECT_EQ(a.i16(kLinked + 6), 0);
  EXPECT_EQ(a.i16(kElsewhere + 6), 13);

  // Any other step leaves the stamps.
  a.put<std::int16_t>(kLinked + 6, 5);
  call(kAdvance);
  EXPECT_EQ(a.get<std::uint16_t>(kGeneration), 2u);
  EXPECT_EQ(a.i16(kLinked + 6), 5);
}

TEST_F(QuerySetup, ALineTooLongToMeasureHasNoLengthAndHitsNothing) {
  lay_one_cell_world(a);
  // 32767 units along x and z and up: the squared length passes 2^31.
  ::testing::internal::CaptureStderr();
  // Two axes of 32767 give 2147352578, still just under 2^31; the third is what takes the sum past
  // it. The second, identical query is there to show that the report is not repeated.
  query({q12(-16383), q12(16383), q12(-16383)}, {q12(16384), q12(-16384), q12(16384)});
  query({q12(-16383), q12(16383), q12(-16383)}, {q12(16384), q12(-16384), q12(16384)});
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(length(), 0);
  EXPECT_EQ(hit_body(), 0u);
  EXPECT_TRUE(calls_to(0x462A20).empty());
  // Reported once per process.
  EXPECT_EQ(log.find("collision: a line query too long to measure"), 0u) << log;
  EXPECT_EQ(log.find("collision:", 1), std::string::npos) << log;
}

}  // namespace
}  // namespace plankrun::testing
