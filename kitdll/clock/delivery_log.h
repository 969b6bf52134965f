#pragma once
// The delivery log: one line for each chosen delivery of the frame clock,
// with the skater's position and state and the guest words asked for.
//
// PN_DELIVERY_LOG: "N" logs delivery N, "A:B" deliveries A to B; unset or
// empty logs nothing. PN_DELIVERY_WORDS (hex skater offsets) and
// PN_DELIVERY_GWORDS (hex guest addresses) are comma lists read once;
// PN_DELIVERY_OBJECTS (hex object types, 0 matches all), PN_DELIVERY_LIST
// (hex guest address of the list's first-object word, default 56af40) and
// PN_DELIVERY_OBJ_OFFSET (hex, default 8) are read on every logged delivery.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plankrun::kitdll {

// Hex numbers separated by single commas, up to the first other character.
std::vector<std::uint32_t> parse_hex_list(std::string_view text);

struct DeliveryLogSettings {
  std::uint32_t first = 0;  // deliveries first..last are logged; deliveries count from 1
  std::uint32_t last = 0;
  std::vector<std::uint32_t> skater_offsets;
  std::vector<std::uint32_t> guest_words;

  static DeliveryLogSettings from_environment();
  bool logs(std::uint32_t delivery) const { return first != 0 && delivery >= first && delivery <= last; }
};

// The line for one delivery, its line feed included. `native` is the running
// native's name (null: none); `tick` the simulation tick before the delivery.
std::string delivery_line(const DeliveryLogSettings& settings, std::uint32_t delivery, const char* caller,
                          const char* native, std::uint32_t polls, std::uint32_t tick);

}  // namespace plankrun::kitdll
