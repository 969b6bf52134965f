// RenderKit's polygon builder: one drawn face becomes one general polygon
// packet (two for a textured quad under the hardware renderer) in the
// primitive buffer, rejected when it lies wholly outside the view, culled
// when it faces away and linked into the ordering table by depth.

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "runtime/bridge/guest_access.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/drawkit/render_presentation.h"
#include "runtime/options/host_options.h"
#include "runtime/pcplatform/screen_words.h"
#include "runtime/renderkit/model_pipeline.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace {

namespace fields = mathkit::fields;
using namespace pipeline;
using pcplatform::screen::kSoftwareRenderer;

constexpr std::uint32_t kCornerOrder = 0x549D50;  // four u32: the face corner of each quad slot
constexpr std::uint32_t kPacketMode = 0x56437C;
constexpr std::uint32_t kFlip = 0x563B08;  // i16: non-zero exchanges the kept and culled windings
constexpr std::uint32_t kBiases[3] = {0x563A64, 0x563A7C, 0x563A88};  // i16
constexpr std::uint32_t kArenaFullLog = 0x549D64;
// The blend field is bits 6 to 8 of the flags, so plain blend is 1 there, opaque 2 and bright 5
// (0x140 >> 6).
constexpr std::uint32_t kTextured = 0x0001, kTriangle = 0x0010, kBlendField = 0x1C0, kBrightBlend = 0x140;
constexpr std::uint32_t kPlainBlend = 0x40, kOpaqueBlend = 0x80, kTextureKeepsBlend = 0x10 | 0x100;
constexpr std::uint32_t kNoFogPacket = 0x80000000u, kSoftwarePacket = 0x40000000u;
constexpr std::uint32_t kModeBits = 0x30000000u, kModeBit0 = 0x10000000u, kModeBit1 = 0x20000000u;
constexpr std::uint32_t kKeepBlendLevels[2] = {6, 10};
// The near bit is left out because a polygon that crosses the near distance has to be cut, not
// judged by its corners' sides.
constexpr std::uint32_t kRejected = kLeft | kRight | kTop | kBottom | kFarBit;

std::uint32_t software_renderer(const flat_memory::RetailMemory& memory) {
  return fields::u32_at(memory, kSoftwareRenderer);
}

// Each of bytes 0, 1, 2 times 5, limited to 255; alpha 0xFF.
std::uint32_t brightened(std::uint32_t colour) {
  // The limit is applied per byte, so nothing carries into the next channel: 0x20 becomes 160,
  // while 0x40 would be 320 and is held at 255.
  std::uint32_t out = 0xFF000000u;
  for (int k = 0; k < 3; ++k) {
    const std::uint32_t b = 5 * ((colour >> (8 * k)) & 0xFF);
    out |= (b > 255 ? 255 : b) << (8 * k);
  }
  return out;
}

// Twice the signed area of the screen triangle a, b, c, so the sign gives the winding. The stride
// has to match the packet's vertex size, textured or plain.
float screen_cross(const flat_memory::RetailMemory& memory, std::uint32_t p, std::uint32_t stride, std::uint32_t a,
                   std::uint32_t b, std::uint32_t c) {
  const auto at = [&memory, p, stride](std::uint32_t i, std::uint32_t field) {
    return f32_at(memory, p + kFirstVertex + stride * i + field);
  };
  return (at(b, kX) - at(a, kX)) * (at(c, kY) - at(a, kY)) - (at(b, kY) - at(a, kY)) * (at(c, kX) - at(a, kX));
}

// Whether the packet faces away from the camera: the winding of vertices 0,
// 1 and the last, unless a quad's two halves wind apart (a bent quad stays).
bool faces_away(const flat_memory::RetailMemory& memory, std::uint32_t p) {
  // The count comes from the packet and not from the face, because the near clip may have changed
  // it to anything from 3 to 6.
  const std::uint32_t n = fields::u32_at(memory, p + kCount);
  const std::uint32_t stride = fields::u32_at(memory, p + kMaterial) != 0 ? kTexturedStride : kPlainStride;
  const float t = f32_at(memory, kCullThreshold);
  const float c1 = screen_cross(memory, p, stride, 0, 1, n - 1);
  if (n >= 4) {
    // (P1.y - P2.y)(P3.x - P2.x) - (P1.x - P2.x)(P3.y - P2.y)
    const float c2 = -screen_cross(memory, p, stride, 2, 1, 3);
    // Negating the cross of 2, 1, 3 gives the winding of 1, 2, 3, which has the sign of 0, 1, 3 in
    // a flat convex quad. On the unit square (0,0), (1,0), (1,1), (0,1) both come out as 1. When
    // the threshold separates the two, one half faces the camera and the packet is kept whatever
    // the flip says.
    if ((t >= c2) != (t >= c1)) return false;
  }
  // Without the flip a winding at or below the threshold is culled; with it, a winding above the
  // threshold is. A zero-area polygon against a zero threshold is therefore culled in the first
  // case and kept in the second.
  return (c1 <= t) != (fields::i16_at(memory, kFlip) != 0);
}

}  // namespace

// Slots are handed out by advancing one pointer by the packet size. The result is 0 when an
// enlarged buffer is full, so callers have to test it before writing; a full buffer of the
// ordinary size throws instead.
std::uint32_t RenderKit::model_allocate_polygon() {
  auto& memory = bridge.memory;
  const std::uint32_t p = fields::u32_at(memory, kNextPrimitive);
  if (p < fields::u32_at(memory, kPrimitiveEnd)) {
    guest::write_scalar(memory, kNextPrimitive, p + kPacketSize);
    return p;
  }
  HostOptions& options = host_options();
  if (options.poly_buffer_in_use >= 2) {
    // An enlarged buffer drops the polygons that do not fit, counted and logged once.
    ++options.dropped_polygons;
    if (!options.dropped_polygons_logged) {
      options.dropped_polygons_logged = true;
      bridge.log_line(kArenaFullLog);
    }
    return 0;
  }
  bridge.log_line(kArenaFullLog);
  throw RetailFailure(
      "M3D_BuildD3DPolygon: the polygon arena is full (retail logs \"Poly Heap Overflow\" and writes through a null "
      "slot)");
}

void RenderKit::model_release_polygon() {
  auto& memory = bridge.memory;
  // Stepping the pointer back undoes just the latest allocation, so a packet has to be released
  // before another is taken and before it is linked into the ordering table.
  guest::write_scalar(memory, kNextPrimitive, fields::u32_at(memory, kNextPrimitive) - kPacketSize);
}

// 0x4D1D40 M3D_BuildD3DPolygon
void RenderKit::model_build_polygon(std::uint32_t face) {
  auto& memory = bridge.memory;
  const std::uint32_t flags = fields::u32_at(memory, kFaceFlags);
  const std::uint32_t p = model_allocate_polygon();
  if (p == 0) return;
  const std::uint32_t state = fields::u32_at(memory, kStateFlags);
  const std::uint32_t renderer = software_renderer(memory);
  const std::uint32_t count = (flags & kTriangle) ? 3 : 4;
  guest::write_scalar(memory, p + kCode, static_cast<std::uint8_t>(kPacketCode));
  std::uint32_t packet_flags = flags;
  if (state & kNoFog) packet_flags |= kNoFogPacket;
  // With this state flag the two low bits of the mode word replace bits 28 and 29 that came with
  // the face: mode 2 clears bit 28 and sets bit 29. Without it the face's own bits go through.
  if (state & kPacketModeFlag) {
    const std::uint32_t mode = fields::u32_at(memory, kPacketMode);
    packet_flags &= ~kModeBits;
    if (mode & 1) packet_flags |= kModeBit0;
    if (mode & 2) packet_flags |= kModeBit1;
  }
  if ((state & kSoftwareMark) && renderer != 0) packet_flags |= kSoftwarePacket;
  guest::write_scalar(memory, p + kPacketFlags, packet_flags);
  guest::write_scalar(memory, p + kCount, count);

  const bool textured = (flags & kTextured) != 0;
  float width = 0, height = 0;
  if (textured) {
    const std::uint32_t material = fields::u32_at(memory, face + 16);
    guest::write_scalar(memory, p + kMaterial, material);
    const std::uint32_t texture = fields::u32_at(memory, material + kMaterialTexture);
    width = static_cast<float>(fields::i16_at(memory, texture + kTextureWidth));
    height = static_cast<float>(fields::i16_at(memory, texture + kTextureHeight));
  } else {
    // A zero material marks the packet as untextured. The culling, clip and depth steps read it
    // back to choose the vertex stride, so it must be written even though there is nothing to draw
    // from.
    guest::write_scalar(memory, p + kMaterial, std::uint32_t{0});
  }
  const std::uint32_t stride = textured ? kTexturedStride : kPlainStride;
  const bool bright = (packet_flags & kBlendField) == kBrightBlend && renderer == 0;
  // The corners, with the memory mode taken once: the outcodes' or and and.
  const auto [any, all] = guest::with_access(memory, [=](auto guest) {
    std::uint32_t any_code = 0, all_codes = 0xFFFFFFFFu;
    for (std::uint32_t i = 0; i < count; ++i) {
      // A quad's slots are filled through the corner table so that the vertices run around its
      // outline; a triangle keeps the face's order. The same k selects the vertex index, the
      // colour and the texture coordinates, which keeps them together.
      const std::uint32_t k = count == 3 ? i : guest.template read<std::uint32_t>(kCornerOrder + 4 * i);
      const std::uint32_t cached = kCache + kRecordSize * guest.template read<std::uint8_t>(face + 4 + k);
      // A cached vertex can point to another record; a non-zero redirect is used for both the
      // position and the outcode.
      const std::uint32_t redirect = guest.template read<std::uint32_t>(cached + kRedirect);
      const std::uint32_t record = redirect != 0 ? redirect : cached;
      const std::uint32_t out = p + kFirstVertex + stride * i;
      // The 16 bytes are x, y, z and q, the four words that come before the colour in a packet
      // vertex.
      guest.copy(out, record, 16);
      std::uint32_t colour = guest.template read<std::uint32_t>(kColourSlots + 4 * k);
      if (bright) colour = brightened(colour);
      // The flat colour is taken after the brightening, so it replaces the corner colour and is
      // not itself multiplied.
      if (state & kFlatColour) colour = guest.template read<std::uint32_t>(kFlatColourWord);
      guest.write(out + kColour, colour);
      if (textured) {
        // The half moves the coordinate to the middle of the texel: u 31 in a texture 64 wide
        // gives 31.5 / 64 = 0.4921875.
        guest.write(out + kU, (static_cast<float>(guest.template read<std::uint8_t>(face + 20 + 2 * k)) + 0.5f) / width);
        guest.write(out + kV, (static_cast<float>(guest.template read<std::uint8_t>(face + 21 + 2 * k)) + 0.5f) / height);
      }
      const std::uint32_t code = guest.template read<std::uint32_t>(record + kOutcode);
      any_code |= code;
      all_codes &= code;
    }
    return std::pair{any_code, all_codes};
  });

  // A polygon with all corners beyond the near distance is dropped at once. One that shares a
  // left, right, top, bottom or far bit is dropped just when no corner has the near bit, since the
  // projected position of such a corner cannot be relied on; the near clip repeats the four
  // screen-side tests after cutting.
  if ((all & kNearBit) || ((all & kRejected) && !(any & kNearBit))) {
    model_release_polygon();
    return;
  }
  const auto renderer_signed = static_cast<std::int32_t>(renderer);
  // The split applies to renderer word 0 and to values from 2 up; 1 and negative values keep the
  // quad whole.
  if (textured && renderer_signed != 1 && renderer_signed >= 0 && count == 4) {
    // Two triangles (0, 1, 3) and (3, 1, 2), each bucketed by itself.
    std::array<std::uint8_t, kPacketSize> whole;
    // The quad is saved first because handling the first half may clip it, rewrite its depths or
    // release its slot, which the second allocation can then hand out again.
    std::memcpy(whole.data(), memory.resolve(p, kPacketSize, false), kPacketSize);
    // Slot 3 over slot 2 leaves corners 0, 1, 3; below, slot 3 over slot 0 leaves 3, 1, 2. Both
    // halves keep the quad's winding.
    copy_guest(memory, p + kFirstVertex + 2 * kTexturedStride, p + kFirstVertex + 3 * kTexturedStride, kTexturedStride);
    guest::write_scalar(memory, p + kCount, std::uint32_t{3});
    model_clip_and_bucket(p, face, any);
    const std::uint32_t q = model_allocate_polygon();
    if (q == 0) return;
    memory.write(q, whole.data(), kPacketSize);
    copy_guest(memory, q + kFirstVertex, q + kFirstVertex + 3 * kTexturedStride, kTexturedStride);
    guest::write_scalar(memory, q + kCount, std::uint32_t{3});
    // The outcodes are those of the whole quad, so a half that lies entirely in front may still
    // pass through the clip, which keeps its corners, and a half entirely behind is released
    // there.
    model_clip_and_bucket(q, face, any);
    return;
  }
  model_clip_and_bucket(p, face, any);
}

void RenderKit::model_clip_and_bucket(std::uint32_t p, std::uint32_t face, std::uint32_t outcode_or) {
  auto& memory = bridge.memory;
  // The packet must be the latest one allocated, because both early exits release it. Clipping
  // comes before culling since the winding test needs valid screen positions.
  if ((outcode_or & kNearBit) && model_clip_near_plane(p) == 0) {
    model_release_polygon();
    return;
  }
  if (faces_away(memory, p)) {
    model_release_polygon();
    return;
  }
  const std::uint32_t flags = fields::u32_at(memory, kFaceFlags);
  // Bits 13 and 14 of the face flags choose a depth bias, with 0 meaning none: flags 0x4000 give
  // selector 2 and so the second entry of the table.
  const std::uint32_t selector = (flags >> 13) & 3;
  const float bias = selector == 0 ? 0.0f : static_cast<float>(fields::i16_at(memory, kBiases[selector - 1]));
  const std::int32_t bucket = model_classify_depth(p, face, bias);

  const std::uint32_t material = fields::u32_at(memory, p + kMaterial);
  const std::uint32_t level = fields::u32_at(memory, kLevel);
  // Read after the classification, which can set the no-fog bit in this word; an earlier copy
  // written back below would lose it.
  std::uint32_t packet_flags = fields::u32_at(memory, p + kPacketFlags);
  if (material != 0 && level != kKeepBlendLevels[0] && level != kKeepBlendLevels[1] &&
      (packet_flags & kBlendField) == kPlainBlend) {
    const std::uint32_t texture = fields::u32_at(memory, material + kMaterialTexture);
    // A textured packet with plain blend changes to the opaque value, 0x40 to 0x80, when its
    // texture has neither of the two keeping flags. The depth category was already chosen from the
    // face flags and does not follow this change.
    if ((fields::u32_at(memory, texture + kTextureFlags) & kTextureKeepsBlend) == 0) {
      packet_flags = (packet_flags & ~kBlendField) | kOpaqueBlend;
      guest::write_scalar(memory, p + kPacketFlags, packet_flags);
    }
  }
  // Table entries are 8 bytes, so bucket 10 starts 80 bytes in. The classification returns 0 to
  // 4095, which keeps the address inside a table of 4096 entries.
  link_at_head(memory, fields::u32_at(memory, kOrderingTable) + 8 * static_cast<std::uint32_t>(bucket), p);
  const std::uint32_t view = fields::u32_at(memory, kView);
  drawkit::presentation_view_polygon(p, static_cast<float>(fields::i16_at(memory, view + 4)),
                                     static_cast<float>(fields::i16_at(memory, view)));
}

}  // namespace plankrun::runtime::renderkit
