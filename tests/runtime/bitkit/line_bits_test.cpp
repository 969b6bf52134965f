// Polylines and line bits: construction with the point block counted in the
// bits' bytes, the streak spark's launch speed, and their displays through
// the display pass (segments skipped behind the camera, line bits culled by
// the viewport's depth range).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"
#include "tests/runtime/bitkit/display_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kPolyLineList = 0x55F70C;
constexpr std::uint32_t kGPolyLineList = 0x55F6E0;
constexpr std::uint32_t kGLineList = 0x55F6CC;
constexpr std::uint32_t kLineBitConstruct = 0x40B060;
constexpr std::uint32_t kAnchor = 0x720000;
constexpr std::uint32_t kPoint = 0x720040;
constexpr std::uint32_t kLineBits = 0x720100;

class LineBits : public DisplayArena {
 protected:
  std::uint32_t polyline(std::uint32_t construct, std::int32_t n) {
    const std::uint32_t bit = call(0x403D30, 88);
    EXPECT_EQ(this_call(construct, bit, static_cast<std::uint32_t>(n)), bit);
    return bit;
  }
  void put_point(std::uint32_t at, std::int32_t x, std::int32_t y, std::int32_t z) {
    put_u32(at, static_cast<std::uint32_t>(x) << 12);
    put_u32(at + 4, static_cast<std::uint32_t>(y) << 12);
    put_u32(at + 8, static_cast<std::uint32_t>(z) << 12);
  }
};

TEST_F(LineBits, PolylinesCountTheirPointBlockWhileTheyLive) {
  struct Case {
    std::uint32_t construct, destruct, count_at, points_at, colour, too_many;
  };
  const Case kinds[] = {{0x40A740, 0x40A880, 64, 68, 0x40FFFFFF, 0x52497C},
                        {0x40AA20, 0x40AB70, 60, 64, 0x50FFFFFF, 0x5249C4}};
  for (const Case& kind : kinds) {
    struct Size {
      std::int32_t n, count;
      bool asserted;
    };
    for (const Size s : {Size{0, 0, true}, Size{-3, 0, true}, Size{1, 1, false}, Size{99, 99, false},
                         Size{100, 100, true}}) {
      forget_calls();
      const std::uint32_t bytes = u32(kBitBytes);
      const std::uint32_t bit = polyline(kind.construct, s.n);
      const std::uint32_t with_bit = u32(kBitBytes);
      EXPECT_EQ(i32(bit + kind.count_at), s.count) << s.n;
      const std::uint32_t points = u32(bit + kind.points_at);
      EXPECT_EQ(points != 0, s.count > 0) << s.n;
      EXPECT_EQ(assertions(), s.asserted ? std::vector<std::uint32_t>{kind.too_many} : std::vector<std::uint32_t>{});
      EXPECT_EQ(args_of("alloc").size(), s.n > 0 ? 2u : 1u) << s.n;  // the bit, then its points
      if (s.count > 0) {
        EXPECT_EQ(u32(points + 16 * static_cast<std::uint32_t>(s.count - 1) + 12), kind.colour);
        EXPECT_EQ(with_bit - bytes, 88u + 4 + 16 * static_cast<std::uint32_t>(s.count) + 4) << s.n;
      } else {
        EXPECT_EQ(with_bit - bytes, 88u + 4) << s.n;
      }
      forget_calls();
      this_call(kind.destruct, bit);
      EXPECT_EQ(freed(), s.count > 0 ? std::vector<std::uint32_t>{points} : std::vector<std::uint32_t>{}) << s.n;
      EXPECT_EQ(u32(kBitBytes), bytes + 88 + 4) << s.n;
      EXPECT_EQ(u32(kBitCount), 0u);
      EXPECT_EQ(u32(kPolyLineList) | u32(kGPolyLineList), 0u);
      call(0x403DC0, bit);
      EXPECT_EQ(u32(kBitBytes), bytes) << s.n;
    }
  }
}

TEST_F(LineBits, AStreakSparkDrawsItsSpeedAboutHalfItsMagnitude) {
  put_point(kAnchor + 8, 1, 2, 3);
  put_point(kPoint, 10, 20, 30);
  struct Case {
    std::int32_t speed;
    std::uint32_t draw;
    std::int32_t s;
    std::uint32_t head;
  };
  // With no trajectory and no cone the velocity is (0, 0, -s) whole units.
  const Case cases[] = {{40, 0, 20, 0x52002080}, {40, 39, 59, 0x52003080}, {-40, 0, -20, 0x52002080},
                        {-40, 39, -59, 0x52003080}};
  for (const Case& c : cases) {
    forget_calls();
    a.host.answers["rnd"] = c.draw;
    const std::uint32_t bit = call(0x403D30, 108);
    this_call(kLineBitConstruct, bit, kAnchor, kPoint, static_cast<std::uint32_t>(c.speed), 300, 50);
    EXPECT_EQ(args_of("rnd"), (std::vector<std::vector<std::uint32_t>>{{40}, {50}, {159}})) << c.speed;
    EXPECT_EQ(i32(bit + 36), -c.s * 4096) << c.speed << " " << c.draw;
    EXPECT_EQ(i32(bit + 28) | i32(bit + 32), 0);
    EXPECT_EQ(u16(bit + 14), c.draw + 1);
    EXPECT_EQ(u32(bit + 60), c.head);
    EXPECT_EQ(u32(bit + 64), 0x55000000u);
    EXPECT_EQ(i32(bit + 68 + 8), 33 << 12);  // both ends at the point carried by the anchor
    EXPECT_EQ(i32(bit + 80), 11 << 12);
    EXPECT_EQ(u32(bit), 0x5184A8u);
    EXPECT_EQ(list(kGLineList).front(), bit);
  }
}

TEST_F(LineBits, ALineBitIsDrawnOnlyWithBothEndsInTheDepthRange) {
  struct Case {
    std::int32_t z0, z1;
    bool drawn;
  };
  const Case cases[] = {{256, 300, true}, {30000, 30000, true}, {256, 40000, false},
                        {40000, 256, false}, {256, 5, false}, {5, 256, false}};
  for (const Case& c : cases) {
    put_u32(kGLineList, kLineBits);
    put_u32(kLineBits + 8, 0);
    put_point(kLineBits + 68, 0, 0, c.z0);
    put_point(kLineBits + 80, 8, 0, c.z1);
    put_u32(kLineBits + 60, 0x52204080);
    put_u32(kLineBits + 64, 0x55000000);
    room(0x1000);
    call(kBitDisplay);
    if (!c.drawn) {
      EXPECT_EQ(used(), 0u) << c.z0 << " " << c.z1;
      continue;
    }
    const std::uint32_t bucket = (static_cast<std::uint32_t>(std::min(c.z0, c.z1)) / 4) & 0xFFF;
    EXPECT_EQ(used(), 40u);
    // The mode packet after the line, linked after it into the same bucket.
    EXPECT_EQ(chain(bucket), (std::vector<std::uint32_t>{kPrimitives + 24, kPrimitives}));
    EXPECT_EQ(u32(kPrimitives + 4), 0x52204080u);
    EXPECT_EQ(u32(kPrimitives + 12), 0x55000000u);
    EXPECT_EQ(u32(kPrimitives + 24 + 4), 0xE1000720u);
    EXPECT_EQ(u32(kPrimitives + 24 + 12), 0u);
  }
}

TEST_F(LineBits, ALineBitWithoutRoomForBothPacketsWritesNothing) {
  put_u32(kGLineList, kLineBits);
  put_point(kLineBits + 68, 0, 0, 256);
  put_point(kLineBits + 80, 8, 0, 256);
  for (std::uint32_t i = 0; i < 40; i += 4) put_u32(kPrimitives + i, 0xA5A5A5A5);
  room(39);
  call(kBitDisplay);
  EXPECT_EQ(used(), 0u);
  for (std::uint32_t i = 0; i < 40; i += 4) EXPECT_EQ(u32(kPrimitives + i), 0xA5A5A5A5u) << i;
  EXPECT_EQ(linked(), 0u);
}

TEST_F(LineBits, APolylineSkipsTheSegmentBehindTheCameraAndGoesOn) {
  const std::uint32_t line = polyline(0x40A740, 3);
  const std::uint32_t points = u32(line + 68);
  for (std::uint32_t i = 0; i < 3; ++i) put_point(points + 16 * i, static_cast<std::int32_t>(i), 0, 100);
  put_u32(points + 2 * 16 + 12, 0x42112233);  // the last segment is semi-transparent
  // Without a host the box projection takes both screen words, then its depth.
  replay();
  const std::string box = runtime::pcplatform::engine_service_name(0x4F3F30);
  a.services.scripted[box] = {0x00100020, 0x00300040, 100, 1, 2, -1, 0x00500060, 0x00700080, 200};
  call(kBitDisplay);
  EXPECT_TRUE(a.services.scripted[box].empty());
  EXPECT_EQ(args_of(box).size(), 3u);
  // Each drawn segment takes the whole block of mode packet and line.
  EXPECT_EQ(used(), 72u);
  EXPECT_EQ(chain(100), std::vector<std::uint32_t>{kPrimitives + 16});
  EXPECT_EQ(u32(kPrimitives + 16 + 4), 0x40FFFFFFu);
  EXPECT_EQ(u32(kPrimitives + 16 + 8), 0x00100020u);
  EXPECT_EQ(u32(kPrimitives + 16 + 12), 0x00300040u);
  EXPECT_EQ(chain(200), std::vector<std::uint32_t>{kPrimitives + 36 + 16});
  EXPECT_EQ(u32(kPrimitives + 52 + 4), 0x42112233u);
  EXPECT_EQ(u32(kPrimitives + 52 + 8), 0x00500060u);
  EXPECT_EQ(u32(kPrimitives + 52 + 12), 0x00700080u);
  // The semi-transparent segment's mode packet goes into the fixed bucket, 0 here.
  EXPECT_EQ(chain(0), std::vector<std::uint32_t>{kPrimitives + 36});
  EXPECT_EQ(u32(kPrimitives + 36 + 4), 0xE1000620u);
  EXPECT_EQ(linked(), 3u);
  // The box ends on the last point.
  EXPECT_EQ(i32(0x6A6D6C), 2 << 12);
}

TEST_F(LineBits, AFixedBucketTakesEverySegmentOfTheShadedPolyline) {
  const std::uint32_t line = polyline(0x40AA20, 2);
  put_u8(line + 84, 9);
  put_u32(u32(line + 64) + 12, 0x52FFFFFF);  // the second segment starts semi-transparent
  replay();
  const std::string box = runtime::pcplatform::engine_service_name(0x4F3F30);
  a.services.scripted[box] = {1, 2, 100, 3, 4, 300};
  call(kBitDisplay);
  // Both segments take their whole 40-byte block; the first, opaque, has
  // no mode packet, the second's goes into the same fixed bucket.
  EXPECT_EQ(used(), 80u);
  EXPECT_EQ(chain(9), (std::vector<std::uint32_t>{kPrimitives + 40, kPrimitives + 56, kPrimitives + 16}));
  EXPECT_EQ(linked(), 3u);
  // The shaded line: the start colour to the first point's colour.
  EXPECT_EQ(u32(kPrimitives + 16 + 4), 0x50FFFFFFu);
  EXPECT_EQ(u32(kPrimitives + 16 + 8), 1u);
  EXPECT_EQ(u32(kPrimitives + 16 + 12), 0x52FFFFFFu);
  EXPECT_EQ(u32(kPrimitives + 16 + 16), 2u);
}

}  // namespace
}  // namespace plankrun::testing
