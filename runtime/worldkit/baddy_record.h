#pragma once
// The baddy record, the base of the scripted actors (scripted baddies,
// traffic cars, platforms), and the script state every scripted class keeps
// at the same offsets. Offsets from the record's start; the object and
// animated-object fields below 0x16C are in object_record.h.

#include <cstdint>

namespace plankrun::runtime::worldkit::baddy {

// Class tables (retail data) and the lists.
inline constexpr std::uint32_t kBaddyClass = 0x518388;
inline constexpr std::uint32_t kScriptedBaddyClass = 0x5183B0;
inline constexpr std::uint32_t kScriptObjectClass = 0x51836C;
inline constexpr std::uint32_t kBaddyList = 0x55F6BC;
inline constexpr std::uint32_t kPlatformList = 0x56AF40;
inline constexpr std::uint32_t kScriptObjectList = 0x55F6B0;
inline constexpr std::uint32_t kLiveBaddies = 0x55F6B8;      // i32
inline constexpr std::uint32_t kScriptObjectCount = 0x55F6B4; // u16
inline constexpr std::uint32_t kTriggerSkater = 0x56A954;
inline constexpr std::uint32_t kSkaterList = 0x56A960;

// Class slots of the scripted classes.
inline constexpr std::uint32_t kSlotDelete = 0;
inline constexpr std::uint32_t kSlotDie = 2;
inline constexpr std::uint32_t kCommandEntry = 0x1C;   // slot 7
inline constexpr std::uint32_t kFieldEntry = 0x20;     // slot 8
inline constexpr std::uint32_t kVariableEntry = 0x24;  // slot 9

// Object words.
inline constexpr std::uint32_t kObjectSubtype = 0x3C;  // u16
inline constexpr std::uint32_t kScriptObjectId = 0xC8; // u16, of a script object

// Motion.
inline constexpr std::uint32_t kVelocity = 0x4C;      // i32 x3
inline constexpr std::uint32_t kAcceleration = 0x58;  // i32 x3
inline constexpr std::uint32_t kVelocityShifts = 0x6C;
inline constexpr std::uint32_t kSpin = 0x70;          // i16 x3
inline constexpr std::uint32_t kSpinAcceleration = 0x76;
inline constexpr std::uint32_t kSpinShifts = 0x7C;
inline constexpr std::uint32_t kStepVector = 0x80;    // i16 x3, from kStepSource
inline constexpr std::uint32_t kStepSource = 0x56AF38;
inline constexpr std::uint32_t kStepCleared = 0xB2;   // u16

// Baddy fields.
inline constexpr std::uint32_t kClassWord = 0xAE;     // u16
inline constexpr std::uint32_t kHitPoints = 0xB4;     // u16
inline constexpr std::uint32_t kWord108 = 0x108;
inline constexpr std::uint32_t kRunning = 0x16C;      // byte
inline constexpr std::uint32_t kHitCounter = 0x16F;   // byte
inline constexpr std::uint32_t kSignalCounter = 0x170;// byte
inline constexpr std::uint32_t kPulseSent = 0x171;    // byte
inline constexpr std::uint32_t kScriptByte172 = 0x172;
inline constexpr std::uint32_t kScriptByte173 = 0x173;
inline constexpr std::uint32_t kSignalCopy = 0x174;   // u16
inline constexpr std::uint32_t kScriptFlags = 0x178;  // u32
inline constexpr std::uint32_t kCursor = 0x17C;       // u32
inline constexpr std::uint32_t kLabels = 0x180;       // 8 x u32
inline constexpr std::uint32_t kLabelCount = 8;
inline constexpr std::uint32_t kTableA = 0x1A0;       // 6 x u16
inline constexpr std::uint32_t kWord1AC = 0x1AC;
inline constexpr std::uint32_t kEyeHeight = 0x1AE;    // i16, whole units
inline constexpr std::uint32_t kTableB = 0x1B0;       // 6 x u16
inline constexpr std::uint32_t kTableEntries = 6;
inline constexpr std::uint32_t kWord1BC = 0x1BC;
inline constexpr std::uint32_t kWord1BE = 0x1BE;
inline constexpr std::uint32_t kWait = 0x1C0;         // u32
inline constexpr std::uint32_t kCleared1C4 = 0x1C4;   // three u32
inline constexpr std::uint32_t kVoice = 0x1D0;        // i32, -1 none
inline constexpr std::uint32_t kClassWord1D4 = 0x1D4; // i32

// The scripted classes' own words.
inline constexpr std::uint32_t kTargetSkater = 0x1D8;
inline constexpr std::uint32_t kDropCount = 0x1DC;    // u16 (the platform's timed-move word)
inline constexpr std::uint32_t kDrops = 0x1E0;        // u32 (the platform's start tick)
inline constexpr std::uint32_t kAttached = 0x1E4;
inline constexpr std::uint32_t kOwnVoice = 0x1E8;     // i32, -1 none
inline constexpr std::uint32_t kSoundInterval = 0x1EC;// i32, -1 none
inline constexpr std::uint32_t kSoundVolume = 0x1F0;  // percent
inline constexpr std::uint32_t kDropSize = 16;        // velocity x3, then the drop's object

inline constexpr std::uint32_t kScriptedBaddySubtype = 203;

}  // namespace plankrun::runtime::worldkit::baddy
