#pragma once
// The named services of the front end's gate that more than one kit sends:
// the retail heap, fonts built in place, the front-end sound effect and the
// button-prompt window. The screen gate and the menu toolkit both send them
// through these.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/bridge/scalar_views.h"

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

// A button-prompt window (the button picture of the guest key name beside
// the guest text, in `font`) that slides into place at (x, y) from its start
// position (start_x, start_y; -1: the home value); 0 when it cannot be
// allocated.
inline std::uint32_t prompt_window_from(const flat_memory::RetailMemory& memory, RetailServices& services,
                                        std::uint32_t key, std::uint32_t text, std::uint32_t font, std::int32_t x,
                                        std::int32_t y, std::int32_t start_x, std::int32_t start_y) {
  constexpr std::uint32_t kPromptBlock = 176;
  constexpr std::uint64_t kKeyLimit = 256;
  const std::uint32_t window = operator_new(services, kPromptBlock);
  if (window == 0) return 0;
  services.note("prompt_window_construct",
                {window, key, text, font, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                 static_cast<std::uint32_t>(start_x), static_cast<std::uint32_t>(start_y)},
                memory.cstring(key, kKeyLimit));
  return services.value("prompt_window_construct", 0);
}

// The same prompt window sliding up from 20 lines below the screen.
inline std::uint32_t prompt_window(const flat_memory::RetailMemory& memory, RetailServices& services,
                                   std::uint32_t key, std::uint32_t text, std::uint32_t font, std::int32_t x,
                                   std::int32_t y) {
  constexpr std::uint32_t kScreenHeight = 0x527D54;  // the retail screen height word
  constexpr std::uint32_t kPromptDrop = 20;
  const auto start_y = static_cast<std::int32_t>(core::views::global_word(memory, kScreenHeight) + kPromptDrop);
  return prompt_window_from(memory, services, key, text, font, x, y, -1, start_y);
}

}  // namespace plankrun::runtime::frontend::gate
