#pragma once
// The queue of window events between two pumps of the game: 64 entries; a
// push into a full ring first drops the oldest entry.

#include <array>
#include <cstdint>

#include "shared/hal/pn_hal.h"

namespace plankrun::video {

class WindowEventRing {
 public:
  static constexpr std::uint32_t kCapacity = 64;

  void push(std::uint32_t kind, std::int32_t a = 0, std::int32_t b = 0) {
    if (count_ == kCapacity) {
      head_ = (head_ + 1) % kCapacity;
      --count_;
    }
    entries_[(head_ + count_) % kCapacity] = PnHalWindowEvent{kind, a, b};
    ++count_;
  }

  // Moves up to `capacity` events, oldest first, into `out`; how many.
  std::uint32_t take(PnHalWindowEvent* out, std::uint32_t capacity) {
    const std::uint32_t n = out == nullptr ? 0 : (count_ < capacity ? count_ : capacity);
    for (std::uint32_t i = 0; i < n; ++i) {
      out[i] = entries_[head_];
      head_ = (head_ + 1) % kCapacity;
    }
    count_ -= n;
    return n;
  }

  void clear() { head_ = count_ = 0; }
  std::uint32_t size() const { return count_; }

 private:
  std::array<PnHalWindowEvent, kCapacity> entries_{};
  std::uint32_t head_ = 0;
  std::uint32_t count_ = 0;
};

}  // namespace plankrun::video
