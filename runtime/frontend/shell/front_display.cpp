// The in-run shell drawn once a frame by its status: the pause and yes/no
// menus with their question lines, the end-of-run, replay, competition,
// music and time-limit menus, the result, HORSE and high-score screens, and
// the paused picture.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_screens.h"
#include "runtime/frontend/shell/inrun_words.h"
#include "runtime/frontend/shell/shell_menu_layout.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::set_global_word;
using core::views::set_word_at;
using namespace inrun;

namespace retail {
constexpr std::uint32_t kFlatShadedPoly = 0x48B620;  // Panel_DrawFlatShadedPoly
constexpr std::uint32_t kNetStatusText = 0x4DF030;   // NetGame_DrawStatusText
constexpr std::uint32_t kMarqueeDisplay = 0x41AF40;  // Competition_MarqueeDisplay
constexpr std::uint32_t kResultsDisplay = 0x41A780;  // Competition_ResultsDisplay
constexpr std::uint32_t kEndGameDisplay = 0x41B590;  // Competition_EndGameDisplay
constexpr std::uint32_t kMedalsDisplay = 0x41A270;   // Competition_MedalsDisplay
constexpr std::uint32_t kTrackNumber = 0x4AC010;     // Redbook_TrackNumber
}  // namespace retail

// A non-zero word here makes display draw the flat box ahead of the status's own screen.
constexpr std::uint32_t kShellBox = 0x56A8F0;
constexpr std::uint32_t kLeaveNow = 0x561BF0;
constexpr std::uint32_t kGameTime = 0x56A8D4;
constexpr std::uint32_t kHorseEntry = 0x561BF8;
constexpr std::uint32_t kCompetition = 0x55FE28;
constexpr std::uint32_t kPausedSprite = 0x56B70C, kPausedShown = 0x537B3C;

// The music menu's lines.
constexpr std::uint32_t kSoundLevel = 0x5618C4, kMusicLevel = 0x561994, kMusicOption = 0x56A2EC;
constexpr std::uint32_t kLineFormat = 0x52A56C, kIdleFormat = 0x52C6BC;
// Guest buffers for the three text lines. Display rewrites them on each frame the music menu is
// up, and kLineSize is the limit given to write_fitted.
constexpr std::uint32_t kSoundLine = 0x5616C0, kMusicLine = 0x56175C, kTrackLine = 0x561734, kLineSize = 24;
constexpr std::uint32_t kSoundText = 0x52E5CC, kMusicText = 0x52E5D0, kTrackText = 0x52E5D4;

constexpr std::uint32_t kAssertNoHorseEntry = 0x52C744;
constexpr std::uint32_t kQuestionColour[] = {150, 100, 25};

}  // namespace

// Sets the shown flag along with the draw request. The sprite is read from its word on each call,
// so a replaced one is picked up.
void FrontScreens::draw_paused_bitmap() {
  set_global_word(screen.memory, kPausedShown, 1);
  screen.services.note("sprite_draw", {global_word(screen.memory, kPausedSprite), 256, 40, 0}, {});
}

// Draws the parts shared by all statuses, then branches on the status. The status is read once, so
// a change made while drawing takes effect in the next frame.
void FrontScreens::display() {
  auto& memory = screen.memory;
  auto word = [&](std::uint32_t address) { return global_word(memory, address); };
  auto question = [&] { mess_rgb(kQuestionColour[0], kQuestionColour[1], kQuestionColour[2]); };
  // Takes the address of the word that holds the menu, not the menu itself; a zero word means
  // there is no menu and nothing is drawn.
  auto draw_menu = [&](std::uint32_t menu_word) {
    if (word(menu_word) != 0) cmenu_display(word(menu_word));
  };
  // One yes/no menu serves several questions, so its height is written into the menu before each
  // draw; otherwise it would keep the position of the last question.
  auto yes_no_at = [&](std::int32_t y) {
    const std::uint32_t menu = word(kYesNoMenu);
    if (menu == 0) return;
    set_word_at(memory, menu + cmenu::kY, static_cast<std::uint32_t>(y));
    cmenu_display(menu);
  };
  // The common layout: the question at height 80 and the answers at 130. Questions at other
  // heights call yes_no_at themselves.
  auto question_line = [&](std::uint32_t text_word) {
    question();
    mess_text(256, 80, str(text_word));
    yes_no_at(130);
  };
  // The competition routines all take the same competition record as their one argument.
  auto competition = [&](std::uint32_t routine) { screen.engine(routine, {kCompetition}); };

  if (word(kShellBox) != 0) screen.engine(retail::kFlatShadedPoly, {19, 190, 194, 42, 0, 0, 0, 0});
  const std::uint32_t status = word(shell::kStatus);
  if (status != status::kInRun) print_demo();
  // Justification and scale are reset each frame, so a case that changes them, such as the time
  // select with scale 384, does not affect the next frame.
  mess_justify(0);
  mess_scale(256);
  screen.engine(retail::kNetStatusText);

  switch (status) {
    case status::kPaused: draw_menu(kPauseMenu); break;
    case status::kLeaveRunConfirm:
      draw_paused_bitmap();
      question();
      mess_text(256, 95, str(0x52E99C));
      yes_no_at(135);
      break;
    case status::kPadMissing:
      draw_paused_bitmap();
      mess_rgb(180, 10, 10);
      // Blinks the message by game time: for values 0 to 9 the quotient is even and nothing is
      // drawn, for 10 to 19 it is odd and the text shows, and for 20 to 29 it is hidden again.
      if (((global_int(memory, kGameTime) / 10) & 1) != 0) mess_text(256, 184, str(0x52E974));
      break;
    case status::kSaveBeforeLeaving:
      question();
      mess_text(256, 103, str(0x52E96C));
      yes_no_at(143);
      break;
    // Three save questions share one text and layout; they differ just in status, not in what is
    // drawn.
    case status::kSaveBeforeShell:
    case status::kSaveAfterRun:
    case status::kSaveAfterTally: question_line(0x52E524); break;
    case status::kQuitGameConfirm: question_line(0x52E59C); break;
    case status::kEndRunResult: display_statistics(); break;
    case status::kEndRunMenu:
      // The menu needs both a clear leave flag and a passed delay; until then the frame shows no
      // end-of-run menu.
      if (global_byte(memory, kLeaveNow) == 0 && menu_delay_passed()) draw_menu(kEndRunMenu);
      break;
    case status::kReplayMenu:
    case status::kReplayMenuShell:
    case status::kCompetitionReplayMenu: {
      if (!menu_delay_passed()) break;
      // Each replay status has its own menu word, but all three are drawn by the same steps below.
      const std::uint32_t slot = status == status::kReplayMenu       ? kReplayMenu
                                 : status == status::kReplayMenuShell ? kReplayMenuShell
                                                                      : kCompetitionReplayMenu;
      const std::uint32_t menu = word(slot);
      if (menu == 0) break;
      // The entry with this text is switched off first, then the menu is centred and drawn. This
      // is repeated on each frame, so a rebuilt menu gets the same treatment.
      cmenu_entry_off(menu, str(0x52E538));
      cmenu_centre_y(menu);
      cmenu_display(menu);
      break;
    }
    case status::kCompetitionHeatMenu:
      if (menu_delay_passed()) draw_menu(kCompetitionHeatMenu);
      break;
    case status::kCompetitionMenu:
      if (menu_delay_passed()) draw_menu(kCompetitionMenu);
      break;
    case status::kCompetitionMarquee:
    // Status 30 has no name here and shares this display with the marquee status; 31, 32 and 35
    // are grouped with named ones in the same way.
    case 30: competition(retail::kEndGameDisplay); break;
    case status::kCompetitionScores:
    case 31:
    case 32: competition(retail::kMarqueeDisplay); break;
    case status::kCompetitionEndGame:
    case 35: competition(retail::kResultsDisplay); break;
    case status::kCompetitionWinLose: competition(retail::kMedalsDisplay); break;
    // Statuses 37 to 39 draw nothing and raise an assertion, each with its own message.
    case 37: screen.services.assert_failed(0x52C6E0); break;
    case 38: screen.services.assert_failed(0x52C6C4); break;
    case 39: screen.services.assert_failed(0x52C6F8); break;
    case status::kEndLevelPause: display_horse_title(); break;
    case status::kHorseNameEntry: {
      mess_justify(0);
      mess_rgb(122, 122, 122);
      const std::uint32_t entry = word(kHorseEntry);
      if (entry == 0) {
        // Without an entry object the case stops here, since the virtual call below needs one.
        screen.services.assert_failed(kAssertNoHorseEntry);
        break;
      }
      screen.menus->vcall_item("name_entry_draw", entry, 2, {0, 0});
      break;
    }
    case status::kHighScoreEntry: display_high_scores(); break;
    case status::kMusicMenu: {
      // Read once and used for both level lines and for the numbered track line.
      const std::string format = memory.cstring(kLineFormat, 16);
      auto level_line = [&](std::uint32_t at, std::uint32_t text_word, std::uint32_t level_word) {
        // The format takes the label first and the number second; the finished line is limited to
        // kLineSize.
        write_fitted(at, retail_format(format, {memory.cstring(str(text_word), 64)}, {global_int(memory, level_word)}),
                     kLineSize);
      };
      level_line(kSoundLine, kSoundText, kSoundLevel);
      level_line(kMusicLine, kMusicText, kMusicLevel);
      const auto track = static_cast<std::int32_t>(screen.engine_value(retail::kTrackNumber));
      const std::string track_text = memory.cstring(str(kTrackText), 64);
      // The track number is shown just when a track is playing, the music option is on and no
      // custom music is active. Otherwise the idle format is used, which gets the label alone.
      if (track > 0 && word(kMusicOption) != 0 && !host_options().custom_music_active) {
        // The number is asked for again, so the line shows this second answer and not the one
        // tested above.
        const auto playing = static_cast<std::int32_t>(screen.engine_value(retail::kTrackNumber));
        write_fitted(kTrackLine, retail_format(format, {track_text}, {static_cast<int>(playing)}), kLineSize);
      } else {
        write_fitted(kTrackLine, retail_format(memory.cstring(kIdleFormat, 16), {track_text}, {}), kLineSize);
      }
      // Comes after the three lines are written, so the menu is drawn with this frame's text in
      // the buffers.
      draw_menu(kMusicMenu);
      break;
    }
    case status::kTimeSelect: {
      // One and a half times the usual 256. The question is drawn before the delay check, so it
      // appears at once and the menu follows later.
      mess_scale(384);
      question();
      mess_text(256, 40, str(0x52E4A8));
      if (!menu_delay_passed()) break;
      const std::uint32_t menu = word(kTimeLimitMenu);
      if (menu == 0) break;
      cmenu_centre_y(menu);
      cmenu_display(menu);
      break;
    }
    // Other statuses, the running game among them, get just the shared parts drawn above.
    default: break;
  }
}

}  // namespace plankrun::runtime::frontend
