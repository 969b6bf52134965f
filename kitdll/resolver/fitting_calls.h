#pragma once
// The calls by retail address that go straight to their natives' entry
// thunks: for each native that takes its words without adaptation, the word
// count that fits it, its entry thunk and the caller that maps each word on
// its way. Found in one probe or two of an open-addressing hash, built once
// from the natives table; an index not yet built finds nothing, so such a
// call takes the full path, which answers the same.

#include <array>
#include <cstddef>
#include <cstdint>

#include "kitdll/natives/native_tables.h"
#include "kitdll/resolver/call_n.h"

namespace plankrun::kitdll {

struct FittingCall {
  std::uint32_t address = 0;  // the native's retail address; 0 in an empty slot
  // The words that fit it: its stack words, and a method's object word. An
  // empty slot's count fits no call, so that a call to address 0 finds none.
  std::uint32_t count = ~std::uint32_t{0};
  CallMapped call = nullptr;  // the caller of that many words, mapping each one
  CallEntry thunk = 0;        // the native's entry thunk
  // A method (convention 2): its words stay as they come, so a virtual call
  // (the object first) fits it as a plain call does.
  bool method = false;
};

class FittingCalls {
 public:
  constexpr FittingCalls() = default;

  // Indexes each row whose convention is 0, 1 or 2, whose stack words are at
  // most kMaxCallWords and whose address is neither 0 nor `excluded`; the
  // mapped callers come from `calls`. Built once, before any lookup.
  void build(const Native* rows, std::size_t count, bool (*excluded)(std::uint32_t address),
             const std::array<std::array<CallMapped, kMaxCallWords + 1>, 2>& calls);

  // The call at the address when exactly `count` words fit it, else null.
  // A virtual call fits only a method (FittingCall::method).
  const FittingCall* find(std::uint32_t address, std::uint32_t count) const {
    for (std::uint32_t slot = slot_of(address);; slot = (slot + 1) & mask_) {
      const FittingCall& entry = slots_[slot];
      if (entry.address == address) return entry.count == count ? &entry : nullptr;
      if (entry.address == 0) return nullptr;
    }
  }

 private:
  static constexpr FittingCall kNoCalls[2] = {};

  // The top bits of a multiplicative hash, one bit for each of the mask's.
  static std::uint32_t slot_at(std::uint32_t address, std::uint32_t shift) { return (address * 0x9E3779B1u) >> shift; }
  std::uint32_t slot_of(std::uint32_t address) const { return slot_at(address, shift_); }

  const FittingCall* slots_ = kNoCalls;
  std::uint32_t mask_ = 1;
  std::uint32_t shift_ = 31;
};

}  // namespace plankrun::kitdll
