#include "runtime/create/custom_record_check.h"

#include <algorithm>

namespace plankrun::runtime::create {

namespace {

constexpr std::uint32_t kName = 0, kHomeTown = 16, kNameBytes = 16;
constexpr std::uint32_t kStatProfile = 36;
constexpr std::int8_t kStatProfiles = 3;
constexpr std::uint32_t kColours = 39, kColourCount = 4;
constexpr std::uint8_t kColourPresets = 36;

}  // namespace

bool custom_record_usable(const flat_memory::RetailMemory& memory, std::uint32_t record) {
  const std::vector<std::uint8_t> bytes = memory.bytes(record, kCustomRecordBytes);
  const auto ends_within = [&](std::uint32_t field) {
    return std::find(bytes.begin() + field, bytes.begin() + field + kNameBytes, 0) != bytes.begin() + field + kNameBytes;
  };
  if (!ends_within(kName) || !ends_within(kHomeTown)) return false;
  const auto profile = static_cast<std::int8_t>(bytes[kStatProfile]);
  if (profile < 0 || profile >= kStatProfiles) return false;
  return std::all_of(bytes.begin() + kColours, bytes.begin() + kColours + kColourCount,
                     [](std::uint8_t colour) { return colour < kColourPresets; });
}

}  // namespace plankrun::runtime::create
