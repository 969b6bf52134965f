#pragma once
// Reset to defaults for the whole launcher: the settings it installs, the
// test that disables the button when nothing would change, and the reset.

#include "launcher/core/settings.h"

namespace bowlside2 {

class App;

// `reset_settings` for the App's settings and its upscaled pack's readiness.
Settings settings_reset_to_defaults(App& app);

// Whether a reset would change nothing: the settings' text equals the reset
// settings' text and, while the key tables are loaded, the bindings are the
// game's defaults.
bool settings_at_defaults(App& app);

// Installs the reset settings and, with the key tables, the default
// bindings; refreshes the display modes and clears the status. The
// automatic save writes the result.
void apply_settings_reset(App& app);

}  // namespace bowlside2
