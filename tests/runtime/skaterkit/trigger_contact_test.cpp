// The trigger check by retail address (the sweep's one-time registration,
// the line 16 units behind the move, the player bits and the triggering
// skater around the sweep) and the contact of two skaters (who bails).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/runtime/skaterkit/contact_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;

constexpr std::uint32_t kCheckForTriggers = 0x49D740, kCollide = 0x49D2F0;
constexpr std::uint32_t kAtExit = 0x500260, kDestructor = 0x49D890;
constexpr std::uint32_t kInit = 0x4624D0, kBroadphase = 0x4660B0;
constexpr std::uint32_t kResetCollision = 0x4C4B80, kResetExecuted = 0x4C4BA0;
constexpr std::uint32_t kTriggerLine = 0x7FF00D00, kSweep = 0x56B780, kGuard = 0x56B7E4;
constexpr std::uint32_t kTriggering = 0x56A954, kSecondPlayer = 0x56A85C;
constexpr std::uint32_t kPosition = 0x8, kOld = 0xBC, kVelocity = 0x4C, kPlayer = 0x2CC4;
constexpr std::uint32_t kBailFlag = 0x2F64, kOtherWord = 0x29BC;
constexpr std::int32_t kUnit = 4096;

// Both values are captured inside the broadphase call, because the triggering word is 0 again once
// the check returns. The starting values 0xDEAD and -1 match no expected result, so a sweep that
// never ran fails the comparison.
struct TriggerCheck : ContactFixture {
  TriggerCheck() {
    auto before = a.host.during;
    a.host.during = [this, before](const SeenCall& call) {
      if (before) before(call);
      if (call.name == engine(kBroadphase)) {
        triggering_during_sweep = u32(kTriggering);
        mask_during_sweep = a.get<std::uint8_t>(kTriggerLine + 136);
      }
    };
  }
  std::uint32_t triggering_during_sweep = 0xDEAD;
  int mask_during_sweep = -1;
};

TEST_F(TriggerCheck, AnUnmovedSkaterRegistersTheSweepOnceAndTouchesNoFlags) {
  put_u32(kSweep, 77);
  // The guard starts with another bit set: 0x80 must become 0x81, so the registration sets bit 0
  // and keeps the rest. The 77 in the sweep vector lets the zeros below prove a write.
  a.put<std::uint8_t>(kGuard, 0x80);
  set_vector(kSkater + kPosition, {5, 6, 7});
  set_vector(kSkater + kOld, {5, 6, 7});
  method(kCheckForTriggers, kSkater);
  EXPECT_EQ(a.get<std::uint8_t>(kGuard), 0x81);
  EXPECT_EQ(vector(kSweep), (Triple{0, 0, 0}));
  EXPECT_EQ(engine_sequence(), (decltype(engine_sequence()){{engine(kAtExit), {kDestructor}}}));
  forget_calls();
  method(kCheckForTriggers, kSkater);
  EXPECT_TRUE(call_names().empty());  // no second registration, no sweep
}

TEST_F(TriggerCheck, TheLineStartsSixteenUnitsBehindTheMoveAndRunsInTriggerMode) {
  struct Case {
    std::uint32_t player;
    Triple old_position, position, start;
  };
  // The start is the old position moved 16 units against the direction of the move. In the first
  // case the move is +10 units in x, so 10 - 16 = -6. In the second it is -4 units in z, so 3 + 16
  // = 19.
  const Case cases[] = {
      {0, {10 * kUnit, 2 * kUnit, 0}, {20 * kUnit, 2 * kUnit, 0}, {-6 * kUnit, 2 * kUnit, 0}},
      {1, {0, 0, 3 * kUnit}, {0, 0, -kUnit}, {0, 0, 19 * kUnit}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player);
    set(kPlayer, c.player);
    set_vector(kSkater + kOld, c.old_position);
    set_vector(kSkater + kPosition, c.position);
    forget_calls();
    method(kCheckForTriggers, kSkater);
    EXPECT_EQ(vector(kTriggerLine), c.start);
    EXPECT_EQ(vector(kTriggerLine + 12), c.position);
    EXPECT_EQ(vector(kSweep), (Triple{c.position[0] - c.old_position[0], c.position[1] - c.old_position[1],
                                      c.position[2] - c.old_position[2]}));
    // Player 0 gives 1 and player 1 gives 2, one bit each; the reset before the sweep and the one
    // after it take the same word.
    const Words bit{c.player + 1};
    const auto calls = engine_sequence();
    ASSERT_EQ(calls.size(), c.player == 0 ? 5u : 4u);  // the registration only on the first call
    // Counting back from the end lets both rounds check the same four calls, though the first log
    // has the registration in front.
    const std::size_t at = calls.size() - 4;
    EXPECT_EQ(calls[at], (std::pair{engine(kInit), Words{kTriggerLine}}));
    EXPECT_EQ(calls[at + 1], (std::pair{engine(kResetCollision), bit}));
    EXPECT_EQ(calls[at + 2], (std::pair{engine(kBroadphase), Words{kTriggerLine, 1}}));
    EXPECT_EQ(calls[at + 3], (std::pair{engine(kResetExecuted), bit}));
    EXPECT_EQ(triggering_during_sweep, kSkater);
    EXPECT_EQ(mask_during_sweep, 1);
    EXPECT_EQ(u32(kTriggering), 0u);
  }
}

struct PlayerContact : ContactFixture {
  PlayerContact() {
    put_u32(kSecondPlayer, kOther);
    set(kOtherWord, kOther);
  }
  // Both skaters stand on the x axis with A at the origin, so a positive speed carries A toward B
  // and a negative one carries B toward A. The bail flags are cleared here, so a test that wants
  // one set must write it after this call.
  void place(std::int32_t distance, std::int32_t a_speed, std::int32_t b_speed) {
    set_vector(kSkater + kPosition, {0, 0, 0});
    set_vector(kSkater + kOld, {-kUnit, 0, 0});
    set_vector(kSkater + kVelocity, {a_speed * kUnit, 0, 0});
    set_vector(kOther + kPosition, {distance * kUnit, 0, 0});
    set_vector(kOther + kVelocity, {b_speed * kUnit, 0, 0});
    put_u32(kSkater + kBailFlag, 0);
    put_u32(kOther + kBailFlag, 0);
  }
};

TEST_F(PlayerContact, DecidesWhoBailsFromTheApproach) {
  enum Bails { kNobody, kA, kB };
  struct Case {
    const char* what;
    std::int32_t distance, a_speed, b_speed;
    Bails bails;
  };
  // The slower skater falls: speeds 3 and -6 make A bail, 6 and -3 make B bail. At equal speeds, 5
  // and -5, it is B. A distance of 59 units is still a contact and 60 is not. Speeds -5 and 5
  // widen the gap, so nobody bails even at 10 units.
  const Case cases[] = {
      {"A into B from behind", 59, 8, 4, kB},
      {"60 units apart", 60, 8, 4, kNobody},
      {"head-on at equal speeds", 30, 5, -5, kB},
      {"head-on, B faster", 30, 3, -6, kA},
      {"head-on, A faster", 30, 6, -3, kB},
      {"moving apart", 10, -5, 5, kNobody},
      {"B into A", 10, 0, -5, kA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    place(c.distance, c.a_speed, c.b_speed);
    method(kCollide, kSkater);
    EXPECT_EQ(u32(kSkater + kBailFlag), c.bails == kA ? 1u : 0u);
    EXPECT_EQ(u32(kOther + kBailFlag), c.bails == kB ? 1u : 0u);
  }
}

TEST_F(PlayerContact, NoContactWithoutASecondPlayerOrWhileEitherBails) {
  // This placement makes A bail in the table above, so a flag of 0 shows that the contact was
  // refused.
  place(10, 0, -5);
  put_u32(kSecondPlayer, 0);
  method(kCollide, kSkater);
  EXPECT_EQ(u32(kSkater + kBailFlag), 0u);
  EXPECT_TRUE(call_names().empty());

  put_u32(kSecondPlayer, kOther);
  place(10, 0, -5);
  put_u32(kOther + kBailFlag, 1);
  method(kCollide, kSkater);
  EXPECT_EQ(u32(kSkater + kBailFlag), 0u);

  // A flagged second player without the other skater's record: reported, no contact.
  place(10, 0, -5);
  set(kOtherWord, 0);
  // Placing the skaters again has cleared B's flag from the step before, which leaves the empty
  // record word as the reason for the refusal.
  forget_calls();
  method(kCollide, kSkater);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x536EC8}));
  EXPECT_EQ(u32(kSkater + kBailFlag), 0u);
}

}  // namespace
}  // namespace plankrun::testing
