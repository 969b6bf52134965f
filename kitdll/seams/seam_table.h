#pragma once
// The form every seam takes: the call's 32-bit words (possibly fewer than the
// retail signature, possibly none) and the text the service bridge attached
// (possibly empty), answered by a 32-bit result. A word list that is too short
// gives the seam's fixed failure value, not an error.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plankrun::kitdll {

using SeamWords = std::vector<std::uint32_t>;
using SeamHandler = std::uint32_t (*)(const SeamWords& words, const std::string& text);

struct SeamRow {
  std::uint32_t address;  // the retail function the seam stands for
  SeamHandler handler;
};

// The row for `address`, or null.
inline const SeamRow* find_seam_row(std::span<const SeamRow> rows, std::uint32_t address) {
  for (const SeamRow& row : rows) {
    if (row.address == address) return &row;
  }
  return nullptr;
}

// Runs the row's handler for `address` into `result`; false (result
// untouched) when no row has the address.
inline bool call_seam_row(std::span<const SeamRow> rows, std::uint32_t address, const std::vector<std::uint32_t>& words,
                          const std::string& text, std::uint32_t& result) {
  const SeamRow* row = find_seam_row(rows, address);
  if (row == nullptr) return false;
  result = row->handler(words, text);
  return true;
}

// The word at `index`, or `fallback` when the caller pushed fewer.
inline std::uint32_t word_or(const SeamWords& words, std::size_t index, std::uint32_t fallback) {
  return index < words.size() ? words[index] : fallback;
}

// A signed retail result as its 32-bit word.
inline std::uint32_t signed_result(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace plankrun::kitdll
