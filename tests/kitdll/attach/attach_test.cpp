// The attach exports: refusals, the wiring of the bridge, the log lines, the
// checked-mode probe, the seams report, the call export's fatal stop and the
// surface read-back.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kitdll/attach/library_state.h"
#include "kitdll/attach/mapped_probe.h"
#include "kitdll/attach/scratch_area.h"
#include "kitdll/attach/seam_list.h"
#include "kitdll/attach/seams_report.h"
#include "kitdll/fatal/fatal.h"
#include "kitdll/natives/native_tables.h"
#include "runtime/bridge/faults.h"
#include "tests/kitdll/attached_library.h"
#include "tests/support/run_program.h"

namespace plankrun::kitdll {
namespace {

using testing::host_lines;
using testing::test_host_record;

// Attaches the library to good and bad host records and checks what the attach returns, what it
// logs and how it leaves the bridge globals such as g_host and g_memory. These globals and the
// collected host lines are shared by the process, so the Attach fixture clears the lines before a
// case and attaches again after it. Cases that end the process, or need an environment variable
// set before the attach, run in a child process. The expected counts line is built from the
// tables' own sizes, so it follows them when a native or hook is added.
std::string counts_line() {
  char line[96];
  std::snprintf(line, sizeof line, "kits: standalone: %zu natives by address, %zu Kit hooks", kNativeCount,
                kEntryCount);
  return line;
}

struct Attached {
  const PnKitEntry* table;
  std::uint32_t count;
};

Attached attach(PnKitHost* record) {
  // Starts at a value no case expects, so a count of 0 after a declined attach proves that the
  // library wrote it.
  std::uint32_t count = 0xFFFF;
  const PnKitEntry* table = pn_kit_attach_standalone(record, &count);
  return {table, count};
}

class Attach : public ::testing::Test {
 protected:
  void SetUp() override { host_lines().clear(); }
  // The records of a test die with it; the library keeps the last one.
  void TearDown() override { testing::attach_library(); }
};

TEST_F(Attach, RecordsOfAnotherVersionOrBuildAreDeclinedSilently) {
  PnKitHost old = test_host_record();
  old.version = 1;
  PnKitHost other_case = test_host_record();
  other_case.build = "Canonical";
  PnKitHost no_build = test_host_record();
  no_build.build = nullptr;
  // The cast gives the list one element type; a bare nullptr beside the three pointers would not
  // let the compiler deduce it.
  for (PnKitHost* record : {static_cast<PnKitHost*>(nullptr), &old, &other_case, &no_build}) {
    const Attached result = attach(record);
    EXPECT_EQ(result.table, nullptr);
    EXPECT_EQ(result.count, 0u);
  }
  // The three records come from test_host_record, which does carry a working log, so an empty list
  // means the library chose not to write.
  EXPECT_TRUE(host_lines().empty());
}

TEST_F(Attach, AnArenaBaseOfZeroIsNamed) {
  PnKitHost record = test_host_record();
  record.arena_base = 0;
  const Attached result = attach(&record);
  EXPECT_EQ(result.table, nullptr);
  EXPECT_EQ(result.count, 0u);
  // Unlike a wrong version or build, a record that matches but has no arena gets a line that says
  // why it was refused.
  EXPECT_EQ(host_lines(), (std::vector<std::string>{
                              "kits: guest arena: the 64-bit program passed no arena (PnKitHost::arena_base)"}));
}

TEST_F(Attach, TheStandaloneAttachWiresTheBridgeAndHandsOutTheKitHooks) {
  PnKitHost record = test_host_record();
  const Attached result = attach(&record);
  ASSERT_NE(result.table, nullptr);
  EXPECT_EQ(result.count, kEntryCount);
  EXPECT_EQ(static_cast<const void*>(result.table), static_cast<const void*>(kEntries));
  EXPECT_EQ(host_lines(), (std::vector<std::string>{"kits: scratch window committed in the guest arena", counts_line()}));
  EXPECT_EQ(g_host, &record);
  EXPECT_EQ(g_memory.base, testing::test_arena());
  EXPECT_TRUE(g_memory.direct);
  EXPECT_FALSE(g_memory.probing);
  EXPECT_EQ(g_memory.probe, &mapped);
  EXPECT_EQ(g_services.host, &g_standalone_host);
  ASSERT_NE(g_kits, nullptr);
  EXPECT_TRUE(arena::committed(kScratchAreaBase, kScratchAreaSize, true));

  // Attaching again with 1 switches the same process to checked mode: direct access goes off and
  // probing comes on. TearDown returns to the default mode.
  testing::attach_library(1);
  EXPECT_FALSE(g_memory.direct);
  EXPECT_TRUE(g_memory.probing);
  // Checked mode refuses what the arena has not committed.
  EXPECT_THROW(g_memory.bytes(0x6FFFF000, 4), runtime::MemoryFault);
  EXPECT_EQ(g_memory.bytes(kScratchAreaBase, 2).size(), 2u);
}

TEST(MappedProbe, AcceptsOnlyCommittedArenaMemory) {
  testing::attach_library();
  testing::commit_guest(0x21000000, 0x2000);
  EXPECT_TRUE(mapped(0x21000000, 0x2000, true));
  // The span ends at 0x21001010, so it crosses the 0x21001000 boundary but stays inside the 0x2000
  // bytes committed above.
  EXPECT_TRUE(mapped(0x21000FF0, 0x20, false));  // the thread's cached region
  EXPECT_TRUE(mapped(0x30000000, 0, true));      // an empty span
  // 0x21001FFC + 8 is 0x21002004, four bytes more than the committed range holds. A span that is
  // partly committed counts as unmapped.
  EXPECT_FALSE(mapped(0x21001FFC, 8, false));    // runs past the end
  EXPECT_FALSE(mapped(0x22000000, 4, false));
  EXPECT_EQ(mapped_word(0x22000000), std::nullopt);
  testing::poke_word(0x21000010, 0xA1B2C3D4);
  EXPECT_EQ(mapped_word(0x21000010), 0xA1B2C3D4u);
}

TEST(SeamsReport, ListsEveryUnansweredSeamInTableOrder) {
  EXPECT_EQ(seam::kSeams.size(), 103u);
  EXPECT_EQ(seams_report([](std::uint32_t) { return true; }),
            (std::vector<std::string>{"seams: 103 of 103 answered"}));
  // The predicate answers for addresses below 0x500000. That leaves 103 - 87 = 16 seams
  // unanswered, and with the summary line in front the report has 17 lines, the last at index 16.
  const auto only_crt = seams_report([](std::uint32_t address) { return address < 0x500000; });
  ASSERT_EQ(only_crt.size(), 17u);
  EXPECT_EQ(only_crt[0], "seams: 87 of 103 answered");
  EXPECT_EQ(only_crt[1], "unanswered: crt.CRT_vsnprintf (0x00500132)");
  EXPECT_EQ(only_crt[16], "unanswered: crt.FUN_00502ccb (0x00502ccb)");
}

TEST(SeamsReport, TheLibraryAnswersItsFixedSeams) {
  // This case makes no attach of its own, so these seams have to be answered without one.
  EXPECT_TRUE(seam_answered(0x4CF850));  // hal.printf_log
  EXPECT_TRUE(seam_answered(0x501BB4));  // crt.CRT_malloc
  const std::vector<std::string> report = seams_report();
  for (const std::string& line : report) {
    EXPECT_EQ(line.find("hal.printf_log"), std::string::npos) << line;
  }
}

TEST(SeamsReport, TheAttachLogsItWhenAsked) {
  testing::ProgramOptions options;
  // The variable must be in place before the attach, so the attach happens in a child process that
  // starts with it.
  options.env["PN_SEAMS_REPORT"] = "";
  const testing::ProgramResult result = testing::run_program(ATTACH_SCENARIO_PROGRAM, {"attach"}, options);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  std::string expected = "kits: scratch window committed in the guest arena\n" + counts_line() + "\n";
  // The report is computed here and compared with the child's output, so both processes must
  // answer the same seams. It has to follow the two usual attach lines.
  for (const std::string& line : seams_report()) expected += line + "\n";
  EXPECT_EQ(result.out, expected);
}

// Writes to stderr because EXPECT_EXIT matches its pattern against the child's stderr.
void print_fatal(const char* line) { std::fprintf(stderr, "host log: %s\n", line); }

TEST(CallExport, AnAddressNobodyAnswersEndsTheProcessThroughTheFatalPath) {
  // In this style the child runs the test binary anew instead of continuing from a fork, so it
  // does not inherit state left by earlier cases.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        set_fatal_log(&print_fatal);
        pn_standalone_call(0x1000, nullptr, 0);
      },
      ::testing::ExitedWithCode(229),
      "host log: kits: FATAL in native 0x00001000: call from the program: 0x00001000 is neither a native nor a "
      "seam with an implementation; stopping \\(a native that has started cannot hand over to retail\\)");
  // A native does answer 0x4E86F0, so the stop comes from the arguments: a count of 3 with a null
  // pointer is refused before the words could be read.
  EXPECT_EXIT(
      {
        set_fatal_log(&print_fatal);
        pn_standalone_call(0x4E86F0, nullptr, 3);
      },
      ::testing::ExitedWithCode(229),
      "FATAL in native 0x004e86f0: 3 argument words were given without their address; stopping");
}

TEST(CallExport, TheFatalLineGoesToTheHostLog) {
  const testing::ProgramResult result = testing::run_program(ATTACH_SCENARIO_PROGRAM, {"unknown"});
  EXPECT_EQ(result.exit_code, 229);
  // The whole output is compared, not just searched. The program prints "returned" after the call,
  // so its absence here shows that the call never came back.
  EXPECT_EQ(result.out,
            "kits: scratch window committed in the guest arena\n" + counts_line() +
                "\nkits: FATAL in native 0x00001000: call from the program: 0x00001000 is neither a native nor a "
                "seam with an implementation; stopping (a native that has started cannot hand over to retail)\n");
}

TEST(CallExport, ACallReturnsTheCalleesResult) {
  testing::attach_library();
  const std::uint32_t words[] = {4, 0x55};
  EXPECT_EQ(pn_standalone_call(0x4E8A30, words, 2), 0x55u);  // the built-in that returns its second word
}

}  // namespace
}  // namespace plankrun::kitdll
