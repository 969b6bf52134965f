#pragma once
// The retail assertion points of the skater kit: before a retail assertion
// the line number and the source file are written where the game's
// assertion report reads them.

#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::skaterkit {

inline constexpr std::uint32_t kAssertionLine = 0x568638;  // u32
inline constexpr std::uint32_t kAssertionFile = 0x56881C;  // text
inline const std::string kPhysicsFile = "physics.cpp";

inline void stamp_assertion(pcplatform::PcKit& bridge, std::uint32_t line, const std::string& file) {
  core::views::set_global_word(bridge.memory, kAssertionLine, line);
  bridge.set_string(kAssertionFile, file);
}

// Stamps the point and reports the assertion text when `holds` is false.
inline void assertion_point(pcplatform::PcKit& bridge, std::uint32_t line, const std::string& file, bool holds,
                            std::uint32_t text) {
  stamp_assertion(bridge, line, file);
  if (!holds) bridge.services.assert_failed(text);
}

}  // namespace plankrun::runtime::skaterkit
