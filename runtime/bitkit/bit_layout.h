#pragma once
// The retail layout of effect bits: the fields every bit shares, the guest
// list heads and counters, and the retail words the bit natives read.

#include <array>
#include <cstdint>

namespace plankrun::runtime::bitkit {

// Fields of every bit (the base level, 60 bytes).
namespace bit {
inline constexpr std::uint32_t kVtable = 0;
inline constexpr std::uint32_t kPrev = 4;
inline constexpr std::uint32_t kNext = 8;
inline constexpr std::uint32_t kAge = 12;          // i16
inline constexpr std::uint32_t kLife = 14;         // i16
inline constexpr std::uint32_t kPos = 16;          // 3 x i32, 12 fraction bits
inline constexpr std::uint32_t kVel = 28;          // 3 x i32
inline constexpr std::uint32_t kAccel = 40;        // 3 x i32
inline constexpr std::uint32_t kDampShift = 52;    // 3 x u8
inline constexpr std::uint32_t kDead = 55;         // u8
inline constexpr std::uint32_t kDepthBias = 56;    // i16
inline constexpr std::uint32_t kOwned = 58;        // u8
inline constexpr std::uint32_t kShape = 59;        // u8
inline constexpr std::uint32_t kSize = 60;
}  // namespace bit

// The thirteen list heads.
inline constexpr std::uint32_t kChunkList = 0x55F6C0;
inline constexpr std::uint32_t kGLineList = 0x55F6CC;
inline constexpr std::uint32_t kGPolyLineList = 0x55F6E0;
inline constexpr std::uint32_t kPixelList = 0x55F6E4;
inline constexpr std::uint32_t kGlowList = 0x55F6E8;
inline constexpr std::uint32_t kGlassList = 0x55F6EC;
inline constexpr std::uint32_t kFlatList = 0x55F6F0;
inline constexpr std::uint32_t kNonRenderedList = 0x55F704;
inline constexpr std::uint32_t kQuadList = 0x55F708;
inline constexpr std::uint32_t kPolyLineList = 0x55F70C;
inline constexpr std::uint32_t kSpecialList = 0x55F710;
inline constexpr std::uint32_t kLinkedList = 0x55F720;
inline constexpr std::uint32_t kGenPolyList = 0x55F724;

// Counters and globals of the bit lists.
inline constexpr std::uint32_t kBitDrawMode = 0x55F6D4;
inline constexpr std::uint32_t kBitDrawModeValue = 0xE1000620;
inline constexpr std::uint32_t kBitAnims = 0x55F6F4;  // 4 animation resources
inline constexpr std::uint32_t kBitBytesInUse = 0x55F728;
inline constexpr std::uint32_t kBitCount = 0x55F72C;
inline constexpr std::uint32_t kBitMaterial = 0x55F730;
inline constexpr std::uint32_t kBitNamedResource = 0x561C18;
inline constexpr std::uint32_t kBitAnimNames = 0x5244D0;  // 4 name pointer words
inline constexpr std::uint32_t kBitResourceName = 0x5244F0;
inline constexpr std::uint32_t kBitMaterialKey = 0x2A3B2550;

// A list head and the retail text asserted when it is left non-empty.
struct ListCheck {
  std::uint32_t head;
  std::uint32_t not_empty_text;
};

// The order of the delete-all and remove-dead passes (and of clearing).
inline constexpr std::array<ListCheck, 13> kDeleteOrder{{{kNonRenderedList, 0x524704},
                                                         {kFlatList, 0x5246DC},
                                                         {kLinkedList, 0x5246B0},
                                                         {kPixelList, 0x52468C},
                                                         {kPolyLineList, 0x524664},
                                                         {kGPolyLineList, 0x52463C},
                                                         {kQuadList, 0x524614},
                                                         {kGenPolyList, 0x5245EC},
                                                         {kChunkList, 0x5245C4},
                                                         {kGlowList, 0x5245A0},
                                                         {kGlassList, 0x52457C},
                                                         {kGLineList, 0x524558},
                                                         {kSpecialList, 0x524528}}};

// The order of the move pass.
inline constexpr std::array<std::uint32_t, 13> kMoveOrder{kPixelList,    kFlatList,       kGlassList, kGenPolyList,
                                                          kChunkList,    kQuadList,       kGlowList,  kNonRenderedList,
                                                          kLinkedList,   kPolyLineList,   kGPolyLineList, kGLineList,
                                                          kSpecialList};

// Retail texts of the bit assertions.
inline constexpr std::uint32_t kBitCountNotZeroText = 0x524510;
inline constexpr std::uint32_t kBitTooLargeText = 0x52474C;
inline constexpr std::uint32_t kDieOwnedText = 0x524760;
inline constexpr std::uint32_t kAnimIndexText = 0x524778;
inline constexpr std::uint32_t kNoAnimText = 0x52479C;
inline constexpr std::uint32_t kFrameRangeText = 0x5247BC;
inline constexpr std::uint32_t kSparkSizeText = 0x524940;

// The largest bit block that needs no assertion is one byte short of this.
inline constexpr std::uint32_t kBitSizeLimit = 512;

// Guest virtual slots of a bit.
inline constexpr std::uint32_t kScalarDeleteSlot = 0;
inline constexpr std::uint32_t kMoveSlot = 1;

// Retail routines the bits reach by address.
inline constexpr std::uint32_t kFindNamedResource = 0x4B3680;  // BITS_FindNamedResource
inline constexpr std::uint32_t kFindSceneMaterial = 0x4B2030;  // PSX_FindSceneMaterial
inline constexpr std::uint32_t kMemGetBlockSize = 0x46F510;
inline constexpr std::uint32_t kClassOpDelete = 0x466BB0;      // CClass_OpDelete

// The engine's animation step, written once a frame.
inline constexpr std::uint32_t kAnimationStep = 0x56865C;

}  // namespace plankrun::runtime::bitkit
