/*
 * Checks a printf-style formatter that pulls its arguments as 32-bit words from a callback and
 * resolves text addresses through a second one. Tables pair a format and its words with the
 * expected text or the exact refusal message. A small helper supplies both callbacks and counts
 * the words taken, so a conversion that reads too many or too few is caught as well as wrong
 * output. Refusals arrive as invalid_argument, while running out of words is the callback's own
 * out_of_range and must pass through unchanged.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/guest/guest_format.h"

namespace plankrun::runtime::guest {
namespace {

constexpr std::uint32_t kName = 0x00500000;        // "skater"
constexpr std::uint32_t kShort = 0x00500100;       // "abc"
// Any address missing from the helper's text map would do; it must differ from 0, which prints as
// (null) instead.
constexpr std::uint32_t kUnreadable = 0x00DEAD00;  // the source cannot read it

// The two words of a double as the retail stack holds them, low word first.
constexpr std::uint32_t lo(double value) {
  // The cast to 32 bits drops the upper half. For 1.5, stored as 0x3FF8000000000000, lo gives 0
  // and hi gives 0x3FF80000.
  return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(value));
}
constexpr std::uint32_t hi(double value) {
  return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(value) >> 32);
}

// The argument words of one retail call and the guest texts they may point at.
// Asking for a word past the last one throws, as a strict source owner would.
class Call {
 public:
  explicit Call(std::vector<std::uint32_t> words) : words_(std::move(words)) {}

  // Both callbacks capture this, so the Call must outlive the source. Sources made from one Call
  // share its position in the words.
  FormatSource source() {
    return FormatSource{
        .next =
            [this] {
              if (used_ == words_.size()) throw std::out_of_range("no more argument words");
              return words_[used_++];
            },
        .text = [this](std::uint32_t address) -> const char* {
          const auto it = texts_.find(address);
          // Null tells the formatter the address cannot be read, which it prints as (unreadable)
          // rather than failing.
          return it == texts_.end() ? nullptr : it->second.c_str();
        },
    };
  }
  // Zero after a format call means the words were used up exactly; taking more would already have
  // thrown.
  std::size_t unused() const { return words_.size() - used_; }

 private:
  std::vector<std::uint32_t> words_;
  std::size_t used_ = 0;
  std::map<std::uint32_t, std::string> texts_{{kName, "skater"}, {kShort, "abc"}};
};

struct Case {
  const char* format;
  std::vector<std::uint32_t> words;
  std::string expected;
};

TEST(GuestFormat, FormatsEachConversionFromItsArgumentWords) {
  // A negative width taken from the words means left alignment: 0xFFFFFFFA is -6, so 42 is padded
  // on the right to six places. A negative precision counts as absent, and precision 0 prints
  // nothing for the value 0. Short prefixes cut the word first, so 0x1FF under %hhu is 255 and
  // 0x142 under %c is B. For %p, width, precision and flags are ignored.
  const Case cases[] = {
      {"plain text", {}, "plain text"},
      {"100%% of %d%%", {7}, "100% of 7%"},
      // flags, widths and precisions
      {"%+05d|% d|%-4d|", {42, 7, 3}, "+0042| 7|3   |"},
      {"%-*d|", {6, 42}, "42    |"},
      {"%*d|", {0xFFFFFFFA, 42}, "42    |"},
      {"%*.*f|", {8, 2, lo(3.14159), hi(3.14159)}, "    3.14|"},
      {"%.*d|%.d|", {0xFFFFFFFD, 5, 0}, "5||"},
      {"%5.2f", {lo(3.14159), hi(3.14159)}, " 3.14"},
      // integers: the retail long is 32 bits, ll and I64 take two words
      {"%d %i %u", {0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFF}, "-1 -2 4294967295"},
      {"%ld %lu %I32d", {0xFFFFFFFF, 0xFFFFFFFF, 0x80000000}, "-1 4294967295 -2147483648"},
      {"%lld", {0xFFFFFFFF, 0x7FFFFFFF}, "9223372036854775807"},
      {"%I64d %I64u", {0, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFF}, "-9223372036854775808 18446744073709551615"},
      {"%llx %016llX", {0x89abcdef, 0x01234567, 0x1, 0x2}, "123456789abcdef 0000000200000001"},
      {"%hhu %hhd %hd %hx", {0x1FF, 0xFF, 0x18000, 0x12345678}, "255 -1 -32768 5678"},
      {"%#x %#x %#o %X %o", {0, 255, 8, 0xBEEF, 8}, "0 0xff 010 BEEF 10"},
      // characters and texts
      {"%c%3c%c", {0x41, 'x', 0x142}, "A  xB"},
      {"%hc %lld", {'q', 1, 0}, "q 1"},
      {"[%s] [%-8s] [%.2s] [%hs]", {kName, kShort, kName, kShort}, "[skater] [abc     ] [sk] [abc]"},
      {"%.*s|%.*s", {0xFFFFFFFF, kName, 3, kName}, "skater|ska"},
      {"%s %s", {0, kUnreadable}, "(null) (unreadable)"},
      // doubles take two words whatever the prefix
      {"%e %E", {lo(12345.678), hi(12345.678), lo(-0.5), hi(-0.5)}, "1.234568e+04 -5.000000E-01"},
      {"%g %G %lf", {lo(0.0001), hi(0.0001), lo(1e-10), hi(1e-10), lo(2.5), hi(2.5)}, "0.0001 1E-10 2.500000"},
      {"%F", {lo(1.0 / 0.0), hi(1.0 / 0.0)}, "INF"},
      // pointers: always 8 upper-case digits
      {"%p %-20p %#5p|", {0x6A1840, 0x6A1840, 0xABCDEF}, "006A1840 006A1840 00ABCDEF|"},
      {"%*p", {20, 1}, "00000001"},
  };
  for (const Case& c : cases) {
    // A fresh Call per row starts again at word 0, so rows cannot affect each other.
    Call call(c.words);
    EXPECT_EQ(format(c.format, call.source()), c.expected) << c.format;
    EXPECT_EQ(call.unused(), 0u) << c.format << " takes exactly its words";
  }
}

TEST(GuestFormat, RefusesWhatCannotBeReproducedSafely) {
  struct Refusal {
    const char* format;
    const char* message;
  };
  const Refusal refusals[] = {
      {"%ls", "guest printf: wide strings are not supported"},
      {"%ws", "guest printf: wide strings are not supported"},
      {"%wc", "guest printf: wide characters are not supported"},
      {"%lc", "guest printf: wide characters are not supported"},
      {"%n", "guest printf: %n is refused"},
      {"%hn", "guest printf: %n is refused"},
      {"%zu", "guest printf: unsupported size prefix 'z'"},
      {"%Lf", "guest printf: unsupported size prefix 'L'"},
      {"%jd", "guest printf: unsupported size prefix 'j'"},
      {"%td", "guest printf: unsupported size prefix 't'"},
      {"%Ix", "guest printf: unknown conversion 'I'"},
      {"%I6d", "guest printf: unknown conversion 'I'"},
      {"%q", "guest printf: unknown conversion 'q'"},
      {"%1$d", "guest printf: unknown conversion '$'"},
      {"%a", "guest printf: unknown conversion 'a'"},
      {"text %", "guest printf: the format ends inside a conversion"},
      {"%-5.2", "guest printf: the format ends inside a conversion"},
      {"%ll", "guest printf: the format ends inside a conversion"},
      {"%2147483648d", "guest printf: the host cannot format '%2147483648d'"},
      {"%*d", "guest printf: the host cannot format '%-2147483648d'"},
  };
  for (const Refusal& r : refusals) {
    // Three words are on hand so that a refusal is not mistaken for a shortage. The first,
    // 0x80000000, is the width for %*d: it reads as -2147483648, whose positive form does not fit
    // an int.
    Call call({0x80000000, 1, 2});
    try {
      const std::string text = format(r.format, call.source());
      // Reached when nothing was thrown; the failure is recorded and the loop still tries the
      // remaining formats.
      ADD_FAILURE() << r.format << " was formatted as \"" << text << "\"";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), r.message) << r.format;
    }
  }
}

TEST(GuestFormat, TooFewWordsIsTheSourcesOwnError) {
  Call call({1});
  EXPECT_THROW(format("%d and %d", call.source()), std::out_of_range);
  // A double needs two words and just its low one is supplied, so the request for the second
  // throws.
  Call half_double({lo(1.5)});
  EXPECT_THROW(format("%f", half_double.source()), std::out_of_range);
}

TEST(GuestFormat, NullFormatIsRefused) {
  Call call({});
  try {
    format(nullptr, call.source());
    // Without this line the test would pass when no exception is thrown at all.
    ADD_FAILURE() << "a null format was accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "guest printf: the format is a null pointer");
  }
}

}  // namespace
}  // namespace plankrun::runtime::guest
