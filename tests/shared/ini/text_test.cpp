/*
 * Pins two byte-wise text helpers: the comparison folds only A to Z, and trimming takes only ASCII
 * white space off the two ends, so UTF-8 text passes through both unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "shared/ini/text.h"

namespace bowlside2 {
namespace {

TEST(Text, EqualNocaseFoldsAsciiCapitalsOnly) {
  EXPECT_TRUE(equal_nocase("", ""));
  EXPECT_TRUE(equal_nocase("Window", "wINDOW"));
  EXPECT_TRUE(equal_nocase("Zalbo2.EXE", "zalbo2.exe"));
  EXPECT_FALSE(equal_nocase("Window", "Windows"));
  EXPECT_FALSE(equal_nocase("a", ""));
  EXPECT_FALSE(equal_nocase("@", "`")) << "bytes next to the capitals are not folded";
  EXPECT_FALSE(equal_nocase("[", "{"));
  EXPECT_FALSE(equal_nocase("\xC3\x84", "\xC3\xA4")) << "non-ASCII letters are not folded";
}

TEST(Text, TrimRemovesTheSixWhiteSpaceBytes) {
  EXPECT_EQ(trim(" \t\n\v\f\rkey = v \t\n\v\f\r"), "key = v");
  EXPECT_EQ(trim(" \t \r\n"), "");
  EXPECT_EQ(trim(""), "");
  EXPECT_EQ(trim("\xA0x\xA0"), "\xA0x\xA0") << "bytes from 0x80 up are kept";
  // The explicit length keeps both NULs; built from the literal alone, each string would stop at
  // the first NUL and be empty.
  EXPECT_EQ(trim(std::string("\0a\0", 3)), std::string("\0a\0", 3)) << "NUL is not white space";
}

}  // namespace
}  // namespace bowlside2
