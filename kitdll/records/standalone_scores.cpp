#include "kitdll/records/standalone_scores.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "kitdll/arena/guest_access.h"
#include "kitdll/options/game_options.h"
#include "kitdll/options/retail_globals.h"
#include "runtime/options/score_hooks.h"
#include "shared/scores/reader.h"
#include "shared/scores/writer.h"

namespace plankrun::kitdll {

namespace {

using namespace globals;
namespace files = plankrun::scores;

constexpr std::uint32_t kInitialsEntryStatus = 46;
constexpr std::uint32_t kTableBytes = 64;

std::unique_ptr<scores::Recorder> g_recorder;
scores::FileRuns g_file_runs;
bool g_checked = false;
bool g_in_game = false;

void log_line(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void keep_record(const files::Record& record) { scores::keep_in(g_file_runs, record); }

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

void on_run_end(const runtime::scorehooks::RunEnd& hook) {
  if (!g_recorder) return;
  scores::RunEnd end;
  end.mode = hook.mode;
  end.level = hook.level;
  end.table = hook.table;
  end.place = hook.place;
  end.score = hook.score;
  end.skater = hook.skater;
  end.players = 2;
  if (arena::load_word(kPlayerCount) == 1) end.players = arena::load_word(kSecondSkater) == 0 ? 1 : 2;
  end.cheat = scores_cheat_on();
  end.initials = letters_at(kDefaultInitials);
  g_recorder->run_end(end, now());
}

void on_entry_accepted(std::uint32_t table, std::int32_t row) {
  if (table > 13 || static_cast<std::uint32_t>(row) > 7 || !g_recorder) return;
  const std::string initials = letters_at(kHighScoreTables + kTableBytes * table + 8 * static_cast<std::uint32_t>(row));
  g_recorder->accepted(table, row, initials);
}

void at_exit() { scores_shutdown(); }

void install() {
  if (g_checked) return;
  g_checked = true;
  const Environment environment = process_environment();
  const std::string path = environment("PN_SCORES_FILE").value_or("");
  if (path.empty()) return;
  const bool speed_run = runtime::host_options().speed_run || game_options()->quick_mode == 2;
  g_recorder = std::make_unique<scores::Recorder>(path, &log_line, &keep_record, speed_run);
  runtime::scorehooks::hooks() = {&on_run_end, &on_entry_accepted};
  std::atexit(&at_exit);
  log_line("scores: recording finished runs (PN_SCORES_FILE)");
  g_in_game = switch_on(environment("PN_SCORES_IN_GAME"));
  if (!g_in_game) return;
  const files::File file = files::load(path);
  for (const files::Record& record : file.records) keep_record(record);
  log_line("scores: the game's tables show the file's runs (" + std::to_string(file.records.size()) + " read, " +
           std::to_string(file.skipped) + " lines left out)");
}

}  // namespace

std::string letters_at(std::uint32_t address) {
  std::array<char, 3> bytes{};
  arena::load(address, bytes.data(), bytes.size());
  for (char& c : bytes) c = c == '\0' ? ' ' : c;
  return std::string(bytes.data(), bytes.size());
}

bool scores_cheat_on() {
  std::array<std::uint8_t, 68> records{};
  arena::load(kCheatRecords, records.data(), records.size());
  return scores::cheats_on(records);
}

std::int32_t fill_game_tables(const scores::FileRuns& runs) {
  std::int32_t written = 0;
  for (std::uint32_t k = 0; k < scores::kTableCount; ++k) {
    if (runs[k].empty()) continue;
    const std::uint32_t address = kHighScoreTables + kTableBytes * k;
    scores::Table game{};
    arena::load(address, game.data(), sizeof game);
    bool set_up = false;
    for (const scores::Entry& row : game) set_up = set_up || row.score != 0;
    if (!set_up) continue;
    const scores::Table merged = scores::merge_table(game, runs[k]);
    for (std::uint32_t r = 0; r < scores::kTableRows; ++r) {
      if (merged[r] == game[r]) continue;
      arena::store(address + 8 * r, &merged[r], sizeof merged[r]);
      ++written;
    }
  }
  return written;
}

void scores_each_poll() {
  install();
  if (!g_recorder) return;
  const std::uint32_t status = arena::load_word(kFrontEndStatus);
  const auto row = static_cast<std::int32_t>(arena::load_word(kEntryRow));
  if (status <= 1 && scores_cheat_on()) g_recorder->cheat_seen = true;
  if (status == 0) g_recorder->played = true;
  if (row == -1 && g_recorder->pending) g_recorder->write_pending("the entry was left without an accept");
  if (status == kInitialsEntryStatus || row != -1 || !g_in_game || g_recorder->pending) return;
  const std::int32_t written = fill_game_tables(g_file_runs);
  if (written > 0) {
    log_line("scores: " + std::to_string(written) + " row" + (written == 1 ? "" : "s") +
             " of the game's tables filled from the score file");
  }
}

void scores_shutdown() {
  if (g_recorder) g_recorder->write_pending("the game is closing");
}

bool scores_recording() { return g_recorder != nullptr; }

void scores_session(const SessionResult& result) {
  install();
  if (!g_recorder) return;
  files::Mode mode = files::Mode::competition;
  if (result.time_ms >= 0) mode = result.cash ? files::Mode::speedrun_cash : files::Mode::speedrun;
  files::Record record =
      files::make_record(mode, result.level, result.skater, letters_at(kDefaultInitials), result.score, now());
  record.time_ms = result.time_ms;
  record.judged = result.judged;
  record.medal = result.medal;
  g_recorder->session(record, result.cheated || scores_cheat_on());
}

void scores_combo(std::int32_t level, std::int32_t skater, std::int64_t score, std::int32_t tricks) {
  install();
  if (score <= 0 || static_cast<std::uint32_t>(level) > 13 || !g_recorder) return;
  files::Record record =
      files::make_record(files::Mode::combo, level, skater, letters_at(kDefaultInitials), score, now());
  record.tricks = tricks;
  g_recorder->write(record);
}

scores::Recorder* score_recorder() { return g_recorder.get(); }

}  // namespace plankrun::kitdll
