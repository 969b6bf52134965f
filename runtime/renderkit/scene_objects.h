#pragma once
// The world object and PSX region fields the scene passes read, the scratch
// records they build each object's matrices in, and the model-state words
// they leave for the submissions.

#include <cstdint>

#include "runtime/renderkit/region_records.h"

namespace plankrun::runtime::renderkit::scene {

// Retail object record.
inline constexpr std::uint32_t kObjectFlags = 4;     // u16; the byte at +5 is its high half
inline constexpr std::uint32_t kPosition = 8;        // i32 x, y, z in Q12
inline constexpr std::uint32_t kAngles = 20;         // i16 x, y, z
inline constexpr std::uint32_t kModelIndex = 26;     // u16
inline constexpr std::uint32_t kBiasBytes = 28;      // i8 depth biases 1, 3, 2
inline constexpr std::uint32_t kRegion = 31;         // byte
inline constexpr std::uint32_t kNext = 32;           // u32
inline constexpr std::uint32_t kOverride = 36;       // u32 override colour
inline constexpr std::uint32_t kBlendBits = 48;      // u32, mask 0x180
inline constexpr std::uint32_t kLighting = 64;       // u32 lighting record
inline constexpr std::uint32_t kSegmentFlag = 220;   // byte
inline constexpr std::uint32_t kBoneSlots = 332;     // u32

// Object flags.
inline constexpr std::uint32_t kSegmented = 0x0002, kTinted = 0x0008, kAlwaysLit = 0x0080, kScaled = 0x0200;
inline constexpr std::uint32_t kOverrideColour = 0x0400, kBlendFaces = 0x0800, kNoFarLimit = 0x2000;
inline constexpr std::uint32_t kCulled = 0x8000, kHidden = 0x0001;

// PSX region record fields (region_records.h).
inline constexpr std::uint32_t kRegionLoaded = regions::kLoaded, kRegionModels = regions::kModelTable;
inline constexpr std::uint32_t kRegionPalettes = regions::kPaletteTable;
constexpr std::uint32_t region_of(std::uint32_t index) { return regions::record(index); }

// The camera record and its 32-byte matrix record.
inline constexpr std::uint32_t kCamera = 0x5620E0, kCameraPosition = 4, kCameraMatrix = 116;
inline constexpr std::uint32_t kMatrixRecordSize = 32;

// Scratch records: the object's view matrix, its own rotation, its offset from the camera.
inline constexpr std::uint32_t kViewMatrix = 0x7FF01710, kObjectMatrix = 0x7FF01730, kCameraOffset = 0x7FF01754;

// Model-state words.
inline constexpr std::uint32_t kRenderFlags = 0x5620A4;
inline constexpr std::uint32_t kStateMatrix = 0x563A18;
inline constexpr std::uint32_t kStateOffset = 0x563AF8;  // i32 x, y, z
inline constexpr std::uint32_t kFogStart = 0x563A44, kFogStartInForce = 0x563A54;  // i16
inline constexpr std::uint32_t kFlip = 0x563B08;                                   // i16
inline constexpr std::uint32_t kModifier = 0x564358;
inline constexpr std::uint32_t kRegionPalette = 0x563A58, kPaletteTable = 0x563A84;
inline constexpr std::uint32_t kNoFarLimitFogStart = 0x7FFF;

}  // namespace plankrun::runtime::renderkit::scene
