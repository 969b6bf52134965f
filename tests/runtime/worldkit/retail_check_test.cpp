// The retail formatted check that every retail assertion reaches, by its
// retail address and through the host's "assert" service.

#include <string>
#include <vector>

#include "tests/runtime/worldkit/world_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

class RetailCheck : public WorldArena {};

TEST_F(RetailCheck, AFailedCheckFormatsItsMessageAndLogsTheRetailText) {
  a.put_text(0x530000, "bad node %d");
  struct Case {
    std::uint32_t condition;
    bool logs;
  };
  // Only the condition's low byte counts.
  for (const Case c : {Case{0, true}, Case{0x100, true}, Case{1, false}, Case{0x101, false}}) {
    a.host.seen.clear();
    call(0x4011E0, c.condition, 0x530000);
    if (!c.logs) {
      EXPECT_TRUE(a.host.seen.empty()) << c.condition;
      continue;
    }
    EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_00500132", {0x7FF01400, 0x200, 0x530000, 0x7FF01600},
                                                   "bad node %d"},
                                                  {"printf_log", {0x524198}, "bad node %d"}}))
        << c.condition;
  }
}

TEST_F(RetailCheck, WithoutAHostTheRetailLogTextIsLoggedAlone) {
  a.put_text(0x530000, "too many");
  replay();
  call(0x4011E0, 0, 0x530000);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_00500132", "printf_log"}));
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x524198}}));
}

}  // namespace
}  // namespace plankrun::testing
