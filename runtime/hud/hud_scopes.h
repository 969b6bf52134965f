#pragma once
// The packet ranges the HUD records for the draw kit while it draws: an
// element scope makes one HUD group of the packets an element wrote, so that
// wide screens can scale and anchor it; the packet mute makes one muted range
// of everything the HUD drew in a frame when the player hides the HUD. Both
// record only when `end` is reached: a fault that passes through records
// nothing.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::hud {

// Whether this frame's HUD elements become HUD groups: HUD placement is on
// (the anchor flag, a scale other than exactly 1.0, NaN included, or a
// margin above 0) and the screen layout is 0 or 2.
bool hud_grouping_on(std::uint32_t screen_layout);

class ElementScope {
 public:
  // An inactive scope records nothing; (x, y) is the element's anchor in the
  // 512 x 240 HUD space.
  ElementScope(const flat_memory::RetailMemory& memory, bool active, std::int32_t x, std::int32_t y);
  // Appends the HUD group of the packets written since the scope began, if
  // any.
  void end();

 private:
  const flat_memory::RetailMemory& memory_;
  bool active_;
  std::int32_t x_, y_;
  std::uint32_t first_ = 0;
};

class PacketMute {
 public:
  explicit PacketMute(const flat_memory::RetailMemory& memory);
  // Appends the muted range of the packets written since the display began
  // when the HUD is hidden and something was drawn.
  void end();

 private:
  const flat_memory::RetailMemory& memory_;
  std::uint32_t first_;
};

}  // namespace plankrun::runtime::hud
