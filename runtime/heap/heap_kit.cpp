/*
 * Runs two heaps whose bookkeeping lies in guest memory itself. A block has an 8-byte head: a word
 * with the size above a four-bit heap tag, then a link to the next free block; data starts at
 * block + 8. Free lists are kept in address order, and add_to_free_list joins touching blocks.
 * init must run first; then new_x picks an allocator, and delete_x and shrink_x give space back.
 * The used words count data plus 8 for each live block, and heap 1's drives the low flag.
 */
#include "runtime/heap/heap_kit.h"

#include <cstring>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/retail_checks.h"

namespace plankrun::runtime::heap {

namespace {

constexpr std::string_view kAddToFreeList = "AddToFreeList";
constexpr std::string_view kNewX = "Mem_NewX";
constexpr std::string_view kNewTop = "Mem_NewTop";

bool valid_heap(std::uint32_t heap) { return heap <= 1; }

// The heap tag of a header: its low four bits as a signed number.
std::int32_t tag_of(std::uint32_t header) { return static_cast<std::int32_t>(header << 28) >> 28; }

// The part of a header word below the size; merges keep these bits from the surviving block.
constexpr std::uint32_t kLowBits = 0xF;

}  // namespace

std::uint32_t HeapKit::word(std::uint32_t address) const {
  return guest::read_scalar<std::uint32_t>(bridge.memory, address);
}

void HeapKit::set_word(std::uint32_t address, std::uint32_t value) {
  guest::write_scalar(bridge.memory, address, value);
}

void HeapKit::fill(std::uint32_t address, std::uint32_t bytes) {
  // An empty range returns before an address is resolved for it.
  if (bytes == 0) return;
  // kFillWord is four equal bytes, so the words are laid down as bytes.
  std::memset(bridge.memory.resolve(address, bytes, true), kFillWord & 0xFF, bytes);
}

// Looks at heap 1's used word only, so callers must update that word first.
void HeapKit::update_low_flag() {
  set_word(kLowFlag, word(kUsed + 4) >= word(kLowThreshold) ? 1 : 0);
}

void HeapKit::bang(std::uint32_t code, std::uint32_t a, std::uint32_t b) {
  bridge.engine(kBangAddress, {texts::kBangOwner, code, a, b});
}

// A predecessor of 0 means the block heads the list. The block's link is read here, so it must
// still be intact.
void HeapKit::unlink(std::uint32_t heap, std::uint32_t predecessor, std::uint32_t block) {
  set_word(predecessor == 0 ? kFreeHead + 4 * heap : predecessor + 4, link_of(block));
}

// Valid only when next starts where block ends. Sizes 16 and 24 give 16 + 24 + 8 = 48, since
// next's head becomes data space.
void HeapKit::absorb(std::uint32_t block, std::uint32_t next) {
  const std::uint32_t header = word(block);
  set_word(block + 4, link_of(next));
  set_word(block, (((header >> 4) + size_of(next) + 8) << 4) | (header & kLowBits));
}

void HeapKit::init() {
  bridge.log_line(texts::kInitStart);
  for (std::uint32_t h = 0; h < 2; ++h) {
    const std::uint32_t start = word(kStart + 8 * h);
    const std::uint32_t end = word(kEnd + 8 * h);
    if (start + 8 >= end) bridge.services.assert_failed(texts::kInitBounds);
    // The head must be cleared before add_to_free_list, which would otherwise follow whatever the
    // word held.
    set_word(kFreeHead + 4 * h, 0);
    set_word(kUsed + 4 * h, 0);
    // The whole range becomes one free block, less its own head: 0x1000 bytes give a size of
    // 0xFF8.
    set_word(start, (word(start) & kLowBits) | ((end - start - 8) << 4));
    add_to_free_list(start, h);
    bridge.log_line(texts::kInitHeap);
  }
  bridge.log_line(texts::kInitDone);
  const std::uint32_t heap1_size = word(kEnd + 8) - word(kStart + 8);
  // The low mark is 98 percent of heap 1, rounded down.
  set_word(kLowThreshold, (heap1_size * 98) / 100);
}

// Address order means only the free blocks directly below and above can touch the new one. The
// block's header must already hold its size; its link is written here when it stays a block of its
// own.
void HeapKit::add_to_free_list(std::uint32_t block, std::uint32_t heap) {
  const std::uint32_t head_word = kFreeHead + 4 * heap;
  const auto end_of = [this](std::uint32_t b) { return b + size_of(b) + 8; };
  const std::uint32_t first = word(head_word);
  if (first == 0) {
    set_word(head_word, block);
    set_word(block + 4, 0);
    return;
  }
  if (first >= block) {
    set_word(head_word, block);
    if (end_of(block) == first) {
      absorb(block, first);
    } else {
      set_word(block + 4, first);
    }
    return;
  }
  BoundedLoop walk(kAddToFreeList, "the free list", kObjectListLimit);
  std::uint32_t previous = first;
  // Ends with previous as the last free block below the new one, and its link as the first at or
  // above it, or 0.
  for (std::uint32_t next = link_of(previous); next != 0 && next < block; next = link_of(previous)) {
    walk.step();
    previous = next;
  }
  const std::uint32_t next = link_of(previous);
  const bool touches_next = next != 0 && end_of(block) == next;
  if (end_of(previous) != block) {
    set_word(previous + 4, block);
    if (touches_next) {
      absorb(block, next);
    } else {
      set_word(block + 4, next);
    }
    return;
  }
  // The block below touches, so it swallows the new one and no new list entry is needed. With
  // sizes 16, 24 and 40 all touching, merged is 48 and then 96.
  const std::uint32_t header = word(previous);
  std::uint32_t merged = (header >> 4) + size_of(block) + 8;
  if (touches_next) {
    set_word(previous + 4, link_of(next));
    merged += size_of(next) + 8;
  }
  set_word(previous, (merged << 4) | (header & kLowBits));
}

std::uint32_t HeapKit::count_and_round(std::uint32_t size) {
  // The count keeps 31 bits and goes from 0x7FFFFFFF back to 0.
  set_word(kAllocCount, (word(kAllocCount) + 1) & 0x7FFFFFFF);
  // Rounds up to four, so 5 becomes 8. Requests above 0xFFFFFFFC wrap to 0 and are reported as
  // zero size.
  const std::uint32_t rsize = (size + 3) & ~std::uint32_t{3};
  if (rsize == 0) {
    bridge.services.assert_failed(texts::kZeroSize);
  } else if (rsize >= 0x0FFFFFFF) {
    bridge.services.assert_failed(texts::kHugeSize);
  }
  return rsize;
}

std::uint32_t HeapKit::new_x(std::uint32_t size, std::uint32_t heap, std::uint32_t report, std::uint32_t at) {
  // Heap 0 here selects new_top, which cuts from heap 1 and ignores report and at. It does its own
  // counting, so this must come before count_and_round.
  if (heap == 0) return new_top(size);
  const std::uint32_t rsize = count_and_round(size);
  // A heap number beyond the two heaps would index words past the heap tables.
  if (!valid_heap(heap)) return 0;
  return at == 0 ? first_fit(heap, rsize, report) : fixed_address(heap, rsize, at);
}

std::uint32_t HeapKit::first_fit(std::uint32_t heap, std::uint32_t rsize, std::uint32_t report) {
  BoundedLoop walk(kNewX, "the free list", kObjectListLimit);
  std::uint32_t predecessor = 0;
  std::uint32_t block = word(kFreeHead + 4 * heap);
  // Stops on the last block even when that is too small, which is why the size is tested again
  // below.
  while (block != 0 && size_of(block) < rsize && link_of(block) != 0) {
    walk.step();
    predecessor = block;
    block = link_of(block);
  }
  if (block == 0 || size_of(block) < rsize) {
    if (report != 0 && heap == 1) bang(0x80, 0, 0);
    return 0;
  }
  const std::uint32_t tag = heap & kLowBits;
  const std::uint32_t header = word(block);
  // A rest of 8 bytes or less could hold a head but no data, so the block goes out whole. For 32
  // bytes, a block of 40 is given whole and one of 44 leaves a 12-byte tail.
  if ((header >> 4) <= rsize + 8) {
    unlink(heap, predecessor, block);
    set_word(block, (header & ~kLowBits) | tag);
  } else {
    const std::uint32_t tail = block + 8 + rsize;
    set_word(tail, tail_header(header, rsize, word(tail)));
    // The block must leave the list before the tail enters it; still listed, it would touch the
    // tail and merge with it again.
    unlink(heap, predecessor, block);
    set_word(block, (rsize << 4) | tag);
    add_to_free_list(tail, heap);
  }
  // Uses the size now in the header, so an unsplit block counts in full.
  set_word(kUsed + 4 * heap, word(kUsed + 4 * heap) + size_of(block) + 8);
  fill(block + 8, rsize);
  if (heap == 1) update_low_flag();
  return block + 8;
}

std::uint32_t HeapKit::fixed_address(std::uint32_t heap, std::uint32_t rsize, std::uint32_t at) {
  BoundedLoop walk(kNewX, "the free list", kObjectListLimit);
  std::uint32_t predecessor = 0;
  std::uint32_t block = word(kFreeHead + 4 * heap);
  // Skips blocks that end too early for the data plus a tail head, but stops on the last one
  // regardless.
  while (block != 0 && block + size_of(block) < at + rsize + 8 && link_of(block) != 0) {
    walk.step();
    predecessor = block;
    block = link_of(block);
  }
  if (block != 0) {
    for (std::uint32_t text : texts::kFixedLog) bridge.log_line(text);
  }
  // No block to cut from, or an `at` too close to the block's start to leave
  // it a head: refused rather than writing a header whose size wraps.
  if (block == 0 || at < block + 16) {
    bridge.services.assert_failed(texts::kFixedMiss);
    return 0;
  }
  const std::uint32_t tag = heap & kLowBits;
  const std::uint32_t block_end = block + size_of(block);
  // Cuts the block in three. With a block at 0x1000 of size 0x100, at 0x1040 and rsize 0x20, the
  // lower part keeps 0x30 bytes, the new head sits at 0x1038, and the tail at 0x1060 gets 0xA0.
  // The lower part stays linked where it was, so only the tail is added to the list.
  if (block_end > at + rsize) {
    const std::uint32_t tail = at + rsize;
    const std::uint32_t head = at - 8;
    set_word(tail, ((block_end - tail) << 4) | (word(tail) & kLowBits));
    set_word(block, ((at - block - 16) << 4) | (word(block) & kLowBits));
    set_word(head, (rsize << 4) | (word(head) & kLowBits));
    for (std::uint32_t text : texts::kFixedSplitLog) bridge.log_line(text);
    for (std::uint32_t b : {block, head, tail}) set_word(b, (word(b) & ~kLowBits) | tag);
    set_word(kUsed + 4 * heap, word(kUsed + 4 * heap) + rsize + 8);
    add_to_free_list(tail, heap);
    fill(at, rsize);
    if (heap == 1) update_low_flag();
    return at;
  }
  // Reached when the last free block ends too early. If assert_failed returns, that block is
  // handed out whole, and the result is its own data address, not at.
  bridge.services.assert_failed(texts::kFixedMiss);
  unlink(heap, predecessor, block);
  set_word(block, (word(block) & ~kLowBits) | tag);
  const std::uint32_t whole = size_of(block);
  set_word(kUsed + 4 * heap, word(kUsed + 4 * heap) + whole + 8);
  // The fill stays inside the block handed out, which may be smaller than
  // the request.
  fill(block + 8, rsize < whole ? rsize : whole);
  if (heap == 1) update_low_flag();
  return block + 8;
}

std::uint32_t HeapKit::new_top(std::uint32_t size) {
  const std::uint32_t rsize = count_and_round(size);
  BoundedLoop walk(kNewTop, "the free list", kObjectListLimit);
  const std::uint32_t first = word(kFreeHead + 4);
  std::uint32_t chosen = first;
  std::uint32_t chosen_predecessor = 0;
  // Walks the whole list and keeps the last block that fits, which is the one at the highest
  // address.
  for (std::uint32_t predecessor = 0, block = first; block != 0; predecessor = block, block = link_of(block)) {
    walk.step();
    if (size_of(block) >= rsize) {
      chosen = block;
      chosen_predecessor = predecessor;
    }
  }
  if (chosen == 0 || size_of(chosen) < rsize) {
    bang(0x80, 0, 0);
    return 0;
  }
  const std::uint32_t header = word(chosen);
  const std::uint32_t chosen_size = header >> 4;
  std::uint32_t given = chosen;
  // Cutting from the upper end leaves the free part its address and link, so only its size
  // changes. A block at 0x1000 of size 0x100, asked for 0x20, keeps 0xD8 and gives a block at
  // 0x10E0.
  if (chosen_size > rsize + 8) {
    set_word(chosen, ((chosen_size - rsize - 8) << 4) | (header & kLowBits));
    given = chosen + chosen_size - rsize;
    set_word(given, (rsize << 4) | 1);
  } else {
    unlink(1, chosen_predecessor, chosen);
    set_word(chosen, (chosen_size << 4) | 1);
  }
  set_word(kUsed + 4, word(kUsed + 4) + size_of(given) + 8);
  update_low_flag();
  fill(given + 8, rsize);
  return given + 8;
}

void HeapKit::delete_x(std::uint32_t data) {
  if (data == 0) {
    bridge.services.assert_failed(texts::kDeleteNull);
    return;
  }
  const std::uint32_t block = data - 8;
  // A tag other than 0 or 1 names no heap, and using it as an index would reach past the heap
  // words.
  const std::int32_t tag = tag_of(word(block));
  if (tag != 0 && tag != 1) {
    bridge.services.assert_failed(texts::kDeleteTag);
    return;
  }
  const auto heap = static_cast<std::uint32_t>(tag);
  // The size must be read before add_to_free_list, which may merge the block and change its
  // header.
  set_word(kUsed + 4 * heap, word(kUsed + 4 * heap) - (size_of(block) + 8));
  add_to_free_list(block, heap);
  if (heap == 1) update_low_flag();
}

void HeapKit::shrink_x(std::uint32_t data, std::uint32_t new_size) {
  const std::uint32_t block = data - 8;
  const std::uint32_t header = word(block);
  const std::int32_t tag = tag_of(header);
  if (new_size > (header >> 4)) bridge.services.assert_failed(texts::kShrinkGrow);
  if ((new_size & 3) != 0) bridge.services.assert_failed(texts::kShrinkAlign);
  if (tag != 0 && tag != 1) {
    bridge.services.assert_failed(texts::kShrinkTag);
    return;
  }
  // Leaves the block alone unless the cut-off part holds a head and some data: 64 to 56 does
  // nothing, 64 to 52 frees 12 bytes. Requests to grow also end here.
  if (new_size + 8 >= (header >> 4)) return;
  const auto heap = static_cast<std::uint32_t>(tag);
  const std::uint32_t tail = data + new_size;
  set_word(tail, tail_header(header, new_size, word(tail)));
  set_word(kUsed + 4 * heap, word(kUsed + 4 * heap) + new_size - (header >> 4));
  set_word(block, (header & kLowBits) | (new_size << 4));
  add_to_free_list(tail, heap);
  if (heap == 1) update_low_flag();
}

std::uint32_t HeapKit::block_size_x(std::uint32_t data) {
  const std::uint32_t header = word(data - 8);
  // The mask passes tags 0 and 1; other tags are reported, and the size is still returned if
  // assert_failed does.
  if ((header & 0xE) != 0) bridge.services.assert_failed(texts::kBlockSizeBits);
  return header >> 4;
}

std::uint32_t HeapKit::free_bytes(signed char heap) {
  if (heap != 0 && heap != 1) return 0;
  const auto h = static_cast<std::uint32_t>(heap);
  // The heads of free blocks count as free here, so a fresh heap of 0x1000 bytes reports 0x1000
  // though its one block holds 0xFF8.
  return word(kEnd + 8 * h) - (word(kUsed + 4 * h) + word(kStart + 8 * h));
}

std::uint32_t HeapKit::alloc_loaded_buffer(std::uint32_t size, std::uint32_t heap, std::uint32_t report,
                                           std::uint32_t at) {
  // The buffer starts 4 bytes before the data, on the block's link word, which matters only while
  // the block is free. A size of 100 therefore asks for 96, and sizes below 5 ask for 4. An at of
  // 0x1000 asks for data at 0x1010, which makes the buffer 0x100C.
  const std::uint32_t data = new_x(size >= 5 ? size - 4 : 4, heap, report, at != 0 ? at + 16 : 0);
  return data != 0 ? data - 4 : 0;
}

// Adds back the 4 bytes alloc_loaded_buffer took off, so it fits only addresses from there.
// Freeing may overwrite the buffer's first word with a list link.
void HeapKit::release(std::uint32_t buffer) { delete_x(buffer + 4); }

void HeapKit::shrink(std::uint32_t buffer, std::uint32_t new_size) {
  shrink_x(buffer + 4, new_size >= 5 ? new_size - 4 : 4);
}

// The link word counts as part of the buffer, so 96 data bytes are reported as 100.
std::uint32_t HeapKit::block_size(std::uint32_t buffer) { return block_size_x(buffer + 4) + 4; }

}  // namespace plankrun::runtime::heap
