#pragma once
// The line format of the statistics file: its comment line, the three line
// kinds and how a visit becomes its block of lines. The game's writer and the
// launcher's reader both take the format from here.
//
//   visit   number date mode level level_name skater skater_name cheats seconds key=value...
//   trick   number name count switch_count
//   record  number key value [text]
//
// Fields are separated by single tabs, lines end with a line feed.

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/stats/record.h"

namespace plankrun::stats {

inline constexpr std::string_view kCommentLine = "# Bowlside2 stats v1";
inline constexpr std::string_view kVisitKind = "visit";
inline constexpr std::string_view kTrickKind = "trick";
inline constexpr std::string_view kRecordKind = "record";

// The visit line without its line feed; the counters follow in key order.
// A skater of `kNoSkater` is written "-1".
std::string format_visit_line(const Visit& visit);

// A trick line of the visit `number`, without its line feed.
std::string format_trick_line(std::int64_t number, const Trick& trick);

// A record line of the visit `number`, without its line feed; the text field
// is written only when the text is not empty.
std::string format_record_line(std::int64_t number, const Record& record);

// The visit line, then one line per trick and per record, each ending in a
// line feed.
std::string format_visit(const Visit& visit);

namespace detail {

// Milliseconds as seconds with exactly three decimals ("1.234"); values of 0
// or less give "0.000".
std::string millis_to_seconds(std::int64_t millis);

// A counter or record key made safe for the file: tabs and line breaks become
// spaces, "=" becomes "_", and an empty key becomes "_".
std::string clean_key(std::string_view key);

}  // namespace detail

}  // namespace plankrun::stats
