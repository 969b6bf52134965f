// The quad and chunk displays. A quad bit is a world-space textured
// quadrilateral whose four corners are projected one by one; one corner out
// of the depth range gives its packet back. A chunk is a small textured
// solid of three corners and an apex: its four faces are culled one by one
// by their screen winding, and a chunk carrying a texture window is drawn
// between two packets that set the window and put it back.

#include <algorithm>

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bitkit/bit_layout.h"
#include "runtime/bitkit/display_layout.h"
#include "runtime/bitkit/packet_forms.h"
#include "runtime/bitkit/quad_layout.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;
using namespace display;

namespace {

constexpr std::uint32_t kSubtractive = 0x04;  // quad flag: third semi-transparency mode
constexpr std::uint32_t kTexturePage = 22;    // the texture-page half of a textured quadrilateral
constexpr std::uint32_t kBlendMask = 0xFF9F;
constexpr std::uint32_t kSubtractiveBlend = 0x40;

// Chunk fields read by its display.
namespace chunk {
constexpr std::uint32_t kWorld = 92;  // corner 0, 1, 2 and the apex, 3 x i32 each in whole units
constexpr std::uint32_t kPointStride = 12;
constexpr std::uint32_t kUv0Clut = 148, kUv1Tpage = 152, kUv2 = 156;
constexpr std::uint32_t kBaseRgb = 160;
constexpr std::uint32_t kShadeRgb = 164;  // u32[3], one per side face
constexpr std::uint32_t kTextureWindow = 176;
constexpr std::uint32_t kTexture = 180;
}  // namespace chunk

// The chunk's whole block: the window packet, the packet that puts the
// window back, and four faces.
constexpr std::uint32_t kChunkBlock = 2 * kChunkEdgePacket.size + 4 * kTexturedTrianglePacket.size;
constexpr std::uint32_t kWindowSetWord = 0xE2000000;
constexpr std::uint32_t kTexturedTriangleCode = 0x24000000;

// The faces of a chunk: the colour field and the three points, the apex
// being point 3.
struct ChunkFace {
  std::uint32_t colour;
  std::uint32_t a, b, c;
};
constexpr ChunkFace kChunkFaces[] = {
    {chunk::kBaseRgb, 0, 1, 2},
    {chunk::kShadeRgb, 0, 3, 1},
    {chunk::kShadeRgb + 4, 1, 3, 2},
    {chunk::kShadeRgb + 8, 2, 3, 0},
};

}  // namespace

bool BitKit::display_quads(std::uint32_t camera, std::uint32_t /*near_limit*/) {
  auto& memory = bridge.memory;
  constexpr std::uint32_t kCorners[] = {bit::kPos, quad::kCorner1, quad::kCorner2, quad::kCorner3};
  constexpr std::uint32_t kXyWords[] = {8, 16, 24, 32};
  BoundedLoop loop("Bit_Display", "the quad list", kObjectListLimit);
  for (std::uint32_t q = views::global_word(memory, kQuadList); q != 0; q = views::word_at(memory, q + bit::kNext)) {
    loop.step();
    const std::uint32_t texture = views::word_at(memory, q + quad::kTexture);
    if (texture == 0) continue;
    const std::uint32_t p = views::global_word(memory, kNextPrimitive);
    project(q + kCorners[0], kPositionShift, camera);
    if (std::uint64_t{p} + kTexturedQuadPacket.size > views::global_word(memory, kPrimitiveEnd)) return false;
    std::int32_t zmax = views::int_at(memory, kGteMac3);
    if (!z_in_range(zmax)) continue;
    views::set_global_word(memory, kNextPrimitive, p + kTexturedQuadPacket.size);
    views::set_word_at(memory, p + kXyWords[0], views::global_word(memory, kGteScreen));

    // Each later corner is projected and tested in turn; the packet's fixed
    // words are written between them, as the retail routine does.
    bool drawn = true;
    for (std::uint32_t corner = 1; corner < 4 && drawn; ++corner) {
      project(q + kCorners[corner], kPositionShift, camera);
      const std::int32_t z = views::int_at(memory, kGteMac3);
      if (corner == 2) {
        views::set_word_at(memory, p, kTexturedQuadPacket.tag);
        views::set_word_at(memory, p + 4, views::word_at(memory, q + quad::kRgbCode));
      } else if (corner == 3) {
        write_texture_words(memory, p, texture);
        if ((views::byte_at(memory, q + quad::kFlags) & kSubtractive) != 0) {
          const std::uint32_t page = views::half_at(memory, p + kTexturePage);
          views::set_half_at(memory, p + kTexturePage, (page & kBlendMask) | kSubtractiveBlend);
        }
      }
      drawn = z_in_range(z);
      if (drawn) {
        views::set_word_at(memory, p + kXyWords[corner], views::global_word(memory, kGteScreen));
        zmax = std::max(zmax, z);
      }
    }
    if (!drawn) {
      views::set_global_word(memory, kNextPrimitive, p);
      continue;
    }
    views::set_word_at(memory, p + 44, texture);
    const auto bias = static_cast<std::int32_t>(views::half_at(memory, q + bit::kDepthBias));
    bucket_link(p, kTexturedQuadPacket.depth_word, depth_bucket(zmax, bias));
  }
  return true;
}

bool BitKit::display_chunks(std::uint32_t camera, std::uint32_t /*near_limit*/) {
  auto& memory = bridge.memory;
  BoundedLoop loop("Bit_Display", "the chunk list", kObjectListLimit);
  for (std::uint32_t k = views::global_word(memory, kChunkList); k != 0; k = views::word_at(memory, k + bit::kNext)) {
    loop.step();
    std::uint32_t cursor = views::global_word(memory, kNextPrimitive);
    if (std::uint64_t{cursor} + kChunkBlock > views::global_word(memory, kPrimitiveEnd)) return false;

    // The four points in whole world units; one out of the depth range skips
    // the chunk before anything of it is written.
    std::uint32_t screen[4];
    std::int32_t zmax = 0;
    bool in_range = true;
    for (std::uint32_t point = 0; point < 4; ++point) {
      project(k + chunk::kWorld + chunk::kPointStride * point, 0, camera);
      const std::int32_t z = views::int_at(memory, kGteMac3);
      screen[point] = views::global_word(memory, kGteScreen);
      in_range = in_range && z_in_range(z);
      zmax = point == 0 ? z : std::max(zmax, z);
    }
    if (!in_range) continue;
    const std::uint32_t bucket = depth_bucket(zmax, 0);

    const std::uint32_t window = views::word_at(memory, k + chunk::kTextureWindow);
    const std::uint32_t set_window = cursor;
    const std::uint32_t restore_window = cursor + kChunkEdgePacket.size;
    if (window != 0) {
      views::set_word_at(memory, set_window + 4, kWindowSetWord);
      views::set_word_at(memory, set_window + 8, 0);
      views::set_word_at(memory, restore_window + 4, window);
      views::set_word_at(memory, restore_window + 8, 0);
      bucket_link(set_window, kChunkEdgePacket.depth_word, bucket);
      cursor += 2 * kChunkEdgePacket.size;
    }

    // A face is culled when its winding through the coprocessor's three
    // screen entries is positive; a face seen edge-on is drawn.
    for (const ChunkFace& face : kChunkFaces) {
      views::set_word_at(memory, kGteScreen0, screen[face.a]);
      views::set_word_at(memory, kGteScreen1, screen[face.b]);
      views::set_word_at(memory, kGteScreen, screen[face.c]);
      geometry.math.nclip();
      if (views::int_at(memory, kGteMac0) > 0) continue;
      views::set_word_at(memory, cursor, kTexturedTrianglePacket.tag);
      views::set_word_at(memory, cursor + 4, kTexturedTriangleCode | views::word_at(memory, k + face.colour));
      views::set_word_at(memory, cursor + 8, screen[face.a]);
      views::set_word_at(memory, cursor + 12, views::word_at(memory, k + chunk::kUv0Clut));
      views::set_word_at(memory, cursor + 16, screen[face.b]);
      views::set_word_at(memory, cursor + 20, views::word_at(memory, k + chunk::kUv1Tpage));
      views::set_word_at(memory, cursor + 24, screen[face.c]);
      views::set_half_at(memory, cursor + 28, views::half_at(memory, k + chunk::kUv2));
      views::set_word_at(memory, cursor + 36, views::word_at(memory, k + chunk::kTexture));
      bucket_link(cursor, kTexturedTrianglePacket.depth_word, bucket);
      cursor += kTexturedTrianglePacket.size;
    }
    views::set_global_word(memory, kNextPrimitive, cursor);
    if (window != 0) bucket_link(restore_window, kChunkEdgePacket.depth_word, bucket);
  }
  return true;
}

}  // namespace plankrun::runtime::bitkit
