// The game process's run modes, run as a separate process against the
// stand-in game library: expected results, the command list, dumps, video,
// test scripts, the host commands, the fatal path, crashes and hangs.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <regex>

#include "tests/spike/spike_process.h"

namespace plankrun::testing {
namespace {

// The summary line of a run given no expected results. Tests that drive only commands put it in
// front of their expected output, which pins the order: the summary is printed first and the
// commands run after it.
constexpr char kEmptyResult[] = "RESULT 0 checked, 0 mismatched, 0 missing, 0 equal in AL only (bool results)\n";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each pair is a name and a hexadecimal value, with or without 0x and in either letter case, split
// by spaces, tabs or newlines. Characters after the digits are dropped, so C0DE0000zz reads as
// c0de0000. The closing Fake_One has no value, so it adds neither a second report line nor a
// second call.
TEST(GameProcessModes, ExpectedResultsAreCheckedByName) {
  SpikeRun spike;
  spike.expected = "Fake_Answer 0x12345678\nFake_One 12345601\n  Fake_Zero\t1 Fake_Nope 5\nFake_Words C0DE0000zz\n"
                   "Fake_One";  // a pair that cannot be read whole ends the list
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1);
  // MATCH-AL means the words differ but their low bytes agree: 00000001 and 12345601 both end in
  // 01. It has a count of its own and is not a mismatch. Fake_Nope is left out of the checked
  // count, so five pairs give 4 checked and 1 missing.
  EXPECT_TRUE(contains(r.out,
                       "kits: 4 Kit hooks have an entry point\n"
                       "MATCH    Fake_Answer                        native 12345678  retail 12345678\n"
                       "MATCH-AL Fake_One                           native 00000001  retail 12345601\n"
                       "MISMATCH Fake_Zero                          native 00000000  retail 00000001\n"
                       "MISSING  Fake_Nope                          no Kit entry\n"
                       "MATCH    Fake_Words                         native c0de0000  retail c0de0000\n"
                       "RESULT 4 checked, 1 mismatched, 1 missing, 1 equal in AL only (bool results)\n"))
      << r.out;
  // The name goes to standard error before its call, so a native that never returns can still be
  // identified. Fake_Nope is absent because it has no entry to call.
  EXPECT_EQ(r.err, "calling Fake_Answer\ncalling Fake_One\ncalling Fake_Zero\ncalling Fake_Words\n");

  struct Case {
    std::string list;
    int exit_code;
  };
  // An AL-only match still passes with 0. A list that checks nothing fails with 1, whether it is
  // empty or names only an unknown hook. The value x reads as zero, which equals what Fake_Zero
  // returns, so that pair passes.
  for (const Case& c : std::vector<Case>{{"Fake_One 0x12345601", 0}, {"Fake_Zero 0", 0}, {"", 1}, {"Fake_Nope 1", 1},
                                         {"Fake_Zero x", 0}}) {
    SCOPED_TRACE(c.list);
    spike.expected = c.list;
    EXPECT_EQ(spike.run().exit_code, c.exit_code);
  }
}

TEST(GameProcessModes, CommandListPeeksPokesAndCalls) {
  SpikeRun spike;
  // Addresses are hexadecimal with or without 0x, while poked values and call arguments follow C
  // prefixes: 010 is octal and stores 8, 4294967295 is decimal, and -1 wraps to ffffffff. The
  // comma between commands may be missing, as after 010. The two words at 56b850 are little-endian
  // text: 6c6c6568 gives "hell", 6f adds "o", and the zero bytes after it end the string.
  spike.env["PN_SPIKE_CALL"] =
      "poke:56B834=1,peek:56B834,poke:56b840=0x56b834,peekp:56b840,poke:56b850=0x6c6c6568,poke:0x56b854=0x6f,"
      "peekstr:56b850,poke:56b860=010poke:56b864=-1,peek:56b860,peek:56b864,4a90f0(0x10,2),401000,"
      "4a9330(-2,0x7fffffff,4294967295),peek:10,poke:10=5,peekp:56b864,zz,peek:56b834";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1);
  // The test library returns the called address plus its arguments, modulo 2^32, so a wrong or
  // lost argument shows in the result: 4a90f0 + 10 + 2 = 4a9102 in hexadecimal, and 4a9330 +
  // fffffffe + 7fffffff + ffffffff wraps to 804a932c.
  EXPECT_TRUE(contains(r.out, std::string(kEmptyResult) +
                                  "poke 0056b834 = 00000001\n"
                                  "peek 0056b834 = 00000001\n"
                                  "poke 0056b840 = 0056b834\n"
                                  "peekp 0056b840 -> 0056b834 = 00000001\n"
                                  "poke 0056b850 = 6c6c6568\n"
                                  "poke 0056b854 = 0000006f\n"
                                  "peekstr 0056b850 = hello\n"
                                  "poke 0056b860 = 00000008\n"
                                  "poke 0056b864 = ffffffff\n"
                                  "peek 0056b860 = 00000008\n"
                                  "peek 0056b864 = ffffffff\n"
                                  "calling 004a90f0 through the resolver\n"
                                  "kit: fake: call 004a90f0 (2 words: 00000010 00000002)\n"
                                  "returned 004a9102\n"
                                  "calling 00401000 through the resolver\n"
                                  "kit: fake: call 00401000 (0 words)\n"
                                  "returned 00401000\n"
                                  "calling 004a9330 through the resolver\n"
                                  "kit: fake: call 004a9330 (3 words: fffffffe 7fffffff ffffffff)\n"
                                  "returned 804a932c\n"))
      << r.out;
  EXPECT_FALSE(contains(r.out, "peek 0056b834 = 00000001\npeek")) << "the list stops at the unreadable command";
  // A refused address costs only its own command: peek:10, poke:10 and the peekp that follows the
  // stored ffffffff each report an error and the list goes on. A command that cannot be read ends
  // the list, and the message quotes everything from that point.
  EXPECT_EQ(r.err,
            "peek 00000010: that guest memory is not committed\n"
            "poke 00000010: that guest memory is not committed\n"
            "peekp 0056b864 -> ffffffff: that guest memory is not committed\n"
            "PN_SPIKE_CALL: cannot read the command at \"zz,peek:56b834\"; the rest of the list is skipped\n");
}

TEST(GameProcessModes, CallArgumentsEndAtTheCloseOrTheEnd) {
  struct Case {
    std::string list;
    std::string words;  // as the stand-in library logs them
  };
  // A trailing comma adds no word, and a missing close bracket is accepted. An argument that is
  // not a number is passed as zero and ends the arguments, so (x,5) sends one word and the 5 is
  // lost, while (3,x) sends 3 and 0.
  for (const Case& c : std::vector<Case>{{"401000()", "0 words"},
                                         {"401000(1,)", "1 words: 00000001"},
                                         {"401000(1,2", "2 words: 00000001 00000002"},
                                         {"401000(", "0 words"},
                                         {"401000(x,5)", "1 words: 00000000"},
                                         {"401000(3,x)", "2 words: 00000003 00000000"}}) {
    SCOPED_TRACE(c.list);
    SpikeRun spike;
    spike.env["PN_SPIKE_CALL"] = c.list;
    const ProgramResult r = spike.run();
    EXPECT_TRUE(contains(r.out, "kit: fake: call 00401000 (" + c.words + ")\nreturned ")) << r.out;
  }
}

// After a boot the exit code is 0 although no expected result was checked; the same empty summary
// without a boot ends with 1 in the command list test. The peek shows that the list continues once
// the game's main has returned.
TEST(GameProcessModes, BootCallsTheBootExport) {
  SpikeRun spike;
  spike.env["PN_SPIKE_CALL"] = "boot,peek:56b834";
  ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(contains(r.out, std::string(kEmptyResult) +
                                  "kit: fake: booting\nboot: main returned 0000600d\npeek 0056b834 = 00000000\n"))
      << r.out;

  // Build 2 of the test library has no boot export. The dump and script tests below use the same
  // build for the exports they need to be absent.
  spike.library = fake_game_library(2);
  r = spike.run();
  EXPECT_EQ(r.exit_code, 5);
  EXPECT_EQ(r.err, spike.library + " has no pn_standalone_boot\n");
}

TEST(GameProcessModes, DumpArmingNeedsPathTicksSessionAndExport) {
  SpikeRun spike;
  spike.session = "session bytes";
  // The file name itself holds a colon, so this passes only if the path and the ticks are split at
  // the last one. The 13 bytes in the expected line are the length of "session bytes".
  spike.env["PN_SPIKE_DUMP"] = (spike.dir / "guest:dump.bin").string() + ":30";
  ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(contains(r.out, "kit: fake: dump armed: " + (spike.dir / "guest:dump.bin").string() +
                                  " after 30 ticks, 13 bytes from 00524000\n"))
      << r.out;

  const std::string misuse =
      "PN_SPIKE_DUMP needs <path>:<ticks>, a session image and a DLL that exports pn_standalone_set_dump\n";
  spike.env["PN_SPIKE_DUMP"] = "nocolon";
  spike.env["PN_VIDEO_DIR"] = "";  // the dump is armed before the video library would start
  r = spike.run();
  EXPECT_EQ(r.exit_code, 9);
  EXPECT_EQ(r.err, misuse);
  spike.env["PN_VIDEO_DIR"] = std::nullopt;

  // The dump setting is well formed from here on, so each remaining run lacks exactly one thing:
  // first the session image, then, with a session given again, the export.
  spike.env["PN_SPIKE_DUMP"] = "d.bin:5";
  spike.session.reset();
  r = spike.run();
  EXPECT_EQ(r.exit_code, 9);
  EXPECT_EQ(r.err, misuse);

  spike.session = "x";
  spike.library = fake_game_library(2);
  r = spike.run();
  EXPECT_EQ(r.exit_code, 9);
  EXPECT_EQ(r.err, misuse);
}

TEST(GameProcessModes, VideoLibraryThatCannotLoadEndsWithEight) {
  // A copy of the program in a folder without the video library.
  SpikeRun spike;
  // The program looks for its video library beside its own executable, so running a copy from an
  // empty folder makes the load fail without touching the build folder.
  const std::filesystem::path program = spike.dir / "bin" / "plankrun_spike";
  std::filesystem::create_directories(program.parent_path());
  std::filesystem::copy_file(std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun_spike", program);
  // Setting any one of these variables, even to an empty string, is enough to ask for the video
  // library. Each is unset again at the end of its round so that the next one is tested alone.
  for (const char* name : {"PN_VIDEO_DIR", "PN_VIDEO_SDL", "PN_VIDEO_SHOW", "PN_TEXTURE_DUMP"}) {
    SCOPED_TRACE(name);
    spike.env[name] = "";
    spike.env["PN_SPIKE_CALL"] = "boot";
    const ProgramResult r = spike.run(program.string());
    EXPECT_EQ(r.exit_code, 8);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
    // error number and the text after it are left open.
    EXPECT_EQ(r.err.rfind("video: " + (program.parent_path() / "plankrun_spike_video.so").string() +
                              " could not start (error ",
                          0),
              0u)
        << r.err;
    EXPECT_FALSE(contains(r.out, "booting")) << "the video library starts before the commands";
    spike.env[name] = std::nullopt;
  }
}

TEST(GameProcessModes, TestScriptsRunThroughTheGameLibrary) {
  SpikeRun spike;
  const std::string script = (spike.dir / "script.txt").string();
  const std::string out = (spike.dir / "out.txt").string();
  // One script covers allocation, memory writes and reads, calls, surfaces and a tick. The bytes
  // printed by mem are in memory order, so the word 00001234 appears as 34120000, while val prints
  // it as a number. Surface 5 is one the test library can describe and surface 6 is one it cannot,
  // which is reported without failing the script.
  write_file(script,
             "alloc b 8\n"
             "set32 b 0x1234\n"
             "val v [b]\n"
             "call r=0x4a90f0 c 1 2\n"
             "val r r\n"
             "surf s 5\n"
             "surf t 6\n"
             "tick\n"
             "mem m b 4\n");
  spike.env["PN_ORACLE_SCRIPT"] = script;
  spike.env["PN_ORACLE_OUT"] = out;
  ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 0);
  // The closing "end" line marks a script that ran through; the failing script below leaves it
  // out.
  EXPECT_EQ(read_file(out),
            "val v 00001234\nval r 004a90f3\nsurf s 0002x0002x01 a0a1a2a3\nsurf t unreadable\nmem m 34120000\nend\n");
  EXPECT_TRUE(contains(r.out, "kit: fake: call 005002fe (1 words: 00000008)\n"
                              "kit: fake: call 004a90f0 (2 words: 00000001 00000002)\n"
                              "kit: fake: call 004dace0 (5 words: 00000000 00000000 006a05a0 00000000 00000000)\n"
                              "oracle script " + script + ": ran (line 0)\n"))
      << r.out;

  write_file(script, "echo fine\nset32 0x10 1\n");
  r = spike.run();
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_EQ(read_file(out), "fine\nerror line 0002: cannot write 4 bytes at 00000010: that guest memory is not committed\n");
  EXPECT_TRUE(contains(r.out, "oracle script " + script + ": failed (line 2)\n")) << r.out;

  const std::string setup = "PN_ORACLE_SCRIPT needs PN_ORACLE_OUT and a DLL that exports pn_standalone_surface\n";
  // Build 2 is tried with the output path still set, then build 3 with the path removed. Both
  // requirements share one message and one exit code, 6, which is distinct from the 7 of a script
  // that fails while running.
  spike.library = fake_game_library(2);
  r = spike.run();
  EXPECT_EQ(r.exit_code, 6);
  EXPECT_EQ(r.err, setup);
  spike.library = fake_game_library(3);
  spike.env["PN_ORACLE_OUT"] = std::nullopt;
  r = spike.run();
  EXPECT_EQ(r.exit_code, 6);
  EXPECT_EQ(r.err, setup);
}

TEST(GameProcessModes, FatalCallsEndWith229AfterWhatWasFlushed) {
  SpikeRun spike;
  // dead229 is itself a valid hexadecimal address, which the test library answers with its fatal
  // path. The peek before it must appear in the output and the call must never report a return.
  spike.env["PN_SPIKE_CALL"] = "peek:56b834,dead229,peek:56b834";
  ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 229);
  EXPECT_TRUE(contains(r.out, "peek 0056b834 = 00000000\ncalling 0dead229 through the resolver\n"
                              "kit: fake: call 0dead229 (0 words)\n"
                              "kit: kits: FATAL in native 0x0dead229: a fake failure; stopping (a native that has "
                              "started cannot hand over to retail)\n"))
      << r.out;
  EXPECT_FALSE(contains(r.out, "returned"));

  const std::string script = (spike.dir / "script.txt").string();
  const std::string out = (spike.dir / "out.txt").string();
  // The flush comes before the fatal call because the process ends inside that call. The expected
  // file therefore holds the flushed line, with neither the later echo nor the "end" line.
  write_file(script, "echo before\nflush\ncall 0xdead229 c\necho after\n");
  // The command list is removed so that the fatal call in this run can come only from the script.
  spike.env["PN_SPIKE_CALL"] = std::nullopt;
  spike.env["PN_ORACLE_SCRIPT"] = script;
  spike.env["PN_ORACLE_OUT"] = out;
  r = spike.run();
  EXPECT_EQ(r.exit_code, 229);
  EXPECT_EQ(read_file(out), "before\n");
}

// The fields of a crash dump that the tests compare. registers, stack_bytes and modules are counts
// taken from the file; of the register values only the first is kept, as rip, and the stack
// contents are skipped.
struct CrashDump {
  std::uint32_t code = 0, parameters = 0, registers = 0, stack_bytes = 0, modules = 0;
  std::uint64_t address = 0, access = 0, accessed = 0, arena = 0, rip = 0, stack_pointer = 0;
  std::vector<std::string> paths;
};

// Reads a little-endian number of `size` bytes at `at` and moves `at` past it, so successive calls
// walk the file: bytes 78 56 34 12 give 0x12345678. size must not exceed 8, the width of the
// result. A read beyond the end throws, which fails the test instead of returning a partial value.
std::uint64_t field(const std::string& bytes, std::size_t& at, int size) {
  if (at + static_cast<std::size_t>(size) > bytes.size()) throw std::runtime_error("the dump is cut short");
  std::uint64_t value = 0;
  // The cast to unsigned char matters where char is signed: a byte ff would otherwise widen to all
  // ones and overwrite the higher bytes.
  for (int i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  at += static_cast<std::size_t>(size);
  return value;
}

// The order of the reads is the file format, so a field added to the dump needs a read at the same
// place here. A wrong version is recorded as a failure but reading goes on; ASSERT_EQ cannot be
// used because the function returns a value.
CrashDump read_dump(const std::string& bytes) {
  if (bytes.substr(0, 4) != "PNDM") throw std::runtime_error("no dump magic");
  std::size_t at = 4;
  CrashDump d;
  EXPECT_EQ(field(bytes, at, 4), 1u) << "version";
  d.code = static_cast<std::uint32_t>(field(bytes, at, 4));
  d.parameters = static_cast<std::uint32_t>(field(bytes, at, 4));
  d.address = field(bytes, at, 8);
  d.access = field(bytes, at, 8);
  d.accessed = field(bytes, at, 8);
  d.arena = field(bytes, at, 8);
  d.registers = static_cast<std::uint32_t>(field(bytes, at, 4));
  // These four bytes are read and dropped. The count before them ends at offset 52, so the 8-byte
  // registers start at 56.
  field(bytes, at, 4);
  for (std::uint32_t i = 0; i < d.registers; ++i) {
    const std::uint64_t value = field(bytes, at, 8);
    if (i == 0) d.rip = value;
  }
  d.stack_pointer = field(bytes, at, 8);
  d.stack_bytes = static_cast<std::uint32_t>(field(bytes, at, 4));
  field(bytes, at, 4);
  // The skip is not checked here, but a stack size beyond the file's end makes the next read
  // throw.
  at += d.stack_bytes;
  d.modules = static_cast<std::uint32_t>(field(bytes, at, 4));
  for (std::uint32_t i = 0; i < d.modules; ++i) {
    field(bytes, at, 8);
    field(bytes, at, 8);
    const auto length = static_cast<std::size_t>(field(bytes, at, 4));
    // substr shortens a path that runs past the end, yet `at` still advances by the full length,
    // so the next read or the final size comparison reports it.
    d.paths.push_back(bytes.substr(at, length));
    at += length;
  }
  EXPECT_EQ(at, bytes.size()) << "nothing follows the module list";
  return d;
}

TEST(GameProcessModes, AccessViolationIsReportedWithGuestAddressCallersAndDump) {
  SpikeRun spike;
  spike.env["PN_SPIKE_CALL"] = "badc0de";
  spike.env["PN_CRASH_DUMP"] = (spike.dir / "crash.dmp").string();
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 192);
  std::smatch m;
  // Groups 1 to 3 are the faulting address, the address written and the arena base, used below.
  // This has to be an assertion because those groups are empty without a match.
  ASSERT_TRUE(std::regex_search(
      r.out, m,
      std::regex("calling 0badc0de through the resolver\n"
                 "kit: fake: call 0badc0de \\(0 words\\)\n"
                 "CRASH c0000005 at (0x[0-9a-f]+) \\(" + spike.library + " \\+[0-9a-f]+\\), write to (0x[0-9a-f]+)\n"
                 "  guest address 00000010 \\(arena at (0x[0-9a-f]+)\\)\n"
                 "(  caller 0x[0-9a-f]{8}( \\([^\n]+ \\+[0-9a-f]+\\))?\n)+$")))
      << r.out;
  const std::uint64_t at = std::stoull(m[1].str(), nullptr, 16);
  const std::uint64_t written = std::stoull(m[2].str(), nullptr, 16);
  const std::uint64_t arena = std::stoull(m[3].str(), nullptr, 16);
  // The guest address is the host address minus the arena base, so the reported 00000010 must
  // equal this difference.
  EXPECT_EQ(written, arena + 0x10);

  // The dump is compared with the printed report, so the two must describe the same fault. Access
  // 1 is the write that the text names, and the first register must equal the faulting address.
  const CrashDump dump = read_dump(read_file(spike.dir / "crash.dmp"));
  EXPECT_EQ(dump.code, 0xC0000005u);
  EXPECT_EQ(dump.parameters, 2u);
  EXPECT_EQ(dump.address, at);
  EXPECT_EQ(dump.access, 1u);
  EXPECT_EQ(dump.accessed, written);
  EXPECT_EQ(dump.arena, arena);
  EXPECT_EQ(dump.registers, 18u);
  EXPECT_EQ(dump.rip, at);
  EXPECT_GT(dump.stack_bytes, 0u);
  EXPECT_NE(std::find(dump.paths.begin(), dump.paths.end(), spike.library), dump.paths.end());
}

// A thread of the system's own that runs its stack out is reported as a
// fault of the main thread is (its callers as far as its stack can be read
// from the stack pointer, which may already lie past the stack's end).
TEST(GameProcessModes, AStackOverflowOnAnotherThreadIsReported) {
  SpikeRun spike;
  spike.env["PN_SPIKE_CALL"] = "bad57ac";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 192);
  // The pattern goes straight from the CRASH line to the callers, leaving no room for a guest
  // address line, and it accepts a report without any caller.
  EXPECT_TRUE(std::regex_search(
      r.out, std::regex("kit: fake: call 0bad57ac \\(0 words\\)\n"
                        "CRASH c0000005 at 0x[0-9a-f]+ \\(" + spike.library + " \\+[0-9a-f]+\\), write to 0x[0-9a-f]+\n"
                        "(  caller 0x[0-9a-f]{8}( \\([^\n]+ \\+[0-9a-f]+\\))?\n){0,40}$")))
      << r.out;
}

TEST(GameProcessModes, OtherFaultsCarryTheirExceptionCodes) {
  struct Case {
    const char* call;
    std::string line;  // after the faulting module
  };
  // c0000094 is the Windows code for an integer division by zero and c000001d the one for an
  // illegal instruction. Neither has an accessed address, so a null pointer is printed as (nil).
  // Each pattern ends with "caller" directly after the CRASH line.
  const std::vector<Case> cases = {
      {"badd1f0", "CRASH c0000094 at 0x[0-9a-f]+ \\([^\n]+\\), access of \\(nil\\)\n  caller"},
      {"bad0111", "CRASH c000001d at 0x[0-9a-f]+ \\([^\n]+\\), access of \\(nil\\)\n  caller"},
      // More than 4 GiB above the arena base: no guest address line.
      {"badf4b0", "CRASH c0000005 at 0x[0-9a-f]+ \\([^\n]+\\), write to 0x[0-9a-f]+\n  caller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    SpikeRun spike;
    spike.env["PN_SPIKE_CALL"] = c.call;
    const ProgramResult r = spike.run();
    EXPECT_EQ(r.exit_code, 192);
    EXPECT_TRUE(std::regex_search(r.out, std::regex(c.line))) << r.out;
    EXPECT_FALSE(contains(r.out, "guest address")) << r.out;
  }
}

TEST(GameProcessModes, HangWatchdogReportsTheMainThreadsFrames) {
  SpikeRun spike;
  spike.env["PN_SPIKE_CALL"] = "51ee900";
  spike.env["PN_HANG_DUMP"] = "1";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 192);
  // The frames are printed before the HANG line, and the report then continues in the form of a
  // crash with its own code, the native being waited in, and the callers.
  ASSERT_TRUE(std::regex_search(
      r.out, std::regex("kit: fake: call 051ee900 \\(0 words\\)\n"
                        "(  frame [^\n]+ \\+[0-9a-f]+\n){1,30}"
                        "HANG: the main thread did not finish in 1 s\n"
                        "CRASH 00004854 at 0x[0-9a-f]+ \\([^\n]+\\), access of \\(nil\\)\n"
                        "  in native Fake_Wait\n"
                        "(  caller 0x[0-9a-f]{8}( \\([^\n]+ \\+[0-9a-f]+\\))?\n)+$")))
      << r.out;
  EXPECT_TRUE(contains(r.out, "  frame " + spike.library + " +")) << r.out;
  EXPECT_TRUE(contains(r.out, " (pn_standalone_call +")) << "the export the main thread waits in\n" << r.out;
  EXPECT_TRUE(contains(r.out, " ((anonymous namespace)::wait_past_the_watchdog() +"))
      << "the hidden function it waits in, by the library's full symbol table\n" << r.out;

  // Zero is a valid time and does not switch the watchdog off.
  spike.env["PN_HANG_DUMP"] = "0";  // fires at once
  const ProgramResult at_once = spike.run();
  EXPECT_EQ(at_once.exit_code, 192);
  EXPECT_TRUE(contains(at_once.out, "HANG: the main thread did not finish in 0 s\nCRASH 00004854 at ")) << at_once.out;
}

TEST(GameProcessModes, AHangTimeTheWatchdogCannotTakeLeavesItOff) {
  // One value is negative, one is not a number, and 18446744073709551617 is 2^64 + 1, which would
  // pass as 1 second if it were allowed to wrap in 64 bits.
  for (const char* value : {"-1", "18446744073709551617", "soon"}) {
    SCOPED_TRACE(value);
    SpikeRun spike;
    spike.env["PN_SPIKE_CALL"] = "4c9300()";
    spike.env["PN_HANG_DUMP"] = value;
    const ProgramResult r = spike.run();
    EXPECT_EQ(r.exit_code, 1) << r.out;  // the run ends as usual: nothing was checked
    EXPECT_TRUE(contains(r.out, "returned 004c9300\n")) << r.out;
    EXPECT_TRUE(contains(r.err, std::string("PN_HANG_DUMP: \"") + value +
                                    "\" is not a number of seconds from 0 to 4294967295; the hang watchdog stays off\n"))
        << r.err;
    EXPECT_FALSE(contains(r.out, "HANG")) << r.out;
  }
}

// Builds the same 4096 bytes as the host check, since the compressed size is compared with its
// report. The nine characters repeat and each block of 512 adds one more: byte 0 is 'P', byte 512
// is the space plus 1, '!', and byte 4095 is 'P' plus 7, 'W'.
std::vector<std::uint8_t> host_check_pattern() {
  std::vector<std::uint8_t> pattern(4096);
  for (std::size_t k = 0; k < pattern.size(); ++k) pattern[k] = static_cast<std::uint8_t>("PlankRun "[k % 9] + k / 512);
  return pattern;
}

TEST(GameProcessModes, HostCheckReportsEveryCheckAndReleasesItsBlocks) {
  // What the stand-in's zlib answers for the check's own inputs.
  const std::vector<std::uint8_t> pattern = host_check_pattern();
  // 0x2000 bytes is more than zlib can need for 4096 bytes of input. packed_size goes in as the
  // capacity and comes back as the compressed length, which the first expected line prints.
  std::vector<std::uint8_t> packed(0x2000, 0);
  uLongf packed_size = packed.size();
  ASSERT_EQ(compress(packed.data(), &packed_size, pattern.data(), pattern.size()), Z_OK);
  std::vector<std::uint8_t> damaged = packed;
  // Bytes 10 and 11 lie behind the two-byte zlib header, so the stream is still recognised and the
  // error comes from its contents. The resulting code is taken from this call instead of being
  // written as a constant.
  damaged[10] = static_cast<std::uint8_t>(~damaged[10]);
  damaged[11] = static_cast<std::uint8_t>(~damaged[11]);
  std::vector<std::uint8_t> restored(4096);
  uLongf restored_size = restored.size();
  const int data_error = uncompress(restored.data(), &restored_size, damaged.data(), packed_size);

  SpikeRun spike;
  // The call to f0000001 after the check asks the test library about blocks still held; zero means
  // that none are left.
  spike.env["PN_SPIKE_CALL"] = "hostcheck,f0000001";
  const ProgramResult r = spike.run();
  EXPECT_EQ(r.exit_code, 1);
  std::string checks;
  // Collects the hostcheck lines alone, because the library's own call messages are mixed in with
  // them.
  for (std::size_t at = 0; (at = r.out.find("hostcheck: ", at)) != std::string::npos;) {
    const std::size_t end = r.out.find('\n', at) + 1;
    checks += r.out.substr(at, end - at);
    at = end;
  }
  // The three FAIL lines are the expected answers with this library: stat, package-stream and
  // find-files, which the last line adds up.
  EXPECT_EQ(checks, "hostcheck: zlib-compress ok size " + std::to_string(packed_size) + "\n"
                    "hostcheck: zlib-uncompress ok\n"
                    "hostcheck: zlib-buffer-error ok\n"
                    "hostcheck: zlib-data-error ok " + std::to_string(data_error) + "\n"
                    "hostcheck: isspace ok\n"
                    "hostcheck: stat FAIL size 0\n"
                    "hostcheck: stat-missing ok\n"
                    "hostcheck: package-stream FAIL\n"
                    "hostcheck: find-files FAIL\n"
                    "hostcheck: find-files-none ok\n"
                    "hostcheck: settings ok\n"
                    "hostcheck: directplay ok\n"
                    "hostcheck: display ok\n"
                    "hostcheck: platform-answers ok\n"
                    "hostcheck: 3 failures\n");
  EXPECT_TRUE(contains(r.out, "calling f0000001 through the resolver\nkit: fake: call f0000001 (0 words)\n"
                              "returned 00000000\n"))
      << "every block is released: " << r.out;
  EXPECT_EQ(r.err, "");

  // With a full heap the first 4096-byte block cannot be had, and the run ends with its own exit
  // code instead of a list of failed checks.
  spike.env["FAKE_HEAP_FULL"] = "1";
  const ProgramResult full = spike.run();
  EXPECT_EQ(full.exit_code, 10);
  EXPECT_EQ(full.err, "the guest heap cannot hold a block of 4096 bytes\n");
}

TEST(GameProcessModes, RestoreReloadsFontsAndCursors) {
  SpikeRun spike;
  spike.env["PN_SPIKE_CALL"] = "restore,peek:56b834";
  ProgramResult r = spike.run();
  EXPECT_TRUE(contains(r.out, std::string(kEmptyResult) + "peek 0056b834 = 00000000\n"))
      << "nothing set: nothing printed, nothing called: " << r.out;

  // Slot 3 holds a font named "font3"; a cursor and the archive are set.
  spike.env["PN_SPIKE_CALL"] =
      "poke:561628=1,poke:56166c=0x746e6f66,poke:561670=0x33,poke:6a1428=7,poke:56b834=0x1234,restore,"
      "peek:561628,peek:6a1428,peek:561624";
  r = spike.run();
  std::smatch m;
  // The order matters: the archive block is loaded, the font and then the cursors are reloaded,
  // and the block is unloaded last. The peeks show that restore leaves the poked font and cursor
  // words at zero.
  ASSERT_TRUE(std::regex_search(
      r.out, m,
      std::regex("poke 0056b834 = 00001234\n"
                 "kit: fake: call 004a90f0 \\(3 words: 00001234 ([0-9a-f]{8}) 00000000\\)\n"
                 "restore: font font3 \\(slot 3\\)\n"
                 "kit: fake: call 0044ada0 \\(1 words: 0056166c\\)\n"
                 "restore: mouse cursors\n"
                 "kit: fake: call 004dbd90 \\(0 words\\)\n"
                 "kit: fake: call 004a9330 \\(2 words: 00001234 ([0-9a-f]{8})\\)\n"
                 "peek 00561628 = 00000000\n"
                 "peek 006a1428 = 00000000\n"
                 "peek 00561624 = 00000000\n")))
      << r.out;
  EXPECT_EQ(m[1].str(), m[2].str()) << "the same name block is loaded and unloaded";
}

}  // namespace
}  // namespace plankrun::testing
