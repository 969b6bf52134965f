// Medal and tape objects through their natives: a medal placed in front of
// the camera by the coprocessor's multiply (run by its native, or scripted),
// its fields, a bad kind and a full object store; a tape's model by type, its
// goal state from the career, and the default model's call.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/resolver/resolver.h"
#include "runtime/bridge/faults.h"
#include "tests/runtime/competition/competition_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Names = std::vector<std::string>;
using Ints = std::vector<int>;

constexpr std::uint32_t kMedalCreate = 0x46E550, kTapeConstruct = 0x4B8FC0;
constexpr std::uint32_t kCamera = 0x62000000, kStorage = 0x64000000, kTape = 0x64100000;
constexpr std::uint32_t kPosition = 0x64200000, kSecond = 0x64200010, kThird = 0x64200020;

// Packs the words as little-endian bytes, the form in which a call's text holds a position: 4096
// becomes 00 10 00 00.
std::string position_bytes(std::vector<std::int32_t> words) {
  std::string out;
  for (std::int32_t w : words) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(static_cast<std::uint32_t>(w) >> (8 * i)));
  }
  return out;
}

class MedalTape : public CompetitionArena {
 protected:
  MedalTape() {
    put_u32(0x5620E0, kCamera);
    a.put_i32s(kCamera + 4, {1, 2, 3});
    // Rows are three 16-bit values, so diagonal entries lie 8 bytes apart. With 4096 as one this
    // is the identity, and an offset comes through the multiply unchanged.
    for (std::uint32_t i = 0; i < 3; ++i) a.put<std::int16_t>(kCamera + 0x34 + 8 * i, 4096);  // the diagonal
    // The host stands in for the object store and the base constructor; both answer the same
    // address, so the medal's fields can be read at kStorage.
    a.host.answers[engine(0x47FD30)] = kStorage;
    a.host.answers[engine(0x4A7C50)] = kStorage;
    a.put_i32s(kPosition, {10, 20, 30});
    a.put_i32s(kSecond, {4, 5, 6});
    a.put_i32s(kThird, {7, 8, 9});
    // The region slots of "items" and "skmedals", expected back as the second word of the model
    // lookup.
    a.put<std::uint8_t>(0x56DCAC, 3);
    a.put<std::uint8_t>(0x56DCAD, 4);
    a.host.answers["rnd"] = 7;
    // Only the low half, 0x42, ends up in the 16-bit model field; the high half is there to show
    // that it is dropped.
    a.host.answers[engine(0x4B1DE0)] = 0x10042;
  }
  // The kits' multiplies run the coprocessor's native.
  void run_multiply() {
    // The hook runs inside the host's handling of the call, so the native's results are ready when
    // the medal code goes on to read them.
    a.host.during = [](const SeenCall& seen) {
      if (seen.name == "engine_004e2ef0") kitdll::call_native_or_seam(0x4E2EF0, seen.args);
    };
  }
  // Clears the log first, so the checks after it see one construction only. A goal_state left at 0
  // means that a 1 found in the field was set by the constructor.
  std::uint32_t tape(std::uint32_t type, std::uint32_t goal_state = 0) {
    forget_calls();
    return call_member(kTapeConstruct, kTape, type, kPosition, kSecond, 0x800, 0x66, kThird, 0x1234, goal_state);
  }
  // Goal n of the current level has this type, and is got when `got`.
  void level_goal(std::uint32_t n, std::uint32_t type, bool got) {
    put_u32(level_record(1) + 0x70 + 24 * n, type);
    // The 260 * 3 selects the record of character 3, so a test using this must make 3 the current
    // character. Bit n of the word stands for goal n, and the other bits are kept.
    const std::uint32_t word = 0x568A6C + 260 * 3 + 12 + 2;
    put_u16(word, static_cast<std::uint16_t>(got ? u16(word) | (1u << n) : u16(word) & ~(1u << n)));
  }
};

TEST_F(MedalTape, AMedalStandsAtTheCameraPlusItsOffsetTurnedIntoTheWorld) {
  run_multiply();
  // The 0x41 becomes 0x43 below: creation sets bit 1 and must leave the other bits alone.
  put_u8(kStorage + 5, 0x41);
  EXPECT_EQ(call(kMedalCreate, 10, 0, -5, 140, 2048, 10), kStorage);
  EXPECT_EQ(args_of(engine(0x4E2EF0)), (std::vector<Words>{{0, 0, 0}}));
  const auto construct = args_of(engine(0x4A7C50));
  ASSERT_EQ(construct.size(), 1u);
  // The model follows from the kind: 10 gives 1636 here and 11 gives 1637 in the replay. The
  // position is passed by address, so its value is checked through the call's text.
  EXPECT_EQ(construct[0], (Words{kStorage, 1636, 0x7FF00400, 0x56AF28, 0, 0xFFFF, 0xFFFFFFFF}));
  for (const SeenCall& s : a.host.seen) {
    if (s.name == engine(0x4A7C50)) {
      // The camera at (1, 2, 3) plus the offset (0, -5, 140) is (1, -3, 143), scaled by 4096.
      EXPECT_EQ(s.text, position_bytes({4096 * 1, 4096 * -3, 4096 * 143}));
    }
  }
  EXPECT_EQ(args_of(engine(0x47FD30)), (std::vector<Words>{{256}}));
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x534908}}));
  EXPECT_EQ(u8(kStorage + 5), 0x43);
  EXPECT_EQ(a.i16s(kStorage + 0x28, 3), (Ints{2048, 2048, 2048}));
  EXPECT_EQ(a.i16(kStorage + 0x72), 30);
  EXPECT_EQ(a.i16s(kStorage + 0xEA, 3), (Ints{10, 10, 80}));
  // The offset is stored as given, before any turning or adding of the camera.
  EXPECT_EQ(a.i16s(kStorage + 0xF2, 3), (Ints{0, -5, 140}));
}

TEST_F(MedalTape, WithoutAHostTheMultiplysResultsComeFromTheScript) {
  replay();
  // These replace the turned offset, so the offset arguments no longer affect the position. The
  // camera's x gives 4096 * 1 + 100 = 4196, while the offset fields still hold the arguments.
  a.services.scripted[engine(0x4E2EF0)] = {100, -200, 300};
  a.services.scripted[engine(0x47FD30)] = {static_cast<std::int32_t>(kStorage)};
  a.services.scripted[engine(0x4A7C50)] = {static_cast<std::int32_t>(kStorage)};
  EXPECT_EQ(call(kMedalCreate, 11, 30, 5, 140, 1280, 5), kStorage);
  for (const auto& c : a.services.calls) {
    if (c.name == engine(0x4A7C50)) {
      EXPECT_EQ(c.args.at(1), 1637u);
      EXPECT_EQ(c.text, position_bytes({4096 + 100, 8192 - 200, 12288 + 300}));
    }
  }
  EXPECT_EQ(a.i16s(kStorage + 0xF2, 3), (Ints{30, 5, 140}));
}

TEST_F(MedalTape, ABadKindOrAFullStoreMakesNoMedal) {
  // Kind 13 is refused before anything else happens: the assertion is raised, no storage is asked
  // for and nothing is logged.
  EXPECT_EQ(call(kMedalCreate, 13, 0, -5, 140, 2048, 10), 0u);
  EXPECT_EQ(assertions(), (Words{0x5348BC}));
  EXPECT_TRUE(args_of(engine(0x47FD30)).empty());
  EXPECT_TRUE(args_of("printf_log").empty());

  forget_calls();
  // A store that answers 0 stops the work later than a bad kind does: the kind is accepted and the
  // log line written, but there is no constructor call and no field is touched.
  a.host.answers[engine(0x47FD30)] = 0;
  EXPECT_EQ(call(kMedalCreate, 12, 0, -5, 140, 2048, 10), 0u);
  EXPECT_TRUE(args_of(engine(0x4A7C50)).empty());
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x534908}}));  // still logged
  EXPECT_EQ(a.i16(kStorage + 0x72), 0);
}

TEST_F(MedalTape, ATapesFieldsComeFromItsArguments) {
  EXPECT_EQ(tape(18, 5), kTape);
  EXPECT_EQ(u32(kTape), 0x51979Cu);
  // One position argument fills three places in the tape, while the second and third points are
  // stored once each.
  EXPECT_EQ(a.i32s(kTape + 8, 3), (Ints{10, 20, 30}));
  EXPECT_EQ(a.i32s(kTape + 0xF0, 3), (Ints{10, 20, 30}));
  EXPECT_EQ(a.i32s(kTape + 0x114, 3), (Ints{10, 20, 30}));
  EXPECT_EQ(a.i32s(kTape + 0xFC, 3), (Ints{4, 5, 6}));
  EXPECT_EQ(a.i32s(kTape + 0x4C, 3), (Ints{7, 8, 9}));
  EXPECT_EQ(a.i16s(kTape + 0x28, 3), (Ints{0x800, 0x800, 0x800}));
  EXPECT_EQ(a.i32s(kTape + 0xE4, 3), (Ints{0x800, 0x800, 0x66}));
  EXPECT_EQ(u16(kTape + 0x3C), 18);
  EXPECT_EQ(u32(kTape + 0x5C), 0x8000u);
  EXPECT_EQ(a.bytes(kTape + 0x6C, 3), std::string("\5\5\5"));
  EXPECT_EQ(a.i16s(kTape + 0x122, 3), (Ints{50, 50, 97}));  // 90 + "rnd" (20)
  EXPECT_EQ(args_of("rnd"), (std::vector<Words>{{20}}));
  EXPECT_EQ(u16(kTape + 0xAE), 300);
  EXPECT_EQ(u16(kTape + 0x128), 5);  // no goal check for type 18
  EXPECT_EQ(args_of(engine(0x480060)), (std::vector<Words>{{kTape}}));
  EXPECT_EQ(args_of(engine(0x4801D0)), (std::vector<Words>{{kTape, 0x56B830}}));
}

TEST_F(MedalTape, EachTypeChoosesItsModelAndGoalState) {
  put_u32(0x56C584, 3);  // the current character
  struct Case {
    std::uint32_t type, game_mode;
    bool goal_got;
    Names regions;
    Words lookup;  // checksum and region slot; empty when none
    int radius;
    std::uint32_t goal_state;
    bool bad_type;
  };
  for (const Case& c : std::vector<Case>{
           {16, 1, true, {"items"}, {0xCC4E141F, 3}, 150, 1, false},
           {16, 1, false, {"items"}, {0xCC4E141F, 3}, 150, 0, false},
           {18, 0, false, {"items"}, {0xCC4E141F, 3}, 150, 0, false},
           {1637, 1, true, {"items", "skmedals"}, {0xBA6D0434, 4}, 100, 0, false},
           {1636, 0, false, {"items", "skmedals"}, {0x54636518, 4}, 100, 0, false},
           {4, 0, false, {"items"}, {}, 100, 1, true},
           {10, 1, true, {"items"}, {}, 100, 1, true},
           {7, 0, false, {"items"}, {}, 100, 0, true},
       }) {
    // Type 16 depends on a goal of type 6, the others on one of type 1. Both bits are rewritten
    // for each case, so only the goal that matters can be got and nothing carries over from the
    // case before.
    put_u32(0x533F38, c.game_mode);
    level_goal(2, 1, c.type != 16 && c.goal_got);
    level_goal(5, 6, c.type == 16 && c.goal_got);
    // Every case builds at the same address. Without this, the model and flag of an earlier case
    // would still be there when a type without a lookup expects 0.
    for (std::uint32_t k = 0; k < 0x130; k += 4) put_u32(kTape + k, 0);
    tape(c.type);
    Names regions;
    for (const SeenCall& s : a.host.seen) {
      if (s.name == engine(0x47FE30)) {
        regions.push_back(s.text);
        EXPECT_EQ(s.args.at(0), kTape);
      }
    }
    EXPECT_EQ(regions, c.regions) << c.type;
    const auto lookups = args_of(engine(0x4B1DE0));
    EXPECT_EQ(lookups.empty() ? Words{} : lookups.at(0), c.lookup) << c.type;
    EXPECT_EQ(u16(kTape + 0x1A), c.lookup.empty() ? 0 : 0x42) << c.type;
    EXPECT_EQ(u8(kTape + 0x109), c.lookup.empty() ? 0 : 1) << c.type;
    EXPECT_EQ(a.i16(kTape + 0x72), c.radius) << c.type;
    EXPECT_EQ(u16(kTape + 0x128), c.goal_state) << c.type;
    EXPECT_EQ(assertions(), c.bad_type ? Words{0x5373D8} : Words{}) << c.type;
    // A tape without a chosen model asks for the default one, after the list.
    const Names names = call_names();
    EXPECT_EQ(names.back() == engine(0x4B93A0), c.lookup.empty()) << c.type;
  }
}

TEST_F(MedalTape, ARefusedDefaultModelLeavesTheBaseModel) {
  // The fault is thrown from within the default model's call. The constructor has to catch it,
  // since the tape must still be returned and the fault only noted on standard output.
  a.host.during = [](const SeenCall& seen) {
    if (seen.name == "engine_004b93a0") throw runtime::ServiceFault("0x004b93a0 is neither a native nor a seam");
  };
  // A recognisable value: finding 9 afterwards shows that the refused call left the model field as
  // it was.
  put_u16(kTape + 0x1A, 9);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(tape(4), kTape);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(u16(kTape + 0x1A), 9);
  EXPECT_EQ(u32(kTape), 0x51979Cu);
  EXPECT_NE(out.find("tape_construct"), std::string::npos) << out;
}

}  // namespace
}  // namespace plankrun::testing
