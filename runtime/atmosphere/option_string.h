#pragma once
// The atmosphere option string: comma-separated key=value items such as
// "hour=19.75,weather=rain,intensity=0.8". Keys and words are compared byte
// for byte; numbers are read in the C locale.

#include "runtime/atmosphere/atmosphere_state.h"

namespace plankrun::runtime::atmosphere {

// True when at least one item was accepted: then every field of the state is
// overwritten (unnamed fields at their defaults), the feature is enabled and
// the revision is 0. False, the state untouched, for a null or empty text or
// when nothing was accepted.
bool parse(const char* text, State& state);

}  // namespace plankrun::runtime::atmosphere
