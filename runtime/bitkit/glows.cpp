// Glows: a soft light around a world point, a centre vertex with an inner
// ring of points and fringe rings further out, each point with its own
// distance and colour, kept in one heap block the glow owns and counts in
// the bit byte total. The wobbly glow makes each inner radius breathe with
// its own phase and speed.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bitkit/glow_layout.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/q12_float.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

constexpr std::uint32_t kGlowVtable = 0x518414;
constexpr std::uint32_t kWobblyVtable = 0x51841C;
constexpr std::uint32_t kZeroCountText = 0x5248C0;
constexpr std::uint32_t kFringeWidthRingText = 0x5248DC;
constexpr std::uint32_t kFringeRgbRingText = 0x524900;
constexpr std::uint32_t kRadialSegmentText = 0x524920;
constexpr std::uint32_t kSimpleSegments = 8;
constexpr std::uint32_t kSimpleBlock = 128;
constexpr std::uint32_t kInnerRing = 0xFFFFFFFFu;  // glow_set_ring's name for the inner ring

std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (r & 0xFFu) | (g & 0xFFu) << 8 | (b & 0xFFu) << 16;
}

}  // namespace

std::uint32_t BitKit::glow_entry(std::uint32_t glow, std::uint32_t ring_start, std::uint32_t index) {
  return views::word_at(bridge.memory, glow + ring_start) + glow::kEntrySize * index;
}

// The entry block, counted as the heap sized it. A block the heap cannot
// give leaves the glow with no segments and no rings: nothing is written at
// guest 0 and nothing is counted.
std::uint32_t BitKit::glow_take_block(std::uint32_t glow, std::int64_t size, std::uint32_t segments,
                                      std::uint32_t rings) {
  auto& memory = bridge.memory;
  const std::uint32_t block = size > 0 && size <= 0xFFFFFFFF ? alloc(static_cast<std::uint32_t>(size)) : 0;
  views::set_word_at(memory, glow + glow::kCentreRing, block);
  views::set_word_at(memory, glow + glow::kFringeRings, block == 0 ? 0 : block + glow::kEntrySize * segments);
  views::set_word_at(memory, glow + glow::kSegmentCount, block == 0 ? 0 : segments);
  views::set_word_at(memory, glow + glow::kRingCount, block == 0 ? 0 : rings);
  if (block != 0) count_owned_block(block);
  return block;
}

// The entries of fringe ring `ring` (the inner ring for ring -1), their
// distance or colour set; an index out of range is reported and nothing is
// written.
void BitKit::glow_set_ring(std::uint32_t glow, std::uint32_t ring, std::uint32_t field, std::uint32_t value) {
  auto& memory = bridge.memory;
  const std::uint32_t segments = views::word_at(memory, glow + glow::kSegmentCount);
  const std::uint32_t first = ring == kInnerRing ? glow_entry(glow, glow::kCentreRing, 0)
                                                 : glow_entry(glow, glow::kFringeRings, segments * ring);
  for (std::uint32_t i = 0; i < segments; ++i) views::set_word_at(memory, first + glow::kEntrySize * i + field, value);
}

// 0x4056C0 CGlow_Construct
std::uint32_t BitKit::glow_construct(std::uint32_t bit, std::int32_t count, std::int32_t rings) {
  auto& memory = bridge.memory;
  construct_as(bit, kBitClass);
  views::set_word_at(memory, bit + bit::kVtable, kGlowVtable);
  if (count == 0) bridge.services.assert_failed(kZeroCountText);
  const std::uint32_t segments = 2 * static_cast<std::uint32_t>(count);
  views::set_word_at(memory, bit + glow::kSegmentCount, segments);
  if (segments == 0) throw RetailFailure("division fault in CGlow");
  views::set_half_at(memory, bit + glow::kAngleStep, 4096u / segments);
  views::set_word_at(memory, bit + glow::kRingCount, static_cast<std::uint32_t>(rings));
  // Negative counts give no block to ask for.
  const std::int64_t size = count < 0 || rings < 0 ? 0 : (std::int64_t{rings} + 1) * count * 16;
  if (glow_take_block(bit, size, segments, static_cast<std::uint32_t>(rings)) != 0) {
    const std::uint32_t fringe = views::word_at(memory, bit + glow::kFringeRings);
    const std::uint32_t entries = static_cast<std::uint32_t>(rings) * segments;
    for (std::uint32_t i = 0; i < entries; ++i) {
      views::set_word_at(memory, fringe + glow::kEntrySize * i + glow::kEntryColour, glow::kFringeCode);
    }
  }
  views::set_word_at(memory, bit + glow::kCentreRgbCode, glow::kCentreCode);
  views::set_word_at(memory, bit + glow::kSegmentMask, 0xFFFFFFFFu);
  attach_to(bit, kGlowList);
  return bit;
}

// 0x405810 CGlow_ConstructSimple
std::uint32_t BitKit::glow_construct_simple(std::uint32_t bit, std::uint32_t centre, std::int32_t radius,
                                            std::int32_t width, std::uint32_t cr, std::uint32_t cg,
                                            std::uint32_t cb, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  auto& memory = bridge.memory;
  construct_as(bit, kBitClass);
  views::set_word_at(memory, bit + bit::kVtable, kGlowVtable);
  views::set_half_at(memory, bit + glow::kAngleStep, 4096u / kSimpleSegments);
  glow_take_block(bit, kSimpleBlock, kSimpleSegments, 1);
  attach_to(bit, kGlowList);
  for (std::uint32_t i = 0; i < 3; ++i) {
    views::set_word_at(memory, bit + bit::kPos + 4 * i, views::word_at(memory, centre + 4 * i));
  }
  glow_set_ring(bit, kInnerRing, glow::kEntryDistance, static_cast<std::uint32_t>(radius));
  views::set_word_at(memory, bit + glow::kCentreRgbCode, rgb(cr, cg, cb) | glow::kCentreCode);
  glow_set_ring(bit, kInnerRing, glow::kEntryColour, rgb(r, g, b));
  glow_set_ring(bit, 0, glow::kEntryDistance, static_cast<std::uint32_t>(width));
  glow_set_ring(bit, 0, glow::kEntryColour, glow::kFringeCode);
  views::set_word_at(memory, bit + glow::kSegmentMask, 0xFFFFFFFFu);
  return bit;
}

// 0x4057F0 CGlow_ScalarDelete
std::uint32_t BitKit::glow_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  glow_destruct(bit);
  if ((flags & 1) != 0) bit_delete(bit);
  return bit;
}

// 0x405990 CGlow_Destruct
// The count drops by what construction added; a glow without a block gives
// nothing back.
void BitKit::glow_destruct(std::uint32_t bit) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, bit + bit::kVtable, kGlowVtable);
  const std::uint32_t block = views::word_at(memory, bit + glow::kCentreRing);
  if (block != 0) free_owned_block(block);
  delete_from(bit, kGlowList);
  bit_destruct(bit);
}

// 0x405A70 CGlow_SetRadius
void BitKit::glow_set_radius(std::uint32_t bit, std::int32_t radius) {
  glow_set_ring(bit, kInnerRing, glow::kEntryDistance, static_cast<std::uint32_t>(radius));
}

bool BitKit::glow_ring_in_range(std::uint32_t bit, std::uint32_t ring, std::uint32_t text) {
  if (ring < views::word_at(bridge.memory, bit + glow::kRingCount)) return true;
  bridge.services.assert_failed(text);
  return false;
}

// 0x405AA0 CGlow_SetFringeWidth
void BitKit::glow_set_fringe_width(std::uint32_t bit, std::uint32_t ring, std::int32_t width) {
  if (!glow_ring_in_range(bit, ring, kFringeWidthRingText)) return;
  glow_set_ring(bit, ring, glow::kEntryDistance, static_cast<std::uint32_t>(width));
}

// 0x405B20 CGlow_SetCentreRGB
void BitKit::glow_set_centre_rgb(std::uint32_t bit, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  views::set_word_at(bridge.memory, bit + glow::kCentreRgbCode, rgb(r, g, b) | glow::kCentreCode);
}

// 0x405B50 CGlow_SetRGB
void BitKit::glow_set_rgb(std::uint32_t bit, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  glow_set_ring(bit, kInnerRing, glow::kEntryColour, rgb(r, g, b));
}

// 0x405B90 CGlow_SetFringeRGB
void BitKit::glow_set_fringe_rgb(std::uint32_t bit, std::uint32_t ring, std::uint32_t r, std::uint32_t g,
                                 std::uint32_t b) {
  if (!glow_ring_in_range(bit, ring, kFringeRgbRingText)) return;
  glow_set_ring(bit, ring, glow::kEntryColour, rgb(r, g, b) | glow::kFringeCode);
}

// 0x405C40 CGlow_SetRadialRGB
// One spoke from the centre to the rim: entry j of the inner ring and of
// every fringe ring.
void BitKit::glow_set_radial_rgb(std::uint32_t bit, std::uint32_t segment, std::uint32_t r, std::uint32_t g,
                                 std::uint32_t b) {
  auto& memory = bridge.memory;
  const std::uint32_t segments = views::word_at(memory, bit + glow::kSegmentCount);
  if (static_cast<std::int32_t>(segment) < 0 || segment >= segments) {
    bridge.services.assert_failed(kRadialSegmentText);
    return;
  }
  const std::uint32_t colour = rgb(r, g, b) | glow::kFringeCode;
  views::set_word_at(memory, glow_entry(bit, glow::kCentreRing, segment) + glow::kEntryColour, colour);
  const std::uint32_t rings = views::word_at(memory, bit + glow::kRingCount);
  for (std::uint32_t k = 0; k < rings; ++k) {
    views::set_word_at(memory, glow_entry(bit, glow::kFringeRings, segments * k + segment) + glow::kEntryColour,
                       colour);
  }
}

// 0x405D20 CGlow_Reduce: the inner ring's colours only.
void BitKit::glow_reduce(std::uint32_t bit, std::int32_t amount) {
  const std::uint32_t segments = views::word_at(bridge.memory, bit + glow::kSegmentCount);
  for (std::uint32_t i = 0; i < segments; ++i) {
    reduce_rgb(glow_entry(bit, glow::kCentreRing, i) + glow::kEntryColour, amount);
  }
}

// 0x405D60 CWobblyGlow_Construct
std::uint32_t BitKit::wobbly_construct(std::uint32_t bit, std::uint32_t centre, std::int32_t radius,
                                       std::int32_t width, std::int32_t factor, std::uint32_t cr, std::uint32_t cg,
                                       std::uint32_t cb, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  auto& memory = bridge.memory;
  glow_construct_simple(bit, centre, radius, width, cr, cg, cb, r, g, b);
  views::set_word_at(memory, bit + bit::kVtable, kWobblyVtable);
  const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(radius) * static_cast<std::uint32_t>(factor));
  views::set_word_at(memory, bit + wobbly::kAmplitude, static_cast<std::uint32_t>(product / 256));
  views::set_word_at(memory, bit + wobbly::kBaseRadius, static_cast<std::uint32_t>(radius));
  const std::uint32_t segments = views::word_at(memory, bit + glow::kSegmentCount);
  for (std::uint32_t i = 0; i < segments; ++i) {
    views::set_word_at(memory, bit + wobbly::kPhase + 4 * i, rnd(4096));
    views::set_word_at(memory, bit + wobbly::kSpeed + 4 * i, rnd(50) + 50);
  }
  return bit;
}

// 0x405E30 CWobblyGlow_ScalarDelete
std::uint32_t BitKit::wobbly_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  wobbly_destruct(bit);
  if ((flags & 1) != 0) bit_delete(bit);
  return bit;
}

// 0x405E50 CWobblyGlow_Destruct
void BitKit::wobbly_destruct(std::uint32_t bit) {
  views::set_word_at(bridge.memory, bit + bit::kVtable, kWobblyVtable);
  glow_destruct(bit);
}

// 0x405E60 CWobblyGlow_Move
// Each inner radius swings about the base radius by the amplitude times the
// sine of its phase; the glow itself stays where it is.
void BitKit::wobbly_move(std::uint32_t bit) {
  auto& memory = bridge.memory;
  const int precision = geometry.math.precision;
  const std::int32_t amplitude = views::int_at(memory, bit + wobbly::kAmplitude);
  const std::int32_t base = views::int_at(memory, bit + wobbly::kBaseRadius);
  const std::uint32_t segments = views::word_at(memory, bit + glow::kSegmentCount);
  for (std::uint32_t i = 0; i < segments && i < wobbly::kSegments; ++i) {
    const std::uint32_t phase =
        views::word_at(memory, bit + wobbly::kPhase + 4 * i) + views::word_at(memory, bit + wobbly::kSpeed + 4 * i);
    views::set_word_at(memory, bit + wobbly::kPhase + 4 * i, phase);
    const std::int32_t k = mathkit::q12::angle_sine(phase, precision);
    const std::int32_t swing = static_cast<std::int32_t>(static_cast<std::uint32_t>(k) *
                                                         static_cast<std::uint32_t>(amplitude));
    views::set_word_at(memory, glow_entry(bit, glow::kCentreRing, i) + glow::kEntryDistance,
                       static_cast<std::uint32_t>(swing / 4096 + base));
  }
}

}  // namespace plankrun::runtime::bitkit
