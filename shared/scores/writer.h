#pragma once
// Writing the scores file: a record is made from a finished run and appended
// as one line. The file only grows; it is never rewritten.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "shared/scores/record.h"

namespace plankrun::scores {

// A record of `mode` with the names of its level and skater and the local
// time of `time` (seconds since the epoch); the other fields are at their
// none values (no time, no judges' total, no medal, no trick count).
Record make_record(Mode mode, std::int32_t level, std::int32_t skater, std::string_view initials, std::int64_t score,
                   std::int64_t time);

// Appends the record's line in one write. A missing or empty file first gets
// the comment and column header lines; a file without a final line feed gets
// one; a speed run, competition or combo after a last header line that lacks
// one of their columns gets a fresh column header line. False with the reason
// in `error` (when given) when the file cannot be opened or written.
bool append(const std::filesystem::path& path, const Record& record, std::string* error = nullptr);

}  // namespace plankrun::scores
