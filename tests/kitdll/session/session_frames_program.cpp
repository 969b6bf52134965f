// Runs Game_FrameTick up to 100 times with the platform seams connected as
// the library connects them, printing "tick <n>" after each, so that the
// session trace's stop and the window close, which end the process, can be
// checked from outside. Argument "close <n>": a window table whose pump
// reports a close request at the n-th pump.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kitdll/clock/frame_clock.h"
#include "kitdll/input/standalone_platform.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/seams/seam_callback.h"
#include "kitdll/seams/seam_dispatch.h"
#include "kitdll/session/block_hash.h"
#include "kitdll/session/standalone_session.h"
#include "shared/hal/pn_hal.h"
#include "tests/kitdll/arena_fixture.h"

extern "C" void pn_standalone_set_platform(const PnHalInput* input, const PnHalWindow* window, std::int32_t realtime);

namespace {

int g_close_at = 0;
int g_pumps = 0;

std::uint32_t pump(PnHalWindowEvent* out, std::uint32_t capacity) {
  if (++g_pumps != g_close_at || capacity == 0) return 0;
  out[0] = {PN_WINDOW_EVENT_CLOSE, 0, 0};
  return 1;
}

const PnHalWindow kWindow = {"program", nullptr, nullptr, nullptr, &pump, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace

int main(int argc, char** argv) {
  using namespace plankrun;
  testing::commit_guest(kitdll::kTracedStart, kitdll::kTracedBytes);
  testing::commit_guest(0x6A0000, 0x8000);
  testing::poke_word(0x6A05A0, 1);   // a retail timer is set: every tick is delivered
  testing::poke_word(0x6A05A4, 16);
  kitdll::set_seam_call([](std::uint32_t, const std::vector<std::uint32_t>&) { return 0u; });
  kitdll::connect_frame_clock();
  kitdll::connect_platform();
  kitdll::connect_session();
  kitdll::HostLinks links = kitdll::host_links();
  links.scores_shutdown = [] { std::printf("scores shut down\n"); };
  links.stats_shutdown = [] { std::printf("stats shut down\n"); };
  kitdll::connect_host_links(links);
  if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
    g_close_at = std::atoi(argv[2]);
    pn_standalone_set_platform(nullptr, &kWindow, 0);
  }
  for (int i = 1; i <= 100; ++i) {
    std::uint32_t tick = 0;
    kitdll::call_seam(0x4F7CE0, {}, "", tick);
    std::printf("tick %d\n", i);
  }
  return 1;
}
