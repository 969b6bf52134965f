// The dust parameters: the table of puff scale, grey, fade step, growth,
// puff count and spread for each kind of burst (land, bail, brake) and
// terrain type, and the lookups that write a row through six out
// addresses, each checking its outs and the record's kind first.

#include <array>

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bitkit/dust_layout.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

struct DustRow {
  std::uint32_t kind;
  std::array<std::uint32_t, 3> terrains;  // 0 ends the list early
  DustParameters values;
};

constexpr std::array<DustRow, 6> kDustTable{{
    {dust::kLand, {3, 14, 0}, {256, 64, 1, 8, 8, 16}},
    {dust::kLand, {6, 0, 0}, {1024, 64, 8, 64, 12, 32}},
    {dust::kBail, {3, 14, 0}, {128, 64, 2, 8, 10, 4}},
    {dust::kBail, {5, 8, 13}, {64, 64, 2, 8, 10, 0}},
    {dust::kBrake, {3, 14, 0}, {64, 64, 2, 8, 10, 12}},
    {dust::kBrake, {8, 13, 0}, {64, 64, 2, 8, 6, 6}},
}};

// The retail texts of the lookups' checks.
constexpr std::uint32_t kKindRangeText = 0x5280C4;
constexpr std::uint32_t kTooManyPuffsText = 0x5280DC;
constexpr std::array<std::uint32_t, 3> kWrongKindTexts{0x5280EC, 0x5281EC, 0x52822C};
constexpr std::array<std::uint32_t, 6> kNullOutTexts{0x5281D0, 0x5281B4, 0x528194, 0x528170, 0x528150, 0x52812C};

}  // namespace

DustParameters dust_parameters_for(std::uint32_t kind, std::uint32_t terrain) {
  for (const DustRow& row : kDustTable) {
    if (row.kind != kind) continue;
    for (const std::uint32_t t : row.terrains) {
      if (t != 0 && t == terrain) return row.values;
    }
  }
  return {};
}

void store_parameters(flat_memory::RetailMemory& memory, const DustOuts& outs, const DustParameters& values) {
  views::set_half_at(memory, outs.scale, values.scale);
  views::set_byte_at(memory, outs.grey, values.grey);
  views::set_half_at(memory, outs.fade_step, values.fade_step);
  views::set_half_at(memory, outs.growth, values.growth);
  views::set_word_at(memory, outs.puff_count, values.puff_count);
  views::set_word_at(memory, outs.spread, values.spread);
}

// Each null out is reported.
void BitKit::check_dust_pointers(const DustOuts& outs) {
  const std::array<std::uint32_t, 6> addresses{outs.scale, outs.grey, outs.fade_step,
                                               outs.growth, outs.puff_count, outs.spread};
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    if (addresses[i] == 0) bridge.services.assert_failed(kNullOutTexts[i]);
  }
}

// The lookup of one kind: a record of another kind is reported and the
// kind's own row still written. A null out is reported and not written
// through.
void BitKit::dust_kind_parameters(std::uint32_t record, std::uint32_t kind, std::uint32_t terrain,
                                  const DustOuts& outs) {
  auto& memory = bridge.memory;
  check_dust_pointers(outs);
  if (views::word_at(memory, record + dust::kKind) != kind) bridge.services.assert_failed(kWrongKindTexts[kind]);
  if (outs.scale == 0 || outs.grey == 0 || outs.fade_step == 0 || outs.growth == 0 || outs.puff_count == 0 ||
      outs.spread == 0) {
    return;
  }
  store_parameters(memory, outs, dust_parameters_for(kind, terrain));
  if (views::int_at(memory, outs.puff_count) > dust::kMostPuffs) bridge.services.assert_failed(kTooManyPuffsText);
}

// 0x4317C0 Dust_GetTerrainParameters: by the record's kind; any other kind
// is reported and nothing is written.
void BitKit::dust_terrain_parameters(std::uint32_t record, std::uint32_t terrain, std::uint32_t scale,
                                     std::uint32_t grey, std::uint32_t fade_step, std::uint32_t growth,
                                     std::uint32_t puff_count, std::uint32_t spread) {
  const std::uint32_t kind = views::word_at(bridge.memory, record + dust::kKind);
  if (kind > dust::kBrake) {
    bridge.services.assert_failed(kKindRangeText);
    return;
  }
  dust_kind_parameters(record, kind, terrain, {scale, grey, fade_step, growth, puff_count, spread});
}

// 0x4318A0 Dust_GetLandTerrainParameters
void BitKit::dust_land_parameters(std::uint32_t record, std::uint32_t terrain, std::uint32_t scale,
                                  std::uint32_t grey, std::uint32_t fade_step, std::uint32_t growth,
                                  std::uint32_t puff_count, std::uint32_t spread) {
  dust_kind_parameters(record, dust::kLand, terrain, {scale, grey, fade_step, growth, puff_count, spread});
}

// 0x431B80 Dust_GetBailTerrainParameters
void BitKit::dust_bail_parameters(std::uint32_t record, std::uint32_t terrain, std::uint32_t scale,
                                  std::uint32_t grey, std::uint32_t fade_step, std::uint32_t growth,
                                  std::uint32_t puff_count, std::uint32_t spread) {
  dust_kind_parameters(record, dust::kBail, terrain, {scale, grey, fade_step, growth, puff_count, spread});
}

// 0x431E80 Dust_GetBrakeTerrainParameters
void BitKit::dust_brake_parameters(std::uint32_t record, std::uint32_t terrain, std::uint32_t scale,
                                   std::uint32_t grey, std::uint32_t fade_step, std::uint32_t growth,
                                   std::uint32_t puff_count, std::uint32_t spread) {
  dust_kind_parameters(record, dust::kBrake, terrain, {scale, grey, fade_step, growth, puff_count, spread});
}

}  // namespace plankrun::runtime::bitkit
