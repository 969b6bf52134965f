#pragma once
// One finished run of the scores file "highscores.tsv", and the result of
// reading that file.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plankrun::scores {

// The kind of run. The file holds the words of `mode_word` (line_format.h).
enum class Mode : std::int32_t {
  career = 0,
  single = 1,
  speedrun = 2,
  speedrun_cash = 3,
  competition = 4,
  combo = 5,
};

struct Record {
  std::string date;            // local time of the run, "%Y-%m-%d %H:%M:%S"
  Mode mode = Mode::single;
  std::int32_t level = 0;      // 0..13; 13 is the custom park
  std::string level_name;
  std::int32_t skater = -1;    // 0..999, -1 when absent or invalid
  std::string skater_name;
  std::string initials;
  std::int64_t score = 0;      // never negative in a record read from a file
  std::int64_t time_ms = -1;   // speed runs: 0 or more; other modes -1
  std::int32_t judged = -1;    // competitions: tenths of a point, 0..100000; other modes -1
  std::string medal;           // competitions only
  std::int32_t tricks = -1;    // combos: 0..99999; -1 when absent or for other modes
  std::uint64_t index = 0;     // 0-based position among the records accepted from one file

  bool operator==(const Record&) const = default;
};

// What reading the scores file gave.
struct File {
  std::vector<Record> records;  // in file order
  std::int32_t skipped = 0;     // data lines that did not parse
  bool missing = false;         // the file could not be opened
};

// The display names of the levels 0..13 and of the skater slots 0..19.
inline constexpr std::size_t kLevelCount = 14;
inline constexpr std::size_t kSkaterCount = 20;
extern const std::array<std::string_view, kLevelCount> kLevelNames;
extern const std::array<std::string_view, kSkaterCount> kSkaterNames;

// The name of a level, "Unknown level" outside 0..13.
std::string_view level_name_of(std::int64_t level);
// The name of a skater slot, "Unknown skater" outside 0..19.
std::string_view skater_name_of(std::int64_t skater);

}  // namespace plankrun::scores
