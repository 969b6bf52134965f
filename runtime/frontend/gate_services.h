#pragma once
// The named services of the front end's gate that more than one kit sends:
// the retail heap, fonts built in place and the front-end sound effect. The
// screen gate and the menu toolkit both send them through these.

#include <cstdint>

#include "runtime/bridge/retail_services.h"

namespace plankrun::runtime::frontend::gate {

// Front-end sound effects play at half the full effect volume.
inline constexpr std::uint32_t kHalfEffectVolume = 0x2000;

// The retail heap's block (zero-filled), 0 when it is full.
inline std::uint32_t operator_new(RetailServices& services, std::uint32_t size) {
  services.note("operator_new", {size}, {});
  return services.value("operator_new", 0);
}
inline void operator_delete(RetailServices& services, std::uint32_t block) {
  services.note("operator_delete", {block}, {});
}
inline void font_construct(RetailServices& services, std::uint32_t font) {
  services.note("font_construct", {font}, {});
}
inline void font_destroy(RetailServices& services, std::uint32_t font) { services.note("font_destroy", {font}, {}); }
inline void sfx(RetailServices& services, std::uint32_t sound) {
  services.note("sfx", {sound, kHalfEffectVolume, 0}, {});
}

}  // namespace plankrun::runtime::frontend::gate
