// RenderKit's sprite quads: a screen sprite drawn as one textured general
// polygon packet per tile, scaled from the sprite's design space to the
// display and linked into the front slot or the slot behind the whole table.
// The arithmetic rounds each step at the caller's precision.

#include <bit>
#include <cstdint>
#include <cstring>

#include "runtime/mathkit/x87.h"
#include "runtime/pcplatform/screen_words.h"
#include "runtime/renderkit/display_buffer_record.h"
#include "runtime/renderkit/model_pipeline.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace {

namespace fields = mathkit::fields;
namespace x87 = mathkit::x87;
using namespace pipeline;

constexpr std::uint32_t kRegisteredSprite = 0x6A04C8;
constexpr std::uint32_t kDisplayWidth = 0x29DA394, kDisplayHeight = 0x29DA398;
constexpr std::uint32_t kWideScaleX = 0x519968, kWideScaleY = 0x519964;  // texture flag 0x08
constexpr std::uint32_t kScaleX = 0x519970, kScaleY = 0x51996C;
constexpr std::uint32_t kBackDepthFactor = 0x518D64;
constexpr std::uint32_t kWideTexture = 0x08;
constexpr std::uint32_t kFrontDepth = 0x3F666666;  // 0.9
constexpr std::uint32_t kBehindTable = 0x7FF8;     // 4095 slots of 8 bytes
// A tile is four 32-bit integers, left, top, right and bottom, with a parallel 44-byte material
// record at the same index.
constexpr std::uint32_t kTileSize = 16, kTileMaterialSize = 44;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

}  // namespace

// 0x4D7990 D3D_BuildSpriteQuad
void RenderKit::d3d_build_sprite_quad(std::uint32_t sprite, std::uint32_t slot, std::uint32_t x_bits,
                                      std::uint32_t y_bits) {
  auto& memory = bridge.memory;
  // With the software renderer on, only the one registered sprite is skipped; others still build
  // packets.
  if (fields::u32_at(memory, pcplatform::screen::kSoftwareRenderer) != 0 &&
      sprite == fields::u32_at(memory, kRegisteredSprite)) {
    return;
  }
  // The count is signed, and zero or negative values must leave here because the loop compares it
  // as unsigned.
  const std::int32_t tiles = fields::i32_at(memory, sprite + 12);
  if (tiles < 1) return;
  const int precision = geometry.math.precision;
  // Rounds to the caller's precision first and narrows to float second; merging the steps could
  // change the last bit.
  const auto f = [precision](x87::Extended value) { return static_cast<float>(x87::round_mode(value, precision)); };
  const x87::Extended x = std::bit_cast<float>(x_bits), y = std::bit_cast<float>(y_bits);
  const x87::Extended width = fields::u32_at(memory, kDisplayWidth), height = fields::u32_at(memory, kDisplayHeight);
  const std::uint32_t depth_word = fields::u32_at(memory, sprite + 20);
  const std::uint32_t near = fields::u16_at(memory, fields::u32_at(memory, kView) + 8);
  const std::uint32_t allocation = fields::u32_at(memory, fields::u32_at(memory, display::kCurrent) + display::kTableAllocation);
  // The depth is compared as raw bits, so only exactly 0x3F666666 counts as front and even the
  // neighbouring float goes behind.
  const bool front = depth_word == kFrontDepth;
  float depth = -1.0f;
  // A slot equal to the table's base keeps the packet depth at -1. Any other slot gets the near
  // value, scaled by the back factor unless the sprite is in front.
  if (slot != allocation) {
    depth = front ? static_cast<float>(near) : f(x87::Extended{static_cast<float>(near)} * f32_at(memory, kBackDepthFactor));
  }
  const std::uint32_t target = front ? slot : slot + kBehindTable;

  for (std::uint32_t t = 0; t < static_cast<std::uint32_t>(tiles); ++t) {
    // A full buffer drops this tile and the ones after it.
    const std::uint32_t p = take_primitive(kPacketSize);
    if (p == 0) return;
    // Clears the packet, so fields not written below read as zero.
    std::memset(memory.resolve(p, kPacketSize, true), 0, kPacketSize);
    const std::uint32_t tile = fields::u32_at(memory, sprite + 8) + kTileSize * t;
    const std::uint32_t material = fields::u32_at(memory, sprite + 16) + kTileMaterialSize * t;
    const std::uint32_t texture = fields::u32_at(memory, material + kMaterialTexture);
    const bool wide = (fields::u32_at(memory, texture + kTextureFlags) & kWideTexture) != 0;
    const x87::Extended kx = f32_at(memory, wide ? kWideScaleX : kScaleX);
    const x87::Extended ky = f32_at(memory, wide ? kWideScaleY : kScaleY);
    // The left edge is added without first being narrowed to float, unlike the other three. An
    // integer such as 16777217 would become 16777216 in the narrowing, so the forms are not
    // interchangeable.
    const float x0 = f(x + fields::i32_at(memory, tile));
    const float y0 = f(y + static_cast<float>(fields::i32_at(memory, tile + 4)));
    const float x1 = f(x + static_cast<float>(fields::i32_at(memory, tile + 8)));
    const float y1 = f(y + static_cast<float>(fields::i32_at(memory, tile + 12)));

    for (std::uint32_t b = 4; b < 7; ++b) guest::write_scalar(memory, p + b, std::uint8_t{0xFF});
    guest::write_scalar(memory, p + kCode, static_cast<std::uint8_t>(kPacketCode));
    guest::write_scalar(memory, p + kMaterial, material);
    guest::write_scalar(memory, p + kCount, std::uint32_t{4});
    set_f32(memory, p + kPacketDepth, depth);
    // The corners run around the rectangle, top left, top right, bottom right, bottom left, as a
    // polygon's outline needs. Each tile spans its whole texture, from 0 to 1.
    const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    for (std::uint32_t i = 0; i < 4; ++i) {
      const std::uint32_t v = p + kFirstVertex + kTexturedStride * i;
      // Multiplies by the display size and rounds before scaling. With a width of 640, a corner at
      // 256 and a scale of 1/512, this gives 163840 and then 320.
      set_f32(memory, v + kX, f(f(width * corners[i][0]) * kx));
      set_f32(memory, v + kY, f(f(height * corners[i][1]) * ky));
      // The vertex takes the sprite's own depth bits, while the packet's depth field holds the
      // value chosen above.
      guest::write_scalar(memory, v + kZ, depth_word);
      set_f32(memory, v + kQ, 1.0f);
      guest::write_scalar(memory, v + kColour, kWhite);
      set_f32(memory, v + kU, corners[i][2]);
      set_f32(memory, v + kV, corners[i][3]);
    }
    // Linking comes last, once the packet is completely filled in.
    link_at_head(memory, target, p);
  }
}

}  // namespace plankrun::runtime::renderkit
