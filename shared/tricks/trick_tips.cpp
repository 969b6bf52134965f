/*
 * Writes just the listed offsets and one byte; others, such as 208, survive.
 */
#include "shared/tricks/trick_tips.h"

namespace plankrun::runtime {

void trick_tips_reset(TrickTipState& state) {
  for (std::uint32_t offset : kResetWords) state.image.write_u32(offset, 0);
  state.image.write_u8(272, 1);
}

}  // namespace plankrun::runtime
