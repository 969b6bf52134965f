#pragma once
// What the seams use of host-layer parts that are built on their own: the
// frame clock, the boot, the platform input seams, the score and statistics
// records and the movie player. Each part connects its function here when it
// is built. A seam that needs a missing one throws a ServiceFault naming it;
// the boot flag and the record shut-downs read a missing one as "nothing
// there" (no boot has started, no record is open).

#include <cstdint>

namespace plankrun::kitdll {

struct HostLinks {
  std::uint32_t (*frame_tick)() = nullptr;                            // body of the Game_FrameTick seam
  std::uint64_t (*clock_micros)() = nullptr;                          // standalone_clock_micros
  bool (*booting)() = nullptr;                                        // standalone_booting
  std::uint32_t (*poll_controllers)() = nullptr;                      // platform_poll_controllers
  void (*set_cursor)(std::int32_t x, std::int32_t y) = nullptr;       // platform_set_cursor
  std::uint32_t (*key_is_down)(std::uint32_t table, std::uint32_t list) = nullptr;  // platform_key_is_down
  void (*scores_shutdown)() = nullptr;
  void (*stats_shutdown)() = nullptr;
  std::uint32_t (*movie_overlay_texture)() = nullptr;                 // the movie frame as a video texture
};

// Replaces the whole set.
void connect_host_links(const HostLinks& links);
const HostLinks& host_links();

}  // namespace plankrun::kitdll
