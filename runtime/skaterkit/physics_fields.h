#pragma once
// The gameplay skater record's fields that the ground and air physics, their
// responses and recoveries read and write, by the names the physics code
// uses (offsets that guest::skater already names are taken from there), and
// the guest globals and scratch addresses they share.

#include <cstdint>

#include "runtime/guest/gameplay_skater_record.h"

namespace plankrun::runtime::skaterkit::physics {

namespace rec = guest::skater;

// Motion.
inline constexpr std::uint32_t kPosition = rec::kPosition;           // i32[3]
inline constexpr std::uint32_t kVelocity = rec::kVelocity;           // i32[3]
inline constexpr std::uint32_t kAcceleration = 0x58;                 // i32[3]
inline constexpr std::uint32_t kSurfaceNormal = 0x80;                // i16[3], Q12
inline constexpr std::uint32_t kOldPosition = 0xBC;                  // i32[3]: at the start of the frame
inline constexpr std::uint32_t kAnimationFlags = rec::kClassWord;    // u32: bit 0x02 mirrored
inline constexpr std::uint32_t kCurrentAnimation = rec::kAnimationId;  // u16
inline constexpr std::uint32_t kBumpAnimation = 12;

// Tricks and scripts.
inline constexpr std::uint32_t kTrickStackCount = 0x2858;            // i32: entries of the trick score stack
inline constexpr std::uint32_t kTrickScriptActive = rec::kScriptRunning;
inline constexpr std::uint32_t kBalanceExitScript = rec::kExitScript;
inline constexpr std::uint32_t kImmediateTrickScript = rec::kQueuedScript;
inline constexpr std::uint32_t kTrickHistory = rec::kPressHistory;   // 32 records of 8 bytes
inline constexpr std::uint32_t kTrickHistoryRecords = 32;
inline constexpr std::uint32_t kScriptLatch = rec::kFlipHold;        // u32
inline constexpr std::uint32_t kWallHitTimer = 0x2C60;               // i32
inline constexpr std::uint32_t kTrickStarted = rec::kScriptActive;   // u32
inline constexpr std::uint32_t kTrickFlag = rec::kTrickWord2C74;     // u32: non-zero, no bump reaction
inline constexpr std::uint32_t kScriptFlag59 = rec::kScriptTurnLock;  // u32
inline constexpr std::uint32_t kSpinCountHold = rec::kSpinCountLock;  // u32
inline constexpr std::uint32_t kFlipFlag = rec::kFlipping;           // u32
inline constexpr std::uint32_t kFlipAngle = rec::kFlipAngle;         // u32
inline constexpr std::uint32_t kPadIndex = rec::kPlayerIndex;        // u32
inline constexpr std::uint32_t kPadRecords = rec::kPadRecord;        // u32: guest address of 16-byte button records
inline constexpr std::uint32_t kTrickObjectCount = rec::kWord2D88;   // u32
inline constexpr std::uint32_t kAirRecoveryFrame = 0x2D8C;           // i32
inline constexpr std::uint32_t kTakeOffSteerCount = 0x2D90;          // i32
inline constexpr std::uint32_t kFastFlag = 0x2D94;                   // u32
inline constexpr std::uint32_t kLandingFrame = 0x2D98;               // u32
inline constexpr std::uint32_t kWallAngleSum = 0x2D9C;               // i32
inline constexpr std::uint32_t kSnapMargin = 0x2DA4;                 // i32
inline constexpr std::uint32_t kGravity = 0x2DA8;                    // i32[3]
inline constexpr std::uint32_t kSurfaceBit20 = 0x2DB4;               // u32
inline constexpr std::uint32_t kGroundExitWord = rec::kFlipCancel;   // u32
inline constexpr std::uint32_t kGroundTrickHold = rec::kManual;      // i32
inline constexpr std::uint32_t kAnimationSetChoice = 0x2DD8;         // u32
inline constexpr std::uint32_t kTakenOff = rec::kLaunchFlag;         // u32
inline constexpr std::uint32_t kFootplantLevel = rec::kOllieCharge;  // i32
inline constexpr std::uint32_t kGroundTrickFriction = rec::kManualHold;  // i32
inline constexpr std::uint32_t kPreviousOldPosition = 0x2E00;        // i32[3]
inline constexpr std::uint32_t kLastSafePosition = 0x2E0C;           // i32[3]
inline constexpr std::uint32_t kPreviousPosition = 0x2E18;           // i32[3]
inline constexpr std::uint32_t kSurfaceTurnSide = 0x2E24;            // u32: 0 none, 1, 2
inline constexpr std::uint32_t kSurfaceTurnFrame = 0x2E28;           // i32
inline constexpr std::uint32_t kPreviousRotation = 0x2E38;           // 32-byte matrix record
inline constexpr std::uint32_t kRotationMatrix = rec::kRotationMatrix;  // nine i16, Q12, row-major
inline constexpr std::uint32_t kTurnHoldWord = rec::kTrickBuffer;    // u32
inline constexpr std::uint32_t kFallDistance = 0x2F38;               // i32, Q12
inline constexpr std::uint32_t kDropLimit = 0x2F3C;                  // i32
inline constexpr std::uint32_t kFloorDistance = 0x2F40;              // i32, Q12
inline constexpr std::uint32_t kTrickInputBlock = rec::kBailFlag;    // u32
inline constexpr std::uint32_t kCollisionBailCount = 0x3030;         // u32
inline constexpr std::uint32_t kSpinAngle = rec::kHalfTurnAngle;     // i32, 4096ths of a turn
inline constexpr std::uint32_t kHalfTurns = rec::kSpinCount;         // u32
inline constexpr std::uint32_t kWallContact = 0x3074;                // u32
inline constexpr std::uint32_t kLandingBonus = 0x3078;               // u32
inline constexpr std::uint32_t kLandingPenalty = 0x307C;             // u32
inline constexpr std::uint32_t kLandingTerrain = 0x30B0;             // u32
inline constexpr std::uint32_t kPhysicsState = rec::kPhysicsState;   // u32 0..8
inline constexpr std::uint32_t kGroundResponse = 0x30C4;             // u32
inline constexpr std::uint32_t kForward = rec::kForward;             // i32[3], Q12
inline constexpr std::uint32_t kRight = rec::kRight;                 // i32[3], Q12
inline constexpr std::uint32_t kUp = rec::kUp;                       // i32[3], Q12
inline constexpr std::uint32_t kSlopeForce = rec::kPushVector;       // i32[3]
inline constexpr std::uint32_t kSurfaceTurnAmount = 0x3124;          // i32
inline constexpr std::uint32_t kGroundNormalXy = 0x3128;             // u32, packed
inline constexpr std::uint32_t kGroundNormalZ = 0x312C;              // u32, packed
inline constexpr std::uint32_t kSameNormalTime = 0x3130;             // i32
inline constexpr std::uint32_t kSurfaceNormalWide = 0x3134;          // i32[3]
inline constexpr std::uint32_t kTurnAccumulator = 0x3144;            // i32, Q12
inline constexpr std::uint32_t kPositionPlaced = 0x3200;             // u32
inline constexpr std::uint32_t kBasisRequest = 0x3204;               // u32
inline constexpr std::uint32_t kGrindTrickScript = rec::kGrindScript;  // u32
inline constexpr std::uint32_t kSweptTrickFlag = rec::kScriptLanded;  // u32
inline constexpr std::uint32_t kReboundHold = 0x2CBC;                // u32
inline constexpr std::uint32_t kPivotAngle = 0x2E84;                 // u32: low 12 bits the angle
inline constexpr std::uint32_t kGrinding = 0x2E90;                   // u32
inline constexpr std::uint32_t kLandingCounter = rec::kContactWord;  // u32
inline constexpr std::uint32_t kStateThreeStart = 0x2F34;            // i32: game frame
inline constexpr std::uint32_t kSweptContactFrame = 0x2F50;          // i32: game frame
inline constexpr std::uint32_t kRefusedContacts = rec::kFlipBailCounter;  // u32

// Guest globals written once a frame by the animation clock.
inline constexpr std::uint32_t kGameFrame = 0x5685F4;          // u32
inline constexpr std::uint32_t kFrameTimeScale = 0x56865C;     // i32, 256 = one frame at 30 a second
inline constexpr std::uint32_t kFrameTimeSquared = 0x568804;   // i32
inline constexpr std::uint32_t kFrameTimeWord = 0x56A93C;      // i32, 4096 a frame at 30 a second
inline constexpr std::uint32_t kWholeFrames = 0x56A940;        // i32: whole frames this frame completes

// Other guest words.
inline constexpr std::uint32_t kRunEnd = 0x568658;             // u32
inline constexpr std::uint32_t kAutokickWords = 0x56A3D8;      // u32 per pad
inline constexpr std::uint32_t kLowGravityCheat = 0x56B7EC;    // u32
inline constexpr std::uint32_t kAirThrustCheat = 0x56B7F0;     // u32
inline constexpr std::uint32_t kCheatFourWord = 0x56A890;      // u32
inline constexpr std::uint32_t kCustomPark = 0x5614C4;         // u8
inline constexpr std::uint32_t kZeroVector = 0x56AF28;         // i32[3]
inline constexpr std::uint32_t kQueryOption = 0x567C7C;        // u32: the zone query's option word
inline constexpr std::uint32_t kCheatFlagWord = 0x56A86C;      // u32 set: no wall bounce and no position write
inline constexpr std::uint32_t kSkaterListHead = 0x56A960;     // u32
inline constexpr std::uint32_t kPlatformListHead = 0x56AF40;   // u32
inline constexpr std::uint32_t kWorldUp = 0x56B7C0;            // i32[3]: (0, -4096, 0)

// The surface flags of the last hit face (published by the collision kit).
inline constexpr std::uint32_t kFaceFlag40 = 0x56B768;         // flag half & 0x40
inline constexpr std::uint32_t kFaceFlag80Clear = 0x56B7A8;    // 1: flag half bit 0x80 clear
inline constexpr std::uint32_t kFaceWordBit80 = 0x56B7AC;      // first word & 0x80
inline constexpr std::uint32_t kFaceLandable = 0x56B7B8;       // 1: flag half bit 0x100 clear
inline constexpr std::uint32_t kFaceTerrain = 0x56B7E8;        // (flag half >> 9) & 15

// The position probe line, shared by the ground step, the position write and
// the bounce probe: each copies its answer out before the next query.
inline constexpr std::uint32_t kProbeLine = 0x7FF01750;

// Retail routines the physics reaches by address.
namespace calls {
inline constexpr std::uint32_t kCareerGetCheat = 0x416980;        // Career_GetCheat (cheat)
inline constexpr std::uint32_t kInitCollisionQuery = 0x4624D0;    // M3D_InitCollisionQuery (line)
inline constexpr std::uint32_t kQueryZoneCollision = 0x466090;    // M3D_QueryZoneCollision (line, 1)
inline constexpr std::uint32_t kFlipToVelocity = 0x46D970;        // CBrolk__FlipToVelocity
inline constexpr std::uint32_t kSfxGrunt = 0x46E1D0;              // SFX_Grunt (skater)
inline constexpr std::uint32_t kChainValue = 0x48CB60;            // TrickScore_ChainValue (index), on the panel
inline constexpr std::uint32_t kRefreshTrickText = 0x48DDC0;      // Panel_RefreshTrickText, on the panel
inline constexpr std::uint32_t kProfileValue = 0x48F3A0;          // Skater_ProfileValue (stat)
inline constexpr std::uint32_t kTakeOff = 0x48F5F0;               // Trick_TakeOff
inline constexpr std::uint32_t kApplyGap = 0x48F690;              // Gap_ApplyDefinitionState (name, points, kind, tag)
inline constexpr std::uint32_t kLandPending = 0x48F7C0;           // Trick_LandPending
inline constexpr std::uint32_t kRegisterTrickObject = 0x48F800;   // Trick_RegisterObject (object)
inline constexpr std::uint32_t kLand = 0x48F8F0;                  // Trick_Land
inline constexpr std::uint32_t kStateTransition = 0x4900B0;       // CBrolk__StateTransition (state, tag)
inline constexpr std::uint32_t kAnimationRequestStart = 0x4903F0;  // Animation_RequestStart (animation, tag)
inline constexpr std::uint32_t kBail = 0x4904D0;                  // CBrolk__Bail (kind, 0)
inline constexpr std::uint32_t kAirCollisionRecovery = 0x491780;  // Skater_AirCollisionOrientationRecovery (xy, z)
inline constexpr std::uint32_t kDoTerrainEffects = 0x495AF0;      // CBrolk__DoTerrainEffects
inline constexpr std::uint32_t kExitGroundRecovery = 0x4956F0;    // Skater_ExitGroundCollisionRecovery
inline constexpr std::uint32_t kPositionWritePath = 0x496060;     // Skater_PositionWritePath (x, y, z)
inline constexpr std::uint32_t kClearTrickFlags = 0x496300;       // Skater_ClearTrickFlags
inline constexpr std::uint32_t kGroundSurfaceResponse = 0x496360;  // Skater_GroundSurfaceResponseStep
inline constexpr std::uint32_t kMaybeManual = 0x497BB0;           // CBrolk__MaybeManual (15, 1)
inline constexpr std::uint32_t kTurnVelocityPhase = 0x49B500;     // Skater_ApplyTurnVelocityPhase (angle, flag, phase)
inline constexpr std::uint32_t kCollisionResponse = 0x49BAD0;     // Skater_ApplyCollisionResponse (xy, z, turn)
inline constexpr std::uint32_t kSurfaceCorrection = 0x49C060;     // Skater_ApplySurfaceResponseCorrection (k)
inline constexpr std::uint32_t kRebuildOrientation = 0x49D080;    // Skater_RebuildOrientationRecovery
inline constexpr std::uint32_t kPlatformBounce = 0x49F4C0;        // CPlatform__Bounce (skater list head, velocity)
inline constexpr std::uint32_t kPlatformHandleBounce = 0x4A12D0;  // Platform_HandleBounce (object)
inline constexpr std::uint32_t kLogLine = 0x4CF850;               // the retail log routine (text, line)
inline constexpr std::uint32_t kRandom = 0x4C9340;                // Rnd (n)
inline constexpr std::uint32_t kSfxPlay = 0x4AD620;               // SFX_PlayX (sound, volume, 0)
inline constexpr std::uint32_t kLandingCleanup = 0x4914D0;        // Skater_LandingCleanup
inline constexpr std::uint32_t kBailWhenFlipping = 0x4916D0;      // Skater_BailWhenFlipping (line)
inline constexpr std::uint32_t kAirRecoveryForHit = 0x497AA0;     // Skater_AirCollisionRecovery (line)
inline constexpr std::uint32_t kAirLandingRecovery = 0x497960;    // Skater_AirLandingOrientationRecovery (xy, z)
inline constexpr std::uint32_t kUpdateAirBasis = 0x497DF0;        // Skater_UpdateAirBasis
inline constexpr std::uint32_t kUprightCorrection = 0x49C330;     // Skater_UprightCorrection
}  // namespace calls

}  // namespace plankrun::runtime::skaterkit::physics
