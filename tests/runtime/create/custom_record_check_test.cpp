// The custom-skater record check, with and without a texture-set table.

#include <gtest/gtest.h>

#include <vector>

#include "runtime/create/custom_record_check.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

// Runs the usability check on one guest record, rebuilt as valid for each case and then spoiled by
// a few bytes. Passing manager 0 leaves out the set lookup; the other conditions still hold.
constexpr std::uint32_t kRecord = 0x00600000;
constexpr std::uint32_t kManager = 0x00610000;

TEST(CustomRecordCheck, EachConditionRefusesARecord) {
  MathArena a;
  // A table of the sets 0..6 except 4, with ids out of index order.
  a.put<std::int32_t>(kManager + 26116, 6);
  // Set 6 sits at index 0, so a check that took ids for indexes would fail here.
  const int ids[] = {6, 0, 1, 2, 3, 5};
  for (int i = 0; i < 6; ++i) a.put<std::int32_t>(kManager + 4 + 68 * i, ids[i]);

  struct Case {
    const char* what;
    std::uint32_t offset;
    std::vector<std::uint8_t> bytes;
    std::uint32_t manager;
    bool usable;
  };
  // A 16-byte text field must keep room for its terminator, so 16 characters are too many. Stat
  // profiles run from 0 to 2 and colour presets end at 35.
  const Case cases[] = {
      {"a usable record", 0, {}, 0, true},
      {"a name of 16 characters", 0, std::vector<std::uint8_t>(16, 'x'), 0, false},
      {"a home town of 16 characters", 16, std::vector<std::uint8_t>(16, 'y'), 0, false},
      {"stat profile 2", 36, {2}, 0, true},
      {"stat profile 3", 36, {3}, 0, false},
      {"stat profile -1", 36, {0xFF}, 0, false},
      {"colour preset 35", 42, {35}, 0, true},
      {"colour preset 36", 39, {36}, 0, false},
      {"every set in the table", 100, {6, 0, 0, 0, 5, 0, 0, 0}, kManager, true},
      {"set 4 is not in the table", 100 + 4 * 6, {4}, kManager, false},
      {"set 4 unchecked without a table", 100 + 4 * 6, {4}, 0, true},
      {"set -1 is not in the table", 100 + 4 * 3, {0xFF, 0xFF, 0xFF, 0xFF}, kManager, false},
  };
  for (const Case& c : cases) {
    // The order matters: clear the last case's bytes, lay the valid base, then overwrite it.
    a.memory.write(kRecord, std::vector<std::uint8_t>(128, 0));
    a.put_text(kRecord, "Skater A");
    a.put_text(kRecord + 16, "Town");
    a.put<std::uint8_t>(kRecord + 36, 1);
    a.memory.write(kRecord + c.offset, c.bytes);
    EXPECT_EQ(runtime::create::custom_record_usable(a.memory, kRecord, c.manager), c.usable) << c.what;
  }
}

}  // namespace
}  // namespace plankrun::testing
