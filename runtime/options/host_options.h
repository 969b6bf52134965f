#pragma once
// HostOptions: the one record through which the host's options and a little
// shared host state reach the kits and screens of the game library. Option
// values are copied in once when the game options are first read; request
// words pass between the host layer and the front end; the HUD placement,
// HUD muting and view culling keep their per-frame and per-level scratch
// here so that it lives for the whole process. Only the game thread touches
// it, through host_options().

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plankrun::runtime {

struct HostOptions {
  // One HUD group drawn this frame.
  struct HudGroup {
    std::uint32_t first = 0;  // guest address of the group's first primitive packet
    std::uint32_t end = 0;    // guest address just after its last packet
    float anchor_x = 0;       // design x as a fraction of the 512-unit design width
    float anchor_y = 0;       // design y as a fraction of the 240-unit design height
    bool placed = false;      // set once the draw kit has placed the group
    float from_x = 0;         // screen x of the anchor before placement
    float to_x = 0;           // screen x the anchor moves to
    float from_y = 0;
    float to_y = 0;
  };

  // A message text that is placed as a HUD group.
  struct HudMessage {
    std::uint32_t text = 0;  // guest address of the message text
    std::int32_t x = 0;      // design position in the 512 x 240 design space
    std::int32_t y = 0;
  };

  HostOptions() { area_hidden.max_load_factor(1.0f); }

  bool retail_fixes = false;
  bool movies_unlocked = false;
  bool controls_menu_disabled = false;
  std::int32_t second_camera = 0;
  // 0 none, 1 pause requested, 2 retry requested, 3 retry taken.
  std::int32_t host_request = 0;
  bool quick_start = false;
  bool quit_requested = false;
  bool goals_screen_open = false;
  bool speed_run = false;
  std::int32_t judge_level = -1;
  bool opening_shot_held = false;
  bool custom_music_active = false;
  bool hide_hud = false;
  bool cursor_hidden = false;
  bool grind_meter = false;
  bool hud_muted = false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> muted_ranges;  // guest [first, end) ranges
  bool hud_anchor = false;
  float hud_scale = 1.0f;
  float hud_margin = 0.0f;
  std::vector<HudGroup> hud_groups;
  std::vector<HudMessage> hud_messages;
  // Drawing distance in percent of the game's; 100 leaves the game's tests unchanged.
  std::int32_t detail_distance = 100;
  bool far_depth = false;
  float fog_distance = 0.0f;
  bool area_drawing = false;
  // Guest object address -> the visibility flags (bit 15 cleared) last written by the area update.
  std::unordered_map<std::uint32_t, std::uint16_t> area_hidden;
  bool traffic_height_cull = false;
  // The traffic threshold cache of the view culling.
  std::uint32_t traffic_nodes = 0;
  std::uint32_t traffic_node_count = 0;
  bool traffic_threshold_valid = false;
  std::int32_t traffic_threshold = 0;
  std::int32_t poly_buffer_factor = 1;
  std::int32_t poly_buffer_in_use = 0;
  std::int32_t dropped_polygons = 0;
  bool dropped_polygons_logged = false;
};

// The single HostOptions, built with its defaults on first use.
HostOptions& host_options();

}  // namespace plankrun::runtime
