#pragma once
// An audio table that writes every call down: sounds and voices get ids from
// 1 up, in order of creation, and each call is one line of `calls`, e.g.
// "create 32000 2 16 8", "play 1 -10000 0 0 1", "update 1 -2000 0 0 1",
// "pause 1 1", "stop 1". A refusal switch makes sound or voice creation
// answer 0.

#include <cstdint>
#include <string>
#include <vector>

#include "shared/hal/pn_hal.h"

namespace plankrun::testing {

struct RecordingAudio {
  static inline std::vector<std::string> calls;
  static inline std::uint32_t sounds = 0;
  static inline std::uint32_t voices = 0;
  static inline bool refuse_sounds = false;
  static inline bool refuse_voices = false;

  // Clears the log, the counters and the refusals.
  static void reset();
  // The table; every entry is set.
  static const PnHalAudio& table();
};

}  // namespace plankrun::testing
