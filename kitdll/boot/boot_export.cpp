// The boot's C export. An exception must not cross the library boundary:
// one that escapes the boot ends the process through the fatal path (229).

#include <exception>

#include "kitdll/boot/standalone_boot.h"
#include "kitdll/export.h"
#include "kitdll/fatal/fatal.h"

PN_EXPORT std::uint32_t pn_standalone_boot() {
  using namespace plankrun::kitdll;
  try {
    return standalone_boot();
  } catch (const std::exception& error) {
    fatal("standalone_boot", error.what());
  } catch (...) {
    fatal("standalone_boot", "unknown exception");
  }
}
