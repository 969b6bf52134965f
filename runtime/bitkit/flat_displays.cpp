// The flat sprite and glass displays. A flat sprite is a camera-facing
// textured quadrilateral from its animation frame, sized by its depth,
// optionally rotated about its anchor and mirrored, linked by depth or into
// a fixed bucket. A glass shard is a flat triangle through its three
// projected corners, drawn without any culling after its draw-mode packet.

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bitkit/bit_layout.h"
#include "runtime/bitkit/display_layout.h"
#include "runtime/bitkit/glass_layout.h"
#include "runtime/bitkit/packet_forms.h"
#include "runtime/bitkit/sprite_layout.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/q12_float.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;
using namespace display;

namespace {

constexpr std::uint32_t kTexturedQuadCode = 0x09000000;
constexpr std::uint32_t kFlatTriangleCode = 0x22;
// A size of 128 draws one pixel for each frame unit, so 512 is four times the frame's own size.
constexpr std::uint32_t kLargestSize = 512;
constexpr std::uint32_t kDrawnLarge = 0x08;
constexpr std::uint32_t kMirrored = 0x01;
constexpr std::uint32_t kBlendMask = 0x600000;
constexpr std::uint32_t kTextureEdgeText = 0x524958;

// Multiplying as unsigned lets a negative offset wrap instead of overflowing a signed product. An
// offset of -8 times 0x10000 gives 0xFFF80000, which a signed shift by 16 turns back into -8.
std::uint32_t wrap_mul(std::uint32_t a, std::uint32_t b) { return a * b; }

}  // namespace

// Returns false as soon as the packet arena is full: sprites linked before that stay linked and
// the rest of the list is left undrawn. A rejected sprite does not count as a failure.
bool BitKit::display_flats(std::uint32_t camera, std::uint32_t near_limit) {
  auto& memory = bridge.memory;
  const auto far = static_cast<std::int32_t>(viewport_half(kFarZ));
  const int precision = geometry.math.precision;
  BoundedLoop loop("Bit_Display", "the flat sprite list", kObjectListLimit);
  for (std::uint32_t f = views::global_word(memory, kFlatList); f != 0; f = views::word_at(memory, f + bit::kNext)) {
    loop.step();
    project(f + bit::kPos, kPositionShift, camera);
    const std::int32_t z = views::int_at(memory, kGteMac3);
    const std::uint32_t sxy = views::global_word(memory, kGteScreen);
    const std::uint32_t p = arena_take(kTexturedQuadPacket.size);
    if (p == 0) return false;
    views::set_word_at(memory, p, kTexturedQuadCode);
    views::set_word_at(memory, p + 4, views::word_at(memory, f + sprite::kRgbCode));

    // A rejected sprite gives its packet back.
    const std::uint32_t flags = views::byte_at(memory, f + sprite::kSpriteFlags);
    if (z < static_cast<std::int32_t>(near_limit) || z > far) {
      // Rewinding to p works only because nothing else has been taken from the arena since this
      // packet.
      views::set_global_word(memory, kNextPrimitive, p);
      continue;
    }
    const auto scale = static_cast<std::int16_t>(views::half_at(memory, f + sprite::kScale));
    // Scale 1024 at depth 2048 gives 1024 * 128 / 2048 = 64, half a pixel for each frame unit. The
    // depth test has to come first, since z is the divisor here.
    const std::uint32_t size = checked_divide_unsigned(static_cast<std::uint32_t>(scale * 128),
                                                       static_cast<std::uint32_t>(z), "Bit_Display");
    if (size > kLargestSize && (flags & kDrawnLarge) == 0) {
      views::set_global_word(memory, kNextPrimitive, p);
      continue;
    }

    const std::uint32_t frame = views::word_at(memory, f + sprite::kFramePtr);
    const std::uint32_t texture = views::word_at(memory, frame + kFrameTexture);
    write_texture_words(memory, p, texture);
    const std::uint32_t clut = views::half_at(memory, f + flat::kClutOverride);
    // Zero keeps the value that came with the texture. This and the blend change must follow
    // write_texture_words, because they alter words it has filled in.
    if (clut != 0) views::set_half_at(memory, p + 14, clut);
    // The blend byte is not masked, so it should carry only bits 5 and 6: 0x20 lands as 0x200000,
    // inside the two cleared bits.
    views::set_word_at(memory, p + 20, (views::word_at(memory, p + 20) & ~kBlendMask) |
                                           views::byte_at(memory, f + flat::kBlendBits) << 16);
    const std::uint32_t angle = views::half_at(memory, f + flat::kAngle);
    // From about twice the frame's size, or at any rotation, the listed texture edges are pulled
    // in by one texel. An edge already at 0 has no texel below it and is reported.
    if (size > 255 || angle != 0) {
      for (const std::uint32_t edge : kTextureEdges) {
        const std::uint32_t texel = views::byte_at(memory, p + edge);
        if (texel == 0) bridge.services.assert_failed(kTextureEdgeText);
        views::set_byte_at(memory, p + edge, texel - 1);
      }
    }

    const auto x0 = static_cast<std::int32_t>(static_cast<std::int8_t>(views::byte_at(memory, frame + kFrameX)));
    const auto y0 = static_cast<std::int32_t>(static_cast<std::int8_t>(views::byte_at(memory, frame + kFrameY)));
    const std::uint32_t w = views::byte_at(memory, frame + kFrameWidth);
    const std::uint32_t h = views::byte_at(memory, frame + kFrameHeight);
    std::uint32_t tl, tr, bl, br;
    if (angle == 0) {
      // k is the size as pixels per frame unit with 16 fraction bits: size 128 gives 0x10000,
      // exactly one. The packed screen word has x in its low half and y in its high half, so the x
      // product is shifted down while the y product only loses its fraction.
      const std::uint32_t k = size << 9;
      tl = sxy + static_cast<std::uint32_t>(static_cast<std::int32_t>(wrap_mul(static_cast<std::uint32_t>(x0), k)) >> 16) +
           (wrap_mul(static_cast<std::uint32_t>(y0), k) & 0xFFFF0000u);
      // Extents below five pixels collapse to a fixed minimum, 2 across and 1 down. At size 64 a
      // width of 8 gives 512, under 640, and becomes 2, while a width of 16 gives 1024 >> 7 = 8.
      const std::uint32_t dx = w * size < 640 ? 2 : (w * size) >> 7;
      const std::uint32_t dy = h * k < 0x50000u ? 0x10000u : (h * k) & 0xFFFF0000u;
      tr = tl + dx;
      bl = tl + dy;
      br = tl + dx + dy;
    } else {
      const mathkit::q12::SineCosine sc = mathkit::q12::sine_cosine(static_cast<std::int32_t>(angle & 0xFFFu), precision);
      const auto c = static_cast<std::uint32_t>(sc.cosine), s = static_cast<std::uint32_t>(sc.sine);
      // An axis scale of 4096 leaves the size unchanged. These scales apply only to rotated
      // sprites, and after the rotation, so they stretch along the screen axes.
      const std::uint32_t sxs = (size * views::half_at(memory, f + flat::kXScale)) >> 12;
      const std::uint32_t sys = (size * views::half_at(memory, f + flat::kYScale)) >> 12;
      // Each offset enters its half of the packed word modulo 8192.
      const auto corner = [&](std::int32_t x, std::int32_t y) {
        const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
        // The shift by 19 removes 12 bits of sine or cosine and 7 bits of size; y stops at 3 to
        // stay in the high half. With cosine 4096, sine 0 and size 128, x = 10 gives 10 and x =
        // -10 gives 8182.
        return sxy + ((c * ux - s * uy) * sxs >> 19) + (((s * ux + c * uy) * sys >> 3) & 0x1FFF0000u);
      };
      const auto iw = static_cast<std::int32_t>(w), ih = static_cast<std::int32_t>(h);
      tl = corner(x0, y0);
      tr = corner(x0 + iw, y0);
      bl = corner(x0, y0 + ih);
      br = corner(x0 + iw, y0 + ih);
    }
    const bool mirrored = (flags & kMirrored) != 0;
    // Swapping left and right corners while the texture coordinates stay in place is what flips
    // the image.
    views::set_word_at(memory, p + 8, mirrored ? tr : tl);
    views::set_word_at(memory, p + 16, mirrored ? tl : tr);
    views::set_word_at(memory, p + 24, mirrored ? br : bl);
    views::set_word_at(memory, p + 32, mirrored ? bl : br);
    views::set_word_at(memory, p + 44, texture);

    const std::uint32_t fixed = views::byte_at(memory, f + flat::kFixedBucket);
    const auto bias = static_cast<std::int32_t>(views::half_at(memory, f + bit::kDepthBias));
    // Zero means that the bucket follows from the depth, so bucket 0 cannot be requested as a
    // fixed one.
    bucket_link(p, kTexturedQuadPacket.depth_word, fixed != 0 ? fixed : depth_bucket(z, bias));
  }
  return true;
}

bool BitKit::display_glass(std::uint32_t camera, std::uint32_t /*near_limit*/) {
  auto& memory = bridge.memory;
  constexpr std::uint32_t kVectors[3] = {kGteV0, kGteV1, kGteV2};
  BoundedLoop loop("Bit_Display", "the glass list", kObjectListLimit);
  for (std::uint32_t g = views::global_word(memory, kGlassList); g != 0; g = views::word_at(memory, g + bit::kNext)) {
    loop.step();
    for (std::uint32_t c = 0; c < 3; ++c) {
      for (std::uint32_t i = 0; i < 3; ++i) {
        // The camera position is in whole units, so the corner loses its fraction before the
        // subtraction. The difference is then cut to 16 bits.
        const std::int32_t v = (views::int_at(memory, g + glass::corner(c) + 4 * i) >> kPositionShift) -
                               views::int_at(memory, camera + 4 * i);
        views::set_half_at(memory, kVectors[c] + 2 * i, static_cast<std::uint32_t>(v));
      }
    }
    // All three vectors must be loaded by now, as one call projects them together.
    geometry.math.rtpt();
    // One request covers both packets, so a full arena never leaves a triangle without its draw
    // mode.
    const std::uint32_t p = arena_take(kFlatTrianglePacket.size + kDrawModePacket.size);
    if (p == 0) return false;
    views::set_word_at(memory, p, kFlatTrianglePacket.tag);
    for (std::uint32_t i = 0; i < 3; ++i) views::set_byte_at(memory, p + 4 + i, views::byte_at(memory, g + glass::kShownColour + i));
    views::set_byte_at(memory, p + 7, kFlatTriangleCode);
    views::set_word_at(memory, p + 8, views::global_word(memory, kGteScreen0));
    views::set_word_at(memory, p + 12, views::global_word(memory, kGteScreen1));
    views::set_word_at(memory, p + 16, views::global_word(memory, kGteScreen));
    const std::uint32_t mode = p + kFlatTrianglePacket.size;
    write_draw_mode(memory, mode);
    views::set_word_at(memory, mode + 12, 0);
    // After the triple projection this depth belongs to the third corner, which alone decides the
    // bucket.
    const std::uint32_t bucket = depth_bucket(views::int_at(memory, kGteMac3), 0);
    bucket_link(p, kFlatTrianglePacket.depth_word, bucket);
    // Linked second but drawn first, so these two links must keep their order.
    bucket_link(mode, kDrawModePacket.depth_word, bucket);
  }
  return true;
}

}  // namespace plankrun::runtime::bitkit
