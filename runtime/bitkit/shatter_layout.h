#pragma once
// The retail globals of shattering world objects: the state of the face
// being broken, which the debris it makes reads, and the pending glass burst
// whose sound is still to play. Also the fields of the debris chunk (the
// emitter) beyond its chunk bit.

#include <cstdint>

namespace plankrun::runtime::bitkit::shatter {

inline constexpr std::uint32_t kNormal = 0x56C510;    // 3 x i16, Q12
inline constexpr std::uint32_t kClut = 0x56C518;      // u32
inline constexpr std::uint32_t kCentre = 0x56C520;    // 3 x i32, 20.12
inline constexpr std::uint32_t kBurstPos = 0x56C530;  // 3 x i32, 20.12
inline constexpr std::uint32_t kGreen = 0x56C53C;     // u8
inline constexpr std::uint32_t kBlue = 0x56C53D;      // u8
inline constexpr std::uint32_t kRed = 0x56C53E;       // u8
inline constexpr std::uint32_t kTpage = 0x56C540;     // u32
inline constexpr std::uint32_t kBurstPending = 0x56C544;

// Emitter fields beyond the chunk bit (196 bytes).
inline constexpr std::uint32_t kEmitterVtable = 0x51972C;
inline constexpr std::uint32_t kEmitterSize = 196;
inline constexpr std::uint32_t kChunkAngles = 140;  // 3 x i16 of the chunk bit
inline constexpr std::uint32_t kChunkWindow = 176;  // texture-window word of the chunk bit
inline constexpr std::uint32_t kChunkMaterial = 180;
inline constexpr std::uint32_t kSpinRates = 184;    // 3 x i16
inline constexpr std::uint32_t kTrail = 192;        // smoke trail, 0 = none

}  // namespace plankrun::runtime::bitkit::shatter
