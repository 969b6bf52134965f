/*
 * Starts the boot: a flag goes up, the static initializers run, then the start-up steps, whose
 * result is returned; the seams read the flag through a host link.
 */
#include "kitdll/boot/standalone_boot.h"

#include "kitdll/boot/static_initializers.h"
#include "kitdll/seams/host_links.h"

namespace plankrun::kitdll {

namespace {

bool g_booting = false;

}  // namespace

std::uint32_t standalone_boot() {
  g_booting = true;
  boot::run_static_initializers();
  return boot::run_startup_steps();
}

bool standalone_booting() { return g_booting; }

void connect_boot() {
  // Starts from the links already in place, so this changes the booting entry alone.
  HostLinks links = host_links();
  links.booting = &standalone_booting;
  connect_host_links(links);
}

}  // namespace plankrun::kitdll
