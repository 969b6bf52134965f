#pragma once
// The levels of the bit class family built by this kit, from the base class
// up. Later classes name one of these as their base.

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bitkit/bit_layout.h"

namespace plankrun::runtime::bitkit {

inline constexpr BitClass kBitClass{0x5183D8, 0, nullptr, nullptr};
inline constexpr BitClass kSpecialDisplayClass{0x5183E0, kSpecialList, &kBitClass, nullptr};
inline constexpr BitClass kNonRenderedClass{0x5183EC, kNonRenderedList, &kBitClass, nullptr};
inline constexpr BitClass kFT4Class{0x5183F4, 0, &kBitClass, &BitKit::ft4_defaults};
inline constexpr BitClass kFlatClass{0x518424, kFlatList, &kFT4Class, &BitKit::flat_defaults};
inline constexpr BitClass kLinkedClass{0x51842C, kLinkedList, &kFT4Class, &BitKit::linked_defaults};
inline constexpr BitClass kPixelClass{0x518434, kPixelList, &kBitClass, nullptr};
inline constexpr BitClass kSparkClass{0x51843C, 0, &kPixelClass, nullptr};

// The vtable word of the non-bit root class.
inline constexpr std::uint32_t kClassVtable = 0x5184B4;

}  // namespace plankrun::runtime::bitkit
