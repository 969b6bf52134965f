#pragma once
// The maths precision flags that every entry thunk refreshes from its caller's
// x87 control word: seven maths kits of the aggregate follow the caller; every
// other maths kit keeps the value it was built with.

#include "kitdll/kits/kits.h"

namespace plankrun::kitdll {

// Sets `flag` (1: round to double, 0: to float) as the precision of the
// seven maths kits that follow the caller (Kits::caller_precision_word): the
// skater kit's first, the geometry kit member's, the maths kit member, the
// core kit member's, and those of the geometry kits embedded in the bit,
// custom-model and render kits. One store, answering as a store into each.
inline void follow_caller_precision(Kits& kits, int flag) { kits.caller_precision_word.set(flag); }

// The bit display always rounds to float: both maths kits inside the bit kit.
inline void round_bit_display_to_float(Kits& kits) {
  kits.bit_kit.core.math.precision = 0;
  kits.bit_kit.geometry.math.precision = 0;
}

}  // namespace plankrun::kitdll
