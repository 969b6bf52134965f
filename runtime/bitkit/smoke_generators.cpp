// Smoke generators: an invisible bit that stands at a world point for a
// number of frames and every frame releases a fixed number of rising smoke
// puffs there. Each puff is a motion blur of the smoke animation, tinted
// with the generator's colour, rising straight up at a random speed, with a
// random spin and starting size, fading as it goes. The puffs live on after
// the generator is gone.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bitkit/sprite_layout.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

inline constexpr BitClass kSmokeGeneratorClass{0x518498, 0, &kNonRenderedClass, nullptr};

// Fields of the generator beyond the base bit.
constexpr std::uint32_t kPuffsPerFrame = 60;  // i32
constexpr std::uint32_t kPuffRgb = 64;        // r, g, b bytes
constexpr std::uint32_t kRiseBase = 68;       // whole units
constexpr std::uint32_t kRiseRange = 72;
constexpr std::uint32_t kScaleBase = 76;
constexpr std::uint32_t kScaleRange = 80;

constexpr std::uint32_t kLifeZeroText = 0x5249F0;
constexpr std::uint32_t kSmokeAnimName = 0x524A10;
constexpr std::uint32_t kPuffVelocity = 0x7FF01500;  // scratch: 3 x i32
constexpr std::uint32_t kEndlessLife = 0xFFFF;

constexpr std::uint32_t kPuffSize = flat::kSize;
constexpr std::uint32_t kPuffDepthBias = 100;
constexpr std::uint32_t kPuffFadeStep = 10;
constexpr std::uint32_t kFullTurn = 4096;

}  // namespace

// 0x40AD30 CSmokeGenerator_Construct
// A life of 0 is reported and kept.
std::uint32_t BitKit::smoke_generator_construct(std::uint32_t bit, std::uint32_t point, std::uint32_t life,
                                                std::int32_t puffs_per_frame, std::uint32_t r, std::uint32_t g,
                                                std::uint32_t b, std::int32_t rise_base, std::uint32_t rise_range,
                                                std::int32_t scale_base, std::uint32_t scale_range) {
  auto& memory = bridge.memory;
  construct_as(bit, kSmokeGeneratorClass);
  if (life == 0) bridge.services.assert_failed(kLifeZeroText);
  set_pos(bit, point);
  views::set_word_at(memory, bit + kPuffsPerFrame, static_cast<std::uint32_t>(puffs_per_frame));
  views::set_byte_at(memory, bit + kPuffRgb, r & 0xFFu);
  views::set_byte_at(memory, bit + kPuffRgb + 2, b & 0xFFu);
  views::set_byte_at(memory, bit + kPuffRgb + 1, g & 0xFFu);
  views::set_word_at(memory, bit + kRiseBase, static_cast<std::uint32_t>(rise_base));
  views::set_word_at(memory, bit + kScaleBase, static_cast<std::uint32_t>(scale_base));
  views::set_half_at(memory, bit + bit::kLife, life & 0xFFFFu);
  views::set_word_at(memory, bit + kRiseRange, rise_range);
  views::set_word_at(memory, bit + kScaleRange, scale_range);
  return bit;
}

// 0x40AE20 CSmokeGenerator_ScalarDelete
std::uint32_t BitKit::smoke_generator_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kSmokeGeneratorClass);
}

// 0x40AE40 CSmokeGenerator_Destruct
void BitKit::smoke_generator_destruct(std::uint32_t bit) { destruct_as(bit, kSmokeGeneratorClass); }

// 0x40AE50 CSmokeGenerator_Move
// Each puff draws its rise, its scale and its angle, in that order. A puff
// the bit heap cannot give is skipped. The generator dies in the move whose
// age reaches its life; the age, counted signed, never reaches a life from
// 32768 up, and a life of -1 never ends.
void BitKit::smoke_generator_move(std::uint32_t bit) {
  auto& memory = bridge.memory;
  for (std::uint32_t i = 0; i < 3; ++i) views::set_global_word(memory, kPuffVelocity + 4 * i, 0);
  for (std::int32_t i = 0; i < views::int_at(memory, bit + kPuffsPerFrame); ++i) {
    const std::uint32_t rise = rnd(views::word_at(memory, bit + kRiseRange)) + views::word_at(memory, bit + kRiseBase);
    views::set_global_word(memory, kPuffVelocity + 4, 0u - (rise << 12));
    const std::uint32_t puff = bit_new(kPuffSize);
    if (puff == 0) continue;
    const std::uint32_t scale = rnd(views::word_at(memory, bit + kScaleRange)) + views::word_at(memory, bit + kScaleBase);
    motion_blur_construct(puff, bit + bit::kPos, kPuffVelocity, kSmokeAnimName, scale, 0, kPuffFadeStep);
    views::set_half_at(memory, puff + bit::kDepthBias, kPuffDepthBias);
    views::set_half_at(memory, puff + flat::kAngle, rnd(kFullTurn) & 0xFFFFu);
    set_tint(puff, views::byte_at(memory, bit + kPuffRgb), views::byte_at(memory, bit + kPuffRgb + 1),
             views::byte_at(memory, bit + kPuffRgb + 2));
  }
  const std::uint32_t age = (views::half_at(memory, bit + bit::kAge) + 1) & 0xFFFFu;
  views::set_half_at(memory, bit + bit::kAge, age);
  const std::uint32_t life = views::half_at(memory, bit + bit::kLife);
  if (life != kEndlessLife && static_cast<std::int16_t>(age) == static_cast<std::int32_t>(life)) die(bit);
}

}  // namespace plankrun::runtime::bitkit
