// Draws of the OpenGL table: each draw is checked, converted and queued as a
// run of vertices with its render state; runs with equal state merge (fans
// and lists become triangle lists for that), and a flush uploads the whole
// queue at once and issues one OpenGL draw a run, setting only the state
// that changed. Clears, viewports and scissors map logical rectangles onto
// the target.
#include <algorithm>
#include <new>

#include "video/gl_geometry.h"
#include "video/gl_state.h"

namespace plankrun::video::glr {

namespace {

// Draw calls pass through draw_impl, which settles pending occlusion, works out the texture side
// of the draw and appends its vertices to one shared queue, described by a DrawRun. flush_draws
// later replays the runs in the order they were queued. Runs are drawn with the scissor in force
// at the flush, so scissor_mode and video_clear flush before they change the scissor or the
// target's contents. The values last sent to OpenGL are remembered in Renderer, largely in its
// Tracked part, and code that changes OpenGL state directly has to update or forget them, or a
// later run skips a call it needs.
const gl::Functions& g = gl::api;

// The comparison is exact: one vertex with an rhw other than 1 makes the whole draw count as
// perspective.
bool all_2d(const PnHalVertex* vertices, std::uint32_t count) {
  return std::all_of(vertices, vertices + count, [](const PnHalVertex& v) { return v.rhw == 1.0f; });
}

// For occlusion a draw is 3-D when it is perspective or depth-tested at a
// depth other than 0.
bool is_3d_for_occlusion(const PnHalDrawState& state, const PnHalVertex* vertices, std::uint32_t count) {
  if (!all_2d(vertices, count)) return true;
  // Depth-tested draws lying wholly at z 0 stay 2-D, so flat overlays drawn with the depth test on
  // do not count as scene geometry.
  return (state.flags & PN_DRAW_DEPTH_TEST) != 0 &&
         std::any_of(vertices, vertices + count, [](const PnHalVertex& v) { return v.z != 0.0f; });
}

// Tracks where a stretch of 3-D draws ends. The first 3-D draw opens a pending pass, further ones
// widen its rectangle, and the next 2-D draw applies it. draw_impl calls this before it queues the
// draw, so the 2-D draw that ends the stretch is not yet in the queue when ao_apply runs.
void occlusion_signal(const PnHalDrawState& state, const PnHalVertex* vertices, std::uint32_t count) {
  Renderer& r = renderer();
  if (!r.target.ao_ready) return;
  if (!is_3d_for_occlusion(state, vertices, count)) {
    if (r.ao_pending) ao_apply();
    return;
  }
  const PnHalRect& s = r.scissor;
  // Stored as left, top, right, bottom in logical coordinates, unlike the scissor's x, y, width,
  // height, so that boxes can be joined with min and max. The scissor stands in for the draw's
  // extent; the vertices are not measured.
  const std::array<int, 4> box{s.x, s.y, s.x + s.width, s.y + s.height};
  if (!r.ao_pending) {
    r.ao_pending = true;
    r.ao_rect = box;
    // 3-D drawing that starts again after the pass has run this frame needs another pass, which is
    // counted as late.
    if (r.ao_ran_this_frame) r.stats.ao_late_passes++;
  } else {
    // Union of both boxes: 0,0,320,240 joined with 100,50,640,200 gives 0,0,640,240.
    r.ao_rect = {std::min(r.ao_rect[0], box[0]), std::min(r.ao_rect[1], box[1]), std::max(r.ao_rect[2], box[2]),
                 std::max(r.ao_rect[3], box[3])};
  }
}

GLenum blend_factor(std::uint8_t code) {
  static constexpr GLenum kFactors[10] = {GL_ZERO,      GL_ONE,           GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                          GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_COLOR,
                                          GL_ONE_MINUS_DST_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};
  // Codes above 9 fall back to GL_ONE, which also keeps the table index in range.
  return code <= 9 ? kFactors[code] : GL_ONE;
}

GLenum blend_equation(std::uint8_t op) {
  if (op == PN_BLEND_OP_SUBTRACT) return GL_FUNC_SUBTRACT;
  if (op == PN_BLEND_OP_REVERSE_SUBTRACT) return GL_FUNC_REVERSE_SUBTRACT;
  return GL_FUNC_ADD;
}

GLenum gl_primitive(std::uint32_t primitive) {
  switch (primitive) {
    case PN_PRIM_STRIP:
      return GL_TRIANGLE_STRIP;
    case PN_PRIM_FAN:
      return GL_TRIANGLE_FAN;
    case PN_PRIM_LINES:
      return GL_LINES;
    case PN_PRIM_LINE_STRIP:
      return GL_LINE_STRIP;
    default:
      return GL_TRIANGLES;
  }
}

// The texture side of a run: mode, filter, wrap, sampler, coverage, sharp size.
void texture_state(const PnHalDrawState& state, const PnHalVertex* vertices, std::uint32_t count, DrawRun& run) {
  Renderer& r = renderer();
  Texture* texture = live_texture(state.texture);
  if (texture == nullptr) return;  // untextured: mode 0, no sampler
  // Comes before the mipmaps are built and the cutout test is made, as both look at this texture.
  refresh_palette(*texture);
  run.textured = true;
  const PnHalGlOptions& o = r.options;
  const bool pack_counts = texture->shows_pack || (o.pack_log != 0 && texture->keyed);
  const bool options_look = o.anisotropy != 0 || o.alpha_to_coverage != 0 || o.sharp_hud != 0;
  // The vertices are scanned once, and only when something asks whether the draw is flat.
  const bool two_d = (pack_counts || options_look) && all_2d(vertices, count);
  if (pack_counts) {
    if (texture->shows_pack && two_d) r.stats.pack_2d_draws++;
    if (o.pack_log != 0 && texture->keyed) pack_note_use(*texture, two_d);
  }
  if (o.texture_filter == 1) {
    run.filter = GL_NEAREST;
  } else if (o.texture_filter == 2) {
    run.filter = GL_LINEAR;
  } else {
    run.filter = (state.flags & PN_DRAW_LINEAR) != 0 ? GL_LINEAR : GL_NEAREST;
  }
  run.wrap = (state.flags & PN_DRAW_WRAP) != 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  if (options_look) {
    const bool three_d = !two_d;
    if (o.anisotropy != 0) {
      ensure_samplers();
      // Mipmaps are built only once a 3-D linear draw needs them. Queued draws go out first, so
      // they sample the texture as it was when they were queued.
      if (three_d && run.filter == GL_LINEAR && texture->mips_stale) {
        flush_draws();
        g.glActiveTexture(GL_TEXTURE0);
        g.glBindTexture(GL_TEXTURE_2D, texture->name);
        build_mips(*texture);
        // The bind above bypassed apply_texture, so the tracked name is set to an impossible value
        // to force the next bind.
        r.tracked.texture = 0xFFFFFFFFu;
      }
      // Index into the sampler table: bit 0 is repeat, then 0 for nearest, 2 for linear 2-D and 4
      // for linear 3-D. A wrapped linear 3-D draw gives 1 + 4 = 5, a clamped nearest one 0.
      run.sampler = (run.wrap == GL_REPEAT ? 1 : 0) + (run.filter == GL_LINEAR ? (three_d ? 4 : 2) : 0);
      // The sampler object now decides filter and wrap. Zeroing them keeps same_state from
      // splitting runs over fields that no longer matter.
      run.filter = 0;
      run.wrap = 0;
    }
    if (o.alpha_to_coverage != 0 && r.target.samples > 0 && three_d && (state.flags & PN_DRAW_BLEND) != 0) {
      // Coverage replaces blending only where the two should look alike: ordinary source-alpha
      // blending, no alpha test, a cutout texture and vertices that are all fully opaque. One
      // vertex with alpha 254 keeps the draw blended. The vertex scan comes last because it is the
      // costliest check in the draw itself.
      run.coverage = state.src_blend == PN_BLEND_SRC_ALPHA && state.dst_blend == PN_BLEND_INV_SRC_ALPHA &&
                     (state.flags & PN_DRAW_ALPHA_TEST) == 0 && is_cutout(*texture) &&
                     std::all_of(vertices, vertices + count, [](const PnHalVertex& v) { return (v.color >> 24) == 255; });
    }
    // With a sampler chosen, run.filter is already 0, so the filter has to be read back from the
    // index, where 2 and up are linear.
    const GLenum filter = run.sampler >= 2 || run.filter == GL_LINEAR ? GL_LINEAR : GL_NEAREST;
    if (o.sharp_hud != 0 && !three_d && filter == GL_LINEAR && texture->stored_width > 0 && texture->stored_height > 0) {
      run.sharp_width = static_cast<float>(texture->stored_width);
      run.sharp_height = static_cast<float>(texture->stored_height);
    }
  }
  if ((state.flags & PN_DRAW_MODULATE) != 0) {
    // Modes: 0 untextured, 1 texture without modulation, 2 modulated, 3 modulated at double
    // strength. The 2X flag has no effect unless MODULATE is set too.
    run.mode = (state.flags & PN_DRAW_MODULATE2X) != 0 ? 3 : 2;
  } else {
    run.mode = 1;
  }
}

// Decides whether two runs can share one OpenGL draw. A new DrawRun field that affects drawing
// must be added here, or merged draws take the first run's value. first, count and mergeable are
// left out on purpose: draw_impl handles those itself.
bool same_state(const DrawRun& a, const DrawRun& b) {
  return a.texture == b.texture && a.flags == b.flags && a.src_blend == b.src_blend && a.dst_blend == b.dst_blend &&
         a.blend_op == b.blend_op && a.alpha_ref == b.alpha_ref && a.batch_key == b.batch_key &&
         a.primitive == b.primitive && a.mode == b.mode && a.sampler == b.sampler && a.filter == b.filter &&
         a.wrap == b.wrap && a.sharp_width == b.sharp_width && a.sharp_height == b.sharp_height &&
         a.textured == b.textured && a.coverage == b.coverage && a.atmosphere == b.atmosphere;
}

template <typename T>
void set_if_changed(int& tracked, int value, T&& apply) {
  if (tracked == value) return;
  // Stored before apply runs, because some callbacks, such as those for flat and alpha_test, read
  // the new value back from the tracked field.
  tracked = value;
  apply();
}

void apply_texture(const DrawRun& run) {
  Renderer& r = renderer();
  Tracked& t = r.tracked;
  Texture* texture = live_texture(run.texture);
  if (texture == nullptr) return;
  if (t.texture != texture->name) {
    g.glBindTexture(GL_TEXTURE_2D, texture->name);
    t.texture = texture->name;
  }
  // A negative index means no sampler object. A bound one overrides the texture's own parameters,
  // so it has to be unbound before they can take effect.
  if (run.sampler < 0) {
    if (t.sampler != -1) {
      g.glBindSampler(0, 0);
      t.sampler = -1;
    }
    // Filter and wrap belong to the texture object and survive other binds, so they are remembered
    // in the texture and not in Tracked.
    if (texture->last_filter != run.filter) {
      g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(run.filter));
      g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(run.filter));
      texture->last_filter = run.filter;
    }
    if (texture->last_wrap != run.wrap) {
      g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(run.wrap));
      g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(run.wrap));
      texture->last_wrap = run.wrap;
    }
    return;
  }
  ensure_samplers();
  if (t.sampler != run.sampler) {
    g.glBindSampler(0, r.samplers[static_cast<std::size_t>(run.sampler)]);
    t.sampler = run.sampler;
  }
}

bool coverage_in_use() {
  const Renderer& r = renderer();
  return r.options.alpha_to_coverage != 0 && r.target.samples > 0;
}

// Sends the main program's uniforms. glUniform calls act on the program in use, so the main
// program must be current here.
void apply_program_state(const DrawRun& run) {
  Renderer& r = renderer();
  Tracked& t = r.tracked;
  const MainUniforms& u = r.uniforms;
  if (r.options.sharp_hud != 0 && (run.sharp_width != r.sharp_set_w || run.sharp_height != r.sharp_set_h)) {
    g.glUniform2f(u.sharp, run.sharp_width, run.sharp_height);
    r.sharp_set_w = run.sharp_width;
    r.sharp_set_h = run.sharp_height;
  }
  set_if_changed(t.mode, static_cast<int>(run.mode), [&] { g.glUniform1i(u.mode, static_cast<GLint>(run.mode)); });
  const int perspective = (run.flags & PN_DRAW_PERSPECTIVE) != 0 ? 1 : 0;
  set_if_changed(t.perspective, perspective, [&] {
    // One vec4 carries both the logical size and the perspective switch, so the size is sent again
    // whenever the switch changes.
    g.glUniform4f(u.target, static_cast<float>(r.mode.width), static_cast<float>(r.mode.height),
                  static_cast<float>(perspective), 0.0f);
  });
  set_if_changed(t.flat, (run.flags & PN_DRAW_FLAT) != 0, [&] { g.glUniform1i(u.flat, t.flat); });
  set_if_changed(t.alpha_test, (run.flags & PN_DRAW_ALPHA_TEST) != 0, [&] { g.glUniform1i(u.alpha_test, t.alpha_test); });
  // The 8-bit reference becomes a 0 to 1 value: 128 gives about 0.502.
  set_if_changed(t.alpha_ref, run.alpha_ref, [&] { g.glUniform1f(u.alpha_ref, run.alpha_ref / 255.0f); });
  if (coverage_in_use()) {
    const int coverage = run.coverage ? 1 : 0;
    set_if_changed(r.coverage_uniform, coverage, [&] { g.glUniform1i(u.coverage, coverage); });
  }
}

// Alpha to coverage on or off for a run of either program.
void apply_coverage_state(const DrawRun& run) {
  if (!coverage_in_use()) return;
  const int coverage = run.coverage ? 1 : 0;
  set_if_changed(renderer().coverage_state, coverage, [&] {
    if (coverage != 0) {
      g.glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    } else {
      g.glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
  });
}

void apply_blend_and_depth(const DrawRun& run) {
  Tracked& t = renderer().tracked;
  // A coverage run is drawn unblended, since its alpha already decides which samples are written.
  const bool blend = (run.flags & PN_DRAW_BLEND) != 0 && !run.coverage;
  set_if_changed(t.blend, blend, [&] {
    if (blend) {
      g.glEnable(GL_BLEND);
    } else {
      g.glDisable(GL_BLEND);
    }
  });
  // Factors and equation are left alone while blending is off. The tracked values still match
  // OpenGL, so the next blended run compares correctly.
  if (blend) {
    const auto src = static_cast<int>(blend_factor(run.src_blend));
    const auto dst = static_cast<int>(blend_factor(run.dst_blend));
    if (t.src != src || t.dst != dst) {
      g.glBlendFuncSeparate(static_cast<GLenum>(src), static_cast<GLenum>(dst), static_cast<GLenum>(src),
                            static_cast<GLenum>(dst));
      t.src = src;
      t.dst = dst;
    }
    set_if_changed(t.equation, static_cast<int>(blend_equation(run.blend_op)),
                   [&] { g.glBlendEquation(blend_equation(run.blend_op)); });
  }
  const bool depth_test = (run.flags & PN_DRAW_DEPTH_TEST) != 0;
  set_if_changed(t.depth_test, depth_test, [&] {
    if (depth_test) {
      g.glEnable(GL_DEPTH_TEST);
    } else {
      g.glDisable(GL_DEPTH_TEST);
    }
  });
  if (depth_test) {
    const auto func = static_cast<int>((run.flags & PN_DRAW_DEPTH_GEQUAL) != 0 ? GL_GEQUAL : GL_LEQUAL);
    set_if_changed(t.depth_func, func, [&] { g.glDepthFunc(static_cast<GLenum>(func)); });
  }
  const bool depth_write = (run.flags & PN_DRAW_DEPTH_WRITE) != 0;
  set_if_changed(t.depth_mask, depth_write, [&] { g.glDepthMask(depth_write ? GL_TRUE : GL_FALSE); });
}

// Grows the queue and the run list for one more draw; false when out of memory.
bool make_room(std::size_t vertices) {
  Renderer& r = renderer();
  try {
    if (r.queue.capacity() < r.queue.size() + vertices) {
      // Doubling keeps regrowth rare: with 1000 vertices in a capacity of 1024, adding 100
      // reserves 2048, not 1100.
      r.queue.reserve(std::max<std::size_t>({1024, r.queue.capacity() * 2, r.queue.size() + vertices}));
    }
    if (r.runs.capacity() < r.runs.size() + 1) r.runs.reserve(std::max<std::size_t>(1024, r.runs.capacity() * 2));
  } catch (const std::bad_alloc&) {
    set_error("video: no memory for the draw queue");
    return false;
  }
  return true;
}

}  // namespace

void forget_tracked_state() {
  Renderer& r = renderer();
  r.tracked = Tracked{};
  forget_atmosphere_tracking();
}

void draw_impl(const PnHalDrawState* state, std::uint32_t primitive, const PnHalVertex* vertices,
               std::uint32_t count) {
  Renderer& r = renderer();
  if (state == nullptr || vertices == nullptr || count == 0 || r.context == nullptr) return;
  occlusion_signal(*state, vertices, count);
  const PnHalVertex* drawn = vertices;
  const std::uint32_t drawn_count = count;
  const std::uint32_t drawn_primitive = primitive;

  // From 1.5 target pixels per logical row, lines are widened into triangles so they do not look
  // too thin. A 480-row mode on a 1080-row target gives 2.25 and widens; on 600 rows it gives 1.25
  // and the lines stay.
  if ((primitive == PN_PRIM_LINES || primitive == PN_PRIM_LINE_STRIP) && count > 1 && r.target.height > 0 &&
      static_cast<double>(r.target.height) / r.mode.height >= 1.5) {
    r.line_quads.clear();
    try {
      glgeo::widen_lines(vertices, count, primitive == PN_PRIM_LINE_STRIP, r.line_quads);
      // The arguments are replaced only after widening succeeds, so a failed allocation leaves the
      // original lines intact.
      vertices = r.line_quads.data();
      count = static_cast<std::uint32_t>(r.line_quads.size());
      primitive = PN_PRIM_TRIANGLES;
    } catch (const std::bad_alloc&) {
      // drawn as lines
    }
  }

  DrawRun run;
  run.texture = state->texture;
  run.flags = state->flags;
  run.src_blend = state->src_blend;
  run.dst_blend = state->dst_blend;
  run.blend_op = state->blend_op;
  run.alpha_ref = state->alpha_ref;
  run.batch_key = state->batch_key;
  texture_state(*state, vertices, count, run);
  // Gets the vertices and primitive as the caller passed them, not the widened quads.
  atmosphere_draw(*state, drawn_primitive, drawn, drawn_count, run);
  r.stats.draws++;
  r.stats.vertices += count;

  const bool mergeable = r.batching && (primitive == PN_PRIM_TRIANGLES || primitive == PN_PRIM_FAN);
  const PnHalVertex* queued = vertices;
  std::uint32_t queued_count = count;
  if (mergeable) {
    if (primitive == PN_PRIM_FAN) {
      r.converted.clear();
      // A fan of 4 vertices becomes 2 triangles, so 6 vertices are queued. Separate fans can then
      // sit side by side in one triangle list.
      glgeo::append_fan_as_list(vertices, count, r.converted);
      queued = r.converted.data();
      queued_count = static_cast<std::uint32_t>(r.converted.size());
    } else {
      // Drops an incomplete last triangle: 8 vertices become 6. Left in, the spare vertices would
      // shift every triangle merged after them.
      queued_count = count / 3 * 3;
    }
    if (queued_count < 3) return;
    run.primitive = PN_PRIM_TRIANGLES;
  } else {
    run.primitive = primitive;
  }
  run.mergeable = mergeable;
  if (!make_room(queued_count)) return;
  run.first = static_cast<std::uint32_t>(r.queue.size());
  run.count = queued_count;
  r.queue.insert(r.queue.end(), queued, queued + queued_count);
  if (!r.runs.empty() && r.runs.back().mergeable && mergeable && same_state(r.runs.back(), run)) {
    // The new vertices were appended right behind the previous run's, so a larger count covers
    // them. Only the last run is considered, which preserves drawing order.
    r.runs.back().count += queued_count;
  } else {
    r.runs.push_back(run);
  }
  if (!r.batching) flush_draws();
}

void flush_draws() {
  Renderer& r = renderer();
  if (r.runs.empty()) return;
  std::vector<DrawRun> runs;
  // The list is taken out first, so a flush reached from within this one finds no runs and returns
  // at once.
  runs.swap(r.runs);
  g.glBindFramebuffer(GL_FRAMEBUFFER, r.target.framebuffer);
  g.glActiveTexture(GL_TEXTURE0);
  g.glBindVertexArray(r.vertex_array);
  g.glBindBuffer(GL_ARRAY_BUFFER, r.vertex_buffer);
  g.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.queue.size() * sizeof(PnHalVertex)), r.queue.data(),
                 GL_STREAM_DRAW);
  // glBufferData has copied the vertices, so the queue can be emptied while the runs still index
  // the buffer.
  r.queue.clear();
  // Other code may have changed OpenGL state since the last flush, so nothing remembered from
  // before is relied on.
  forget_tracked_state();
  g.glUseProgram(r.program);
  r.atmosphere.current = false;
  for (const DrawRun& run : runs) {
    if (run.textured) apply_texture(run);
    apply_coverage_state(run);
    if (run.atmosphere && r.atmosphere.program != 0) {
      apply_atmosphere_run(run);
    } else {
      // Goes back to the main program before its uniforms are set.
      leave_atmosphere();
      apply_program_state(run);
    }
    apply_blend_and_depth(run);
    g.glDrawArrays(gl_primitive(run.primitive), static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    r.stats.gl_draw_calls++;
  }
  leave_atmosphere();
  runs.clear();
  runs.swap(r.runs);  // keeps the run list's storage
}

void drop_draws() {
  Renderer& r = renderer();
  r.runs.clear();
  r.queue.clear();
}

// Sets the logical scissor that occlusion_signal also reads, and its counterpart in target pixels.
void scissor_mode(int x, int y, int width, int height) {
  Renderer& r = renderer();
  const PnHalRect rect{x, y, width, height};
  // Queued draws have not reached OpenGL yet and would be clipped by the new rectangle, so they go
  // out first. An unchanged rectangle does not break the batch.
  if (!r.runs.empty() && (rect.x != r.scissor.x || rect.y != r.scissor.y || rect.width != r.scissor.width ||
                          rect.height != r.scissor.height)) {
    flush_draws();
  }
  r.scissor = rect;
  const glgeo::Box box = glgeo::scissor_box(rect, r.mode.width, r.mode.height, r.target.width, r.target.height);
  g.glScissor(box.x, box.y, box.width, box.height);
}

}  // namespace plankrun::video::glr

namespace plankrun::video {

using namespace glr;

void video_draw(const PnHalDrawState* state, std::uint32_t primitive, const PnHalVertex* vertices,
                std::uint32_t count) {
  Renderer& r = renderer();
  const std::uint64_t start = r.options.timing != 0 ? now_us() : 0;
  draw_impl(state, primitive, vertices, count);
  if (r.options.timing != 0) r.stats.draw_time_us += now_us() - start;
}

// Draws a textured rectangle as a 4-vertex fan at depth 0 and rhw 1. It therefore counts as 2-D
// and ends a pending occlusion stretch.
void video_draw_sprite(const PnHalDrawState* state, const PnHalRect* source, const PnHalRect* destination,
                       std::uint32_t colour) {
  if (state == nullptr || source == nullptr || destination == nullptr) return;
  const Texture* texture = live_texture(state->texture);
  if (texture == nullptr) return;
  Renderer& r = renderer();
  const std::uint64_t start = r.options.timing != 0 ? now_us() : 0;
  const float tw = static_cast<float>(texture->width);
  const float th = static_cast<float>(texture->height);
  // All edges move by half a pixel, which keeps the size: x 10 with width 20 spans 9.5 to 29.5.
  const float left = destination->x - 0.5f;
  const float top = destination->y - 0.5f;
  const float right = static_cast<float>(destination->x + destination->width) - 0.5f;
  const float bottom = static_cast<float>(destination->y + destination->height) - 0.5f;
  // Source pixels become texture coordinates: x 32 and width 64 in a texture 256 wide give 0.125
  // to 0.375.
  const float u0 = source->x / tw;
  const float v0 = source->y / th;
  const float u1 = static_cast<float>(source->x + source->width) / tw;
  const float v1 = static_cast<float>(source->y + source->height) / th;
  const PnHalVertex fan[4] = {{left, top, 0.0f, 1.0f, colour, 0xFF000000u, u0, v0},
                              {right, top, 0.0f, 1.0f, colour, 0xFF000000u, u1, v0},
                              {right, bottom, 0.0f, 1.0f, colour, 0xFF000000u, u1, v1},
                              {left, bottom, 0.0f, 1.0f, colour, 0xFF000000u, u0, v1}};
  draw_impl(state, PN_PRIM_FAN, fan, 4);
  if (r.options.timing != 0) r.stats.draw_time_us += now_us() - start;
}

void video_set_viewport(const PnHalRect* rect) {
  // The viewport acts purely as a scissor here. A null rectangle is ignored, while
  // video_set_scissor takes null as the whole mode.
  if (rect != nullptr && renderer().context != nullptr) scissor_mode(rect->x, rect->y, rect->width, rect->height);
}

void video_set_scissor(const PnHalRect* rect) {
  Renderer& r = renderer();
  if (r.context == nullptr) return;
  if (rect == nullptr) {
    scissor_mode(0, 0, r.mode.width, r.mode.height);
  } else {
    scissor_mode(rect->x, rect->y, rect->width, rect->height);
  }
}

void video_clear(std::uint32_t flags, std::uint32_t colour, float depth, const PnHalRect* rect) {
  Renderer& r = renderer();
  if (r.context == nullptr) return;
  const gl::Functions& g = gl::api;
  flush_draws();
  // Occlusion has to be applied before the depth it is based on is cleared.
  if ((flags & PN_CLEAR_DEPTH) != 0 && r.ao_pending) ao_apply();
  // Bound after ao_apply, so the clear lands in the target whatever that call left bound.
  g.glBindFramebuffer(GL_FRAMEBUFFER, r.target.framebuffer);
  // glClear honours the scissor, which is how the clear is confined to the rectangle.
  if (rect != nullptr) {
    scissor_mode(rect->x, rect->y, rect->width, rect->height);
  } else {
    scissor_mode(0, 0, r.mode.width, r.mode.height);
  }
  GLbitfield mask = 0;
  if ((flags & PN_CLEAR_COLOR) != 0) {
    // The colour is packed as alpha, red, green, blue from the top byte down: 0x80FF4000 gives red
    // 1, green about 0.25, blue 0 and alpha about 0.5.
    g.glClearColor(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f,
                   (colour >> 24) / 255.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if ((flags & PN_CLEAR_DEPTH) != 0) {
    g.glClearDepth(depth);
    // glClear leaves depth untouched while depth writes are masked off. The tracked value is
    // updated to match.
    g.glDepthMask(GL_TRUE);
    r.tracked.depth_mask = 1;
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (mask != 0) g.glClear(mask);
  // Leaves the whole mode as the scissor; one set before the clear is not restored.
  scissor_mode(0, 0, r.mode.width, r.mode.height);
}

}  // namespace plankrun::video
