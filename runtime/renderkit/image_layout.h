#pragma once
// The 2D image objects' retail layout: vtables of the class family and the
// fields that construction, loading and drawing use.

#include <cstdint>

namespace plankrun::runtime::renderkit::images {

// Vtables, base first; every destructor ends at the shared class base.
constexpr std::uint32_t kRawVtable = 0x518A4C;
constexpr std::uint32_t kSlicedVtable = 0x518A54;
constexpr std::uint32_t kBmpVtable = 0x518A68;
constexpr std::uint32_t kSpriteVtable = 0x518A7C;
constexpr std::uint32_t kClassBaseVtable = 0x5184B4;

// Fields.
constexpr std::uint32_t kSemi = 4, kShaded = 5, kBlend = 6;           // bytes
constexpr std::uint32_t kTint = 7;                                    // red, green, blue bytes
constexpr std::uint32_t kAnchorX = 10, kAnchorY = 11;                 // bytes
constexpr std::uint32_t kScale = 12;                                  // i32, Q12
constexpr std::uint32_t kMaterial = 16;                               // embedded material record
constexpr std::uint32_t kTexture = 36;                                // the material's texture record
constexpr std::uint32_t kHeapBlock = 60;
constexpr std::uint32_t kWidth = 64, kHeight = 66;                    // i16
constexpr std::uint32_t kDrawnX = 68, kDrawnY = 72;                   // i32
constexpr std::uint32_t kSliceWidth = 78, kSliceHeight = 80;          // i16
constexpr std::uint32_t kBindA = 82, kBindB = 84;                     // i16
constexpr std::uint32_t kBindByte = 86, kSpareByte = 87;
constexpr std::uint32_t kColourMode = 88;                             // 2: 4-bit, 1: 8-bit, 0: 16-bit
constexpr std::uint32_t kClut = 90;                                   // i16
constexpr std::uint32_t kAspect = 92;                                 // sprites only

constexpr std::uint8_t kMode4 = 2, kMode8 = 1, kMode16 = 0;

// The anchor offset of one axis: 0 for the near edge, half the size for
// the centre (1), the whole size for any other value.
constexpr std::int32_t anchor_offset(std::uint8_t anchor, std::int32_t size) {
  return (anchor != 0 ? size : 0) >> (anchor == 1 ? 1 : 0);
}

// The 32-bit product of two signed words, wrapping as the retail multiply does.
constexpr std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// A size at a Q12 scale: the signed product shifted arithmetically.
constexpr std::int32_t scaled(std::int32_t size, std::int32_t scale) { return wrap_mul(size, scale) >> 12; }

}  // namespace plankrun::runtime::renderkit::images
