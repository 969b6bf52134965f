// The front end's formatter of retail format strings: fill, width, skipped
// length letters, the two conversions with their own indices, the characters
// that stand for themselves, and the unfinished conversion at the end.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/frontend/text/retail_format.h"

namespace plankrun::testing {
namespace {

using runtime::frontend::retail_format;

struct FormatCase {
  const char* format;
  std::vector<std::string> strings;
  std::vector<int> integers;
  const char* expected;
};

TEST(RetailFormat, BuildsEachConversionAsTheRetailFormatterDoes) {
  const std::vector<FormatCase> cases = {
      {"%05d", {}, {42}, "00042"},
      {"%3s", {"ab"}, {}, " ab"},
      {"%ld", {}, {7}, "7"},
      {"%hhd|%lld", {}, {1, 2}, "1|2"},
      {"%4d", {}, {-3}, "  -3"},
      {"%05d", {}, {-3}, "000-3"},  // the fill goes in front of the sign
      {"%2s", {"abc"}, {}, "abc"},  // a piece longer than its width is kept whole
      {"100%%", {}, {}, "100%"},
      {"abc%", {}, {}, "abc"},
      {"x%05", {}, {}, "x"},
      {"x%5l", {}, {}, "x"},
      {"%s %d %s", {"a", "b"}, {1}, "a 1 b"},
      {"%-5d", {}, {}, "-5d"},
      {"%x", {}, {}, "x"},
      {"%3x", {}, {}, "  x"},
      {"%i", {}, {}, "i"},
      {"Level %d of %d: %s", {"park"}, {2, 9}, "Level 2 of 9: park"},
      {"", {}, {}, ""},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(retail_format(c.format, c.strings, c.integers), c.expected) << c.format;
  }
}

TEST(RetailFormat, AConversionPastTheEndOfItsListThrows) {
  EXPECT_THROW(retail_format("%d", {}, {}), std::out_of_range);
  EXPECT_THROW(retail_format("%s", {}, {1}), std::out_of_range);
  EXPECT_THROW(retail_format("%d %d", {"a", "b"}, {1}), std::out_of_range);
  EXPECT_THROW(retail_format("%s %s", {"a"}, {1, 2}), std::out_of_range);
}

}  // namespace
}  // namespace plankrun::testing
