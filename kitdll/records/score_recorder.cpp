#include "kitdll/records/score_recorder.h"

#include <algorithm>
#include <cstdio>

#include "shared/scores/line_format.h"
#include "shared/scores/writer.h"

namespace plankrun::kitdll::scores {

namespace {

constexpr std::array<std::size_t, 12> kCountedCheats = {3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16};
constexpr std::size_t kCheatState = 2;  // byte of a 4-byte cheat record
constexpr std::int64_t kHighestKeptScore = 0x70000000;

std::uint8_t table_letter(const std::string& initials, std::size_t i) {
  char c = i < initials.size() ? initials[i] : ' ';
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return static_cast<std::uint8_t>(c >= 'A' && c <= 'Z' ? c : ' ');
}

std::string speed_run_time(std::int64_t time_ms) {
  if (time_ms < 0) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(time_ms / 60000),
                static_cast<long long>(time_ms / 1000 % 60), static_cast<long long>(time_ms / 10 % 100));
  return text;
}

}  // namespace

bool cheats_on(std::span<const std::uint8_t, 68> records) {
  for (const std::size_t cheat : kCountedCheats) {
    if (records[4 * cheat + kCheatState] != 0) return true;
  }
  const std::uint8_t eight = records[4 * 8 + kCheatState];
  return eight != 0 && eight != 100;
}

Table merge_table(const Table& game, const std::vector<Entry>& file) {
  std::vector<Entry> remaining = file;
  for (const Entry& row : game) {
    const auto same = std::find(remaining.begin(), remaining.end(), row);
    if (same != remaining.end()) remaining.erase(same);
  }
  Table merged{};
  std::size_t g = 0;
  std::size_t f = 0;
  for (Entry& out : merged) {
    if (f < remaining.size() && (g >= game.size() || remaining[f].score > game[g].score)) {
      out = remaining[f++];
    } else {
      out = game[g++];
    }
  }
  return merged;
}

void keep_in(FileRuns& runs, const files::Record& record) {
  const auto mode = static_cast<std::uint32_t>(record.mode);
  if (mode > 1 || static_cast<std::uint32_t>(record.skater) >= 20 || record.score < 1 ||
      record.score > kHighestKeptScore || static_cast<std::uint32_t>(record.level) >= kTableCount) {
    return;
  }
  Entry entry;
  for (std::size_t i = 0; i < 3; ++i) entry.letters[i] = table_letter(record.initials, i);
  entry.character = static_cast<std::uint8_t>(record.skater);
  entry.score = static_cast<std::uint32_t>(record.score);
  std::vector<Entry>& list = runs[static_cast<std::size_t>(record.level)];
  const auto lower = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.score < entry.score; });
  list.insert(lower, entry);
  if (list.size() > kFileRunsKept) list.pop_back();
}

std::string result_text(const files::Record& record) {
  const std::string score = std::to_string(record.score);
  switch (record.mode) {
    case files::Mode::speedrun:
    case files::Mode::speedrun_cash:
      return speed_run_time(record.time_ms) + " (score " + score + ")";
    case files::Mode::combo:
      return score + " (" + std::to_string(record.tricks) + " tricks)";
    case files::Mode::competition:
      return files::judged_text(record.judged) + " " + (record.medal.empty() ? "none" : record.medal) +
             " (best heat " + score + ")";
    default:
      return score;
  }
}

Recorder::Recorder(std::filesystem::path path, Log log, Keep keep, bool speed_run_flag)
    : speed_run(speed_run_flag), path_(std::move(path)), log_(std::move(log)), keep_(std::move(keep)) {}

void Recorder::run_end(const RunEnd& end, std::int64_t now) {
  if (pending) write_pending("another run ended first");
  if (!played) {
    log_("scores: run end ignored (the game was not played since the last one)");
    return;
  }
  played = false;
  const bool cheat = cheat_seen || end.cheat;
  cheat_seen = false;
  if (end.mode == 1 && speed_run) {
    log_("scores: run not recorded (a speed run: its time is the record)");
    return;
  }
  if (end.mode != 1 && end.mode != 3) {
    log_("scores: run not recorded (mode " + std::to_string(static_cast<std::uint32_t>(end.mode)) + ")");
    return;
  }
  if (end.players != 1) {
    log_("scores: run not recorded (two players)");
    return;
  }
  if (end.score <= 0) {
    log_("scores: run not recorded (score 0)");
    return;
  }
  if (cheat) {
    log_("scores: run not recorded (cheat on)");
    return;
  }
  const files::Mode mode = end.mode == 1 ? files::Mode::career : files::Mode::single;
  files::Record record = files::make_record(mode, end.table == 13 ? 13 : end.level, end.skater, end.initials,
                                            end.score, now);
  if (end.place < 0) {
    write(record);
    return;
  }
  pending = std::move(record);
  held_table = end.table;
  held_place = end.place;
  log_("scores: run held for the initials entry (place " + std::to_string(end.place + 1) + ")");
}

void Recorder::accepted(std::uint32_t table, std::int32_t row, const std::string& initials) {
  if (!pending || static_cast<std::int32_t>(table) != held_table || row != held_place) return;
  files::Record record = std::move(*pending);
  pending.reset();
  record.initials = initials;
  write(record);
}

void Recorder::session(const files::Record& record, bool cheat) {
  if (pending) write_pending("a session ended first");
  if (cheat) {
    log_("scores: " + std::string(files::mode_word(record.mode)) + " not recorded (cheat on)");
    return;
  }
  write(record);
}

void Recorder::write_pending(const std::string& reason) {
  if (!pending) return;
  files::Record record = std::move(*pending);
  pending.reset();
  log_("scores: held run written with its starting initials (" + reason + ")");
  write(record);
}

void Recorder::write(const files::Record& record) {
  std::string error;
  if (!files::append(path_, record, &error)) {
    log_("scores: cannot write the score file (" + error + ")");
    return;
  }
  log_("scores: recorded " + std::string(files::mode_word(record.mode)) + " " + record.level_name + " " +
       result_text(record) + " '" + record.initials + "'");
  if (keep_) keep_(record);
}

}  // namespace plankrun::kitdll::scores
