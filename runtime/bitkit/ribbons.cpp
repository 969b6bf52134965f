// Ribbons: a trail drawn behind a moving point. The invisible owner keeps a
// ring of the point's recent positions and a chain of two-ended sprite links
// stretched between them; each position it is given moves the ring on by
// one and re-stretches every link, so the newest link spans the newest
// stretch of the path and the end link the oldest. The links are owned: only
// the ribbon deletes them. A link the bit heap could not give stays a 0 word
// and is passed over everywhere.

#include "runtime/bitkit/bit_classes.h"
#include "runtime/bitkit/ribbon_layout.h"
#include "runtime/bitkit/sprite_layout.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

inline constexpr BitClass kRibbonBitClass{0x518464, 0, &kLinkedClass, nullptr};
inline constexpr std::uint32_t kRibbonVtable = 0x51846C;

std::int32_t link_count(flat_memory::RetailMemory& memory, std::uint32_t ribbon) {
  return views::int_at(memory, ribbon + ribbon::kLinkCount);
}

std::uint32_t link_at(flat_memory::RetailMemory& memory, std::uint32_t ribbon, std::int32_t index) {
  return views::word_at(memory, views::word_at(memory, ribbon + ribbon::kLinks) + 4 * static_cast<std::uint32_t>(index));
}

void copy_point(flat_memory::RetailMemory& memory, std::uint32_t to, std::uint32_t from) {
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, to + 4 * i, views::word_at(memory, from + 4 * i));
}

}  // namespace

// 0x406940 CRibbonBit_Construct
std::uint32_t BitKit::ribbon_bit_construct(std::uint32_t bit) { return construct_as(bit, kRibbonBitClass); }
// 0x406960 CRibbonBit_ScalarDelete
std::uint32_t BitKit::ribbon_bit_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  return scalar_delete_as(bit, flags, kRibbonBitClass);
}
// 0x406980 CRibbonBit_Destruct
void BitKit::ribbon_bit_destruct(std::uint32_t bit) { destruct_as(bit, kRibbonBitClass); }

// 0x4069A0 CRibbon_Construct
// The links are made from the last index to the first: each joins the front
// of the linked list, so they stand there in the order 0, 1, 2 ... and the
// display walks the strip from its oldest stretch to its newest. The ring
// starts collapsed on the start position; the links are stretched along it
// from the first position given.
std::uint32_t BitKit::ribbon_construct(std::uint32_t bit, std::uint32_t position, std::int32_t links,
                                       std::int32_t points_per_link, std::uint32_t link_anim,
                                       std::uint32_t end_anim, std::uint32_t scale,
                                       std::uint32_t semi_transparent) {
  auto& memory = bridge.memory;
  nonrendered_construct(bit);
  const auto span = static_cast<std::int32_t>(static_cast<std::uint32_t>(points_per_link) - 1);
  views::set_word_at(memory, bit + ribbon::kLinkSpan, static_cast<std::uint32_t>(span));
  views::set_word_at(memory, bit + bit::kVtable, kRibbonVtable);
  views::set_word_at(memory, bit + ribbon::kLinkCount, static_cast<std::uint32_t>(links));
  const std::uint32_t point_count = static_cast<std::uint32_t>(links) * static_cast<std::uint32_t>(span) + 1;
  views::set_word_at(memory, bit + ribbon::kPointCount, point_count);

  const std::uint32_t points = alloc(point_count * ribbon::kPointSize);
  views::set_word_at(memory, bit + ribbon::kPoints, points);
  count_owned_block(points);
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(point_count); ++i) {
    copy_point(memory, points + ribbon::kPointSize * static_cast<std::uint32_t>(i), position);
  }

  const std::uint32_t table = alloc(static_cast<std::uint32_t>(links) * 4);
  views::set_word_at(memory, bit + ribbon::kLinks, table);
  count_owned_block(table);
  for (std::int32_t n = links - 1; n >= 0; --n) {
    const std::uint32_t link = bit_new(linked::kSize);
    if (link != 0) ribbon_bit_construct(link);
    views::set_word_at(memory, table + 4 * static_cast<std::uint32_t>(n), link);
    if (link == 0) continue;
    views::set_byte_at(memory, link + bit::kOwned, 1);
    set_anim_by_name(link, link_anim);
    set_scale(link, scale);
    if (semi_transparent != 0) set_semi_transparent(link);
  }

  const std::uint32_t end_link = links >= 1 ? link_at(memory, bit, 0) : 0;
  if (end_link != 0) {
    const std::uint32_t flags = end_link + sprite::kSpriteFlags;
    views::set_byte_at(memory, flags, views::byte_at(memory, flags) | ribbon::kStripStart);
    set_anim_by_name(end_link, end_anim);
  }
  return bit;
}

// 0x406B10 CRibbon_ScalarDelete
std::uint32_t BitKit::ribbon_scalar_delete(std::uint32_t bit, std::uint32_t flags) {
  ribbon_destruct(bit);
  if ((flags & 1) != 0) bit_delete(bit);
  return bit;
}

// 0x406B30 CRibbon_Destruct
// Each link is deleted through its own class; then both arrays leave the
// byte count and go back to the heap.
void BitKit::ribbon_destruct(std::uint32_t bit) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, bit + bit::kVtable, kRibbonVtable);
  for (std::int32_t n = 0; n < link_count(memory, bit); ++n) {
    const std::uint32_t link = link_at(memory, bit, n);
    if (link != 0) bridge.virtual_call(link, kScalarDeleteSlot, {1});
  }
  free_owned_block(views::word_at(memory, bit + ribbon::kLinks));
  free_owned_block(views::word_at(memory, bit + ribbon::kPoints));
  nonrendered_destruct(bit);
}

// 0x406BF0 CRibbon_SetTint
void BitKit::ribbon_set_tint(std::uint32_t bit, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  for (std::int32_t n = 0; n < link_count(bridge.memory, bit); ++n) {
    const std::uint32_t link = link_at(bridge.memory, bit, n);
    if (link != 0) set_tint(link, r, g, b);
  }
}

// 0x406C30 CRibbon_SetScale
void BitKit::ribbon_set_scale(std::uint32_t bit, std::uint32_t scale) {
  for (std::int32_t n = 0; n < link_count(bridge.memory, bit); ++n) {
    const std::uint32_t link = link_at(bridge.memory, bit, n);
    if (link != 0) set_scale(link, scale);
  }
}

// 0x406C60 CRibbon_SetPos
// The newest point goes one step round the ring (the cursor wraps when it
// reaches the ring's size); then, newest link first, each link runs from a
// point back to the point one span older, so neighbouring links share their
// ends.
void BitKit::ribbon_set_pos(std::uint32_t bit, std::uint32_t position) {
  auto& memory = bridge.memory;
  const std::int32_t point_count = views::int_at(memory, bit + ribbon::kPointCount);
  std::int32_t cursor = views::int_at(memory, bit + ribbon::kPointCursor) + 1;
  if (cursor == point_count) cursor = 0;
  views::set_word_at(memory, bit + ribbon::kPointCursor, static_cast<std::uint32_t>(cursor));
  const std::uint32_t points = views::word_at(memory, bit + ribbon::kPoints);
  const auto point = [&](std::int32_t i) { return points + ribbon::kPointSize * static_cast<std::uint32_t>(i); };
  copy_point(memory, point(cursor), position);

  const std::int32_t span = views::int_at(memory, bit + ribbon::kLinkSpan);
  std::int32_t i = cursor;
  for (std::int32_t n = link_count(memory, bit); n >= 1; --n) {
    const std::uint32_t link = link_at(memory, bit, n - 1);
    if (link != 0) copy_point(memory, link + linked::kEndA, point(i));
    i -= span;
    if (i < 0) i += point_count;
    if (link != 0) copy_point(memory, link + linked::kEndB, point(i));
  }
}

}  // namespace plankrun::runtime::bitkit
