// The option hooks: the options written into the game's globals after the
// load, the reset and every poll, the pad vibration, and the quick start's
// way through the main menu, the archive load, the level select and the
// level start.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kitdll/options/option_hooks.h"
#include "kitdll/options/trick_data.h"
#include "kitdll/seams/host_links.h"
#include "shared/tricks/trick_bindings.h"
#include "shared/tricks/trick_table.h"
#include "tests/kitdll/environment_table.h"
#include "tests/kitdll/retail_globals_fixture.h"
#include "tests/support/tricks_bin_builder.h"

namespace plankrun::testing {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;
namespace retail = kitdll::retail;

// Options chosen at launch are checked by their effect on the game's memory: a test fills options,
// builds the hooks with make, drives them as the game would and reads the globals back at their
// fixed addresses. The quick start is a chain of stages, so its calls have to come in order: main
// menu, archive load, level select, unload, level start. Rumble, field of view and the trick set
// count are also tried directly with tables of cases. The rumble record, the host links and the
// trick data reader outlive a test, so tests clear or restore them.
std::uint32_t unchanged(std::uint32_t word) { return word; }

// The defaulted comparison lets a whole list of recorded calls be compared at once, order
// included.
struct Rumble {
  std::uint32_t pad;
  std::uint16_t low, high;
  std::uint32_t duration;
  bool operator==(const Rumble&) const = default;
};
// This is a global because the input table takes a plain function pointer, which cannot carry a
// test's own state. Tests clear it before they count calls.
std::vector<Rumble> g_rumbles;
std::int32_t record_rumble(std::uint32_t pad, std::uint16_t low, std::uint16_t high, std::uint32_t duration) {
  g_rumbles.push_back({pad, low, high, duration});
  return 1;
}

TEST(OptionFieldOfView, OnlyWiderThan640AtAHeightOf480) {
  struct Case {
    std::int32_t width, height;
    bool fixed;
    std::int32_t scale;
  };
  // The height has to be exactly 480, and a result of -1 means there is no scale to apply. The
  // scales fit 4096 times the square root of 640 over the width, rounded: 1280 gives 2896.3, so
  // 2896, and 641 gives 4092.8, so 4093. A fixed field of view yields the full 4096 even at 854.
  const std::vector<Case> cases = {{640, 480, false, -1},  {1280, 720, false, -1}, {1280, 481, false, -1},
                                   {1280, 480, false, 2896}, {641, 480, false, 4093}, {854, 480, true, 4096}};
  for (const Case& c : cases) {
    kitdll::DisplayRecord display{c.width, c.height, c.width, false};
    EXPECT_EQ(kitdll::fov_scale(display, c.fixed), c.scale) << c.width << "x" << c.height;
  }
}

TEST(OptionRumble, OnlyTheFirstPadForAtMostTwoSeconds) {
  PnHalInput input{};
  input.rumble = &record_rumble;
  struct Case {
    std::uint32_t pad, units, motor, strength;
    std::vector<Rumble> calls;
  };
  // A unit lasts 66 ms, so 10 units give 660 and 5 give 330. The pad goes by its low byte, which
  // makes 0x100 pad 0. The second motor gets half of the first one's value, 6144 for 12288, and
  // still runs at 32767 when the switch silences the first. Strength 0 does not mean silence.
  const std::vector<Case> cases = {
      {1, 10, 1, 255, {}},
      {0x100, 40, 1, 255, {{0, 65535, 32767, 2000}}},  // units 40 give 2000 ms, not 2640
      {0, 10, 1, 0, {{0, 12288, 6144, 660}}},
      {0, 0x10005, 0x100, 1000, {{0, 0, 32767, 330}}},  // the motor switch and units by their low parts
  };
  for (const Case& c : cases) {
    g_rumbles.clear();
    kitdll::rumble(&input, c.pad, c.units, c.motor, c.strength);
    EXPECT_EQ(g_rumbles, c.calls) << c.pad << " " << c.units;
  }
  g_rumbles.clear();
  // A missing input table and a table without a rumble entry are both accepted, and neither leads
  // to a call.
  kitdll::rumble(nullptr, 0, 1, 1, 1);
  input.rumble = nullptr;
  kitdll::rumble(&input, 0, 1, 1, 1);
  EXPECT_TRUE(g_rumbles.empty());
}

TEST(OptionRumble, TheActuatorLinksReachThePlatformTable) {
  // The lambda below has to convert to a plain function pointer and so cannot capture; a static
  // object can be used without a capture.
  static PnHalInput input{};
  input.rumble = &record_rumble;
  // The links are shared by the whole process. They are kept here and put back before the check,
  // or later tests would still reach this test's table.
  const kitdll::HostLinks saved = kitdll::host_links();
  kitdll::connect_option_hooks();
  // The copy is taken after connect_option_hooks, so that connecting it again with the platform
  // table added keeps the rumble links just installed.
  kitdll::HostLinks links = kitdll::host_links();
  links.platform_input = [] { return static_cast<const PnHalInput*>(&input); };
  kitdll::connect_host_links(links);
  g_rumbles.clear();
  kitdll::host_links().options_rumble(0, 40, 1, 255);
  kitdll::host_links().options_rumble_stop();
  kitdll::connect_host_links(saved);
  EXPECT_EQ(g_rumbles, (std::vector<Rumble>{{0, 65535, 32767, 2000}, {0, 0, 0, 0}}));
}

class OptionHooksTest : public RetailGlobalsTest {
 protected:
  // Fill options, host and display first. A second call replaces the hooks and so starts the quick
  // start from its beginning; a reference from an earlier call is then dead.
  kitdll::OptionHooks& make(const Variables& variables = {}) {
    hooks = std::make_unique<kitdll::OptionHooks>(options, host, display, table_environment(variables),
                                                  kitdll::ScoreSink{});
    return *hooks;
  }
  // This plays one watched call without running any native: after_call follows only when
  // before_call did not answer. The native argument names the function that is running at the time
  // of the call, or is null. The result starts as 0xFFFF, so an answer of 0 can be told from no
  // answer.
  std::uint32_t call(std::uint32_t address, std::vector<std::uint32_t> words, const char* native = nullptr,
                     bool* answered = nullptr) {
    std::uint32_t result = 0xFFFF;
    const bool did = hooks->quick().before_call(address, words, native, &unchanged, result);
    if (answered != nullptr) *answered = did;
    if (!did) hooks->quick().after_call(address, words, &unchanged);
    return result;
  }

  // The hooks go on reading this record after they are built, as a later test shows by changing
  // quick_level. It is declared before hooks and is therefore destroyed after them.
  kitdll::GameOptions options;
  runtime::HostOptions host;
  kitdll::DisplayRecord display;
  std::unique_ptr<kitdll::OptionHooks> hooks;
};

TEST_F(OptionHooksTest, AfterTheLoadAndEveryResetTheOptionsReachTheirGlobals) {
  options.fog = 2.5f;
  options.psx_textures = true;
  options.trick_tips = 1;
  options.music_level = 5;
  options.sfx_level = 10;
  poke_byte(0x549F24, 1);
  make();
  CaptureStdout();
  hooks->after_load();
  EXPECT_EQ(GetCapturedStdout(), "options: trick tips on\n");
  float fog = 0;
  std::memcpy(&fog, test_arena() + 0x5485A0, 4);
  EXPECT_EQ(fog, 2.5f);
  EXPECT_EQ(peek_byte(0x549F24), 0);
  // The game keeps its options twice, 0xA7AC bytes apart: 0x55FCC0 and 0x56A46C hold the same
  // option. Both copies have to be written, here and for the two levels below.
  EXPECT_EQ(peek_word(0x55FCC0), 1u);
  EXPECT_EQ(peek_word(0x56A46C), 1u);
  // The chosen levels are scaled by 6/5, so 5 becomes 6 and 10 becomes 12. The words at 0x52BE48
  // and 0x52BE44 follow from the scaled level: 6 times 21 is 126, and 12 times 1365 is 16380.
  EXPECT_EQ(peek_word(0x55FB40), 6u);
  EXPECT_EQ(peek_word(0x52BE48), 126u);
  EXPECT_EQ(peek_word(0x56A2EC), 6u);
  EXPECT_EQ(peek_word(0x55FB3C), 12u);
  EXPECT_EQ(peek_word(0x52BE44), 16380u);
  EXPECT_EQ(peek_word(0x56A2E8), 12u);

  // Fresh options choose nothing, so the 9 poked below stands for a level set in the game itself,
  // and the reset hook has to leave it alone.
  options = {};
  make();
  poke_word(0x55FB40, 9);
  CaptureStdout();
  hooks->after_options_reset();
  EXPECT_EQ(GetCapturedStdout(), "");  // the game's own settings stay
  EXPECT_EQ(peek_word(0x55FB40), 9u);
}

// The game's option reset at start-up (and a loaded save) puts the game's
// own controller options back after the boot wrote the chosen ones: the
// reset hook writes them again, so a chosen autokick or vibration holds in
// play; the game's own stay when none is chosen.
TEST_F(OptionHooksTest, TheChosenControllerOptionsOutliveTheGamesOptionReset) {
  // Four words belong to one option: two neighbouring words, one for each player, in each of the
  // two copies of the game's options.
  constexpr std::uint32_t kAutokick[] = {0x56A3D8, 0x55FC2C, 0x56A3DC, 0x55FC30};
  constexpr std::uint32_t kVibration[] = {0x56A3E0, 0x55FC34, 0x56A3E4, 0x55FC38};
  struct Case {
    std::int32_t autokick, vibration;
    std::uint32_t autokick_word, vibration_word;
  };
  // A value of -1 means not chosen, and the word then keeps the 1 from the game's reset. The first
  // two cases choose one option each, which shows that the two do not affect each other.
  for (const Case& c : std::vector<Case>{{0, -1, 0, 1}, {-1, 0, 1, 0}, {1, 1, 1, 1}, {-1, -1, 1, 1}}) {
    options = {};
    options.autokick = c.autokick;
    options.vibration = c.vibration;
    make();
    // The game's reset: both players' options on.
    for (std::uint32_t i = 0; i < 4; ++i) {
      poke_word(kAutokick[i], 1);
      poke_word(kVibration[i], 1);
    }
    hooks->after_options_reset();
    for (std::uint32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(peek_word(kAutokick[i]), c.autokick_word) << std::hex << kAutokick[i] << " " << c.autokick;
      EXPECT_EQ(peek_word(kVibration[i]), c.vibration_word) << std::hex << kVibration[i] << " " << c.vibration;
    }
  }
}

TEST_F(OptionHooksTest, EachPollUnlocksAndSetsTheInitialsAndFieldOfView) {
  options.unlock_levels = options.unlock_skaters = options.unlock_cheats = options.unlock_decks = true;
  options.initials_set = true;
  options.initials = {'X', 'Y', 'Z', 0};
  display = {1280, 480, 1280, false};
  struct Character {
    std::uint32_t flags, available, flags_after, available_after;
  };
  // Bit 0x40 decides. Characters that have it become available and lose bits 0x08 and 0x10, so
  // 0x3D0 turns into 0x3C0. Those without it, such as 0x018, keep both their flags and their
  // availability.
  const std::vector<Character> characters = {
      {0x040, 0, 0x040, 1}, {0x048, 1, 0x040, 1}, {0x3D0, 1, 0x3C0, 1}, {0x018, 0, 0x018, 0}, {0x080, 1, 0x080, 1}};
  for (std::uint32_t c = 0; c < characters.size(); ++c) {
    poke_word(0x53A514 + 368 * c, characters[c].flags);
    poke_word(0x53A510 + 368 * c, characters[c].available);
  }
  // This entry already holds something, and unlocking must not overwrite it; the first entry, left
  // at zero, becomes 1.
  poke_byte(0x56A374 + 4 * 3, 7);
  // The decks are added by setting the low 20 bits, so 0xF0000001 becomes 0xF00FFFFF and the high
  // bits survive. Records are 260 bytes long, and the check further down looks at number 19 as
  // well.
  poke_word(0x568A6C + 52, 0xF0000001);
  // This is the byte right after the three initials. The old letter has to give way to a zero, or
  // the text would run on past them.
  poke_byte(0x55FC5F, 'Q');
  make().each_poll();
  for (std::uint32_t c = 0; c < characters.size(); ++c) {
    EXPECT_EQ(peek_word(0x53A514 + 368 * c), characters[c].flags_after) << c;
    EXPECT_EQ(peek_word(0x53A510 + 368 * c), characters[c].available_after) << c;
  }
  EXPECT_EQ(peek_word(0x56A8E4), 1u);
  EXPECT_EQ(peek_byte(0x56A374), 1);
  EXPECT_EQ(peek_byte(0x56A374 + 4 * 3), 7);
  EXPECT_EQ(peek_word(0x568A6C + 52), 0xF00FFFFFu);
  EXPECT_EQ(peek_word(0x568A6C + 260 * 19 + 52), 0xFFFFFu);
  EXPECT_EQ(std::string(peek_text(0x56A408), 3), "XYZ");
  EXPECT_EQ(std::string(peek_text(0x55FC5C), 3), "XYZ");
  EXPECT_EQ(peek_byte(0x55FC5F), 0);
  EXPECT_EQ(peek_word(0x563A6C), 2896u);
  EXPECT_EQ(peek_word(0x563A70), 2896u);
}

TEST_F(OptionHooksTest, WithoutAQuickStartNoCallIsWatchedAndTheKeysStay) {
  make();
  EXPECT_FALSE(hooks->quick().may_watch_calls());
  for (const std::uint32_t address : {retail::kKeyDown, retail::kPrintfLog, retail::kPreLoad,
                                      retail::kLevelSelectScreenCall, retail::kMainMenuRunWrapper, 0x469900u}) {
    EXPECT_FALSE(hooks->quick().watch_call(address)) << std::hex << address;
  }
  // These are the two key bytes the quick start presses and releases. Without one, a key that is
  // held must stay held through both hooks.
  poke_byte(0x6A4400, 0x80);
  poke_byte(0x6A43F4, 0x80);
  hooks->each_poll();
  hooks->before_bindings();
  EXPECT_EQ(peek_byte(0x6A4400), 0x80);
  EXPECT_EQ(peek_byte(0x6A43F4), 0x80);
}

TEST_F(OptionHooksTest, TheQuickStartStepsThroughTheMenusIntoTheLevel) {
  options.quick_level = 3;
  options.quick_skater = 2;
  options.quick_look = 1;
  options.quick_mode = 1;
  options.max_stats = true;
  options.quick_tricks_valid = true;
  options.quick_tricks.fill(9);
  poke_word(0x53A510 + 368 * 2, 1);        // character 2 is available
  poke_word(0x56C584, 2);                  // the slot holds it once selected
  poke_word(0x53A3B8 + 368 * 2 + 8, 0x1);  // it has look 1
  for (std::uint32_t n = 0; n < 32; ++n) poke_word(0x53770C + 4 * n, 0xFFFFFFFF);
  poke_word(0x53770C + 4 * 20, 1);         // one level track: the game's choice stays
  constexpr std::uint32_t kAnswer = 0x5F0000;
  make();
  // The reference stays on the live state, so the checks below see each stage as it is reached.
  const kitdll::QuickState& q = hooks->quick().state();
  EXPECT_TRUE(hooks->quick().watch_call(retail::kKeyDown));

  // The same key poll from another native must not press anything. Only a poll made while the main
  // menu runs gets the key.
  call(retail::kKeyDown, {16}, "Other_Native");
  EXPECT_EQ(peek_byte(0x6A43F4), 0);
  call(retail::kKeyDown, {16}, "MainMenu_RunWrapper");
  EXPECT_TRUE(q.key_pressed);
  EXPECT_EQ(peek_byte(0x6A43F4), 0x80);

  // Starting from true proves that the call itself reports not answered.
  bool answered = true;
  call(retail::kPreLoad, {0, 0x52CC64}, nullptr, &answered);
  EXPECT_FALSE(answered);  // the menu has not been answered yet
  // No native runs here, so the 38 comes from the hooks, written to the address in the second
  // word. The key is released at the same moment, and quick mode 1 is stored as 3.
  call(retail::kMainMenuRunWrapper, {0, kAnswer});
  EXPECT_EQ(peek_word(kAnswer), 38u);
  EXPECT_EQ(peek_byte(0x6A43F4), 0);
  EXPECT_EQ(peek_word(0x561C74), 3u);
  call(retail::kPreLoad, {0, 0x52CC64}, nullptr, &answered);
  EXPECT_TRUE(answered);
  EXPECT_EQ(q.stage, 1);

  call(retail::kLevelSelectScreenCall, {kAnswer + 8}, nullptr, &answered);
  EXPECT_FALSE(answered);  // a single argument: the call runs natively
  CaptureStdout();
  // The whole choice is made in this one answer: level, skater, look, stats and trick set. The 0
  // is the hook's own result, since an unanswered call would return 0xFFFF.
  EXPECT_EQ(call(retail::kLevelSelectScreenCall, {0, kAnswer + 8}, nullptr, &answered), 0u);
  EXPECT_EQ(GetCapturedStdout(),
            "options: quick start: single session, level 3, skater 2, look 1, the launcher's trick set\n");
  EXPECT_TRUE(answered);
  EXPECT_EQ(q.stage, 2);
  EXPECT_EQ(peek_word(kAnswer + 8), 3u);
  // The look is stored twice, for the current slot and in the table by character, where character
  // 2 is at byte 8.
  EXPECT_EQ(peek_word(0x56C58C), 1u);
  EXPECT_EQ(peek_word(0x56C5E8 + 8), 1u);
  ASSERT_EQ(RetailCalls::made.size(), 1u);
  EXPECT_EQ(RetailCalls::made[0].first, retail::kSelectCharacterChecked);
  EXPECT_EQ(RetailCalls::made[0].second, (std::vector<std::uint32_t>{2, 0}));
  // Stats and tricks do not go to the chosen character 2 alone: records 7 and 19 are looked at
  // here. Offset 56 starts the stats and 204 the trick set, whose byte 52 is checked.
  EXPECT_EQ(peek_byte(0x568A6C + 260 * 7 + 56 + 9), 10);
  EXPECT_EQ(peek_byte(0x568A6C + 260 * 19 + 204 + 52), 9);
  EXPECT_EQ(peek_byte(0x56A690), 9);

  call(retail::kPreUnload, {0, 0x52CC64}, nullptr, &answered);
  EXPECT_TRUE(answered);
  EXPECT_EQ(q.stage, 3);
  // The level start is recognised by the address of the logged text, as this test writes no text
  // there. From here on Enter counts as pressed.
  call(retail::kPrintfLog, {0x535AD4});
  EXPECT_TRUE(q.level_started);
  EXPECT_TRUE(q.pressing_enter);
  EXPECT_EQ(peek_byte(0x6A4400), 0x80);

  // Enter is held for five steps and released for fifteen, only once input is ready.
  hooks->before_bindings();
  EXPECT_EQ(q.enter_steps, 0);
  // Steps count only while this word is set; the call just before left enter_steps at 0.
  poke_word(0x6A6964, 1);
  std::string pressed;
  for (int step = 0; step < 22; ++step) {
    hooks->before_bindings();
    pressed += peek_byte(0x6A4400) == 0x80 ? 'X' : '.';
  }
  // The 17 dots are the 15 released steps plus two more, which show that Enter is not pressed a
  // second time.
  EXPECT_EQ(pressed, "XXXXX" + std::string(17, '.'));
  EXPECT_FALSE(q.pressing_enter);
  EXPECT_FALSE(hooks->quick().in_progress());
  EXPECT_FALSE(hooks->quick().watch_call(retail::kKeyDown));
  poke_byte(0x6A4400, 0x80);
  hooks->each_poll();
  EXPECT_EQ(peek_byte(0x6A4400), 0);  // the level's keys stay the player's own
  // Past the quick start of a single session no call is watched again.
  EXPECT_FALSE(hooks->quick().may_watch_calls());
}

TEST_F(OptionHooksTest, CallsMayBeWatchedWhileTheQuickStartRunsOrAChallengeIsPrepared) {
  options.quick_level = 1;
  options.quick_mode = 2;  // a speed run
  make();
  EXPECT_TRUE(hooks->quick().may_watch_calls());
  EXPECT_TRUE(hooks->quick().in_progress());
  CaptureStdout();
  hooks->challenge().prepare_level();
  GetCapturedStdout();
  ASSERT_TRUE(hooks->challenge().state().active);
  // The hooks read the options anew, so the change takes effect without another make. The active
  // challenge is then the only remaining reason to watch calls.
  options.quick_level = -1;  // the quick start itself no longer runs
  EXPECT_FALSE(hooks->quick().in_progress());
  EXPECT_TRUE(hooks->quick().may_watch_calls());  // the challenge watches each run of the level
}

TEST_F(OptionHooksTest, TheLaunchStartsTheLevelOnARandomTrackWhenThereAreTwo) {
  options.quick_level = 0;
  for (std::uint32_t n = 0; n < 32; ++n) poke_word(0x53770C + 4 * n, 0xFFFFFFFF);
  // With two entries set to 1 there is a real choice, unlike the single track in the test above,
  // so the game's two track words get written.
  poke_word(0x53770C + 4 * 17, 1);
  poke_word(0x53770C + 4 * 30, 1);
  make();
  call(retail::kMainMenuRunWrapper, {0, 0x5F0000});
  call(retail::kPreLoad, {0, 0x52CC64});
  CaptureStdout();
  call(retail::kLevelSelectScreenCall, {0, 0x5F0010});
  const std::string out = GetCapturedStdout();
  const std::uint32_t group = peek_word(0x56B888);
  const std::uint32_t in_group = peek_word(0x56B88C);
  // The track is stored as a group of eight and a place within it, counted from one: track 17 is
  // group 2, place 0, and track 30 is group 3, place 5.
  const std::uint32_t track = group * 8 + in_group + 1;
  ASSERT_TRUE(track == 17 || track == 30) << track;
  // The choice is random, so the expected text is built from the track found in memory: 17 is
  // announced as 2 and 30 as 15. Only the first line of the output is compared.
  EXPECT_EQ(out.substr(0, out.find('\n') + 1),
            "options: quick start: music starts on track " + std::to_string(track - 15) + "\n");
}

TEST_F(OptionHooksTest, ChoosingASkaterKeepsToTheCharactersLooks) {
  poke_word(0x56C584, 4);
  poke_word(0x56C58C, 0);
  // Looks lie 8 bytes apart within a character's record. All four are marked as present, so a
  // refusal below comes from the flag and not from a missing look.
  for (std::uint32_t look = 0; look < 4; ++look) poke_word(0x53A3B8 + 368 * 4 + 8 * look, 1);
  poke_word(0x53A514 + 368 * 4, 0x10);
  EXPECT_EQ(kitdll::choose_skater(25, 1), 1);  // no character 25: only the look of the slot's character
  EXPECT_TRUE(RetailCalls::made.empty());
  // The return value is the look in force afterwards, so a refused look gives back the 1 set by
  // the call before.
  EXPECT_EQ(kitdll::choose_skater(25, 3), 1);  // look 3 refused with flag 0x10
  EXPECT_EQ(kitdll::choose_skater(4, 2), 2);  // character 4 is not available: not selected
  EXPECT_TRUE(RetailCalls::made.empty());
  EXPECT_EQ(peek_word(0x56C5E8 + 4 * 4), 2u);
  poke_word(0x53A510 + 368 * 4, 1);
  EXPECT_EQ(kitdll::choose_skater(4, 0), 0);
  ASSERT_EQ(RetailCalls::made.size(), 1u);
  EXPECT_EQ(RetailCalls::made[0].second, (std::vector<std::uint32_t>{4, 0}));
}

TEST_F(OptionHooksTest, AQuitRequestEndsTheProcessWithZero) {
  host.quit_requested = true;
  make();
  // The exit happens in a child process, so the test run itself goes on.
  EXPECT_EXIT(hooks->each_poll(), ::testing::ExitedWithCode(0), "");
}

TEST_F(OptionHooksTest, TheTrickSetCheckReadsTheGamesTablesAndSaysWhyItCannotCheck) {
  // Every slot names trick 0, so one source key and one table entry are enough to match them all.
  options.quick_tricks.fill(0);
  const auto check = [this] {
    CaptureStdout();
    kitdll::check_trick_set(options);
    return GetCapturedStdout();
  };
  EXPECT_EQ(check(), "options: quick start: the trick set: no trick table to check\n");
  poke_word(0x56A894, 0x5E0000);  // the trick file image
  poke_word(0x568A50, 0x5D0000);  // player one's trick table
  EXPECT_EQ(check(),
            "options: quick start: the trick set: the trick table cannot be checked (the trick database is not "
            "connected)\n");
  kitdll::connect_trick_data([](const std::vector<std::uint8_t>& image) {
    if (image.size() != kitdll::kTrickFileBytes) throw std::runtime_error("short image");
    kitdll::TrickData data;
    data.source_keys = {static_cast<std::uint16_t>(image[0] | image[1] << 8)};
    data.combos.assign(30, kitdll::Combo{4});
    return data;
  });
  // One entry: a count of one button, button 4, source key 77 and a last word. The same 77 goes to
  // the start of the image, so all 30 slots find this entry.
  const std::vector<std::uint16_t> table = {1, 4, 77, 0};
  poke(0x5D0000, table.data(), table.size() * 2);
  poke_u16(0x5E0000, 77);
  EXPECT_EQ(check(), "options: quick start: the trick set: 30 of its 30 tricks in player one's trick table\n");
  poke_word(0x56A894, 0x7000000);  // outside committed guest memory
  const std::string outside = check();
  // The reader is disconnected before the check, since the connection would otherwise last into
  // later tests.
  kitdll::connect_trick_data(nullptr);
  EXPECT_EQ(outside.rfind("options: quick start: the trick set: the trick table cannot be checked (guest arena: ", 0),
            0u)
      << outside;
}

TEST_F(OptionHooksTest, TheTrickSetCheckUsesTheTrickDatabase) {
  TricksBinBuilder builder;
  const std::uint16_t grab = builder.add_trick({1, 12}, "Grab", 50);
  const std::uint16_t slide = builder.add_trick({2, 2, 9}, "Slide", 60);
  const std::uint16_t spin = builder.add_trick({1, 4, 12}, "Spin", 70, 0x8000);
  builder.add_character({{{1, 12}, grab, 0}, {{2, 2, 9}, slide, 0}, {{1, 4, 12}, spin, 0x8000}});
  std::vector<std::uint8_t> image = builder.build();
  // The built file is shorter than the image the check reads from guest memory, so it is filled up
  // with zeros to the full size.
  image.resize(kitdll::kTrickFileBytes);
  options.quick_tricks.fill(255);
  options.quick_tricks[0] = 0;   // grab on (1, 12)
  options.quick_tricks[26] = 1;  // slide on (1, 1, 9): not where the game's table has it
  options.quick_tricks[43] = 2;  // spin on special combination 0 (1, 4, 12)
  options.quick_tricks[48] = 0;
  // The game's own bindings differ from the chosen set in one place: the slide sits in slot 28
  // instead of 26. The table built from them therefore holds the slide under other buttons, and
  // only 2 of 3 are found.
  std::vector<std::uint8_t> game_block(runtime::kTrickBindingBlockSize, 255);
  game_block[0] = 0;
  game_block[28] = 1;
  game_block[43] = 2;
  game_block[48] = 0;
  // The database is built from a copy, so the image poked into guest memory below stays as the
  // builder made it.
  std::vector<std::uint8_t> copy = image;
  const runtime::TrickDatabase database = runtime::TrickDatabase::build(copy);
  const std::vector<std::uint16_t> table =
      runtime::trick_table_build_for_player(database, image, builder.character_stream_offset(0), game_block);
  poke(0x5E0000, image.data(), image.size());
  poke(0x5D0000, table.data(), table.size() * 2);
  poke_word(0x56A894, 0x5E0000);
  poke_word(0x568A50, 0x5D0000);
  kitdll::connect_trick_data(&kitdll::trick_data_of);
  const auto check = [this] {
    CaptureStdout();
    kitdll::check_trick_set(options);
    return GetCapturedStdout();
  };
  EXPECT_EQ(check(), "options: quick start: the trick set: 2 of its 3 tricks in player one's trick table\n");
  poke_u16(0x5E0000 + 10, 0);  // no list of all tricks
  EXPECT_EQ(check(),
            "options: quick start: the trick set: the trick table cannot be checked (TRICKS.BIN has no GAllTricks "
            "section)\n");
  kitdll::connect_trick_data(nullptr);
}

TEST(TrickSetCheck, CountsTheSetsTricksFoundWithTheirButtonsAndSourceKeys) {
  kitdll::TrickData data;
  data.source_keys = {100, 101, 102, 103};
  data.combos.assign(30, kitdll::Combo{1, 1});
  data.combos[0] = {5, 6};
  data.combos[1] = {7};
  data.special_combos = {{1, 2, 3}};
  std::array<std::uint8_t, kitdll::kQuickTricksBytes> bindings{};
  bindings.fill(200);  // no such trick
  bindings[0] = 1;     // combination 0 (5, 6) with trick 1
  bindings[1] = 2;     // combination 1 (7) with trick 2: in the table with another key
  // Special tricks use two bytes five apart: 43 holds the trick and 48 the number of its
  // combination, and likewise 44 and 49.
  bindings[43] = 3;    // special 0: trick 3 on special combination 0
  bindings[48] = 0;
  bindings[44] = 0;    // special 1: trick 0 on a combination that does not exist
  bindings[49] = 4;
  std::array<std::uint16_t, kitdll::kTrickTableWords> table{};
  // An entry is a button count, the buttons, the source key and one more word. So 2, 5, 6, 101, 0
  // is trick 1 on buttons 5 and 6, and the zeros after the third entry end the table.
  const std::vector<std::uint16_t> entries = {2, 5, 6, 101, 0, 1, 7, 999, 0, 3, 1, 2, 3, 103, 0};
  std::copy(entries.begin(), entries.end(), table.begin());
  const kitdll::TrickSetCount count = kitdll::count_trick_set(data, bindings, table);
  // Slots 0, 1 and the first special count; the second special names combination 4 where only one
  // exists. Slot 1 is counted but not matched, because its buttons are there with key 999 instead
  // of 102.
  EXPECT_EQ(count.counted, 3);
  EXPECT_EQ(count.matched, 2);
  // An entry whose source key would lie past the table's end is not read.
  table.fill(0);
  // The count sits in word 510 and the button in 511, so the key would be word 512.
  table[510] = 1;
  table[511] = 5;
  bindings.fill(200);
  bindings[0] = 0;
  data.combos[0] = {5};
  EXPECT_EQ(kitdll::count_trick_set(data, bindings, table).matched, 0);
}

}  // namespace
}  // namespace plankrun::testing
