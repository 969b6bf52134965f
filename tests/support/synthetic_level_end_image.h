#pragma once
// The retail data words the end of a synthetic level run reads: a single
// session's loading, its clock and end-of-run screens, the pause menu's quit
// and the front end the run goes back to.

#include "tests/support/guest_image.h"

namespace plankrun::testing {

void synthetic_level_end_words(GuestImage& image);

}  // namespace plankrun::testing
