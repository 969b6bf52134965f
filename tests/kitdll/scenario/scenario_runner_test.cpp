// The scenario runner: its set-up and refusals, the front-end steering, the
// pad's action intervals and a recorded frame in the capture file.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "kitdll/scenario/capture_buffer.h"
#include "kitdll/scenario/scenario_hooks.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/seams/seam_callback.h"
#include "kitdll/session/standalone_session.h"
#include "tests/kitdll/arena_fixture.h"
#include "tests/kitdll/environment_table.h"
#include "tests/kitdll/process_end.h"
#include "tests/support/temp_dir.h"

namespace plankrun::testing {
namespace {

using namespace kitdll::capture;

// Given to the hooks as their word translation. It returns the word unchanged, so the guest
// addresses in the tests are used as they stand.
std::uint32_t live(std::uint32_t word) { return word; }

// Runs the hooks in the order the game would reach them, over guest memory and a temporary folder.
// Process ends are turned into exceptions by throw_end, so a test can check the exit code and
// carry on. The skater area at 0x700000 is committed but not cleared; a test that reads it fills
// it first.
class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    commit_guest(0x530000, 0x50000);
    commit_guest(0x6A0000, 0x8000);
    commit_guest(0x700000, 0x4000);
    std::memset(test_arena() + 0x530000, 0, 0x50000);
    std::memset(test_arena() + 0x6A0000, 0, 0x8000);
    kitdll::connect_host_links({});
    // A trace long enough never to end the run, so that the session reads its folder.
    kitdll::reset_session(
        {table_environment({{"PLANKRUN_LOG_DIR", dir.path().string()}, {"PLANKRUN_SESSION_TRACE", "1000"}}), &throw_end});
  }

  // Sets up a scenario of this text; the exit code when the set-up stops, else -1.
  int start(const std::string& text, Variables variables = {}) {
    write_file(dir / "run.scenario", text);
    // emplace keeps an entry that is already there, so a case can pass its own PN_SCENARIO_OUT,
    // even an empty one, and these defaults don't replace it.
    variables.emplace("PN_SCENARIO", (dir / "run.scenario").string());
    variables.emplace("PN_SCENARIO_OUT", out().string());
    kitdll::reset_scenario({table_environment(std::move(variables)), &throw_end});
    // The set-up runs on the first scenario_active() after a reset, not in the reset itself, so
    // this is the call whose exit code has to be caught.
    return end_code([] { kitdll::scenario_active(); });
  }

  std::filesystem::path out() const { return dir / "capture.bin"; }

  // Returns true when the hook answers the call itself, and false when the native still has to
  // run. The hook may rewrite the words in place, so they are kept in last_words for the test to
  // inspect.
  bool before(std::uint32_t address, std::vector<std::uint32_t> words, const char* native = "Caller") {
    std::uint32_t result = 0xDEAD;
    const bool answered = kitdll::scenario_before_call(address, words, native, &live, result);
    last_words = words;
    return answered;
  }

  std::vector<std::uint32_t> last_words;
  TempDir dir;
};

TEST_F(ScenarioTest, SetUpRefusalsEndWith66AndTheirMessage) {
  struct Case {
    std::string text;
    Variables variables;
    std::string message;
  };
  // 2250 frames are accepted in the next test, so 2251 is the first count too many. A mapping size
  // of 32 doesn't change that, because it still gives a 64 MiB capture.
  const Case cases[] = {
      {"# only comments\n\n", {}, "scenario: frames 0 is outside the capture's capacity\n"},
      {"frames 2251\n", {}, "scenario: frames 2251 is outside the capture's capacity\n"},
      {"frames 2251\n", {{"PN_SCENARIO_MAPPING_MB", "32"}}, "scenario: frames 2251 is outside the capture's capacity\n"},
      {"frames 1\nsha256 abc\n", {}, "scenario: sha256 is not 64 hexadecimal digits\n"},
      {"frames 1\nwarp 9\n", {}, "scenario: PN_SCENARIO: not a scenario line: warp 9\n"},
      {"frames 1\n", {{"PN_SCENARIO_OUT", ""}}, "scenario: PN_SCENARIO needs PN_SCENARIO_OUT\n"},
      {"frames 1\n", {{"PN_SCENARIO_OUT", "/nonexistent/folder/capture.bin"}},
       "scenario: cannot create /nonexistent/folder/capture.bin\n"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(start(c.text, c.variables), 66) << c.text;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.message);
  }
  kitdll::reset_scenario({table_environment({{"PN_SCENARIO", (dir / "none").string()}}), &throw_end});
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(end_code([] { kitdll::scenario_active(); }), 66);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "scenario: cannot read PN_SCENARIO " + (dir / "none").string() + "\n");

  // An empty PN_SCENARIO means no scenario at all: the set-up neither stops the process nor
  // activates the hooks.
  kitdll::reset_scenario({table_environment({{"PN_SCENARIO", ""}}), &throw_end});
  EXPECT_FALSE(kitdll::scenario_active());
}

TEST_F(ScenarioTest, TheMappingSizeSetsTheCaptureLength) {
  // 128 is taken as given, while 32, 2048 and an empty value all end up at 64 MiB.
  const std::pair<const char*, std::uintmax_t> cases[] = {
      {"32", 64u << 20}, {"2048", 64u << 20}, {"128", 128u << 20}, {"", 64u << 20}};
  for (const auto& [megabytes, length] : cases) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(start("frames 2250\naction 1 0 1\n", {{"PN_SCENARIO_MAPPING_MB", megabytes}}), -1) << megabytes;
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "scenario: level 0, 2250 frames, 1 action intervals -> " + out().string() + "\n");
    EXPECT_TRUE(kitdll::scenario_active());
    EXPECT_EQ(std::filesystem::file_size(out()), length) << megabytes;
    // The 56 bytes are the first 14 header words: word 9 is the length, word 12 the wanted frames
    // and word 13 the state, 1 before any frame is recorded.
    const std::string head = read_file(out()).substr(0, 56);
    std::uint32_t words[14];
    std::memcpy(words, head.data(), 56);
    // The signature contains zero bytes, so it is compared by length; a string comparison would
    // stop at the first of them.
    EXPECT_EQ(std::memcmp(head.data(), "PNCAP\0\0\3", 8), 0);
    EXPECT_EQ(words[9], length);
    EXPECT_EQ(words[12], 2250u);
    EXPECT_EQ(words[13], 1u);
  }
}

TEST_F(ScenarioTest, NoSkaterAndNoLookLeaveTheSkaterChoiceAlone) {
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(start("level 2\nframes 1\n"), -1);
  // Skater records are 368 bytes apart. Skater 0 is marked available so that a selection made by
  // mistake could go through and be counted.
  poke_word(0x53A510 + 368 * 0, 1);
  // The callback captures nothing, so its counter has to be static.
  static int selects = 0;
  kitdll::set_seam_call([](std::uint32_t address, const std::vector<std::uint32_t>&) {
    if (address == 0x4B18D0) ++selects;
    return 0u;
  });
  // The menu's answer has to come first, because the level screen isn't skipped until the main
  // menu has answered.
  kitdll::scenario_after_call(0x46AEE0, {0, 0x561000}, &live);
  EXPECT_TRUE(before(0x4A90F0, {0, 0x52CC64}));
  EXPECT_TRUE(before(0x4588F0, {0, 0x561010}));
  EXPECT_EQ(selects, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "scenario: level 2, 1 frames, 0 action intervals -> " + out().string() + "\n"
            "scenario: main menu: the answer is 0x26\n"
            "scenario: level select: skipped, level 2\n");
}

TEST_F(ScenarioTest, SteersTheFrontEndAndRecordsTheFramesIntoTheCapture) {
  ::testing::internal::CaptureStdout();
  // The interval covers frame 1 alone, which lets frame 0 show that the pad is left as it is
  // without one.
  ASSERT_EQ(start("level 5\nskater 3\nframes 2\naction 0x20 1 1\n"), -1);
  // Skater 3 is available; selecting it is the retail call the test stands in for.
  poke_word(0x53A510 + 368 * 3, 1);
  // No look is asked for, so the one in use stays, and the log reports look 2 next to the
  // requested -1.
  poke_word(0x56C58C, 2);  // the look in use
  kitdll::set_seam_call([](std::uint32_t address, const std::vector<std::uint32_t>& words) {
    if (address == 0x4B18D0 && !words.empty()) poke_word(0x56C584, words[0]);
    return 0u;
  });

  // Main menu: the confirm key once, then the menu's answer.
  EXPECT_FALSE(before(0x4E41B0, {16}, "Other"));
  EXPECT_EQ(test_arena()[0x6A43F4], std::byte{0});
  EXPECT_FALSE(before(0x4E41B0, {16}, "MainMenu_RunWrapper"));
  EXPECT_EQ(test_arena()[0x6A43F4], std::byte{128});
  kitdll::scenario_after_keyboard();
  EXPECT_EQ(test_arena()[0x6A43F4], std::byte{0}) << "a press lasts one poll";
  EXPECT_FALSE(before(0x4A90F0, {0, 0x52CC64})) << "no level-screen skip before the menu answered";
  kitdll::scenario_after_call(0x46AEE0, {0, 0x561000}, &live);
  EXPECT_EQ(peek_word(0x561000), 0x26u);

  // Level select: skipped, the level written, the skater chosen.
  EXPECT_TRUE(before(0x4A90F0, {0, 0x52CC64}));
  EXPECT_TRUE(before(0x4588F0, {0, 0x561010}));
  EXPECT_EQ(peek_word(0x561010), 5u);
  // The screen is told by its second word: one that differs by 1 runs normally.
  EXPECT_FALSE(before(0x4A9330, {0, 0x52CC65}));
  EXPECT_TRUE(before(0x4A9330, {0, 0x52CC64}));

  // Goals screen: Enter for five polls of the confirm sequence, then released.
  EXPECT_FALSE(before(0x4CF850, {0x535AD4}));
  EXPECT_EQ(test_arena()[0x6A4400], std::byte{128});
  poke_word(0x6A6964, 1);
  for (int poll = 0; poll < 6; ++poll) {
    kitdll::scenario_before_bindings();
    EXPECT_EQ(test_arena()[0x6A4400], static_cast<std::byte>(poll < 5 ? 128 : 0)) << poll;
  }

  // Launch: the level is rewritten, the call still runs.
  EXPECT_FALSE(before(0x4544A0, {2, 7}));
  EXPECT_EQ(last_words, (std::vector<std::uint32_t>{5, 7}));
  EXPECT_FALSE(before(0x4544A0, {2}));
  EXPECT_EQ(last_words, (std::vector<std::uint32_t>{2})) << "only the first launch";

  // Frame 0: the capture arms at the bindings; another skater is not recorded.
  constexpr std::uint32_t kSkater = 0x700000;
  poke_word(0x56A858, kSkater);
  // The whole record is 0x5A before the physics call, and its first byte becomes 0x01 before the
  // after-hook. The two snapshots of frame 0 can then be told apart.
  std::memset(test_arena() + kSkater, 0x5A, kSkaterBytes);
  EXPECT_FALSE(before(0x49E680, {kSkater})) << "not armed yet";
  // The high half is set so that the test can see it survive: at frame 1 the mask 0x20 turns
  // 0xFFFF0001 into 0xFFFF0020.
  poke_word(0x6A3F1C, 0xFFFF0001);
  kitdll::scenario_after_bindings();
  EXPECT_EQ(peek_word(0x6A3F1C), 0xFFFF0001u) << "no interval at frame 0";
  before(0x49E680, {0x700100});
  kitdll::scenario_after_call(0x49E680, {0x700100}, &live);
  // The tick moves after the other skater's call, which has already fixed the timing block at tick
  // 0. Frame 0's own samples are taken later and read 77.
  poke_word(0x6A05A4, 77);
  before(0x49E680, {kSkater});
  test_arena()[kSkater] = std::byte{0x01};
  kitdll::scenario_after_call(0x49E680, {kSkater}, &live);

  // Frame 1: the interval's mask replaces the action word's low half.
  kitdll::scenario_after_bindings();
  EXPECT_EQ(peek_word(0x6A3F1C), 0xFFFF0020u);
  before(0x49E680, {kSkater});
  // Recording the second and last wanted frame ends the process with code 0 from inside this hook.
  // The end goes through the session, which prints its own lines and leaves session.done in the
  // log folder.
  EXPECT_EQ(end_code([&] { kitdll::scenario_after_call(0x49E680, {kSkater}, &live); }), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "scenario: level 5, 2 frames, 1 action intervals -> " + out().string() + "\n"
            "scenario: main menu: the confirm key is down\n"
            "scenario: main menu: the answer is 0x26\n"
            "scenario: level select: skipped, level 5\n"
            "scenario: skater 3, look 2 (asked 3, -1)\n"
            "scenario: goals screen: Enter is down\n"
            "scenario: launch: level 2 becomes 5\n"
            "session: trace 1000 deliveries, every 2, 0 key events\n"
            "scenario: recorded 2 frames; stopping\n"
            "session: 0 deliveries, 0 polls; stopping\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "session.done"));

  const std::string capture = read_file(out());
  // Values are copied out because the string's bytes have no guaranteed alignment for 32-bit
  // reads.
  const auto at = [&](std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, capture.data() + offset, 4);
    return value;
  };
  EXPECT_EQ(at(kFramesWritten), 2u);
  // State 3 marks a finished capture, after 1 for a configured buffer and 2 once frames are being
  // appended.
  EXPECT_EQ(at(kState), 3u);
  EXPECT_EQ(at(kFramesEnd), 4096u + 2 * kFrameBytes);
  EXPECT_EQ(at(1700), 56u);
  EXPECT_EQ(at(1708), 0u) << "timing taken at the first armed physics call, before the tick moved";
  EXPECT_EQ(at(4096), 0u);
  EXPECT_EQ(at(4096 + 8), 0u) << "frame 0: no action bits";
  EXPECT_EQ(at(4096 + 12), kSkater);
  EXPECT_EQ(at(4096 + 16), 2u) << "a start and an end sample";
  // The start snapshot follows the 36-byte frame head, and the end snapshot follows it directly,
  // so its first byte is the changed 0x01.
  EXPECT_EQ(static_cast<std::uint8_t>(capture[4096 + 36]), 0x5A);
  EXPECT_EQ(static_cast<std::uint8_t>(capture[4096 + 36 + kSkaterBytes]), 0x01);
  EXPECT_EQ(at(4096 + 25716), 1u);
  EXPECT_EQ(at(4096 + 25716 + 8), 77u);
  // The samples are 48 bytes apart: kind 1 was taken before the physics call and kind 4 after it.
  EXPECT_EQ(at(4096 + 25716 + 48), 4u);
  EXPECT_EQ(at(4096 + 25716 + 48 + 4), 1u);
  // Frames have a fixed size, so frame n starts at 4096 + n * kFrameBytes, however many samples it
  // holds.
  const std::size_t second = 4096 + kFrameBytes;
  EXPECT_EQ(at(second), 1u);
  EXPECT_EQ(at(second + 4), 0xFFFF0020u);
  EXPECT_EQ(at(second + 8), 2u) << "frame 1: the action bits were applied";
}

}  // namespace
}  // namespace plankrun::testing
