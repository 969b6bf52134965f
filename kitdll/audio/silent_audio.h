#pragma once
// The host layer's own audio table, "silent": it plays nothing but keeps
// time on the game's clock (standalone_clock_micros, virtual or real), so that
// voices end when their sound would have ended and positions advance as with
// real sound. Streams accept everything and hold nothing. Game thread only.
//
// Ids start at 1; 0 never names a sound or voice. An id the table never
// handed out is ignored (answered with 0).

#include "shared/hal/pn_hal.h"

namespace plankrun::kitdll {

extern const PnHalAudio kSilent;

}  // namespace plankrun::kitdll
