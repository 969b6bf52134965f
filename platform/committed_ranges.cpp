/*
 * Keeps disjoint address ranges in an ordered map from begin to end, under one mutex; add fuses
 * neighbours so that contains need look at only one entry.
 */
#include "platform/memory.h"

namespace plankrun::platform {

void CommittedRanges::add(std::uintptr_t begin, std::uintptr_t end) {
  if (begin >= end) return;
  std::lock_guard lock(mutex_);
  // Merge with every range that overlaps or touches [begin, end).
  auto it = ranges_.upper_bound(begin);
  if (it != ranges_.begin()) {
    auto prev = std::prev(it);
    // An end equal to begin counts as touching: adding [0x2000, 0x3000) to [0x1000, 0x2000) leaves
    // the single entry [0x1000, 0x3000).
    if (prev->second >= begin) it = prev;
  }
  while (it != ranges_.end() && it->first <= end) {
    if (it->first < begin) begin = it->first;
    if (it->second > end) end = it->second;
    it = ranges_.erase(it);
  }
  ranges_.emplace(begin, end);
}

bool CommittedRanges::contains(std::uintptr_t begin, std::uintptr_t end) const {
  if (begin >= end) return true;
  std::lock_guard lock(mutex_);
  auto it = ranges_.upper_bound(begin);
  if (it == ranges_.begin()) return false;
  // The last range starting at or before begin is the only candidate, since touching ranges were
  // merged.
  --it;
  return it->first <= begin && end <= it->second;
}

void CommittedRanges::clear() {
  std::lock_guard lock(mutex_);
  ranges_.clear();
}

}  // namespace plankrun::platform
