/*
 * Pins the text form of a texture key in both directions, with a strict check for the form that is
 * written and a reader that is more lenient about letter case.
 */
#include "shared/hal/texture_key_text.h"

#include <gtest/gtest.h>

namespace plankrun::hal {
namespace {

TEST(TextureKeyText, SixteenLowerCaseDigitsMostSignificantFirst) {
  EXPECT_EQ(texture_key_text(0), "0000000000000000");
  EXPECT_EQ(texture_key_text(0xABCull), "0000000000000abc");
  EXPECT_EQ(texture_key_text(0xfedcba9876543210ull), "fedcba9876543210");
}

TEST(TextureKeyText, OnlyThatFormIsAKeyText) {
  EXPECT_TRUE(is_texture_key_text("0123456789abcdef"));
  // Each text breaks one rule: upper case, one digit short, one too many, a letter past f, a
  // leading blank, nothing at all.
  for (const char* text : {"0123456789ABCDEF", "0123456789abcde", "0123456789abcdef0", "0123456789abcdeg",
                           " 123456789abcdef", ""})
    EXPECT_FALSE(is_texture_key_text(text)) << text;
}

TEST(TextureKeyText, SixteenDigitsOfEitherCaseReadBackAsTheirKey) {
  EXPECT_EQ(texture_key_of_text("fedcba9876543210"), 0xfedcba9876543210ull);
  EXPECT_EQ(texture_key_of_text("FEDCBA9876543210"), 0xfedcba9876543210ull);
  EXPECT_EQ(texture_key_of_text(texture_key_text(0xABCull)), 0xABCull);
  // Upper case is missing from this list because the reader accepts it, unlike the check above.
  for (const char* text : {"0123456789abcde", "0123456789abcdef0", "0123456789abcdeg", " 123456789abcdef", ""})
    EXPECT_FALSE(texture_key_of_text(text).has_value()) << text;
}

}  // namespace
}  // namespace plankrun::hal
