// The frame of the OpenGL table: begin_frame keeps the target right and
// opens a GPU timing slot; present resolves the target, dithers it when
// asked, and brings it to the window through one pass (downsample, CRT,
// sharp, curved plain, or a blit); read_back gives the unscaled target.
#include <algorithm>
#include <cstring>

#include "video/gl_geometry.h"
#include "video/gl_state.h"

namespace plankrun::video::glr {

namespace {

const gl::Functions& g = gl::api;

// Fixed places in a slot's query array. Pair k takes queries 3 + 2k and 4 + 2k, so pair 1 is
// queries 5 and 6. ao_apply writes the pairs with the same arithmetic and must change together
// with these.
constexpr int kFrameStart = 0, kPresentStart = 1, kFrameEnd = 2;  // then pairs from 3
// 250 ms; a longer reading is left out of the statistics.
constexpr std::uint64_t kLongestGpuFrameNs = 250000000;

// Without an open slot this does nothing, so callers need not check the timing setting. The GPU
// writes the time when it reaches the command, and the CPU does not wait for it.
void record_timestamp(int query) {
  Renderer& r = renderer();
  if (r.gpu_open) g.glQueryCounter(r.gpu_slots[static_cast<std::size_t>(r.gpu_slot)].queries[query], GL_TIMESTAMP);
}

// Reads the slot issued four frames ago, then opens it for this frame.
void open_gpu_slot() {
  Renderer& r = renderer();
  // A slot still open from a frame that was never swapped keeps its first start stamp and goes on
  // until the next close.
  if (r.options.timing == 0 || r.gpu_open) return;
  // The driver is asked once; the answer holds until release_gpu_timing clears gpu_tried.
  if (!r.gpu_tried) {
    r.gpu_tried = true;
    r.gpu_available = g.glGenQueries != nullptr && g.glQueryCounter != nullptr && g.glGetQueryObjectiv != nullptr &&
                      g.glGetQueryObjectui64v != nullptr;
    if (r.gpu_available) {
      for (GpuSlot& slot : r.gpu_slots) g.glGenQueries(static_cast<GLsizei>(slot.queries.size()), slot.queries.data());
    }
  }
  if (!r.gpu_available) return;
  GpuSlot& slot = r.gpu_slots[static_cast<std::size_t>(r.gpu_slot)];
  // Only a slot that close_gpu_slot finished has results to read. The flag is cleared here, so one
  // set of results is never added twice.
  if (slot.issued) {
    slot.issued = false;
    GLint available = 0;
    // Fetching a result that is not ready would stall the CPU, so readiness is asked first. The
    // end stamp is issued last, so once it is ready the earlier ones are too.
    g.glGetQueryObjectiv(slot.queries[kFrameEnd], GL_QUERY_RESULT_AVAILABLE, &available);
    if (available != 0) {
      GLuint64 start = 0, present = 0, end = 0;
      g.glGetQueryObjectui64v(slot.queries[kFrameStart], GL_QUERY_RESULT, &start);
      g.glGetQueryObjectui64v(slot.queries[kPresentStart], GL_QUERY_RESULT, &present);
      g.glGetQueryObjectui64v(slot.queries[kFrameEnd], GL_QUERY_RESULT, &end);
      // Written as a sum because the stamps are unsigned: end - start would wrap to a huge value
      // if end came first. Such a reading passes here but adds no time below. A frame of
      // 16,600,000 ns adds 16,600 us.
      if (end <= start + kLongestGpuFrameNs) {
        if (start < end) r.stats.gpu_frame_us += (end - start) / 1000;
        if (present < end) r.stats.gpu_present_us += (end - present) / 1000;
        for (int pair = 0; pair < slot.pairs; ++pair) {
          GLuint64 a = 0, b = 0;
          g.glGetQueryObjectui64v(slot.queries[3 + 2 * pair], GL_QUERY_RESULT, &a);
          g.glGetQueryObjectui64v(slot.queries[4 + 2 * pair], GL_QUERY_RESULT, &b);
          if (b > a) r.stats.gpu_ao_us += (b - a) / 1000;
        }
        r.stats.gpu_frames++;
      }
    } else {
      // Late results are given up and counted, not waited for, since the slot's queries are reused
      // right below.
      r.stats.gpu_frames_not_ready++;
    }
  }
  g.glQueryCounter(slot.queries[kFrameStart], GL_TIMESTAMP);
  slot.pairs = 0;
  r.gpu_open = true;
}

// Ends the slot that open_gpu_slot opened and moves on to the next of the four. The index runs 0,
// 1, 2, 3, 0, which gives the GPU several frames to finish a slot before it is read.
void close_gpu_slot() {
  Renderer& r = renderer();
  if (!r.gpu_open) return;
  record_timestamp(kFrameEnd);
  r.gpu_slots[static_cast<std::size_t>(r.gpu_slot)].issued = true;
  r.gpu_open = false;
  r.gpu_slot = (r.gpu_slot + 1) % 4;
}

// The caller binds the draw framebuffer and sets the pass's own uniforms first; the two uniforms
// shared by the passes are set here. Afterwards the program, vertex array and viewport of normal
// drawing are put back, but blending and depth stay off, hence forget_tracked_state.
void draw_fullscreen(const FullscreenProgram& p, GLuint source_texture, const glgeo::Box& shown) {
  Renderer& r = renderer();
  g.glViewport(shown.x, shown.y, shown.width, shown.height);
  g.glDisable(GL_BLEND);
  g.glDisable(GL_DEPTH_TEST);
  g.glDepthMask(GL_FALSE);
  g.glUseProgram(p.program);
  g.glUniform1f(p.curve, r.options.crt_curve != 0 ? 1.0f : 0.0f);
  g.glUniform2f(p.shown, static_cast<float>(shown.width), static_cast<float>(shown.height));
  g.glActiveTexture(GL_TEXTURE0);
  g.glBindTexture(GL_TEXTURE_2D, source_texture);
  g.glBindVertexArray(r.fullscreen_array);
  g.glDrawArrays(GL_TRIANGLES, 0, 3);
  g.glBindVertexArray(r.vertex_array);
  g.glUseProgram(r.program);
  g.glViewport(0, 0, r.target.width, r.target.height);
  forget_tracked_state();
}

// Reads the shown rectangle of the window's back buffer, top row first, opaque.
void capture(const glgeo::Box& shown) {
  Renderer& r = renderer();
  const std::size_t pixels = static_cast<std::size_t>(shown.width) * static_cast<std::size_t>(shown.height);
  // The buffer only grows, so after a smaller capture it holds old pixels past the end;
  // shown_width and shown_height tell what is valid.
  if (r.shown.size() < pixels) r.shown.resize(pixels);
  // This format and type give words of 0xAARRGGBB, which the alpha mask below relies on. The rows
  // are read from whichever read framebuffer is bound, so present binds the window's first.
  g.glReadPixels(shown.x, shown.y, shown.width, shown.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, r.shown.data());
  // OpenGL delivers the bottom row first, so rows are swapped in place from both ends. With 5
  // rows, 0 and 4 then 1 and 3 change places, and row 2 stays.
  for (int top = 0, bottom = shown.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(r.shown.begin() + static_cast<std::ptrdiff_t>(top) * shown.width,
                     r.shown.begin() + static_cast<std::ptrdiff_t>(top + 1) * shown.width,
                     r.shown.begin() + static_cast<std::ptrdiff_t>(bottom) * shown.width);
  }
  for (std::size_t i = 0; i < pixels; ++i) r.shown[i] |= 0xFF000000u;
  r.shown_width = shown.width;
  r.shown_height = shown.height;
}

}  // namespace

// With `capturing` set, the picture is drawn into the back buffer and copied out, but neither
// swapped nor timed on the GPU. When a picture is drawn, both ways end with the target's
// framebuffer bound and the scissor test on, ready for further draws.
void present(bool capturing) {
  Renderer& r = renderer();
  flush_draws();
  if (r.window == nullptr || r.context == nullptr) return;
  const std::uint64_t start = r.options.timing != 0 ? now_us() : 0;
  int window_w = 0;
  int window_h = 0;
  // The size in pixels is needed because on a high-density display it differs from the window's
  // logical size, which serves only as the fallback.
  if (!pn_sdl_api.SDL_GetWindowSizeInPixels(r.window, &window_w, &window_h)) {
    pn_sdl_api.SDL_GetWindowSize(r.window, &window_w, &window_h);
  }
  glgeo::Box shown{0, 0, window_w, window_h};
  if (r.options.stretch == 0 && r.mode.width > 0 && r.mode.height > 0) {
    glgeo::fit_aspect(r.mode.width, r.mode.height, window_w, window_h, &shown.width, &shown.height);
    shown.x = (window_w - shown.width) / 2;
    shown.y = (window_h - shown.height) / 2;
  }
  // Occlusion is multiplied into the target itself, so it must come before the resolve copies the
  // target. Running it before the stamp also keeps its cost out of the present time.
  ao_apply();
  if (!capturing) record_timestamp(kPresentStart);
  const Target& t = r.target;
  // Coverage taken from alpha would thin out the fullscreen passes. The uniform goes to the
  // program in use, so r.program must be current here; ao_apply leaves it so.
  if (r.options.alpha_to_coverage != 0) {
    g.glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    g.glUniform1i(r.uniforms.coverage, 0);
    r.coverage_state = r.coverage_uniform = 0;
  }
  // A bound sampler object overrides a texture's own filtering, so unit 0 is freed for the passes.
  g.glBindSampler(0, 0);

  GLuint source_framebuffer = t.framebuffer;
  GLuint source_texture = 0;
  // The scissor test clips blits as well, so it goes off first. Without a resolve framebuffer
  // source_texture stays 0, which makes the CRT and curved passes decline.
  if (t.resolve_framebuffer != 0) {
    g.glDisable(GL_SCISSOR_TEST);
    g.glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
    g.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.resolve_framebuffer);
    g.glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source_framebuffer = t.resolve_framebuffer;
    source_texture = t.resolve_texture;
  }
  // Dithering draws into its own framebuffer, since a texture cannot be read while it is drawn to.
  // It runs at the target's size, and whatever follows takes the dithered picture as its source.
  if (t.dither_framebuffer != 0 && t.resolve_texture != 0 && r.dither.program != 0) {
    g.glBindFramebuffer(GL_FRAMEBUFFER, t.dither_framebuffer);
    g.glDisable(GL_SCISSOR_TEST);
    g.glUseProgram(r.dither.program);
    g.glUniform2f(r.dither.size, static_cast<float>(t.width), static_cast<float>(t.height));
    draw_fullscreen(r.dither, t.resolve_texture, glgeo::Box{0, 0, t.width, t.height});
    source_framebuffer = t.dither_framebuffer;
    source_texture = t.dither_texture;
  }

  g.glBindFramebuffer(GL_READ_FRAMEBUFFER, source_framebuffer);
  g.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  g.glDisable(GL_SCISSOR_TEST);
  // Only a picture that leaves part of the window free needs the black bars cleared.
  if (shown.x != 0 || shown.y != 0 || shown.width != window_w || shown.height != window_h) {
    g.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    g.glClear(GL_COLOR_BUFFER_BIT);
  }
  const PnHalGlOptions& o = r.options;
  const float source_w = static_cast<float>(t.width);
  const float source_h = static_cast<float>(t.height);
  // A picture without area would divide by zero below. A ratio above 1 means the target has more
  // pixels than the picture shown.
  const bool positive = shown.width > 0 && shown.height > 0;
  const double ratio_x = positive ? static_cast<double>(t.width) / shown.width : 1.0;
  const double ratio_y = positive ? static_cast<double>(t.height) / shown.height : 1.0;
  // The first pass that applies and whose program exists; else a blit.
  auto downsample = [&]() -> const FullscreenProgram* {
    // The margin of 0.001 keeps a target of practically the same size out of this pass. A 3840
    // wide target shown 1920 wide has ratio 2.0 and takes two taps.
    if (!positive || (ratio_x <= 1.001 && ratio_y <= 1.001) || o.scaling == 1 || r.downsample.program == 0 ||
        t.resolve_texture == 0) {
      return nullptr;
    }
    g.glUseProgram(r.downsample.program);
    g.glUniform2f(r.downsample.source, source_w, source_h);
    g.glUniform2f(r.downsample.ratio, static_cast<float>(ratio_x), static_cast<float>(ratio_y));
    g.glUniform2i(r.downsample.taps, glgeo::downsample_taps(ratio_x), glgeo::downsample_taps(ratio_y));
    return &r.downsample;
  };
  auto crt = [&]() -> const FullscreenProgram* {
    // The setting is tested first, so the program is only asked for when the CRT look is chosen.
    if (o.scaling != 3 || !ensure_crt_program() || !positive || source_texture == 0) return nullptr;
    const float scale_x = static_cast<float>(shown.width) / source_w;
    g.glUseProgram(r.crt.program);
    g.glUniform2f(r.crt.source, source_w, source_h);
    g.glUniform2f(r.crt.scale, scale_x, static_cast<float>(shown.height) / source_h);
    // The mask needs at least four window pixels for each target pixel across: 320 shown at 1280
    // gives 4.0 and turns it on, 320 at 960 gives 3.0 and leaves it off.
    g.glUniform1f(r.crt.mask, scale_x >= 4.0f ? 1.0f : 0.0f);
    return &r.crt;
  };
  auto sharp = [&]() -> const FullscreenProgram* {
    if (o.scaling != 2 || r.sharp.program == 0 || t.resolve_texture == 0) return nullptr;
    g.glUseProgram(r.sharp.program);
    g.glUniform2f(r.sharp.source, source_w, source_h);
    g.glUniform2f(r.sharp.scale, static_cast<float>(shown.width) / source_w,
                  static_cast<float>(shown.height) / source_h);
    return &r.sharp;
  };
  auto curved = [&]() -> const FullscreenProgram* {
    // A blit cannot bend the picture, so curvature without another pass needs this program.
    if (o.crt_curve == 0 || !ensure_plain_program() || !positive || source_texture == 0) return nullptr;
    g.glUseProgram(r.plain.program);
    g.glUniform2f(r.plain.source, source_w, source_h);
    g.glUniform1f(r.plain.nearest, o.scaling == 1 ? 1.0f : 0.0f);
    return &r.plain;
  };
  // The order decides: a target larger than the picture is downsampled even when the CRT or sharp
  // scaling is set. draw_fullscreen still hands the curve setting to the pass chosen.
  const FullscreenProgram* pass = downsample();
  if (pass == nullptr) pass = crt();
  if (pass == nullptr) pass = sharp();
  if (pass == nullptr) pass = curved();
  if (pass != nullptr) {
    draw_fullscreen(*pass, source_texture, shown);
  } else {
    g.glBlitFramebuffer(0, 0, t.width, t.height, shown.x, shown.y, shown.x + shown.width, shown.y + shown.height,
                        GL_COLOR_BUFFER_BIT, o.scaling == 1 ? GL_NEAREST : GL_LINEAR);
  }
  g.glEnable(GL_SCISSOR_TEST);

  if (capturing) {
    // The copy must be taken from the back buffer before a swap, which leaves its contents
    // undefined.
    g.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    capture(shown);
  } else {
    if (o.timing != 0) {
      // The swap is timed apart, because it may wait for the display.
      r.stats.present_time_us += now_us() - start;
      const std::uint64_t swap_start = now_us();
      pn_sdl_api.SDL_GL_SwapWindow(r.window);
      r.stats.swap_time_us += now_us() - swap_start;
      close_gpu_slot();
    } else {
      pn_sdl_api.SDL_GL_SwapWindow(r.window);
    }
    // From 32 up, the CPU waits here until the GPU has done all its work, so none of it runs on
    // into the next frame.
    if (r.created_this_frame > 31) g.glFinish();
  }
  g.glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
}

// Needs the context that made the queries to be current still. All flags go back to their start,
// so open_gpu_slot asks the driver and makes queries again.
void release_gpu_timing() {
  Renderer& r = renderer();
  if (r.gpu_available && g.glDeleteQueries != nullptr) {
    for (GpuSlot& slot : r.gpu_slots) g.glDeleteQueries(static_cast<GLsizei>(slot.queries.size()), slot.queries.data());
  }
  r.gpu_slots = {};
  r.gpu_tried = r.gpu_available = r.gpu_open = false;
  r.gpu_slot = 0;
}

}  // namespace plankrun::video::glr

namespace plankrun::video {

using namespace glr;

void video_begin_frame() {
  Renderer& r = renderer();
  if (r.context == nullptr) return;
  // Draws still queued belong to the old target, so they go out before it may be replaced.
  flush_draws();
  if (r.created_this_frame == 0) {
    // The pool is filled from the 60th frame in a row that created nothing, and only while it
    // holds fewer than 512 names; any creation starts the count again.
    if (++r.calm_frames > 59 && r.name_pool.size() < 512) top_up_name_pool();
  } else {
    r.calm_frames = 0;
  }
  r.created_this_frame = 0;
  pack_apply_finished();
  keep_target_up_to_date();
  gl::api.glBindFramebuffer(GL_FRAMEBUFFER, r.target.framebuffer);
  r.stats.frames++;
  r.ao_ran_this_frame = false;
  open_gpu_slot();
}

void video_present() {
  if (renderer().context != nullptr) present(false);
}

// The buffer must hold two pictures: the first half takes the rows as OpenGL gives them, the
// second half the same rows top first. The image returned points into that second half, so the
// next call overwrites it.
int video_read_back(PnHalImage* image) {
  Renderer& r = renderer();
  if (image == nullptr || r.context == nullptr) return 0;
  flush_draws();
  if (r.read_back.empty()) return 0;
  ao_apply();
  const gl::Functions& g = gl::api;
  const Target& t = r.target;
  // Pixels cannot be read directly from a multisampled framebuffer, so the resolved copy is read
  // when there is one.
  if (t.resolve_framebuffer != 0) {
    g.glDisable(GL_SCISSOR_TEST);
    g.glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
    g.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.resolve_framebuffer);
    g.glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g.glEnable(GL_SCISSOR_TEST);
    g.glBindFramebuffer(GL_READ_FRAMEBUFFER, t.resolve_framebuffer);
  } else {
    g.glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
  }
  const std::size_t row = static_cast<std::size_t>(t.width) * 4;
  const std::size_t half = row * static_cast<std::size_t>(t.height);
  g.glReadPixels(0, 0, t.width, t.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, r.read_back.data());
  // With 480 rows, output row 0 comes from row 479 of the first half.
  for (int y = 0; y < t.height; ++y) {
    std::memcpy(r.read_back.data() + half + static_cast<std::size_t>(y) * row,
                r.read_back.data() + static_cast<std::size_t>(t.height - 1 - y) * row, row);
  }
  g.glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  *image = PnHalImage{t.width, t.height, static_cast<std::int32_t>(row), PN_TEXTURE_BGRA8888, r.read_back.data() + half};
  return 1;
}

// Answers 0 without drawing when CRT scaling, curvature and dithering are all off. Otherwise the
// picture is drawn again without a swap, and the image returned points into r.shown, which the
// next capture overwrites.
int pn_hal_sdl_video_gl_capture_shown(PnHalImage* image) {
  Renderer& r = renderer();
  if (image == nullptr || r.read_back.empty()) return 0;
  if (r.options.scaling != 3 && r.options.crt_curve == 0 && r.options.psx_dither == 0) return 0;
  present(true);
  if (r.shown_width <= 0 || r.shown_height <= 0 || r.shown.empty()) return 0;
  *image = PnHalImage{r.shown_width, r.shown_height, r.shown_width * 4, PN_TEXTURE_BGRA8888, r.shown.data()};
  return 1;
}

}  // namespace plankrun::video
