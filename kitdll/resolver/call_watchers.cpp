/*
 * Keeps one shared word of watcher bits, which reaches zero only once all three watchers are noted
 * as watching nothing.
 */
#include "kitdll/resolver/call_watchers.h"

namespace plankrun::kitdll {

namespace {

constexpr std::uint8_t kEveryWatcher = static_cast<std::uint8_t>(CallWatcher::kScenario) |
                                       static_cast<std::uint8_t>(CallWatcher::kWatchList) |
                                       static_cast<std::uint8_t>(CallWatcher::kOptions);

}  // namespace

// Starts at 7 (1 | 2 | 4), so a watcher that has not reported yet counts as one that may watch.
std::atomic<std::uint8_t> detail::g_call_watchers{kEveryWatcher};

void note_call_watcher(CallWatcher watcher, bool may_watch) {
  const auto bit = static_cast<std::uint8_t>(watcher);
  std::atomic<std::uint8_t>& word = detail::g_call_watchers;
  // Most notes repeat what the word says already: no write then.
  if (((word.load(std::memory_order_relaxed) & bit) != 0) == may_watch) return;
  if (may_watch) {
    word.fetch_or(bit, std::memory_order_relaxed);
  } else {
    // Clearing bit 2 of 7 leaves 5; the atomic step keeps a change another thread makes to the
    // other bits.
    word.fetch_and(static_cast<std::uint8_t>(~bit), std::memory_order_relaxed);
  }
}

}  // namespace plankrun::kitdll
