/*
 * Resets settings and key bindings to their defaults and tells whether that would change anything;
 * the check and the reset share one function for the target settings, so they cannot disagree.
 */
#include "launcher/settings_page/reset_defaults.h"

#include "launcher/main/app.h"
#include "launcher/settings_page/settings_rules.h"

namespace bowlside2 {

Settings settings_reset_to_defaults(App& app) {
  const upscale_setup::SetupState& state = app.upscale_state();
  return reset_settings(app.settings, state.upscaled > 0 && state.stamped);
}

bool settings_at_defaults(App& app) {
  // Compares the settings as text, so only differences that show up in that text count.
  if (settings_text(app.settings) != settings_text(settings_reset_to_defaults(app))) return false;
  if (!app.retail_tables) return true;
  const Bindings& defaults = app.retail_tables->defaults;
  return app.bindings.keys == defaults.keys && app.bindings.pad == defaults.pad;
}

void apply_settings_reset(App& app) {
  app.settings = settings_reset_to_defaults(app);
  // Without the key tables there are no defaults to copy, so the bindings stay as they are.
  if (app.retail_tables) {
    app.bindings.keys = app.retail_tables->defaults.keys;
    app.bindings.pad = app.retail_tables->defaults.pad;
  }
  app.refresh_display_modes();
  app.status.clear();
  app.status_error = false;
}

}  // namespace bowlside2
