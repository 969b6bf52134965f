/*
 * Tests the kit that turns calls to engine routines and C runtime functions into named service
 * calls. A KitFixture test starts in replay mode, where answers come from services.scripted and
 * calls land in services.calls; after go_live() the host answers from host.answers and records in
 * host.seen. Both modes work on the same guest memory, so strings, object tables and output
 * buffers are put there before a call, and a bad guest access shows up as a MemoryFault. The text
 * formatter at the end needs no fixture.
 */
#include "runtime/pcplatform/pc_kit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/scalar_views.h"
#include "tests/runtime/bridge/test_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/recording_host.h"

namespace plankrun::testing {
namespace {

using runtime::MemoryFault;
using runtime::RetailServices;
using runtime::ServiceFault;
using runtime::pcplatform::PcKit;
namespace views = runtime::core::views;

using Words = std::vector<std::uint32_t>;

std::string memory_fault(auto&& action) { return fault_text<MemoryFault>(action); }

// A kit over a checked arena with the scratch window at 0x7FF00000, live
// (a recording host attached) or in replay mode.
struct KitFixture : ::testing::Test {
  KitFixture() {
    t.use_checked();
    t.add_window();
  }
  // The kit is already built when this runs, so it has to look at services.host at call time; a
  // test can therefore replay first and go live later.
  void go_live() { services.host = &host; }

  TestArena t{0x1000};
  RecordingHost host;
  RetailServices services;
  // Declared after t and services because it is built from them, and members are constructed in
  // declaration order.
  PcKit kit{t.memory, services};
};

TEST_F(KitFixture, EngineNamesAndValue) {
  EXPECT_EQ(runtime::pcplatform::engine_service_name(0x4E4190), "engine_004e4190");
  go_live();
  host.answers["engine_004e4190"] = 0x51;
  EXPECT_EQ(kit.engine_value(0x4E4190, {3, 4}, "t"), 0x51u);
  kit.engine(0xFFFFFFFF);
  EXPECT_EQ(host.seen, (std::vector<SeenCall>{{"engine_004e4190", {3, 4}, "t"}, {"engine_ffffffff", {}, ""}}));
}

TEST_F(KitFixture, MethodCallsPutTheObjectFirst) {
  go_live();
  host.answers["engine_004900b0"] = 7;
  kit.thiscall(0x4900B0, 0x5000, {0, 11297});
  EXPECT_EQ(kit.thiscall_value(0x4900B0, 0x5004), 7u);
  EXPECT_EQ(host.seen, (std::vector<SeenCall>{{"engine_004900b0", {0x5000, 0, 11297}, ""},
                                              {"engine_004900b0", {0x5004}, ""}}));
}

// The kit reads the table address from the object's first word, then the routine address from
// table + 4 * slot. The routine address names the call and the object becomes the first argument.
TEST_F(KitFixture, VirtualCallLive) {
  go_live();
  views::set_word_at(t.memory, 0x100, 0x200);         // object 0x100: table at 0x200
  views::set_word_at(t.memory, 0x200 + 12, 0x4C4BD0);  // slot 3
  host.answers["vcall_004c4bd0"] = 99;
  EXPECT_EQ(kit.virtual_call(0x100, 3, {1, 2}, "draw"), 99u);
  EXPECT_EQ(host.seen, (std::vector<SeenCall>{{"vcall_004c4bd0", {0x100, 1, 2}, "draw"}}));
}

// Live calls are named vcall_, replayed ones engine_, so a script for a direct engine call also
// answers a virtual call to the same routine.
TEST_F(KitFixture, VirtualCallReplayGoesByEngineName) {
  views::set_word_at(t.memory, 0x100, 0x200);
  views::set_word_at(t.memory, 0x200, 0x401100);  // slot 0
  services.scripted["engine_00401100"] = {7};
  EXPECT_EQ(kit.virtual_call(0x100, 0, {1}), 7u);
  ASSERT_EQ(services.calls.size(), 1u);
  EXPECT_EQ(services.calls[0].name, "engine_00401100");
  EXPECT_EQ(services.calls[0].args, (Words{0x100, 1}));
}

TEST_F(KitFixture, VirtualCallFaultsOnTheTableAndSlotReads) {
  // Object 0x100 is readable, so its call fails one step later: slot 2 is at 0xFFFFFF00 + 8 =
  // 0xFFFFFF08. Object 0x2000 lies past the 0x1000-byte arena and fails on the table read itself.
  views::set_word_at(t.memory, 0x100, 0xFFFFFF00);  // table outside the arena
  EXPECT_EQ(memory_fault([&] { kit.virtual_call(0x2000, 0); }),
            "retail memory read of 4 bytes at 0x00002000 is outside every region");
  EXPECT_EQ(memory_fault([&] { kit.virtual_call(0x100, 2); }),
            "retail memory read of 4 bytes at 0xffffff08 is outside every region");
  EXPECT_TRUE(services.calls.empty());

  kit.virtual_call(0x100, 0x41);  // 0xFFFFFF00 + 0x104 wraps to guest 4, whose word is 0
  ASSERT_EQ(services.calls.size(), 1u);
  EXPECT_EQ(services.calls[0].name, "engine_00000000");
}

TEST_F(KitFixture, LogLineAndFileServices) {
  go_live();
  host.answers = {{"crt_fopen", 0x10000040}, {"crt_fwrite", 3}};
  kit.log_line(0x534A60);
  EXPECT_EQ(kit.crt_fopen("save.dat", 0x300, 0x549D3C), 0x10000040u);
  EXPECT_EQ(kit.crt_fwrite(0x400, 4, 3, 0x10000040), 3u);
  kit.crt_fclose(0x10000040);
  kit.crt_remove("old.dat", 0x300);
  EXPECT_EQ(host.seen, (std::vector<SeenCall>{{"printf_log", {0x534A60}, ""},
                                               {"crt_fopen", {0x300, 0x549D3C}, "save.dat"},
                                               {"crt_fwrite", {0x400, 4, 3, 0x10000040}, ""},
                                               {"crt_fclose", {0x10000040}, ""},
                                               {"crt_remove", {0x300}, "old.dat"}}));
  EXPECT_EQ(t.scratch[0x700], 0) << "a path in guest memory is not copied to the scratch";
}

TEST_F(KitFixture, HostBuiltPathIsPlacedOnlyWithALiveHost) {
  kit.crt_fopen("replayed.sav", runtime::pcplatform::kHostPathAddress, 0x549D3C);
  EXPECT_EQ(t.scratch[0x700], 0) << "replay mode writes nothing";
  ASSERT_EQ(services.calls.size(), 1u);
  EXPECT_EQ(services.calls[0].args, (Words{0x7FF00700, 0x549D3C}));

  go_live();
  // This runs inside the host call, so it proves the path is written before the call and not after
  // it.
  host.during = [&](const SeenCall& call) {
    EXPECT_EQ(t.memory.cstring(0x7FF00700, 256), call.text) << "the path is in place before " << call.name;
  };
  kit.crt_fopen("Saves/park1.prk", 0x7FF00700, 0x549D3C);
  kit.crt_remove("a.tmp", 0x7FF00700);
  EXPECT_EQ(host.seen.size(), 2u);
  // The length 7 is given because the text holds a NUL: a.tmp and its NUL fill bytes 0 to 5, and
  // byte 6 is still the p of Saves/park1.prk.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&t.scratch[0x700]), 7), std::string("a.tmp\0p", 7))
      << "NUL-terminated over the longer old path";
}

TEST_F(KitFixture, SetString) {
  // The 0xEE fill shows that a string takes its length plus one byte: the empty one writes byte 0
  // alone, and ab at 2 writes bytes 2 to 4.
  std::memset(t.arena.data(), 0xEE, 8);
  kit.set_string(0, "");
  EXPECT_EQ(t.arena[0], 0);
  EXPECT_EQ(t.arena[1], 0xEE);
  kit.set_string(2, "ab");
  EXPECT_EQ(std::vector<std::uint8_t>(t.arena.begin(), t.arena.begin() + 6),
            (std::vector<std::uint8_t>{0, 0xEE, 'a', 'b', 0, 0xEE}));
  // With writing allowed below 0x10, ab at 0xE needs bytes 0xE to 0x10, so it is the NUL that goes
  // over the end.
  FakeProbe::writable_end = 0x10;
  EXPECT_EQ(memory_fault([&] { kit.set_string(0xE, "ab"); }),
            "retail memory write of 3 bytes at 0x0000000e is outside every region");
}

TEST_F(KitFixture, LoadSettingLiveLeavesTheAnswerToTheHost) {
  go_live();
  kit.set_string(0x40, "640");
  kit.load_setting(0x10, 0x20, 0x40, 0x80, 256);
  EXPECT_EQ(host.seen, (std::vector<SeenCall>{{"engine_004f6ca0", {0x10, 0x20, 0x40, 0x80}, "640"}}));
  EXPECT_EQ(t.arena[0x80], 0);
}

TEST_F(KitFixture, LoadSettingReplayWritesScriptedWords) {
  kit.set_string(0x40, "");
  auto& script = services.scripted["engine_004f6ca0"];
  // Seventy values are more than one call can use, so what is left shows how many each call takes:
  // size / 4, rounded down.
  for (int i = 0; i < 70; ++i) script.push_back(0x04030201 + i);

  kit.load_setting(0x10, 0x20, 0x40, 0x100, 256);
  EXPECT_EQ(script.size(), 6u) << "256 bytes take 64 values";
  EXPECT_EQ(views::word_at(t.memory, 0x100), 0x04030201u);
  EXPECT_EQ(views::byte_at(t.memory, 0x100), 0x01u) << "least significant byte first";
  EXPECT_EQ(views::word_at(t.memory, 0x1FC), 0x04030201u + 63);
  EXPECT_EQ(views::word_at(t.memory, 0x200), 0u);

  kit.load_setting(0x10, 0x20, 0x40, 0x300, 3);
  EXPECT_EQ(script.size(), 6u) << "fewer than 4 bytes take none";
  EXPECT_EQ(views::word_at(t.memory, 0x300), 0u);

  kit.load_setting(0x10, 0x20, 0x40, 0x300, 7);
  EXPECT_EQ(script.size(), 5u);
  EXPECT_EQ(views::word_at(t.memory, 0x300), 0x04030201u + 64);
  EXPECT_EQ(views::word_at(t.memory, 0x304), 0u);

  ASSERT_EQ(services.calls.size(), 3u);
  EXPECT_EQ(services.calls[2].args, (Words{0x10, 0x20, 0x40, 0x300})) << "out size is not passed";
}

TEST_F(KitFixture, SaveSettingAndUnterminatedTexts) {
  go_live();
  kit.set_string(0x40, "1");
  kit.save_setting(0x10, 0x20, 0x40);
  EXPECT_EQ(host.seen, (std::vector<SeenCall>{{"engine_004f6cd0", {0x10, 0x20, 0x40}, "1"}}));

  // The kit looks for the NUL within 256 bytes; a text that fills them faults before the host is
  // called.
  std::memset(&t.arena[0x400], 'x', 256);
  EXPECT_EQ(memory_fault([&] { kit.save_setting(0x10, 0x20, 0x400); }),
            "retail memory string at of 256 bytes at 0x00000400 is outside every region");
  EXPECT_EQ(host.seen.size(), 1u);
}

TEST_F(KitFixture, EngineAnswer) {
  services.scripted["engine_00465f60"] = {12};
  // The first call uses up the one scripted value, so the second gets its third argument, 4, as
  // the answer.
  EXPECT_EQ(kit.engine_answer(0x465F60, {1}, 4), 12u);
  EXPECT_EQ(kit.engine_answer(0x465F60, {2}, 4), 4u);
  ASSERT_EQ(services.calls.size(), 2u);
  EXPECT_EQ(services.calls[1].args, (Words{2}));
  EXPECT_EQ(services.calls[1].text, "");

  go_live();
  EXPECT_EQ(fault_text<ServiceFault>([&] { kit.engine_answer(0x465F60, {}, 0); }),
            "engine_00465f60: engine_answer has no live form yet");
  EXPECT_TRUE(host.seen.empty());
}

// Strings and ints are taken in order from their own lists, so %s does not fall back on an int. A
// percent sign before an unknown character is dropped and the text after it stays: %5d gives 5d,
// with no width handling. A lone percent sign at the end is kept, surplus values are ignored, and
// a list that runs out throws.
TEST(CrtFormat, Cases) {
  using runtime::pcplatform::crt::format;
  struct Case {
    const char* format;
    std::vector<std::string> strings;
    std::vector<int> ints;
    const char* expected;
  };
  const Case cases[] = {
      {"%s=%d%%", {"a"}, {5}, "a=5%"},
      {"park%d.prk", {}, {-12}, "park-12.prk"},
      {"%i/%s/%d/%s", {"x", "y"}, {1, 2}, "1/x/2/y"},
      {"%x%5d", {}, {}, "x5d"},
      {"100%", {}, {}, "100%"},
      {"", {"unused"}, {1}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(format(c.format, c.strings, c.ints), c.expected) << c.format;
  EXPECT_THROW(format("%d %d", {}, {1}), std::out_of_range);
  EXPECT_THROW(format("%s", {}, {1}), std::out_of_range);
}

}  // namespace
}  // namespace plankrun::testing
