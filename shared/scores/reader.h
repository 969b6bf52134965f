#pragma once
// Reading the scores file. A bad file never makes these throw: lines that do
// not parse are counted and passed over.

#include <filesystem>
#include <optional>
#include <string_view>

#include "shared/scores/line_format.h"
#include "shared/scores/record.h"
#include "shared/scores/record_lines.h"

namespace plankrun::scores {

// The file at `path`, read whole as raw bytes. A file that cannot be opened
// gives an empty result with `missing` set.
File load(const std::filesystem::path& path);

// The records of a whole file held in memory. Data lines that name at least
// the mode, level and score columns are header lines and set the columns of
// the lines after them; before any header the columns stand in file order.
// Every other data line that parses becomes a record whose `index` is the
// number of records accepted before it; one that does not adds to `skipped`.
File parse_text(std::string_view text);

// One data line read with the given columns (a column the line lacks reads as
// empty), or nothing when the mode word is unknown, the level is not 0..13,
// the score is negative or not a number, a speed run's time or a
// competition's judges' total (0..100000) is missing or out of range.
std::optional<Record> parse_line(std::string_view line, const Columns& columns);

}  // namespace plankrun::scores
