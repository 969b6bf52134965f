#pragma once
// Calls by retail address that a kit makes itself, without the service host
// in between: a host that would only look the address up and jump publishes
// its index of entry points (ServiceHost::direct_calls), and a caller that
// finds its call there makes it straight away, as the host would have made
// it. The index is an open-addressing hash found in one probe or two; it
// finds nothing while its gate word is not zero (something watches calls and
// must see each one) or before it is built.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace plankrun::runtime {

// The address of the function a direct call enters.
using DirectCallEntry = std::uintptr_t;
// Calls the entry with the caller's words, taking each one on its way.
using DirectCaller = std::uint32_t (*)(DirectCallEntry entry, const std::uint32_t* words);

struct DirectCall {
  std::uint32_t address = 0;  // the callee's retail address; 0 in an empty slot
  // The words that fit it: its stack words, and a method's object word. An
  // empty slot's count fits no call, so that a call to address 0 finds none.
  std::uint32_t count = ~std::uint32_t{0};
  DirectCaller call = nullptr;  // the caller of that many words
  DirectCallEntry entry = 0;    // where the call enters
  // A method: its words stay as they come, so a virtual call (the object
  // first) fits it as a plain call does.
  bool method = false;
};

class DirectCalls {
 public:
  constexpr DirectCalls() = default;

  // The call at the address when exactly `count` words fit it, else null.
  const DirectCall* find(std::uint32_t address, std::uint32_t count) const {
    for (std::uint32_t slot = slot_of(address);; slot = (slot + 1) & mask_) {
      const DirectCall& entry = slots_[slot];
      if (entry.address == address) return entry.count == count ? &entry : nullptr;
      if (entry.address == 0) return nullptr;
    }
  }

  // `find` when the gate is open; a virtual call fits only a method.
  const DirectCall* find_open(std::uint32_t address, std::size_t count, bool virtual_call) const {
    const auto words = static_cast<std::uint32_t>(count);
    if (words != count || gate_->load(std::memory_order_relaxed) != 0) return nullptr;
    const DirectCall* call = find(address, words);
    return call != nullptr && (!virtual_call || call->method) ? call : nullptr;
  }

  // The gate word: the index finds nothing through find_open while it is not
  // zero. It lives as long as the index.
  void set_gate(const std::atomic<std::uint8_t>* gate) { gate_ = gate; }

 protected:
  // The top bits of a multiplicative hash, one bit for each of the mask's.
  static std::uint32_t slot_at(std::uint32_t address, std::uint32_t shift) { return (address * 0x9E3779B1u) >> shift; }

  // Takes 2^size_log2 slots (at most half full), which live as long as the
  // index's users.
  void assign(const DirectCall* slots, std::uint32_t size_log2) {
    slots_ = slots;
    mask_ = (std::uint32_t{1} << size_log2) - 1;
    shift_ = 32 - size_log2;
  }

 private:
  static constexpr DirectCall kNoCalls[2] = {};
  static constexpr std::atomic<std::uint8_t> kOpen{0};

  std::uint32_t slot_of(std::uint32_t address) const { return slot_at(address, shift_); }

  const DirectCall* slots_ = kNoCalls;
  std::uint32_t mask_ = 1;
  std::uint32_t shift_ = 31;
  const std::atomic<std::uint8_t>* gate_ = &kOpen;
};

}  // namespace plankrun::runtime
