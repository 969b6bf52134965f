// Animated sprites in the world: the simple animation that plays at a fixed
// point once (and dies) or in a loop, and the motion blur that drifts by a
// constant velocity while it shrinks and fades, dying when it has shrunk to
// nothing or faded to black. The immortal motion blur never dies by itself:
// once shrunk or faded it only keeps drifting.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bitkit/sprite_layout.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

inline constexpr BitClass kSimpleAnimClass{0x518444, 0, &kFlatClass, nullptr};
inline constexpr BitClass kMotionBlurClass{0x51844C, 0, &kFlatClass, nullptr};
inline constexpr BitClass kImmortalClass{0x518454, 0, &kMotionBlurClass, nullptr};

// Fields of the simple animation beyond the flat bit.
constexpr std::uint32_t kDieAtEnd = 100;
constexpr std::uint32_t kEndFrame = 104;

// End frames with a meaning of their own.
constexpr std::int32_t kLastFrame = -1;  // at construction: the animation's last frame
constexpr std::int32_t kHoldLast = -2;   // in a loop: hold the last frame

}  // namespace

// 0x4063E0 CSimpleAnim_Construct (by name), 0x4064B0 CSimpleAnim_ConstructIndexed
std::uint32_t BitKit::simple_anim_construct(std::uint32_t bit, std::uint32_t position, std::uint32_t anim,
                                            std::uint32_t scale, std::uint32_t semi_transparent,
                                            std::uint32_t die_at_end, std::int32_t end_frame, bool indexed) {
  auto& memory = bridge.memory;
  construct_as(bit, kSimpleAnimClass);
  set_pos(bit, position);
  if (indexed) {
    set_anim(bit, anim);
  } else {
    set_anim_by_name(bit, anim);
  }
  set_scale(bit, scale);
  if (semi_transparent != 0) set_semi_transparent(bit);
  views::set_word_at(memory, bit + kDieAtEnd, die_at_end);
  if (end_frame == kLastFrame) end_frame = static_cast<std::int32_t>(views::byte_at(memory, bit + sprite::kFrameCount)) - 1;
  views::set_word_at(memory, bit + kEndFrame, static_cast<std::uint32_t>(end_frame));
  return bit;
}

std::uint32_t BitKit::simple_anim_construct_named(std::uint32_t bit, std::uint32_t position, std::uint32_t name,
                                                  std::uint32_t scale, std::uint32_t semi_transparent,
                                                  std::uint32_t die_at_end, std::int32_t end_frame) {
  return simple_anim_construct(bit, position, name, scale, semi_transparent, die_at_end, end_frame, false);
}

std::uint32_t BitKit::simple_anim_construct_indexed(std::uint32_t bit, std::uint32_t position, std::uint32_t index,
                                                    std::uint32_t scale, std::uint32_t semi_transparent,
                                                    std::uint32_t die_at_end, std::int32_t end_frame) {
  return simple_anim_construct(bit, position, index, scale, semi_transparent, die_at_end, end_frame, true);
}

// 0x406490 CSimpleAnim_ScalarDelete
std::uint32_t BitKit::simple_anim_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kSimpleAnimClass);
}

// 0x406560 CSimpleAnim_Destruct
void BitKit::simple_anim_destruct(std::uint32_t bit) { destruct_as(bit, kSimpleAnimClass); }

// 0x406570 CSimpleAnim_Move
// Played once, the bit dies on the move that brings its frame to the end
// frame or past it; in a loop, a frame carried past the last one starts the
// animation again, or holds the last frame when the end frame says so.
void BitKit::simple_anim_move(std::uint32_t bit) {
  auto& memory = bridge.memory;
  inc_frame(bit);
  const std::int32_t frame = static_cast<std::int8_t>(views::byte_at(memory, bit + sprite::kFrame));
  const auto count = static_cast<std::int32_t>(views::byte_at(memory, bit + sprite::kFrameCount));
  const std::int32_t end_frame = views::int_at(memory, bit + kEndFrame);
  if (views::word_at(memory, bit + kDieAtEnd) != 0) {
    if (frame >= end_frame) die(bit);
  } else if (frame >= count) {
    set_frame(bit, end_frame == kHoldLast ? count - 1 : 0);
  }
}

// 0x4065C0 CMotionBlur_Construct: always semi-transparent.
std::uint32_t BitKit::motion_blur_construct(std::uint32_t bit, std::uint32_t position, std::uint32_t velocity,
                                            std::uint32_t name, std::uint32_t scale, std::uint32_t shrink_rate,
                                            std::uint32_t fade_step) {
  auto& memory = bridge.memory;
  construct_as(bit, kMotionBlurClass);
  set_pos(bit, position);
  for (std::uint32_t i = 0; i < 3; ++i) {
    views::set_word_at(memory, bit + bit::kVel + 4 * i, views::word_at(memory, velocity + 4 * i));
  }
  set_anim_by_name(bit, name);
  set_semi_transparent(bit);
  views::set_half_at(memory, bit + sprite::kTransDecay, fade_step & 0xFFFFu);
  views::set_half_at(memory, bit + sprite::kShrinkRate, shrink_rate & 0xFFFFu);
  views::set_half_at(memory, bit + sprite::kScale, scale & 0xFFFFu);
  return bit;
}

// 0x406660 CMotionBlur_ScalarDelete
std::uint32_t BitKit::motion_blur_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kMotionBlurClass);
}

// 0x406680 CMotionBlur_Destruct
void BitKit::motion_blur_destruct(std::uint32_t bit) { destruct_as(bit, kMotionBlurClass); }

// 0x406690 CMotionBlur_Move, 0x406740 CMotionBlurImmortal_Move
// The blur drifts, then shrinks, fades and animates; once its scale or its
// colour is spent the mortal kind dies and the immortal one only drifts.
void BitKit::motion_blur_move(std::uint32_t bit, bool immortal) {
  const std::uint32_t die_flag = immortal ? 0 : 1;
  vec3_add(bit + bit::kPos, bit + bit::kVel);
  if (shrink(bit, die_flag) != 0) return;
  if (fade(bit, die_flag) != 0) return;
  inc_frame_with_wrap(bit);
}

void BitKit::mortal_blur_move(std::uint32_t bit) { motion_blur_move(bit, false); }

void BitKit::immortal_move(std::uint32_t bit) { motion_blur_move(bit, true); }

// 0x406710 CMotionBlurImmortal_ScalarDelete
std::uint32_t BitKit::immortal_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kImmortalClass);
}

// 0x406730 CMotionBlurImmortal_Destruct
void BitKit::immortal_destruct(std::uint32_t bit) { destruct_as(bit, kImmortalClass); }

}  // namespace plankrun::runtime::bitkit
