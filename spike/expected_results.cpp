/*
 * Reads a text list of names and hexadecimal values, then calls the library entry of each name and
 * compares the word it returns with the listed one. Parsing is finished before the first call, so
 * a list that breaks off still yields the pairs read up to there. The check looks names up in the
 * table the attach returned; with an empty table every pair counts as missing.
 */
#include "spike/expected_results.h"

#include <cstdio>
#include <cstring>
#include <fstream>

namespace plankrun::spike {

std::vector<ExpectedResult> read_expected_results(const std::string& path) {
  std::ifstream in(path);
  return read_expected_results(in);
}

std::vector<ExpectedResult> read_expected_results(std::istream& in) {
  std::vector<ExpectedResult> pairs;
  std::string name;
  std::string value;
  while (in >> name >> value) pairs.push_back({name, parse_expected_value(value)});
  return pairs;
}

std::uint32_t parse_expected_value(std::string_view token) {
  std::size_t at = 0;
  if (token.size() >= 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) at = 2;
  std::uint32_t value = 0;
  for (; at < token.size(); ++at) {
    const char c = token[at];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else break;
    // Each digit moves the earlier ones up four bits: "0x1F" goes from 0 to 1 to 0x1F. A ninth
    // digit pushes the first one out at the top.
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

CheckCounts check_expected_results(const GameLibrary& library, const std::vector<ExpectedResult>& expected) {
  CheckCounts counts;
  for (const ExpectedResult& pair : expected) {
    const PnKitEntry* entry = nullptr;
    for (const PnKitEntry& candidate : library.entries()) {
      if (candidate.name != nullptr && std::strcmp(candidate.name, pair.name.c_str()) == 0) {
        entry = &candidate;
        break;
      }
    }
    if (entry == nullptr) {
      std::printf("MISSING  %-34s no Kit entry\n", pair.name.c_str());
      ++counts.missing;
      continue;
    }
    // Named before the call and with the earlier results flushed, so that if the entry faults, the
    // output still shows which one was running.
    std::fprintf(stderr, "calling %s\n", pair.name.c_str());
    std::fflush(stdout);
    const std::uint32_t result = call_entry_without_words(*entry);
    ++counts.checked;
    const char* label;
    if (result == pair.value) {
      label = "MATCH";
    } else if (result <= 1 && result == (pair.value & 0xFF)) {
      // A bool result defines only AL, so a listed 0x0012FF01 agrees with a returned 1. A returned
      // 2 never gets here, even when the low bytes are equal.
      label = "MATCH-AL";
      ++counts.equal_in_al;
    } else {
      label = "MISMATCH";
      ++counts.mismatched;
    }
    std::printf("%-8s %-34s native %08x  retail %08x\n", label, pair.name.c_str(), result, pair.value);
  }
  std::printf("RESULT %u checked, %u mismatched, %u missing, %u equal in AL only (bool results)\n", counts.checked,
              counts.mismatched, counts.missing, counts.equal_in_al);
  return counts;
}

}  // namespace plankrun::spike
