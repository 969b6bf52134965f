// The export through which the host program calls any retail address. It
// never returns an error: a failed call ends the process through the fatal
// path, named after the address.

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "kitdll/export.h"
#include "kitdll/fatal/fatal.h"
#include "kitdll/resolver/resolver.h"

namespace {

namespace kitdll = plankrun::kitdll;

// Any call, its faults turned into the fatal stop.
std::uint32_t call_or_stop(std::uint32_t address, const std::uint32_t* words, std::uint32_t count) {
  try {
    if (words == nullptr && count != 0) {
      throw std::invalid_argument(std::to_string(count) + " argument words were given without their address");
    }
    return kitdll::resolve_and_call_words(address, words, count, kitdll::CallWhat::origin(kitdll::CallWhat::kProgram));
  } catch (const std::exception& error) {
    kitdll::fatal("0x" + kitdll::hex_address(address), error.what());
  } catch (...) {
    kitdll::fatal("0x" + kitdll::hex_address(address), "unknown exception");
  }
}

}  // namespace

PN_EXPORT std::uint32_t pn_standalone_call(std::uint32_t address, const std::uint32_t* words, std::uint32_t count) {
  // The common call, which cannot fail, goes without the handlers' frame.
  return kitdll::call_unwatched_or(address, words, count, &call_or_stop);
}
