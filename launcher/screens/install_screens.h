#pragma once
// Puts the launcher's screens into the App's frame hooks.

namespace bowlside2 {

class App;

// Fills every screen step of the frame and the crash card's reaction to a
// finished game.
void install_screens(App& app);

}  // namespace bowlside2
