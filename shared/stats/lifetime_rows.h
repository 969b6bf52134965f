#pragma once
// The lifetime table of the Stats page: labelled rows of text.

#include <string>
#include <vector>

#include "shared/stats/record.h"
#include "shared/stats/unit_text.h"

namespace plankrun::stats {

struct Row {
  std::string label;
  std::string value;

  bool operator==(const Row&) const = default;
};

// Time skating, visits, sessions and days played, then the main counters in
// a fixed order (with the share of trick lines that ended in a bail and the
// number of different gaps beside their counters), then every other counter
// in key order.
std::vector<Row> lifetime_rows(const std::vector<Visit>& visits, Units units);

}  // namespace plankrun::stats
