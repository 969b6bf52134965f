// Calls the Game_FrameTick seam up to 100 times, printing "tick <n>" after
// each, so that the frame limit and the dump, which end the process, can be
// checked from outside. Arguments "dump <path> <ticks>" make a dump request of
// the eight bytes at 0x6A0000 ("ABCDEFGH"); "dump-unmapped <path> <ticks>" asks
// for bytes that are not committed.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kitdll/clock/frame_clock.h"
#include "kitdll/seams/seam_dispatch.h"
#include "tests/kitdll/arena_fixture.h"

extern "C" void pn_standalone_set_dump(const char* path, std::uint32_t ticks, std::uint32_t address,
                                       std::uint32_t bytes);

int main(int argc, char** argv) {
  using namespace plankrun;
  testing::commit_guest(0x00560000, 0x10000);
  testing::commit_guest(0x006A0000, 0x1000);
  testing::poke_word(0x56E31C, 77);  // the simulation tick; the timer word stays 0
  testing::poke_text(0x6A0000, "ABCDEFGH");
  if (argc == 4 && std::strcmp(argv[1], "dump") == 0) {
    pn_standalone_set_dump(argv[2], static_cast<std::uint32_t>(std::atoi(argv[3])), 0x6A0000, 8);
  } else if (argc == 4 && std::strcmp(argv[1], "dump-unmapped") == 0) {
    pn_standalone_set_dump(argv[2], static_cast<std::uint32_t>(std::atoi(argv[3])), 0x7000000, 8);
  } else if (argc == 2 && std::strcmp(argv[1], "dump-null") == 0) {
    pn_standalone_set_dump(nullptr, 1, 0x6A0000, 8);
  }
  kitdll::connect_frame_clock();
  for (int i = 1; i <= 100; ++i) {
    std::uint32_t tick = 0;
    kitdll::call_seam(0x4F7CE0, {}, "", tick);
    std::printf("tick %d: %u\n", i, tick);
  }
  return 1;
}
