#pragma once
// The texts and pairs of a launch that Play derives from its settings copy.

#include <cstdint>
#include <string>

#include "launcher/core/settings.h"
#include "shared/process/launcher_environment.h"

namespace bowlside2 {

// What the Quick Start drew, for the shuffles that are on, joined with ", ":
// level, skater (with its style when it has two or more), time of day,
// weather. Empty when no shuffle is on.
std::string shuffle_text(const Settings& drawn);

// "The game stopped unexpectedly (0x<code as eight upper-case hex digits>).
// See System > Open logs."
std::string game_stopped_text(std::int32_t exit_code);

// A non-empty `value` replaces the value of every PN_TEXTURE_PACK pair.
void replace_texture_pack(EnvironmentPairs& environment, const std::string& value);

}  // namespace bowlside2
