#pragma once
// The score recorder: finished runs written into the scores file, with a
// placed run held until the player has entered initials; and the game's own
// high-score tables filled with the file's best runs.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shared/scores/record.h"

namespace plankrun::kitdll::scores {

namespace files = plankrun::scores;

// One row of a game high-score table, 8 bytes as the game holds it.
struct Entry {
  std::array<std::uint8_t, 3> letters{};
  std::uint8_t character = 0;
  std::uint32_t score = 0;

  bool operator==(const Entry&) const = default;
};
static_assert(sizeof(Entry) == 8);

inline constexpr std::size_t kTableRows = 8;
inline constexpr std::size_t kTableCount = 14;      // table 13 is the custom park's
inline constexpr std::size_t kFileRunsKept = 16;
using Table = std::array<Entry, kTableRows>;
using FileRuns = std::array<std::vector<Entry>, kTableCount>;

// The cheat records' 68 bytes: true when any counted cheat is on. Cheats 0,
// 1, 2 and 7 do not count; cheat 8 is off at 0 and at 100.
bool cheats_on(std::span<const std::uint8_t, 68> records);

// The file's runs and the game's rows of one table as 8 rows, best first: a
// file run equal to a game row stands for it (each row cancels one run), and
// a tie keeps the game's row first.
Table merge_table(const Table& game, const std::vector<Entry>& file);

// Adds a career or single-session record with a real skater, level and score
// to its table's list (after equal scores, at most 16 kept); others are left out.
void keep_in(FileRuns& runs, const files::Record& record);

// What the run-end hook hands to the recorder.
struct RunEnd {
  std::int32_t mode = 0;
  std::int32_t level = 0;
  std::int32_t table = 0;
  std::int32_t place = -1;
  std::int64_t score = 0;
  std::int32_t skater = 0;
  std::int32_t players = 1;
  bool cheat = false;
  std::string initials;
};

class Recorder {
 public:
  using Log = std::function<void(const std::string& line)>;
  using Keep = std::function<void(const files::Record& record)>;

  Recorder(std::filesystem::path path, Log log, Keep keep, bool speed_run);

  void run_end(const RunEnd& end, std::int64_t now);
  void accepted(std::uint32_t table, std::int32_t row, const std::string& initials);
  void session(const files::Record& record, bool cheat);
  void write_pending(const std::string& reason);
  void write(const files::Record& record);

  const std::filesystem::path& path() const { return path_; }

  bool speed_run = false;   // a speed-run quick start is active
  bool cheat_seen = false;  // a cheat was on during play since the last run end
  bool played = false;      // the game was played since the last run end
  std::optional<files::Record> pending;  // a run held for the initials entry
  std::int32_t held_table = 0;
  std::int32_t held_place = -1;

 private:
  std::filesystem::path path_;
  Log log_;
  Keep keep_;
};

// The result part of a "scores: recorded" line.
std::string result_text(const files::Record& record);

}  // namespace plankrun::kitdll::scores
