#pragma once
// The trick set check's trick data, from the trick database over a copy of
// the loaded trick file.

#include <cstdint>
#include <vector>

#include "kitdll/options/trick_set_check.h"

namespace plankrun::kitdll {

// The source key of every trick record and the two combination tables;
// throws the database's fault when the image is malformed.
TrickData trick_data_of(const std::vector<std::uint8_t>& image);

}  // namespace plankrun::kitdll
