// Emitters: the flying debris chunks of a shattered face. Each is thrown
// away from the centre of the broken face and along its normal with a random
// upward kick, tumbles about one axis, falls under gravity, dies after a
// random lifetime and in half the cases drags a grey smoke trail, which it
// owns and deletes with itself.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bitkit/ribbon_layout.h"
#include "runtime/bitkit/shatter_layout.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

// Scratch words of the velocity.
constexpr std::uint32_t kDirection = 0x7FF01800;  // 3 x i32
constexpr std::uint32_t kLength = 0x7FF01810;
constexpr std::uint32_t kSpeed = 0x7FF01814;
constexpr std::uint32_t kOutward = 0x7FF01820;    // 3 x i32
constexpr std::uint32_t kAlongNormal = 0x7FF01830;  // 3 x i32
constexpr std::uint32_t kDoubling = 0x7FF01840;   // shift word

constexpr std::uint32_t kSpinChoices = 2, kSpinRange = 160, kSpinBase = 80;
constexpr std::uint32_t kLifeRange = 30, kLifeBase = 45;
constexpr std::uint32_t kSpeedRange = 48, kNormalRange = 45, kKickRange = 175, kDoubleChance = 20;
constexpr std::uint32_t kGravity = 20500;

constexpr std::int32_t kTrailLinks = 4, kTrailGrey = 128;
constexpr std::uint32_t kTrailScale = 1200, kTrailTint = 32;

}  // namespace

// 0x4ADD10 Emitter_Construct
// Draws, in order: the spin axis, the spin rate, the life, the velocity's
// draws, then whether a trail follows. The last word is not used.
std::uint32_t BitKit::emitter_construct(std::uint32_t bit, std::uint32_t c0, std::uint32_t c1, std::uint32_t c2,
                                        std::uint32_t centre, std::uint32_t) {
  auto& memory = bridge.memory;
  chunk_construct(bit, c0, c1, c2);
  for (std::uint32_t i = 0; i < 3; ++i) views::set_half_at(memory, bit + shatter::kSpinRates + 2 * i, 0);
  views::set_word_at(memory, bit + bit::kVtable, shatter::kEmitterVtable);
  const std::uint32_t about_x = rnd(kSpinChoices);
  const std::uint32_t rate = (rnd(kSpinRange) + kSpinBase) & 0xFFFFu;
  views::set_half_at(memory, bit + shatter::kSpinRates + (about_x != 0 ? 0 : 2), rate);
  views::set_half_at(memory, bit + bit::kLife, (rnd(kLifeRange) + kLifeBase) & 0xFFFFu);
  emitter_set_velocity(bit, centre);
  chunk_world_coords(bit);
  if (rnd(2) == 0) return bit;
  const std::uint32_t trail = bit_new(ribbon::kSmokeTrailSize);
  views::set_word_at(memory, bit + shatter::kTrail, trail);
  if (trail == 0) return bit;
  smoke_trail_construct(trail, bit + bit::kPos, kTrailLinks, kTrailGrey, kTrailGrey, kTrailGrey);
  views::set_byte_at(memory, trail + bit::kOwned, 1);
  ribbon_set_scale(trail, kTrailScale);
  ribbon_set_tint(trail, kTrailTint, kTrailTint, kTrailTint);
  return bit;
}

// 0x4ADEE0 Emitter_SetVelocity
// Outward from the face centre at a random speed (none, and the chunk dies,
// when it stands on the centre), along the face normal, kicked upward, now
// and then doubled, and never downward. Draws: the speed (only off the
// centre), the normal part, the kick, the doubling.
void BitKit::emitter_set_velocity(std::uint32_t bit, std::uint32_t position) {
  auto& memory = bridge.memory;
  const std::uint32_t vel = bit + bit::kVel;
  set_pos(bit, position);
  core.vector_subtract_out(kDirection, position, shatter::kCentre);
  const std::int32_t length = core.vector_length(kDirection);
  views::set_word_at(memory, kLength, static_cast<std::uint32_t>(length));
  if (length == 0) {
    die(bit);
  } else {
    views::set_word_at(memory, kSpeed, rnd(kSpeedRange));
    core.scalar_mul_out(kOutward, kSpeed, kDirection);
    core.vector_div_out(vel, kOutward, kLength);
  }
  const std::uint32_t along = rnd(kNormalRange);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const auto n = static_cast<std::uint32_t>(static_cast<std::int32_t>(views::short_at(memory, shatter::kNormal + 2 * i)));
    views::set_word_at(memory, kAlongNormal + 4 * i, along * n);
  }
  vec3_add(vel, kAlongNormal);
  views::set_word_at(memory, vel + 4, views::word_at(memory, vel + 4) - (rnd(kKickRange) << 12));
  if (rnd(kDoubleChance) == 0) {
    views::set_word_at(memory, kDoubling, 1);
    core.vector_shift_left_out(vel, vel, kDoubling);
  }
  if (views::int_at(memory, vel + 4) > 0) views::set_word_at(memory, vel + 4, 0);
  const std::uint32_t trail = views::word_at(memory, bit + shatter::kTrail);
  if (trail != 0) ribbon_set_pos(trail, bit + bit::kPos);
}

// 0x4AE020 Emitter_Move
// A chunk whose life has run out still moves, turns and drags its trail in
// this move, then dies.
void BitKit::emitter_move(std::uint32_t bit) {
  auto& memory = bridge.memory;
  vec3_add(bit + bit::kPos, bit + bit::kVel);
  views::set_word_at(memory, bit + bit::kVel + 4, views::word_at(memory, bit + bit::kVel + 4) + kGravity);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t angle = bit + shatter::kChunkAngles + 2 * i;
    views::set_half_at(memory, angle,
                       (views::half_at(memory, angle) + views::half_at(memory, bit + shatter::kSpinRates + 2 * i)) &
                           0xFFFFu);
  }
  const std::uint32_t trail = views::word_at(memory, bit + shatter::kTrail);
  if (trail != 0) ribbon_set_pos(trail, bit + bit::kPos);
  chunk_world_coords(bit);
  const std::uint32_t life = views::half_at(memory, bit + bit::kLife);
  if (life == 0) {
    die(bit);
  } else {
    views::set_half_at(memory, bit + bit::kLife, (life - 1) & 0xFFFFu);
  }
}

// 0x4ADE60 Emitter_ScalarDelete
std::uint32_t BitKit::emitter_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  emitter_destruct(bit);
  if ((flags & 1) != 0) bit_delete(bit);
  return bit;
}

// 0x4ADE80 Emitter_Destruct: the trail is destroyed and freed at once.
void BitKit::emitter_destruct(std::uint32_t bit) {
  views::set_word_at(bridge.memory, bit + bit::kVtable, shatter::kEmitterVtable);
  const std::uint32_t trail = views::word_at(bridge.memory, bit + shatter::kTrail);
  if (trail != 0) bridge.virtual_call(trail, kScalarDeleteSlot, {1});
  chunk_destruct(bit);
}

}  // namespace plankrun::runtime::bitkit
