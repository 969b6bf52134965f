// The index of the calls that go straight to their natives: each native that
// takes its words without adaptation is found at its address with exactly
// the words that fit it; no other call is, before the index is built, at
// address 0, or among many rows whose probes collide.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kitdll/resolver/fitting_calls.h"

namespace plankrun::kitdll {
namespace {

std::uint32_t identity(std::uint32_t word) { return word; }

std::uint32_t two(std::uint32_t a, std::uint32_t b) { return a * 100 + b; }
std::uint32_t none() { return 7; }
std::uint32_t method_one(std::uint32_t object, std::uint32_t zero, std::uint32_t a) { return object + zero + a; }

constexpr std::uint32_t kExcluded = 0x402000;
bool excluded(std::uint32_t address) { return address == kExcluded; }

const auto& kCalls = call_mapped<&identity>;

TEST(FittingCalls, FindsEachAdaptationFreeNativeWithTheWordsThatFitItAndNothingElse) {
  const Native rows[] = {
      {0, "name only", 0, 2, Thunk(&two)},
      {0x401000, "plain", 0, 2, Thunk(&two)},
      {0x401010, "callee cleans", 1, 0, Thunk(&none)},
      {0x401020, "method", 2, 1, Thunk(&method_one)},
      {0x401030, "unknown convention", 3, 0, Thunk(&none)},
      {kExcluded, "hooked", 0, 0, Thunk(&none)},
  };
  FittingCalls index;
  EXPECT_EQ(index.find(0x401000, 2), nullptr);  // not built yet
  EXPECT_EQ(index.find(0, 0), nullptr);
  index.build(rows, std::size(rows), &excluded, kCalls);

  struct Case {
    std::uint32_t address;
    std::uint32_t count;
    bool found;
  };
  const Case cases[] = {
      {0x401000, 2, true},  {0x401000, 1, false}, {0x401000, 3, false}, {0x401010, 0, true},
      {0x401010, 1, false}, {0x401020, 2, true},  {0x401020, 1, false}, {0x401030, 0, false},
      {kExcluded, 0, false}, {0x401040, 0, false}, {0, 2, false},       {0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.address << " with " << c.count << " words");
    const FittingCall* call = index.find(c.address, c.count);
    ASSERT_EQ(call != nullptr, c.found);
    if (call != nullptr) {
      EXPECT_EQ(call->address, c.address);
    }
  }

  const std::uint32_t words[] = {3, 4};
  const FittingCall* plain = index.find(0x401000, 2);
  EXPECT_EQ(plain->call, kCalls[0][2]);
  EXPECT_EQ(plain->call(plain->entry, words), 304u);
  const FittingCall* method = index.find(0x401020, 2);
  EXPECT_EQ(method->call, kCalls[1][1]);
  EXPECT_EQ(method->call(method->entry, words), 7u);  // object 3, zero slot, then 4
  EXPECT_EQ(index.find(0x401010, 0)->call(index.find(0x401010, 0)->entry, nullptr), 7u);
}

// Only a method's words stay as they come: a virtual call fits it alone.
TEST(FittingCalls, OnlyAMethodIsMarkedAsFittingAVirtualCall) {
  const Native rows[] = {
      {0x401000, "plain", 0, 1, Thunk(&identity)},
      {0x401010, "callee cleans", 1, 1, Thunk(&identity)},
      {0x401020, "method", 2, 0, Thunk(&identity)},
  };
  FittingCalls index;
  index.build(rows, std::size(rows), &excluded, kCalls);
  EXPECT_FALSE(index.find(0x401000, 1)->method);
  EXPECT_FALSE(index.find(0x401010, 1)->method);
  EXPECT_TRUE(index.find(0x401020, 1)->method);
}

TEST(FittingCalls, ManyRowsWhoseProbesCollideAreEachFound) {
  std::vector<Native> rows;
  for (std::uint32_t i = 0; i < 3000; ++i) {
    rows.push_back({0x500000 + 0x10 * i, "row", static_cast<std::uint8_t>(i % 3), static_cast<std::uint8_t>(i % 17),
                    Thunk(&none)});
  }
  FittingCalls index;
  index.build(rows.data(), rows.size(), &excluded, kCalls);
  for (const Native& row : rows) {
    const std::uint32_t count = row.stack_words + (row.convention == 2 ? 1 : 0);
    const FittingCall* call = index.find(row.address, count);
    ASSERT_NE(call, nullptr) << std::hex << row.address;
    EXPECT_EQ(call->call, kCalls[row.convention == 2 ? 1 : 0][row.stack_words]);
    EXPECT_EQ(index.find(row.address, count + 1), nullptr);
    EXPECT_EQ(index.find(row.address + 8, count), nullptr);
  }
}

}  // namespace
}  // namespace plankrun::kitdll
