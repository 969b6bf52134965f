#pragma once
// The bit kit's natives over a whole guest arena, called by retail address.
// The recording host plays the rest of the game: a bump heap answers
// "alloc" and the block-size call, and a guest virtual call runs the native
// that the class's guest vtable names, as the game's dispatch does. The
// vtables of the classes built here are laid at their retail words.

#include <cstdint>
#include <map>
#include <string>

#include "kitdll/natives/native_tables.h"
#include "runtime/pcplatform/pc_kit.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {

// Class vtable words with their ScalarDelete and Move natives.
struct TestVtable {
  std::uint32_t vtable;
  std::uint32_t scalar_delete;
  std::uint32_t move;
};
inline constexpr TestVtable kTestVtables[] = {
    {0x5183D8, 0x403F50, 0x403F90},  // base bit
    {0x5183E0, 0x403FE0, 0x403F90},  // special display
    {0x5183EC, 0x404040, 0x403F90},  // non-rendered
    {0x5183F4, 0x4040B0, 0x403F90},  // sprite
    {0x518424, 0x405EF0, 0x403F90},  // flat
    {0x51842C, 0x405F70, 0x403F90},  // linked
    {0x518434, 0x405FD0, 0x403F90},  // pixel
    {0x51843C, 0x406300, 0x406330},  // spark
    {0x518414, 0x4057F0, 0x403F90},  // glow
    {0x51841C, 0x405E30, 0x405E60},  // wobbly glow
    {0x51847C, 0x407010, 0x407050},  // glass shard
    {0x5183FC, 0x4045E0, 0x403F90},  // quad
    {0x518404, 0x404BD0, 0x403F90},  // general polygon
};

inline constexpr std::uint32_t kHeapBase = 0x00700000;
inline constexpr std::uint32_t kBitCount = 0x55F72C;
inline constexpr std::uint32_t kBitBytes = 0x55F728;
inline constexpr std::uint32_t kPixelList = 0x55F6E4;
inline constexpr std::uint32_t kFlatList = 0x55F6F0;
inline constexpr std::uint32_t kLinkedList = 0x55F720;
inline constexpr std::uint32_t kNonRenderedList = 0x55F704;
inline constexpr std::uint32_t kSpecialList = 0x55F710;
inline constexpr std::uint32_t kGlowList = 0x55F6E8;
inline constexpr std::uint32_t kGlassList = 0x55F6EC;

class BitArena : public KitsArena {
 protected:
  BitArena() {
    for (const TestVtable& t : kTestVtables) {
      put_u32(t.vtable, t.scalar_delete);
      put_u32(t.vtable + 4, t.move);
    }
    a.host.during = [this](const SeenCall& seen) {
      const SeenCall call = seen;  // nested calls grow the record
      serve(call);
    };
  }

  // A native of convention 2: the object, the unused register slot, the words.
  template <typename... Words>
  std::uint32_t this_call(std::uint32_t address, std::uint32_t object, Words... words) {
    return call_member(address, object, words...);
  }

  // A bit of `size` bytes from CBit_New, constructed by the native at `construct`.
  std::uint32_t make(std::uint32_t size, std::uint32_t construct) {
    const std::uint32_t bit = call(0x403D30, size);
    this_call(construct, bit);
    return bit;
  }

  std::uint32_t u8(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
  std::uint32_t u16(std::uint32_t address) const { return a.get<std::uint16_t>(address); }
  std::int32_t i32(std::uint32_t address) const { return a.get<std::int32_t>(address); }
  void put_u8(std::uint32_t address, std::uint32_t value) { a.put(address, static_cast<std::uint8_t>(value)); }
  void put_u16(std::uint32_t address, std::uint32_t value) { a.put(address, static_cast<std::uint16_t>(value)); }

  // The list from its head word, first to last.
  std::vector<std::uint32_t> list(std::uint32_t head) const {
    std::vector<std::uint32_t> bits;
    for (std::uint32_t bit = u32(head); bit != 0 && bits.size() < 64; bit = u32(bit + 8)) bits.push_back(bit);
    return bits;
  }

  // The blocks handed back to the heap, in order.
  std::vector<std::uint32_t> freed() const {
    std::vector<std::uint32_t> blocks;
    for (const auto& args : args_of("mem_delete")) blocks.push_back(args.at(0));
    return blocks;
  }

  bool heap_full = false;
  std::map<std::uint32_t, std::uint32_t> block_sizes;  // as the heap rounds them

 private:
  void serve(const SeenCall& call) {
    auto& answers = a.host.answers;
    if (call.name == "alloc") {
      const std::uint32_t size = (call.args.at(0) + 3) & ~3u;
      answers["alloc"] = heap_full ? 0 : next_block_;
      if (!heap_full) {
        block_sizes[next_block_] = size;
        next_block_ += size + 16;
      }
    } else if (call.name == runtime::pcplatform::engine_service_name(0x46F510)) {
      answers[call.name] = block_sizes[call.args.at(0)];
    } else if (call.name.rfind("vcall_", 0) == 0) {
      const auto target = static_cast<std::uint32_t>(std::stoul(call.name.substr(6), nullptr, 16));
      answers[call.name] = run_method(target, call.args);
    }
  }

  std::uint32_t run_method(std::uint32_t target, const std::vector<std::uint32_t>& args) {
    const kitdll::Native* row = kitdll::find_native(target);
    if (row == nullptr || row->convention != 2) {
      ADD_FAILURE() << "no method native at 0x" << std::hex << target;
      return 0;
    }
    if (row->stack_words == 0) return row->thunk.as<2>()(args.at(0), 0u);
    return row->thunk.as<3>()(args.at(0), 0u, args.at(1));
  }

  std::uint32_t next_block_ = kHeapBase;
};

}  // namespace plankrun::testing
