// Three small routines around the main physics: the hold a bail puts on the
// skater's own drive (with the bail animation sped up by recent presses),
// the nollie toggle of a grounded skater, and the object's three angles from
// its rotation matrix.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/trick_history.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

constexpr std::uint32_t kSlowdownDivisor = 0x2C10;      // i32
constexpr std::int32_t kPressWindow = 20;               // clock frames a press counts for
constexpr std::uint32_t kPressState = 1;                // press record byte: 1 pressed
constexpr std::uint32_t kPressStamp = 4;                // press record word: the clock time
constexpr std::int32_t kPressSpeed = 21845;             // a third of it per press: a ninth of normal speed
constexpr std::int32_t kNormalSpeed = 0x10000;
constexpr std::string_view kBlockedResetName = "Skater_BlockedPhysicsReset";

constexpr std::uint32_t kNollie = 0x31F4;               // u32
constexpr std::uint32_t kNollieWord = 0x31F0;           // u32
constexpr std::uint32_t kNollieTakeOff = 0x31F8;        // u32
constexpr std::uint32_t kSwitchTakeOff = 0x31FC;        // u32
constexpr std::uint32_t kHighSpeed = 0x2DD8;            // u32
constexpr std::uint32_t kNollieTrigger = 0x51;          // pad: trigger byte of button record 5
constexpr std::uint32_t kStanceFlipAnimation = 130;
constexpr std::uint32_t kNollieAnimation = 162, kFastNollieAnimation = 163;

constexpr std::uint32_t kMatrixAngles = 0x4657C0;       // M3D_MatrixAngles (out, matrix)
constexpr std::uint32_t kAngleScratch = 0x7FF00F00;     // i16[3]
constexpr std::uint32_t kAngles = 0x14;                 // i16[3] of the skater object
constexpr std::uint32_t kAngleBytes = 6;

bool on_ground(std::uint32_t state) { return state == 0 || state == 7; }

}  // namespace

// 0x49D8A0 Skater_BlockedPhysicsReset
void SkaterKit::blocked_physics_reset(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  if (f.u32(rec::kBailFlag) == 0) return;
  f.set32(kAcceleration, 0u);
  f.set32(kAcceleration + 8, 0u);
  f.set32(rec::kOllieArmed, 0u);
  f.set32(rec::kLaunchFlag, 0u);
  if ((f.u32(rec::kBailArgument) == 0 || f.u32(kPhysicsState) == 2) && f.i32(kVelocity + 4) < 0) {
    f.set32(kVelocity + 4, 0u);
  }
  if (const std::int32_t d = f.i32(kSlowdownDivisor); d != 0) {
    const std::int32_t step = views::global_int(memory, globals::kFrameStep);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::int32_t c = f.i32(kVelocity + 4 * i);
      f.set32(kVelocity + 4 * i, wrap_sub(c, wrap_mul(checked_divide(c, d, kBlockedResetName), step) >> 8));
    }
  }

  // Presses with distinct times in the last 20 clock frames, newest first,
  // never past the write index (at most 31 records).
  const std::uint32_t q =
      checked_table_index(f.u32(history::kWriteIndex), history::kSlots, "press history", kBlockedResetName);
  const std::uint32_t limit = views::global_word(memory, globals::kAnimationClock) - kPressWindow;
  std::uint32_t last = 0;
  std::int32_t count = 0;
  for (std::uint32_t i = history::previous_slot(q); i != q; i = history::previous_slot(i)) {
    const std::uint32_t entry = history::record_address(skater, i);
    const std::uint32_t t = views::word_at(memory, entry + kPressStamp);
    if (t <= limit) break;
    if (t != last && views::byte_at(memory, entry + kPressState) != 0) {
      last = t;
      ++count;
    }
  }
  f.set32(rec::kPlaybackSpeed, wrap_add(wrap_mul(count, kPressSpeed) / 3, kNormalSpeed));
}

// 0x49E570 Skater_UpdateNollieFlip
void SkaterKit::update_nollie_flip(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const std::uint32_t state = f.u32(kPhysicsState);
  if (state == f.u32(rec::kPreviousState) && on_ground(state)) {
    f.set32(kNollieTakeOff, 0u);
    f.set32(kSwitchTakeOff, 0u);
  }
  const std::uint32_t trigger = f.u32(rec::kPadRecord) + kNollieTrigger;
  if (on_ground(state) && f.u32(rec::kBailFlag) == 0 && f.u32(rec::kManual) == 0 &&
      f.i16(rec::kAnimationId) != static_cast<std::int32_t>(kStanceFlipAnimation)) {
    if (views::byte_at(memory, trigger) == 0) {
      views::set_byte_at(memory, trigger, 0);
      return;
    }
    f.set32(kNollie, f.u32(kNollie) ^ 1);
    animation_request_start(skater, f.u32(kHighSpeed) != 0 ? kFastNollieAnimation : kNollieAnimation);
    if (f.u32(kNollie) == 0) {
      const std::uint32_t frame = f.u16(rec::kAnimationFrame);
      f.set16(rec::kAnimationFrame, static_cast<std::uint32_t>(f.i8(rec::kAnimationEnd)));
      f.set8(rec::kAnimationEnd, frame);
      f.set8(rec::kAnimationStep, 0u - f.u8(rec::kAnimationStep));
      f.set32(kNollieWord, 0u);
    }
    views::set_byte_at(memory, trigger, 0);
    return;
  }
  f.set32(kNollie, 0u);
  f.set32(kNollieWord, 0u);
  views::set_byte_at(memory, trigger, 0);
}

// 0x49C8D0 Skater_UpdateOrientationAngles
// The angles of the matrix with its column 1 negated; the matrix is left as
// it was.
void SkaterKit::orientation_angles(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const auto negate_column = [&] {
    for (std::uint32_t row = 0; row < 3; ++row) {
      const std::uint32_t entry = rec::kRotationMatrix + 2 + 6 * row;
      f.set16(entry, 0u - f.u16(entry));
    }
  };
  negate_column();
  const std::string name = pcplatform::engine_service_name(kMatrixAngles);
  bridge.services.note(name, {kAngleScratch, f.at(rec::kRotationMatrix)}, {});
  if (replaying()) {
    std::vector<std::uint8_t> bytes;
    for (int word = 0; word < 2; ++word) {
      const std::uint32_t value = bridge.services.value(name, 0);
      for (std::uint32_t b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
    }
    bytes.resize(kAngleBytes);
    memory.write(kAngleScratch, bytes);
  }
  negate_column();
  for (std::uint32_t i = 0; i < 3; ++i) f.set16(kAngles + 2 * i, views::half_at(memory, kAngleScratch + 2 * i));
}

}  // namespace plankrun::runtime::skaterkit
