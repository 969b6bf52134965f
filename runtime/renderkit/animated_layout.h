#pragma once
// The fields of an animated (segmented) world object, of its model's PSX
// region record and of the animation table that the pose, hook, link and
// segmented-model routines of the render kit share.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/renderkit/region_records.h"

namespace plankrun::runtime::renderkit::animated {

// Object record.
constexpr std::uint32_t kFlags = 4;             // u16; low byte bit 2: built pose
constexpr std::uint32_t kPosition = 8;          // i32 x, y, z (Q12)
constexpr std::uint32_t kModelIndex = 26;       // u16, 0 for a segmented model
constexpr std::uint32_t kRegion = 31;           // byte
constexpr std::uint32_t kLighting = 64;         // u32 lighting record
constexpr std::uint32_t kPartWord = 136;        // i32: negative submits no part
constexpr std::uint32_t kDisplayFlags = 216;    // byte; bit 1 mirrored
constexpr std::uint32_t kJointFlag = 220;       // byte
constexpr std::uint32_t kBoneOrder = 232;       // u32 block of P u16
constexpr std::uint32_t kCache = 236;           // u32 decompression cache
constexpr std::uint32_t kRoot = 240;            // i16
constexpr std::uint32_t kCachedAnimation = 242; // byte
constexpr std::uint32_t kCachedFrame = 243;     // byte
constexpr std::uint32_t kTime = 244;            // i16 frame
constexpr std::uint32_t kAnimation = 246;       // u16 index
constexpr std::uint32_t kLoops = 248;           // byte, 1 when looping
constexpr std::uint32_t kMatrix = 280;          // 32-byte matrix record
constexpr std::uint32_t kPose = 312;            // u32 pose buffer
constexpr std::uint32_t kAdjustments = 316;     // u32 link adjustment array
constexpr std::uint32_t kLinks = 320;           // u32 first link record
constexpr std::uint32_t kHiddenParts = 328;     // u32 mask, bit i mod 32
constexpr std::uint32_t kPartMapped = 332;      // u32
constexpr std::uint32_t kPartSlots = 336;       // one pose slot byte per part
constexpr std::uint32_t kMarkedPartA = 11476, kMarkedPartB = 11480;  // u32 part indices

constexpr std::uint32_t kBuiltPose = 0x0004;
constexpr std::uint32_t kMirrored = 0x02;

// PSX region record fields (beyond regions::).
constexpr std::uint32_t kLoaded = 10;           // byte
constexpr std::uint32_t kPartTable = 24;        // u32; its u32 at +8 is the part count
constexpr std::uint32_t kAnimationTable = 28;   // u32
constexpr std::uint32_t kHierarchy = 32;        // u32: u16 parent per bone
constexpr std::uint32_t kHooks = 36;            // u32 first hook record
constexpr std::uint32_t kBoneCount = 56;        // u16
constexpr std::uint32_t kFastPath = 58;         // byte

// Animation table: the chunk tag 8 bytes before it, the count at +0, then
// 8-byte entries {u32 offset from the table, u32 entry word (frame count,
// key step field in the high half)}.
constexpr std::uint32_t kTagBefore = 8;
constexpr std::uint32_t kPlainPoses = 0x2A, kCompressed = 0x2C;
constexpr std::uint32_t entry_offset(std::uint32_t table, std::uint32_t index) { return table + 4 + 8 * index; }
constexpr std::uint32_t entry_word(std::uint32_t table, std::uint32_t index) { return table + 8 + 8 * index; }

// Bone transforms: nine i16 rotation entries, then three i16 translation.
constexpr std::uint32_t kBoneSize = 24;
constexpr std::uint32_t kBoneTranslation = 18;

// The shared tween buffer: 30 bone transforms.
constexpr std::uint32_t kTweenBuffer = 0x567CB0;
constexpr std::uint32_t kTweenBones = 30;

// Negates the first column of a matrix record (a mirrored object's matrix
// while it is posed or drawn; a second call restores it).
inline void negate_first_column(flat_memory::RetailMemory& memory, std::uint32_t matrix) {
  for (std::uint32_t row = 0; row < 3; ++row) {
    const std::uint32_t at = matrix + 6 * row;
    guest::write_scalar(memory, at, static_cast<std::int16_t>(-mathkit::fields::i16_at(memory, at)));
  }
}

}  // namespace plankrun::runtime::renderkit::animated
