/*
 * Checks how a row of 32-bit words is turned into the typed arguments of a C++ method and how its
 * result comes back as one word. Each test hands a RecordingKit method to call or call_static as a
 * template argument, with a word array and the fixture's memory, then compares the returned word
 * with the expected one. The methods keep their arguments in got, so a test can see each
 * conversion, and results passed by reference are read back from guest memory.
 */
#include "kitdll/natives/word_marshal.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/kitdll/natives/kits_fixture.h"

namespace plankrun::testing {
namespace {

using kitdll::marshal::call;
using kitdll::marshal::call_static;

// A kit whose methods record what the thunk handed them.
struct RecordingKit {
  // Elements are 64 bits wide so that sign shows: a signed -2 stays -2, while an unsigned
  // 0x80000000 stays positive.
  std::vector<std::int64_t> got;

  std::int32_t words(std::int32_t a, std::uint32_t b) {
    got = {a, b};
    return a - 1;
  }
  bool bytes(bool flag, char c, signed char s, unsigned char u) const {
    // The method is const so that a const member goes through the thunk too; the cast is defined
    // because the tests' kits are not const objects.
    const_cast<RecordingKit*>(this)->got = {flag, c, s, u};
    return !flag;
  }
  void arrays(const std::array<std::int32_t, 5>& a, std::array<std::uint32_t, 5> b, std::int32_t c,
              std::uint32_t d) noexcept {
    got.assign(a.begin(), a.end());
    got.insert(got.end(), b.begin(), b.end());
    got.push_back(c);
    got.push_back(d);
  }
  std::int16_t out(std::uint32_t& result, std::int32_t value, std::int32_t& negative) {
    got = {result, negative};
    result = static_cast<std::uint32_t>(value) * 2;
    negative = -value;
    return -5;
  }
  std::uint32_t reset(const runtime::career::Career::ResetSource& source, std::uint32_t word) {
    got = {static_cast<std::int64_t>(source.image.size()), word};
    return 7;
  }
  static std::uint32_t count_bits(std::uint32_t word) { return static_cast<std::uint32_t>(__builtin_popcount(word)); }
};

using WordMarshalTest = KitsFixture;

TEST_F(WordMarshalTest, WordsAndBytes) {
  RecordingKit kit;
  // 0xFFFFFFFE arrives as -2, the method returns -3, and that comes back as 0xFFFFFFFD.
  EXPECT_EQ(call<&RecordingKit::words>(kit, std::array<std::uint32_t, 2>{0xFFFFFFFE, 0x80000000}, memory),
            0xFFFFFFFDu);
  EXPECT_EQ(kit.got, (std::vector<std::int64_t>{-2, 0x80000000}));

  // Only the low byte counts: 0x100 is false, 0x1FF is -1 as a signed char.
  EXPECT_EQ(call<&RecordingKit::bytes>(kit, std::array<std::uint32_t, 4>{0x100, 0x141, 0x1FF, 0xFFFFFF80}, memory),
            1u);
  EXPECT_EQ(kit.got, (std::vector<std::int64_t>{0, 'A', -1, 0x80}));
  EXPECT_EQ(call<&RecordingKit::bytes>(kit, std::array<std::uint32_t, 4>{0x2, 0, 0, 0}, memory), 0u);
}

TEST_F(WordMarshalTest, FixedArraysTakeConsecutiveWords) {
  RecordingKit kit;
  // Twelve words are five for each array and one for each of the two scalars.
  std::array<std::uint32_t, 12> words{};
  for (std::uint32_t i = 0; i < 12; ++i) words[i] = 100 + i;
  words[0] = 0xFFFFFFFF;
  EXPECT_EQ(call<&RecordingKit::arrays>(kit, words, memory), 0u);
  EXPECT_EQ(kit.got, (std::vector<std::int64_t>{-1, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111}));
}

TEST_F(WordMarshalTest, OutReferencesAreWrittenAfterTheCall) {
  RecordingKit kit;
  arena[0x100] = std::byte{0xAA};  // overwritten with the whole word
  // The 16-bit -5 is sign-extended to 0xFFFFFFFB. Value 21 gives 42 at 0x100 and -21, which is
  // 0xFFFFFFEB, at 0x200.
  EXPECT_EQ(call<&RecordingKit::out>(kit, std::array<std::uint32_t, 3>{0x100, 21, 0x200}, memory), 0xFFFFFFFBu);
  EXPECT_EQ(kit.got, (std::vector<std::int64_t>{0, 0}));  // both locals start at 0
  EXPECT_EQ(guest_word(0x100), 42u);
  EXPECT_EQ(guest_word(0x200), 0xFFFFFFEBu);
}

TEST_F(WordMarshalTest, ResetSourceTakesNoWordAndStaticsNeedNoInstance) {
  RecordingKit kit;
  // The method has two parameters but gets one word, so 9 must land in the second.
  EXPECT_EQ(call<&RecordingKit::reset>(kit, std::array<std::uint32_t, 1>{9}, memory), 7u);
  EXPECT_EQ(kit.got, (std::vector<std::int64_t>{0, 9}));
  EXPECT_EQ(call_static<&RecordingKit::count_bits>(std::array<std::uint32_t, 1>{0xF0F0}, memory), 8u);
}

}  // namespace
}  // namespace plankrun::testing
