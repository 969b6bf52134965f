// The skater world object's natives reached through the resolver of the
// attached game library, as the game calls them: the name hash, the line
// intersection's twelve words, the board mask and a droplet's bob at the
// precision of a single- and a double-precision caller.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "tests/kitdll/arena_fixture.h"
#include "tests/kitdll/attached_library.h"
#include "tests/runtime/core/resolver_calls.h"

namespace plankrun::testing {
namespace {

// Calls natives by address on hand-laid guest memory and reads their results back from that
// memory. The scratch page, the skater record and the droplet record all lie in the 0x8000 bytes
// that SetUp commits, so an offset past 0x307FFF needs its own commit.
constexpr std::uint32_t kPage = 0x300000;
constexpr std::uint32_t kSkater = 0x301000;
constexpr std::uint32_t kDroplet = 0x305000;

class SkaterThroughTheResolver : public ::testing::Test {
 protected:
  void SetUp() override {
    attach_library();
    commit_guest(kPage, 0x8000);
  }
};

TEST_F(SkaterThroughTheResolver, NameHashAndLineIntersection) {
  poke_text(kPage, "ab");
  // Worked through: 2 ^ 0x61 is 0x63, doubled it is 0xC6, and 0xC6 ^ 0x62 gives 0xA4.
  EXPECT_EQ(call(0x46CDF0, {kPage, 3}), ((2u ^ 'a') << 1) ^ 'b');
  // The segments (0,0)-(10,10) and (10,0)-(0,10) cross at (5,5). The last two results, 100 and
  // 200, are in the ratio one half, which fits a crossing halfway along.
  call(0x46D220, {0, 0, 10, 10, 10, 0, 0, 10, kPage + 16, kPage + 20, kPage + 24, kPage + 28});
  EXPECT_EQ(peek_word(kPage + 16), 5u);
  EXPECT_EQ(peek_word(kPage + 20), 5u);
  EXPECT_EQ(peek_word(kPage + 24), 100u);
  EXPECT_EQ(peek_word(kPage + 28), 200u);
}

TEST_F(SkaterThroughTheResolver, BoardMaskOnTheSkatersRecord) {
  // The values 4, 5 and 6 select bits 0x10, 0x20 and 0x40, together 0x70. Bit 0 is set beforehand
  // to show that neither call disturbs other bits.
  for (std::uint32_t i = 0; i < 3; ++i) poke_word(kSkater + 0x2CD0 + 4 * i, 4 + i);
  poke_word(kSkater + 0x148, 1);
  call(0x46C5F0, {kSkater});
  EXPECT_EQ(peek_word(kSkater + 0x148), 0x71u);
  call(0x46C630, {kSkater});
  EXPECT_EQ(peek_word(kSkater + 0x148), 1u);
}

TEST_F(SkaterThroughTheResolver, ADropletBobsAtItsCallersPrecision) {
  for (const std::uint16_t caller : {kSingleCaller, kDoubleCaller}) {
    // Each pass starts from a zeroed record, so the caller's precision is the only difference
    // between the two results.
    std::vector<std::uint8_t> zeros(0x100, 0);
    poke(kDroplet, zeros.data(), zeros.size());
    const std::uint16_t quarter = 1024, amplitude = 1;
    poke(kDroplet + 0xE0, &quarter, 2);
    poke(kDroplet + 0xE4, &amplitude, 2);
    call_from(caller, 0x46E470, {kDroplet});
    EXPECT_EQ(peek_word(kDroplet + 0xC), caller == kSingleCaller ? 4096u : 0u) << std::hex << caller;
  }
}

TEST_F(SkaterThroughTheResolver, ShadingAppliesItsFactorsThroughTheSkaterClassTable) {
  commit_guest(0x518000, 0x1000);
  commit_guest(0x53D000, 0x2000);
  commit_guest(0x561000, 0x1000);
  commit_guest(0x56A000, 0x1000);
  poke_word(0x518DD8 + 20, 0x46D160);  // slot 5: the shade lighting
  poke_word(kSkater, 0x518DD8);
  poke_word(0x56A898, 0);
  const std::uint8_t park = 1;
  poke(0x5614C4, &park, 1);
  constexpr std::uint32_t kSource = kPage + 0x6000, kFace = kPage + 0x7000;
  for (std::uint32_t i = 0; i < 13; ++i) poke_word(kSource + 4 * i, 0);
  const std::int16_t red = 1000;
  poke(kSource + 20, &red, 2);
  poke_word(kSource + 40, 400);
  poke_word(kSkater + 0x31E0, kSource);
  poke_word(kSkater + 0x317C, 316);
  poke_word(kFace, 0);
  poke_word(kFace + 8, 0xFFFFFF);  // a white flat face: target 510
  call(0x46D2E0, {kSkater, kFace, 0, 0, 0});
  // One call moves the shade by 40, from 316 to 356, not straight to the target. The red value
  // then becomes 1000 * 356 / 256 = 1390, cut to a whole number.
  EXPECT_EQ(peek_word(kSkater + 0x317C), 356u);
  std::int16_t scaled = 0;
  std::memcpy(&scaled, peek_text(kSkater + 0x31C0), 2);
  EXPECT_EQ(scaled, 1000 * 356 / 256);
  EXPECT_EQ(peek_word(kSkater + 0x31D4), 400u * 281 / 256);
}

}  // namespace
}  // namespace plankrun::testing
