// Fragments: small tinted sprites thrown out of a point, sideways in any
// direction and always upward, then pulled down by gravity and slowed by
// drag. A fragment plays its animation once, holds the last frame and dies
// after a random lifetime; it has no ground and falls through the floor.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bitkit/sprite_layout.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

inline constexpr BitClass kFragClass{0x51845C, 0, &kFlatClass, nullptr};

constexpr std::uint32_t kFragDampShift = 3;

}  // namespace

// 0x406780 CFrag_Construct
// With s the spread, x and z are drawn in -s..s whole units and y in
// -(s - 1)..0 (up), in the order x, y, z; the life is drawn last.
std::uint32_t BitKit::frag_construct(std::uint32_t bit, std::uint32_t position, std::uint32_t r, std::uint32_t g,
                                     std::uint32_t b, std::uint32_t anim_index, std::uint32_t scale,
                                     std::uint32_t semi_transparent, std::int32_t spread, std::int32_t gravity,
                                     std::uint32_t life_range) {
  auto& memory = bridge.memory;
  construct_as(bit, kFragClass);
  set_pos(bit, position);
  set_anim(bit, anim_index);
  if (semi_transparent != 0) set_semi_transparent(bit);
  set_tint(bit, r, g, b);
  set_scale(bit, scale);
  const auto s = static_cast<std::uint32_t>(spread);
  const std::uint32_t vx = (rnd(2 * s + 1) - s) << 12;
  const std::uint32_t vy = 0u - (rnd(s) << 12);
  const std::uint32_t vz = (rnd(2 * s + 1) - s) << 12;
  views::set_word_at(memory, bit + bit::kVel, vx);
  views::set_word_at(memory, bit + bit::kVel + 4, vy);
  views::set_word_at(memory, bit + bit::kVel + 8, vz);
  views::set_word_at(memory, bit + bit::kAccel + 4, static_cast<std::uint32_t>(gravity));
  for (std::uint32_t i = 0; i < 3; ++i) views::set_byte_at(memory, bit + bit::kDampShift + i, kFragDampShift);
  views::set_half_at(memory, bit + bit::kLife, rnd(life_range) & 0xFFFFu);
  return bit;
}

// 0x406870 CFrag_ScalarDelete
std::uint32_t BitKit::frag_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kFragClass);
}

// 0x406890 CFrag_Destruct
void BitKit::frag_destruct(std::uint32_t bit) { destruct_as(bit, kFragClass); }

// 0x4068A0 CFrag_Move
// The position moves by the old velocity; the velocity takes gravity and
// then loses its damping share; the animation steps one frame a move up to
// its last frame.
void BitKit::frag_move(std::uint32_t bit) {
  auto& memory = bridge.memory;
  vec3_add(bit + bit::kPos, bit + bit::kVel);
  vec3_add(bit + bit::kVel, bit + bit::kAccel);
  vec3_decay_shift(bit + bit::kVel, bit + bit::kDampShift);

  const auto count = static_cast<std::int32_t>(views::byte_at(memory, bit + sprite::kFrameCount));
  std::int32_t frame = static_cast<std::int8_t>((views::byte_at(memory, bit + sprite::kFrame) + 1) & 0xFFu);
  if (frame >= count) frame = count - 1;
  const auto index = static_cast<std::uint32_t>(frame);
  views::set_byte_at(memory, bit + sprite::kFrame, index & 0xFFu);
  views::set_word_at(memory, bit + sprite::kFramePtr, views::word_at(memory, bit + sprite::kAnim) + 8 * index);
  age_one_frame(bit);
}

}  // namespace plankrun::runtime::bitkit
