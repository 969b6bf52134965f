// The glow display: each glow's centre is projected once, its outline is
// built in screen space from the per-segment radii (a fan of shaded
// triangles around the centre, rings of shaded quadrilaterals outside it)
// and every packet of the glow goes into one depth bucket with the glow's
// draw-mode packet. Near glows fade towards black.

#include <array>
#include <utility>

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bitkit/bit_layout.h"
#include "runtime/bitkit/display_layout.h"
#include "runtime/bitkit/glow_layout.h"
#include "runtime/bitkit/packet_forms.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/q12_float.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;
using namespace display;

namespace {

constexpr std::uint32_t kScreenWidth = 0x29DA394;
constexpr std::uint32_t kScreenHeight = 0x29DA398;
constexpr std::uint32_t kPcPath = 0x29DA3A0;
constexpr std::uint32_t kEdgeBuffers = 0x6A6D6C;
constexpr std::int32_t kFarthest = 20000;
constexpr std::int32_t kFadeDepth = 699;
constexpr std::int32_t kScreenLow = -1024, kScreenHigh = 1023;
constexpr std::int32_t kMargin = 100;
constexpr const char* kFunction = "Bit_Display";

std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

std::int32_t clamp_screen(std::int32_t v) { return v < kScreenLow ? kScreenLow : v > kScreenHigh ? kScreenHigh : v; }

}  // namespace

// Where one glow is drawn: its screen centre and depth, the screen bounds
// and the caller's float precision.
struct GlowScreen {
  std::int32_t sx, sy, z;
  std::int32_t width, height;
  int precision;

  // The outline point at radius r and angle a (4096 a turn), kept within
  // 100 pixels of the screen.
  std::uint32_t point(std::int32_t r, std::uint32_t a) const {
    const mathkit::q12::SineCosine sc = mathkit::q12::sine_cosine(static_cast<std::int32_t>(a & 0xFFFu), precision);
    const std::int32_t reach = checked_divide(wrap_mul(r, 400), z, kFunction);
    const std::int32_t across = wrap_mul(sc.sine, 400) / 256;
    std::int32_t x = sx + wrap_mul(reach, across) / 4096;
    std::int32_t y = sy - wrap_mul(reach, sc.cosine) / 4096;
    x = x > width + kMargin ? width + kMargin : x < 1 - kMargin ? -kMargin : x;
    y = y > height + kMargin ? height + kMargin : y < 1 - kMargin ? -kMargin : y;
    return screen_xy(x, y);
  }
};

// Every colour word of a packet scaled by the fade, when there is one.
void BitKit::fade_packet(std::uint32_t packet, std::uint32_t colours, std::uint32_t fade) {
  if (fade == 0) return;
  for (std::uint32_t i = 0; i < colours; ++i) scale_colour(packet + 4 + 8 * i, fade);
}

bool BitKit::display_glows(std::uint32_t camera, std::uint32_t near_limit) {
  auto& memory = bridge.memory;
  const std::uint32_t focal = viewport_half(kFocalLength);
  const auto centre_x = static_cast<std::int16_t>(viewport_half(kCentreX));
  const auto centre_y = static_cast<std::int16_t>(viewport_half(kCentreY));
  const bool pc_path = views::global_word(memory, kPcPath) != 0;

  BoundedLoop loop(kFunction, "the glow list", kObjectListLimit);
  for (std::uint32_t g = views::global_word(memory, kGlowList); g != 0; g = views::word_at(memory, g + bit::kNext)) {
    loop.step();
    views::set_word_at(memory, kShiftWord, kPositionShift);
    core.vector_shift_right_out(kWorkA, g + bit::kPos, kShiftWord);
    core.vector_subtract_out(kWorkB, kWorkA, camera);
    for (std::uint32_t i = 0; i < 3; ++i) views::set_half_at(memory, kGteV0 + 2 * i, views::word_at(memory, kWorkB + 4 * i));
    geometry.math.rtps();
    const std::int32_t z = views::int_at(memory, kGteMac3);

    // The draw-mode packet's room is spent even when the glow is skipped.
    const std::uint32_t mode = arena_take(kDrawModePacket.size);
    if (mode == 0) return false;
    write_draw_mode(memory, mode);
    if (z < 1 || z > kFarthest) continue;
    const std::uint32_t fade = z <= kFadeDepth ? static_cast<std::uint32_t>(z * 255 / 700 + 1) : 0;

    GlowScreen screen{0, 0, z, views::int_at(memory, kScreenWidth), views::int_at(memory, kScreenHeight),
                      geometry.math.precision};
    if (z < static_cast<std::int32_t>(near_limit)) {
      const auto f = static_cast<std::int32_t>(focal);
      const auto qx = static_cast<std::int16_t>(checked_divide(wrap_mul(views::int_at(memory, kGteMac1), f), z, kFunction));
      const auto qy = static_cast<std::int16_t>(checked_divide(wrap_mul(views::int_at(memory, kGteMac2), f), z, kFunction));
      screen.sx = clamp_screen(static_cast<std::int16_t>(qx + centre_x));
      screen.sy = clamp_screen(static_cast<std::int16_t>(qy + centre_y));
    } else {
      const std::uint32_t xy = views::global_word(memory, kGteScreen);
      screen.sx = static_cast<std::int16_t>(xy & 0xFFFFu);
      screen.sy = static_cast<std::int16_t>(xy >> 16);
    }
    if (screen.sx == kScreenLow || screen.sx == kScreenHigh || screen.sy == kScreenLow || screen.sy == kScreenHigh) {
      continue;
    }
    const std::uint32_t bucket = depth_bucket(z, 0);
    const auto link_mode = [&] {
      views::set_word_at(memory, mode + 12, 0);
      bucket_link(mode, kDrawModePacket.depth_word, bucket);
    };
    if (pc_path) link_mode();
    if (!draw_glow_outline(g, screen, bucket, fade)) return false;
    if (!pc_path) link_mode();
  }
  return true;
}

// The fan and the rings, segment by segment, between the previous edge and
// the current one (two buffers of centre point plus one point per ring,
// swapped after each segment). The last edge lies exactly at the start angle.
bool BitKit::draw_glow_outline(std::uint32_t g, const GlowScreen& screen, std::uint32_t bucket, std::uint32_t fade) {
  auto& memory = bridge.memory;
  const auto point = [&screen](std::int32_t r, std::uint32_t a) { return screen.point(r, a); };
  const auto segments = views::int_at(memory, g + glow::kSegmentCount);
  if (segments <= 0) return true;
  const auto rings = static_cast<std::uint32_t>(views::int_at(memory, g + glow::kRingCount));
  const std::uint32_t start = views::half_at(memory, g + glow::kStartAngle);
  const std::uint32_t step = views::half_at(memory, g + glow::kAngleStep);
  const std::uint32_t mask = views::word_at(memory, g + glow::kSegmentMask);
  const bool centre = views::byte_at(memory, g + glow::kNoCentre) == 0;
  const std::uint32_t centre_colour = views::word_at(memory, g + glow::kCentreRgbCode);
  const std::uint32_t count = static_cast<std::uint32_t>(segments);
  const auto inner = [&](std::uint32_t k) { return glow_entry(g, glow::kCentreRing, k); };
  const auto fringe = [&](std::uint32_t i, std::uint32_t k) { return glow_entry(g, glow::kFringeRings, i * count + k); };

  std::uint32_t previous = kEdgeBuffers, current = kEdgeBuffers + 4 + 4 * rings;
  // The first edge, with the last segment's radii.
  std::int32_t r = views::int_at(memory, inner(count - 1) + glow::kEntryDistance);
  views::set_word_at(memory, previous, point(r, start));
  for (std::uint32_t i = 0; i < rings; ++i) {
    r += views::int_at(memory, fringe(i, count - 1) + glow::kEntryDistance);
    views::set_word_at(memory, previous + 4 + 4 * i, point(r, start));
  }

  std::uint32_t angle = start;
  for (std::uint32_t k = 0; k < count; ++k) {
    angle = k + 1 < count ? angle + step : start;
    const bool drawn = ((mask >> (k % 32)) & 1u) != 0;
    const std::uint32_t colour_k = views::word_at(memory, inner(k) + glow::kEntryColour);
    r = views::int_at(memory, inner(k) + glow::kEntryDistance);
    views::set_word_at(memory, current, point(r, angle));
    if (centre && drawn) {
      const std::uint32_t p = arena_take(kShadedTrianglePacket.size);
      if (p == 0) return false;
      const std::array<ShadedVertex, 3> fan{{{centre_colour, screen_xy(screen.sx, screen.sy)},
                                             {colour_k, views::word_at(memory, previous)},
                                             {colour_k, views::word_at(memory, current)}}};
      write_shaded(memory, p, fan);
      fade_packet(p, 3, fade);
      bucket_link(p, kShadedTrianglePacket.depth_word, bucket);
    }
    std::uint32_t inner_colour = colour_k;
    for (std::uint32_t i = 0; i < rings; ++i) {
      const std::uint32_t entry = fringe(i, k);
      r += views::int_at(memory, entry + glow::kEntryDistance);
      views::set_word_at(memory, current + 4 + 4 * i, point(r, angle));
      const std::uint32_t outer_colour = views::word_at(memory, entry + glow::kEntryColour);
      if (drawn) {
        const std::uint32_t p = arena_take(kShadedQuadPacket.size);
        if (p == 0) return false;
        const std::array<ShadedVertex, 4> quad{{{outer_colour, views::word_at(memory, previous + 4 + 4 * i)},
                                                {outer_colour, views::word_at(memory, current + 4 + 4 * i)},
                                                {inner_colour, views::word_at(memory, previous + 4 * i)},
                                                {inner_colour, views::word_at(memory, current + 4 * i)}}};
        write_shaded(memory, p, quad);
        fade_packet(p, 4, fade);
        bucket_link(p, kShadedQuadPacket.depth_word, bucket);
      }
      inner_colour = outer_colour;
    }
    std::swap(previous, current);
  }
  return true;
}

}  // namespace plankrun::runtime::bitkit
