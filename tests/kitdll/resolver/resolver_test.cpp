// Calls by retail address through the resolver, to the built-in natives
// (whose whole behaviour is in their thunk), to seams and to nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kitdll/attach/library_state.h"
#include "kitdll/fatal/fatal.h"
#include "kitdll/music/music_level.h"
#include "kitdll/natives/native_tables.h"
#include "kitdll/natives/thread_state.h"
#include "kitdll/natives/x87_control.h"
#include "kitdll/resolver/call_watchers.h"
#include "kitdll/resolver/music_level_scope.h"
#include "kitdll/resolver/native_lookup.h"
#include "kitdll/resolver/resolver.h"
#include "kitdll/seams/seam_callback.h"
#include "kitdll/seams/seam_dispatch.h"
#include "runtime/bridge/faults.h"
#include "runtime/core/game_globals.h"
#include "tests/kitdll/attached_library.h"
#include "tests/kitdll/seam_fixture.h"

namespace plankrun::kitdll {
namespace {

using testing::fault_of;
using Words = std::vector<std::uint32_t>;

// Built-in natives of known behaviour.
constexpr std::uint32_t kEmptyHook = 0x401240;        // code 0, no stack words, returns 0
constexpr std::uint32_t kReturnThis = 0x43F8E0;       // code 2, no stack words, returns its object
constexpr std::uint32_t kEmptyHookOne = 0x46D790;     // code 1, one stack word, returns 0
constexpr std::uint32_t kReturnFirst = 0x4E86F0;      // code 0, one stack word, returns it
constexpr std::uint32_t kReturnSecond = 0x4E8A30;     // code 0, two stack words, returns the second
constexpr std::uint32_t kIsSpaceSeam = 0x5009D1;      // the C runtime's isspace: 8 for white space

const CallWhat kProgram = CallWhat::origin(CallWhat::kProgram);

std::uint32_t call(std::uint32_t address, Words words, bool virtual_call = false, const CallWhat& what = kProgram) {
  return resolve_and_call(address, std::move(words), {}, what, virtual_call);
}

std::string fault(std::uint32_t address, Words words, bool virtual_call = false, const CallWhat& what = kProgram) {
  return fault_of<runtime::ServiceFault>([&] { call(address, std::move(words), virtual_call, what); });
}

class Resolver : public ::testing::Test {
 protected:
  void SetUp() override { testing::attach_library(); }
};

TEST_F(Resolver, CodeZeroDropsSurplusWordsAndChecksTheCount) {
  EXPECT_EQ(call(kReturnSecond, {1, 2, 3}), 2u);
  EXPECT_EQ(fault(kReturnSecond, {1}),
            "call from the program: reported with 1 arguments, the native PsxStub_ReturnSecondArg_004e8a30 "
            "(0x004e8a30) takes 2");
}

TEST_F(Resolver, CodeOneDropsOnePrependedObject) {
  EXPECT_EQ(call(kEmptyHookOne, {9, 1}), 0u);
  EXPECT_EQ(fault(kEmptyHookOne, {9, 8, 1}),
            "call from the program: reported with 3 arguments, the native Skater_EmptyHook1 (0x0046d790) takes 1");
}

TEST_F(Resolver, AMethodReceivesItsObjectWord) {
  EXPECT_EQ(call(kReturnThis, {0xCAFE}, true), 0xCAFEu);
  EXPECT_EQ(fault(kReturnThis, {}),
            "call from the program: reported with 0 arguments, the native EditorInModel_Construct (0x0043f8e0) "
            "takes 1");
}

TEST_F(Resolver, AVirtualCallToACodeZeroNativeWithStackWordsFails) {
  EXPECT_EQ(fault(kReturnFirst, {0x5000, 7}, true, CallWhat::service("vcall_004e86f0")),
            "service 'vcall_004e86f0': reported with 0 arguments, the native PsxStub_ReturnArg_004e86f0 "
            "(0x004e86f0) takes 1");
  EXPECT_EQ(call(kEmptyHook, {0x5000}, true), 0u);  // without stack words it is called with none
}

TEST_F(Resolver, AnAddressNobodyAnswersIsAFault) {
  EXPECT_EQ(fault(0x1000, {1, 2}), "call from the program: 0x00001000 is neither a native nor a seam with an implementation");
  EXPECT_EQ(fault_of<runtime::ServiceFault>([] { call_native_or_seam(0x1000, {}); }),
            "call from a seam: 0x00001000 is neither a native nor a seam with an implementation");
}

TEST_F(Resolver, SeamsAnswerWhatNoNativeDoes) {
  ASSERT_FALSE(lookup_native(kIsSpaceSeam));
  EXPECT_EQ(call(kIsSpaceSeam, {' '}), 8u);
  EXPECT_EQ(call(kIsSpaceSeam, {'A'}), 0u);
  // The seams' call-back into retail code is the resolver.
  EXPECT_EQ(seam_call(kReturnFirst, {77}), 77u);
}

TEST_F(Resolver, WordsInTheScratchWindowAreTranslated) {
  g_memory.scratch_start = 0x7FF00000;
  g_memory.scratch_size = 0x100;
  g_memory.scratch_host = reinterpret_cast<std::byte*>(std::uintptr_t{0x1200000020});
  const std::uint32_t to_native = call(kReturnFirst, {0x7FF00010});
  const std::uint32_t outside = call(kReturnFirst, {0x7FF00100});
  const std::uint32_t to_seam = call(kIsSpaceSeam, {0x7FF00000});  // becomes 0x20, a space
  g_memory.scratch_start = 0;
  g_memory.scratch_size = 0;
  g_memory.scratch_host = nullptr;
  EXPECT_EQ(to_native, 0x30u);  // the offset plus the low 32 bits of the host address
  EXPECT_EQ(outside, 0x7FF00100u);
  EXPECT_EQ(to_seam, 8u);
  EXPECT_EQ(call(kReturnFirst, {0x7FF00010}), 0x7FF00010u);  // an empty window changes nothing
}

TEST_F(Resolver, NativesRunUnderTheCallersControlWord) {
  const std::uint16_t own = read_x87_control();
  caller_x87() = 0x007F;  // single precision
  call(kEmptyHook, {});
  EXPECT_EQ(g_kits->math_kit.precision, 0);
  EXPECT_EQ(read_x87_control(), own);
  caller_x87() = 0x027F;  // double precision
  call(kEmptyHook, {});
  EXPECT_EQ(g_kits->math_kit.precision, 1);
  EXPECT_EQ(read_x87_control(), own);
}

TEST_F(Resolver, AThunkCalledAfterTheResolverTakesTheUnitsControlWord) {
  // The resolver's caller word goes to the thunk it calls and to no other.
  caller_x87() = 0x007F;
  call(kEmptyHook, {});
  EXPECT_EQ(g_kits->math_kit.precision, 0);
  const Native* empty_hook = find_native(kEmptyHook);
  ASSERT_NE(empty_hook, nullptr);
  const std::uint16_t own = read_x87_control();
  load_x87_control(0x027F);  // double precision in the unit
  empty_hook->thunk.as<0>()();
  load_x87_control(own);
  caller_x87() = kInitialCallerControlWord;
  EXPECT_EQ(g_kits->math_kit.precision, 1);
}

TEST_F(Resolver, TheProgramsWordsGetTheAnswersOfAnyCall) {
  // Words that fit the native go straight to its thunk; the others take the
  // full path with its adaptation and its faults.
  struct Case {
    std::uint32_t address;
    Words words;
  };
  const Case cases[] = {{kReturnSecond, {1, 2}},   {kReturnSecond, {1, 2, 3}}, {kReturnThis, {0xCAFE}},
                        {kEmptyHookOne, {9}},       {kEmptyHookOne, {9, 1}},    {kIsSpaceSeam, {' '}},
                        {kReturnFirst, {0x7FF00010}}};
  g_memory.scratch_start = 0x7FF00000;
  g_memory.scratch_size = 0x100;
  g_memory.scratch_host = reinterpret_cast<std::byte*>(std::uintptr_t{0x1200000020});
  for (const Case& c : cases) {
    EXPECT_EQ(resolve_and_call_words(c.address, c.words.data(), static_cast<std::uint32_t>(c.words.size()), kProgram),
              call(c.address, c.words))
        << std::hex << c.address << " with " << c.words.size() << " words";
  }
  g_memory.scratch_start = 0;
  g_memory.scratch_size = 0;
  g_memory.scratch_host = nullptr;
  const Words one{1};
  EXPECT_EQ(fault_of<runtime::ServiceFault>([&] { resolve_and_call_words(kReturnSecond, one.data(), 1, kProgram); }),
            fault(kReturnSecond, one));
  caller_x87() = 0x007F;  // the caller's precision is handed to the thunk
  resolve_and_call_words(kEmptyHook, nullptr, 0, kProgram);
  EXPECT_EQ(g_kits->math_kit.precision, 0);
  caller_x87() = kInitialCallerControlWord;
}

// What a call handed on by call_unwatched_or saw.
struct HandedOn {
  std::uint32_t address;
  const std::uint32_t* words;
  std::uint32_t count;
  bool operator==(const HandedOn&) const = default;
};
std::vector<HandedOn> g_handed_on;

std::uint32_t hand_on(std::uint32_t address, const std::uint32_t* words, std::uint32_t count) {
  g_handed_on.push_back({address, words, count});
  return 0xFEED;
}

TEST_F(Resolver, UnwatchedCallsThatFitGoStraightToTheirNativeAndOthersAreHandedOn) {
  // A call through the full path first reads every watcher; none watches here.
  EXPECT_EQ(resolve_and_call_words(kEmptyHook, nullptr, 0, kProgram), 0u);
  ASSERT_TRUE(no_call_watchers());
  struct Case {
    std::uint32_t address;
    Words words;
    bool straight;  // else handed on untouched
  };
  const Case cases[] = {
      {kReturnSecond, {1, 2}, true},       {kReturnThis, {0xCAFE}, true},        {kEmptyHook, {}, true},
      {kReturnFirst, {0x7FF00010}, true},  {kReturnSecond, {1, 2, 3}, false},    {kReturnSecond, {1}, false},
      {kEmptyHookOne, {9, 1}, false},      {kIsSpaceSeam, {' '}, false},         {0x1000, {}, false},
      {kOptionsInit, {}, false},           {kGameLevelLoop, {}, false},          {0x4E6590, {0, 1}, false},
      // Natives whose words fit, at the start-up media addresses the session may answer.
      {0x44B3A0, {0}, false},              {0x4E5EC0, {0}, false},
  };
  g_memory.scratch_start = 0x7FF00000;
  g_memory.scratch_size = 0x100;
  g_memory.scratch_host = reinterpret_cast<std::byte*>(std::uintptr_t{0x1200000020});
  for (const Case& c : cases) {
    g_handed_on.clear();
    const auto count = static_cast<std::uint32_t>(c.words.size());
    const std::uint32_t answer = call_unwatched_or(c.address, c.words.data(), count, &hand_on);
    if (c.straight) {
      EXPECT_EQ(answer, call(c.address, c.words)) << std::hex << c.address;
      EXPECT_TRUE(g_handed_on.empty()) << std::hex << c.address;
    } else {
      EXPECT_EQ(answer, 0xFEEDu) << std::hex << c.address;
      EXPECT_EQ(g_handed_on, (std::vector<HandedOn>{{c.address, c.words.data(), count}})) << std::hex << c.address;
    }
  }
  g_memory.scratch_start = 0;
  g_memory.scratch_size = 0;
  g_memory.scratch_host = nullptr;

  // Words without their address, and any call while a watcher may watch.
  g_handed_on.clear();
  EXPECT_EQ(call_unwatched_or(kReturnFirst, nullptr, 1, &hand_on), 0xFEEDu);
  const Words two{1, 2};
  for (const CallWatcher watcher : {CallWatcher::kScenario, CallWatcher::kWatchList, CallWatcher::kOptions}) {
    note_call_watcher(watcher, true);
    EXPECT_FALSE(no_call_watchers());
    EXPECT_EQ(call_unwatched_or(kReturnSecond, two.data(), 2, &hand_on), 0xFEEDu);
    note_call_watcher(watcher, false);
  }
  EXPECT_EQ(g_handed_on.size(), 4u);
  EXPECT_TRUE(no_call_watchers());

  caller_x87() = 0x007F;  // the caller's precision goes to the thunk
  call_unwatched_or(kEmptyHook, nullptr, 0, &hand_on);
  EXPECT_EQ(g_kits->math_kit.precision, 0);
  EXPECT_FALSE(caller_x87_handed());
  caller_x87() = kInitialCallerControlWord;
}

TEST_F(Resolver, TheJumpThunkToAnotherAddressIsFollowed) {
  // 0x454E60 stands for 0x4E7140 (PCMOVIE_StopFMV), which has a native of its
  // own; the host-environment watch scenario shows the call going there.
  EXPECT_FALSE(lookup_native(0x454E60));
  EXPECT_EQ(jump_thunk_target(0x454E60), 0x4E7140u);
  EXPECT_TRUE(lookup_native(0x4E7140));
  EXPECT_EQ(jump_thunk_target(0x489CC0), 0x4E4A90u);
  EXPECT_EQ(jump_thunk_target(0x4AD9E0), 0x4F38D0u);
  EXPECT_FALSE(jump_thunk_target(0x4AD9E1));
}

TEST(MusicLevelScope, MarksTheLevelLoopRunningUntilItEnds) {
  EXPECT_FALSE(music_level_is_running());
  {
    MusicLevelScope scope;
    EXPECT_TRUE(music_level_is_running());
  }
  EXPECT_FALSE(music_level_is_running());
  try {
    MusicLevelScope scope;
    EXPECT_TRUE(music_level_is_running());
    throw runtime::ServiceFault("level loop failed");
  } catch (const runtime::ServiceFault&) {
    EXPECT_FALSE(music_level_is_running());
  }
}

// The fatal report with whether the music scope was held when it was made.
void print_fatal_in_scope(const char* line) {
  std::fprintf(stderr, "music level running: %d; %s\n", music_level_is_running() ? 1 : 0, line);
}

TEST_F(Resolver, ALevelLoopThatFailsStopsTheProcessInsideTheMusicScope) {
  // A failure cannot hand the level loop back to its caller: the process
  // ends through the fatal path, and the music thread saw a level playing
  // until then (a scope that ends when the call ends, however it ends).
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        testing::commit_guest(runtime::core::globals::kFirstPlayer & ~0xFFFu, 0x1000);
        testing::poke_word(runtime::core::globals::kFirstPlayer, 0);  // a level without its first player's skater
        set_fatal_log(&print_fatal_in_scope);
        call(kGameLevelLoop, {});
      },
      ::testing::ExitedWithCode(kFatalExitCode),
      "^music level running: 1; kits: FATAL in native Game_LevelLoop: Game_LevelLoop: the level has no first "
      "player's skater object; stopping");
}

}  // namespace
}  // namespace plankrun::kitdll
