/*
 * Turns the counters of one closed window into three printed lines, mostly of averages per frame.
 * The statistics of the OpenGL table are running totals, so their values are taken as growth over
 * g_last, and the limiter's wait as growth over g_last_wait; the timings in SplitWindow are
 * already the window's own. Both baselines are replaced at the very end, so the next report starts
 * where this one stopped.
 */
#include "video/recording_reports.h"

#include <cstdio>

#include "video/gl_video.h"
#include "video/standalone_diag.h"

namespace plankrun::video {

namespace {

PnHalVideoStats g_last{};
std::uint64_t g_last_wait = 0;

template <typename T>
double grown(T now, T last) {
  // Subtracts in the counter's own type, so an unsigned counter that went back would wrap: 3 - 5
  // in 32 bits gives 4294967294. The checks in print_frame_reports zero such baselines first.
  return static_cast<double>(now - last);
}

}  // namespace

void print_frame_reports(const FrameWindow& w, const SplitWindow& split) {
  // A copy, so that the printed values and the new baseline come from the same moment.
  const PnHalVideoStats s = *pn_hal_sdl_video_stats();
  // Counters that went back (a renderer started again) restart their baselines.
  if (s.draws < g_last.draws || s.draw_time_us < g_last.draw_time_us) {
    g_last.draws = g_last.gl_draw_calls = g_last.vertices = 0;
    g_last.draw_time_us = g_last.swap_time_us = 0;
    g_last.ao_passes = g_last.ao_late_passes = 0;
  }
  if (s.present_time_us < g_last.present_time_us) {
    g_last.present_time_us = g_last.ao_time_us = 0;
    g_last.gpu_frames = g_last.gpu_frames_not_ready = 0;
    g_last.gpu_frame_us = g_last.gpu_ao_us = g_last.gpu_present_us = 0;
    g_last.atmosphere_draws = g_last.atmosphere_lit_calls = g_last.atmosphere_sky_calls = 0;
    g_last.program_switches = g_last.lamp_searches = g_last.palette_reuploads = 0;
  }
  const double frames = w.frames != 0 ? static_cast<double>(w.frames) : 1.0;
  // At 1000000000 ticks a second and 30 frames, 150000000 ticks come out as 5 ms a frame.
  const double per_ms = 1000.0 / static_cast<double>(w.frequency) / frames;  // ticks to ms a frame
  const double us_ms = 1.0 / 1000.0 / frames;                                // microseconds to ms a frame

  std::printf("video: fps %u (frames %.2f to %.2f ms) | per frame: %.0f draws (%.0f GL calls), %.0f vertices, "
              "%.3f ms in draw, %.3f ms in swap",
              w.rate, w.shortest * 1000.0, w.longest * 1000.0, grown(s.draws, g_last.draws) / frames,
              grown(s.gl_draw_calls, g_last.gl_draw_calls) / frames, grown(s.vertices, g_last.vertices) / frames,
              grown(s.draw_time_us, g_last.draw_time_us) * us_ms, grown(s.swap_time_us, g_last.swap_time_us) * us_ms);
  // Tests the running total and not its growth, so once a pass has been counted this part stays in
  // the line, even at 0.00.
  if (s.ao_passes != 0) {
    std::printf(", %.2f occlusion passes (%.2f late)", grown(s.ao_passes, g_last.ao_passes) / frames,
                grown(s.ao_late_passes, g_last.ao_late_passes) / frames);
  }
  if (kitdll::diag::on()) std::printf(" | scene %s", kitdll::diag::scene().c_str());
  std::printf("\n");

  const double wait_ms = grown(w.limiter_wait_us, g_last_wait) / 1000.0 / frames;
  const std::int64_t calls = split.categories[0] + split.categories[1] + split.categories[2] + split.categories[3];
  // GPU times are averaged over the frames the GPU timed, which can differ in number from the
  // window's presents; with none timed the factor is 0 and avoids a division by zero.
  const std::uint32_t gpu_frames = s.gpu_frames - g_last.gpu_frames;
  const double gpu = gpu_frames != 0 ? 1.0 / 1000.0 / static_cast<double>(gpu_frames) : 0.0;
  // The limiter's wait is taken out of the update time and shown beside it: 12 ms of update with 9
  // ms of waiting prints as 3 and 9.
  std::printf("video: frame split %.2f ms | game update %.2f (frame limiter wait %.2f), game drawing %.2f | video "
              "calls %.2f (draws %.2f, clears %.2f, textures %.2f, other %.2f) | present %.2f (swap %.2f, ambient "
              "occlusion %.2f) | GPU %.2f (ambient occlusion %.2f, present %.2f; %u frames timed, %u not ready)\n",
              w.seconds * 1000.0 / frames, static_cast<double>(split.update) * per_ms - wait_ms, wait_ms,
              static_cast<double>(split.drawing) * per_ms, static_cast<double>(calls) * per_ms,
              static_cast<double>(split.categories[0]) * per_ms, static_cast<double>(split.categories[1]) * per_ms,
              static_cast<double>(split.categories[2]) * per_ms, static_cast<double>(split.categories[3]) * per_ms,
              static_cast<double>(split.present) * per_ms, grown(s.swap_time_us, g_last.swap_time_us) * us_ms,
              grown(s.ao_time_us, g_last.ao_time_us) * us_ms, grown(s.gpu_frame_us, g_last.gpu_frame_us) * gpu,
              grown(s.gpu_ao_us, g_last.gpu_ao_us) * gpu, grown(s.gpu_present_us, g_last.gpu_present_us) * gpu,
              gpu_frames, s.gpu_frames_not_ready - g_last.gpu_frames_not_ready);

  // The lamps found and lit are printed as they stand now; the other values are growth per frame.
  std::printf("video: atmosphere per frame: %.0f draws in its program (%.0f GL calls lit by the lamps, %.0f with the "
              "sky band), %.0f program switches, %.1f lamp searches; %u lamps found, %u lighting the scene; %.1f "
              "paletted re-uploads\n",
              grown(s.atmosphere_draws, g_last.atmosphere_draws) / frames,
              grown(s.atmosphere_lit_calls, g_last.atmosphere_lit_calls) / frames,
              grown(s.atmosphere_sky_calls, g_last.atmosphere_sky_calls) / frames,
              grown(s.program_switches, g_last.program_switches) / frames,
              grown(s.lamp_searches, g_last.lamp_searches) / frames, s.lamps_found, s.lamps_lit,
              grown(s.palette_reuploads, g_last.palette_reuploads) / frames);
  std::fflush(stdout);
  g_last = s;
  g_last_wait = w.limiter_wait_us;
}

}  // namespace plankrun::video
