// The in-run shell's career award screens (a level opened, a cash milestone,
// a cheat earned), their lines appearing one after another with a pulse, and
// the time-limit menu before a run.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_screens.h"
#include "runtime/frontend/shell/inrun_words.h"
#include "runtime/frontend/shell/shell_menu_layout.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_half;
using core::views::global_word;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace inrun;

namespace calls {
constexpr std::uint32_t kPulse = 0x4CA890;             // Utils_Pulse
constexpr std::uint32_t kHighestOpenLevel = 0x415A90;  // Career_HighestOpenLevel
constexpr std::uint32_t kBannerStyle = 0x4DC0C0;       // NetMenu_BannerStyle
constexpr std::uint32_t kSetLocalState = 0x4DE570;     // NetGame_SetLocalState
constexpr std::uint32_t kCountCheats = 0x416DE0;       // Career_CountUnlockedCheats
constexpr std::uint32_t kNewCheat = 0x416CD0;          // Career_NewCheat
constexpr std::uint32_t kUnlockCheat = 0x4168B0;       // Career_UnlockCheat
constexpr std::uint32_t kCurrentCharacter = 0x4B0C30;  // SkaterManager_CurrentCharacter
constexpr std::uint32_t kCheatName = 0x416E30;         // Career_CheatName
}  // namespace calls

constexpr std::uint32_t kTickWord = 0x56E31C;
constexpr std::uint32_t kAfterRunScreen = 0x561B9C;
constexpr std::uint32_t kAwardSound = 380;
constexpr std::int32_t kLineTicks = 20;

// The level-opened screen.
constexpr std::uint32_t kLevelStart = 0x561B88, kAwardKind = 0x561B6C;
constexpr std::uint32_t kLevelLine = 0x561BA4, kLineSize = 64;
constexpr std::uint32_t kLevelFormat = 0x52C8C0;
constexpr std::uint32_t kLevelNames = 0x53C1F8, kLevelTexts = 0x53C238;
constexpr std::uint32_t kCareerLevels = 0x568A78;  // 16-bit words per level in each career record
// Either of the two bits is enough for the level to count as done.
constexpr std::uint32_t kLevelDoneBits = 0x800 | 0x1000;
constexpr std::uint32_t kCharacterWord = 0x2CC0;
constexpr std::uint32_t kChosenLevelCopy = 0x561CE4;
constexpr std::uint32_t kLastOfferedLevel = 9;

// The milestone screen.
constexpr std::uint32_t kMilestoneStart = 0x56198C, kCareerFlags = 0x56A68C, kSecondMilestone = 2;

// The cheat screens.
constexpr std::uint32_t kCheatStart = 0x5616E8, kCheatUp = 0x55FD74;
constexpr std::uint32_t kFirstCheat = 0x561B80, kEarnedCheat = 0x561B84;
constexpr std::uint32_t kCheatLine = 0x561778;

// The time limits.
constexpr std::uint32_t kTimeLimit = 0x5685FC, kSkaterLimit = 0x2CC8;
constexpr std::uint32_t kReplayEntry = 0x52E564;
constexpr std::uint32_t kLongestReplayed = 7230;
constexpr std::uint32_t kNoReplayMode = 9;
constexpr std::uint32_t kNetStateTimeChosen = 15;
// Each pair is the address of the entry's text word, as menu_choice expects it, and the limit
// stored when that entry is chosen.
constexpr std::uint32_t kTimeEntries[][2] = {{0x52E500, 3630}, {0x52E504, 7230}, {0x52E508, 18030}, {0x52E50C, 36030}};

// The text stays in guest memory and is named by its address, so a composed line must first be
// written to a guest buffer that outlives the draw.
struct Line {
  std::uint32_t text;  // guest address of the text
  std::int32_t y;
  bool yellow = false;
};

// Built anew for each update and holding only references. What must last between frames, such as
// the start tick of a screen, is kept in guest words, and every screen works out its progress from
// the current tick minus that start.
class AwardSteps {
 public:
  AwardSteps(FrontScreens& shell, const FrontScreens::Buttons& buttons, bool& resume)
      : shell(shell), memory(shell.screen.memory), buttons(buttons), resume(resume) {}

  void level_opened(std::uint32_t status);
  void milestone();
  void time_select();
  void cheat_opened(std::uint32_t status);

 private:
  std::uint32_t word(std::uint32_t address) const { return global_word(memory, address); }
  void put(std::uint32_t address, std::uint32_t value) { set_global_word(memory, address, value); }
  void sound(std::uint32_t id) { shell.play(id, kLoudLevel); }
  void cursors(std::uint32_t on) { shell.screen.engine(inrun::calls::kEnableCursors, {on}); }
  // Reads the entry flag and clears it, so it answers true once per entry into a screen. Writing 1
  // to the flag again, as close_late_level does, makes the same screen start over.
  bool first_frame() {
    if (word(shell::kStatusEntry) == 0) return false;
    put(shell::kStatusEntry, 0);
    return true;
  }
  std::uint32_t pulse(std::int32_t t) {
    return shell.screen.engine_value(calls::kPulse, {static_cast<std::uint32_t>(t), 20, 40});
  }
  void draw_line(const Line& line, std::uint32_t scale) {
    shell.mess_justify(0);
    if (line.yellow) {
      shell.mess_rgb(128, 128, 0);
    } else {
      shell.mess_rgb(128, 128, 128);
    }
    shell.mess_scale(scale);
    shell.mess_text(256, line.y, line.text);
  }
  // The lines of an award, line k from `late` ticks after 20 k on.
  void draw_lines(const std::vector<Line>& lines, std::int32_t t, std::int32_t late) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const auto after = static_cast<std::int32_t>(kLineTicks * k);
      // Later lines wait longer, so the first one not yet due ends the loop. With late at 1 the
      // second line comes at tick 21 and the third at 41; with 0 they come at 20 and 40. The first
      // line needs only a positive time and has the larger base scale, 384 instead of 256.
      if (k == 0 ? t <= 0 : t < after + late) break;
      draw_line(lines[k], k == 0 ? 384 + pulse(t) : 256 + pulse(t - after));
    }
    shell.mess_scale(256);
  }
  // Updating and drawing happen together, so the menu reacts to input only in frames where it is
  // also shown. The height is set each time because the award screens place the same menu
  // differently.
  void yes_no_at(std::int32_t y) {
    const std::uint32_t menu = word(kYesNoMenu);
    if (menu == 0) return;
    set_word_at(memory, menu + cmenu::kY, static_cast<std::uint32_t>(y));
    shell.cmenu_update(menu);
    shell.cmenu_display(menu);
  }
  // After an award: the save question of the run's kind, once no unlock waits.
  void save_question() {
    // A nonzero answer from check_unlocks leaves the status alone here; the save question is set
    // only on zero. The cursors come on in either case.
    if (shell.replay_level_flag()) {
      if (shell.check_unlocks(status::kSaveAfterRun) == 0) shell.set_status(0, status::kSaveAfterRun);
    } else if (shell.check_unlocks(status::kSaveAfterTally) == 0) {
      shell.set_status(0, status::kSaveAfterTally);
    }
    cursors(1);
  }
  void close_late_level(std::uint32_t level);

  FrontScreens& shell;
  flat_memory::RetailMemory& memory;
  const FrontScreens::Buttons& buttons;
  bool& resume;
};

// Reached only for levels above 9, which cannot be offered for play at once. It either leads on to
// the save question or shows the award screen a second time for another level.
void AwardSteps::close_late_level(std::uint32_t level) {
  if (shell.replay_level_flag()) {
    if (shell.check_unlocks(status::kSaveAfterRun) != 0) return;
    if (level == 10 || level == 11) {
      const std::uint32_t character = word_at(memory, word(kFirstSkater) + kCharacterWord);
      const std::uint32_t levels = kCareerLevels + shell::kCareerRecordSize * character + 2 * word(shell::kLevel);
      // With neither done bit set for the level just played, the screen is started again with 10
      // or 11 as the award kind. On the next frame level_opened turns those into level 3 or 6,
      // which are offered, so this path is not taken a second time in a row.
      if ((global_half(memory, levels) & kLevelDoneBits) == 0) {
        put(shell::kStatusEntry, 1);
        put(kAwardKind, level);
        return;
      }
    }
    shell.set_status(0, status::kSaveAfterRun);
    cursors(1);
  } else if (shell.check_unlocks(status::kSaveAfterTally) == 0) {
    shell.set_status(0, status::kSaveAfterTally);
    cursors(1);
  }
}

// Shows the opened level line by line and then, for levels up to 9, asks whether to go there. The
// level is worked out again on each frame from the status and the award kind, so both must stay
// unchanged while the screen is up.
void AwardSteps::level_opened(std::uint32_t status) {
  const std::uint32_t tick = word(kTickWord);
  if (first_frame()) {
    put(kLevelStart, tick);
    sound(kAwardSound);
    shell.find_line(kYesNoMenu, kNo);
  }
  // Statuses 54 and 55 stand for the fixed levels 8 and 9; the general status takes its level from
  // the award kind or from the engine.
  std::uint32_t level = status == 54 ? 8 : 9;
  if (status == status::kLevelOpened) {
    const std::uint32_t kind = word(kAwardKind);
    if (kind == 10) {
      level = 3;
    } else if (kind == 11) {
      level = 6;
    } else {
      level = shell.screen.engine_value(calls::kHighestOpenLevel, {1, shell.replay_level_flag() ? 1u : 0u});
    }
  }
  const auto t = static_cast<std::int32_t>(tick - word(kLevelStart));
  const std::string line = retail_format(
      memory.cstring(kLevelFormat, 16),
      {memory.cstring(kLevelNames + shell::kLevelRecordSize * level, 64),
       memory.cstring(word(kLevelTexts + shell::kLevelRecordSize * level), 64)},
      {});
  // Composed in a guest buffer because a Line carries an address. It is rewritten each frame, and
  // the draw below reads it in the same frame.
  shell.write_fitted(kLevelLine, line, kLineSize);
  std::vector<Line> lines = {{shell.str(0x52E438), 40}, {shell.str(0x52E43C), 65}, {kLevelLine, 90}};
  const bool offered = level <= kLastOfferedLevel;
  // The offered form has four lines, the last due at tick 61, just past its length of 60. The
  // other form has five, the last due at 81, and ends at 100.
  const std::int32_t length = offered ? 60 : 100;
  if (offered) {
    lines.push_back({shell.str(0x52E440), 115});
  } else {
    lines.push_back({shell.str(0x52EB18), 140});
    lines.push_back({shell.str(0x52EB1C), 165});
  }
  cursors(offered ? 1 : 0);
  draw_lines(lines, t, 1);
  if (offered && t >= 61) yes_no_at(155);
  if (!offered && t >= 100) shell.screen.engine(calls::kBannerStyle);

  // Confirming early moves the start back so that the next frame finds the lines complete: at tick
  // 1000 with a length of 60 the start becomes 940. The time used below was taken before this, so
  // the same press cannot also close the screen.
  if (t < length && buttons.confirm != 0) put(kLevelStart, tick - static_cast<std::uint32_t>(length));
  const bool closed = buttons.back != 0 || (t >= length && buttons.confirm != 0);
  if (!closed) return;
  sound(kConfirmSound);
  // Must be cleared before close_late_level, which may store a new kind for a second showing.
  put(kAwardKind, 0);
  if (!offered) {
    close_late_level(level);
  } else if (buttons.confirm != 0 && t >= length && shell.menu_choice(kYesNoMenu, kYes)) {
    put(shell::kChosenLevel, level);
    put(kChosenLevelCopy, level);
    put(kAfterRunScreen, 1);
    shell.set_status(0, status::kFadeToShell);
  } else {
    save_question();
  }
}

// Runs in three stages: a heading, three lines together from tick 21, and the question from tick
// 131. Unlike the other awards it does not use draw_lines, since its middle lines share one pulse.
void AwardSteps::milestone() {
  const std::uint32_t tick = word(kTickWord);
  if (first_frame()) {
    put(kMilestoneStart, tick);
    shell.screen.engine(calls::kHighestOpenLevel, {1, 0});
  }
  const auto t = static_cast<std::int32_t>(tick - word(kMilestoneStart));
  const bool second = (word(kCareerFlags) & kSecondMilestone) != 0;
  // Counts 2 until the three lines are due and 4 afterwards. It sets the tick that a confirm skips
  // to, the time of the question and its height, so with 4 the question stands at 140 and the menu
  // at 180.
  std::int32_t n = 2;
  if (t > 0) draw_line({shell.str(second ? 0x52E45C : 0x52E448), 40}, 384 + pulse(t));
  if (t >= 21) {
    n = 4;
    const std::uint32_t scale = 256 + pulse(t - kLineTicks);
    const std::uint32_t first_text = second ? 0x52E460 : 0x52E44C;
    for (std::uint32_t k = 0; k < 3; ++k) {
      draw_line({shell.str(first_text + 4 * k), static_cast<std::int32_t>(65 + 25 * k)}, scale);
    }
  }
  // The extra 50 ticks keep the three lines up for a while before the question: 20 * 4 + 50 gives
  // 130, and asking begins on the tick after.
  const bool asking = t > kLineTicks * n + 50;
  if (asking) {
    draw_line({shell.str(second ? 0x52E46C : 0x52E458), 25 * n + 40}, 256 + pulse(t - kLineTicks * n));
  }
  shell.mess_scale(256);
  if (asking) {
    yes_no_at(25 * n + 80);
  } else if (buttons.confirm != 0) {
    // Skips one stage at a time. An early press makes the time 40, which brings in the three
    // lines; a press after that makes it 80, and the wait for the question still has to run.
    put(kMilestoneStart, tick - static_cast<std::uint32_t>(kLineTicks * n));
  }
  const bool confirmed = asking && buttons.confirm != 0;
  if (buttons.back == 0 && !confirmed) return;
  sound(kConfirmSound);
  if (confirmed && shell.menu_choice(kYesNoMenu, kYes)) {
    put(kAfterRunScreen, 2);
    shell.set_status(0, status::kFadeToShell);
    return;
  }
  shell.set_status(0, shell.replay_level_flag() ? status::kSaveAfterRun : status::kSaveAfterTally);
  cursors(1);
  shell.find_line(kYesNoMenu, kYes);
}

// Until the menu delay has passed only the frame counter moves and the buttons are ignored.
// Confirming stores the limit, sets resume for the caller and reports the choice to the network
// state.
void AwardSteps::time_select() {
  if (!shell.menu_delay_passed()) {
    put(kEndRunFrames, word(kEndRunFrames) + 1);
    return;
  }
  const std::uint32_t menu = word(kTimeLimitMenu);
  if (menu != 0) shell.cmenu_update(menu);
  if (buttons.confirm != 0) {
    sound(kConfirmSound);
    // Stays 0 when the chosen line matches none of the entries, and 0 is then stored like the
    // other limits.
    std::uint32_t limit = 0;
    for (const auto& [entry, ticks] : kTimeEntries) {
      if (shell.menu_choice(kTimeLimitMenu, entry)) limit = ticks;
    }
    // The second skater may be absent, so a zero pointer is passed over.
    for (std::uint32_t skater : {word(kFirstSkater), word(kSecondSkater)}) {
      if (skater != 0) set_word_at(memory, skater + kSkaterLimit, limit);
    }
    put(kTimeLimit, limit);
    const std::uint32_t end_menu = word(kEndRunMenu);
    if (global_byte(memory, shell::kNetworkGame) == 0 && end_menu != 0) {
      // The entry is switched on first and then perhaps off, so the result depends on this choice
      // alone and not on an earlier one. Limits of 3630 and 7230 keep the replay entry; 18030 and
      // 36030 drop it, as does game mode 9 with whatever limit.
      shell.cmenu_entry_on(end_menu, shell.str(kReplayEntry));
      if (limit > kLongestReplayed || word(shell::kGameMode) == kNoReplayMode) {
        shell.cmenu_entry_off(end_menu, shell.str(kReplayEntry));
      }
    }
    resume = true;
    shell.screen.engine(calls::kSetLocalState, {kNetStateTimeChosen});
  }
  if (buttons.back != 0) {
    sound(kBackSound);
    put(kAfterRunScreen, 1);
    shell.set_status(0, status::kFadeToShell);
  }
}

// Handles two screens: an earned cheat, whose details are fetched and unlocked on the first frame,
// and status 53, which shows five fixed lines and unlocks nothing.
void AwardSteps::cheat_opened(std::uint32_t status) {
  const std::uint32_t tick = word(kTickWord);
  put(kCheatUp, 1);
  const bool earned = status == status::kCheatOpened;
  if (first_frame()) {
    put(kCheatStart, tick);
    if (earned) {
      // Counted before the unlock below, so zero means this cheat is the first. The answer and the
      // cheat are stored because later frames rebuild the lines from them.
      put(kFirstCheat, shell.screen.engine_value(calls::kCountCheats) == 0 ? 1 : 0);
      const std::uint32_t cheat = shell.screen.engine_value(calls::kNewCheat);
      put(kEarnedCheat, cheat);
      const std::uint32_t character = shell.screen.engine_value(calls::kCurrentCharacter, {shell::kSkaterManager});
      shell.screen.engine(calls::kUnlockCheat, {cheat, character});
      sound(kAwardSound);
    }
  }
  std::vector<Line> lines;
  // The height stays 0 for now; the heights are given out once the number of lines is known.
  auto add = [&](std::uint32_t text_word) { lines.push_back({shell.str(text_word), 0}); };
  if (earned) {
    add(0x52E2B8);
    add(0x52E2BC);
    if (word(kFirstCheat) != 0) add(0x52E2C0);
    const std::uint32_t cheat = word(kEarnedCheat);
    // Cheats 0 to 2 have text words of their own, four bytes apart, so cheat 2 uses 0x52E2D0. For
    // the others the line is composed from the engine's name and a common second part.
    if (cheat <= 2) {
      add(0x52E2C8 + 4 * cheat);
    } else {
      const std::uint32_t name = shell.screen.engine_value(calls::kCheatName, {cheat});
      shell.write_fitted(kCheatLine,
                         retail_format("%s %s", {memory.cstring(name, 64), memory.cstring(shell.str(0x52E2C4), 64)}, {}),
                         kLineSize);
      lines.push_back({kCheatLine, 0});
    }
    // The line added last is the cheat's own at this point, so this must come before the closing
    // lines are added.
    lines.back().yellow = true;
    for (std::uint32_t text_word : {0x52E2D4u, 0x52E2D8u, 0x52E2DCu}) add(text_word);
  } else {
    for (std::uint32_t text_word = 0x52E2A4; text_word <= 0x52E2B4; text_word += 4) add(text_word);
  }
  // The first line stands apart at 40 and the rest follow 25 apart from 65, so the fourth is at
  // 115.
  for (std::size_t k = 0; k < lines.size(); ++k) lines[k].y = k == 0 ? 40 : static_cast<std::int32_t>(65 + 25 * (k - 1));
  const auto t = static_cast<std::int32_t>(tick - word(kCheatStart));
  draw_lines(lines, t, 0);
  // The length follows the number of lines: 100 for the five fixed ones, 120 for an earned cheat,
  // and 140 when the extra line for the first cheat is there.
  const auto length = static_cast<std::int32_t>(kLineTicks * lines.size());
  bool closed = buttons.back != 0;
  if (t < length) {
    // As with a new level, an early confirm only completes the lines; closing takes another press,
    // while the back button closes at once.
    if (buttons.confirm != 0) put(kCheatStart, tick - static_cast<std::uint32_t>(length));
  } else {
    shell.screen.engine(calls::kBannerStyle);
    closed = closed || buttons.confirm != 0;
  }
  if (!closed) return;
  sound(kConfirmSound);
  shell.unlock_continue();
}

}  // namespace

// Runs the one screen that belongs to the status and does nothing for other statuses. Only the
// time-limit screen sets resume, so the caller's value stands otherwise.
void FrontScreens::update_screens(const Buttons& buttons, bool& resume, std::uint32_t status) {
  AwardSteps steps(*this, buttons, resume);
  switch (status) {
    case status::kLevelOpened:
    case 54:
    case 55: steps.level_opened(status); break;
    case status::kCareerMilestone: steps.milestone(); break;
    case status::kTimeSelect: steps.time_select(); break;
    case status::kCheatOpened:
    case 53: steps.cheat_opened(status); break;
    default: break;
  }
}

}  // namespace plankrun::runtime::frontend
