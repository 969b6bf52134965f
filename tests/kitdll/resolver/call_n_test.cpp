// Calls of N words at an entry: the words in order, the object and the zero
// slot of a method, no call for an unknown convention; the same over mapped
// words.

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "kitdll/resolver/call_n.h"
#include "runtime/bridge/faults.h"

namespace plankrun::kitdll {
namespace {

// Holds the arguments of the last stub that ran. A stub that is not called leaves it alone, which
// the unknown-convention test relies on.
std::vector<std::uint32_t> g_received;

std::uint32_t none() {
  g_received = {};
  return 0xAB;
}

std::uint32_t three(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  g_received = {a, b, c};
  return a + b + c;
}

std::uint32_t method_two(std::uint32_t object, std::uint32_t zero, std::uint32_t a, std::uint32_t b) {
  g_received = {object, zero, a, b};
  return object;
}

using W = std::uint32_t;
// Returns its last argument, so the result alone shows whether the sixteenth word arrived.
std::uint32_t sixteen(W a, W b, W c, W d, W e, W f, W g, W h, W i, W j, W k, W l, W m, W n, W o, W p) {
  g_received = {a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p};
  return p;
}

template <typename Function>
CallEntry entry(Function function) {
  // The cast drops the signature, so the convention and count given beside the entry must match
  // the real function; nothing checks them.
  return reinterpret_cast<CallEntry>(function);
}

TEST(CallN, StackWordsArePassedInOrder) {
  const std::uint32_t words[] = {10, 20, 30};
  // The braces hold the entry, the convention code and the number of stack words. 77 is the
  // object, which codes 0 and 1 must not pass on: 10 + 20 + 30 stays 60.
  EXPECT_EQ(call_target({entry(&three), 0, 3}, 77, words), 60u);
  EXPECT_EQ(g_received, (std::vector<std::uint32_t>{10, 20, 30}));  // no object for code 0
  EXPECT_EQ(call_target({entry(&three), 1, 3}, 77, words), 60u);
  EXPECT_EQ(call_target({entry(&none), 0, 0}, 0, nullptr), 0xABu);

  std::array<std::uint32_t, 16> many{};
  // Sixteen different values, so that two swapped words would show.
  std::iota(many.begin(), many.end(), 1u);
  EXPECT_EQ(call_target({entry(&sixteen), 0, 16}, 0, many.data()), 16u);
  EXPECT_EQ(g_received, std::vector<std::uint32_t>(many.begin(), many.end()));
}

TEST(CallN, AMethodGetsItsObjectAndAZeroSlotFirst) {
  const std::uint32_t words[] = {5, 6};
  // The count of 2 covers only the stack words; the object and the zero slot come on top, filling
  // the four parameters.
  EXPECT_EQ(call_target({entry(&method_two), 2, 2}, 0x1234, words), 0x1234u);
  EXPECT_EQ(g_received, (std::vector<std::uint32_t>{0x1234, 0, 5, 6}));
}

TEST(CallN, AnUnknownConventionCallsNothing) {
  // A marker that is none of the words, so a call made by mistake would replace it.
  g_received = {99};
  const std::uint32_t words[] = {1, 2, 3};
  EXPECT_EQ(call_target({entry(&three), 3, 3}, 0, words), 0u);
  EXPECT_EQ(g_received, (std::vector<std::uint32_t>{99}));
}

TEST(CallN, TheCallersTableHoldsSeventeenCounts) {
  // Counts run from 0 to 16 and index the table directly, so entry 3 calls with three words.
  EXPECT_EQ(call_any.size(), 17u);
  EXPECT_EQ(call_any[3], &call_n<3>);
  try {
    // The words are null here, so the count has to be refused before they are read.
    call_target({entry(&none), 0, 17}, 0, nullptr);
    FAIL() << "17 stack words were called";
  } catch (const runtime::ServiceFault& fault) {
    EXPECT_STREQ(fault.what(), "a call of 17 stack words; at most 16 are passed");
  }
}

constexpr std::uint32_t plus_100(std::uint32_t word) { return word + 100; }

TEST(CallN, MappedCallsPassEachWordThroughTheMapInPlace) {
  const auto& calls = call_mapped<&plus_100>;
  const std::uint32_t words[] = {10, 20, 30};
  // The first index picks the form, 0 for plain calls and 1 for methods, and the second the number
  // of stack words. 110 + 120 + 130 gives 360.
  EXPECT_EQ(calls[0][3](entry(&three), words), 360u);
  EXPECT_EQ(g_received, (std::vector<std::uint32_t>{110, 120, 130}));
  EXPECT_EQ(calls[0][0](entry(&none), nullptr), 0xABu);
  // A method: the object word is the first of the words, the zero slot is not mapped.
  EXPECT_EQ(calls[1][2](entry(&method_two), words), 110u);
  EXPECT_EQ(g_received, (std::vector<std::uint32_t>{110, 0, 120, 130}));

  std::array<std::uint32_t, 16> many{};
  std::iota(many.begin(), many.end(), 1u);
  // The last word, 16, arrives as 116, so the largest count is mapped too.
  EXPECT_EQ(calls[0][16](entry(&sixteen), many.data()), 116u);
  std::vector<std::uint32_t> mapped(many.begin(), many.end());
  for (std::uint32_t& word : mapped) word += 100;
  EXPECT_EQ(g_received, mapped);
}

}  // namespace
}  // namespace plankrun::kitdll
