#pragma once
// The service names of calls by retail address: "engine_%08x" for a call,
// "vcall_%08x" for a virtual call, the address as eight lower-case
// hexadecimal digits. Built only where a name is kept or printed.

#include <cstdint>
#include <string>
#include <string_view>

namespace plankrun::runtime {

inline constexpr std::string_view kEngineNamePrefix = "engine_";
inline constexpr std::string_view kVcallNamePrefix = "vcall_";

// The prefix and the address as eight lower-case hexadecimal digits.
std::string address_service_name(std::string_view prefix, std::uint32_t address);

// "vcall_%08x" when `virtual_call`, else "engine_%08x".
inline std::string address_service_name(std::uint32_t address, bool virtual_call) {
  return address_service_name(virtual_call ? kVcallNamePrefix : kEngineNamePrefix, address);
}

}  // namespace plankrun::runtime
