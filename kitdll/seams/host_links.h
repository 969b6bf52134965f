#pragma once
// What the seams and the frame clock use of host-layer parts that are built
// on their own: the frame clock, the boot, the platform input and window
// seams, the session trace, the host options, the score and statistics
// records and the movie player. Each part connects its function here when it
// is built. A seam that needs a missing one throws a ServiceFault naming it;
// the boot flag, the record shut-downs and the platform and session links
// read a missing one as "nothing there" (no boot has started, no record is
// open, no video library has installed a platform, no session is traced), and
// so do the game options' links below.

#include <cstdint>

#include "shared/hal/pn_hal.h"

namespace plankrun::kitdll {

struct HostLinks {
  std::uint32_t (*frame_tick)() = nullptr;                            // body of the Game_FrameTick seam
  std::uint64_t (*clock_micros)() = nullptr;                          // standalone_clock_micros
  bool (*booting)() = nullptr;                                        // standalone_booting
  std::uint32_t (*poll_controllers)() = nullptr;                      // platform_poll_controllers
  void (*set_cursor)(std::int32_t x, std::int32_t y) = nullptr;       // platform_set_cursor
  void (*cursor)(std::uint32_t address) = nullptr;                    // platform_cursor
  std::uint32_t (*key_is_down)(std::uint32_t table, std::uint32_t list) = nullptr;  // platform_key_is_down
  void (*scores_shutdown)() = nullptr;
  void (*stats_shutdown)() = nullptr;
  std::uint32_t (*movie_overlay_texture)() = nullptr;                 // the movie frame as a video texture

  // The platform as the video library installs it (absent: virtual time, no
  // window, no messages, no polls yet).
  bool (*realtime)() = nullptr;                                       // platform_realtime
  void (*pump_window)() = nullptr;                                    // platform_pump_window
  void (*drain_messages)() = nullptr;                                 // platform_drain_messages
  std::uint32_t (*input_polls)() = nullptr;                           // platform_input_polls
  void (*session_on_delivery)() = nullptr;                            // after each delivered retail tick

  // The host options.
  void (*options_after_load)() = nullptr;
  void (*options_after_input)() = nullptr;
  void (*options_rumble)(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) = nullptr;
  void (*options_rumble_stop)() = nullptr;
  bool (*psx_textures)() = nullptr;                                   // the PSX-texture switch of the game options (absent: off)
  void (*display_size)(std::int32_t& width, std::int32_t& height) = nullptr;  // of display()
  // The platform input table the video library handed over (null before),
  // for the pad vibration of options_rumble.
  const PnHalInput* (*platform_input)() = nullptr;

  // The per-poll steps of the free look and the custom soundtrack. The
  // controller poll calls freelook_each_poll right after its key trace (with
  // pad 0's presence and its stick axes left x, left y, right x, right y),
  // and music_each_poll after its hotkeys, before options_each_poll.
  void (*freelook_each_poll)(bool pad_present, const std::int16_t* axes) = nullptr;
  void (*music_each_poll)() = nullptr;
  // The atmosphere state for the hour and weather hotkeys: atmosphere_read
  // gives the hour and weather kind and whether the feature is enabled
  // (absent: not enabled).
  bool (*atmosphere_read)(float& hour, std::int32_t& weather) = nullptr;
  void (*atmosphere_step_hour)(float step) = nullptr;
  void (*atmosphere_set_weather)(std::int32_t kind) = nullptr;
  const char* (*atmosphere_weather_name)(std::int32_t kind) = nullptr;
  // What the game options hand to parts built on their own (absent: nothing
  // is handed over). The draw kit's presentation (drawkit::set_presentation):
  void (*set_presentation)(std::int32_t screen_width, std::int32_t picture_width, std::uint8_t psx_colour) = nullptr;
  // The atmosphere's reading of PN_ATMOSPHERE into its state
  // (atmosphere::parse with atmosphere::state()): true when understood, with
  // the state's hour of day. Connected before the game options are first read.
  bool (*atmosphere_parse)(const char* text, float& hour) = nullptr;
};

// Replaces the whole set.
void connect_host_links(const HostLinks& links);
const HostLinks& host_links();

[[noreturn]] void throw_not_connected(const char* seam, const char* owner);

// The link, or a ServiceFault "<seam>: the <owner> is not connected".
template <typename Link>
Link linked(Link link, const char* seam, const char* owner) {
  if (link == nullptr) throw_not_connected(seam, owner);
  return link;
}

}  // namespace plankrun::kitdll
