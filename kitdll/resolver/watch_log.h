#pragma once
// The resolver's watch: calls to the retail addresses named by
// PN_RESOLVER_WATCH (hexadecimal, separated by ",") are logged with their
// words and the controller poll count, and with PN_WATCH_DUMP
// ("<offset>[:<count>]", hexadecimal; 64 bytes by default) also the guest
// words at the first argument word plus the offset. Both variables are read
// once, at the first call.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kitdll/resolver/call_watchers.h"

namespace plankrun::kitdll {

struct WatchDump {
  std::uint32_t offset = 0;  // bytes after the first argument word
  std::uint32_t count = 64;  // bytes shown, as count / 4 words
};

// The hexadecimal addresses of the list; entries that are not a hexadecimal
// number are skipped.
std::vector<std::uint32_t> parse_watch_list(std::string_view text);

// The dump setting, or nothing when the text is empty or not of the form.
std::optional<WatchDump> parse_watch_dump(std::string_view text);

// "watch: <address>(<word>, <word>) [poll <polls>]"
std::string watch_line(std::uint32_t address, const std::vector<std::uint32_t>& words, std::uint32_t polls);

// "dump: <address> +<offset>: <word> <word> ... [poll <polls>]", each word
// read through the checked probe from `start` on; "????????" for a word that
// cannot be read.
std::string dump_line(std::uint32_t address, std::uint32_t start, const WatchDump& dump, std::uint32_t polls);

namespace detail {
bool watched_in_list(std::uint32_t address);
}  // namespace detail

// True when calls to the address are logged. Once the settings are read and
// watch nothing, the check is the one load of the watch list's call-watcher
// bit.
inline bool watched(std::uint32_t address) {
  if (!call_watcher_may_watch(CallWatcher::kWatchList)) return false;
  return detail::watched_in_list(address);
}

// Logs the call when its address is watched.
void log_watched_call(std::uint32_t address, const std::vector<std::uint32_t>& words);

}  // namespace plankrun::kitdll
