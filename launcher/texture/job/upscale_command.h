#pragma once
// The launcher's texture work from a console: "--download-upscaler" and
// "--texture-census" run those steps of the upscale job (the census for
// "--game FOLDER" when given), "--upscale-textures" runs the upscale pass
// with options of the command line.

#include "shared/layout/layout.h"

namespace bowlside2 {

// True when the command line asked for a texture mode, which then ran with
// `exit_code` set: 0 success, 1 failure, 2 a command line the upscale mode
// does not accept (the usage is printed). False, doing nothing, otherwise.
bool upscale_command(const plankrun::layout::Layout& layout, int argc, const char* const* argv, int& exit_code);

}  // namespace bowlside2
