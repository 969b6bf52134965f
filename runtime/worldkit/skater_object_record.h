#pragma once
// The skater world object: the offsets of its record that the world kit's
// skater routines use beyond the animated object's (record.h), the game-wide
// words they read and write, and the retail routines they reach by address.
// The gameplay fields shared with the skater kit keep their names in
// guest::skater.

#include <cstdint>
#include <string>

#include "runtime/guest/gameplay_skater_record.h"

namespace plankrun::runtime::worldkit::skater_object {

inline constexpr std::uint32_t kRecordSize = 0x3538;
inline constexpr std::uint32_t kSkaterClass = 0x518DD8;
inline constexpr std::uint32_t kDropletClass = 0x518DF4;

// Virtual slots of the skater class table.
inline constexpr std::uint32_t kShadeLightingSlot = 5;

// --- Record offsets ---
inline constexpr std::uint32_t kScale = 0x28;             // i16 x 3, Q12
inline constexpr std::uint32_t kLightingRecord = 0x40;    // u32: the lighting record in use
inline constexpr std::uint32_t kFlagsByte5 = 0x05;        // byte
inline constexpr std::uint32_t kUpVector80 = 0x80;        // i16 x 3
inline constexpr std::uint32_t kTripleBytes = 0x7C;       // byte x 3
inline constexpr std::uint32_t kLightColour = 0x88;       // u32
inline constexpr std::uint32_t kLightHalf8C = 0x8C;       // u16
inline constexpr std::uint32_t kLightHalf8E = 0x8E;       // u16
inline constexpr std::uint32_t kContactFlags = 0xB2;      // byte: bit 1 in contact
inline constexpr std::uint32_t kHalfB4 = 0xB4;            // i16
inline constexpr std::uint32_t kPreviousPosition = 0xBC;  // i32 x 3
inline constexpr std::uint32_t kGroundLight = 0xDC;       // byte flag
inline constexpr std::uint32_t kGroundLightDirection = 0xE0;  // u32 block of 32 bytes
inline constexpr std::uint32_t kGroundLightColour = 0xE4;     // u32 block of 16 bytes
inline constexpr std::uint32_t kHiddenParts = 0x148;      // u32 mask of hidden model parts
inline constexpr std::uint32_t kPanel = 0x168;            // the HUD panel, built in place
inline constexpr std::uint32_t kDust = 0x2C14;            // the dust record, built in place
inline constexpr std::uint32_t kSplatRequest = 0x2C54;    // u32 flag
inline constexpr std::uint32_t kSplatKind = 0x2C58;       // u32
inline constexpr std::uint32_t kSplatCount = 0x2C5C;      // u32
inline constexpr std::uint32_t kScriptActive = 0x2C68;    // u32
inline constexpr std::uint32_t kBoardParts = 0x2CD0;      // u32 x 3 part indices
inline constexpr std::uint32_t kSpeedLimit = 0x2DC8;      // i32
inline constexpr std::uint32_t kTimedWords = 0x2E30;      // u32 x 2: clock stamps
inline constexpr std::uint32_t kPreviousMatrix = 0x2E38;  // 32-byte matrix record
inline constexpr std::uint32_t kLastGrindFrame = 0x2EDC;  // u32
inline constexpr std::uint32_t kCountdown = 0x305C;       // byte
inline constexpr std::uint32_t kPresetWords = 0x308C;     // u32 x 4 := -1
inline constexpr std::uint32_t kVoiceSlots = 0x3090;      // u32 x 2: sound voices, -1 none
inline constexpr std::uint32_t kLastProbeHeight = 0x3080; // i32
inline constexpr std::uint32_t kTerrainKind = 0x30B0;     // u32
inline constexpr std::uint32_t kGroundNormal = 0x3128;    // i16 x 3
inline constexpr std::uint32_t kTilt = 0x3130;            // u32
inline constexpr std::uint32_t kUpVector = 0x3134;        // i32 x 3
inline constexpr std::uint32_t kFadeColour = 0x3174;      // byte x 3
inline constexpr std::uint32_t kFadeTarget = 0x3177;      // byte x 3
inline constexpr std::uint32_t kFadeStep = 0x317A;        // byte
inline constexpr std::uint32_t kFadeReturnStep = 0x317B;  // byte, 0 = none
inline constexpr std::uint32_t kShadeLevel = 0x317C;      // i32, 256 = normal
inline constexpr std::uint32_t kShadeTarget = 0x3180;     // i32
inline constexpr std::uint32_t kShadeFactors = 0x3184;    // i32 x 3 colour columns, then the ambient
inline constexpr std::uint32_t kStickX = 0x31A1;          // s8
inline constexpr std::uint32_t kStickY = 0x31A2;          // s8
inline constexpr std::uint32_t kLightingCopy = 0x31AC;    // 52-byte lighting record
inline constexpr std::uint32_t kLightColours = 0x31C0;    // i16 x 9 inside the copy
inline constexpr std::uint32_t kAmbient = 0x31D4;         // i32 x 3 inside the copy
inline constexpr std::uint32_t kLightingSource = 0x31E0;  // u32: the level's lighting record
inline constexpr std::uint32_t kFramesSinceContact = 0x31EC;  // u16
inline constexpr std::uint32_t kLandingLatch = 0x3208;    // u32
inline constexpr std::uint32_t kTakeoffLatch = 0x320C;    // u32
inline constexpr std::uint32_t kNameCount = 0x3214;       // i32
inline constexpr std::uint32_t kNames = 0x3218;           // 100 entries of 8 bytes
inline constexpr std::uint32_t kNameEntries = 100;
inline constexpr std::uint32_t kLightingWords = 13;       // a lighting record's 32-bit words

// Panel text members, from the panel's own address.
inline constexpr std::uint32_t kPanelFallingLast = 0x68C;
inline constexpr std::uint32_t kPanelZoom = 0x66C;
inline constexpr std::uint32_t kPanelFallingFirst = 0x548;
inline constexpr std::uint32_t kPanelFonts[3] = {0x3FC, 0x2B0, 0x164};

// Droplet record.
inline constexpr std::uint32_t kDropletSpin = 0x70;       // i16 x 3 angle steps
inline constexpr std::uint32_t kDropletHome = 0xD4;       // i32 x 3
inline constexpr std::uint32_t kDropletPhase = 0xE0;      // u16, 4096 a turn
inline constexpr std::uint32_t kDropletAmplitude = 0xE4;  // u16
inline constexpr std::uint32_t kDropletPhaseStep = 0xE6;  // u16

// --- Game-wide words ---
inline constexpr std::uint32_t kSkaterList = 0x56A960;
inline constexpr std::uint32_t kSkaterCount = 0x56A95C;
inline constexpr std::uint32_t kUpdatingSkater = 0x56A958;
inline constexpr std::uint32_t kPlayer1 = 0x56A858;
inline constexpr std::uint32_t kLevelIndex = 0x56A898;
inline constexpr std::uint32_t kGameMode = 0x533F38;
inline constexpr std::uint32_t kPlayerCount = 0x533F3C;
inline constexpr std::uint32_t kLevelTable = 0x53C240;    // 428-byte records, byte +0: competition
inline constexpr std::uint32_t kLevelRecordSize = 428;
inline constexpr std::uint32_t kChosenTimeLimit = 0x5685FC;
inline constexpr std::uint32_t kAnimationClock = 0x5685F4;
inline constexpr std::uint32_t kFrameStep = 0x56A940;     // whole frames of this update
inline constexpr std::uint32_t kFrameCounter = 0x56A8D4;
inline constexpr std::uint32_t kCheat4Stats = 0x56A890;
inline constexpr std::uint32_t kCustomPark = 0x5614C4;    // byte
inline constexpr std::uint32_t kCheatWord = 0x56A86C;
inline constexpr std::uint32_t kPadRecords[2] = {0x56AFF8, 0x56B164};
inline constexpr std::uint32_t kCameraList = 0x55FA38;
inline constexpr std::uint32_t kCameraWord504 = 0x504;
inline constexpr std::uint32_t kDefaultLighting = 0x53DB10;
inline constexpr std::uint32_t kLevelLighting = 0x53DB80;  // 52 bytes a level
inline constexpr std::uint32_t kLightingRecordSize = 52;
inline constexpr std::uint32_t kShadePercentages = 0x53DE8C;  // i32 x 4 a level
inline constexpr std::uint32_t kPauseWord = 0x561C04;
inline constexpr std::uint32_t kRemoteByte = 0x6A3D19;
inline constexpr std::uint32_t kRegionRecords = 0x56D428;  // 68 bytes a model slot
inline constexpr std::uint32_t kRegionRecordSize = 68;
inline constexpr std::uint32_t kReplayStreams[2] = {0x56E5D8, 0x56E450};
inline constexpr std::uint32_t kBaddyList = 0x55F6BC;
inline constexpr std::uint32_t kPowerupList = 0x56B830;
inline constexpr std::uint32_t kCharacterRecords = 0x53A514;  // 368 bytes a character
inline constexpr std::uint32_t kCharacterRecordSize = 368;
inline constexpr std::uint32_t kBloodFlag = 0x533FA0;
inline constexpr std::uint32_t kActiveBits = 0x55F72C;
inline constexpr std::uint32_t kEffectsBusy = 0x5244CC;
inline constexpr std::uint32_t kSparkFlag = 0x5244E4;     // byte
inline constexpr std::uint32_t kWaterLevels[2] = {0x533F90, 0x533F94};
inline constexpr std::uint32_t kTerrainWord = 0x56B7E8;
inline constexpr std::uint32_t kPadRemap = 0x56A88C;
inline constexpr std::uint32_t kHookPackets = 0x534620;   // 20 bytes a character

// --- Scratch records in the natives' window ---
inline constexpr std::uint32_t kLineRecord = 0x7FF00D00;
inline constexpr std::uint32_t kSparkTrajectory = 0x7FF01420;
inline constexpr std::uint32_t kSparkCone = 0x7FF01430;
inline constexpr std::uint32_t kHookRequest = 0x7FF01440;
inline constexpr std::uint32_t kHookPosition = 0x7FF01450;
inline constexpr std::uint32_t kEffectOrigin = 0x7FF01460;  // spark origin, splash position
inline constexpr std::uint32_t kShadeCorners = 0x7FF01480;  // 4 x (x, z, brightness)
inline constexpr std::uint32_t kCrossing = 0x7FF014A4;      // x, z
inline constexpr std::uint32_t kCrossingRatio = 0x7FF014C0; // numerator, denominator
inline constexpr std::uint32_t kPathScratch = 0x7FF014E0;   // i32 x 3

// --- Retail assertion texts ---
inline constexpr std::uint32_t kThirdSkaterText = 0x5347D8;
inline constexpr std::uint32_t kNamesFullText = 0x534808;
inline constexpr std::uint32_t kNameUnusedText = 0x534820;
inline constexpr std::uint32_t kNameMissingText = 0x53483C;
inline constexpr std::uint32_t kParallelText = 0x534860;
inline constexpr std::uint32_t kNoReplayBufferText = 0x534868;
inline constexpr std::uint32_t kDropletSleepingText = 0x5348F4;

// The source files the skater object's assertion points name.
inline const std::string kMechFile = "game\\mech.cpp";
inline const std::string kMedalsFile = "game\\medals.cpp";

// --- Retail routines reached by address ---
inline constexpr std::uint32_t kPanelConstruct = 0x48D990;
inline constexpr std::uint32_t kModelListConstruct = 0x431190;
inline constexpr std::uint32_t kModelListDestruct = 0x4311D0;
inline constexpr std::uint32_t kFallingTextDestroy = 0x4B9770;
inline constexpr std::uint32_t kZoomTextDestroy = 0x4BA060;
inline constexpr std::uint32_t kFontBaseDestruct = 0x44A060;
inline constexpr std::uint32_t kStopVoice = 0x4AD9F0;
inline constexpr std::uint32_t kPlaySound = 0x4AD620;         // SFX_PlayX
inline constexpr std::uint32_t kObjectFree = 0x47FD60;
inline constexpr std::uint32_t kFruFromMatrix = 0x49C7D0;     // CBrolk__FRUVectorsFromRotMatrix
inline constexpr std::uint32_t kIsRemotePlayer = 0x4DE010;
inline constexpr std::uint32_t kInCompetitionIntro = 0x4113E0;
inline constexpr std::uint32_t kVideoPlayback = 0x4CD750;
inline constexpr std::uint32_t kReplayWriteFrame = 0x4CC0E0;
inline constexpr std::uint32_t kTempTransform = 0x48EC00;
inline constexpr std::uint32_t kRestoreSavedPose = 0x48F590;
inline constexpr std::uint32_t kInputProfilePrep = 0x46D6E0;
inline constexpr std::uint32_t kPhysicsFrame = 0x49E680;
inline constexpr std::uint32_t kNetRemoteStep = 0x4DE6D0;
inline constexpr std::uint32_t kNetContact = 0x4DE790;
inline constexpr std::uint32_t kHandleWater = 0x46E080;
inline constexpr std::uint32_t kProbeGround = 0x46D7A0;
inline constexpr std::uint32_t kLineToSphere = 0x464200;
inline constexpr std::uint32_t kEmptyHook1 = 0x46D790;
inline constexpr std::uint32_t kTakeEffect = 0x4A86F0;
inline constexpr std::uint32_t kTakeoffSound = 0x49A1B0;
inline constexpr std::uint32_t kLandingSound = 0x49A1E0;
inline constexpr std::uint32_t kRecordSplat = 0x4CB430;
inline constexpr std::uint32_t kSetSparkTrajectory = 0x406070;
inline constexpr std::uint32_t kSetSparkCone = 0x406090;
inline constexpr std::uint32_t kSetSparkRgb = 0x4061C0;
inline constexpr std::uint32_t kSetSparkFadeRgb = 0x4061E0;
inline constexpr std::uint32_t kSetSparkSize = 0x406160;
inline constexpr std::uint32_t kBitNew = 0x403D30;
inline constexpr std::uint32_t kSparkConstruct = 0x406200;
inline constexpr std::uint32_t kHookPositionCall = 0x464E90;  // M3D_GetHookPosition
inline constexpr std::uint32_t kMemGetFree = 0x46F2C0;
inline constexpr std::uint32_t kExpConstruct = 0x448990;
inline constexpr std::uint32_t kInitCollisionQuery = 0x4624D0;
inline constexpr std::uint32_t kQueryZoneCollision = 0x466090;
inline constexpr std::uint32_t kReadHooksPacket = 0x464B90;

}  // namespace plankrun::runtime::worldkit::skater_object
