#pragma once
// Sizes the main screen's pages share.

namespace bowlside2 {

// The footer bar's height, which pages other than Home keep free below them.
float footer_height();

// True when Escape went down this frame (not a key repeat).
bool escape_pressed();

// True when any popup is open.
bool any_popup_open();

}  // namespace bowlside2
