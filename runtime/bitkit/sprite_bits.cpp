// The three classes on the base bit: bits that draw themselves, bits that are
// moved but never drawn, and the textured, animated sprite with its colour
// word, animation, frame clock, scale, fade and shrink.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bitkit/sprite_layout.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

constexpr std::uint32_t kSemiTransparent = 0x02000000;
constexpr std::uint32_t kColourBytes = 0x00FFFFFF;

// The frame record of a frame index taken as a signed byte.
std::uint32_t frame_record(std::uint32_t anim, std::uint32_t frame) {
  return anim + 8 * static_cast<std::uint32_t>(static_cast<std::int8_t>(frame & 0xFFu));
}

// Sets the animation, its frame count and frame 0. An animation that was
// not found (0) has no frames: its count is not read.
void start_anim(flat_memory::RetailMemory& memory, std::uint32_t bit, std::uint32_t anim) {
  views::set_word_at(memory, bit + sprite::kAnim, anim);
  views::set_byte_at(memory, bit + sprite::kFrameCount, anim == 0 ? 0 : views::byte_at(memory, anim - 4));
  views::set_word_at(memory, bit + sprite::kFramePtr, anim);
  views::set_byte_at(memory, bit + sprite::kFrame, 0);
  views::set_byte_at(memory, bit + sprite::kFrameFrac, 0);
}

}  // namespace

// 0x403FC0 CSpecialDisplay_Construct
std::uint32_t BitKit::special_construct(std::uint32_t bit) { return construct_as(bit, kSpecialDisplayClass); }
// 0x403FE0 CSpecialDisplay_ScalarDelete
std::uint32_t BitKit::special_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kSpecialDisplayClass);
}
// 0x404000 CSpecialDisplay_Destruct
void BitKit::special_destruct(std::uint32_t bit) { destruct_as(bit, kSpecialDisplayClass); }

// 0x404020 CNonRenderedBit_Construct
std::uint32_t BitKit::nonrendered_construct(std::uint32_t bit) { return construct_as(bit, kNonRenderedClass); }
// 0x404040 CNonRenderedBit_ScalarDelete
std::uint32_t BitKit::nonrendered_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kNonRenderedClass);
}
// 0x404060 CNonRenderedBit_Destruct
void BitKit::nonrendered_destruct(std::uint32_t bit) { destruct_as(bit, kNonRenderedClass); }

// 0x404080 CFT4Bit_Construct: no list of its own.
std::uint32_t BitKit::ft4_construct(std::uint32_t bit) { return construct_as(bit, kFT4Class); }
// 0x4040B0 CFT4Bit_ScalarDelete
std::uint32_t BitKit::ft4_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kFT4Class);
}
// 0x4040D0 CFT4Bit_Destruct
void BitKit::ft4_destruct(std::uint32_t bit) { destruct_as(bit, kFT4Class); }

void BitKit::ft4_defaults(std::uint32_t bit) {
  auto& memory = bridge.memory;
  views::set_half_at(memory, bit + sprite::kAnimSpeed, 128);
  views::set_half_at(memory, bit + sprite::kScale, 400);
  views::set_word_at(memory, bit + sprite::kRgbCode, sprite::kDefaultRgbCode);
}

// 0x404150 CFT4Bit_SetScale
void BitKit::set_scale(std::uint32_t bit, std::uint32_t scale) {
  views::set_half_at(bridge.memory, bit + sprite::kScale, scale & 0xFFFFu);
}

// 0x404170 CFT4Bit_SetSemiTransparent
void BitKit::set_semi_transparent(std::uint32_t bit) {
  const std::uint32_t at = bit + sprite::kRgbCode;
  views::set_word_at(bridge.memory, at, views::word_at(bridge.memory, at) | kSemiTransparent);
}

// 0x4041C0 CFT4Bit_SetTint: the code byte stays.
void BitKit::set_tint(std::uint32_t bit, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  const std::uint32_t at = bit + sprite::kRgbCode;
  const std::uint32_t code = views::word_at(bridge.memory, at) & ~kColourBytes;
  views::set_word_at(bridge.memory, at, code | (b & 0xFFu) << 16 | (g & 0xFFu) << 8 | (r & 0xFFu));
}

// 0x404210 CFT4Bit_SetTransDecay
void BitKit::set_trans_decay(std::uint32_t bit, std::uint32_t decay) {
  views::set_half_at(bridge.memory, bit + sprite::kTransDecay, decay & 0xFFFFu);
}

// 0x404220 CFT4Bit_SetAnim
void BitKit::set_anim_by_name(std::uint32_t bit, std::uint32_t name) {
  start_anim(bridge.memory, bit, bridge.engine_value(kFindNamedResource, {name}));
}

// 0x404250 CFT4Bit_SetAnimIndex
// An index past the four is reported and read all the same.
void BitKit::set_anim(std::uint32_t bit, std::uint32_t index) {
  if (index > 3) bridge.services.assert_failed(kAnimIndexText);
  start_anim(bridge.memory, bit, views::word_at(bridge.memory, kBitAnims + 4 * index));
}

// 0x4042D0 CFT4Bit_SetFrame
void BitKit::set_frame(std::uint32_t bit, std::int32_t frame) {
  auto& memory = bridge.memory;
  const auto count = static_cast<std::int32_t>(views::byte_at(memory, bit + sprite::kFrameCount));
  if (frame < 0 || frame >= count) bridge.services.assert_failed(kFrameRangeText);
  const std::uint32_t anim = views::word_at(memory, bit + sprite::kAnim);
  if (anim == 0) bridge.services.assert_failed(kNoAnimText);
  const auto index = static_cast<std::uint32_t>(frame);
  views::set_byte_at(memory, bit + sprite::kFrame, index & 0xFFu);
  views::set_byte_at(memory, bit + sprite::kFrameFrac, 0);
  views::set_word_at(memory, bit + sprite::kFramePtr, frame_record(anim, index));
}

std::uint32_t advance_clock(flat_memory::RetailMemory& memory, std::uint32_t bit) {
  const auto speed = static_cast<std::int16_t>(views::half_at(memory, bit + sprite::kAnimSpeed));
  const std::int32_t step = views::global_int(memory, kAnimationStep);
  // The product wraps in 32 bits and is shifted arithmetically.
  const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(speed) * static_cast<std::uint32_t>(step));
  const std::uint32_t clock =
      (views::byte_at(memory, bit + sprite::kFrame) << 8 | views::byte_at(memory, bit + sprite::kFrameFrac)) +
      static_cast<std::uint32_t>(product >> 8);
  views::set_byte_at(memory, bit + sprite::kFrameFrac, clock & 0xFFu);
  views::set_byte_at(memory, bit + sprite::kFrame, (clock >> 8) & 0xFFu);
  return clock >> 8;
}

// 0x404390 CFT4Bit_IncFrame: no wrap and no bound.
void BitKit::inc_frame(std::uint32_t bit) {
  auto& memory = bridge.memory;
  const std::uint32_t frame = advance_clock(memory, bit);
  views::set_word_at(memory, bit + sprite::kFramePtr, frame_record(views::word_at(memory, bit + sprite::kAnim), frame));
}

// 0x4043D0 CFT4Bit_IncFrameWithWrap (also the ribbon bit's Move)
// Past the last frame the animation starts again at frame 0, whatever the
// overshoot; the fraction is kept.
void BitKit::inc_frame_with_wrap(std::uint32_t bit) {
  auto& memory = bridge.memory;
  const std::uint32_t frame = advance_clock(memory, bit);
  const auto count = static_cast<std::int32_t>(views::byte_at(memory, bit + sprite::kFrameCount));
  if (static_cast<std::int8_t>(frame & 0xFFu) >= count) views::set_byte_at(memory, bit + sprite::kFrame, 0);
  views::set_word_at(memory, bit + sprite::kFramePtr,
                     frame_record(views::word_at(memory, bit + sprite::kAnim),
                                  views::byte_at(memory, bit + sprite::kFrame)));
}

// 0x404460 CFT4Bit_ChooseRandomFrame: the fraction is kept.
void BitKit::choose_random_frame(std::uint32_t bit) {
  auto& memory = bridge.memory;
  const std::uint32_t frame = rnd(views::byte_at(memory, bit + sprite::kFrameCount));
  views::set_byte_at(memory, bit + sprite::kFrame, frame & 0xFFu);
  views::set_word_at(memory, bit + sprite::kFramePtr, frame_record(views::word_at(memory, bit + sprite::kAnim), frame));
}

// 0x404490 CFT4Bit_Shrink
// The call that brings the scale to 0 answers 0; the next one answers 1
// (and ends the bit when asked).
std::uint32_t BitKit::shrink(std::uint32_t bit, std::uint32_t die_flag) {
  auto& memory = bridge.memory;
  const auto scale = static_cast<std::int16_t>(views::half_at(memory, bit + sprite::kScale));
  if (scale == 0) {
    if (die_flag != 0) die(bit);
    return 1;
  }
  const std::int32_t rate = static_cast<std::int16_t>(views::half_at(memory, bit + sprite::kShrinkRate));
  const auto shrunk = static_cast<std::int16_t>(static_cast<std::uint16_t>(scale - rate));
  views::set_half_at(memory, bit + sprite::kScale, shrunk < 0 ? 0u : static_cast<std::uint16_t>(shrunk));
  return 0;
}

// 0x4044F0 CFT4Bit_Fade
// The call that clears the colour answers 0; the next one answers 1 (and
// ends the bit when asked).
std::uint32_t BitKit::fade(std::uint32_t bit, std::uint32_t die_flag) {
  auto& memory = bridge.memory;
  if ((views::word_at(memory, bit + sprite::kRgbCode) & kColourBytes) == 0) {
    if (die_flag != 0) die(bit);
    return 1;
  }
  reduce_rgb(bit + sprite::kRgbCode, static_cast<std::int16_t>(views::half_at(memory, bit + sprite::kTransDecay)));
  return 0;
}

}  // namespace plankrun::runtime::bitkit
