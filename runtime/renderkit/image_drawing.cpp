// RenderKit's image drawing: one textured four-point packet per draw, placed
// by the image's anchor and scale (SlicedImage_Draw) or also turned about its
// anchor point with the screen's pixel aspect (Sprite_DrawRotated). The
// drawing kit takes the texture through the material address in its tail.

#include "runtime/core/guest_words.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/renderkit/image_layout.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

using namespace images;

namespace {

constexpr std::uint32_t kQuadSize = 48;
constexpr std::uint8_t kTexturedCode = 0x2C, kSemiBit = 0x02, kRawBit = 0x01;
constexpr std::uint32_t kMinusOne = 0xBF800000;  // f32 -1.0
constexpr std::uint32_t kAngleAssert = 0x52DB10;
constexpr std::int32_t kUnitAspect = 4096, kSpriteAspect = 2560;  // 0.625: 512 x 240 on a 4:3 display

// The four corners {x, y} in screen space: top left, top right, bottom left, bottom right.
using Corners = std::int32_t[4][2];

// Everything of the packet but the scaling and the link: corners, texture
// coordinates over the whole image, tint, code, texture page, CLUT, material.
void fill_quad(core::GuestWords& g, std::uint32_t image, std::uint32_t packet, const Corners& corners) {
  const std::int16_t w = g.i16(image + kWidth), h = g.i16(image + kHeight);
  const auto u = static_cast<std::uint8_t>(w - 1), v = static_cast<std::uint8_t>(h - 1);
  const std::uint8_t uv[4][2] = {{0, 0}, {u, 0}, {0, v}, {u, v}};
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::uint32_t at = packet + 8 + 8 * i;
    g.set_u16(at, static_cast<std::uint16_t>(corners[i][0]));
    g.set_u16(at + 2, static_cast<std::uint16_t>(corners[i][1]));
    g.set_u8(at + 4, uv[i][0]);
    g.set_u8(at + 5, uv[i][1]);
  }
  for (std::uint32_t i = 0; i < 3; ++i) g.set_u8(packet + 4 + i, g.u8(image + kTint + i));
  std::uint8_t code = kTexturedCode;
  if (g.u8(image + kSemi) != 0) code |= kSemiBit;
  if (g.u8(image + kShaded) == 0) code |= kRawBit;
  g.set_u8(packet + 7, code);
  g.set_u16(packet + 14, g.u16(image + kClut));
  const auto page = static_cast<std::uint16_t>((((2 - g.u8(image + kColourMode)) & 3) << 7) |
                                               ((g.u8(image + kBlend) & 3) << 5));
  g.set_u16(packet + 22, page);
  g.set_u32(packet + 40, kMinusOne);
  g.set_u32(packet + 44, image + kMaterial);
}

}  // namespace

// 0x457160 SlicedImage_Draw: the images' virtual draw.
void RenderKit::sliced_draw(std::uint32_t image, std::uint32_t x, std::uint32_t y, std::uint32_t entry_flag) {
  core::GuestWords g(bridge.memory);
  const std::int32_t w = g.i16(image + kWidth), h = g.i16(image + kHeight), s = g.i32(image + kScale);
  const std::int32_t ax = anchor_offset(g.u8(image + kAnchorX), w);
  const std::int32_t ay = anchor_offset(g.u8(image + kAnchorY), h);
  const auto x0 = static_cast<std::int32_t>(x - static_cast<std::uint32_t>(scaled(s, ax)));
  const auto y0 = static_cast<std::int32_t>(y - static_cast<std::uint32_t>(scaled(s, ay)));
  // The drawn position is kept even when the packet is dropped.
  g.set_u32(image + kDrawnX, static_cast<std::uint32_t>(x0));
  g.set_u32(image + kDrawnY, static_cast<std::uint32_t>(y0));
  const std::uint32_t packet = take_primitive(kQuadSize);
  if (packet == 0) return;
  // The far edges take the products as unsigned values.
  const auto x1 = static_cast<std::int32_t>(static_cast<std::uint32_t>(x0) + (static_cast<std::uint32_t>(wrap_mul(s, w)) >> 12));
  const auto y1 = static_cast<std::int32_t>(static_cast<std::uint32_t>(y0) + (static_cast<std::uint32_t>(wrap_mul(s, h)) >> 12));
  const Corners corners = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  fill_quad(g, image, packet, corners);
  scale_corners(packet + 8, 8, 4);
  link_primitive(packet, entry_flag != 0);
}

// 0x457940 Sprite_DrawRotated: turned by a console angle (4096 a turn) about
// the anchor point, with sine and cosine at the caller's precision.
void RenderKit::sprite_draw_rotated(std::uint32_t sprite, std::uint32_t x, std::uint32_t y, std::uint32_t angle) {
  core::GuestWords g(bridge.memory);
  if (angle >= 4096) bridge.services.assert_failed(kAngleAssert);
  const std::uint8_t aspect_mode = g.u8(sprite + kAspect);
  const std::int32_t aspect = aspect_mode == 0 ? kUnitAspect : aspect_mode == 1 ? kSpriteAspect : 0;
  const mathkit::q12::SineCosine turn =
      mathkit::q12::sine_cosine(static_cast<std::int32_t>(angle & 0xFFF), geometry.math.precision);
  const std::int32_t sine = turn.sine, cosine = turn.cosine;
  const std::int32_t s = g.i32(sprite + kScale), w = g.i16(sprite + kWidth), h = g.i16(sprite + kHeight);
  const std::int32_t ax = anchor_offset(g.u8(sprite + kAnchorX), w);
  const std::int32_t ay = anchor_offset(g.u8(sprite + kAnchorY), h);
  const std::uint32_t packet = take_primitive(kQuadSize);
  if (packet == 0) return;

  // Q12 steps along the width and along the height.
  const std::int32_t ux = scaled(s, cosine);
  const std::int32_t uy = scaled(s, wrap_mul(aspect, -sine) >> 12);
  const std::int32_t vx = scaled(s, sine);
  const std::int32_t vy = scaled(s, wrap_mul(aspect, cosine) >> 12);
  // Corners in Q12; each is written as bits 12..27 of its value, which wide
  // sums keep as the retail 32-bit sums do.
  const std::int64_t x0 = std::int64_t{static_cast<std::int32_t>(x)} * 4096 - (std::int64_t{ax} * ux + std::int64_t{ay} * vx);
  const std::int64_t y0 = std::int64_t{static_cast<std::int32_t>(y)} * 4096 - (std::int64_t{ax} * uy + std::int64_t{ay} * vy);
  const std::int64_t across_x = std::int64_t{w} * ux, across_y = std::int64_t{w} * uy;
  const std::int64_t down_x = std::int64_t{h} * vx, down_y = std::int64_t{h} * vy;
  const std::int64_t q[4][2] = {{x0, y0},
                                {x0 + across_x, y0 + across_y},
                                {x0 + down_x, y0 + down_y},
                                {x0 + down_x + across_x, y0 + down_y + across_y}};
  Corners corners;
  for (std::uint32_t i = 0; i < 4; ++i) {
    corners[i][0] = static_cast<std::int16_t>(q[i][0] >> 12);
    corners[i][1] = static_cast<std::int16_t>(q[i][1] >> 12);
  }
  fill_quad(g, sprite, packet, corners);
  scale_corners(packet + 8, 8, 4);
  link_primitive(packet, false);
}

}  // namespace plankrun::runtime::renderkit
