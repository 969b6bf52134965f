#pragma once
// The scenario file (PN_SCENARIO): one setting a line, "#" starting a
// comment: level, skater, look, frames, sha256 (64 hexadecimal digits) and
// any number of "action mask first-frame frame-count" intervals.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kitdll/scenario/capture_buffer.h"

namespace plankrun::kitdll {

struct ScenarioSettings {
  std::uint32_t level = 0;
  std::int32_t skater = -1;
  std::int32_t look = -1;
  std::uint32_t frames = 0;
  std::array<std::uint8_t, 32> sha256{};
  std::vector<CaptureActionInterval> actions;
};

// The settings, or the reason the text is not a scenario.
struct ScenarioFile {
  ScenarioSettings settings;
  std::optional<std::string> error;
};
ScenarioFile parse_scenario(std::string_view text);

}  // namespace plankrun::kitdll
