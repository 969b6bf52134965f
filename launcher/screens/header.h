#pragma once
// The root window with its centred column and the header row.

namespace bowlside2 {

class App;

// Opens the root window and the column, then draws the header.
void begin_root(App& app);
void end_root(App& app);
void header_row(App& app);

}  // namespace bowlside2
