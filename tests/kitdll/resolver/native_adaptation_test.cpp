// How the resolver fits argument words to a native's convention and count.

#include <gtest/gtest.h>

#include <vector>

#include "kitdll/resolver/native_adaptation.h"

namespace plankrun::kitdll {
namespace {

using Words = std::vector<std::uint32_t>;

// One row of the table: the argument words as a caller hands them over and the words expected to
// be left after adaptation in place. The label is printed when the row fails.
struct Case {
  const char* what;
  std::uint8_t code;
  std::uint8_t stack_words;
  bool virtual_call;
  Words given;
  Words passed;
};

TEST(NativeAdaptation, WordsFitTheConvention) {
  // A list that can't be made to fit is left for the count check instead of being padded or cut.
  // The order of the drops matters too: for a virtual call with code 0 and two stack words, {9, 1,
  // 2} first loses its surplus 2 and then its object 9, which leaves {1}, one word short.
  const Case cases[] = {
      {"code 0 drops surplus words from the end", 0, 2, false, {1, 2, 3}, {1, 2}},
      {"code 0 keeps a short list for the count check", 0, 2, false, {1}, {1}},
      {"code 0 of a virtual call drops the object after the surplus", 0, 2, true, {9, 1, 2}, {1}},
      {"code 0 without stack words gets nothing from a virtual call", 0, 0, true, {9}, {}},
      {"code 1 drops one prepended object", 1, 1, false, {9, 1}, {1}},
      {"code 1 keeps an exact list", 1, 1, false, {1}, {1}},
      {"code 1 keeps two surplus words for the count check", 1, 1, false, {9, 8, 1}, {9, 8, 1}},
      {"code 1 of a virtual call drops the object", 1, 1, true, {9, 1}, {1}},
      {"code 1 of a virtual call with a further prepended word", 1, 1, true, {9, 8, 1}, {1}},
      {"code 2 keeps the object first", 2, 0, true, {9}, {9}},
      {"code 2 keeps every word", 2, 1, false, {9, 1, 2}, {9, 1, 2}},
  };
  for (const Case& c : cases) {
    Words words = c.given;
    adapt_native_words(words, c.code, c.stack_words, c.virtual_call);
    EXPECT_EQ(words, c.passed) << c.what;
  }
}

// Code 2 counts the object on top of the stack words, so 12 stack words need 13.
TEST(NativeAdaptation, AMethodTakesItsObjectWord) {
  EXPECT_EQ(native_word_count(0, 3), 3u);
  EXPECT_EQ(native_word_count(1, 0), 0u);
  EXPECT_EQ(native_word_count(2, 0), 1u);
  EXPECT_EQ(native_word_count(2, 12), 13u);
}

}  // namespace
}  // namespace plankrun::kitdll
