// The level loop by retail address: its set-up, the frame loop with its two
// exit-flag tests and the replay-mode flag step, and its wind-down.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/kitdll/attached_library.h"
#include "tests/runtime/core/resolver_calls.h"
#include "tests/support/fault_text.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Names = std::vector<std::string>;
using Calls = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kLevelLoop = 0x46A3A0;
// Both player objects and the buffer record sit far apart in guest memory, so offsets such as
// +0x2E30 into one cannot land in another.
constexpr std::uint32_t kSkater1 = 0x40000000, kSkater2 = 0x40010000, kBuffer = 0x45000000;
constexpr std::uint32_t kImage = 0x41000000, kImageTable = 0x41000100;

// The routines the loop calls itself, by retail address.
const std::set<std::string> kLoopCalls = {
    "engine_00480730", "engine_004d0ec0", "engine_004e3f80", "engine_004dbd90", "engine_004dbe60", "engine_004deb00",
    "engine_004deb50", "engine_004abcb0", "engine_004abc80", "engine_004f7ce0", "engine_004f5ff0", "engine_004dae00",
    "engine_00469de0", "engine_004e02d0", "engine_0042fed0", "engine_0042ffc0", "engine_004e7370", "engine_00492b20",
    "engine_004b3df0", "engine_004302c0", "engine_0042f370", "vcall_004a0000", "engine_004a0000"};

// The expected call order is cut into phases that the tests join as needed. This one is the set-up
// for one player with the music start of mode 2; a second player adds another engine_00480730
// call.
const Names kSetUp = {"engine_00480730", "engine_004d0ec0", "engine_004e3f80", "engine_004dbd90", "engine_004deb00",
                      "engine_004abcb0"};
// One frame's update. engine_004e02d0 comes last, so an exit flag raised by it is seen only after
// the whole update has run.
const Names kUpdate = {"engine_004f7ce0", "engine_004f5ff0", "engine_004dae00", "engine_00469de0", "engine_004e02d0"};
const Names kDrawn = {"engine_0042fed0", "engine_0042ffc0"};  // the wait, then the render of MainLoop_End
// The wind-down runs once, however the loop was left. engine_004e3f80 and engine_0042fed0 also
// occur in earlier phases, so only the full order tells the phases apart.
const Names kWindDown = {"engine_004e7370", "engine_004dbe60", "engine_004deb50", "engine_004e3f80",
                         "engine_00492b20", "engine_004b3df0", "engine_0042fed0", "engine_004302c0",
                         "engine_0042f370"};

class LevelLoop : public KitsArena {
 protected:
  // Baseline for a single player in mode 2. The loop reads these globals itself, so a test
  // overrides a word before calling it.
  void SetUp() override {
    put_u32(0x56A858, kSkater1);
    put_u32(0x533F3C, 1);
    put_u32(0x533F38, 2);
    put_u32(0x560FD4, kBuffer);
    put_u32(kBuffer + 0x84, 0x47000000);
    put_u32(kBuffer + 0x88, 0x47000000);
  }
  // The loop's own calls, in order.
  Names loop_calls() const {
    // Calls made by nested routines such as Game_Init are dropped and the rest keep their order. A
    // name missing from kLoopCalls vanishes here without notice, so a routine added to an expected
    // sequence must be added to that set as well.
    Names names = call_names();
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return !kLoopCalls.contains(n); }),
                names.end());
    return names;
  }
  static Names join(std::initializer_list<Names> parts) {
    Names out;
    for (const Names& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  }
  // Live mode: the flag is set when the routine at that name is first called.
  void exit_at(const std::string& name) {
    // The name is captured by value because the hook runs long after this function has returned.
    // Setting a hook replaces the previous one, so a test can use either this helper or its own.
    a.host.during = [this, name](const SeenCall& c) {
      if (c.name == name) put_u32(0x56A8D0, 8);
    };
  }
};

TEST_F(LevelLoop, AReplayedRunEndsAfterItsRecordedUpdatesAndTheLastIsNotDrawn) {
  replay();
  // One answer is used per frame and ends up in the exit flag at 0x56A8D0. The zeros let frames
  // one and two be drawn; the 7 in the third ends the run after its update, so kDrawn appears
  // twice for three kUpdate.
  a.services.scripted["engine_004e02d0"] = {0, 0, 7};
  call(kLevelLoop);
  EXPECT_EQ(loop_calls(), join({kSetUp, kUpdate, kDrawn, kUpdate, kDrawn, kUpdate, kWindDown}));
  EXPECT_EQ(u32(0x56A8D0), 7u);
  EXPECT_EQ(args_of("engine_00480730"), (Calls{{kSkater1, 94, 0, 0xFFFFFFFF, 0xFFFFFFFF}}));
  // The same routine brackets the level: argument 0 in the set-up, 1 in the wind-down.
  EXPECT_EQ(args_of("engine_004e3f80"), (Calls{{0}, {1}}));
  EXPECT_EQ(args_of("engine_004302c0"), (Calls{{0, 0, 1, 0}}));
  EXPECT_EQ(u32(kSkater1 + 0x2E30), 1u) << "Game_Init restarts the animation clock";
  // The second player's pointer is zero here, so a stamp written without a check would land at
  // address 0 + 0x2E30.
  EXPECT_EQ(u32(0x2E30), 0u) << "nothing is stamped through an absent second player";
  EXPECT_EQ(a.get<std::uint16_t>(0x564368), 1);
}

TEST_F(LevelLoop, AFlagSetAfterGameInitRunsNoFrameButTheWholeSetUpAndWindDown) {
  put_u32(0x56A85C, kSkater2);
  put_u32(0x533F3C, 2);
  a.put<std::uint8_t>(0x6A1400, 1);
  // Past Game_Init, which restarts the clocks.
  a.host.during = [this](const SeenCall& c) {
    if (c.name != "engine_00480730") return;
    // Written any earlier, these values would be lost to Game_Init. engine_00480730 is the first
    // set-up call after it; with two players the hook fires twice and stores the same values
    // again.
    put_u32(0x56A8D0, 8);
    put_u32(0x5685F4, 41);
    put_u32(0x56E31C, 1234);
  };
  call(kLevelLoop);
  Names set_up = kSetUp;
  // The set-up makes this call once per player, so two players put two of them in front.
  set_up.insert(set_up.begin(), "engine_00480730");
  EXPECT_EQ(loop_calls(), join({set_up, kWindDown}));
  EXPECT_EQ(args_of("engine_00480730"),
            (Calls{{kSkater1, 94, 0, 0xFFFFFFFF, 0xFFFFFFFF}, {kSkater2, 94, 0, 0xFFFFFFFF, 0xFFFFFFFF}}));
  // Both players are stamped with the clock plus one: 41 gives 42. The word at 0x56E31C is copied
  // as it is, 1234 to 0x568624.
  EXPECT_EQ(u32(kSkater1 + 0x2E30), 42u);
  EXPECT_EQ(u32(kSkater2 + 0x2E30), 42u);
  EXPECT_EQ(u32(0x568624), 1234u);
  EXPECT_EQ(a.get<std::uint8_t>(0x6A1400), 0);
}

TEST_F(LevelLoop, AFlagSetDuringTheNetworkUpdateEndsTheFrameUndrawn) {
  exit_at("engine_004e02d0");
  call(kLevelLoop);
  // The second flag test lies between update and drawing: the frame's five update calls are all
  // there, the wait and the render are not.
  EXPECT_EQ(loop_calls(), join({kSetUp, kUpdate, kWindDown}));
}

TEST_F(LevelLoop, TheGameModeChoosesTheMusicStart) {
  struct Case {
    std::int32_t mode;
    const char* music;
  };
  // The modes stand on both sides of each change: 4 and 5, 9 and 10, 10 and 11. Mode -1 checks
  // that a negative value falls to engine_004abcb0 and is not taken for a large one.
  const Case cases[] = {{-1, "engine_004abcb0"}, {0, "engine_004abcb0"}, {4, "engine_004abcb0"},
                        {5, "engine_004abc80"},  {9, "engine_004abc80"}, {10, "engine_004abcb0"},
                        {11, "engine_004abc80"}};
  for (const Case& c : cases) {
    forget_calls();
    put_u32(0x533F38, static_cast<std::uint32_t>(c.mode));
    // engine_004deb00 runs just before the music start, so the flag is up before the first frame.
    // The set-up still finishes, and each case ends without running a frame.
    exit_at("engine_004deb00");
    call(kLevelLoop);
    const Names names = loop_calls();
    EXPECT_EQ(std::count(names.begin(), names.end(), c.music), 1) << c.mode;
    // The sum over both starts must be one, which rules out a mode that triggers the two together.
    EXPECT_EQ(std::count(names.begin(), names.end(), "engine_004abcb0") +
                  std::count(names.begin(), names.end(), "engine_004abc80"),
              1)
        << c.mode;
    if (std::string(c.music) == "engine_004abcb0") {
      EXPECT_EQ(args_of(c.music), (Calls{{1}}));
    }
  }
}

TEST_F(LevelLoop, TheWindDownDeletesThePlayAwayImageAndKeepsTheTableAtStatus22) {
  replay();
  // The loop runs the play-away init itself, so the image has to come from these scripted answers;
  // an address written into 0x568614 beforehand would be overwritten.
  a.services.scripted["engine_0047fd30"] = {static_cast<std::int32_t>(kImage)};
  a.services.scripted["engine_004564b0"] = {static_cast<std::int32_t>(kImage)};
  a.services.scripted["engine_004e02d0"] = {8};
  // A minimal object: its first word points to a table whose slot 0 holds 0x4A0000. The wind-down
  // calls through that slot with the object and the argument 1.
  put_u32(kImage, kImageTable);
  put_u32(kImageTable, 0x4A0000);
  put_u32(0x561BFC, 22);
  call(kLevelLoop);
  EXPECT_EQ(args_of("engine_004a0000"), (Calls{{kImage, 1}}));
  // The image is deleted but its pointer word is not cleared, so after the wind-down 0x568614
  // still holds the old address.
  EXPECT_EQ(u32(0x568614), kImage);
  // At status 22 this one wind-down call is left out; with the usual status it appears with
  // arguments 0, 0, 1, 0.
  EXPECT_TRUE(args_of("engine_004302c0").empty());
}

TEST_F(LevelLoop, ALevelWithoutAFirstPlayerStopsNamingTheLoop) {
  put_u32(0x56A858, 0);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->core_kit.game_level_loop(); }),
            "Game_LevelLoop: the level has no first player's skater object");
  // The check comes before any engine call, so a level without a first player leaves nothing half
  // set up.
  EXPECT_TRUE(call_names().empty());
}

// By retail address in the attached library, as the launch calls it: the
// missing first player ends the game through the fatal path (its line is the
// one the direct call above throws).
TEST(LevelLoopByAddress, ALevelWithoutAFirstPlayerEndsThroughTheFatalPath) {
  attach_library();
  // This test uses the attached library, not the arena, so the page holding 0x56A858 has to be
  // committed before the word can be written.
  commit_guest(0x56A000, 0x1000);
  poke_word(0x56A858, 0);
  // The call ends the process, so it runs as a death test in a child process and is judged by its
  // exit status.
  EXPECT_EXIT(call(kLevelLoop, {}), ::testing::ExitedWithCode(229), "");
}

}  // namespace
}  // namespace plankrun::testing
