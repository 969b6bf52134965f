#pragma once
// Offsets of the gameplay skater record's fields (13,624 bytes a skater), as
// the skater kit's routines name them. The record begins with the skater's
// animated world object; the embedded HUD panel lies at +0x168 and the dust
// emitter at +0x2C14. Widths are given beside each offset.

#include <cstdint>

namespace plankrun::runtime::guest::skater {

inline constexpr std::uint32_t kRecordSize = 0x3538;

// The world object and its animation cursor.
inline constexpr std::uint32_t kPosition = 0x8;           // i32[3]
inline constexpr std::uint32_t kModelSlot = 0x1F;         // u8: index into the player model table
inline constexpr std::uint32_t kVelocity = 0x4C;          // i32[3]
inline constexpr std::uint32_t kClassWord = 0xD8;         // u32: bit 1 the stance mirror bit
inline constexpr std::uint32_t kMirrorBit = 0x2;
inline constexpr std::uint32_t kAnimationFrame = 0xF4;    // i16
inline constexpr std::uint32_t kAnimationId = 0xF6;       // u16
inline constexpr std::uint32_t kPlaybackMode = 0xF8;      // u8: 1 cycling
inline constexpr std::uint32_t kAnimationStep = 0x100;    // i8
inline constexpr std::uint32_t kAnimationEnd = 0x101;     // u8
inline constexpr std::uint32_t kFrameFraction = 0x104;    // i16
inline constexpr std::uint32_t kFrameCount = 0x106;       // u8
inline constexpr std::uint32_t kAnimationDone = 0x107;    // u8
inline constexpr std::uint32_t kPlaybackSpeed = 0x108;    // u32, 16.16
inline constexpr std::uint32_t kNaturalStance = 0x163;    // u8
inline constexpr std::uint32_t kPanel = 0x168;            // the HUD panel record
inline constexpr std::uint32_t kPanelCommittedTotal = 0x16C;  // i32, inside the panel
inline constexpr std::uint32_t kPanelLandedTotal = 0x2A8;     // i32, inside the panel

// Trick scripts.
inline constexpr std::uint32_t kCamera = 0x29B0;            // u32
inline constexpr std::uint32_t kDeckStatA = 0x29B4;         // i8
inline constexpr std::uint32_t kDeckStatB = 0x29B5;         // i8
inline constexpr std::uint32_t kDeckStatC = 0x29B6;         // i8
inline constexpr std::uint32_t kDeckStatD = 0x29B7;         // i8
inline constexpr std::uint32_t kTrickValue = 0x29C0;        // i16
inline constexpr std::uint32_t kTrickName = 0x29C4;         // u32 guest text
inline constexpr std::uint32_t kScriptRunning = 0x29C8;     // u32
inline constexpr std::uint32_t kScriptPc = 0x29CC;          // u32
inline constexpr std::uint32_t kExitScript = 0x29D0;        // u32
inline constexpr std::uint32_t kTakeOffScript = 0x29D4;     // u32
inline constexpr std::uint32_t kScriptReturn = 0x29D8;      // u32
inline constexpr std::uint32_t kGrindScript = 0x29DC;       // u32
inline constexpr std::uint32_t kQueuedScript = 0x29E0;      // u32
inline constexpr std::uint32_t kManualArgument = 0x29E8;    // u32
inline constexpr std::uint32_t kBailKind = 0x29F0;          // i16
inline constexpr std::uint32_t kLandingBailKind = 0x29F2;   // i16
inline constexpr std::uint32_t kGravityPercent = 0x29F4;    // i16
inline constexpr std::uint32_t kStatBoosts = 0x29F8;        // i16[11]
inline constexpr std::uint32_t kPressHistory = 0x2A14;      // 32 entries of 8 bytes
inline constexpr std::uint32_t kPressWriteIndex = 0x2B14;   // u32
inline constexpr std::uint32_t kQueueCount = 0x2BD8;        // u32
inline constexpr std::uint32_t kFlipHold = 0x2C08;          // u32
inline constexpr std::uint32_t kGrindVariant = 0x2C0C;      // u32
inline constexpr std::uint32_t kDust = 0x2C14;              // the dust record
inline constexpr std::uint32_t kPhysicsHold = 0x2C64;       // i16
inline constexpr std::uint32_t kScriptActive = 0x2C68;      // u32
inline constexpr std::uint32_t kScriptLanded = 0x2C6C;      // u32
inline constexpr std::uint32_t kTakeOffTrick = 0x2C70;      // u32
inline constexpr std::uint32_t kTrickWord2C74 = 0x2C74;     // u32
inline constexpr std::uint32_t kPendingMirrorFlip = 0x2C78; // u32
inline constexpr std::uint32_t kPendingHalfTurn = 0x2C7C;   // u32
inline constexpr std::uint32_t kScriptTurnLock = 0x2C80;    // u32
inline constexpr std::uint32_t kSpinCountLock = 0x2C84;     // u32
inline constexpr std::uint32_t kFlipping = 0x2C88;          // u32: flip turns left
inline constexpr std::uint32_t kFlipAngle = 0x2C8C;         // u32
inline constexpr std::uint32_t kFlipDirection = 0x2C90;     // i32: the flip speed
inline constexpr std::uint32_t kCharacter = 0x2CC0;         // u32
inline constexpr std::uint32_t kPlayerIndex = 0x2CC4;       // i32
inline constexpr std::uint32_t kRunDeadline = 0x2CC8;       // i32
inline constexpr std::uint32_t kPadRecord = 0x2CCC;         // u32

// Motion and physics.
inline constexpr std::uint32_t kWord2D88 = 0x2D88;          // u32
inline constexpr std::uint32_t kFlipCancel = 0x2DD0;        // u32
inline constexpr std::uint32_t kManual = 0x2DD4;            // i32
inline constexpr std::uint32_t kLaunchFlag = 0x2DDC;        // u32
inline constexpr std::uint32_t kOllieArmed = 0x2DE0;        // u32
inline constexpr std::uint32_t kOllieCharge = 0x2DE8;       // i32
inline constexpr std::uint32_t kManualHold = 0x2DFC;        // u32
inline constexpr std::uint32_t kTrickWindow = 0x2E2C;       // u32
inline constexpr std::uint32_t kRotationMatrix = 0x2E58;    // 32-byte matrix record
inline constexpr std::uint32_t kTrickBuffer = 0x2E80;       // u32
inline constexpr std::uint32_t kRailSurface = 0x2E8C;       // u32 0..3
inline constexpr std::uint32_t kPositionWriteHold = 0x2E90; // i32
inline constexpr std::uint32_t kWord2E94 = 0x2E94;          // u32
inline constexpr std::uint32_t kContactWord = 0x2EC0;       // i32
inline constexpr std::uint32_t kWord2EC4 = 0x2EC4;          // i32
inline constexpr std::uint32_t kWord2EC8 = 0x2EC8;          // i32
inline constexpr std::uint32_t kManualStart = 0x2F04;       // i32[3]
inline constexpr std::uint32_t kManualTimer = 0x2F10;       // u32
inline constexpr std::uint32_t kBalanceAngle = 0x2F14;      // i32
inline constexpr std::uint32_t kBalanceSpeed = 0x2F18;      // i32
inline constexpr std::uint32_t kBalanceFactor = 0x2F20;     // i32, Q12
inline constexpr std::uint32_t kBalancePush = 0x2F24;       // i32
inline constexpr std::uint32_t kPointTimer = 0x2F54;        // u32
inline constexpr std::uint32_t kPointTimerLimit = 0x2F58;   // u32
inline constexpr std::uint32_t kBailArgument = 0x2F60;      // u32
inline constexpr std::uint32_t kBailFlag = 0x2F64;          // i32
inline constexpr std::uint32_t kWord2F68 = 0x2F68;          // u32
inline constexpr std::uint32_t kMeterA = 0x2F6C;            // u32
inline constexpr std::uint32_t kMeterB = 0x2F70;            // u32: above 4095 the temporary boost applies
inline constexpr std::uint32_t kRailGapSlot = 0x3014;       // u32
inline constexpr std::uint32_t kGroundGapSlot = 0x3018;     // u32
inline constexpr std::uint32_t kBailCounter = 0x302C;       // i32
inline constexpr std::uint32_t kFlipBailCounter = 0x3034;   // i32
inline constexpr std::uint32_t kStateEntries = 0x3044;      // i32
inline constexpr std::uint32_t kWord3064 = 0x3064;          // u32
inline constexpr std::uint32_t kHalfTurnAngle = 0x3068;     // u32
inline constexpr std::uint32_t kSpinCount = 0x306C;         // u32
inline constexpr std::uint32_t kPhysicsState = 0x30B8;      // i32
inline constexpr std::uint32_t kPreviousState = 0x30C0;     // i32
inline constexpr std::uint32_t kSavedPose = 0x30C8;         // 32-byte matrix record, then i32[3] position
inline constexpr std::uint32_t kSavedPosition = 0x30E8;     // i32[3]
inline constexpr std::uint32_t kForward = 0x30F4;           // i32[3], Q12
inline constexpr std::uint32_t kRight = 0x3100;             // i32[3], Q12
inline constexpr std::uint32_t kUp = 0x310C;                // i32[3], Q12
inline constexpr std::uint32_t kPushVector = 0x3118;        // i32[3]
inline constexpr std::uint32_t kScriptByte3210 = 0x3210;    // u32

}  // namespace plankrun::runtime::guest::skater
