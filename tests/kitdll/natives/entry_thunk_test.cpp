/*
 * Runs small test natives through EntryThunk to check what the wrapper does around a native: it
 * reads the caller's x87 control word, sets precision flags in the kits, records the running
 * native and puts everything back afterwards. Most of these natives store what they saw in
 * globals, which the tests read once the call has returned and before another run overwrites them.
 * The fixture supplies the kits that look() reads and the helper that sets the caller's control
 * word. Nested calls, dropped register slots and escaping exceptions are covered by natives of
 * their own.
 */
#include "kitdll/natives/entry_thunk.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "runtime/bridge/faults.h"
#include "tests/kitdll/natives/kits_fixture.h"

namespace plankrun::testing {
namespace {

using kitdll::EntryThunk;

// What a test native saw while it ran.
struct Seen {
  std::uint16_t control_word = 0;
  std::string native;
  std::uint16_t caller = 0;
  // The flags start at -1, which is neither of the real values 0 and 1, so a native that never ran
  // cannot pass for one that saw a flag.
  int flag = -1;
  int math_kit_precision = -1;
  int bit_core_precision = -1;
};

// Globals, because invoke is static and can return just one word to the test.
Seen g_inner;
Seen g_outer_before;
Seen g_outer_after;

// Call this only from inside a native. Outside one, running_native() is null, and a std::string
// must not be built from a null pointer.
Seen look(int flag) {
  return {kitdll::read_x87_control(), kitdll::running_native(), kitdll::caller_x87(), flag,
          kitdll::g_kits->math_kit.precision, kitdll::g_kits->bit_kit.core.math.precision};
}

struct InnerNative {
  static constexpr const char* kName = "Test_Inner";
  static constexpr unsigned kConvention = 0;
  // M is the number of words that remain after the thunk has applied the convention, which can be
  // fewer than run() was given.
  template <std::size_t M>
  static std::uint32_t invoke(const std::array<std::uint32_t, M>& words, int flag) {
    g_inner = look(flag);
    return words[0] + 1;
  }
};
std::uint32_t inner_thunk(std::uint32_t w0) { return EntryThunk<InnerNative>::run(std::array<std::uint32_t, 1>{w0}); }

// Calls the inner native the way a call by retail address does: under the
// control word of the code that started the chain.
struct OuterNative {
  static constexpr const char* kName = "Test_Outer";
  static constexpr unsigned kConvention = 0;
  template <std::size_t M>
  static std::uint32_t invoke(const std::array<std::uint32_t, M>& words, int flag) {
    g_outer_before = look(flag);
    const std::uint16_t own = kitdll::read_x87_control();
    // The inner thunk takes whatever control word is loaded as its caller's. Without this line it
    // would see the 0x037F that natives run under, and a chain started in single precision would
    // turn into flag 1 halfway.
    kitdll::load_x87_control(kitdll::caller_x87());
    const std::uint32_t inner = inner_thunk(words[0]);
    // Puts the native's own control word back, so that the rest of the outer native runs under the
    // word it started with.
    kitdll::load_x87_control(own);
    g_outer_after = look(flag);
    return inner * 10;
  }
};
std::uint32_t outer_thunk(std::uint32_t w0) { return EntryThunk<OuterNative>::run(std::array<std::uint32_t, 1>{w0}); }

// Convention 2: the register word, the ignored second slot, the stack words.
struct RegisterNative {
  static constexpr const char* kName = "Test_Register";
  static constexpr unsigned kConvention = 2;
  template <std::size_t M>
  static std::uint32_t invoke(const std::array<std::uint32_t, M>& words, int) {
    // Checked when compiling: three words go into run() and two must arrive here.
    static_assert(M == 2);
    // The factor keeps the two words apart in the result: 7, a dropped 0xDEAD and 9 give 7009,
    // while a wrong slot or order would give another number.
    return words[0] * 1000 + words[1];
  }
};

struct ThrowingNative {
  static constexpr const char* kName = "Test_Throws";
  static constexpr unsigned kConvention = 0;
  template <std::size_t M>
  static std::uint32_t invoke(const std::array<std::uint32_t, M>& words, int) {
    // The first word picks the exception. 1 throws a fault whose text belongs in the report, and
    // other values throw an int, which carries no message and must be reported as unknown.
    if (words[0] == 1) throw runtime::MemoryFault("retail memory read of 4 bytes at 0x00001234 is outside every region");
    throw 42;
  }
};

// Takes no words and otherwise records the same things as InnerNative, yet under this name the bit
// kit's precision flags come out as 0 even for a caller in double precision.
struct BitDisplayNative {
  static constexpr const char* kName = "Bit_Display";
  static constexpr unsigned kConvention = 0;
  template <std::size_t M>
  static std::uint32_t invoke(const std::array<std::uint32_t, M>&, int flag) {
    g_inner = look(flag);
    return 0;
  }
};

using EntryThunkTest = KitsFixture;

TEST_F(EntryThunkTest, CallerPrecisionAndControlWord) {
  struct Case {
    std::uint16_t caller;
    int flag;
  };
  // The flag depends on the precision bits alone: 0 for single, 1 for double and for extended.
  // 0x0C7F also has both rounding bits set, and still counts as single because bits 8 and 9 are
  // clear.
  for (const Case c : {Case{0x027F, 1}, Case{0x007F, 0}, Case{0x037F, 1}, Case{0x0C7F, 0}}) {
    std::uint16_t left = 0;
    EXPECT_EQ(under_control_word(c.caller, [] { return inner_thunk(41); }, &left), 42u);
    // The native itself runs in extended precision whatever the caller used. It learns the
    // caller's precision from the flag and from caller_x87(), not from the loaded control word.
    EXPECT_EQ(g_inner.control_word, 0x037F) << c.caller;
    EXPECT_EQ(g_inner.caller, c.caller);
    EXPECT_EQ(g_inner.native, "Test_Inner");
    EXPECT_EQ(g_inner.flag, c.flag);
    EXPECT_EQ(g_inner.math_kit_precision, c.flag);
    EXPECT_EQ(g_inner.bit_core_precision, 1);  // not one of the seven
    EXPECT_EQ(left, c.caller);
    EXPECT_EQ(kitdll::running_native(), nullptr);
    EXPECT_EQ(kitdll::caller_x87(), 0x027F);
  }
}

TEST_F(EntryThunkTest, NestedNativesRestoreTheOuterState) {
  std::uint16_t left = 0;
  // The inner native returns 4 + 1 and the outer one multiplies by 10, so 50 shows that both ran
  // and that the word was passed through.
  EXPECT_EQ(under_control_word(0x007F, [] { return outer_thunk(4); }, &left), 50u);
  EXPECT_EQ(left, 0x007F);
  EXPECT_EQ(g_outer_before.native, "Test_Outer");
  EXPECT_EQ(g_inner.native, "Test_Inner");
  EXPECT_EQ(g_inner.caller, 0x007F);  // the chain keeps the precision of the code that started it
  EXPECT_EQ(g_inner.flag, 0);
  EXPECT_EQ(g_outer_after.native, "Test_Outer");
  EXPECT_EQ(g_outer_after.caller, 0x007F);
  EXPECT_EQ(g_outer_after.control_word, 0x037F);
  EXPECT_EQ(kitdll::running_native(), nullptr);
  EXPECT_EQ(kitdll::caller_x87(), 0x027F);
}

TEST_F(EntryThunkTest, ConventionTwoDropsTheSecondRegisterSlot) {
  EXPECT_EQ(EntryThunk<RegisterNative>::run(std::array<std::uint32_t, 3>{7, 0xDEAD, 9}), 7009u);
}

TEST_F(EntryThunkTest, BitDisplayRoundsTheBitKitToFloat) {
  under_control_word(0x027F, [] { return EntryThunk<BitDisplayNative>::run(std::array<std::uint32_t, 0>{}); });
  EXPECT_EQ(g_inner.math_kit_precision, 1);
  EXPECT_EQ(g_inner.bit_core_precision, 0);
  EXPECT_EQ(kits->bit_kit.geometry.math.precision, 0);
}

using EntryThunkDeathTest = KitsFixture;

TEST_F(EntryThunkDeathTest, EscapingExceptionsStopWithTheFatalReport) {
  // The death test runs the call in a child process, so the exit with code 229 does not end the
  // test run. This pattern is anchored at both ends, which means the report must be the whole of
  // the error output.
  EXPECT_EXIT(EntryThunk<ThrowingNative>::run(std::array<std::uint32_t, 1>{1}), ::testing::ExitedWithCode(229),
              "^kits: FATAL in native Test_Throws: retail memory read of 4 bytes at 0x00001234 is outside every "
              "region; stopping \\(a native that has started cannot hand over to retail\\)\n$");
  EXPECT_EXIT(EntryThunk<ThrowingNative>::run(std::array<std::uint32_t, 1>{2}), ::testing::ExitedWithCode(229),
              "^kits: FATAL in native Test_Throws: unknown exception; stopping");
}

}  // namespace
}  // namespace plankrun::testing
