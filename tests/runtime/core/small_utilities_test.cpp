// The pulse, the range clamp, the bounded name comparison, the string copy,
// the explosion stack's reset, the heap services and the gameplay views.

#include <gtest/gtest.h>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/core/core_views.h"
#include "tests/runtime/core/core_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kValue = 0x20000000;
constexpr std::uint32_t kNameA = 0x20000100;
constexpr std::uint32_t kNameB = 0x20000200;

// The values fit a slope of amplitude / (period / 2) with the half period rounded down. For period
// 5 the half is 2: t = 1 still rises to 50, and from t = 2 the value is (5 - t) * 100 / 2, hence
// 150 at the peak. Times outside the period give 0.
TEST(Pulse, TriangleOverThePeriod) {
  struct Case {
    int period, amplitude;
    std::vector<int> values;  // for t = -1, 0, 1, ..., period
  };
  const Case cases[] = {
      {4, 100, {0, 0, 50, 100, 50, 0}},
      {2, 7, {0, 0, 7, 0}},
      {5, 100, {0, 0, 50, 150, 100, 50, 0}},  // an odd period peaks above the amplitude
      {1, 9, {0, 0, 0}},                      // only t = 0 reaches the division
  };
  CoreArena a;
  for (const Case& c : cases) {
    for (int t = -1; t <= c.period; ++t) {
      // With period 1 the half period is 0, so this time raises a failure and is checked
      // separately after the loop.
      if (c.period == 1 && t == 0) continue;
      EXPECT_EQ(a.core.pulse(t, c.period, c.amplitude), c.values[t + 1]) << c.period << " t=" << t;
    }
  }
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { a.core.pulse(0, 1, 9); }), "division by zero in Utils_Pulse");
}

// The order of the two clamps shows when the bounds are crossed: 5 is raised to 10 and then cut to
// 3, so the high bound wins. The value is changed in place through its address.
TEST(LimitRange, ClampsLowThenHigh) {
  const std::tuple<int, int, int, int> cases[] = {{5, 10, 3, 3}, {5, 0, 9, 5}, {-5, 0, 9, 0}, {50, 0, 9, 9}};
  CoreArena a;
  for (const auto& [value, low, high, result] : cases) {
    a.put_i32s(kValue, {value});
    a.core.limit_range(kValue, low, high);
    EXPECT_EQ(a.i32(kValue), result) << value << " " << low << " " << high;
  }
}

// The result is 1 for equal, unlike strcmp. A limit of 2 stops before the differing third letters
// of "abXd" and "abYd", and a limit of 3 reaches them.
TEST(NameEqual, CaseInsensitiveUpToTheLimit) {
  struct Case {
    const char* a;
    const char* b;
    std::uint32_t n;
    std::uint32_t equal;
  };
  const Case cases[] = {
      {"Skater_One", "sKATER_oNE", 0, 1},
      {"abXd", "abYd", 2, 1},
      {"abXd", "abYd", 3, 0},
      {"[", "{", 0, 0},  // only letters fold
      {"abcdefgh", "abcdefgX", 0, 0},  // n = 0 sets no limit
      {"ab", "abc", 0, 0},
      {"ab", "abc", 2, 1},
  };
  CoreArena a;
  for (const Case& c : cases) {
    a.put_text(kNameA, c.a);
    a.put_text(kNameB, c.b);
    EXPECT_EQ(a.core.name_equal(kNameA, kNameB, c.n), c.equal) << c.a << " " << c.b << " " << c.n;
  }
  // Null names are compared without being read: two nulls are equal, and a null against a real
  // name is unequal on either side.
  EXPECT_EQ(a.core.name_equal(0, 0, 3), 1u);
  EXPECT_EQ(a.core.name_equal(0, kNameB, 3), 0u);
  EXPECT_EQ(a.core.name_equal(kNameA, 0, 3), 0u);
}

TEST(CopyCString, CopiesThroughTheTerminator) {
  CoreArena a;
  a.put_text(kNameA, "");
  a.put_text(kNameB, "xyz");
  a.core.copy_c_string(kNameA, kNameB);
  // Copying an empty string writes the terminator alone, so "yz" remains behind it. The explicit
  // length keeps the embedded zero in the expected text.
  EXPECT_EQ(a.bytes(kNameB, 4), std::string("\0yz\0", 4));
  a.put_text(kNameA, "abc");
  // An odd destination address works too, and the byte in front of it keeps its earlier zero.
  a.core.copy_c_string(kNameA, kNameB + 1);
  EXPECT_EQ(a.bytes(kNameB, 5), std::string("\0abc\0", 5));
}

TEST(CopyCString, AFaultStopsTheCopyWithTheBytesBeforeItCopied) {
  CoreArena a;
  a.put_text(kNameA, "abcdef");
  // Refuses just the fourth source byte, so the copy must have stored three bytes before it
  // faults; a routine that read the whole string first would leave the target unchanged.
  a.refuse(kNameA + 3, kNameA + 4);
  EXPECT_NE(fault_text<runtime::MemoryFault>([&] { a.core.copy_c_string(kNameA, kNameB); }), "(no fault)");
  EXPECT_EQ(a.bytes(kNameB, 3), "abc");
}

TEST(SmallUtilities, ClearExplosionStackEmptiesTheCount) {
  CoreArena a;
  a.put<std::uint32_t>(0x56E30C, 6);
  a.core.clear_explosion_stack();
  EXPECT_EQ(a.get<std::uint32_t>(0x56E30C), 0u);
}

// Both heap calls are forwarded with their arguments unchanged. The same calls are checked against
// queued answers and then against a live host, which answers by name.
TEST(HeapServices, AllocAndMemDeleteAreServices) {
  CoreArena a;
  a.replay();
  a.script("alloc", {0x10002000});
  EXPECT_EQ(a.core.alloc(64, 1, 1, 0), 0x10002000u);
  // A refused request comes back as 0 and raises no failure, so the caller has to check the
  // pointer.
  EXPECT_EQ(a.core.alloc(52, 0, 1, 0), 0u);  // the heap cannot supply it
  a.core.mem_delete(0x10002000);
  ASSERT_EQ(a.services.calls.size(), 3u);
  EXPECT_EQ(a.services.calls[0].name, "alloc");
  EXPECT_EQ(a.services.calls[0].args, (Words{64, 1, 1, 0}));
  EXPECT_EQ(a.services.calls[1].args, (Words{52, 0, 1, 0}));
  EXPECT_EQ(a.services.calls[2].name, "mem_delete");
  EXPECT_EQ(a.services.calls[2].args, (Words{0x10002000}));

  CoreArena live;
  live.host.answers["alloc"] = 0x10004000;
  EXPECT_EQ(live.core.alloc(16, 1, 1, 0), 0x10004000u);
  live.core.mem_delete(0x10004000);
  EXPECT_EQ(live.host.seen,
            (std::vector<SeenCall>{{"alloc", {16, 1, 1, 0}, ""}, {"mem_delete", {0x10004000}, ""}}));
}

// A view holds no copy: its setters write guest memory at once, which is why they work on a const
// view. The score getters return unsigned words, so -5 reads back as 0xFFFFFFFB.
TEST(GameplayViews, FieldsAtTheirOffsets) {
  CoreArena a;
  constexpr std::uint32_t kSkater = 0x20100000;
  constexpr std::uint32_t kCamera = 0x20200000;
  const runtime::guest::RuntimeGameplaySkaterView skater(a.memory, kSkater);
  skater.set_landed_total_score(-5);
  skater.set_event_committed_score_total(700);
  a.put<std::uint32_t>(kSkater + 0x29B0, kCamera);
  EXPECT_EQ(a.i32(kSkater + 0x2A8), -5);
  EXPECT_EQ(a.i32(kSkater + 0x16C), 700);
  EXPECT_EQ(skater.landed_total_score(), static_cast<std::uint32_t>(-5));
  EXPECT_EQ(skater.event_committed_score_total(), 700u);
  EXPECT_EQ(skater.camera(), kCamera);

  // The camera is reached by following the pointer stored in the skater, so that field must be
  // valid before this view is made.
  const runtime::guest::CCameraView camera(a.memory, skater.camera());
  camera.set_field_5b4(41);
  EXPECT_EQ(a.i32(kCamera + 0x5B4), 41);
  EXPECT_EQ(camera.field_5b4(), 41);
}

}  // namespace
}  // namespace plankrun::testing
