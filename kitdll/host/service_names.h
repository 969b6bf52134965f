#pragma once
// The service names that carry a retail address: "engine_%08x" for a call by
// address and "vcall_%08x" for a virtual call, as the kits make them.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/bridge/address_names.h"

namespace plankrun::kitdll {

inline constexpr std::string_view kEnginePrefix = runtime::kEngineNamePrefix;
inline constexpr std::string_view kVcallPrefix = runtime::kVcallNamePrefix;

// The address of "<prefix><eight hex digits>", or nothing: both hosts read a
// name the same way, so a name one of them calls the other never refuses.
inline std::optional<std::uint32_t> address_after(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + 8 || !name.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  std::uint32_t address = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), address, 16);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return address;
}

}  // namespace plankrun::kitdll
