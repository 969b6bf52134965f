// HUD groups and the muted range of a hidden HUD, from the next-primitive
// pointer before and after the drawing.

#include "runtime/hud/hud_scopes.h"

#include "runtime/bridge/scalar_views.h"
#include "runtime/hud/hud_words.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::hud {

namespace views = core::views;

bool hud_grouping_on(std::uint32_t screen_layout) {
  const HostOptions& options = host_options();
  // A NaN scale counts as a scale other than 1.0.
  const bool placement = options.hud_anchor || !(options.hud_scale == 1.0f) || options.hud_margin > 0.0f;
  return placement && (screen_layout & ~2u) == 0;
}

ElementScope::ElementScope(const flat_memory::RetailMemory& memory, bool active, std::int32_t x, std::int32_t y)
    : memory_(memory), active_(active), x_(x), y_(y) {
  if (active_) first_ = views::word_at(memory_, words::kNextPrimitive);
}

void ElementScope::end() {
  const std::uint32_t next = views::word_at(memory_, words::kNextPrimitive);
  if (!active_ || next <= first_) return;
  HostOptions::HudGroup group;
  group.first = first_;
  group.end = next;
  group.anchor_x = static_cast<float>(x_) * 0.001953125f;
  group.anchor_y = static_cast<float>(y_) / 240.0f;
  host_options().hud_groups.push_back(group);
}

PacketMute::PacketMute(const flat_memory::RetailMemory& memory)
    : memory_(memory), first_(views::word_at(memory, words::kNextPrimitive)) {}

void PacketMute::end() {
  const std::uint32_t next = views::word_at(memory_, words::kNextPrimitive);
  if (host_options().hide_hud && next > first_) host_options().muted_ranges.emplace_back(first_, next);
}

}  // namespace plankrun::runtime::hud
