// The watch settings and lines of the resolver's watch log.

#include <gtest/gtest.h>

#include "kitdll/input/input_polls.h"
#include "kitdll/resolver/watch_log.h"
#include "kitdll/seams/host_links.h"
#include "tests/kitdll/attached_library.h"

namespace plankrun::kitdll {
namespace {

// Entries are trimmed and may carry a 0x prefix. An entry that isn't entirely hexadecimal, or is
// too long for 32 bits such as the eleven-digit one, is dropped without spoiling its neighbours.
TEST(WatchLog, TheListTakesHexadecimalAddressesAndSkipsTheRest) {
  EXPECT_EQ(parse_watch_list("46a3a0,0x4E86F0, 413f70 "), (std::vector<std::uint32_t>{0x46A3A0, 0x4E86F0, 0x413F70}));
  EXPECT_EQ(parse_watch_list("main,,46a3a0,12345678901,-5,4g"), (std::vector<std::uint32_t>{0x46A3A0}));
  EXPECT_TRUE(parse_watch_list("").empty());
}

// Both numbers are hexadecimal, so "0:c" asks for 12 bytes; without a count it is 64. A colon with
// nothing after it refuses the whole setting.
TEST(WatchLog, TheDumpTakesAnOffsetAndAnOptionalCount) {
  const auto plain = parse_watch_dump("10");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->offset, 0x10u);
  EXPECT_EQ(plain->count, 64u);
  const auto counted = parse_watch_dump("0:c");
  ASSERT_TRUE(counted);
  EXPECT_EQ(counted->offset, 0u);
  EXPECT_EQ(counted->count, 12u);
  EXPECT_FALSE(parse_watch_dump(""));
  EXPECT_FALSE(parse_watch_dump("x"));
  EXPECT_FALSE(parse_watch_dump("10:"));
}

TEST(WatchLog, LinesShowTheWordsAndThePollCount) {
  EXPECT_EQ(watch_line(0x46A3A0, {1, 0xABCDEF}, 7), "watch: 0046a3a0(00000001, 00abcdef) [poll 7]");
  EXPECT_EQ(watch_line(0x401240, {}, 0), "watch: 00401240() [poll 0]");
}

// The count is read through the host links, so the empty links connected at the end keep 41 from
// reaching later tests.
TEST(WatchLog, ThePollCountComesFromThePlatformInput) {
  EXPECT_EQ(platform_input_polls(), 0u);  // nothing connected: nothing has polled
  HostLinks links;
  links.input_polls = [] { return std::uint32_t{41}; };
  connect_host_links(links);
  EXPECT_EQ(platform_input_polls(), 41u);
  connect_host_links({});
}

// The count is in bytes: 12 bytes from 0x20000FF8 are three words, and the last starts at
// 0x20001000, where nothing is committed.
TEST(WatchLog, TheDumpReadsCheckedWords) {
  testing::attach_library();
  testing::commit_guest(0x20000000, 0x1000);
  testing::poke_word(0x20000FF8, 0x11223344);
  testing::poke_word(0x20000FFC, 0x55667788);
  // The third word lies past the committed page.
  EXPECT_EQ(dump_line(0x4E86F0, 0x20000FF0, WatchDump{8, 12}, 3),
            "dump: 004e86f0 +00000008: 11223344 55667788 ???????? [poll 3]");
}

}  // namespace
}  // namespace plankrun::kitdll
