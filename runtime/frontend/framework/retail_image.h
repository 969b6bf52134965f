#pragma once
// A retail image object (92 bytes of the retail heap) built from the guest
// picture name at its natural size, through the "sprite_construct" service:
// the image, or 0 when the block cannot be allocated or the picture cannot
// be built.

#include <cstdint>

#include "runtime/frontend/framework/screen_kit.h"

namespace plankrun::runtime::frontend {

inline constexpr std::uint32_t kImageObjectSize = 92;

inline std::uint32_t construct_image(ScreenKit& screen, std::uint32_t name) {
  constexpr std::uint64_t kNameLimit = 256;
  const std::uint32_t block = screen.operator_new(kImageObjectSize);
  if (block == 0) return 0;
  screen.services.note("sprite_construct", {block, name, 1, 0, 0}, screen.memory.cstring(name, kNameLimit));
  return screen.services.value("sprite_construct", 0);
}

}  // namespace plankrun::runtime::frontend
