#pragma once
// The input log: when PLANKRUN_INPUT_LOG names a file, one line per input
// event the pump sees, appended to it: seconds since the first line (as
// "%8.3f"), the number of the input poll, then the message. Off when the
// variable is unset or the file cannot be opened (decided on first use).

#include <cstdint>

namespace plankrun::video {

// The poll number that the following lines carry.
void pn_hal_sdl_log_poll(std::uint32_t poll);

// Appends one line (printf-style) and flushes it.
[[gnu::format(printf, 1, 2)]] void input_log(const char* format, ...);

}  // namespace plankrun::video
