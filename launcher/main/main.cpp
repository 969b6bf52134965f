// The launcher's entry: the launcher with its screens.

#include "launcher/main/launcher_main.h"
#include "launcher/screens/install_screens.h"

int main(int argc, char** argv) { return bowlside2::run_launcher(argc, argv, bowlside2::install_screens); }
