#pragma once
// The retail world object record: the base every object in a level is built
// on, and the animated object's extension of it. Offsets from the object's
// guest address.

#include <cstdint>

namespace plankrun::runtime::worldkit::record {

// Base record.
inline constexpr std::uint32_t kClassTable = 0x00;     // u32: guest address of the class table
inline constexpr std::uint32_t kFlags = 0x04;          // u16 object flags
inline constexpr std::uint32_t kPosition = 0x08;       // i32 x, y, z
inline constexpr std::uint32_t kAngles = 0x14;         // i16 x, y, z
inline constexpr std::uint32_t kModelIndex = 0x1A;     // u16
inline constexpr std::uint32_t kModelSlot = 0x1F;      // byte: PSX region index
inline constexpr std::uint32_t kNext = 0x20;           // u32 link
inline constexpr std::uint32_t kColour = 0x24;         // u32 r | g << 8 | b << 16
inline constexpr std::uint32_t kPrevious = 0x34;       // u32 link
inline constexpr std::uint32_t kSavedColour = 0x38;    // u32
inline constexpr std::uint32_t kFlashCounter = 0x44;   // i16
inline constexpr std::uint32_t kFlashSteps = 0x46;     // i16 r, g, b
inline constexpr std::uint32_t kHomeList = 0x64;       // u32 list head
inline constexpr std::uint32_t kInput = 0x68;          // u16
inline constexpr std::uint32_t kState = 0x6A;          // u16 object state flags
inline constexpr std::uint32_t kStateBits = 0x86;      // byte
inline constexpr std::uint32_t kAnchor = 0x90;         // i32 x, y, z
inline constexpr std::uint32_t kOrientation = 0x9C;    // i16 x, y, z
inline constexpr std::uint32_t kSprite = 0xA4;         // u32 quad bit, 0 = none
inline constexpr std::uint32_t kSpriteSize = 0xA8;     // u16
inline constexpr std::uint32_t kSpriteAge = 0xAA;      // i16
inline constexpr std::uint32_t kSpritePeriod = 0xAC;   // i16
inline constexpr std::uint32_t kClassHalfAE = 0xAE;    // i16
inline constexpr std::uint32_t kNodeIndex = 0xB0;      // u16, 0xFFFF = none
inline constexpr std::uint32_t kPlayerDistance = 0xB8; // u32

// Object flags.
inline constexpr std::uint32_t kAnimatedFlag = 0x02;
inline constexpr std::uint32_t kBuildPoseFlag = 0x04;
inline constexpr std::uint32_t kColourOverride = 0x400;

// Object state flags.
inline constexpr std::uint32_t kSuspended = 0x01;
inline constexpr std::uint32_t kSuspendable = 0x02;
inline constexpr std::uint32_t kSpriteWanted = 0x08;
inline constexpr std::uint32_t kConstructedState = 0x12;  // suspendable and bit 4
inline constexpr std::uint32_t kDying = 0x40;
inline constexpr std::uint32_t kDeletionDue = 0x80;

// Animated object extension.
inline constexpr std::uint32_t kClassWordD8 = 0xD8;     // u32
inline constexpr std::uint32_t kPoseBufferE8 = 0xE8;    // u32
inline constexpr std::uint32_t kPoseBufferEC = 0xEC;    // u32
inline constexpr std::uint32_t kFrame = 0xF4;           // i16 current frame
inline constexpr std::uint32_t kAnimation = 0xF6;       // u16 animation id
inline constexpr std::uint32_t kMode = 0xF8;            // byte playback mode
inline constexpr std::uint32_t kSwingLow = 0xFA;        // i16 cursor words
inline constexpr std::uint32_t kSwingHigh = 0xFC;
inline constexpr std::uint32_t kSwingStart = 0xFE;
inline constexpr std::uint32_t kDirection = 0x100;      // s8
inline constexpr std::uint32_t kEndFrame = 0x101;       // byte
inline constexpr std::uint32_t kOtherEnd = 0x102;       // byte
inline constexpr std::uint32_t kFraction = 0x104;       // u16, 1/65536 frame
inline constexpr std::uint32_t kFrameCount = 0x106;     // byte
inline constexpr std::uint32_t kDone = 0x107;           // byte
inline constexpr std::uint32_t kSpeed = 0x108;          // u32, 16.16
inline constexpr std::uint32_t kWindowStart = 0x10C;    // i16
inline constexpr std::uint32_t kWindowEnd = 0x10E;      // i16
inline constexpr std::uint32_t kWindowAnimation = 0x110;  // u16
inline constexpr std::uint32_t kWindowDirection = 0x112;  // byte: bit 7 set = backwards
inline constexpr std::uint32_t kStartFrame = 0x114;     // i16
inline constexpr std::uint32_t kPoseBuffer138 = 0x138;  // u32
inline constexpr std::uint32_t kPoseBuffer13C = 0x13C;  // u32; 0 = links packet not read yet
inline constexpr std::uint32_t kLinksPacket = 0x144;    // u32
inline constexpr std::uint32_t kPartOrderSet = 0x14C;   // u32
inline constexpr std::uint32_t kPartOrder = 0x150;      // byte x 19
inline constexpr std::uint32_t kPartOrderEntries = 19;
inline constexpr std::uint32_t kFlagByte163 = 0x163;    // byte

// Class-table words.
inline constexpr std::uint32_t kPsxRecordClass = 0x519388;
inline constexpr std::uint32_t kObjectClass = 0x51938C;
inline constexpr std::uint32_t kAnimatedClass = 0x5193A8;
inline constexpr std::uint32_t kPowerupClass = 0x519684;

// Virtual slots.
inline constexpr std::uint32_t kDeleteSlot = 0;   // argument 1: also free the storage
inline constexpr std::uint32_t kSuspendSlot = 1;  // told before the object is suspended
inline constexpr std::uint32_t kAiSlot = 3;
inline constexpr std::uint32_t kUpdateHookSlot = 4;

}  // namespace plankrun::runtime::worldkit::record
