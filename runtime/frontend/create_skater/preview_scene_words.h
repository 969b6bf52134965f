#pragma once
// The guest words and retail routines the 3-D skater previews of the
// create-a-skater screens share: the front-end view camera, the animation
// clock, the render pass and the scene's set-up calls.

#include <cstdint>

namespace plankrun::runtime::frontend::previewscene {

// ---- Camera record 0 of the view cameras: position, angles and matrix.
inline constexpr std::uint32_t kCamera = 0x55F7C8, kCameraPosition = 0x55F7CC, kCameraAngles = 0x55F7F4,
                               kCameraMatrix = 0x55F7FC;
inline constexpr std::uint32_t kAnimationClock = 0x56865C;  // 8.8 fixed point, 256 normal speed
inline constexpr std::uint32_t kClockNormal = 256;
inline constexpr std::uint32_t kDisplayBuffer = 0x560FD4, kOrderingTable = 136;
inline constexpr std::uint32_t kScreenWidth = 0x29DA394, kScreenHeight = 0x29DA398;
inline constexpr std::uint32_t kCustomSkaterTable = 0x568648;  // the first player's custom-skater object
inline constexpr std::uint32_t kFrontTextureSets = 0x561CB4;  // the front end's texture-set manager
inline constexpr std::uint32_t kAnimationName = 0x525FFC;     // the shared preview animation

// ---- The preview object (a 360-byte animated world object).
inline constexpr std::uint32_t kObjectSize = 360;
inline constexpr std::uint32_t kObjectX = 8, kObjectY = 12, kObjectZ = 16, kObjectTurn = 22, kObjectLight = 64;
inline constexpr std::uint32_t kObjectFlags = 216, kObjectSpeed = 264;
inline constexpr std::uint32_t kSpeedOne = 0x10000;
inline constexpr std::int16_t kTurnStep = 60;  // angle units a frame a turn button is held

// ---- Pad buttons that turn a preview while held (their pressed byte +0).
inline constexpr std::uint32_t kTurnLeftButton = 1, kTurnRightButton = 2;

// ---- Fog and the view.
inline constexpr std::uint32_t kFogFirst = 10, kFogStart = 6000, kFogRange = 2048;
inline constexpr std::uint32_t kProjection = 1706;

// ---- Retail routines by address.
inline constexpr std::uint32_t kLoadAnimation = 0x4B46A0;      // PSX_LoadAnimationResource
inline constexpr std::uint32_t kSetIdentity = 0x4F5430;        // Matrix_SetIdentityQ12
inline constexpr std::uint32_t kSetTranslation = 0x4E8460;     // Matrix_SetTranslation
inline constexpr std::uint32_t kRotationFromAngles = 0x4F5390; // M3D_RotationMatrixFromAngles
inline constexpr std::uint32_t kSetFogRange = 0x464710;        // M3D_SetFogRange
inline constexpr std::uint32_t kInitAtStart = 0x4645F0;        // M3dInit_InitAtStart
inline constexpr std::uint32_t kAllocStorage = 0x47FD30;       // TRG_AllocObjectStorage
inline constexpr std::uint32_t kAnimatedConstruct = 0x480610;  // Animated_Construct
inline constexpr std::uint32_t kSelectRegion = 0x47FE30;       // Object_SelectNamedPsxRegion
inline constexpr std::uint32_t kShareAnimation = 0x452390;     // PSX_ShareAnimationRegion
inline constexpr std::uint32_t kAnimationCycle = 0x480890;     // Animation_Cycle
inline constexpr std::uint32_t kUpdateHooks = 0x480FA0;        // Animation_InvokeUpdateHooks
inline constexpr std::uint32_t kBeginView = 0x45E8E0;          // M3D_BeginRenderView
inline constexpr std::uint32_t kBuildTransform = 0x461BF0;     // M3d_BuildTransform
inline constexpr std::uint32_t kRenderObjects = 0x45F530;      // M3D_RenderObjects
inline constexpr std::uint32_t kRenderCleanup = 0x45F3F0;      // M3d_RenderCleanup
inline constexpr std::uint32_t kClearRegion = 0x4B32F0;        // PSX_ClearRegion
inline constexpr std::uint32_t kDefinitionConstruct = 0x42F880;  // CustomDefinition_Construct
inline constexpr std::uint32_t kLoadDefinition = 0x42F950;     // CustomSkater_LoadDefinitionPsx
inline constexpr std::uint32_t kCheckedRegion = 0x4203C0;      // MySkater__CheckedRegion
inline constexpr std::uint32_t kLoadFaceBitmap = 0x418480;     // CommonFe_LoadFaceBitmap
inline constexpr std::uint32_t kSkaterDelete = 0x422EC0;       // MySkater__Delete
inline constexpr std::uint32_t kFreeCustom = 0x423B50;         // CustomSkaters_FreeAll

// ---- Retail assertion texts.
inline constexpr std::uint32_t kAssertNoFace = 0x55FE10, kAssertNoAnimation = 0x527860,
                               kAssertNoCustomSkater = 0x539DA0;

inline constexpr std::uint32_t kDefinitionSize = 44;

}  // namespace plankrun::runtime::frontend::previewscene
