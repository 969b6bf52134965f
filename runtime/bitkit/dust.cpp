// A skater's dust: short bursts of grey puffs when landing, bailing and
// braking, one puff emitted per frame until the burst's count is used up.
// Every live puff grows, fades, rises a little at random and drifts with the
// skater's horizontal velocity; the record keeps at most 12 and recycles the
// dimmest when it needs room, and deletes them all once the burst is over
// and every one has faded to black.

#include <utility>

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bitkit/dust_layout.h"
#include "runtime/bitkit/sprite_layout.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

constexpr std::uint32_t kKindRangeText = 0x528058;
constexpr std::uint32_t kNullSkaterText = 0x524A18;
constexpr std::uint32_t kEmptySlotText = 0x528094;
constexpr std::uint32_t kNullPuffText = 0x5280AC;
constexpr std::uint32_t kSlotTakenText = 0x526874;
constexpr std::uint32_t kNoDimmestText = 0x5280A0;

constexpr std::uint32_t kDustAnimName = 0x52808C;
constexpr std::uint32_t kBailOffset = 0x7FF015A0;   // scratch: 3 x i32
constexpr std::uint32_t kHookRequest = 0x7FF01400;  // scratch: 4 x i16
constexpr std::uint32_t kHookPositionCall = 0x464E90;  // M3D_GetHookPosition (out, object, hook)

// The PSX region records, one per skater model, with their body hook count.
constexpr std::uint32_t kRegionRecords = 0x56D428;
constexpr std::uint32_t kRegionSize = 68;
constexpr std::uint32_t kRegionHookCount = 56;  // u16

constexpr std::uint32_t kPuffSize = flat::kSize;
constexpr std::uint32_t kPuffAnimSpeed = 85;
constexpr std::uint32_t kLargestGrowingScale = 511;
constexpr std::uint32_t kBailOffsetRange = 32;
constexpr std::uint32_t kColourBytes = 0x00FFFFFF;

// The outs of the lookups made by the reset (its count into the record)
// and the update (its count into scratch).
constexpr DustOuts scratch_outs(std::uint32_t puff_count) {
  return {dust::kScaleOut, dust::kGreyOut, dust::kFadeOut, dust::kGrowthOut, puff_count, dust::kSpreadOut};
}

// The defaults the scratch outs hold before every lookup; a record whose
// kind is out of range leaves them there.
void write_defaults(flat_memory::RetailMemory& memory) {
  views::set_half_at(memory, dust::kScaleOut, 0);
  views::set_byte_at(memory, dust::kGreyOut, 64);
  views::set_half_at(memory, dust::kFadeOut, 1);
  views::set_half_at(memory, dust::kGrowthOut, 8);
  views::set_word_at(memory, dust::kSpreadOut, 16);
}

std::uint32_t slot_at(std::uint32_t record, std::uint32_t i) { return record + dust::kSlots + 4 * i; }

std::uint32_t brightness(flat_memory::RetailMemory& memory, std::uint32_t puff) {
  const std::uint32_t c = views::word_at(memory, puff + sprite::kRgbCode);
  return (c & 0xFFu) + ((c >> 8) & 0xFFu) + ((c >> 16) & 0xFFu);
}

}  // namespace

// 0x431260 Dust_Reset
// Starts a burst of the kind on the terrain: only its puff count is kept.
// The live puffs stay. A kind out of range is reported and kept.
void BitKit::dust_reset(std::uint32_t record, std::uint32_t terrain, std::uint32_t kind) {
  auto& memory = bridge.memory;
  if (kind > dust::kBrake) bridge.services.assert_failed(kKindRangeText);
  views::set_word_at(memory, record + dust::kPuffsToEmit, 0);
  views::set_word_at(memory, record + dust::kKind, kind);
  write_defaults(memory);
  const DustOuts outs = scratch_outs(record + dust::kPuffsToEmit);
  dust_terrain_parameters(record, terrain, outs.scale, outs.grey, outs.fade_step, outs.growth, outs.puff_count,
                          outs.spread);
}

// 0x432180 Dust_ApplyRandomOffset: x, then z, each by
// (rnd(4 range) - 2 range) << shift; y stays.
void BitKit::random_offset(std::uint32_t v, std::uint32_t range, std::uint32_t shift) {
  auto& memory = bridge.memory;
  for (const std::uint32_t axis : {0u, 2u}) {
    const std::uint32_t offset = (rnd(4 * range) - 2 * range) << (shift & 31u);
    views::set_word_at(memory, v + 4 * axis, views::word_at(memory, v + 4 * axis) + offset);
  }
}

// 0x431320 Dust_Update
// A null skater is reported and nothing is done: there is nothing to drift
// with or to emit from. An empty slot in use is reported and skipped.
void BitKit::dust_update(std::uint32_t record, std::uint32_t skater) {
  auto& memory = bridge.memory;
  if (skater == 0) {
    bridge.services.assert_failed(kNullSkaterText);
    return;
  }
  const std::uint32_t kind = views::word_at(memory, record + dust::kKind);
  const std::uint32_t drift_shift = kind == dust::kBail ? 0 : 1;
  for (std::int32_t i = 0; i < views::int_at(memory, record + dust::kPuffCount); ++i) {
    const std::uint32_t puff = views::word_at(memory, slot_at(record, static_cast<std::uint32_t>(i)));
    if (puff == 0) {
      bridge.services.assert_failed(kEmptySlotText);
      continue;
    }
    const std::uint32_t scale = views::half_at(memory, puff + sprite::kScale);
    if (static_cast<std::int16_t>(scale) <= static_cast<std::int32_t>(kLargestGrowingScale)) {
      views::set_half_at(memory, puff + sprite::kScale,
                         (scale + views::half_at(memory, puff + sprite::kShrinkRate)) & 0xFFFFu);
    }
    fade(puff, 0);
    for (const auto& [axis, velocity] : {std::pair{0u, dust::kSkaterVelX}, std::pair{2u, dust::kSkaterVelZ}}) {
      const std::uint32_t at = puff + bit::kPos + 4 * axis;
      const std::int32_t drift = views::int_at(memory, skater + velocity) >> drift_shift;
      views::set_word_at(memory, at, views::word_at(memory, at) + static_cast<std::uint32_t>(drift));
    }
    const std::uint32_t y = puff + bit::kPos + 4;
    views::set_word_at(memory, y, views::word_at(memory, y) - rnd(3) * 4096);
  }
  write_defaults(memory);

  if (views::int_at(memory, record + dust::kPuffsToEmit) < 1) {
    clear_faded_dust(record);
    return;
  }
  views::set_word_at(memory, record + dust::kPuffsToEmit, views::word_at(memory, record + dust::kPuffsToEmit) - 1);
  const DustOuts outs = scratch_outs(dust::kCountOut);
  dust_terrain_parameters(record, views::word_at(memory, skater + dust::kSkaterTerrain), outs.scale, outs.grey,
                          outs.fade_step, outs.growth, outs.puff_count, outs.spread);
  const std::uint32_t puff = bit_new(kPuffSize);
  if (puff == 0) return;
  flat_construct(puff);
  set_pos(puff, skater + dust::kSkaterPos);

  std::uint32_t scale = views::half_at(memory, dust::kScaleOut);
  std::uint32_t growth = views::half_at(memory, dust::kGrowthOut);
  if (kind == dust::kBail) {
    for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, kBailOffset + 4 * i, 0);
    random_offset(kBailOffset, kBailOffsetRange, 0);
    const std::uint32_t model = views::byte_at(memory, skater + dust::kSkaterModel);
    const std::uint32_t hooks = views::half_at(memory, kRegionRecords + kRegionSize * model + kRegionHookCount);
    const std::uint32_t hook = rnd(hooks);
    views::set_half_at(memory, kHookRequest, views::word_at(memory, kBailOffset) & 0xFFFFu);
    views::set_half_at(memory, kHookRequest + 2, 0);
    views::set_half_at(memory, kHookRequest + 4, views::word_at(memory, kBailOffset + 8) & 0xFFFFu);
    views::set_half_at(memory, kHookRequest + 6, hook & 0xFFFFu);
    bridge.engine(kHookPositionCall, {puff + bit::kPos, skater, kHookRequest});
    scale *= 2;
    growth *= 2;
  } else {
    random_offset(puff + bit::kPos, views::word_at(memory, dust::kSpreadOut), 12);
  }
  set_anim_by_name(puff, kDustAnimName);
  set_semi_transparent(puff);
  choose_random_frame(puff);
  views::set_half_at(memory, puff + sprite::kAnimSpeed, kPuffAnimSpeed);
  views::set_half_at(memory, puff + sprite::kScale, scale & 0xFFFFu);
  const std::uint32_t grey = views::byte_at(memory, dust::kGreyOut);
  set_tint(puff, grey, grey, grey);
  views::set_half_at(memory, puff + sprite::kTransDecay, views::half_at(memory, dust::kFadeOut));
  views::set_half_at(memory, puff + sprite::kShrinkRate, growth & 0xFFFFu);
  dust_insert(record, puff);
}

// Once the burst is over and every live puff is black, each is deleted
// through its own scalar delete and the record emptied; while one still
// shows colour nothing changes.
void BitKit::clear_faded_dust(std::uint32_t record) {
  auto& memory = bridge.memory;
  const std::int32_t count = views::int_at(memory, record + dust::kPuffCount);
  if (count <= 0) {
    views::set_word_at(memory, record + dust::kPuffCount, 0);
    return;
  }
  const auto used = static_cast<std::uint32_t>(count);
  for (std::uint32_t i = 0; i < used; ++i) {
    const std::uint32_t puff = views::word_at(memory, slot_at(record, i));
    if (puff != 0 && (views::word_at(memory, puff + sprite::kRgbCode) & kColourBytes) != 0) return;
  }
  for (std::uint32_t i = 0; i < used; ++i) {
    const std::uint32_t puff = views::word_at(memory, slot_at(record, i));
    if (puff != 0) bridge.virtual_call(puff, kScalarDeleteSlot, {1});
    views::set_word_at(memory, slot_at(record, i), 0);
  }
  views::set_word_at(memory, record + dust::kPuffCount, 0);
}

// 0x431650 Dust_InsertDust
// Below 12 puffs the new one takes the next slot (a taken slot is reported
// and overwritten); at 12 it replaces the dimmest, the first of equals. A
// null puff is reported and not stored.
void BitKit::dust_insert(std::uint32_t record, std::uint32_t puff) {
  auto& memory = bridge.memory;
  if (puff == 0) {
    bridge.services.assert_failed(kNullPuffText);
    return;
  }
  const std::uint32_t count = views::word_at(memory, record + dust::kPuffCount);
  if (count < dust::kSlotCount) {
    if (views::word_at(memory, slot_at(record, count)) != 0) bridge.services.assert_failed(kSlotTakenText);
    views::set_word_at(memory, slot_at(record, count), puff);
    views::set_word_at(memory, record + dust::kPuffCount, count + 1);
    return;
  }
  std::uint32_t dimmest = dust::kSlotCount;
  std::uint32_t least = 0xFFFFFFFFu;
  for (std::uint32_t i = 0; i < dust::kSlotCount; ++i) {
    const std::uint32_t live = views::word_at(memory, slot_at(record, i));
    if (live == 0) continue;
    const std::uint32_t b = brightness(memory, live);
    if (b < least) {
      least = b;
      dimmest = i;
    }
  }
  if (dimmest == dust::kSlotCount) {
    bridge.services.assert_failed(kNoDimmestText);
    return;
  }
  bridge.virtual_call(views::word_at(memory, slot_at(record, dimmest)), kScalarDeleteSlot, {1});
  views::set_word_at(memory, slot_at(record, dimmest), puff);
}

}  // namespace plankrun::runtime::bitkit
