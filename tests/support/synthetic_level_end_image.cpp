// The end of a synthetic level run: the data words in the installation's
// static image.

#include "tests/support/synthetic_level_end_image.h"

namespace plankrun::testing {

namespace {

// The loading screen of a single-session load: the same picture and fonts
// as free skate's, its own caption list (a title line, then the empty text
// that ends the list) and the mode's log line.
void single_session_loading(GuestImage& image) {
  image.words(0x52E1E8, {image.pooled_text("SYNTHETIC SESSION"), image.pooled_text("")});
  image.text(0x52E120, "load: single session\n");
}

}  // namespace

void synthetic_level_end_words(GuestImage& image) { single_session_loading(image); }

}  // namespace plankrun::testing
