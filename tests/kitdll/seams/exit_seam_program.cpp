// Registers exit functions through the atexit seam and ends through the exit
// seam; every call back into "retail code" and each record shut-down is
// printed, so the order can be checked from outside. The call-back for
// 0x401250 registers 0x401260, which must run next. 0x40B5A0 (registered
// twice) reaches neither a native nor a seam and is skipped.

#include <cstdio>

#include "kitdll/seams/host_links.h"
#include "kitdll/seams/seam_callback.h"
#include "kitdll/seams/seam_dispatch.h"

namespace {

using namespace plankrun::kitdll;

std::uint32_t call(std::uint32_t address, const std::vector<std::uint32_t>&) {
  std::printf("call %08x\n", address);
  if (address == 0x401250) {
    std::uint32_t result = 0;
    call_seam(0x500260, {0x401260}, "", result);
  }
  return 0;
}

void atexit_of(std::uint32_t function) {
  std::uint32_t result = 0;
  call_seam(0x500260, {function}, "", result);
  std::printf("atexit %x -> %x\n", function, result);
}

}  // namespace

int main() {
  set_seam_call(&call);
  HostLinks links;
  links.scores_shutdown = [] { std::printf("scores shut down\n"); };
  links.stats_shutdown = [] { std::printf("stats shut down\n"); };
  connect_host_links(links);

  atexit_of(0);
  atexit_of(0x40B5A0);
  atexit_of(0x401250);
  atexit_of(0x4DAB80);  // a seam
  atexit_of(0x40B5A0);
  atexit_of(0x401240);
  std::uint32_t result = 0;
  call_seam(0x501439, {7}, "", result);
  std::printf("exit seam returned\n");
  return 1;
}
