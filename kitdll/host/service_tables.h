#pragma once
// The tables that turn a service name of the kits into a retail address:
// services reached through the object's virtual table, the live calls (with
// their calling convention, for a host that calls retail code itself) and
// the plain services. Each is searched in table order; the first row with
// the name counts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plankrun::kitdll {

// A method reached through the virtual table of the object in the first word.
struct VirtualService {
  const char* name;
  std::uint32_t slot;  // index of the 32-bit entry in the virtual table
};

struct LiveCall {
  const char* name;
  std::uint32_t address;       // the retail function
  std::uint8_t code;           // calling-convention code: 0, 1 or 2
  std::uint8_t stack_words;    // stack words the retail function takes
  std::uint8_t prepend_count;  // words put before the caller's words
  std::uint32_t prepend_value; // the value of each of them
  bool variadic;               // the first word is a format text in guest memory
};

struct ServiceAddress {
  const char* name;
  std::uint32_t address;
};

inline constexpr std::size_t kVirtualServiceCount = 22;
inline constexpr std::size_t kLiveCallCount = 455;
inline constexpr std::size_t kServiceCount = 74;

extern const std::array<VirtualService, kVirtualServiceCount> kVirtualServices;
extern const std::array<LiveCall, kLiveCallCount> kLiveCalls;
extern const std::array<ServiceAddress, kServiceCount> kServices;

// The first row of that name, or null.
const VirtualService* find_virtual_service(std::string_view name);
const LiveCall* find_live_call(std::string_view name);
const ServiceAddress* find_service(std::string_view name);

// The words a text service adds to the caller's: the placed text's address for
// "font_text_extent" and "font_text_width" given one word, that address and a 0
// for "font_draw" given three; 0 for every other call.
std::size_t text_service_added_words(std::string_view name, std::size_t count);

}  // namespace plankrun::kitdll
