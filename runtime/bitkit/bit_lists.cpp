// The bit lists: allocation with its byte count, linking into and out of a
// list, death, and the three passes over every list (move, remove-dead,
// delete-all). A pass keeps the next bit it read before (delete, remove-dead)
// or after (move) the bit's virtual call, and stops the game with a clear
// line on a list that loops back on itself.

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bitkit/bit_layout.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

// 0x403680 Bit_Init
// Forgets every list without freeing a bit; the byte count is kept.
void BitKit::bit_init() {
  auto& memory = bridge.memory;
  views::set_global_word(memory, kBitCount, 0);
  for (const ListCheck& list : kDeleteOrder) views::set_global_word(memory, list.head, 0);
  views::set_global_word(memory, kBitDrawMode, kBitDrawModeValue);
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::uint32_t name = views::global_word(memory, kBitAnimNames + 4 * i);
    views::set_global_word(memory, kBitAnims + 4 * i, bridge.engine_value(kFindNamedResource, {name}));
  }
  views::set_global_word(memory, kBitNamedResource, bridge.engine_value(kFindNamedResource, {kBitResourceName}));
  views::set_global_word(memory, kBitMaterial, bridge.engine_value(kFindSceneMaterial, {kBitMaterialKey}));
}

// 0x403D30 CBit_New
// A block the heap cannot give is answered with 0, nothing cleared or counted.
std::uint32_t BitKit::bit_new(std::uint32_t size) {
  auto& memory = bridge.memory;
  if (size >= kBitSizeLimit) bridge.services.assert_failed(kBitTooLargeText);
  const std::uint32_t block = alloc(size);
  if (block == 0) return 0;
  views::set_global_word(memory, kBitBytesInUse,
                         views::global_word(memory, kBitBytesInUse) + ((size + 3) & ~3u) + 4);
  const std::uint32_t words = (size + 3) / 4;
  for (std::uint32_t i = 0; i < words; ++i) views::set_word_at(memory, block + 4 * i, 0);
  return block;
}

// 0x403DC0 CBit_Delete
// The count drops by the heap's size of the block, not the size asked for.
void BitKit::bit_delete(std::uint32_t block) {
  auto& memory = bridge.memory;
  const std::uint32_t size = block_size(block);
  views::set_global_word(memory, kBitBytesInUse, views::global_word(memory, kBitBytesInUse) - size - 4);
  mem_delete(block);
}

// 0x403DF0 CBit_AttachTo: a push at the front of the list.
void BitKit::attach_to(std::uint32_t bit, std::uint32_t head) {
  auto& memory = bridge.memory;
  const std::uint32_t old = views::word_at(memory, head);
  views::set_word_at(memory, bit + bit::kPrev, 0);
  views::set_word_at(memory, bit + bit::kNext, old);
  views::set_word_at(memory, head, bit);
  if (old != 0) views::set_word_at(memory, old + bit::kPrev, bit);
}

// 0x403E10 CBit_DeleteFrom
// The bit's own links are left as they were.
void BitKit::delete_from(std::uint32_t bit, std::uint32_t head) {
  auto& memory = bridge.memory;
  const std::uint32_t next = views::word_at(memory, bit + bit::kNext);
  const std::uint32_t prev = views::word_at(memory, bit + bit::kPrev);
  if (next != 0) views::set_word_at(memory, next + bit::kPrev, prev);
  if (prev != 0) views::set_word_at(memory, prev + bit::kNext, views::word_at(memory, bit + bit::kNext));
  if (views::word_at(memory, head) == bit) views::set_word_at(memory, head, views::word_at(memory, bit + bit::kNext));
}

// 0x403E40 CBit_Die
// An owned bit is its owner's to delete: the attempt is reported, and the
// bit is marked all the same.
void BitKit::die(std::uint32_t bit) {
  if (views::byte_at(bridge.memory, bit + bit::kOwned) != 0) bridge.services.assert_failed(kDieOwnedText);
  views::set_byte_at(bridge.memory, bit + bit::kDead, 1);
}

// 0x403730 DeleteBitList: every bit that no other bit owns.
void BitKit::delete_bit_list(std::uint32_t first) {
  BoundedLoop loop("DeleteBitList", "the bit list", kObjectListLimit);
  for (std::uint32_t bit = first; bit != 0;) {
    loop.step();
    const std::uint32_t next = views::word_at(bridge.memory, bit + bit::kNext);
    if (views::byte_at(bridge.memory, bit + bit::kOwned) == 0) bridge.virtual_call(bit, kScalarDeleteSlot, {1});
    bit = next;
  }
}

// 0x403C70 RemoveDeadBits: every dead bit, owned or not.
void BitKit::remove_dead_list(std::uint32_t first) {
  BoundedLoop loop("RemoveDeadBits", "the bit list", kObjectListLimit);
  for (std::uint32_t bit = first; bit != 0;) {
    loop.step();
    const std::uint32_t next = views::word_at(bridge.memory, bit + bit::kNext);
    if (views::byte_at(bridge.memory, bit + bit::kDead) != 0) bridge.virtual_call(bit, kScalarDeleteSlot, {1});
    bit = next;
  }
}

// 0x407250 MoveList
// The next bit is read after the Move, which may mark its bit dead but not
// free it.
void BitKit::move_list(std::uint32_t first) {
  BoundedLoop loop("MoveList", "the bit list", kObjectListLimit);
  for (std::uint32_t bit = first; bit != 0;) {
    loop.step();
    if (views::byte_at(bridge.memory, bit + bit::kDead) == 0) bridge.virtual_call(bit, kMoveSlot);
    bit = views::word_at(bridge.memory, bit + bit::kNext);
  }
}

// 0x403760 Bit_DeleteAll
// Owners come before the lists of the bits they own; a list left non-empty
// and a count left above 0 are each reported, and the game goes on.
void BitKit::bit_delete_all() {
  auto& memory = bridge.memory;
  for (const ListCheck& list : kDeleteOrder) delete_bit_list(views::global_word(memory, list.head));
  for (const ListCheck& list : kDeleteOrder) {
    if (views::global_word(memory, list.head) != 0) bridge.services.assert_failed(list.not_empty_text);
  }
  if (views::global_word(memory, kBitCount) != 0) bridge.services.assert_failed(kBitCountNotZeroText);
}

// 0x403BD0 Bit_RemoveDeadBits
void BitKit::remove_dead_bits() {
  for (const ListCheck& list : kDeleteOrder) remove_dead_list(views::global_word(bridge.memory, list.head));
}

// 0x407270 Bit_Move
void BitKit::bit_move_all() {
  for (const std::uint32_t head : kMoveOrder) move_list(views::global_word(bridge.memory, head));
}

std::uint32_t BitKit::alloc(std::uint32_t size) {
  bridge.services.note("alloc", {size, 0, 1, 0}, {});
  return bridge.services.value("alloc", 0);
}

std::uint32_t BitKit::block_size(std::uint32_t block) { return bridge.engine_value(kMemGetBlockSize, {block}); }

void BitKit::mem_delete(std::uint32_t block) { bridge.services.note("mem_delete", {block}, {}); }

// A block a bit owns counts its heap size and 4 in the bits' bytes in use;
// freeing it takes the same off.
void BitKit::count_owned_block(std::uint32_t block) {
  auto& memory = bridge.memory;
  views::set_global_word(memory, kBitBytesInUse, views::global_word(memory, kBitBytesInUse) + block_size(block) + 4);
}

void BitKit::free_owned_block(std::uint32_t block) {
  auto& memory = bridge.memory;
  views::set_global_word(memory, kBitBytesInUse, views::global_word(memory, kBitBytesInUse) - block_size(block) - 4);
  mem_delete(block);
}

std::uint32_t BitKit::rnd(std::uint32_t n) { return core.rnd(n); }

}  // namespace plankrun::runtime::bitkit
