#pragma once
// The Stats page's texts from the visits' summaries: the four big numbers,
// the latest session's lines and its new records.

#include <array>
#include <string>

#include "shared/stats/summaries.h"
#include "shared/stats/unit_text.h"

namespace bowlside2 {

struct BigNumber {
  std::string value;
  const char* label;
};

// Time skating, distance ("-" without a distance counter), tricks landed, bails.
std::array<BigNumber, 4> big_numbers_of(const plankrun::stats::Totals& totals, plankrun::stats::Units units);

// "<time> skating, N visit(s), N tricks landed, N bails".
std::string session_summary_line(const plankrun::stats::SessionSummary& session);

// "Played: " and the levels visited.
std::string played_levels_line(const plankrun::stats::SessionSummary& session);

// "New record  <label>: <value>" and " (<text>)" when the record has one.
std::string new_record_line(const std::string& key, const plankrun::stats::BestRecord& record,
                            plankrun::stats::Units units);

}  // namespace bowlside2
