// The OpenGL table's shader programs: the main draw program, and the
// full-screen programs of the present passes and ambient occlusion, which
// share one vertex shader that makes a covering triangle from the vertex
// number alone.
#include <cstdio>

#include "video/gl_state.h"

namespace plankrun::video::glr {

// Positions arrive in pixels of the video mode, y downwards and depth 0 to 1, with 1/w in
// a_position.w. The half added makes whole numbers mean pixel centres: in a 640 x 480 mode (0, 0)
// lands at (-0.9984, 0.9979), the centre of the top-left pixel. When u_target.z is not 0, x, y and
// z are multiplied by w, which the GPU divides out again: the place on screen stays the same, but
// colour and uv are interpolated in perspective. A stored 1/w of 0 or less falls back to w = 1.
const char* const kMainVertexShader = R"(#version 330 core
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform vec4 u_target;
out vec4 v_color;
flat out vec4 v_flat_color;
out vec2 v_uv;
void main() {
  vec2 pixel = a_position.xy + 0.5;
  vec2 ndc = vec2(pixel.x / u_target.x * 2.0 - 1.0, 1.0 - pixel.y / u_target.y * 2.0);
  float w = (u_target.z != 0.0 && a_position.w > 0.0) ? 1.0 / a_position.w : 1.0;
  gl_Position = vec4(ndc * w, (a_position.z * 2.0 - 1.0) * w, w);
  v_color = a_color;
  v_flat_color = a_color;
  v_uv = a_uv;
}
)";

// u_sharp is the texture size in texels; an x of 0 skips the sharpening. The sample is held at a
// texel's centre and blended near its borders. At four pixels to a texel fwidth gives 0.25, w
// becomes 0.55 and range 0.225: an offset of 0.2 samples the centre, and 0.5 gives 0.275 / 0.55 =
// 0.5, so neighbours meet without a jump. At a texel or more to a pixel w is 1 and uv stays
// unchanged. The alpha test must come before the coverage step, which replaces alpha with a steep
// ramp around 0.5.
const char* const kMainFragmentShader = R"(#version 330 core
in vec4 v_color;
flat in vec4 v_flat_color;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform int u_mode;
uniform int u_flat;
uniform int u_alpha_test;
uniform float u_alpha_ref;
uniform int u_coverage;
uniform vec2 u_sharp;
out vec4 o_color;
void main() {
  vec4 colour = u_flat != 0 ? v_flat_color : v_color;
  vec4 result = colour;
  vec2 uv = v_uv;
  if (u_sharp.x != 0.0) {
    vec2 t = uv * u_sharp;
    vec2 w = clamp(fwidth(t), vec2(1e-4), vec2(1.0));
    w = mix(w, vec2(1.0), 0.4);
    vec2 off = fract(t) - 0.5;
    vec2 range = 0.5 - 0.5 * w;
    uv = (floor(t) + 0.5 + (off - clamp(off, -range, range)) / w) / u_sharp;
  }
  if (u_mode == 1) {
    result = texture(u_texture, uv);
  } else if (u_mode == 2) {
    result = texture(u_texture, uv) * colour;
  } else if (u_mode == 3) {
    result = texture(u_texture, uv) * colour * vec4(2.0, 2.0, 2.0, 1.0);
  }
  if (u_alpha_test != 0 && result.a <= u_alpha_ref) discard;
  if (u_coverage != 0) result.a = clamp((result.a - 0.5) / max(fwidth(result.a), 1e-4) + 0.5, 0.0, 1.0);
  o_color = result;
}
)";

namespace {

// Vertex numbers 0, 1 and 2 give the corners (0, 0), (2, 0) and (0, 2), hence the positions (-1,
// -1), (3, -1) and (-1, 3). The part of that triangle inside the screen has v_uv from 0 to 1, and
// there is no diagonal seam as between two triangles.
const char* const kFullscreenVertexShader = R"(#version 330 core
out vec2 v_uv;
void main() {
  vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
  v_uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The curved-screen warp of the present passes: the coordinate to sample and
// how much of the fragment is inside the rounded screen.
#define PN_CURVE_PREFIX                                                         \
  "#version 330 core\n"                                                         \
  "in vec2 v_uv;\n"                                                             \
  "out vec4 o_color;\n"                                                         \
  "uniform float u_curve;\n"                                                    \
  "uniform vec2 u_shown;\n"                                                     \
  "vec2 curve(vec2 v, out float edge) {\n"                                      \
  "  edge = 1.0;\n"                                                             \
  "  if (u_curve < 0.5) return v;\n"                                            \
  "  vec2 c = v * 2.0 - 1.0;\n"                                                 \
  "  c *= vec2(1.0 + c.y * c.y / 32.0, 1.0 + c.x * c.x / 24.0);\n"              \
  "  vec2 uv = c * 0.5 + 0.5;\n"                                                \
  "  float radius = 0.03 * u_shown.y;\n"                                        \
  "  vec2 q = abs(uv - 0.5) * u_shown - (u_shown * 0.5 - radius);\n"            \
  "  float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;\n" \
  "  edge = clamp(0.5 - outside, 0.0, 1.0);\n"                                  \
  "  return uv;\n"                                                              \
  "}\n"

// Enlarges with even texels and a blend one output pixel wide at their borders, which relies on
// linear filtering of u_image. The scale is rounded down and kept at 1 or more. At a scale of 3
// range is 1/3: offsets within it give f = 0.5, the texel's centre, while an offset of 0.5 gives f
// = 1.0, the border itself. Fragments wholly outside the rounded screen leave early as opaque
// black.
const char* const kSharpShader = PN_CURVE_PREFIX R"(
uniform sampler2D u_image;
uniform vec2 u_source;
uniform vec2 u_scale;
void main() {
  float edge;
  vec2 uv = curve(v_uv, edge);
  if (edge <= 0.0) { o_color = vec4(0.0, 0.0, 0.0, 1.0); return; }
  vec2 texel = uv * u_source;
  vec2 scale = max(floor(u_scale), vec2(1.0));
  vec2 range = 0.5 - 0.5 / scale;
  vec2 off = fract(texel) - 0.5;
  vec2 f = (off - clamp(off, -range, range)) * scale + 0.5;
  o_color = texture(u_image, (floor(texel) + f) / u_source) * edge;
}
)";

// Averages a grid of samples over a box of u_ratio source texels around the fragment. With a ratio
// of 2 and two taps an axis, the offsets are -0.5 and +0.5 texels. Both tap counts must be at
// least 1, since the sum is divided by their product.
const char* const kDownsampleShader = PN_CURVE_PREFIX R"(
uniform sampler2D u_image;
uniform vec2 u_source;
uniform vec2 u_ratio;
uniform ivec2 u_taps;
void main() {
  float edge;
  vec2 uv = curve(v_uv, edge);
  if (edge <= 0.0) { o_color = vec4(0.0, 0.0, 0.0, 1.0); return; }
  vec2 centre = uv * u_source;
  vec4 sum = vec4(0.0);
  for (int j = 0; j < u_taps.y; ++j) {
    for (int i = 0; i < u_taps.x; ++i) {
      vec2 at = centre + ((vec2(i, j) + 0.5) / vec2(u_taps) - 0.5) * u_ratio;
      sum += texture(u_image, at / u_source);
    }
  }
  o_color = sum / float(u_taps.x * u_taps.y) * edge;
}
)";

const char* const kCrtShader = PN_CURVE_PREFIX R"(
uniform sampler2D u_image;
uniform vec2 u_source;
uniform vec2 u_scale;
uniform float u_mask;
void main() {
  float edge;
  vec2 uv = curve(v_uv, edge);
  if (edge <= 0.0) { o_color = vec4(0.0, 0.0, 0.0, 1.0); return; }
  vec2 texel = uv * u_source;
  vec3 sum = vec3(0.0);
  for (int k = 0; k < 4; ++k) {
    float y = texel.y + ((float(k) + 0.5) / 4.0 - 0.5) / u_scale.y;
    float row = floor(y);
    float dy = y - row - 0.5;
    float v = (row + 0.5) / u_source.y;
    vec3 c = 0.25 * texture(u_image, vec2((texel.x - 0.75) / u_source.x, v)).rgb
           + 0.5 * texture(u_image, vec2(texel.x / u_source.x, v)).rgb
           + 0.25 * texture(u_image, vec2((texel.x + 0.75) / u_source.x, v)).rgb;
    float sigma = mix(0.22, 0.40, dot(c, vec3(0.299, 0.587, 0.114)));
    sum += c * exp(-dy * dy / (2.0 * sigma * sigma));
  }
  vec3 colour = sum * 1.35 / 4.0;
  if (u_mask > 0.5) {
    int column = int(mod(gl_FragCoord.x, 3.0));
    vec3 mask = vec3(0.72);
    mask[column] = 1.0;
    colour *= mask * 1.18;
  }
  o_color = vec4(min(colour, vec3(1.0)) * edge, 1.0);
}
)";

// The nearest path uses texelFetch, which ignores the wrap mode and has no defined result outside
// the image, hence the clamp: with a width of 640, a uv of 1.0 would ask for column 640 and gets
// 639.
const char* const kPlainShader = PN_CURVE_PREFIX R"(
uniform sampler2D u_image;
uniform vec2 u_source;
uniform float u_nearest;
void main() {
  float edge;
  vec2 uv = curve(v_uv, edge);
  if (edge <= 0.0) { o_color = vec4(0.0, 0.0, 0.0, 1.0); return; }
  vec4 colour;
  if (u_nearest > 0.5) {
    colour = texelFetch(u_image, ivec2(clamp(floor(uv * u_source), vec2(0.0), u_source - 1.0)), 0);
  } else {
    colour = texture(u_image, uv);
  }
  o_color = colour * edge;
}
)";

// Reduces each channel to 5 bits after adding a 4 x 4 pattern of -4 to 3. A channel of 102 becomes
// 98 / 8 = 12 where the pattern holds -4 and 105 / 8 = 13 where it holds 3. The clamp matters at
// the ends, where 255 + 3 would give 32, beyond the 31 that 5 bits hold. gl_FragCoord counts rows
// from the bottom, so u_size.y turns the row round to start the pattern at the top. Source and
// output must match pixel for pixel, as p indexes both.
const char* const kDitherShader = R"(#version 330 core
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_image;
uniform vec2 u_size;
const float kMatrix[16] = float[16](-4.0, 0.0, -3.0, 1.0, 2.0, -2.0, 3.0, -1.0,
                                    -3.0, 1.0, -4.0, 0.0, 3.0, -1.0, 2.0, -2.0);
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  int row = int(mod(u_size.y - 1.0 - float(p.y), 4.0));
  int column = p.x % 4;
  float d = kMatrix[row * 4 + column];
  vec3 c = floor(texelFetch(u_image, p, 0).rgb * 255.0 + 0.5) + d;
  c = floor(clamp(c, 0.0, 255.0) / 8.0);
  o_color = vec4(c / 31.0, 1.0);
}
)";

// Whether a shader compiled or a program linked; if not, its log (256
// characters) becomes the error text and the object is deleted.
template <typename GetStatus, typename GetLog, typename Delete>
bool succeeded(GLuint object, GLenum status, GetStatus get_status, GetLog get_log, Delete remove) {
  // Starts as a failure, so a status query that writes nothing is not taken for success.
  GLint ok = GL_FALSE;
  get_status(object, status, &ok);
  if (ok == GL_TRUE) return true;
  char log[256] = {};
  get_log(object, sizeof log, nullptr, log);
  // The log goes through "%s" because a percent sign in the driver's text would otherwise be read
  // as a format.
  set_error("%s", log);
  remove(object);
  return false;
}

// Returns 0 on failure, with the log as the error text and nothing left to delete. Failed compiles
// count in the statistics too, and the time stops before the status query.
GLuint compile(GLenum kind, const char* source) {
  const gl::Functions& g = gl::api;
  const std::uint64_t start = now_us();
  const GLuint shader = g.glCreateShader(kind);
  g.glShaderSource(shader, 1, &source, nullptr);
  g.glCompileShader(shader);
  Renderer& r = renderer();
  r.stats.shaders_compiled++;
  r.stats.shader_time_us += now_us() - start;
  return succeeded(shader, GL_COMPILE_STATUS, g.glGetShaderiv, g.glGetShaderInfoLog, g.glDeleteShader) ? shader : 0;
}

GLint uniform(GLuint program, const char* name) { return gl::api.glGetUniformLocation(program, name); }

// One record serves every full-screen program, so names a shader lacks give -1, a location that
// glUniform calls silently ignore.
void look_up_fullscreen(FullscreenProgram& p) {
  p.image = uniform(p.program, "u_image");
  p.source = uniform(p.program, "u_source");
  p.scale = uniform(p.program, "u_scale");
  p.ratio = uniform(p.program, "u_ratio");
  p.taps = uniform(p.program, "u_taps");
  p.mask = uniform(p.program, "u_mask");
  p.nearest = uniform(p.program, "u_nearest");
  p.size = uniform(p.program, "u_size");
  p.curve = uniform(p.program, "u_curve");
  p.shown = uniform(p.program, "u_shown");
  // glUniform1i writes to the program in use, so this one must be bound first. The main program is
  // bound again afterwards, which needs renderer().program to be built already.
  gl::api.glUseProgram(p.program);
  gl::api.glUniform1i(p.image, 0);
  gl::api.glUseProgram(renderer().program);
}

// Builds a present program at its first need; a failure is reported once.
bool ensure(FullscreenProgram& p, const char* source, const char* failure_line) {
  if (p.program != 0) return true;
  if (p.tried) return false;
  // Set before the build, so that a shader the driver refuses is not compiled and reported again
  // at every call.
  p.tried = true;
  p.program = make_program(source);
  if (p.program == 0) {
    if (failure_line != nullptr) {
      // failure_line is itself the printf format and must hold exactly one %s, which receives the
      // log that make_program has just stored.
      std::printf(failure_line, pn_hal_sdl_video_error());
      std::fflush(stdout);
    }
    return false;
  }
  look_up_fullscreen(p);
  return true;
}

void delete_fullscreen(FullscreenProgram& p) {
  if (p.program != 0) gl::api.glDeleteProgram(p.program);
  // Clears tried along with the program and its locations, so a later ensure builds it afresh.
  p = FullscreenProgram{};
}

}  // namespace

GLuint compile_shader(GLenum kind, const char* source) { return compile(kind, source); }

GLuint compile_program(const char* vertex_source, const char* fragment_source) {
  const gl::Functions& g = gl::api;
  const GLuint vertex = compile(GL_VERTEX_SHADER, vertex_source);
  if (vertex == 0) return 0;
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragment_source);
  if (fragment == 0) {
    // link_program, which would delete the vertex shader, is not reached on this path.
    g.glDeleteShader(vertex);
    return 0;
  }
  return link_program(vertex, fragment);
}

GLuint link_program(GLuint vertex, GLuint fragment) {
  const gl::Functions& g = gl::api;
  const GLuint program = g.glCreateProgram();
  g.glAttachShader(program, vertex);
  g.glAttachShader(program, fragment);
  g.glLinkProgram(program);
  // A shader still attached is only marked for deletion and goes when its program does. Deleting
  // here, before the link status is read, frees both shaders on success and failure alike.
  g.glDeleteShader(vertex);
  g.glDeleteShader(fragment);
  return succeeded(program, GL_LINK_STATUS, g.glGetProgramiv, g.glGetProgramInfoLog, g.glDeleteProgram) ? program : 0;
}

GLuint make_program(const char* fragment_source) { return compile_program(kFullscreenVertexShader, fragment_source); }

bool build_fullscreen_programs() {
  Renderer& r = renderer();
  // The results are kept in variables so that the second program is built even when the first
  // fails. No failure line is passed, so a failure here prints nothing and leaves just the error
  // text.
  const bool sharp = ensure(r.sharp, kSharpShader, nullptr);
  const bool downsample = ensure(r.downsample, kDownsampleShader, nullptr);
  return sharp && downsample;
}

bool ensure_crt_program() { return ensure(renderer().crt, kCrtShader, "video: CRT scaling unavailable: %s\n"); }
bool ensure_plain_program() { return ensure(renderer().plain, kPlainShader, "video: curved screen unavailable: %s\n"); }
bool ensure_dither_program() {
  Renderer& r = renderer();
  const bool ok = ensure(r.dither, kDitherShader, "video: PlayStation dither unavailable: %s\n");
  if (ok) {
    gl::api.glUseProgram(r.dither.program);
    gl::api.glUniform1i(r.dither.image, 0);
    gl::api.glUseProgram(r.program);
  }
  return ok;
}

// Needs the context still current, so video_shutdown calls it before destroying the context.
void delete_programs() {
  Renderer& r = renderer();
  delete_fullscreen(r.sharp);
  delete_fullscreen(r.downsample);
  delete_fullscreen(r.crt);
  delete_fullscreen(r.plain);
  delete_fullscreen(r.dither);
  // The occlusion programs share one record with their own locations, so they are deleted by hand
  // and the whole record is then reset, including its tried flag.
  for (GLuint program : {r.occlusion.occlusion, r.occlusion.blur, r.occlusion.composite}) {
    if (program != 0) gl::api.glDeleteProgram(program);
  }
  r.occlusion = OcclusionPrograms{};
  if (r.program != 0) gl::api.glDeleteProgram(r.program);
  r.program = 0;
}

}  // namespace plankrun::video::glr
