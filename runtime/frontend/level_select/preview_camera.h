#pragma once
// The front end's 3-D preview camera: the view matrix (guest 0x55F7FC) set to
// the identity with the translation (0, 0, distance) kept at 0x55F7CC, so
// the previewed model sits that far in front of the view, then the
// previews' fog range and the one-time M3D set-up.

#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/framework/screen_kit.h"

namespace plankrun::runtime::frontend {

inline void set_preview_camera(ScreenKit& screen, std::int32_t distance) {
  constexpr std::uint32_t kViewMatrix = 0x55F7FC, kTranslation = 0x55F7CC;
  constexpr std::uint32_t kSetIdentity = 0x4F5430;     // Matrix_SetIdentityQ12
  constexpr std::uint32_t kSetTranslation = 0x4E8460;  // Matrix_SetTranslation
  constexpr std::uint32_t kSetFogRange = 0x464710;     // M3D_SetFogRange
  constexpr std::uint32_t kM3dInit = 0x4645F0;         // M3dInit_InitAtStart
  screen.engine(kSetIdentity, {kViewMatrix});
  core::views::set_global_word(screen.memory, kTranslation, 0);
  core::views::set_global_word(screen.memory, kTranslation + 4, 0);
  core::views::set_global_word(screen.memory, kTranslation + 8, static_cast<std::uint32_t>(distance));
  screen.engine(kSetTranslation, {kViewMatrix, kTranslation});
  screen.engine(kSetFogRange, {10, 6000, 2048});
  screen.engine(kM3dInit);
}

}  // namespace plankrun::runtime::frontend
