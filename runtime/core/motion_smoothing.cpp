/*
 * Shows moving objects part of the way between two game steps by writing blended positions and
 * angles straight into their records. For each object, interpolate blends the state in the
 * previous map with the one in memory, keeps the true state in actual, writes the blend and stores
 * what it reads back in shown. restore undoes this later, with the object's address as the key in
 * all three maps. It has to run before the next interpolate or game step, or the blended state
 * would be taken for the true one.
 */
#include "runtime/core/motion_smoothing.h"

#include <algorithm>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::framepacing {

namespace {

// A move of exactly this size on one axis is still blended; a larger one is shown at its end point
// at once, so a teleport does not sweep across the level.
constexpr std::int32_t kLargestSmoothedJump = 0x200000;

std::int32_t blend(std::int64_t previous, std::int64_t delta, std::uint32_t m, std::uint32_t d) {
  // The product is formed in 64 bits, and the division drops the fraction towards zero: from 100
  // with a delta of -7 at 1 of 2, the result is 97. The divisor must not be 0, which interpolate
  // ensures.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(previous + delta * m / d));
}

std::int32_t position(std::int32_t previous, std::int32_t current, std::uint32_t m, std::uint32_t d) {
  // Subtracting as unsigned lets the difference wrap instead of overflowing: from 0x7FFFFFFF to
  // 0x80000001 it is 2.
  const auto delta = static_cast<std::int32_t>(static_cast<std::uint32_t>(current) - static_cast<std::uint32_t>(previous));
  if (delta < -kLargestSmoothedJump || delta > kLargestSmoothedJump) return current;
  return blend(previous, delta, m, d);
}

// The shorter way about the 12-bit circle.
std::uint32_t angle(std::uint32_t previous, std::uint32_t current, std::uint32_t m, std::uint32_t d) {
  // From 4090 to 10 the difference is 16, not -4080, so halfway gives 4098, masked to 2. Exactly
  // half a turn, 2048, becomes -2048 and turns backwards.
  std::int32_t diff = static_cast<std::int32_t>((current - previous) & 0xFFF);
  if (diff >= 2048) diff -= 4096;
  return static_cast<std::uint32_t>(blend(previous, diff, m, d)) & 0xFFF;
}

}  // namespace

MotionState& motion_state() {
  static MotionState state;
  return state;
}

namespace motion {

MotionSnap capture(flat_memory::RetailMemory& memory, std::uint32_t object, bool flag) {
  MotionSnap snap;
  snap.x = guest::read_scalar<std::int32_t>(memory, object + 8);
  snap.y = guest::read_scalar<std::int32_t>(memory, object + 12);
  snap.z = guest::read_scalar<std::int32_t>(memory, object + 16);
  snap.rotation_a = guest::read_scalar<std::uint16_t>(memory, object + 20);
  snap.rotation_b = guest::read_scalar<std::uint16_t>(memory, object + 22);
  if (flag) snap.rotation_c = guest::read_scalar<std::uint16_t>(memory, object + 24);
  snap.flag = flag;
  return snap;
}

void write(flat_memory::RetailMemory& memory, std::uint32_t object, const MotionSnap& snap) {
  guest::write_scalar(memory, object + 8, snap.x);
  guest::write_scalar(memory, object + 12, snap.y);
  guest::write_scalar(memory, object + 16, snap.z);
  guest::write_scalar(memory, object + 20, static_cast<std::uint16_t>(snap.rotation_a));
  guest::write_scalar(memory, object + 22, static_cast<std::uint16_t>(snap.rotation_b));
  if (snap.flag) guest::write_scalar(memory, object + 24, static_cast<std::uint16_t>(snap.rotation_c));
}

void restore(MotionState& state, flat_memory::RetailMemory& memory, std::uint32_t object, bool flag) {
  const auto actual = state.actual.find(object);
  if (actual == state.actual.end() || actual->second.flag != flag) return;
  const auto shown = state.shown.find(object);
  if (shown == state.shown.end()) return;
  // A mismatch means something has changed the object since it was shown; that newer state is left
  // alone.
  if (capture(memory, object, flag) == shown->second) write(memory, object, actual->second);
}

bool interpolate(MotionState& state, flat_memory::RetailMemory& memory, std::uint32_t object, bool flag,
                 std::uint32_t progress, std::uint32_t interval) {
  const auto found = state.previous.find(object);
  // A differing flag means the stored state does not fit this kind of object, and an interval of 0
  // would divide by zero.
  if (found == state.previous.end() || found->second.flag != flag || interval == 0) return false;
  const MotionSnap& prev = found->second;
  const MotionSnap cur = capture(memory, object, flag);
  // Progress past the interval stops at the present state and never runs beyond it.
  const std::uint32_t m = std::min(progress, interval);
  MotionSnap drawn = cur;
  drawn.x = position(prev.x, cur.x, m, interval);
  drawn.y = position(prev.y, cur.y, m, interval);
  drawn.z = position(prev.z, cur.z, m, interval);
  drawn.rotation_a = angle(prev.rotation_a, cur.rotation_a, m, interval);
  drawn.rotation_b = angle(prev.rotation_b, cur.rotation_b, m, interval);
  drawn.rotation_c = flag ? angle(prev.rotation_c, cur.rotation_c, m, interval) : 0;
  state.actual.insert_or_assign(object, cur);
  write(memory, object, drawn);
  state.shown.insert_or_assign(object, capture(memory, object, flag));
  return true;
}

}  // namespace motion

}  // namespace plankrun::runtime::framepacing
