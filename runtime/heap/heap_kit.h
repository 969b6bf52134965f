#pragma once
// HeapKit: the retail heap. One zone block of the guest arena is split into
// two heaps; heap 1 serves the game's allocations (first fit from the bottom,
// or from the top), heap 0 is a 16-byte region never allocated from. The kit
// keeps no host-side state: every free list, counter and block header lives
// in guest memory at its retail address and in the retail layout, so a guest
// image taken at any moment holds the whole heap.
//
// A block at guest address B covers [B, B + 8 + size): a header word (size in
// bits 4-31, the heap tag in bits 0-3 read as a signed 4-bit number), then the
// link to the next free block (free) or the first caller word (used). A used
// block is named by its data address B + 8 (the routines ending in X) or by
// its buffer address B + 4 (the buffer forms).

#include <cstdint>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::heap {

// Heap globals (u32 guest words). For heap h the free-list head is at
// kFreeHead + 4h, the used count at kUsed + 4h, the bounds at kStart + 8h and
// kEnd + 8h.
inline constexpr std::uint32_t kZoneBlock = 0x562018;
inline constexpr std::uint32_t kFreeHead = 0x56A964;
inline constexpr std::uint32_t kUsed = 0x56A96C;
inline constexpr std::uint32_t kStart = 0x56A97C;
inline constexpr std::uint32_t kEnd = 0x56A980;
inline constexpr std::uint32_t kLowFlag = 0x56A98C;
inline constexpr std::uint32_t kLowThreshold = 0x56A990;
inline constexpr std::uint32_t kAllocCount = 0x56A994;

// The zone block's size and the word every new allocation is filled with.
inline constexpr std::uint32_t kZoneSize = 0x5DC000;
inline constexpr std::uint32_t kFillWord = 0x33333333;

// The retail assertion and log texts the heap passes by guest address.
namespace texts {
inline constexpr std::uint32_t kInitBounds = 0x534944;      // a heap's start + 8 is not below its end
inline constexpr std::uint32_t kZeroSize = 0x534AD0;        // rounded size is 0
inline constexpr std::uint32_t kHugeSize = 0x534AB4;        // rounded size >= 0x0FFFFFFF
inline constexpr std::uint32_t kFixedMiss = 0x534990;       // fixed-address request misses its block
inline constexpr std::uint32_t kDeleteNull = 0x534B10;      // delete of data address 0
inline constexpr std::uint32_t kDeleteTag = 0x534AEC;       // delete of a block with a bad tag
inline constexpr std::uint32_t kShrinkGrow = 0x534B84;      // shrink to more than the block
inline constexpr std::uint32_t kShrinkAlign = 0x534B64;     // shrink to a size not a multiple of 4
inline constexpr std::uint32_t kShrinkTag = 0x534B30;       // shrink of a block with a bad tag
inline constexpr std::uint32_t kBlockSizeBits = 0x534BAC;   // header bits 1-3 set
inline constexpr std::uint32_t kCopyAlign = 0x534BD8;       // copy address not a multiple of 4
inline constexpr std::uint32_t kSwapCount = 0x534BEC;       // swap of 1,500,000 bytes or more
inline constexpr std::uint32_t kInitStart = 0x534980;       // log lines of Mem_Init
inline constexpr std::uint32_t kInitHeap = 0x53492C;
inline constexpr std::uint32_t kInitDone = 0x52A848;
inline constexpr std::uint32_t kFixedLog[4] = {0x534A60, 0x534A3C, 0x534A24, 0x534A08};
inline constexpr std::uint32_t kFixedSplitLog[3] = {0x5349EC, 0x5349CC, 0x5349B0};
inline constexpr std::uint32_t kBangOwner = 0x534920;       // first word of the failure report
}  // namespace texts

// The empty retail stub that receives the failure report.
inline constexpr std::uint32_t kBangAddress = 0x4E8730;

class HeapKit {
 public:
  HeapKit(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // Mem_Init: each heap becomes one free block over its bounds.
  void init();
  // AddToFreeList: inserts the block (its header holds its size) into heap
  // h's address-ordered free list, merging it with the neighbours it touches.
  void add_to_free_list(std::uint32_t block, std::uint32_t heap);
  // Mem_NewX: heap 0 hands over to new_top; heap 1 allocates first fit, or
  // at a fixed data address when `at` is not 0. The data address, or 0.
  std::uint32_t new_x(std::uint32_t size, std::uint32_t heap, std::uint32_t report, std::uint32_t at);
  // Mem_NewTop: heap 1 from its highest fitting block, cut from the top end.
  std::uint32_t new_top(std::uint32_t size);
  // Mem_DeleteX, Mem_ShrinkX, Mem_GetBlockSizeX on a data address.
  void delete_x(std::uint32_t data);
  void shrink_x(std::uint32_t data, std::uint32_t new_size);
  std::uint32_t block_size_x(std::uint32_t data);
  // Mem_GetFree: bytes of the heap not in used blocks (free block heads count
  // as free). 0 for a heap number other than 0 and 1.
  std::uint32_t free_bytes(signed char heap);

  // Memory moves, each in ascending address order, one guest access per word
  // or byte, so overlapping ranges behave as the retail loops did.
  // Mem_Copy: count >> 2 words then count & 3 bytes; the source after them.
  std::uint32_t copy(std::uint32_t destination, std::uint32_t source, std::int32_t count);
  // Mem_CopyBytes: count bytes; count, or 0 when count <= 0.
  std::uint32_t copy_bytes(std::uint32_t destination, std::uint32_t source, std::int32_t count);
  // Mem_Swap: exchanges count bytes.
  void swap(std::uint32_t a, std::uint32_t b, std::uint32_t count);

  // The buffer forms (buffer address = data address - 4).
  // FileIO_AllocLoadedBuffer, also the named service "alloc".
  std::uint32_t alloc_loaded_buffer(std::uint32_t size, std::uint32_t heap, std::uint32_t report, std::uint32_t at);
  // Mem_Delete, also the named service "mem_delete".
  void release(std::uint32_t buffer);
  // Mem_Shrink and Mem_GetBlockSize (the block's size + 4).
  void shrink(std::uint32_t buffer, std::uint32_t new_size);
  std::uint32_t block_size(std::uint32_t buffer);

  pcplatform::PcKit bridge;

 private:
  std::uint32_t word(std::uint32_t address) const;
  void set_word(std::uint32_t address, std::uint32_t value);
  std::uint32_t size_of(std::uint32_t block) const { return word(block) >> 4; }
  std::uint32_t link_of(std::uint32_t block) const { return word(block + 4); }
  // The rounded request size after the count and the size assertions.
  std::uint32_t count_and_round(std::uint32_t size);
  // Links `predecessor` (0: the list head of heap h) past `block`.
  void unlink(std::uint32_t heap, std::uint32_t predecessor, std::uint32_t block);
  // `block` takes over `next` that begins where it ends (its own low bits kept).
  void absorb(std::uint32_t block, std::uint32_t next);
  std::uint32_t first_fit(std::uint32_t heap, std::uint32_t rsize, std::uint32_t report);
  std::uint32_t fixed_address(std::uint32_t heap, std::uint32_t rsize, std::uint32_t at);
  void fill(std::uint32_t address, std::uint32_t bytes);
  void update_low_flag();
  void bang(std::uint32_t code, std::uint32_t a, std::uint32_t b);
};

// The header of the tail left when taken + 8 bytes are cut from the front of
// a block with `header`: its size less taken + 8, the low bits of `old`.
constexpr std::uint32_t tail_header(std::uint32_t header, std::uint32_t taken, std::uint32_t old) {
  return ((header - taken * 16 - 128) & ~std::uint32_t{0xF}) | (old & 0xF);
}

}  // namespace plankrun::runtime::heap
