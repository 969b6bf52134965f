// Boots an image whose initializer slots are empty with no resolver
// connected, so that the first call by retail address fails inside the
// boot's export, which must end the process through the fatal path.

#include <cstdint>
#include <cstring>

#include "tests/kitdll/arena_fixture.h"

extern "C" std::uint32_t pn_standalone_boot();

int main() {
  using namespace plankrun;
  testing::commit_guest(0x00510000, 0x60000);
  testing::commit_guest(0x029D6000, 0x5000);
  std::memset(testing::test_arena() + 0x524004, 0, 69 * 4);
  pn_standalone_boot();
  return 1;
}
