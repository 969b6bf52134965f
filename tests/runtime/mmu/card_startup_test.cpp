// The memory card's start-up and shut-down by retail address: the console
// library's card stubs, in order.

#include <string>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Names = std::vector<std::string>;

class CardStartup : public KitsArena {};

TEST_F(CardStartup, StartAndStopCallTheCardStubsInOrder) {
  call(0x47A060);
  EXPECT_EQ(call_names(), (Names{"engine_004e8c90", "engine_004e8cb0"}));
  EXPECT_EQ(args_of("engine_004e8c90"), (std::vector<std::vector<std::uint32_t>>{{1}}));
  EXPECT_EQ(args_of("engine_004e8cb0"), (std::vector<std::vector<std::uint32_t>>{{}}));

  a.host.seen.clear();
  call(0x47A080);
  EXPECT_EQ(call_names(), (Names{"engine_004e8cc0", "engine_004e8ca0"}));
  EXPECT_EQ(args_of("engine_004e8cc0"), (std::vector<std::vector<std::uint32_t>>{{}}));
}

}  // namespace
}  // namespace plankrun::testing
