#pragma once
// The retail Direct3D state words the draw kit keeps at their guest
// addresses, the retail tables it reads, and the retail routines it calls.
// Retail code and other kits read these words as the retail renderer left
// them; the cached render states are written only when they change.

#include <cstdint>
#include "runtime/pcplatform/screen_words.h"

namespace plankrun::runtime::drawkit::words {

// The scene.
inline constexpr std::uint32_t kSceneStarted = 0x6A04C4;      // byte
inline constexpr std::uint32_t kListDrawn = 0x6A04C5;         // byte: a polygon list was drawn this scene
inline constexpr std::uint32_t kSceneCounter = 0x6A04B8;
inline constexpr std::uint32_t kTextureStageFlag = 0x6A04B4;  // byte
inline constexpr std::uint32_t kCurrentTexture = 0x6A04C0;    // texture handle

// Cached render states.
inline constexpr std::uint32_t kTextureStage = 0x549DA0;  // 3 textured, 1 untextured
inline constexpr std::uint32_t kBlendMode = 0x549DA4;     // 1 alpha, 2 additive, 4 subtractive
inline constexpr std::uint32_t kResetOnly = 0x549DA8;     // only reset by the kit
inline constexpr std::uint32_t kDepthMode = 0x549DAC;     // 0 none, 1 test, 2 test and write
inline constexpr std::uint32_t kTextured = 0x549DB0;
inline constexpr std::uint32_t kStageWord = 0x549DB4;
inline constexpr std::uint32_t kStageTextured = 0x549DB8;

// Packet state.
inline constexpr std::uint32_t kTexturedVertices = 0x549DC0;    // 28-byte records
inline constexpr std::uint32_t kUntexturedVertices = 0x549E30;  // 20-byte records
inline constexpr std::uint32_t kSemiWord = 0x65FC5C;
inline constexpr std::uint32_t kVertexAlpha = 0x69FC60;
inline constexpr std::uint32_t kRawTexture = 0x6A0064;  // byte: code bit 0 of the last console packet
inline constexpr std::uint32_t kPolygonCounter = 0x6A0068;
inline constexpr std::uint32_t kLastDescriptor = 0x6A0080;
inline constexpr std::uint32_t kTextureChanges = 0x6A0084;
inline constexpr std::uint32_t kSemiMode = 0x6A04BC;  // 0 half, 1 additive, 2 subtractive, 3 quarter

// Gamma tables: 256 u32 each, the corrected channel already in place.
inline constexpr std::uint32_t kGammaRed = 0x6A00B4;
inline constexpr std::uint32_t kGammaGreen = 0x5DD340;
inline constexpr std::uint32_t kGammaBlue = 0x69FC64;

// Fog: four tables of 256 rows (channel value) of 256 u32 columns (fog level).
inline constexpr std::uint32_t kFogRed = 0x61D82C;
inline constexpr std::uint32_t kFogGreen = 0x65FC60;
inline constexpr std::uint32_t kFogAlpha = 0x59D340;
inline constexpr std::uint32_t kFogBlue = 0x5DD740;
inline constexpr std::uint32_t kFogRowBytes = 1024;
inline constexpr std::uint32_t kFogScale = 0x549D98;        // f32
inline constexpr std::uint32_t kFogStart = 0x549D9C;        // f32
inline constexpr std::uint32_t kFogScaleSource = 0x5485A0;  // f32
inline constexpr std::uint32_t kFixedFogScale = 0x6A6964;   // 1: fog scale fixed at 1000
inline constexpr std::uint32_t kFogNumerator = 0x563A44;    // i32
// f32: the end of the fog range, also the texel-scale numerator.
inline constexpr std::uint32_t kUnitScale = 0x518D70;

// The retail viewport record, by pointer.
inline constexpr std::uint32_t kViewportRecord = 0x563A38;
inline constexpr std::uint32_t kViewportDivisor = 10;    // u16
inline constexpr std::uint32_t kViewportNumerator = 14;  // u16

// The screen.
using pcplatform::screen::kScreenWidth;
using pcplatform::screen::kScreenHeight;
using pcplatform::screen::kSoftwareRenderer;

// The atmosphere's inputs.
inline constexpr std::uint32_t kCameraRecord = 0x5620E0;  // pointer to the camera record
inline constexpr std::uint32_t kSkyScale = 0x549D60;      // f32: vertical sky scale, used when 0 < it < 16
inline constexpr std::uint32_t kSoundVolume = 0x55FB3C;   // i32: the sound-effect volume option 0..12

// The movie texture record.
inline constexpr std::uint32_t kMovieTextureRecord = 0x6A69F8;

// Retail routines called by address.
inline constexpr std::uint32_t kSetupFog = 0x4D3F50;  // D3D_SetupFog
inline constexpr std::uint32_t kEndScene = 0x4D40D0;  // D3DPOLY_EndScene

}  // namespace plankrun::runtime::drawkit::words
