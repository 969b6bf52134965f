#pragma once
// Whether anything watches calls by retail address: the scenario, the watch
// list and the option hooks each own a bit of one word, set while that one
// is not yet read or may watch a call. A call from the program while the word
// is zero needs none of their checks, so it is known by one load; and each
// watcher's own check on a call starts with its bit.

#include <atomic>
#include <cstdint>

namespace plankrun::kitdll {

enum class CallWatcher : std::uint8_t { kScenario = 1, kWatchList = 2, kOptions = 4 };

namespace detail {
extern std::atomic<std::uint8_t> g_call_watchers;
}  // namespace detail

// True when every watcher has been read and none may watch a call.
inline bool no_call_watchers() { return detail::g_call_watchers.load(std::memory_order_relaxed) == 0; }

// True while the watcher is not read yet or may watch a call.
inline bool call_watcher_may_watch(CallWatcher watcher) {
  return (detail::g_call_watchers.load(std::memory_order_relaxed) & static_cast<std::uint8_t>(watcher)) != 0;
}

// Sets the watcher's bit (not read again yet, or it may watch a call) or
// clears it (it watches nothing).
void note_call_watcher(CallWatcher watcher, bool may_watch);

}  // namespace plankrun::kitdll
