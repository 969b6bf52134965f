// The launcher's entry: finds the installation from the program's own folder
// and hands the command line to the texture modes. The window is not part of
// this build yet.

#include <cstdio>

#include "launcher/texture/job/upscale_command.h"
#include "shared/layout/layout.h"
#include "shared/process/program_paths.h"

int main(int argc, char** argv) {
  const plankrun::layout::Layout layout = plankrun::layout::from_program_directory(bowlside2::executable_directory());
  int exit_code = 0;
  if (bowlside2::upscale_command(layout, argc, argv, exit_code)) return exit_code;
  std::fputs(
      "Bowlside2: the launcher window is not built yet; the texture modes are --download-upscaler, "
      "--texture-census and --upscale-textures\n",
      stderr);
  return 1;
}
