// The pixel and linked displays. A pixel (or spark) is a screen rectangle
// or a dot sized to the screen. A linked bit is a textured band from one end
// to the other whose width follows each end's depth; links follow one
// another in a chain, each starting on the edge where the previous one
// ended, until a link is skipped or carries the chain-start flag.

#include <cmath>

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bitkit/bit_layout.h"
#include "runtime/bitkit/display_layout.h"
#include "runtime/bitkit/packet_forms.h"
#include "runtime/bitkit/sprite_layout.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;
using namespace display;

namespace {

// Pixel fields.
namespace pixel {
constexpr std::uint32_t kPrimTag = 60;
constexpr std::uint32_t kColour = 64;
constexpr std::uint32_t kPrimSize = 68;  // width low, height high; low nibble 1 = a dot
}  // namespace pixel
constexpr std::uint32_t kDotSize = 1;
constexpr std::uint32_t kScreenWidth = 0x29DA394;
constexpr std::uint32_t kScreenHeight = 0x29DA398;

// Linked-bit flags.
constexpr std::uint32_t kMirrored = 0x01;
constexpr std::uint32_t kFlipped = 0x02;
constexpr std::uint32_t kChainStart = 0x10;
constexpr std::uint32_t kChainCloses = 0x20;

// The smallest half widths: an end is drawn at least 2 units each side.
constexpr std::uint32_t kSmallestRawB = 5, kRaisedRawB = 4;
// End B's width is raised before halving and end A's half width after it, yet both rules agree: a
// width up to 5 gives 2 and a width of 6 gives 3.
constexpr std::uint32_t kSmallestHalfA = 3, kRaisedHalfA = 2;

struct ScreenPoint {
  std::int32_t x = 0, y = 0;
};

// Each half is sign-extended, so a point left of or above the origin stays negative: 0xFFF60014
// gives x = 20, y = -10.
ScreenPoint screen_point(std::uint32_t xy) {
  return {static_cast<std::int16_t>(xy & 0xFFFFu), static_cast<std::int16_t>(xy >> 16)};
}

// The two corners of a band's edge at `end`: the band's half width across
// the direction (dx, dy) of length `length`.
struct Edge {
  ScreenPoint one, two;
};

// The offset is the direction turned a quarter and scaled to the half width, cut toward zero. With
// end (100, 100), direction (30, 40), length 50 and half width 5, ox is 4 and oy is 3, so the
// corners are (104, 97) and (96, 103). The length must not be zero.
Edge edge_at(ScreenPoint end, std::int32_t dx, std::int32_t dy, std::uint32_t half_width, std::int32_t length) {
  const auto ox = static_cast<std::int32_t>(static_cast<std::uint32_t>(dy) * half_width) / length;
  const auto oy = static_cast<std::int32_t>(static_cast<std::uint32_t>(dx) * half_width) / length;
  const auto add = [](std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
  };
  const auto sub = [](std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
  };
  return {{add(end.x, ox), sub(end.y, oy)}, {sub(end.x, ox), add(end.y, oy)}};
}

// floor(sqrt(n)) exactly, for n > 0.
std::int32_t whole_root(std::int32_t n) {
  // The loops correct any rounding of the floating root. They work in 64 bits because for the
  // largest n the root is 46340, and 46341 squared no longer fits in 32.
  auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
  while (root * root > n) --root;
  while ((root + 1) * (root + 1) <= n) ++root;
  return static_cast<std::int32_t>(root);
}

std::uint32_t xy_of(ScreenPoint p) { return screen_xy(p.x, p.y); }

}  // namespace

bool BitKit::display_pixels(std::uint32_t camera, std::uint32_t /*near_limit*/) {
  auto& memory = bridge.memory;
  BoundedLoop loop("Bit_Display", "the pixel list", kObjectListLimit);
  for (std::uint32_t x = views::global_word(memory, kPixelList); x != 0; x = views::word_at(memory, x + bit::kNext)) {
    loop.step();
    project(x + bit::kPos, kPositionShift, camera);
    // The packet is taken before the depth test, so a culled pixel has to hand it back. A failed
    // take ends the whole pass with false.
    const std::uint32_t p = arena_take(kRectanglePacket.size);
    if (p == 0) return false;
    views::set_word_at(memory, p, views::word_at(memory, x + pixel::kPrimTag));
    views::set_word_at(memory, p + 4, views::word_at(memory, x + pixel::kColour));
    if ((views::byte_at(memory, x + pixel::kPrimSize) & 0x0F) == kDotSize) {
      // A dot grows with the screen: 1024 by 480 gives 2 by 2 pixels.
      views::set_half_at(memory, p + 12, views::global_word(memory, kScreenWidth) >> 9);
      views::set_half_at(memory, p + 14, views::global_word(memory, kScreenHeight) / 240);
    } else {
      views::set_word_at(memory, p + 12, views::word_at(memory, x + pixel::kPrimSize));
    }
    const std::int32_t z = views::int_at(memory, kGteMac3);
    if (!z_in_range(z)) {
      // Moving the next-primitive pointer back to p frees the packet; this holds only because
      // nothing else was taken since.
      views::set_global_word(memory, kNextPrimitive, p);
      continue;
    }
    views::set_word_at(memory, p + 8, views::global_word(memory, kGteScreen));
    const auto bias = static_cast<std::int32_t>(views::half_at(memory, x + bit::kDepthBias));
    bucket_link(p, kRectanglePacket.depth_word, depth_bucket(z, bias));
  }
  return true;
}

bool BitKit::display_linked(std::uint32_t camera, std::uint32_t /*near_limit*/) {
  auto& memory = bridge.memory;
  // Carried from link to link; all zero at the start of the list.
  bool restart = false;
  // End A of the latest link to pass its depth test, used as end B by a link that continues the
  // chain, which therefore projects only its own end A.
  ScreenPoint previous_a;
  // The first is the edge the next link joins onto; the second is the opening edge of the latest
  // link flagged as a chain start, kept for a closing link.
  Edge previous_edge, chain_edge;

  BoundedLoop loop("Bit_Display", "the linked list", kObjectListLimit);
  for (std::uint32_t l = views::global_word(memory, kLinkedList); l != 0; l = views::word_at(memory, l + bit::kNext)) {
    loop.step();
    const std::uint32_t flags = views::byte_at(memory, l + sprite::kSpriteFlags);
    // A link also starts afresh after a skipped one, since that left no edge to join.
    const bool start = restart || (flags & kChainStart) != 0;
    const std::uint32_t frame = views::word_at(memory, l + sprite::kFramePtr);
    const std::uint32_t frame_width = views::byte_at(memory, frame + kFrameWidth);
    const std::uint32_t texture = views::word_at(memory, frame + kFrameTexture);
    const auto scale = static_cast<std::int16_t>(views::half_at(memory, l + sprite::kScale));
    const auto width = static_cast<std::uint32_t>(static_cast<std::int32_t>(scale)) * frame_width;

    ScreenPoint b = previous_a;
    std::uint32_t half_b = 0;
    if (start) {
      project(l + linked::kEndB, kPositionShift, camera);
      const std::int32_t zb = views::int_at(memory, kGteMac3);
      // No packet has been taken yet, so there is nothing to give back here, unlike the later
      // skips.
      if (!z_in_range(zb)) {
        restart = true;
        continue;
      }
      b = screen_point(views::global_word(memory, kGteScreen));
      std::uint32_t raw = checked_divide_unsigned(width, static_cast<std::uint32_t>(zb), "Bit_Display");
      if (raw < kSmallestRawB) raw = kRaisedRawB;
      half_b = raw >> 1;
    }

    project(l + linked::kEndA, kPositionShift, camera);
    const std::int32_t za = views::int_at(memory, kGteMac3);
    const std::uint32_t p = arena_take(kTexturedQuadPacket.size);
    if (p == 0) return false;
    views::set_word_at(memory, p, kTexturedQuadPacket.tag);
    views::set_word_at(memory, p + 4, views::word_at(memory, l + sprite::kRgbCode));
    write_texture_words(memory, p, texture);
    // This reads back bytes already in the packet, so it must follow the texture words; the shared
    // texture record stays unchanged.
    for (const std::uint32_t edge : kTextureEdges) views::set_byte_at(memory, p + edge, views::byte_at(memory, p + edge) - 1);

    // Used by every skip after the packet is taken: it frees the packet and makes the next link
    // project its own end B.
    const auto give_back = [&] {
      views::set_global_word(memory, kNextPrimitive, p);
      restart = true;
    };
    if (!z_in_range(za)) {
      give_back();
      continue;
    }
    const ScreenPoint a = screen_point(views::global_word(memory, kGteScreen));
    previous_a = a;
    std::uint32_t half_a = checked_divide_unsigned(width, static_cast<std::uint32_t>(za), "Bit_Display") >> 1;
    if (half_a < kSmallestHalfA) half_a = kRaisedHalfA;

    const std::int32_t dx = a.x - b.x, dy = a.y - b.y;
    const auto udx = static_cast<std::uint32_t>(dx), udy = static_cast<std::uint32_t>(dy);
    const auto n = static_cast<std::int32_t>(udx * udx + udy * udy);  // wraps in 32 bits
    // Zero means both ends fall on the same pixel, which would leave edge_at dividing by zero. A
    // very long link wraps negative and is dropped too: differences of 40000 and 30000 sum to
    // 2,500,000,000, above the signed limit.
    if (n <= 0) {
      give_back();
      continue;
    }
    const std::int32_t length = whole_root(n);

    // Reusing the previous link's edge unchanged makes both bands share two corners, so no gap
    // opens where the direction turns.
    Edge edge_b = previous_edge;
    if (start) {
      edge_b = edge_at(b, dx, dy, half_b, length);
      // A link that starts only because of a skip does not replace the chain's opening edge.
      if ((flags & kChainStart) != 0) chain_edge = edge_b;
    }
    // A closing link ends exactly on the chain's opening edge, whatever its own direction and
    // width at end A.
    const Edge edge_a = (flags & kChainCloses) != 0 ? chain_edge : edge_at(a, dx, dy, half_a, length);
    previous_edge = edge_a;

    const ScreenPoint* corners[4];
    // The texture words stay in their slots, so the corner order alone turns the image. Unflipped,
    // slots 0 and 1 run along one side of the band from B to A, and mirroring swaps the sides.
    // Flipped, slots 0 and 1 lie across end A and slots 2 and 3 across end B.
    switch (flags & (kFlipped | kMirrored)) {
      case 0: corners[0] = &edge_b.one, corners[1] = &edge_a.one, corners[2] = &edge_b.two, corners[3] = &edge_a.two; break;
      case kMirrored: corners[0] = &edge_b.two, corners[1] = &edge_a.two, corners[2] = &edge_b.one, corners[3] = &edge_a.one; break;
      case kFlipped: corners[0] = &edge_a.two, corners[1] = &edge_a.one, corners[2] = &edge_b.two, corners[3] = &edge_b.one; break;
      default: corners[0] = &edge_a.one, corners[1] = &edge_a.two, corners[2] = &edge_b.one, corners[3] = &edge_b.two; break;
    }
    // The XY words go to offsets 8, 16, 24 and 32, between the texture words already written.
    for (std::uint32_t i = 0; i < 4; ++i) views::set_word_at(memory, p + 8 + 8 * i, xy_of(*corners[i]));
    views::set_word_at(memory, p + 44, texture);
    const auto bias = static_cast<std::int32_t>(views::half_at(memory, l + bit::kDepthBias));
    // The whole band is sorted by end A's depth; end B's plays no part.
    bucket_link(p, kTexturedQuadPacket.depth_word, depth_bucket(za, bias));
    // Cleared only once the link is linked in, when previous_a and previous_edge both describe it.
    restart = false;
  }
  return true;
}

}  // namespace plankrun::runtime::bitkit
