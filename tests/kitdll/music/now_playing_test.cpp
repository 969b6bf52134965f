// The now-playing message: when a pending announcement is shown, the guest
// blocks and message calls it makes, and what keeps it waiting or drops it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/kitdll/music/soundtrack_fixture.h"

namespace plankrun::testing {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;
using Call = std::pair<std::uint32_t, std::vector<std::uint32_t>>;

constexpr std::uint32_t kDeleteByText = 0x4736C0;
// Recorded with five words: the text's address, the steps' address, two zeros and a last word that
// differs between the two lines.
constexpr std::uint32_t kAddMessage = 0x4736F0;

class NowPlayingTest : public SoundtrackTest {
 protected:
  // Building a new soundtrack destroys the one before, so an older reference must not be used
  // after this. The wait counts from the value of polls at this call, so a test sets polls first.
  kitdll::Soundtrack& announced(const std::string& band, const std::string& title) {
    kitdll::Soundtrack& soundtrack = make({});
    soundtrack.level_running(true);
    soundtrack.announce(band, title);
    return soundtrack;
  }
};

// The expected waits fit 45 polls times the whole part of the rate divided by 30: 45 / 30 gives 1
// and so 45 polls, 120 / 30 gives 4 and so 180.
TEST_F(NowPlayingTest, WaitsLongerAtHigherFrameRates) {
  struct Case {
    std::int32_t frame_rate;
    std::uint32_t wait;
  };
  for (const Case& c : {Case{30, 45}, Case{45, 45}, Case{60, 90}, Case{120, 180}}) {
    polls = 1000;
    kitdll::Soundtrack& soundtrack = announced("Band", "Title");
    // One poll short of the wait, to pin the exact limit: at rate 30 the message still waits at
    // poll 1044 and shows at 1045.
    polls = 1000 + c.wait - 1;
    soundtrack.each_poll(c.frame_rate);
    EXPECT_TRUE(soundtrack.announcement().pending) << c.frame_rate;
    polls = 1000 + c.wait;
    CaptureStdout();
    soundtrack.each_poll(c.frame_rate);
    EXPECT_FALSE(soundtrack.announcement().pending) << c.frame_rate;
    EXPECT_EQ(GetCapturedStdout(), "music: now playing 'Band' / 'Title' (poll " + std::to_string(polls) + ")\n");
  }
}

TEST_F(NowPlayingTest, ShowsTwoMessageLinesFromTheStepBlock) {
  kitdll::Soundtrack& soundtrack = announced("Caf\xC3\xA9 & Co", "A Song");
  polls = 45;
  CaptureStdout();
  soundtrack.each_poll(30);
  EXPECT_EQ(GetCapturedStdout(), "music: now playing 'Cafe AND Co' / 'A Song' (poll 45)\n");

  // An assertion that stops the test, since the lines below index both entries.
  ASSERT_EQ(host.hud_messages.size(), 2u);
  const std::uint32_t line1 = host.hud_messages[0].text;
  const std::uint32_t line2 = host.hud_messages[1].text;
  EXPECT_EQ(host.hud_messages[0].x, 16);
  EXPECT_EQ(host.hud_messages[0].y, 196);
  EXPECT_EQ(host.hud_messages[1].y, 196);
  EXPECT_STREQ(peek_text(line1), "Cafe AND Co");
  EXPECT_STREQ(peek_text(line2), "A Song");
  // Both removals come before the first add, and each names its line by the address of the text.
  ASSERT_EQ(RetailCalls::made.size(), 4u);
  EXPECT_EQ(RetailCalls::made[0], (Call{kDeleteByText, {line1}}));
  EXPECT_EQ(RetailCalls::made[1], (Call{kDeleteByText, {line2}}));
  // The address is taken from the first add itself, so it is the check on the second add that
  // proves both lines share one block of steps.
  const std::uint32_t steps = RetailCalls::made[2].second[1];
  EXPECT_EQ(RetailCalls::made[2], (Call{kAddMessage, {line1, steps, 0, 0, 0}}));
  EXPECT_EQ(RetailCalls::made[3], (Call{kAddMessage, {line2, steps, 0, 0, 13}}));

  // The five steps: duration, scales, white, position, what follows.
  const std::uint16_t frames[] = {5, 1, 4, 120, 15};
  // Each step starts at the scale where the last one ended: 0 to 240, hold, down to 160, hold,
  // back to 0.
  const std::uint16_t from[] = {0, 240, 240, 160, 160};
  const std::uint16_t to[] = {240, 240, 160, 160, 0};
  for (std::uint32_t i = 0; i < 5; ++i) {
    std::uint8_t step[32];
    std::memcpy(step, test_arena() + steps + 32 * i, sizeof step);
    // The first 26 bytes read as 16-bit values, so half[n] lies at byte 2n: half[9] is bytes 18
    // and 19.
    std::uint16_t half[13];
    std::memcpy(half, step, sizeof half);
    EXPECT_EQ(half[0], frames[i]) << i;
    EXPECT_EQ(step[2], 1) << i;
    EXPECT_EQ(step[3], 1) << i;
    EXPECT_EQ(half[2], from[i]) << i;
    EXPECT_EQ(half[3], to[i]) << i;
    for (int c = 8; c < 14; ++c) EXPECT_EQ(step[c], 255) << i << " " << c;
    // With these, the checks in this loop cover all 32 bytes of a step, so a stray value anywhere
    // in it fails.
    for (int c : {14, 15, 16, 17, 26, 27, 28, 29, 31}) EXPECT_EQ(step[c], 0) << i << " " << c;
    EXPECT_EQ(half[9], 16) << i;
    EXPECT_EQ(half[10], 196) << i;
    EXPECT_EQ(half[11], 16) << i;
    EXPECT_EQ(half[12], 196) << i;
    // Set on the first four steps and clear on the last, which ends the chain.
    EXPECT_EQ(step[30], i < 4 ? 1 : 0) << i;
  }

  // The next message reuses the blocks and removes the one before.
  RetailCalls::made.clear();
  // Announced while polls is still 45, so it is due at 90 and the poll at 100 shows it.
  soundtrack.announce("", std::string(40, 'T'));
  polls = 100;
  CaptureStdout();
  soundtrack.each_poll(30);
  EXPECT_EQ(GetCapturedStdout(), "music: now playing '' / '" + std::string(33, 'T') + "...' (poll 100)\n");
  ASSERT_EQ(RetailCalls::made.size(), 3u);  // a song without a band: only the second row
  // The title keeps its last word of 13 even though no band line is added above it.
  EXPECT_EQ(RetailCalls::made[2], (Call{kAddMessage, {line2, steps, 0, 0, 13}}));
  EXPECT_EQ(host.hud_messages[0].text, line1);
}

TEST_F(NowPlayingTest, WaitsForTheLevelTheFontAndTheHud) {
  kitdll::Soundtrack& soundtrack = announced("Band", "Title");
  // Far past the 45 polls of the wait, so only the conditions below can hold the message back.
  // Each is tried alone, with the one before it put right first.
  polls = 500;
  poke_word(kFrontEndFlag, 1);
  soundtrack.each_poll(30);
  poke_word(kFrontEndFlag, 0);
  poke(kMessageFontFlag, "\0", 1);
  soundtrack.each_poll(30);
  poke(kMessageFontFlag, "\x01", 1);
  host.hide_hud = true;
  soundtrack.each_poll(30);
  EXPECT_TRUE(soundtrack.announcement().pending);
  // Not even the removals are sent while the message waits.
  EXPECT_TRUE(RetailCalls::made.empty());
  // Hidden HUD until the level ends: dropped unseen.
  soundtrack.level_running(false);
  // The HUD is visible again before this poll, so it is the end of the level that drops the
  // message and not the hidden HUD.
  host.hide_hud = false;
  soundtrack.each_poll(30);
  EXPECT_FALSE(soundtrack.announcement().pending);
  EXPECT_TRUE(RetailCalls::made.empty());
  EXPECT_TRUE(host.hud_messages.empty());
}

TEST_F(NowPlayingTest, LinesThatConvertToNothingShowNothing) {
  // Neither text has a character the font conversion keeps, so both lines come out empty although
  // the announced strings are not.
  kitdll::Soundtrack& soundtrack = announced("\xE6\x97\xA5", "<>");
  polls = 45;
  CaptureStdout();
  soundtrack.each_poll(30);
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_FALSE(soundtrack.announcement().pending);
  ASSERT_EQ(RetailCalls::made.size(), 2u);  // the previous message is still removed
  EXPECT_EQ(RetailCalls::made[0].first, kDeleteByText);
}

}  // namespace
}  // namespace plankrun::testing
