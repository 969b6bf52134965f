#pragma once
// The retail screen words the PC system layer writes at start-up and every
// kit that lays out or guards its drawing reads: one definition for all.

#include <cstdint>

namespace plankrun::runtime::pcplatform::screen {

inline constexpr std::uint32_t kScreenWidth = 0x29DA394;
inline constexpr std::uint32_t kScreenHeight = 0x29DA398;
inline constexpr std::uint32_t kSoftwareRenderer = 0x29DA3A0;  // D3DSoftwareRenderer

}  // namespace plankrun::runtime::pcplatform::screen
