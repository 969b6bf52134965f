// The exports through which the game process and its tools read the
// standalone surface store: one surface's pixels or texels, and the list of
// surfaces. A failure answers false or 0.

#include <cstdint>
#include <exception>
#include <string>

#include "kitdll/attach/library_state.h"
#include "kitdll/export.h"
#include "kitdll/surfaces/standalone_surfaces.h"

namespace {

namespace kitdll = plankrun::kitdll;

void report(const char* name, const char* what) {
  try {
    kitdll::host_log(std::string("kits: ") + name + ": " + what);
  } catch (...) {  // the export answers its failure value all the same
  }
}

bool surface_out(const char* name, std::uint32_t id, std::uint32_t* width, std::uint32_t* height,
                 std::uint32_t* third, std::uint8_t* pixels, std::uint32_t capacity, bool texels) {
  try {
    return kitdll::surfaces::copy_surface_out(kitdll::g_memory, id, width, height, third, pixels, capacity, texels);
  } catch (const std::exception& error) {
    report(name, error.what());
  } catch (...) {
    report(name, "unknown exception");
  }
  return false;
}

}  // namespace

PN_EXPORT bool pn_standalone_surface(std::uint32_t id, std::uint32_t* width, std::uint32_t* height,
                                     std::uint32_t* bytes_per_pixel, std::uint8_t* pixels, std::uint32_t capacity) {
  return surface_out("pn_standalone_surface", id, width, height, bytes_per_pixel, pixels, capacity, false);
}

PN_EXPORT bool pn_standalone_surface_texels(std::uint32_t id, std::uint32_t* width, std::uint32_t* height,
                                            std::uint32_t* format, std::uint8_t* texels, std::uint32_t capacity) {
  return surface_out("pn_standalone_surface_texels", id, width, height, format, texels, capacity, true);
}

PN_EXPORT std::uint32_t pn_standalone_surface_list(std::uint32_t* ids, std::uint32_t* counters,
                                                   std::uint32_t* capabilities, std::uint32_t count) {
  // Without all three arrays nothing is filled.
  if (ids == nullptr || counters == nullptr || capabilities == nullptr) count = 0;
  try {
    return kitdll::surfaces::list_surfaces(kitdll::g_memory, ids, counters, capabilities, count);
  } catch (const std::exception& error) {
    report("pn_standalone_surface_list", error.what());
  } catch (...) {
    report("pn_standalone_surface_list", "unknown exception");
  }
  return 0;
}
