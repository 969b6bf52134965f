// The two diagnostics of the Game_FrameTick seam that end the process with
// exit code 0: the frame limit and the one-time guest dump.

#include <cstdio>
#include <cstdlib>

#include "kitdll/arena/guest_arena.h"
#include "kitdll/clock/clock_words.h"
#include "kitdll/clock/frame_clock.h"
#include "kitdll/seams/host_links.h"
#include "platform/environment.h"

namespace plankrun::kitdll {

namespace {

std::uint32_t frame_limit_setting() {
  const std::string value = platform::get_env_or("PN_SPIKE_FRAMES", "");
  return static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 10));
}

[[noreturn]] void end_process() {
  std::fflush(stdout);
  std::exit(0);
}

}  // namespace

void FrameClock::check_frame_limit() {
  if (!frame_limit_) frame_limit_ = frame_limit_setting();
  if (*frame_limit_ == 0 || ++frames_ <= *frame_limit_) return;
  const auto polls = host_links().input_polls;
  std::printf("frame limit: %u frames of Game_FrameTick, sim tick %u, %u input polls\n", *frame_limit_,
              clock_words::simulation_tick(), polls != nullptr ? polls() : 0);
  end_process();
}

// Only committed guest memory is written; a range that is not is reported
// and nothing of it is written.
void FrameClock::check_dump() {
  if (dump_.path.empty() || ++dump_.counted != dump_.ticks) return;
  const std::byte* bytes = arena::host_range(dump_.address, dump_.bytes, false);
  if (bytes == nullptr) {
    std::fprintf(stderr, "dump: %u bytes from %08x are not all committed guest memory; nothing written\n",
                 dump_.bytes, dump_.address);
  } else if (std::FILE* file = std::fopen(dump_.path.c_str(), "wb")) {
    std::fwrite(bytes, 1, dump_.bytes, file);
    std::fclose(file);
  }
  std::printf("dump: %u bytes from %08x after %u ticks to %s\n", dump_.bytes, dump_.address, dump_.ticks,
              dump_.path.c_str());
  end_process();
}

}  // namespace plankrun::kitdll
