#pragma once
// Reading the statistics file. The file is appended to by the game and may
// have been edited by hand: no line can make these fail; bad lines are
// counted and passed over.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "shared/stats/record.h"

namespace plankrun::stats {

// The file at `path`, read whole as raw bytes. A file that cannot be opened
// gives an empty result with `missing` set.
File load(const std::filesystem::path& path);

// The visits of a whole file held in memory. A later visit line with a known
// number replaces that visit (tricks and records included) at its first
// position; trick and record lines attach to a visit read on an earlier line.
File parse_text(std::string_view text);

// A visit from the fields of one visit line (field 0 included), or nothing
// when the line is not a valid visit line.
std::optional<Visit> parse_visit_line(std::span<const std::string_view> fields);

namespace detail {

// The seconds field of a visit line in milliseconds: whole seconds 0 to
// 100,000,000,000 by the integer rule, then optionally "." and one to three
// digits ("75.5" gives 75500, "75.005" gives 75005).
std::optional<std::int64_t> seconds_to_millis(std::string_view text);

}  // namespace detail

}  // namespace plankrun::stats
