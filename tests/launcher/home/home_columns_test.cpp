// Home's columns in a launcher window: the initials on the desktop and in
// console mode, the style kept within the skater's, the Goals Speed Run
// choice and the last-run card.

#include <SDL.h>

#include <cstring>

#include "launcher/pages/home_columns.h"
#include "shared/scores/writer.h"
#include "tests/launcher/screens/screens_fixture.h"

namespace bowlside2::testing {
namespace {

namespace scores = plankrun::scores;

// Drives the real Home page through window events and whole frames. Tests set the settings or app
// state, run frames so the page reacts, and then read the state back.
class HomeColumns : public Screens {
 protected:
  // The base set-up comes first because the window and the app used below are its work. The window
  // size is fixed so that the layout is the same for each test.
  void SetUp() override {
    Screens::SetUp();
    SDL_SetWindowSize(window, 1280, 1000);
    on_main_screen();
    app->console_keeps_window = true;  // no full-screen switch on the virtual display
    frames(2);
  }

  // Asks the Home navigation for a control and lets it take the focus.
  void focus(std::int32_t column, std::int32_t row) {
    // The request is just stored here; the page has to be drawn for the navigation to act on it,
    // so a key sent without these frames could reach the control focused before.
    app->home_nav.request_column = column;
    app->home_nav.request_row = row;
    frames(2);
  }

  // Press and release fall in separate frames, so the page sees the key held for one frame and
  // then let go.
  void tap(SDL_Scancode code) {
    key(code);
    frames(1);
    key(code, 0, false);
    frames(1);
  }

  void type(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(window);
    // The event was zeroed and at most size - 1 bytes are copied, so the text stays terminated
    // even when it is cut.
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    send(event);
    frames(1);
  }
};

TEST_F(HomeColumns, TheInitialsFieldTakesLettersAsCapitalsAndRefusesDigits) {
  focus(0, 0);
  for (const char* c : {"a", "b", "1", "c"}) type(c);
  EXPECT_EQ(app->settings.Initials, "ABC");
}

TEST_F(HomeColumns, ConsoleLettersStartAtAaaStepWithTheKeysAndTakeTypedLetters) {
  app->console = true;
  // Cleared initials are the starting point: selecting a letter must first fill in "AAA", or there
  // would be no character to step.
  app->settings.Initials.clear();
  frames(2);
  focus(0, 0);
  tap(SDL_SCANCODE_SPACE);  // selects the first letter
  ASSERT_EQ(app->initials_cursor, 0);
  EXPECT_EQ(app->settings.Initials, "AAA") << "selecting a letter of unset initials";
  tap(SDL_SCANCODE_UP);
  EXPECT_EQ(app->settings.Initials, "BAA");
  // The first press goes from B back to A, the second from A to the space.
  tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_DOWN);
  EXPECT_EQ(app->settings.Initials, " AA") << "before A comes the space";
  // Typing starts at the letter being edited, slot 0, and each accepted letter moves on one slot.
  type("x");
  type("y");
  type("z");
  EXPECT_EQ(app->settings.Initials, "XYZ");
  EXPECT_EQ(app->initials_cursor, -1) << "the third letter ends the editing";
}

TEST_F(HomeColumns, TheStyleIsKeptWithinTheSkatersStyles) {
  app->settings.QuickSkater = 0;  // three styles
  app->settings.QuickLook = 2;
  frames(1);
  EXPECT_EQ(app->settings.QuickLook, 2);
  app->settings.QuickSkater = 1;  // two
  frames(1);
  // The stored choice is lowered to the last valid index: with two styles, 2 becomes 1.
  EXPECT_EQ(app->settings.QuickLook, 1);
}

TEST_F(HomeColumns, TheSpeedRunChoiceOpensOnALevelWithGoalsAndStartsTheCashKind) {
  app->settings.QuickLevel = 2;  // no goals of its own
  // The flag is set by hand, without a press, to show that drawing the page alone closes the
  // choice on such a level.
  app->speed_run_choice_open = true;
  frames(1);
  EXPECT_FALSE(app->speed_run_choice_open) << "closed where there is no speed run";
  app->settings.ShuffleLevel = true;
  focus(1, 3);
  tap(SDL_SCANCODE_SPACE);
  EXPECT_TRUE(app->speed_run_choice_open) << "any level while the level is shuffled";

  // The choice is still open from the shuffled part, so the next press closes it and the one after
  // that opens it again. Reordering these steps would turn the expectations round.
  app->settings.ShuffleLevel = false;
  app->settings.QuickLevel = 0;
  focus(1, 3);
  tap(SDL_SCANCODE_SPACE);
  EXPECT_FALSE(app->speed_run_choice_open) << "a second press closes it";
  tap(SDL_SCANCODE_SPACE);
  ASSERT_TRUE(app->speed_run_choice_open);
  // Row 6 starts the 100% kind; the test goes there only after asserting that the choice is open.
  focus(1, 6);
  tap(SDL_SCANCODE_SPACE);
  EXPECT_TRUE(app->settings.SpeedRunCash);
  EXPECT_EQ(app->last_mode, 2);
  EXPECT_FALSE(app->speed_run_choice_open) << "the run's start closes the choice";
}

// A time of -1 stands for a run without one, which suits the score modes; the speed run below
// passes its own.
scores::Record record(scores::Mode mode, std::int32_t level, std::int64_t score, std::int64_t time_ms = -1) {
  scores::Record made = scores::make_record(mode, level, 0, "AB ", score, 1767355200);
  made.time_ms = time_ms;
  return made;
}

TEST_F(HomeColumns, TheLastRunCardShowsTheSessionsRecordsAndOpensTheLastBoard) {
  const fs::path file = app->layout.scores();
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(scores::append(file, record(scores::Mode::single, 0, 9000)));    // before the session
  ASSERT_TRUE(scores::append(file, record(scores::Mode::single, 0, 5000)));    // not a best
  ASSERT_TRUE(scores::append(file, record(scores::Mode::single, 1, 100)));     // best of level 1
  ASSERT_TRUE(scores::append(file, record(scores::Mode::speedrun_cash, 0, 10, 61000)));
  load_scores(*app);
  // One record existed before play, so index 0 is left out of the session and the three after it
  // are the session's runs.
  app->scores_before_play = 1;
  note_last_card(*app, "2026-01-02 12:00:00 | ok | played 3 min 12 s | folder runs/r1");
  ASSERT_TRUE(app->last_card_visible);
  EXPECT_EQ(app->last_run_records.size(), 3u);
  EXPECT_EQ(app->last_run_played, "played 3 min 12 s");
  // Index 1 loses to the earlier 9000 on its level. Index 2 is the sole run on level 1 and index 3
  // the sole 100% speed run, so these two lead.
  ASSERT_EQ(app->last_run_new_bests.size(), 2u) << "the 5000 does not lead its level";
  EXPECT_EQ(app->last_run_new_bests[0].index, 2u);
  EXPECT_EQ(app->last_run_new_bests[1].index, 3u);

  app->section = 0;
  frames(1);
  focus(1, 7);
  tap(SDL_SCANCODE_SPACE);
  // The board comes from the session's last record, the 100% speed run; -1 means that no single
  // level is picked.
  EXPECT_EQ(app->section, 2);
  EXPECT_EQ(app->board_tab, 1) << "speed runs";
  EXPECT_EQ(app->speed_kind, 1) << "the 100% kind";
  EXPECT_EQ(app->board_level, -1);
}

TEST_F(HomeColumns, ASessionThatRecordedNothingStillShowsItsPlayTime) {
  // The file has no records here, so the card depends on the line alone: with a play time it
  // shows, without one it is hidden again.
  app->scores_before_play = 0;
  note_last_card(*app, "2026-01-02 12:00:00 | ok | played 45 s");
  EXPECT_TRUE(app->last_card_visible);
  EXPECT_TRUE(app->last_run_records.empty());
  note_last_card(*app, "2026-01-02 12:00:00 | ok");
  EXPECT_FALSE(app->last_card_visible);
}

}  // namespace
}  // namespace bowlside2::testing
