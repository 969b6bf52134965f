#pragma once
// A quick-start run of the real game process into the synthetic level, asked
// for by the quick start's own variables or by the whole environment the
// launcher passes for its settings, with the run's record files (scores and
// stats) read back after it; and the guest words that show how the run and
// its session end.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launcher/core/game_environment.h"
#include "launcher/core/settings.h"
#include "tests/spike/session_keys.h"
#include "tests/spike/synthetic_road.h"
#include "tests/support/run_program.h"
#include "tests/support/synthetic_level_image.h"

namespace plankrun::testing {

inline constexpr std::uint32_t kFrontStatus = 0x561BFC;   // the in-run screen up (0 while skating)
inline constexpr std::uint32_t kLevelExit = 0x56A8D0;     // the level loop's end code (0 while it runs)
inline constexpr std::uint32_t kEndEventBusy = 0x568658;  // raised by the end-of-run event
inline constexpr std::uint32_t kAnimationClock = 0x5685F4;
inline constexpr std::uint32_t kInitialsRow = 0x52BF34;  // the high-score row the run took, -1 none
inline constexpr std::uint32_t kSkaterScore = 364;       // the skater record's run score

// Front-end statuses of the in-run shell.
inline constexpr std::uint32_t kInRun = 0, kEndRunResult = 13, kEndRunMenu = 14, kQuitGameConfirm = 17,
                               kHighScoreEntry = 46;

// A single session's run deadline on the animation clock (60 ticks a
// second): two minutes and half a second.
inline constexpr std::uint32_t kSessionDeadline = 7230;

// The quick start's modes (the launcher's QuickMode numbers).
inline constexpr std::int32_t kFreeSkate = 0, kSingleSession = 1;

// How the quick start is asked for.
enum class Launch { quick_start_variables, launcher_environment };

inline const char* launch_name(Launch launch) {
  return launch == Launch::quick_start_variables ? "the quick start's variables" : "the launcher's environment";
}

inline constexpr Launch kLaunches[] = {Launch::quick_start_variables, Launch::launcher_environment};

// What a run is asked for.
struct SessionAsked {
  std::int32_t mode = kSingleSession;
  bool autokick_off = false;           // the game's autokick off, as the launcher's settings can set it
  std::int32_t launcher_frame_rate = 0;  // the launcher's FrameRate setting; 0: its default
  std::vector<std::uint32_t> watches;    // PN_WATCH_WORDS
  std::vector<std::uint32_t> routines;   // PN_RESOLVER_WATCH (none: unset)
  std::uint32_t frames = 20000;          // PN_SPIKE_FRAMES
  // Where the records go (kept, so a later run appends to them); empty: the
  // run's own installation's Saves folder.
  std::filesystem::path saves_folder;
};

struct SessionRun {
  ProgramResult result;
  std::string all;                       // standard output and error
  std::string scores_text, stats_text;  // the files' bytes after the run ("" when absent)
  bool scores_written = false, stats_written = false;
};

inline SessionRun run_session(Launch launch, const SessionAsked& asked, const std::string& input) {
  namespace fs = std::filesystem;
  SyntheticRun spike;
  const fs::path saves = asked.saves_folder.empty() ? spike.dir / "Saves" : asked.saves_folder;
  fs::create_directories(saves);  // the runner's preparation makes it
  const fs::path scores = saves / "highscores.tsv", stats = saves / "stats.tsv";
  if (launch == Launch::launcher_environment) {
    bowlside2::Settings settings;
    settings.QuickStart = true;
    settings.QuickMode = asked.mode;
    settings.QuickLevel = kSyntheticLevelIndex;
    settings.QuickSkater = 0;
    if (asked.launcher_frame_rate != 0) settings.FrameRate = asked.launcher_frame_rate;
    if (asked.autokick_off) settings.Autokick = 0;
    for (const auto& [name, value] :
         bowlside2::launch_environment(settings, "", 0, "", scores.string(), "", "", "", stats.string())) {
      spike.env[name] = value.empty() ? std::nullopt : std::optional<std::string>(value);
    }
  } else {
    spike.env["PN_QUICK_START"] = std::to_string(kSyntheticLevelIndex) + ",0";
    if (asked.mode == kSingleSession) spike.env["PN_QUICK_MODE"] = "single";
    if (asked.autokick_off) spike.env["PN_AUTOKICK"] = "0";
    // The record files as the launcher names them, the game's own
    // high-score tables showing the file's runs.
    spike.env["PN_SCORES_FILE"] = scores.string();
    spike.env["PN_SCORES_IN_GAME"] = "1";
    spike.env["PN_STATS_FILE"] = stats.string();
  }
  spike.env["PN_SPIKE_FRAMES"] = std::to_string(asked.frames);
  spike.env["PN_WATCH_WORDS"] = hex_list(asked.watches);
  if (!asked.routines.empty()) spike.env["PN_RESOLVER_WATCH"] = hex_list(asked.routines);
  SessionRun run;
  run.result = spike.boot(input);
  run.all = run.result.out + run.result.err;
  run.scores_written = fs::exists(scores);
  run.stats_written = fs::exists(stats);
  if (run.scores_written) run.scores_text = read_file(scores);
  if (run.stats_written) run.stats_text = read_file(stats);
  return run;
}

}  // namespace plankrun::testing
