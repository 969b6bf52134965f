#pragma once
// The traffic car record, an extension of the baddy record, and the guest
// words and scratch slots the car code shares between its frame update and
// its collision check. Offsets from the record's start.

#include <cstdint>

namespace plankrun::runtime::worldkit::traffic {

inline constexpr std::uint32_t kCarClass = 0x5184E0;
inline constexpr std::uint32_t kCarList = 0x55F6BC;
inline constexpr std::uint32_t kCarCount = 0x55FAEC;

// Car fields.
inline constexpr std::uint32_t kModelIndex = 0x1F;    // byte
inline constexpr std::uint32_t kSubtype = 0x3C;       // u16, 213 .. 220
inline constexpr std::uint32_t kVelocity = 0x4C;      // i32 x3
inline constexpr std::uint32_t kMatrix = 0x118;       // nine i16, Q12
inline constexpr std::uint32_t kVoice = 0x1D0;        // i32, -1 none
inline constexpr std::uint32_t kSoundInterval = 0x1D4;// i32 frames
inline constexpr std::uint32_t kPathNode = 0x1DC;     // u32
inline constexpr std::uint32_t kCarIndex = 0x1E0;     // u32, the replay slot
inline constexpr std::uint32_t kHornLatch = 0x1E4;    // u32

// Car kinds.
inline constexpr std::uint32_t kFirstCar = 213;
inline constexpr std::uint32_t kSilentCar = 214;
inline constexpr std::uint32_t kPushingCar = 215;
inline constexpr std::uint32_t kTallCar = 216;
inline constexpr std::uint32_t kTwoToneCar = 217;
inline constexpr std::uint32_t kThrowingCar = 219;
inline constexpr std::uint32_t kLastCar = 220;

// Players.
inline constexpr std::uint32_t kPlayerOne = 0x56A858;
inline constexpr std::uint32_t kPlayerTwo = 0x56A85C;
inline constexpr std::uint32_t kPlayerCount = 0x533F3C;
inline constexpr std::uint32_t kNetGameActive = 0x6A3B21;  // byte
inline constexpr std::uint32_t kLocalSkater = 0x6A3A88;

// Skater fields the cars read and write.
inline constexpr std::uint32_t kSkaterPosition = 0x08;
inline constexpr std::uint32_t kSkaterAngles = 0x14;
inline constexpr std::uint32_t kSkaterVelocity = 0x4C;
inline constexpr std::uint32_t kSkaterPrevious = 0xBC;
inline constexpr std::uint32_t kLastCarHit = 0x29B8;
inline constexpr std::uint32_t kBailFlag = 0x2F64;
inline constexpr std::uint32_t kPhysicsState = 0x30B8;
inline constexpr std::uint32_t kInTheAir = 1;

// Retail routines both halves call.
inline constexpr std::uint32_t kVideoPlaying = 0x4CDE70;   // Video_Playing
inline constexpr std::uint32_t kPlaySound = 0x4AD620;      // SFX_PlayX
inline constexpr std::uint32_t kSoundVolume = 8192;

// The natives' scratch slots of the car code.
inline constexpr std::uint32_t kTransposed = 0x7FF01700;   // the car matrix, transposed (18 bytes)
inline constexpr std::uint32_t kSparkTrajectory = 0x7FF01720;
inline constexpr std::uint32_t kSparkCone = 0x7FF01730;
inline constexpr std::uint32_t kSegmentStart = 0x7FF0EA80;
inline constexpr std::uint32_t kSegmentEnd = 0x7FF0EA90;
inline constexpr std::uint32_t kSegmentDirection = 0x7FF0EAA0;

}  // namespace plankrun::runtime::worldkit::traffic
