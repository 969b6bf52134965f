// Line bits: a shaded line between two world points. The streak spark built
// on it flies off a point of a moving object along the spark trajectory:
// each frame its head is where it is now and its tail where it was a frame
// before, both relative to the object, shaded from its head colour to black.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bitkit/line_layout.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

inline constexpr BitClass kGLineClass{0x5184A0, kGLineList, &kBitClass, &BitKit::gline_defaults};
inline constexpr BitClass kGLineBitClass{0x5184A8, 0, &kGLineClass, nullptr};

constexpr std::uint32_t kColour0 = 0x50808080;
constexpr std::uint32_t kColour1 = 0x55808080;
constexpr std::uint32_t kHeadColour = 0x52000080;
constexpr std::uint32_t kTailColour = 0x55000000;
constexpr std::uint32_t kGreenDraw = 159;
constexpr std::uint32_t kStreakDampShift = 3;
constexpr std::uint32_t kWorldPoint = 0x7FF01510;  // scratch: the streak's first world point

}  // namespace

void BitKit::gline_defaults(std::uint32_t bit) {
  auto& memory = bridge.memory;
  for (std::uint32_t i = 0; i < 6; ++i) views::set_word_at(memory, bit + gline::kEnd0 + 4 * i, 0);
  views::set_word_at(memory, bit + gline::kColour0, kColour0);
  views::set_word_at(memory, bit + gline::kColour1, kColour1);
}

// 0x40AF70 CGLine_Construct
std::uint32_t BitKit::gline_construct(std::uint32_t bit) { return construct_as(bit, kGLineClass); }

// 0x40AFE0 CGLine_ScalarDelete
std::uint32_t BitKit::gline_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kGLineClass);
}

// 0x40B000 CGLine_Destruct
void BitKit::gline_destruct(std::uint32_t bit) { destruct_as(bit, kGLineClass); }

// 0x40B060 CGLineBit_Construct: a speed of d draws from d/2 .. d/2 + d - 1,
// negated for a negative d; the life is 1 .. life_range frames; the head's
// green byte steps from 0x20 to 0x60 with the draw below 159.
std::uint32_t BitKit::gline_bit_construct(std::uint32_t bit, std::uint32_t anchor, std::uint32_t point,
                                          std::int32_t speed, std::int32_t gravity, std::uint32_t life_range) {
  auto& memory = bridge.memory;
  construct_as(bit, kGLineClass);
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, bit + gline::kPrevPos + 4 * i, 0);
  views::set_word_at(memory, bit + bit::kVtable, kGLineBitClass.vtable);

  std::int32_t s = 0;
  if (speed >= 0) {
    s = static_cast<std::int32_t>(rnd(static_cast<std::uint32_t>(speed))) + (speed >> 1);
  } else {
    const auto magnitude = static_cast<std::uint32_t>(-static_cast<std::int64_t>(speed));
    s = -static_cast<std::int32_t>((magnitude >> 1) + rnd(magnitude));
  }
  calculate_spark_velocity(bit + bit::kVel, s);
  views::set_word_at(memory, bit + bit::kAccel + 4, static_cast<std::uint32_t>(gravity));
  for (std::uint32_t i = 0; i < 3; ++i) views::set_byte_at(memory, bit + bit::kDampShift + i, kStreakDampShift);
  views::set_half_at(memory, bit + bit::kLife, (rnd(life_range) + 1) & 0xFFFF);
  views::set_word_at(memory, bit + gline::kAnchor, anchor);
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, bit + gline::kPrevPos + 4 * i, views::word_at(memory, point + 4 * i));
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, bit + bit::kPos + 4 * i, views::word_at(memory, point + 4 * i));
  core.vector_add_out(kWorldPoint, point, anchor + gline::kAnchorPosition);
  memory.copy(bit + gline::kEnd1, kWorldPoint, 12);
  memory.copy(bit + gline::kEnd0, kWorldPoint, 12);

  views::set_word_at(memory, bit + gline::kColour0, kHeadColour);
  const std::uint32_t r = rnd(kGreenDraw);
  views::set_word_at(memory, bit + gline::kColour1, kTailColour);
  views::set_word_at(memory, bit + gline::kColour0, kHeadColour | (((r & ~31u) << 7) + 0x2000));
  return bit;
}

// 0x40B1A0 CGLineBit_ScalarDelete
std::uint32_t BitKit::gline_bit_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kGLineBitClass);
}

// 0x40B1C0 CGLineBit_Destruct
void BitKit::gline_bit_destruct(std::uint32_t bit) { destruct_as(bit, kGLineBitClass); }

// 0x40B1D0 CGLineBit_Move: the streak stretches from last frame's point to
// this frame's, both carried by the anchor; velocity loses an eighth per
// frame after gravity (a fixed shift, not the bit's shift bytes).
void BitKit::gline_bit_move(std::uint32_t bit) {
  auto& memory = bridge.memory;
  const std::uint32_t anchor = views::word_at(memory, bit + gline::kAnchor);
  std::uint32_t p[3], v[3], a[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    p[i] = views::word_at(memory, bit + bit::kPos + 4 * i);
    v[i] = views::word_at(memory, bit + bit::kVel + 4 * i);
    a[i] = views::word_at(memory, anchor + gline::kAnchorPosition + 4 * i);
  }
  for (std::uint32_t i = 0; i < 3; ++i) {
    views::set_word_at(memory, bit + gline::kPrevPos + 4 * i, p[i]);
    views::set_word_at(memory, bit + gline::kEnd1 + 4 * i, p[i] + a[i]);
    views::set_word_at(memory, bit + bit::kPos + 4 * i, p[i] + v[i]);
    views::set_word_at(memory, bit + gline::kEnd0 + 4 * i, p[i] + v[i] + a[i]);
  }
  for (std::uint32_t i = 0; i < 3; ++i) {
    const auto t = static_cast<std::int32_t>(v[i] + views::word_at(memory, bit + bit::kAccel + 4 * i));
    views::set_word_at(memory, bit + bit::kVel + 4 * i, static_cast<std::uint32_t>(t) - static_cast<std::uint32_t>(t >> 3));
  }
  age_one_frame(bit);
}

}  // namespace plankrun::runtime::bitkit
