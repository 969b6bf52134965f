// The atmosphere program's shaders: the main program's vertex stage with the
// fog factor of the second colour, and a fragment stage that grades and fogs
// the game's colours, lights the scene with the shown lamps, lets lamp
// textures glow, wets or snows open upward-facing ground and paints the sky
// band around the game's sky.
#include "video/gl_atmosphere.h"

#include <cstring>

#include "video/gl_state.h"

namespace plankrun::video::glr {

// The main vertex stage with the second colour's alpha handed on as the fog factor.
std::string atmosphere_vertex_shader() {
  // Works on a copy, so the main program's source stays as it is, while each change to that stage
  // reaches this program as well. The fragment stage below also reads v_color, v_flat_color and
  // v_uv, so the main stage has to go on writing these under the same names and types.
  std::string source = kMainVertexShader;
  const auto insert_after = [&source](const char* anchor, const char* addition) {
    // The anchors include their line ends and indentation and must match the main stage's text to
    // the character; find takes the first match. Reformatting kMainVertexShader, or renaming v_uv
    // or a_uv there, therefore calls for the same edit to the anchors, and the C++ compiler gives
    // no sign when they differ.
    const std::size_t at = source.find(anchor);
    // A missing anchor is passed over in silence. Without the first, v_fog is never declared in
    // the vertex stage, so the program fails to build and build_program reports it. Without the
    // second alone, v_fog is declared but never given a value, and the fog becomes undefined with
    // no message.
    if (at != std::string::npos) source.insert(at + std::strlen(anchor), addition);
  };
  // Location 3 has to agree with the attribute that build_program points at the second colour.
  // Both declarations go in at global scope ahead of main, since the assignment added next uses
  // them.
  insert_after("out vec2 v_uv;\n", "layout(location = 3) in vec4 a_specular;\nout float v_fog;\n");
  // The alpha says how much of the colour survives the fog, as the fragment stage takes 1 - v_fog:
  // 255 gives no fog and 204 gives 0.2. Distance fog competes with it and the larger wins: at
  // strength 0.6, a scaled distance of 0.55 gives (0.55 - 0.1) / 0.9 * 0.6 = 0.3, which beats that
  // 0.2.
  insert_after("  v_uv = a_uv;\n", "  v_fog = a_specular.a;\n");
  // Returned by value: build_program takes c_str() of the temporary inside the compile call, and
  // that pointer is good only until the full expression ends.
  return source;
}

// Effects follow a fixed order: grade, lamps and fog on the vertex colour, wetness on the texel,
// the u_mode combination, then glow, snow, wet sheen and sky, with alpha test and coverage last.
// World y grows downward, so -n.y tells how far a surface faces up. The world position is rebuilt
// from gl_FragCoord.w, so lamps and surfaces need perspective draws. Mode 1 is the texture alone,
// 2 multiplies it by the lit colour and 3 also doubles the rgb. Array sizes must agree with the
// uploads: 8 lamps, and 64 vectors of two sectors, hence the 128 in the sky code.
const char* const kAtmosphereFragmentShader = R"(#version 330 core
in vec4 v_color;
flat in vec4 v_flat_color;
in vec2 v_uv;
in float v_fog;
uniform sampler2D u_texture;
uniform sampler2D u_cover;
uniform int u_mode;
uniform int u_flat;
uniform int u_alpha_test;
uniform float u_alpha_ref;
uniform int u_coverage;
uniform vec4 u_grade;
uniform vec4 u_tone;
uniform vec4 u_fog;
uniform float u_distance;
uniform vec4 u_lit;
uniform vec4 u_view_pos;
uniform vec4 u_view_inv[3];
uniform vec4 u_proj;
uniform vec4 u_screen;
uniform int u_lamps;
uniform float u_lamp_gain;
uniform vec4 u_lamp_pos[8];
uniform vec4 u_lamp_col[8];
uniform int u_sky_on;
uniform vec4 u_sky_h;
uniform vec4 u_sky_z;
uniform vec4 u_sky_band[64];
uniform int u_surf;
uniform vec4 u_surface;
uniform vec4 u_reflect;
uniform vec4 u_cover_at;
out vec4 o_color;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);

uint hash(uint x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

float cell_value(ivec2 c) {
  return float(hash(uint(c.x) * 0x9e3779b1u ^ hash(uint(c.y) + 0x632be5abu)) >> 8) / 16777216.0;
}

float noise(vec2 p) {
  p += 65536.0;
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 w = f * f * (3.0 - 2.0 * f);
  ivec2 c = ivec2(i);
  float a = cell_value(c), b = cell_value(c + ivec2(1, 0));
  float d = cell_value(c + ivec2(0, 1)), e = cell_value(c + ivec2(1, 1));
  return mix(mix(a, b, w.x), mix(d, e, w.x), w.y);
}

float ripple(vec2 q, float t) {
  float sum = 0.0;
  for (int l = 0; l < 2; ++l) {
    vec2 g = q / 56.0 + float(l) * 0.5;
    ivec2 base = ivec2(floor(g + 65536.0 + float(l) * 977.0));
    vec2 origin = floor(g);
    for (int j = -1; j <= 1; ++j) {
      for (int i = -1; i <= 1; ++i) {
        ivec2 c = base + ivec2(i, j);
        float shown = cell_value(c + ivec2(0, 7919));
        if (shown < 0.55) continue;
        float phase = fract(t * 1.4 + cell_value(c));
        vec2 centre = origin + vec2(i, j) + 0.3 + 0.4 * vec2(cell_value(c + ivec2(7919, 0)), cell_value(c + ivec2(7919)));
        float d = distance(g, centre) * 56.0;
        float x = (d - phase * 18.0) / 2.5;
        sum += exp(-x * x) * (1.0 - phase);
      }
    }
  }
  return sum;
}

vec3 view_rotate(vec3 v) {
  return vec3(dot(u_view_inv[0].xyz, v), dot(u_view_inv[1].xyz, v), dot(u_view_inv[2].xyz, v));
}

float cover_height(ivec2 cell) {
  ivec2 size = textureSize(u_cover, 0);
  if (cell.x < 0 || cell.y < 0 || cell.x >= size.x || cell.y >= size.y) return 32767.0;
  return texelFetch(u_cover, cell, 0).r;
}

float open_sky(vec3 p) {
  vec2 c = (p.xz - u_cover_at.xy) * u_cover_at.z - 0.5;
  vec2 i = floor(c);
  vec2 f = c - i;
  ivec2 b = ivec2(i);
  float floor_y = p.y - u_cover_at.w;
  float sum = 0.0;
  sum += (1.0 - f.x) * (1.0 - f.y) * (cover_height(b) >= floor_y ? 1.0 : 0.0);
  sum += f.x * (1.0 - f.y) * (cover_height(b + ivec2(1, 0)) >= floor_y ? 1.0 : 0.0);
  sum += (1.0 - f.x) * f.y * (cover_height(b + ivec2(0, 1)) >= floor_y ? 1.0 : 0.0);
  sum += f.x * f.y * (cover_height(b + ivec2(1, 1)) >= floor_y ? 1.0 : 0.0);
  return smoothstep(0.0, 1.0, sum);
}

vec2 band_at(int i) {
  vec4 pair = u_sky_band[i / 2];
  return (i % 2) == 0 ? pair.xy : pair.zw;
}

void main() {
  vec4 colour = u_flat != 0 ? v_flat_color : v_color;
  vec3 light = colour.rgb;
  if (u_sky_on != 0) light = mix(light, vec3(dot(light, kLuma)), u_sky_z.w);
  if (u_grade.w != 1.0) light = pow(max(light, vec3(0.0)), vec3(u_grade.w));
  light *= u_grade.rgb;
  if (u_tone.x != 1.0) light = mix(vec3(dot(light, kLuma)), light, u_tone.x);
  light = max(light, vec3(u_tone.y));

  vec2 screen_px = vec2(gl_FragCoord.x / u_screen.z * u_screen.x, (1.0 - gl_FragCoord.y / u_screen.w) * u_screen.y) - 0.5;
  vec3 camera_dir = vec3(screen_px - u_proj.yz, u_proj.x);
  vec3 p = vec3(0.0);
  vec3 n = vec3(0.0, -1.0, 0.0);
  bool have_normal = false;
  if (u_lamps > 0 || u_surf != 0) {
    p = u_view_pos.xyz + view_rotate(camera_dir / gl_FragCoord.w);
    vec3 c = cross(dFdx(p), dFdy(p));
    float nl = length(c);
    if (nl > 1e-12) {
      n = c / nl;
      have_normal = true;
    }
    if (dot(n, u_view_pos.xyz - p) < 0.0) n = -n;
  }

  vec3 lamp = vec3(0.0);
  for (int i = 0; i < u_lamps; ++i) {
    vec3 to_lamp = u_lamp_pos[i].xyz - p;
    float d = length(to_lamp);
    float f = clamp(1.0 - d / u_lamp_pos[i].w, 0.0, 1.0);
    float facing = have_normal ? smoothstep(-0.2, 0.4, dot(n, to_lamp / max(d, 1.0))) : 0.5;
    lamp += u_lamp_col[i].rgb * f * f * facing;
  }
  lamp *= u_lamp_gain * (u_mode == 3 ? 0.5 : 1.0);
  light += lamp;

  float fog = clamp(1.0 - v_fog, 0.0, 1.0);
  if (u_fog.w > 0.0) fog = max(fog, u_fog.w * clamp((u_distance / gl_FragCoord.w - 0.1) / 0.9, 0.0, 1.0));
  vec3 raw = mix(colour.rgb, u_fog.rgb, fog);
  vec3 graded = light;
  light = mix(light, u_fog.rgb, fog);
  vec4 lit = vec4(light, colour.a);

  vec4 tex = vec4(1.0);
  float paint = 1.0;
  if (u_mode >= 1) {
    tex = texture(u_texture, v_uv);
    if (u_sky_on != 0) tex.rgb = mix(tex.rgb, vec3(dot(tex.rgb, kLuma)), u_sky_z.w);
    paint = dot(tex.rgb, kLuma);
  }

  float wet = 0.0, puddle = 0.0, snow = 0.0, upness = 0.0, nearby = 0.0;
  if (u_surf != 0 && u_mode >= 2) {
    float open = open_sky(p);
    upness = -n.y;
    nearby = 1.0 - smoothstep(2200.0, 4200.0, distance(p, u_view_pos.xyz));
    if (u_surface.x > 0.0) {
      wet = u_surface.x * open;
      puddle = wet * smoothstep(0.85, 0.97, upness) *
               smoothstep(0.56, 0.72, noise(p.xz / 420.0) * 0.7 + noise(p.xz / 130.0) * 0.3);
      float darken = wet * mix(0.45, 1.0, smoothstep(0.3, 0.8, upness));
      vec3 soaked = max(mix(vec3(paint), tex.rgb, 1.3) * 0.6, vec3(0.0));
      tex.rgb = mix(tex.rgb, soaked, clamp(darken * 0.85 + puddle * 0.15, 0.0, 1.0)) * (1.0 - 0.25 * puddle);
    }
    if (u_surface.y > 0.0) {
      float pattern = noise(p.xz / 300.0) * 0.6 + noise(p.xz / 90.0) * 0.3 +
                      mix(0.5, noise(p.xz / 23.0), nearby) * 0.1;
      float edge = 1.0 - u_surface.y * 1.15;
      snow = smoothstep(edge - 0.04, edge + 0.04, pattern) * open * smoothstep(0.74, 0.90, upness) * 0.78;
    }
  }

  vec4 result = lit;
  if (u_mode == 1) {
    result = tex;
  } else if (u_mode == 2) {
    result = tex * lit;
  } else if (u_mode == 3) {
    result = tex * lit * vec4(2.0, 2.0, 2.0, 1.0);
  }

  if (u_lit.w > 0.5 && u_mode >= 2) {
    float blended = u_lit.w >= 1.5 ? 1.0 : 0.0;
    float mask = mix(smoothstep(0.55, 0.85, max(tex.r, max(tex.g, tex.b))), 1.0, blended);
    vec3 emit = tex.rgb * (raw * (1.0 + 1.5 * u_lit.z) + 0.2 * u_lit.z * (1.0 - fog)) * (u_mode == 3 ? 2.0 : 1.0);
    result.rgb = mix(result.rgb, emit, mask * u_lit.x) * (1.0 - mix(0.45, 1.0, blended) * u_lit.y * mask);
  }

  if (u_surf != 0 && u_mode >= 2) {
    if (snow > 0.0) {
      vec3 flake = vec3(0.90, 0.93, 0.98) * mix(0.62, 1.0, clamp(paint * 1.6, 0.0, 1.0));
      vec3 lit_snow = mix(graded * (u_mode == 3 ? 0.85 : 1.45), u_fog.rgb, fog) * (u_mode == 3 ? 2.0 : 1.0);
      result.rgb = mix(result.rgb, min(flake * lit_snow, vec3(1.0)), snow);
    }
    if (wet > 0.0) {
      vec3 to_eye = normalize(u_view_pos.xyz - p);
      float fresnel = 0.03 + 0.97 * pow(1.0 - clamp(dot(n, to_eye), 0.0, 1.0), 5.0);
      float rings = u_surface.z > 0.0 ? ripple(p.xz, u_surface.w) * nearby : 0.0;
      float face = smoothstep(0.5, 0.9, upness);
      float sheen = face * (wet * 0.22 + puddle * 0.38) * fresnel * (1.0 + 1.5 * rings) +
                    face * rings * (wet * 0.015 + puddle * 0.05);
      result.rgb += (u_reflect.rgb + lamp * 1.5) * sheen * (1.0 - fog);
    }
  }

  if (u_sky_on != 0) {
    vec3 d = normalize(view_rotate(camera_dir));
    float e = asin(clamp(-d.y, -1.0, 1.0));
    float scale = u_proj.w > 0.0 ? u_proj.w : 1.0;
    vec3 m = normalize(view_rotate(vec3(camera_dir.x, camera_dir.y / scale, camera_dir.z)));
    float f = (atan(m.z, m.x) + 3.14159265) / 6.28318531 * 128.0 - 0.5;
    int i0 = int(mod(floor(f), 128.0));
    int i1 = (i0 + 1) % 128;
    vec2 a = band_at(i0);
    vec2 b = band_at(i1);
    bool va = a.x <= a.y;
    bool vb = b.x <= b.y;
    if (va || vb) {
      vec2 band = va && vb ? mix(a, b, fract(f)) : (va ? a : b);
      float w = clamp((band.y - band.x) * 0.25, 0.02, 0.14);
      float edge = smoothstep(band.x, band.x + w, -m.y) * (1.0 - smoothstep(band.y - w, band.y, -m.y));
      vec3 behind = mix(u_sky_h.rgb, u_sky_z.rgb, smoothstep(0.0, 0.698, e));
      result.rgb = mix(behind, result.rgb, edge);
    }
  }

  if (u_alpha_test != 0 && result.a <= u_alpha_ref) discard;
  if (u_coverage != 0) result.a = clamp((result.a - 0.5) / max(fwidth(result.a), 1e-4) + 0.5, 0.0, 1.0);
  o_color = result;
}
)";

}  // namespace plankrun::video::glr
