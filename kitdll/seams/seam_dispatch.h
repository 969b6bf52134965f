#pragma once
// The seam dispatcher: the resolver's step for a retail address that neither
// a session override nor a native answered.

#include <cstdint>
#include <string>

#include "kitdll/seams/seam_table.h"

namespace plankrun::kitdll {

// True when a seam family or the fixed table knows the address.
bool seam_implemented(std::uint32_t address);

// Offers the call to the seam families in their fixed order, then to the
// fixed seams; the first that knows the address stores its result and true is
// returned. False (result untouched) when none does. Faults of the seam pass on.
bool call_seam(std::uint32_t address, const SeamWords& words, const std::string& text, std::uint32_t& result);

}  // namespace plankrun::kitdll
