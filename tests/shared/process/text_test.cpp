/*
 * Checks the conversions between raw bytes, UTF-8 text and file paths. valid_utf8 keeps
 * well-formed text and replaces broken bytes, and utf8_of gives the same repair for a path whose
 * name is not valid UTF-8.
 */
#include <gtest/gtest.h>

#include "shared/process/text_paths.h"

namespace bowlside2 {
namespace {

TEST(ValidUtf8, ReplacesEachInvalidRunWithOneReplacementCharacter) {
  struct Case {
    std::string in;
    std::string out;
  };
  // This is U+FFFD in UTF-8. A broken run yields one of them whatever its length: the two stray
  // bytes before "ok" become a single mark.
  const std::string bad = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"plain ascii", "plain ascii"},
      {"caf\xC3\xA9 \xF0\x9F\x9B\xB9", "caf\xC3\xA9 \xF0\x9F\x9B\xB9"},  // two- and four-byte letters
      {"a\xFF" "b", "a" + bad + "b"},
      {"a\xC3", "a" + bad},                     // cut short at the end
      {"\xED\xA0\x80x", bad + "x"},             // an encoded surrogate
      {"\xC0\xAF", bad},                        // overlong
      {"\xF4\x90\x80\x80", bad},                // above U+10FFFF
      {"\x80\x80" "ok\x80", bad + "ok" + bad},  // stray continuation bytes
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(valid_utf8(c.in), c.out) << c.in;
}

TEST(TextPaths, ConvertBothWaysThroughUtf8) {
  EXPECT_EQ(path_from_utf8("/tmp/caf\xC3\xA9").native(), "/tmp/caf\xC3\xA9");
  // Linux allows the byte FF in a file name, but UTF-8 does not. The text form is therefore lossy
  // and cannot be turned back into the same path.
  EXPECT_EQ(utf8_of(std::filesystem::path("/tmp/x\xFF")), "/tmp/x\xEF\xBF\xBD");
  EXPECT_TRUE(path_from_utf8("").empty());
  EXPECT_EQ(utf8_of({}), "");
}

}  // namespace
}  // namespace bowlside2
