#pragma once
// The bit arena with the vtables of the animated sprites, motion blurs,
// fragments and smoke generators laid at their retail words, an animation
// for the by-name lookups and an animation step of one frame per move, and
// the random draws answered from a queue.

#include <cstdint>
#include <deque>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"
#include "tests/runtime/bitkit/bit_arena.h"

namespace plankrun::testing {

inline constexpr TestVtable kEffectVtables[] = {
    {0x518444, 0x406490, 0x406570},  // simple animation
    {0x51844C, 0x406660, 0x406690},  // motion blur
    {0x518454, 0x406710, 0x406740},  // immortal motion blur
    {0x51845C, 0x406870, 0x4068A0},  // fragment
    {0x518498, 0x40AE20, 0x40AE50},  // smoke generator
};

inline constexpr std::uint32_t kEffectAnim = 0x730000;  // frame records; the count word before it
inline constexpr std::uint32_t kBitAnimSlot2 = 0x55F6FC;

class EffectArena : public BitArena {
 protected:
  EffectArena() {
    for (const TestVtable& t : kEffectVtables) {
      put_u32(t.vtable, t.scalar_delete);
      put_u32(t.vtable + 4, t.move);
    }
    put_u32(0x56865C, 512);  // speed 128 x 512 >> 8: one frame a move
    anim_frames(6);
    put_u32(kBitAnimSlot2, kEffectAnim);
    a.host.answers[runtime::pcplatform::engine_service_name(0x4B3680)] = kEffectAnim;
    auto serve = a.host.during;
    a.host.during = [this, serve](const SeenCall& call) {
      if (call.name == "rnd" && !draws.empty()) {
        a.host.answers["rnd"] = draws.front();
        draws.pop_front();
      }
      serve(call);
    };
  }

  void anim_frames(std::uint32_t frames) { put_u32(kEffectAnim - 4, frames); }
  void vec(std::uint32_t address, std::int32_t x, std::int32_t y, std::int32_t z) {
    put_u32(address, static_cast<std::uint32_t>(x));
    put_u32(address + 4, static_cast<std::uint32_t>(y));
    put_u32(address + 8, static_cast<std::uint32_t>(z));
  }
  std::vector<std::int32_t> vec_at(std::uint32_t address) const {
    return {i32(address), i32(address + 4), i32(address + 8)};
  }
  std::vector<std::vector<std::uint32_t>> rnd_args() const { return args_of("rnd"); }
  bool dead(std::uint32_t bit) const { return u8(bit + 55) != 0; }

  // The answers of the next random draws, in order; the last answer given
  // stays once the queue is empty.
  std::deque<std::uint32_t> draws;
};

}  // namespace plankrun::testing
