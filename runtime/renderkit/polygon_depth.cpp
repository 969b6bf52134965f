// RenderKit's near-plane clip and depth classification of a polygon packet:
// the clip cuts the polygon at the near distance in view space and projects
// it again; the classification picks the packet's depth category, its depth
// (and, on the hardware path, each vertex's depth-buffer value) and its
// ordering-table bucket. Single precision throughout.

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "runtime/mathkit/x87.h"
#include "runtime/options/host_options.h"
#include "runtime/pcplatform/screen_words.h"
#include "runtime/pcplatform/system_globals.h"
#include "runtime/renderkit/model_pipeline.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace {

namespace fields = mathkit::fields;
using namespace pipeline;
using pcplatform::screen::kSoftwareRenderer;

constexpr std::uint32_t kRaisedDepthOffset = 0x5620A8;  // f32
constexpr std::uint32_t kVideoPlaying = 0x4CDE70;       // Video_Playing
constexpr std::uint32_t kEditorLevel = 13;
constexpr float kBackgroundDepth = 16380.0f, kNearestScale = 0.95f, kMovieScale = 0.95f, kPlainScale = 0.7f;
constexpr float kDeepest = 0.99f;
constexpr std::uint32_t kTextured = 0x0001, kTriangle = 0x0010, kTranslucent = 0x0040;
constexpr std::uint32_t kTextureOpaque = 0x10;
constexpr std::uint32_t kNoFogPacket = 0x80000000u;
constexpr std::uint32_t kLastBucket = 4095;

// One vertex as words: x, y, z, q (the view depth while clipping), colour, u, v.
using Vertex = std::array<std::uint32_t, 7>;
float as_float(std::uint32_t word) { return std::bit_cast<float>(word); }
std::uint32_t as_word(float value) { return std::bit_cast<std::uint32_t>(value); }

// The order is that of a packet vertex. An untextured one ends at the colour, hence five words
// there against seven with u and v.
enum Word { kWx, kWy, kWz, kWq, kWcolour, kWu, kWv };

// Where the edge from `a` to `b` crosses the near distance.
Vertex intersection(const Vertex& a, const Vertex& b, const Vertex& kept, float near, bool textured) {
  const float aw = as_float(a[kWq]);
  // The fraction of the way from a to b: depths 50 and 250 with the near distance at 100 give
  // 0.25. The caller comes here when one end is inside and the other is not, so ordinary depths
  // differ and the divisor is not zero.
  const float e = (near - aw) / (as_float(b[kWq]) - aw);
  // Words not computed here come from the vertex that already occupies the output slot, among them
  // the alpha byte. Its z is replaced later, when the clip projects the result.
  Vertex out = kept;
  // The near distance is stored as it is, not interpolated, so rounding cannot move the new vertex
  // off the plane.
  out[kWq] = as_word(near);
  const auto lerp = [&a, &b, e](int w) { return as_word(as_float(a[w]) + (as_float(b[w]) - as_float(a[w])) * e); };
  out[kWx] = lerp(kWx);
  out[kWy] = lerp(kWy);
  // Bytes 2, 1, 0 of the colour; the alpha byte is not written.
  std::uint32_t colour = out[kWcolour] & 0xFF000000u;
  for (int k = 0; k < 3; ++k) {
    const auto from = static_cast<std::int32_t>((a[kWcolour] >> (8 * k)) & 0xFF);
    const auto to = static_cast<std::int32_t>((b[kWcolour] >> (8 * k)) & 0xFF);
    // Truncated as the x87 does it: a not-a-number step (an edge of NaN depths) adds 0.
    const std::int32_t step = mathkit::x87::truncate(static_cast<float>(to - from) * e);
    colour |= (static_cast<std::uint32_t>(from + step) & 0xFF) << (8 * k);
  }
  out[kWcolour] = colour;
  if (textured) {
    out[kWu] = lerp(kWu);
    out[kWv] = lerp(kWv);
  }
  return out;
}

}  // namespace

// Cuts the packet in place and returns it, or returns 0 when fewer than three vertices remain or
// the result lies off one side of the screen. The caller then releases the slot.
std::uint32_t RenderKit::model_clip_near_plane(std::uint32_t p) {
  auto& memory = bridge.memory;
  const float near = f32_at(memory, kNear), cx = f32_at(memory, kCentreX), cy = f32_at(memory, kCentreY);
  const float s = f32_at(memory, kProjection), k = f32_at(memory, kDepthScale);
  const bool textured = fields::u32_at(memory, p + kMaterial) != 0;
  const std::uint32_t words = textured ? 7 : 5;
  const std::uint32_t n = fields::u32_at(memory, p + kCount);
  std::array<std::uint32_t, kPacketSize / 4> copy;
  // The input is read from a copy because the output goes over the same vertices and can run ahead
  // of the reading: a crossing adds a vertex before the next corner has been used.
  std::memcpy(copy.data(), memory.resolve(p, kPacketSize, false), kPacketSize);
  const std::uint32_t most = (kPacketSize - kFirstVertex) / (4 * words);
  const auto vertex = [&copy, words](std::uint32_t i) {
    Vertex v{};
    std::memcpy(v.data(), copy.data() + kFirstVertex / 4 + words * i, 4 * words);
    return v;
  };
  // Back into view space; the q word holds the view depth.
  for (std::uint32_t i = 0; i < n && i < most; ++i) {
    std::uint32_t* v = copy.data() + kFirstVertex / 4 + words * i;
    // Undoes the projection. With k = 1, s = 320, cx = 160, x = 200 and q = 2, back is 0.5, the
    // view x is 20 and the depth 160; projecting again gives 320 / 160 = 2 and 20 * 2 + 160 = 200,
    // so an uncut corner returns to its place on the screen.
    const float back = k / as_float(v[kWq]);
    v[kWx] = as_word(back * (as_float(v[kWx]) - cx));
    v[kWy] = as_word(back * (as_float(v[kWy]) - cy));
    v[kWq] = as_word(s * back);
  }

  std::uint32_t written = 0;
  const auto emit = [&](const Vertex& v) {
    if (written < most) memory.write(p + kFirstVertex + 4 * words * written, v.data(), 4 * words);
    ++written;
  };
  const auto packet_vertex = [&memory, p, words](std::uint32_t i) {
    Vertex v{};
    std::memcpy(v.data(), memory.resolve(p + kFirstVertex + 4 * words * i, 4 * words, false), 4 * words);
    return v;
  };
  for (std::uint32_t i = 0; i < n && i < most; ++i) {
    // The last vertex is paired with the first to close the outline.
    const Vertex cur = vertex(i), next = vertex(i + 1 == n ? 0 : i + 1);
    // A vertex exactly at the near distance counts as inside.
    const bool cur_in = as_float(cur[kWq]) >= near, next_in = as_float(next[kWq]) >= near;
    if (cur_in) emit(cur);
    // The crossing follows the current corner, which preserves the winding. A triangle with corner
    // 2 behind gives 0, 1, the cut of 1-2 and the cut of 2-0, four vertices. A quad whose corners
    // alternate gives two corners and four cuts, the six accepted at the end.
    if (cur_in != next_in && written < most) emit(intersection(cur, next, packet_vertex(written), near, textured));
  }
  if (written < 3) {
    guest::write_scalar(memory, p + kCount, std::uint32_t{0});
    return 0;
  }
  const ScreenEdges edges = screen_edges(memory);
  std::uint32_t all = 0xFFFFFFFFu;
  for (std::uint32_t i = 0; i < written; ++i) {
    const std::uint32_t at = p + kFirstVertex + 4 * words * i;
    const float w = f32_at(memory, at + kQ);
    const float q = s / w;
    const float x = f32_at(memory, at + kX) * q + cx;
    const float y = q * f32_at(memory, at + kY) + cy;
    // From here z holds the view depth, which the depth classification reads, and q is the
    // projection factor again.
    set_f32(memory, at + kZ, w);
    set_f32(memory, at + kQ, q);
    set_f32(memory, at + kX, x);
    set_f32(memory, at + kY, y);
    std::uint32_t code = 0;
    if (edges.left > x) code |= kLeft;
    // The right and bottom edges are outside while the left and top are inside. The negated
    // comparison also makes a not-a-number position count as outside.
    if (!(edges.right > x)) code |= kRight;
    if (edges.top > y) code |= kTop;
    if (!(edges.bottom > y)) code |= kBottom;
    all &= code;
  }
  // A side bit shared by all the vertices means nothing can be visible, so the packet is emptied.
  const std::uint32_t count = all != 0 ? 0 : written;
  guest::write_scalar(memory, p + kCount, count);
  return count >= 3 && count <= 6 ? p : 0;
}

std::int32_t RenderKit::model_classify_depth(std::uint32_t p, std::uint32_t face, float bias) {
  auto& memory = bridge.memory;
  const std::uint32_t flags = fields::u32_at(memory, kFaceFlags);
  const std::uint32_t state = fields::u32_at(memory, kStateFlags);
  const std::uint32_t n = fields::u32_at(memory, p + kCount);
  const std::uint32_t material = fields::u32_at(memory, p + kMaterial);
  std::uint32_t plain;
  if (flags & kTextured) {
    const std::uint32_t texture = fields::u32_at(memory, material + kMaterialTexture);
    // Here 1 stands for a face with the translucent flag or a texture without the opaque bit. An
    // untextured face uses flag bit 6, the same translucent bit.
    plain = (flags & kTranslucent) || !(fields::u32_at(memory, texture + kTextureFlags) & kTextureOpaque) ? 1 : 0;
  } else {
    plain = (flags >> 6) & 1;
  }
  bool raised = (state & kRaisedDepth) != 0;
  if (!raised && (state & kHeightTest)) {
    raised = true;
    const std::uint32_t corners = (flags & kTriangle) ? 3 : 4;
    for (std::uint32_t k = 0; k < corners; ++k) {
      // The height test looks at the face's cached corners, since the packet may have been cut by
      // now. One corner above the height is enough to cancel the raising.
      if (fields::u32_at(memory, cached_vertex(memory, byte_at(memory, face + 4 + k)) + kOutcode) & kAboveHeight) {
        raised = false;
      }
    }
  }
  std::uint32_t category;
  // The order of these tests is the precedence: background wins over raised, raised over the
  // flat-colour and software marks, and those over the face's own blending.
  if (state & kBackground) {
    category = 4;
    guest::write_scalar(memory, p + kPacketFlags, fields::u32_at(memory, p + kPacketFlags) | kNoFogPacket);
  } else if (raised) {
    category = 3;
  } else if (state & (kFlatColour | kSoftwareMark)) {
    category = 2;
  } else {
    category = plain;
  }

  const std::uint32_t stride = material != 0 ? kTexturedStride : kPlainStride;
  const float far = f32_at(memory, kFar);
  float depth = 0;
  if (fields::u32_at(memory, kSoftwareRenderer) == 0) {
    const std::uint32_t mode = fields::u32_at(memory, pcplatform::system::kControlMode);
    const std::int32_t model_offset = fields::i32_at(memory, kModelDepthOffset);
    float scale = f32_at(memory, kDepthScale);
    bool nearest = false;
    // In control mode 0, outside the editor level, the bias passed in for the face is discarded in
    // favour of the model's offset or 0. This has to precede the category cases, which add to the
    // bias or replace it.
    if (mode == 0 && fields::u32_at(memory, kLevel) != kEditorLevel) {
      bias = (state & kModelOffset) ? static_cast<float>(model_offset) : 0.0f;
    }
    if (category == 1) {
      scale = kNearestScale;
      // The bucket then follows the nearest vertex; otherwise it follows the farthest.
      nearest = mode == 0 && model_offset == 0;
    } else if (category == 2) {
      scale = (bridge.engine_value(kVideoPlaying) & 0xFF) != 0 ? kMovieScale : kPlainScale;
    } else if (category == 3) {
      bias = bias + f32_at(memory, kRaisedDepthOffset);
    } else if (category == 4) {
      bias = host_options().far_depth && far > kBackgroundDepth ? far : kBackgroundDepth;
    }
    const float near = f32_at(memory, kNear);
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t at = p + kFirstVertex + stride * i + kZ;
      const float d = (f32_at(memory, at) + bias) * scale;
      if (i == 0 || (nearest ? d < depth : d > depth)) depth = d;
      float z = d;
      if (z < near) z = near;
      // The stored value is near over distance, so nearer means larger. With near at 100, a
      // distance of 400 gives 0.25, while 50 is raised to 100, gives 1 and is limited to 0.99. The
      // unclamped distance still decides the bucket.
      z = near / z;
      if (z > kDeepest) z = kDeepest;
      set_f32(memory, at, z);
    }
  } else {
    depth = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
      const float z = f32_at(memory, p + kFirstVertex + stride * i + kZ);
      if (i == 0 || z > depth) depth = z;
    }
    if (category == 3) {
      depth = depth + f32_at(memory, kRaisedDepthOffset) + bias;
    } else if (category == 4) {
      // The vertices are ignored here: with no bias, 16380 rounds to itself and a quarter of it is
      // 4095, the last bucket.
      depth = bias + kBackgroundDepth;
    } else {
      depth = depth + bias;
    }
  }
  // Rounded to the nearest whole depth, then four depths share a bucket: 1001.6 becomes 1002 and
  // bucket 250. Zero and negative depths are caught before the unsigned shift, which would turn
  // them into the last bucket.
  const std::int32_t t = mathkit::x87::truncate(depth + 0.5f);
  if (t <= 0) return 0;
  return static_cast<std::int32_t>(std::min<std::uint32_t>(static_cast<std::uint32_t>(t) >> 2, kLastBucket));
}

}  // namespace plankrun::runtime::renderkit
