#pragma once
// The create-a-skater and trick screens' text formatter: one pass over the
// format from the left; "%d" takes the next integer (decimal, a minus sign
// for negative values, no padding), "%s" the next string; every other
// character, a '%' before anything else included, is copied unchanged (so
// "%d%%s" with 7 and "x" gives "7%x"). Integers and strings are taken from
// lists of their own.

#include <string>
#include <vector>

namespace plankrun::runtime::frontend {

// Throws std::out_of_range when a placeholder has no value left in its list.
std::string format_text(const std::string& format, const std::vector<std::string>& strings,
                        const std::vector<int>& integers);

}  // namespace plankrun::runtime::frontend
