// What lies beyond the skater itself: the sweep of the line it travelled this
// frame through the level's zones in trigger mode, which fires the command
// points it crossed, and the contact of the two skaters of a two-player game,
// which decides who of them bails.

#include "runtime/bridge/scalar_views.h"
#include "runtime/core/game_globals.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/worldkit/command_run.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

// The sweep direction: a retail static vector with its first-use guard bit.
constexpr std::uint32_t kSweepVector = 0x56B780;        // i32[3]
constexpr std::uint32_t kSweepGuard = 0x56B7E4;         // byte, bit 0
constexpr std::uint32_t kSweepDestructor = 0x49D890;    // the vector's retail destructor
constexpr std::uint32_t kAtExit = 0x500260;             // the exit list
constexpr std::uint32_t kUnitSweep = 0x7FF00E40;        // i32[3]
constexpr std::uint32_t kTriggerLine = 0x7FF00D00;      // SLineInfo
constexpr std::int32_t kBehind = 16;                    // units the line starts behind the move
constexpr std::uint32_t kTriggerMode = 1;               // query mask mode of a trigger sweep
constexpr std::uint32_t kResetCollisionFlags = 0x4C4B80;  // Trig_ResetCPCollisionFlags (player bit)
constexpr std::uint32_t kResetExecutedFlags = 0x4C4BA0;   // Trig_ResetCPExecutedFlags (player bit)
constexpr std::uint32_t kZoneBroadphase = 0x4660B0;       // M3D_ZoneCollisionBroadphase (line, 1)

constexpr std::uint32_t kOtherSkater = 0x29BC;          // u32: the other player's skater record
constexpr std::uint32_t kContact = 0x7FF00E00;          // i32[3]
constexpr std::uint32_t kNoOtherSkaterText = 0x536EC8;
constexpr std::int32_t kTouching = 59;                  // largest whole-unit distance of a contact

}  // namespace

// 0x49D740 CBrolk__CheckForTriggers
void SkaterKit::check_for_triggers(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const std::uint32_t guard = views::global_byte(memory, kSweepGuard);
  if ((guard & 1) == 0) {
    views::set_global_byte(memory, kSweepGuard, guard | 1);
    for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, kSweepVector + 4 * i, 0u);
    bridge.engine(kAtExit, {kSweepDestructor});
  }
  bool moved = false;
  for (std::uint32_t i = 0; i < 3; ++i) moved |= f.i32(kPosition + 4 * i) != f.i32(kOldPosition + 4 * i);
  if (!moved) return;

  subtract_triple(memory, kSweepVector, f.at(kPosition), f.at(kOldPosition));
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, kUnitSweep + 4 * i, 0u);
  unit_vector(kUnitSweep, kSweepVector);
  const guest::SLineInfoView line(memory, kTriggerLine);
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    const std::int32_t back = wrap_mul(kBehind, views::int_at(memory, kUnitSweep + 4 * axis));
    line.set_line_start(axis, wrap_sub(f.i32(kOldPosition + 4 * axis), back));
    line.set_line_end(axis, f.i32(kPosition + 4 * axis));
  }

  bridge.engine(calls::kInitCollisionQuery, {kTriggerLine});
  line.set_query_mask_mode(kTriggerMode);
  bridge.engine(kResetCollisionFlags, {f.u32(rec::kPlayerIndex) + 1});
  views::set_global_word(memory, worldkit::trigger_words::kTriggeringSkater, skater);
  bridge.engine(kZoneBroadphase, {kTriggerLine, 1});
  bridge.engine(kResetExecutedFlags, {f.u32(rec::kPlayerIndex) + 1});
  views::set_global_word(memory, worldkit::trigger_words::kTriggeringSkater, 0u);
}

// 0x49D2F0 Skater_CollideWithOtherPlayer
// From A's frame: B runs into A, or A into B from behind, or head-on (the
// slower of the two bails; B at equal speeds); nobody when they move apart.
void SkaterKit::collide_with_other_player(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields a(memory, skater);
  if (views::global_word(memory, core::globals::kSecondPlayer) == 0) return;
  if (a.u32(kOtherSkater) == 0) bridge.services.assert_failed(kNoOtherSkaterText);
  if (a.u32(rec::kBailFlag) != 0) return;
  const std::uint32_t other = a.u32(kOtherSkater);
  if (other == 0) return;
  const SkaterFields b(memory, other);
  if (b.u32(rec::kBailFlag) != 0) return;

  subtract_triple(memory, kContact, b.at(kPosition), a.at(kPosition));
  if (vector_length(kContact) > kTouching) return;
  subtract_triple(memory, kContact, b.at(kPosition), a.at(kOldPosition));
  vector_normalize(kContact);
  const std::int32_t towards = math.dot_q12(a.at(kVelocity), kContact);
  const std::int32_t coming = math.dot_q12(b.at(kVelocity), kContact);

  std::uint32_t victim = 0;
  if (towards > 0) {
    victim = coming > 0 || vector_length(b.at(kVelocity)) <= vector_length(a.at(kVelocity)) ? other : skater;
  } else if (coming <= 0) {
    victim = skater;
  }
  if (victim != 0) bail(victim, 0, 0);
}

}  // namespace plankrun::runtime::skaterkit
