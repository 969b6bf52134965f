/*
 * Checks the shared-memory pump counter from both ends, with one process playing the creating side
 * and the opening side.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/process.h"
#include "platform/shared_memory.h"
#include "shared/heartbeat/heartbeat.h"

namespace plankrun::heartbeat {
namespace {

TEST(Heartbeat, NameAndCounterLayout) {
  EXPECT_EQ(heartbeat_name(4711), "PlankRunHeartbeat-4711");
  // This id is above the signed 32-bit maximum, so it must be printed as unsigned.
  EXPECT_EQ(heartbeat_name(4000000000u), "PlankRunHeartbeat-4000000000");
  const std::string name = heartbeat_name(platform::current_process_id());

  // The block has to be created before the other side can open it by name.
  platform::SharedMemory runner_side = platform::SharedMemory::create(name, kSize);
  ASSERT_TRUE(runner_side.valid());
  platform::SharedMemory game_side = platform::SharedMemory::open(name, kSize);
  ASSERT_TRUE(game_side.valid());
  for (int i = 0; i < 3; ++i) raise_pump_count(game_side.data());
  EXPECT_EQ(read_pump_count(runner_side.data()), 3u);
  const unsigned char expected[8] = {3, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(runner_side.data(), expected, 8), 0) << "little-endian counter, then four zero bytes";
}

}  // namespace
}  // namespace plankrun::heartbeat
