#pragma once
// The session module's settings: what the environment asks to be traced,
// pressed, poked, masked and dumped, and the watched words. Every list is
// "item,item,..." and ends at the first item without its separator.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kitdll/options/option_environment.h"

namespace plankrun::kitdll {

inline constexpr std::uint32_t kNoDump = 0xFFFFFFFF;

struct SessionKey {
  std::uint32_t poll = 0;
  std::uint32_t key = 0;
  std::uint32_t held_polls = 0;
};

struct SessionPoke {
  std::uint32_t poll = 0;
  std::uint32_t address = 0;
  std::uint32_t value = 0;
};

struct SessionMask {
  std::uint32_t address = 0;
  std::uint32_t bytes = 0;
};

struct SessionSettings {
  bool skip_movies = false;
  std::vector<SessionPoke> pokes;
  std::uint32_t trace_count = 0;  // 0: no trace, and the trace settings below keep their defaults
  std::uint32_t every = 2;
  std::uint32_t dump[2] = {kNoDump, kNoDump};
  bool normalise = true;
  std::vector<SessionKey> keys;
  std::vector<SessionMask> masks;
  std::string log_dir;
};

// A decimal variable, or `fallback` when it is unset or empty.
std::uint32_t session_number(const Environment& environment, const char* name, std::uint32_t fallback);

// "poll:hexaddress=value" items (the value in C notation).
std::vector<SessionPoke> parse_pokes(const std::string& text);
// "poll:hexkey:polls" items.
std::vector<SessionKey> parse_keys(const std::string& text);
// "hexaddress:hexbytes" items.
std::vector<SessionMask> parse_masks(const std::string& text);
// "hexaddress,hexaddress,...".
std::vector<std::uint32_t> parse_watch_words(const std::string& text);
// "decimal[,decimal]" into the two dump deliveries.
void parse_dumps(const std::string& text, std::uint32_t (&dump)[2]);

SessionSettings read_session_settings(const Environment& environment);

}  // namespace plankrun::kitdll
