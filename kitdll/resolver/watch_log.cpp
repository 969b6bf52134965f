/*
 * Parses the two watch settings, then formats and logs the calls whose address is on the list. The
 * settings are parsed at the first use and kept for the life of the process, so later changes to
 * the environment have no effect. The resolver calls log_watched_call before it overrides, adapts
 * or translates anything, so the log shows the words as the caller passed them.
 */
#include "kitdll/resolver/watch_log.h"

#include <algorithm>
#include <charconv>

#include "kitdll/attach/library_state.h"
#include "kitdll/attach/mapped_probe.h"
#include "kitdll/input/input_polls.h"
#include "kitdll/resolver/call_watchers.h"
#include "kitdll/resolver/live_address.h"
#include "kitdll/resolver/resolver.h"
#include "platform/environment.h"

namespace plankrun::kitdll {

namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A whole hexadecimal number of 32 bits, with or without "0x".
std::optional<std::uint32_t> parse_hex(std::string_view text) {
  text = trimmed(text);
  // A bare "0x" keeps its prefix, since nothing would follow it; the parse then stops at the "x"
  // and the text is refused.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // from_chars stops quietly at the first character that is not a digit, so the end must be
  // compared too: "12g" is refused, as is a value above 32 bits.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string poll_tail(std::uint32_t polls) { return " [poll " + std::to_string(polls) + "]"; }

struct WatchSettings {
  std::vector<std::uint32_t> watched;
  std::optional<WatchDump> dump;
};

const WatchSettings& settings() {
  static const WatchSettings read = [] {
    WatchSettings values;
    values.watched = parse_watch_list(platform::get_env_or("PN_RESOLVER_WATCH", ""));
    values.dump = parse_watch_dump(platform::get_env_or("PN_WATCH_DUMP", ""));
    return values;
  }();
  return read;
}

}  // namespace

std::vector<std::uint32_t> parse_watch_list(std::string_view text) {
  std::vector<std::uint32_t> addresses;
  while (!text.empty()) {
    const auto comma = text.find(',');
    // Without a comma the position is npos, and substr takes the whole rest as the last entry.
    if (const auto address = parse_hex(text.substr(0, comma))) addresses.push_back(*address);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return addresses;
}

std::optional<WatchDump> parse_watch_dump(std::string_view text) {
  if (trimmed(text).empty()) return std::nullopt;
  const auto colon = text.find(':');
  WatchDump dump;
  const auto offset = parse_hex(text.substr(0, colon));
  if (!offset) return std::nullopt;
  dump.offset = *offset;
  if (colon != std::string_view::npos) {
    const auto count = parse_hex(text.substr(colon + 1));
    // A malformed count discards the whole setting, offset included, and does not fall back to the
    // default count.
    if (!count) return std::nullopt;
    dump.count = *count;
  }
  // "10:20" gives offset 16 and 32 bytes, which dump_line shows as eight words; "10" alone keeps
  // the default count.
  return dump;
}

std::string watch_line(std::uint32_t address, const std::vector<std::uint32_t>& words, std::uint32_t polls) {
  std::string line = "watch: " + hex_address(address) + "(";
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i != 0) line += ", ";
    line += hex_address(words[i]);
  }
  return line + ")" + poll_tail(polls);
}

std::string dump_line(std::uint32_t address, std::uint32_t start, const WatchDump& dump, std::uint32_t polls) {
  std::string line = "dump: " + hex_address(address) + " +" + hex_address(dump.offset) + ":";
  // The division rounds down, so a count of 7 shows one word and a count below 4 shows none.
  for (std::uint32_t i = 0; i < dump.count / 4; ++i) {
    const auto word = mapped_word(start + dump.offset + 4 * i);
    line += " ";
    line += word ? hex_address(*word) : "????????";
  }
  return line + poll_tail(polls);
}

bool detail::watched_in_list(std::uint32_t address) {
  const WatchSettings& watch = settings();
  // Tells the shared watcher state whether the list holds anything; with an empty list, watched()
  // can then answer without coming here again.
  note_call_watcher(CallWatcher::kWatchList, !watch.watched.empty());
  return std::find(watch.watched.begin(), watch.watched.end(), address) != watch.watched.end();
}

void log_watched_call(std::uint32_t address, const std::vector<std::uint32_t>& words) {
  if (!watched(address)) return;
  const WatchSettings& watch = settings();
  const std::uint32_t polls = platform_input_polls();
  host_log(watch_line(address, words, polls));
  // The first word may be a scratch address, which has to be made live before memory is read
  // through it. A call without words has no start address and gets no dump. Both lines carry the
  // one poll count taken above.
  if (watch.dump && !words.empty()) host_log(dump_line(address, scenario_live_address(words[0]), *watch.dump, polls));
}

}  // namespace plankrun::kitdll
