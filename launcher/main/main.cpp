// The launcher's entry.

#include "launcher/main/launcher_main.h"

int main(int argc, char** argv) { return bowlside2::run_launcher(argc, argv); }
