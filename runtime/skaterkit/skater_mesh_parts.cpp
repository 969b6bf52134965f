// The skater model's vertex data: a body part's slot by its code, the z
// offset of the three offset parts, and the fattening of every part by
// per-part factors (undone before a new one is applied).

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

namespace rec = guest::skater;
namespace views = core::views;

constexpr std::uint32_t kModelPresent = 0x14C;   // u32
constexpr std::uint32_t kPartCodes = 0x150;      // u8[19]
constexpr std::uint32_t kPartSlots = 19;
constexpr std::uint32_t kOffsetParts = 0x2CD0;   // u32[3]: the part slots the offset moves

// Model regions: 68 bytes each.
constexpr std::uint32_t kRegionBytes = 68;
constexpr std::uint32_t kRegionPartList = 0x56D43C;   // u32: part address array, its u32 count before it
constexpr std::uint32_t kRegionOffset = 0x56D466;     // u8
constexpr std::uint32_t kRegionFattenType = 0x56D467; // u8

// Part records: vertex count, then 8-byte vertices from +28.
constexpr std::uint32_t kVertexCount = 2, kVertices = 28, kVertexBytes = 8;
constexpr std::uint32_t kFixedVertex = 0x02 | 0x10;  // flags of vertices never moved

constexpr std::uint32_t kCharacters = 0x53A514, kCharacterBytes = 368;
constexpr std::uint32_t kPlayerSkaters[2] = {0x56A858, 0x56A85C};

constexpr std::uint32_t kNoModelAssert = 0x536AEC, kNoPartAssert = 0x536AD8, kFattenLog = 0x536B08;
constexpr std::uint32_t kTypeOneTable = 0x536978, kTypeTwoTable = 0x5369A0, kAmountTable = 0x536950;
constexpr std::uint32_t kYScaledPart = 15;

std::int32_t times(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Calls `each(vertex)` for every movable vertex of the part.
template <typename Each>
void movable_vertices(flat_memory::RetailMemory& memory, std::uint32_t part, Each&& each) {
  const std::uint32_t count = views::half_at(memory, part + kVertexCount);
  for (std::uint32_t v = 0; v < count; ++v) {
    const std::uint32_t vertex = part + kVertices + kVertexBytes * v;
    if ((views::byte_at(memory, vertex + 6) & kFixedVertex) == 0) each(vertex);
  }
}

}  // namespace

// 0x48FBE0 Skater_FindPartIndex
std::uint32_t SkaterKit::find_part_index(std::uint32_t skater, std::uint32_t code) {
  const SkaterFields f(bridge.memory, skater);
  if (f.u32(kModelPresent) == 0) bridge.services.assert_failed(kNoModelAssert);
  for (std::uint32_t slot = 0; slot < kPartSlots; ++slot) {
    if (f.u8(kPartCodes + slot) == (code & 0xFF)) return slot;
  }
  bridge.services.assert_failed(kNoPartAssert);
  return 0;
}

// 0x48FC90 Skater_OffsetPartVertices
// Moves the z of the three offset parts from the region's old offset to the
// new one; answers the old offset.
std::uint32_t SkaterKit::offset_part_vertices(std::uint32_t skater, std::uint32_t offset) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const std::uint32_t region = f.u8(rec::kModelSlot);
  const std::uint32_t old = views::byte_at(memory, kRegionOffset + kRegionBytes * region);
  if (old == offset) return old;
  views::set_byte_at(memory, kRegionOffset + kRegionBytes * region, offset & 0xFF);
  const std::uint32_t moved[3] = {f.u32(kOffsetParts), f.u32(kOffsetParts + 4), f.u32(kOffsetParts + 8)};
  const std::uint32_t list = views::word_at(memory, kRegionPartList + kRegionBytes * region);
  const auto count = static_cast<std::int32_t>(views::word_at(memory, list - 4));
  const std::uint32_t shift = offset - old;
  for (std::int32_t i = 0; i < count; ++i) {
    const auto slot = static_cast<std::uint32_t>(i);
    if (slot != moved[0] && slot != moved[1] && slot != moved[2]) continue;
    const std::uint32_t part = views::word_at(memory, list + 4 * slot);
    movable_vertices(memory, part, [&](std::uint32_t vertex) {
      views::set_half_at(memory, vertex + 4, views::half_at(memory, vertex + 4) + shift);
    });
  }
  return offset;
}

// 0x48FD60 Skater_Fatten
// Scales x and z of every movable vertex (and y of part 15) by
// 1000 + factor x table[part code] / 100, in thousandths; with `undo` by the
// inverse. A region already fattened is first brought back: type 1 with
// (120, undo, 1), type 2 with (250, undo, 1).
void SkaterKit::fatten(std::uint32_t skater, std::uint32_t amount, std::uint32_t undo, std::uint32_t type) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  for (const std::uint32_t player : kPlayerSkaters) {
    if (views::global_word(memory, player) != skater) continue;
    const std::uint32_t character = kCharacters + kCharacterBytes * f.u32(rec::kCharacter);
    if ((views::byte_at(memory, character + 1) & 1) != 0) return;
  }
  bridge.log_line(kFattenLog);
  const std::uint32_t region = f.u8(rec::kModelSlot);
  const std::uint32_t type_byte = kRegionFattenType + kRegionBytes * region;
  if (undo != 0) {
    views::set_byte_at(memory, type_byte, 0);
  } else {
    if (views::byte_at(memory, type_byte) == 1) fatten(skater, 120, 1, 1);
    if (views::byte_at(memory, type_byte) == 2) fatten(skater, 250, 1, 1);
    views::set_byte_at(memory, type_byte, type & 0xFF);
  }
  std::uint32_t table = kAmountTable;
  const std::uint32_t magnitude = static_cast<std::int32_t>(amount) < 0 ? 0u - amount : amount;
  std::int32_t factor = times(static_cast<std::int32_t>(magnitude), 10) - 1000;
  if (type == 1) {
    table = kTypeOneTable;
    factor = 200;
  } else if (type == 2) {
    table = kTypeTwoTable;
    factor = 1500;
  }
  const std::uint32_t list = views::word_at(memory, kRegionPartList + kRegionBytes * region);
  const auto count = static_cast<std::int32_t>(views::word_at(memory, list - 4));
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t code = f.u8(kPartCodes + static_cast<std::uint32_t>(i));
    const std::int32_t scale = static_cast<std::int16_t>(views::half_at(memory, table + 2 * code));
    std::int32_t v = times(factor, scale) / 100 + 1000;
    if (undo != 0 && v != 0) v = 1000000 / v;
    const std::uint32_t part = views::word_at(memory, list + 4 * static_cast<std::uint32_t>(i));
    movable_vertices(memory, part, [&](std::uint32_t vertex) {
      for (const std::uint32_t axis : {0u, 2u, 4u}) {
        if (axis == 2 && code != kYScaledPart) continue;
        const std::int32_t c = static_cast<std::int16_t>(views::half_at(memory, vertex + axis));
        views::set_half_at(memory, vertex + axis, static_cast<std::uint32_t>(times(v, c) / 1000));
      }
    });
  }
}

std::string SkaterKit::bytes_string(std::uint32_t address, std::uint32_t size) {
  const auto bytes = bridge.memory.bytes(address, size);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace plankrun::runtime::skaterkit
