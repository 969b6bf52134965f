// Skater dust: the parameter table and its lookups, the burst started by a
// reset, the puffs each update emits and moves, the dimmest-puff rule and
// the clean-up once a burst has faded.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/effect_arena.h"

namespace plankrun::testing {
namespace {

// Drives the dust natives on a record embedded in a skater and reads the outcome straight from
// memory. A reset picks the kind and the number of puffs still to emit, each update may emit one
// through the insert and then ages the live ones, and the lookups supply the look of a puff from
// kind and terrain. The record's slots, live count, kind and remaining count are shared by all of
// these, so tests often write them directly to set up a state. Random draws are scripted through
// the host's answers, which makes positions and frames exact.
constexpr std::uint32_t kReset = 0x431260;
constexpr std::uint32_t kUpdate = 0x431320;
constexpr std::uint32_t kInsert = 0x431650;
constexpr std::uint32_t kLookup = 0x4317C0;
constexpr std::uint32_t kLand = 0x4318A0;
constexpr std::uint32_t kBail = 0x431B80;
constexpr std::uint32_t kBrake = 0x431E80;
constexpr std::uint32_t kRandomOffset = 0x432180;
constexpr std::uint32_t kSkater = 0x740000;
constexpr std::uint32_t kRecord = kSkater + 0x2C14;
constexpr std::uint32_t kOuts = 0x720000;  // six outs, 8 bytes apart
constexpr std::uint32_t kModel = 3;

// One table row as the lookups hand it out. The comparison covers the full row, so a wrong value
// in one column fails the case.
struct Six {
  std::uint32_t scale, grey, fade, growth, count, spread;
  bool operator==(const Six&) const = default;
};

class Dust : public EffectArena {
 protected:
  Dust() {
    // Positions carry 12 fraction bits, so this is (10, -20, 30) in whole units. The words at 76
    // and 84 are the x and z speeds that later show up in the puffs' drift.
    vec(kSkater + 8, 40960, -81920, 122880);
    put_u32(kSkater + 76, 1000);
    put_u32(kSkater + 84, static_cast<std::uint32_t>(-2000));
    put_u8(kSkater + 31, kModel);
    // The model's row is 68 bytes long, and this 7 comes back as the range of the hook draw in the
    // bail test.
    put_u16(0x56D428 + 68 * kModel + 56, 7);
  }
  // Updates read the terrain from here, while a reset takes it as an argument, so a test can make
  // the two differ.
  void terrain(std::uint32_t t) { put_u32(kSkater + 0x30B0, t); }
  std::uint32_t slot(std::uint32_t i) const { return u32(kRecord + 4 + 4 * i); }
  std::uint32_t puff_count() const { return u32(kRecord + 52); }
  std::uint32_t to_emit() const { return u32(kRecord + 60); }

  // The six outs filled with 0xAA bytes, looked up by the native at `address`.
  Six lookup(std::uint32_t address, std::uint32_t terrain_type) {
    // The filler tells an out that was written with zero from one that was never touched.
    for (std::uint32_t i = 0; i < 48; i += 4) put_u32(kOuts + i, 0xAAAAAAAA);
    this_call(address, kRecord, terrain_type, kOuts, kOuts + 8, kOuts + 16, kOuts + 24, kOuts + 32, kOuts + 40);
    // Each out is written with its own width only.
    EXPECT_EQ(u16(kOuts + 2), 0xAAAAu);
    EXPECT_EQ(u8(kOuts + 9), 0xAAu);
    EXPECT_EQ(u16(kOuts + 18), 0xAAAAu);
    EXPECT_EQ(u16(kOuts + 26), 0xAAAAu);
    return {u16(kOuts), u8(kOuts + 8), u16(kOuts + 16), u16(kOuts + 24), u32(kOuts + 32), u32(kOuts + 40)};
  }
  // A reset leaves its looked-up row here, except for the count, which goes to the record. The
  // count is therefore given as a fixed 0.
  Six scratch() const {
    return {u16(0x7FF01580), u8(0x7FF01584), u16(0x7FF01588), u16(0x7FF0158C), 0, u32(0x7FF01590)};
  }
  // A lit flat puff of that brightness (red only) and scale, in the record.
  std::uint32_t puff(std::uint32_t red, std::uint32_t scale = 100, std::uint32_t growth = 8) {
    const std::uint32_t bit = make(100, 0x405EC0);
    // The low three bytes are the colour that fades; the top byte 0x2E has to survive every
    // update.
    put_u32(bit + 64, 0x2E000000 | red);
    put_u16(bit + 82, scale);
    put_u16(bit + 62, growth);
    this_call(kInsert, kRecord, bit);
    return bit;
  }
};

TEST_F(Dust, TheTableRowsByKindAndTerrain) {
  struct Case {
    std::uint32_t kind, getter, terrain;
    Six six;
  };
  const Case cases[] = {
      {0, kLand, 3, {256, 64, 1, 8, 8, 16}},     {0, kLand, 14, {256, 64, 1, 8, 8, 16}},
      {0, kLand, 6, {1024, 64, 8, 64, 12, 32}},  {1, kBail, 5, {64, 64, 2, 8, 10, 0}},
      {1, kBail, 3, {128, 64, 2, 8, 10, 4}},     {2, kBrake, 8, {64, 64, 2, 8, 6, 6}},
      {2, kBrake, 14, {64, 64, 2, 8, 10, 12}},   {0, kLand, 0, {0, 0, 0, 0, 0, 0}},
      {1, kBail, 6, {0, 0, 0, 0, 0, 0}},         {2, kBrake, 5, {0, 0, 0, 0, 0, 0}},
  };
  // The getter of a kind and the general lookup must agree on each row. A terrain without a row
  // yields six zeros rather than leaving the outs alone.
  for (const Case& c : cases) {
    put_u32(kRecord + 56, c.kind);
    EXPECT_EQ(lookup(c.getter, c.terrain), c.six) << c.kind << " " << c.terrain;
    EXPECT_EQ(lookup(kLookup, c.terrain), c.six) << c.kind << " " << c.terrain;
  }
  EXPECT_TRUE(assertions().empty());
}

TEST_F(Dust, LookupsReportTheirWrongKindsAndNullOuts) {
  put_u32(kRecord + 56, 1);
  // The landing getter reports that the record is of kind 1 but still answers from its own rows.
  EXPECT_EQ(lookup(kLand, 6), (Six{1024, 64, 8, 64, 12, 32}));
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x5280EC});
  forget_calls();
  put_u32(kRecord + 56, 7);
  // With an unknown kind the general lookup has no row to pick, so all the outs keep their filler.
  EXPECT_EQ(lookup(kLookup, 3), (Six{0xAAAA, 0xAA, 0xAAAA, 0xAAAA, 0xAAAAAAAA, 0xAAAAAAAA}));
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x5280C4});
  forget_calls();
  put_u32(kRecord + 56, 2);
  // Each null out is reported separately and skipped, hence six reports from a single call.
  this_call(kBrake, kRecord, 8, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5281D0, 0x5281B4, 0x528194, 0x528170, 0x528150, 0x52812C}));
}

TEST_F(Dust, AResetTakesOnlyTheBurstsPuffCount) {
  struct Case {
    std::uint32_t terrain, kind, to_emit;
    Six scratch;
    std::vector<std::uint32_t> asserted;
  };
  const Case cases[] = {
      {3, 0, 8, {256, 64, 1, 8, 0, 16}, {}},
      {13, 2, 6, {64, 64, 2, 8, 0, 6}, {}},
      {0, 1, 0, {0, 0, 0, 0, 0, 0}, {}},
      {3, 3, 0, {0, 64, 1, 8, 0, 16}, {0x528058, 0x5280C4}},  // the defaults stay
  };
  puff(10);
  for (const Case& c : cases) {
    forget_calls();
    // A stale count, so that a reset which finds nothing to emit must be seen to overwrite it with
    // 0.
    put_u32(kRecord + 60, 5);
    this_call(kReset, kRecord, c.terrain, c.kind);
    EXPECT_EQ(to_emit(), c.to_emit) << c.terrain << " " << c.kind;
    EXPECT_EQ(u32(kRecord + 56), c.kind);
    EXPECT_EQ(scratch(), c.scratch) << c.terrain << " " << c.kind;
    EXPECT_EQ(assertions(), c.asserted);
    EXPECT_EQ(puff_count(), 1u);  // the live puffs stay
  }
}

TEST_F(Dust, ALandingBurstEmitsOnePuffAFrameAndMovesTheLiveOnes) {
  terrain(3);
  this_call(kReset, kRecord, 3, 0);
  a.host.answers["rnd"] = 2;
  forget_calls();
  this_call(kUpdate, kRecord, kSkater);
  // The offset draws, then the random frame; no live puff to raise yet.
  EXPECT_EQ(rnd_args(), (std::vector<std::vector<std::uint32_t>>{{64}, {64}, {6}}));
  const std::uint32_t first = slot(0);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(puff_count(), 1u);
  EXPECT_EQ(to_emit(), 7u);
  EXPECT_EQ(u32(first), 0x518424u);
  EXPECT_EQ(list(kFlatList), std::vector<std::uint32_t>{first});
  // The draw of 2 from 64 is centred by subtracting 32, then shifted to 12 fraction bits: -30
  // units on x and on z.
  const std::int32_t offset = (2 - 32) * 4096;
  EXPECT_EQ(vec_at(first + 16), (std::vector<std::int32_t>{40960 + offset, -81920, 122880 + offset}));
  EXPECT_EQ(u16(first + 82), 256u);
  EXPECT_EQ(u16(first + 62), 8u);
  EXPECT_EQ(u16(first + 60), 1u);
  EXPECT_EQ(u16(first + 80), 85u);
  // The row's grey of 64 (0x40) is repeated in all three colour bytes.
  EXPECT_EQ(u32(first + 64), 0x2E404040u);
  EXPECT_EQ(u8(first + 78), 2u);
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(0x4B3680)),
            (std::vector<std::vector<std::uint32_t>>{{0x52808C}}));

  this_call(kUpdate, kRecord, kSkater);
  // Grown, faded, drifted at half the skater's speed and risen two units.
  EXPECT_EQ(u16(first + 82), 264u);
  EXPECT_EQ(u32(first + 64), 0x2E3F3F3Fu);
  EXPECT_EQ(vec_at(first + 16), (std::vector<std::int32_t>{40960 + offset + 500, -81920 - 8192, 122880 + offset - 1000}));
  // The burst of 8 has emitted two puffs by now, so six more updates use it up. The update after
  // them must emit nothing, which the unchanged count of 8 shows.
  for (int i = 0; i < 6; ++i) this_call(kUpdate, kRecord, kSkater);
  EXPECT_EQ(puff_count(), 8u);
  EXPECT_EQ(to_emit(), 0u);
  this_call(kUpdate, kRecord, kSkater);
  EXPECT_EQ(puff_count(), 8u);
  EXPECT_EQ(list(kFlatList).size(), 8u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(Dust, BailPuffsSitOnARandomBodyHookAtTwiceTheSize) {
  terrain(5);
  this_call(kReset, kRecord, 5, 1);
  EXPECT_EQ(to_emit(), 10u);
  a.host.answers["rnd"] = 2;
  forget_calls();
  this_call(kUpdate, kRecord, kSkater);
  const std::uint32_t first = slot(0);
  // Two offset draws, the hook out of the model's 7, then the frame. The offset is centred on 64
  // here, so a draw of 2 gives -62.
  EXPECT_EQ(rnd_args(), (std::vector<std::vector<std::uint32_t>>{{128}, {128}, {7}, {6}}));
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(0x464E90)),
            (std::vector<std::vector<std::uint32_t>>{{first + 16, kSkater, 0x7FF01400}}));
  EXPECT_EQ(u32(0x7FF01400), 0x0000FFC2u);  // x -62, then 0
  EXPECT_EQ(u32(0x7FF01404), 0x0002FFC2u);  // z -62, then hook 2
  // Both scale and growth are doubled from the row for terrain 5: 64 becomes 128 and 8 becomes 16.
  EXPECT_EQ(u16(first + 82), 128u);
  EXPECT_EQ(u16(first + 62), 16u);
  // The position comes from the hook service, so it is read back and only the movement after it is
  // checked. Bail puffs drift at the skater's full speed, +1000 and -2000, where landing puffs
  // take half.
  const std::vector<std::int32_t> placed = vec_at(first + 16);
  this_call(kUpdate, kRecord, kSkater);
  EXPECT_EQ(vec_at(first + 16), (std::vector<std::int32_t>{placed[0] + 1000, placed[1] - 8192, placed[2] - 2000}));
}

TEST_F(Dust, ABurstOnTerrainWithoutARowEmitsBlackAndScaleZero) {
  terrain(3);
  this_call(kReset, kRecord, 3, 2);
  // The number of puffs was fixed by the reset on terrain 3, but the look is fetched again at each
  // emission. Moving to terrain 0 therefore blanks scale and colour without ending the burst.
  terrain(0);
  this_call(kUpdate, kRecord, kSkater);
  const std::uint32_t first = slot(0);
  EXPECT_EQ(u16(first + 82), 0u);
  EXPECT_EQ(u32(first + 64), 0x2E000000u);
  EXPECT_EQ(to_emit(), 9u);

  this_call(kReset, kRecord, 0, 0);
  EXPECT_EQ(to_emit(), 0u);
}

TEST_F(Dust, GrowthStopsOnceTheScaleIsAbove511) {
  struct Case {
    std::uint32_t scale, grown;
  };
  // The limit is tested before growth is added, so 511 still grows to 519 while 512 stays put. The
  // scale can thus pass 511 by one step.
  for (const Case c : {Case{500, 508}, Case{511, 519}, Case{512, 512}, Case{600, 600}}) {
    call(0x403680);
    // Clears the live count, the kind and the emissions left, and the next line empties the slots.
    // Each case then has its one puff in slot 0 and no new one joins it.
    for (std::uint32_t i = 0; i < 16; i += 4) put_u32(kRecord + 52 + i % 16, 0);
    for (std::uint32_t i = 0; i < 12; ++i) put_u32(kRecord + 4 + 4 * i, 0);
    const std::uint32_t bit = puff(50, c.scale);
    this_call(kUpdate, kRecord, kSkater);
    EXPECT_EQ(u16(bit + 82), c.grown) << c.scale;
  }
}

TEST_F(Dust, TheDimmestPuffMakesRoomForANewOne) {
  // Twelve puffs, the dimmest two of equal brightness at slots 4 and 9.
  std::array<std::uint32_t, 12> puffs{};
  for (std::uint32_t i = 0; i < 12; ++i) puffs[i] = puff(i == 4 || i == 9 ? 5 : 50 + i);
  EXPECT_EQ(puff_count(), 12u);
  forget_calls();
  const std::uint32_t fresh = make(100, 0x405EC0);
  this_call(kInsert, kRecord, fresh);
  // On a tie the lower slot loses its puff. The new puff takes over that same slot, so the count
  // stays at 12 and the other puffs do not shift.
  EXPECT_EQ(freed(), std::vector<std::uint32_t>{puffs[4]});
  EXPECT_EQ(slot(4), fresh);
  EXPECT_EQ(slot(9), puffs[9]);
  EXPECT_EQ(puff_count(), 12u);
  EXPECT_TRUE(assertions().empty());

  // A null puff is reported and not stored.
  this_call(kInsert, kRecord, 0);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x5280AC});
  EXPECT_EQ(slot(9), puffs[9]);
}

TEST_F(Dust, AFadedBurstIsDeletedOnlyWhenEveryPuffIsBlack) {
  const std::uint32_t dark = puff(0);
  const std::uint32_t lit = puff(1);
  // With a fade of 0 this puff never darkens, and one lit puff is enough to keep the black one
  // alive too.
  put_u16(lit + 60, 0);  // stays lit
  forget_calls();
  this_call(kUpdate, kRecord, kSkater);
  EXPECT_TRUE(freed().empty());
  EXPECT_EQ(puff_count(), 2u);

  put_u16(lit + 60, 1);  // this update fades it to black
  // Fading comes before the check for black, so the update that takes red from 1 to 0 also deletes
  // the burst, in slot order.
  this_call(kUpdate, kRecord, kSkater);
  EXPECT_EQ(freed(), (std::vector<std::uint32_t>{dark, lit}));
  EXPECT_EQ(puff_count(), 0u);
  EXPECT_EQ(slot(0) | slot(1), 0u);
  EXPECT_EQ(u32(kFlatList), 0u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(Dust, ANullSkaterAndAnEmptySlotAreReportedAndSkipped) {
  const std::uint32_t bit = puff(40);
  put_u32(kRecord + 60, 3);
  // Without a skater the update stops after its report: the puff does not grow and the three
  // pending emissions are not used up.
  this_call(kUpdate, kRecord, 0);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x524A18});
  EXPECT_EQ(u16(bit + 82), 100u);
  EXPECT_EQ(to_emit(), 3u);

  forget_calls();
  put_u32(kRecord + 60, 0);
  put_u32(kRecord + 52, 2);  // slot 1 is empty
  this_call(kUpdate, kRecord, kSkater);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x528094});
  // The empty slot does not stop the pass, and the puff in slot 0 still grows from 100 to 108.
  EXPECT_EQ(u16(bit + 82), 108u);
}

TEST_F(Dust, APuffTheHeapCannotGiveAndARecordWithoutPuffsAreSkipped) {
  terrain(3);
  this_call(kReset, kRecord, 3, 0);
  heap_full = true;
  this_call(kUpdate, kRecord, kSkater);
  EXPECT_EQ(to_emit(), 7u);  // the emission is counted and skipped
  EXPECT_EQ(puff_count(), 0u);
  EXPECT_EQ(u32(kFlatList), 0u);
  EXPECT_TRUE(assertions().empty());

  // Twelve slots in use and every one empty: no dimmest puff to replace.
  heap_full = false;
  // The count says full while every slot is null. The insert reports this, frees nothing and does
  // not store the new puff.
  put_u32(kRecord + 52, 12);
  const std::uint32_t fresh = make(100, 0x405EC0);
  forget_calls();
  this_call(kInsert, kRecord, fresh);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x5280A0});
  EXPECT_TRUE(freed().empty());
  for (std::uint32_t i = 0; i < 12; ++i) EXPECT_EQ(slot(i), 0u) << i;
}

TEST_F(Dust, TheRandomOffsetMovesXAndZOnly) {
  vec(kOuts, 1, 2, 3);
  a.host.answers["rnd"] = 0;
  // A spread of 16 draws from 64 and subtracts 32, so a draw of 0 gives the lowest offset, -32
  // units at a shift of 12. The second call adds the same offset again, which makes -64.
  call(kRandomOffset, kOuts, 16, 12);
  EXPECT_EQ(rnd_args(), (std::vector<std::vector<std::uint32_t>>{{64}, {64}}));
  EXPECT_EQ(vec_at(kOuts), (std::vector<std::int32_t>{1 - 32 * 4096, 2, 3 - 32 * 4096}));
  call(kRandomOffset, kOuts, 16, 44);  // the shift is taken modulo 32
  EXPECT_EQ(vec_at(kOuts), (std::vector<std::int32_t>{1 - 64 * 4096, 2, 3 - 64 * 4096}));
}

}  // namespace
}  // namespace plankrun::testing
