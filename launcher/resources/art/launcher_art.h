#pragma once
// The launcher's own art, drawn from a few shapes: a bowl's curve with a deck
// riding in it. The icon puts it on a rounded tile; the logo stands alone on
// a transparent ground.

#include "shared/texture/png.h"

namespace bowlside2::art {

// A square icon image of `size` pixels a side.
png::Image draw_icon(int size);

// The logo, `size` pixels a side, transparent around the picture.
png::Image draw_logo(int size);

}  // namespace bowlside2::art
