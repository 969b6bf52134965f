// Screen-space ambient occlusion: from a copy of the target's depth, an
// occlusion estimate at half resolution, blurred twice along the depth, then
// multiplied into the target over the rectangle that 3-D draws touched,
// before 2-D overlays are drawn over it.
#include <cstdio>

#include "video/gl_state.h"

namespace plankrun::video::glr {

namespace {

const gl::Functions& g = gl::api;

// Depth here grows towards the viewer, with 0 where nothing was drawn, and view_at divides by it
// to get a position. For each axis the normal uses the neighbour closer in distance, so it does
// not bend across an edge. Samples lie on a spiral turned by a different angle at each pixel, and
// count less as they get farther away. u_params holds the reach, the strength, the slope of half
// the view's height and a threshold against flat surfaces darkening themselves. The output is the
// light left and the depth, which the blur compares.
const char* const kOcclusionShader = R"(#version 330 core
out vec2 o_color;
uniform sampler2D u_depth;
uniform vec4 u_size;
uniform vec4 u_params;
uniform int u_taps;
float depth_at(vec2 pixel) {
  ivec2 p = ivec2(clamp(pixel, vec2(0.0), u_size.xy - 1.0));
  return texelFetch(u_depth, p, 0).r;
}
vec3 view_at(vec2 pixel, float z) {
  vec2 ndc = pixel / u_size.xy * 2.0 - 1.0;
  return vec3(ndc.x * u_params.z * u_size.x / u_size.y, ndc.y * u_params.z, 1.0) / max(z, 1e-5);
}
void main() {
  vec2 base = floor(gl_FragCoord.xy);
  vec2 centre = base * 2.0;
  float z = depth_at(centre);
  if (z <= 1e-5) { o_color = vec2(1.0, 0.0); return; }
  vec3 p = view_at(centre, z);
  float zr = depth_at(centre + vec2(2.0, 0.0)), zl = depth_at(centre - vec2(2.0, 0.0));
  float zu = depth_at(centre + vec2(0.0, 2.0)), zd = depth_at(centre - vec2(0.0, 2.0));
  vec3 dx = abs(1.0 / max(zr, 1e-5) - 1.0 / z) < abs(1.0 / max(zl, 1e-5) - 1.0 / z)
      ? view_at(centre + vec2(2.0, 0.0), zr) - p : p - view_at(centre - vec2(2.0, 0.0), zl);
  vec3 dy = abs(1.0 / max(zu, 1e-5) - 1.0 / z) < abs(1.0 / max(zd, 1e-5) - 1.0 / z)
      ? view_at(centre + vec2(0.0, 2.0), zu) - p : p - view_at(centre - vec2(0.0, 2.0), zd);
  vec3 n = normalize(cross(dx, dy));
  if (dot(n, p) > 0.0) n = -n;
  float focal = u_size.y / (2.0 * u_params.z);
  float reach = clamp(u_params.x * z * focal, 3.0, 0.08 * u_size.y);
  float noise = fract(52.9829189 * fract(dot(base, vec2(0.06711056, 0.00583715))));
  float sum = 0.0;
  for (int i = 0; i < u_taps; ++i) {
    float angle = float(i) * 2.399963 + noise * 6.2831853;
    float r = sqrt((float(i) + 0.5) / float(u_taps));
    vec2 at = centre + vec2(cos(angle), sin(angle)) * r * reach;
    float zs = depth_at(at);
    if (zs <= 1e-5) continue;
    vec3 v = view_at(at, zs) - p;
    float len = length(v);
    sum += max(dot(n, v) / max(len, 1e-5) - u_params.w, 0.0) *
           (1.0 - smoothstep(0.6 * u_params.x, 1.6 * u_params.x, len));
  }
  o_color = vec2(clamp(1.0 - u_params.y * sum / float(u_taps), 0.0, 1.0), z);
}
)";

// Seven texels along u_dir, weighted 4 at the centre down to 1. A neighbour whose depth differs by
// 10 percent keeps only exp(-3), about 0.05, of its weight, so occlusion does not smear across
// edges. The depth is passed on unchanged for the next pass.
const char* const kBlurShader = R"(#version 330 core
out vec2 o_color;
uniform sampler2D u_ao;
uniform vec2 u_dir;
void main() {
  ivec2 size = textureSize(u_ao, 0);
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec2 c = texelFetch(u_ao, p, 0).rg;
  if (c.g <= 0.0) { o_color = c; return; }
  float total = 4.0;
  float sum = 4.0 * c.r;
  for (int i = -3; i <= 3; ++i) {
    if (i == 0) continue;
    ivec2 q = clamp(p + ivec2(u_dir * float(i)), ivec2(0), size - 1);
    vec2 s = texelFetch(u_ao, q, 0).rg;
    if (s.g <= 0.0) continue;
    float w = (4.0 - abs(float(i))) * exp(-abs(s.g / c.g - 1.0) * 30.0);
    total += w;
    sum += w * s.r;
  }
  o_color = vec2(sum / total, c.g);
}
)";

// Brings the half-size result up to full size with bilinear weights that are cut for texels at
// another depth. When hardly any weight is left, the pixel is not darkened. u_fade takes the
// effect away in the distance: none at or below its first depth, full from the second.
const char* const kCompositeShader = R"(#version 330 core
out vec4 o_color;
uniform sampler2D u_depth;
uniform sampler2D u_ao;
uniform vec2 u_fade;
void main() {
  vec2 pixel = floor(gl_FragCoord.xy);
  float z = texelFetch(u_depth, ivec2(pixel), 0).r;
  if (z <= 1e-5) { o_color = vec4(1.0); return; }
  ivec2 size = textureSize(u_ao, 0);
  vec2 h = (pixel + 0.5) * 0.5 - 0.5;
  vec2 f = fract(h);
  ivec2 b = ivec2(floor(h));
  float total = 0.0;
  float sum = 0.0;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      vec2 s = texelFetch(u_ao, clamp(b + ivec2(i, j), ivec2(0), size - 1), 0).rg;
      float w = (i == 0 ? 1.0 - f.x : f.x) * (j == 0 ? 1.0 - f.y : f.y);
      w = s.g <= 0.0 ? 0.0 : w * exp(-abs(s.g / z - 1.0) * 30.0);
      total += w;
      sum += w * s.r;
    }
  }
  float occlusion = total > 1e-4 ? sum / total : 1.0;
  occlusion = mix(1.0, occlusion, smoothstep(u_fade.x, u_fade.y, z));
  o_color = vec4(occlusion, occlusion, occlusion, 1.0);
}
)";

// Leaves the fullscreen vertex array bound; ao_apply puts the usual one back at its end.
void fullscreen_triangle() {
  g.glBindVertexArray(renderer().fullscreen_array);
  g.glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace

// The programs are built on the first call only, and later calls repeat that outcome, so a failure
// is printed once.
bool ensure_occlusion_programs() {
  OcclusionPrograms& p = renderer().occlusion;
  if (p.tried) return p.occlusion != 0 && p.blur != 0 && p.composite != 0;
  p.tried = true;
  p.occlusion = make_program(kOcclusionShader);
  // Each program is built only if the one before it succeeded, so a composite program that exists
  // proves all three do.
  p.blur = p.occlusion != 0 ? make_program(kBlurShader) : 0;
  p.composite = p.blur != 0 ? make_program(kCompositeShader) : 0;
  if (p.composite == 0) {
    std::printf("video: ambient occlusion unavailable: %s\n", pn_hal_sdl_video_error());
    std::fflush(stdout);
    return false;
  }
  p.occ_depth = g.glGetUniformLocation(p.occlusion, "u_depth");
  p.occ_size = g.glGetUniformLocation(p.occlusion, "u_size");
  p.occ_params = g.glGetUniformLocation(p.occlusion, "u_params");
  p.occ_taps = g.glGetUniformLocation(p.occlusion, "u_taps");
  p.blur_ao = g.glGetUniformLocation(p.blur, "u_ao");
  p.blur_dir = g.glGetUniformLocation(p.blur, "u_dir");
  p.comp_depth = g.glGetUniformLocation(p.composite, "u_depth");
  p.comp_ao = g.glGetUniformLocation(p.composite, "u_ao");
  p.comp_fade = g.glGetUniformLocation(p.composite, "u_fade");
  return true;
}

// Runs the pending pass over what has been drawn so far: copy the depth, estimate, blur across,
// blur down, multiply. Without a pending request it returns at once, so present and
// video_read_back can both call it before they use the target.
void ao_apply() {
  Renderer& r = renderer();
  if (!r.ao_pending) return;
  // Queued draws must be in the target first, or their depth and colour would miss the pass.
  flush_draws();
  // Cleared even when the target is not ready below, so the request is then dropped and not tried
  // again.
  r.ao_pending = false;
  Target& t = r.target;
  if (!t.ao_ready) return;
  const OcclusionPrograms& p = r.occlusion;
  const std::uint64_t start = r.options.timing != 0 ? now_us() : 0;
  GpuSlot* slot = r.gpu_open ? &r.gpu_slots[static_cast<std::size_t>(r.gpu_slot)] : nullptr;
  // A slot has room for four pairs, the last in queries 9 and 10; further passes in a frame run
  // without GPU timing.
  if (slot != nullptr && slot->pairs < 4) g.glQueryCounter(slot->queries[3 + 2 * slot->pairs], GL_TIMESTAMP);

  if (r.options.alpha_to_coverage != 0) g.glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  r.coverage_state = 0;
  // A sampler object left on unit 0 would override the filtering of the textures read here.
  g.glBindSampler(0, 0);
  g.glDisable(GL_SCISSOR_TEST);
  g.glDisable(GL_BLEND);
  g.glDisable(GL_DEPTH_TEST);
  g.glDepthMask(GL_FALSE);

  g.glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
  g.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.ao_depth_framebuffer);
  // The shaders read this copy because the target's own depth is attached while the last step
  // draws into it. OpenGL allows only GL_NEAREST for blits of depth.
  g.glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);

  // Rounded up so that an odd last column or row is covered too: 1281 gives 641.
  const int half_w = (t.width + 1) / 2;
  const int half_h = (t.height + 1) / 2;
  g.glBindFramebuffer(GL_FRAMEBUFFER, t.ao_framebuffers[0]);
  g.glViewport(0, 0, half_w, half_h);
  g.glUseProgram(p.occlusion);
  g.glUniform4f(p.occ_size, static_cast<float>(t.width), static_cast<float>(t.height), 0.0f, 0.0f);
  // Reach 4, strength 3, view slope 0.7 and threshold 0.1, in the order the shader reads them.
  g.glUniform4f(p.occ_params, 4.0f, 3.0f, 0.7f, 0.1f);
  g.glUniform1i(p.occ_taps, r.options.ambient_occlusion >= 2 ? 12 : 8);
  g.glUniform1i(p.occ_depth, 0);
  g.glActiveTexture(GL_TEXTURE0);
  g.glBindTexture(GL_TEXTURE_2D, t.ao_depth_texture);
  fullscreen_triangle();

  g.glUseProgram(p.blur);
  g.glUniform1i(p.blur_ao, 0);
  // The two half-size textures take turns, as a pass cannot read the one it draws to: across from
  // 0 into 1, then down from 1 into 0. The composite therefore reads texture 0.
  g.glBindFramebuffer(GL_FRAMEBUFFER, t.ao_framebuffers[1]);
  g.glUniform2f(p.blur_dir, 1.0f, 0.0f);
  g.glBindTexture(GL_TEXTURE_2D, t.ao_textures[0]);
  fullscreen_triangle();
  g.glBindFramebuffer(GL_FRAMEBUFFER, t.ao_framebuffers[0]);
  g.glUniform2f(p.blur_dir, 0.0f, 1.0f);
  g.glBindTexture(GL_TEXTURE_2D, t.ao_textures[1]);
  fullscreen_triangle();

  g.glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  g.glViewport(0, 0, t.width, t.height);
  // Kept so that the scissor of normal drawing can be set again once the composite is done.
  const PnHalRect saved = r.scissor;
  g.glEnable(GL_SCISSOR_TEST);
  // ao_rect holds two corners, so the size is their difference.
  scissor_mode(r.ao_rect[0], r.ao_rect[1], r.ao_rect[2] - r.ao_rect[0], r.ao_rect[3] - r.ao_rect[1]);
  g.glEnable(GL_BLEND);
  // Multiplies the target's colour by the shader's output and keeps its alpha: a factor of 0.5
  // turns 200 into 100.
  g.glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
  g.glBlendEquation(GL_FUNC_ADD);
  g.glUseProgram(p.composite);
  // No occlusion up to depth 0.003, all of it from 0.012.
  g.glUniform2f(p.comp_fade, 0.003f, 0.012f);
  g.glUniform1i(p.comp_depth, 0);
  g.glUniform1i(p.comp_ao, 1);
  // Unit 1 is filled first so that unit 0 is the active one at the end.
  g.glActiveTexture(GL_TEXTURE1);
  g.glBindTexture(GL_TEXTURE_2D, t.ao_textures[0]);
  g.glActiveTexture(GL_TEXTURE0);
  g.glBindTexture(GL_TEXTURE_2D, t.ao_depth_texture);
  fullscreen_triangle();
  g.glDisable(GL_BLEND);

  // Later code counts on this program being current; present sets its coverage uniform without
  // binding it.
  g.glUseProgram(r.program);
  g.glBindVertexArray(r.vertex_array);
  scissor_mode(saved.x, saved.y, saved.width, saved.height);
  forget_tracked_state();
  r.stats.ao_passes++;
  r.ao_ran_this_frame = true;
  // The pair is counted only after its second stamp, so open_gpu_slot never reads half a pair.
  if (slot != nullptr && slot->pairs < 4) {
    g.glQueryCounter(slot->queries[4 + 2 * slot->pairs], GL_TIMESTAMP);
    slot->pairs++;
  }
  if (r.options.timing != 0) r.stats.ao_time_us += now_us() - start;
}

}  // namespace plankrun::video::glr
