// The session's lists and settings, including malformed values.

#include <gtest/gtest.h>

#include "kitdll/session/session_settings.h"
#include "tests/kitdll/environment_table.h"

namespace plankrun::kitdll {
namespace {

TEST(SessionSettings, ListsEndAtTheFirstItemWithoutItsSeparator) {
  // The fourth item has no '=', so parsing stops there and the well-formed fifth item is not read
  // either. Addresses are hexadecimal without a prefix, while values follow the C prefixes: 0x10
  // is 16, 010 is 8, and -1 wraps to 0xFFFFFFFF.
  const std::vector<SessionPoke> pokes = parse_pokes("3:6A0000=0x10,4:6a0004=-1,5:6a0008=010,6:6a000c,7:1=2");
  ASSERT_EQ(pokes.size(), 3u);
  EXPECT_EQ(pokes[0].poll, 3u);
  EXPECT_EQ(pokes[0].address, 0x6A0000u);
  EXPECT_EQ(pokes[0].value, 0x10u);
  EXPECT_EQ(pokes[1].value, 0xFFFFFFFFu);
  EXPECT_EQ(pokes[2].value, 8u) << "a leading 0 is octal";

  // The ';' is not the list separator. The item before it is kept, and nothing after it is read.
  const std::vector<SessionKey> keys = parse_keys("10:20:3,11:1c:1;12:1:1");
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].poll, 11u);
  EXPECT_EQ(keys[1].key, 0x1Cu);
  EXPECT_EQ(keys[1].held_polls, 1u);

  const std::vector<SessionMask> masks = parse_masks("533ffe:4,,600000:10");
  ASSERT_EQ(masks.size(), 1u) << "an empty item has no separator";
  EXPECT_EQ(masks[0].bytes, 4u);

  // Text behind a complete number does not spoil that number, but it ends the list, so the final 1
  // is lost.
  EXPECT_EQ(parse_watch_words("56a858,6A3F1C x,1"), (std::vector<std::uint32_t>{0x56A858, 0x6A3F1C}));
  EXPECT_EQ(parse_watch_words("10,,20"), (std::vector<std::uint32_t>{0x10})) << "an empty item ends the list";
  EXPECT_TRUE(parse_watch_words(" 10").empty());
  // These inputs only have to come back with a bounded result. Whether a half-read item is kept is
  // left open, hence at most one rather than an exact count.
  for (const char* text : {"", ",", ":", "=", "1:", "1:2=", "1:zz=3", "\xff\xfe"}) {
    EXPECT_LE(parse_pokes(text).size(), 1u) << text;
    EXPECT_LE(parse_keys(text).size(), 1u) << text;
    EXPECT_LE(parse_masks(text).size(), 1u) << text;
  }
}

TEST(SessionSettings, TraceSettingsAreReadOnlyWithATraceCount) {
  // The values differ from the defaults, so a setting read without a trace count would show: every
  // would no longer be 2, and normalise would be false.
  const testing::Variables trace_settings = {{"PLANKRUN_SESSION_EVERY", "0"}, {"PLANKRUN_SESSION_NORM", "0"},
                                             {"PLANKRUN_SESSION_DUMP", "5,9,12"}, {"PLANKRUN_SESSION_KEYS", "1:2:3"},
                                             {"PLANKRUN_LOG_DIR", "logs"}, {"PN_POKE_AT_POLL", "1:2=3"},
                                             {"PLANKRUN_SESSION_SKIP_MOVIES", "7"}};
  const SessionSettings off = read_session_settings(testing::table_environment(trace_settings));
  EXPECT_EQ(off.trace_count, 0u);
  // Skipping movies and poking work without a trace, so both are read even here. Any such number
  // as 7 turns the skip on, not just 1.
  EXPECT_TRUE(off.skip_movies);
  EXPECT_EQ(off.pokes.size(), 1u);
  EXPECT_EQ(off.every, 2u);
  EXPECT_TRUE(off.normalise);
  EXPECT_EQ(off.dump[0], kNoDump);
  EXPECT_TRUE(off.keys.empty());
  EXPECT_EQ(off.log_dir, "");

  testing::Variables on = trace_settings;
  on["PLANKRUN_SESSION_TRACE"] = "10";
  const SessionSettings traced = read_session_settings(testing::table_environment(on));
  EXPECT_EQ(traced.trace_count, 10u);
  EXPECT_EQ(traced.every, 1u) << "0 counts as 1";
  EXPECT_FALSE(traced.normalise);
  EXPECT_EQ(traced.dump[0], 5u);
  EXPECT_EQ(traced.dump[1], 9u);
  EXPECT_EQ(traced.keys.size(), 1u);
  EXPECT_EQ(traced.log_dir, "logs");

  // An empty value counts as absent and gives the fallback 7, while "12x" keeps its leading
  // digits.
  EXPECT_EQ(session_number(testing::table_environment({{"N", ""}}), "N", 7), 7u);
  EXPECT_EQ(session_number(testing::table_environment({{"N", "12x"}}), "N", 7), 12u);
}

}  // namespace
}  // namespace plankrun::kitdll
