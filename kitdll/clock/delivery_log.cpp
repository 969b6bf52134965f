/*
 * Formats one text line per clock delivery from guest memory, as chosen by environment settings.
 * The delivery range and two lists of hex numbers are parsed into a settings record, while the
 * object filter is looked up as each line is built. Guest reads that fail show as 0, so a bad
 * address does not stop the line.
 */
#include "kitdll/clock/delivery_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "kitdll/arena/guest_access.h"
#include "kitdll/clock/clock_words.h"
#include "platform/environment.h"
#include "shared/text_format/text_format.h"

namespace plankrun::kitdll {

namespace {

// Words outside this range are not followed as object addresses, which also ends a list at a 0
// link.
constexpr std::uint32_t kLowestObject = 0x1000000;
constexpr std::uint32_t kHighestObject = 0x3FFFFFFF;
constexpr std::uint32_t kDefaultObjectList = 0x56AF40;
constexpr std::uint32_t kDefaultObjectOffset = 8;
constexpr std::uint32_t kNextObjectLink = 0x20;
// Bounds the walk, so a list that links back to itself still ends.
constexpr int kMostObjects = 400;

// Skater fields.
constexpr std::uint32_t kSkaterX = 0x8, kSkaterY = 0xC, kSkaterZ = 0x10;
constexpr std::uint32_t kSkaterState = 0x30B8, kSkaterVy = 0x50, kSkaterAy = 0x5C;

using text::append_format;

bool object_address(std::uint32_t address) { return address >= kLowestObject && address <= kHighestObject; }

// A guest word as the log shows it: 0 when it is not readable.
std::int32_t shown(std::uint32_t address) { return static_cast<std::int32_t>(arena::read_word(address).value_or(0)); }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An unset or empty variable gives the fallback, but text without a leading hex number gives 0, as
// strtoul does.
std::uint32_t hex_setting(const char* name, std::uint32_t fallback) {
  const auto value = platform::get_env(name);
  if (!value || value->empty()) return fallback;
  return static_cast<std::uint32_t>(std::strtoul(value->c_str(), nullptr, 16));
}

void append_objects(std::string& line, const std::vector<std::uint32_t>& types) {
  const std::uint32_t offset = hex_setting("PN_DELIVERY_OBJ_OFFSET", kDefaultObjectOffset);
  // The setting names the word that holds the first object's address, not the object itself.
  std::uint32_t object = arena::read_word(hex_setting("PN_DELIVERY_LIST", kDefaultObjectList)).value_or(0);
  // The index counts every object walked, printed or not, so the number shown is the place in the
  // list.
  for (int index = 0; index < kMostObjects && object_address(object); ++index) {
    const std::uint32_t type = arena::read_word(object).value_or(0);
    for (std::uint32_t listed : types) {
      // A listed 0 matches any type. The break below keeps an object that matches two listed
      // numbers from being printed twice.
      if (listed != 0 && listed != type) continue;
      append_format(line, " o %u:%x=%d,%d,%d", static_cast<unsigned>(index), type, shown(object + offset),
              shown(object + offset + 4), shown(object + offset + 8));
      break;
    }
    object = arena::read_word(object + kNextObjectLink).value_or(0);
  }
}

}  // namespace

// Reads hex numbers parted by single commas and stops at the first character that does not fit,
// keeping what it has. "1F,a0" gives 0x1F and 0xA0, "10,zz" gives 0x10 alone, and "0x10" gives a
// single 0 because the x ends the list. Past eight digits the low 32 bits remain.
std::vector<std::uint32_t> parse_hex_list(std::string_view text) {
  std::vector<std::uint32_t> numbers;
  std::size_t at = 0;
  while (at < text.size() && hex_digit(text[at]) >= 0) {
    std::uint32_t number = 0;
    for (; at < text.size() && hex_digit(text[at]) >= 0; ++at) number = number * 16 + static_cast<std::uint32_t>(hex_digit(text[at]));
    numbers.push_back(number);
    if (at >= text.size() || text[at] != ',') break;
    ++at;
  }
  return numbers;
}

DeliveryLogSettings DeliveryLogSettings::from_environment() {
  DeliveryLogSettings settings;
  const std::string range = platform::get_env_or("PN_DELIVERY_LOG", "");
  unsigned first = 0, last = 0;
  char extra = 0;
  // The trailing %c catches leftover text: "5:9" converts two fields and is taken as 5 to 9, while
  // "5:9x" converts three and is refused. The second scan refuses it too, so the default range
  // stays.
  if (std::sscanf(range.c_str(), "%u:%u%c", &first, &last, &extra) == 2) {
    settings.first = first;
    settings.last = last;
  } else if (std::sscanf(range.c_str(), "%u%c", &first, &extra) == 1) {
    settings.first = settings.last = first;
  }
  settings.skater_offsets = parse_hex_list(platform::get_env_or("PN_DELIVERY_WORDS", ""));
  settings.guest_words = parse_hex_list(platform::get_env_or("PN_DELIVERY_GWORDS", ""));
  return settings;
}

std::string delivery_line(const DeliveryLogSettings& settings, std::uint32_t delivery, const char* caller,
                          const char* native, std::uint32_t polls, std::uint32_t tick) {
  const std::uint32_t skater = arena::read_word(clock_words::kSkaterWord).value_or(0);
  // Without a plausible skater address the offsets are skipped and the skater fields print as 0,
  // with state -1 to tell this from a real state of 0.
  const bool valid = object_address(skater);
  std::string extra;
  if (valid) {
    for (std::uint32_t offset : settings.skater_offsets) append_format(extra, " w %x=%d", offset, shown(skater + offset));
  }
  for (std::uint32_t address : settings.guest_words) append_format(extra, " g %x=%d", address, shown(address));
  // Looked up on each call, unlike the offsets and words that the settings record holds.
  const auto types = platform::get_env("PN_DELIVERY_OBJECTS");
  if (types && !types->empty()) append_objects(extra, parse_hex_list(*types));

  std::string line;
  append_format(line, "delivery %u: %s in %s [poll %u, sim %u, skater %d %d %d state %d vy %d ay %d", delivery, caller,
          native != nullptr ? native : "-", polls, tick, valid ? shown(skater + kSkaterX) : 0,
          valid ? shown(skater + kSkaterY) : 0, valid ? shown(skater + kSkaterZ) : 0,
          valid ? shown(skater + kSkaterState) : -1, valid ? shown(skater + kSkaterVy) : 0,
          valid ? shown(skater + kSkaterAy) : 0);
  // The extra fields were collected first and are joined here, so they land inside the bracket.
  return line + extra + "]\n";
}

}  // namespace plankrun::kitdll
