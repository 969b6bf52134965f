#pragma once
// The fresh random choices of a Quick Start: level, skater and look, time of
// day and weather, each drawn only when its shuffle switch is on. The seed
// comes from the caller, so that a launch can combine a system random value
// with a tick count and a test can fix it.

#include <cstdint>

#include "launcher/core/settings.h"

namespace bowlside2 {

// Draws the values that the settings ask to shuffle (ShuffleLevel,
// ShuffleSkater, ShuffleTimeOfDay, ShuffleWeather) and stores them in
// QuickLevel, QuickSkater with QuickLook, TimeOfDay and Weather. A speed-run
// Quick Start only draws levels that have a speed run; custom skater slots
// are never drawn. Nothing else changes.
void shuffle_quick_start(Settings& settings, std::uint32_t seed);

}  // namespace bowlside2
