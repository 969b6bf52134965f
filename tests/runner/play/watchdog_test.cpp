/*
 * Checks how a running game is watched: a pump count that stands still for the stall time gives
 * one report and one dump, and the exit code then settles the outcome. Four tests play a scripted
 * game through the fixture with shortened timings. Two call watch_child directly on a shell, which
 * lets them choose the heartbeat memory and the output folder. The remaining two check the report
 * text and the dump's bytes without starting a process.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/process.h"
#include "platform/shared_memory.h"
#include "runner/hang_dump.h"
#include "runner/watchdog.h"
#include "tests/runner/play/play_fixture.h"

namespace plankrun::runner::testing {
namespace {

using plankrun::testing::read_file;

// The "60 s" is fixed wording, not the stall in use, so the same text is expected under the
// shortened timings of these tests.
std::string report(unsigned seconds, unsigned count) {
  return "HANG SUSPECTED: the game pumped no events for 60 s, " + std::to_string(seconds) +
         " s after it started (pump count " + std::to_string(count) + "). hang.dmp holds every thread's stack.\n";
}

// The seconds a report says the game had run; a loaded machine may start the
// stand-in late, so the tests whose stall follows pumps take them from it.
unsigned reported_seconds(const std::string& text) {
  // The search text includes the fixed 60 so that the number after it is read: "for 60 s, 2 s
  // after" gives 2. A text without it gives 0, which fails the caller's check for at least 1.
  const std::string before = "for 60 s, ";
  const std::size_t at = text.find(before);
  return at == std::string::npos ? 0u : static_cast<unsigned>(std::stoul(text.substr(at + before.size())));
}

// A stall of 1.5 s after pumps: a game a loaded machine starts or runs slowly
// stands still that long only where its script says so.
constexpr WatchTiming kStallAfterPumps{50, 1500};

std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // Puts a little-endian number together from its highest byte down. The cast to an unsigned byte
  // keeps values from 0x80 up from being sign-extended, and at() throws when the dump is too
  // short.
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
  return value;
}

TEST(Watchdog, ReportTextPrintsTheCountAsASignedNumber) {
  // 4294967295 is 0xFFFFFFFF, which reads as -1 when signed.
  EXPECT_EQ(watchdog_report(75, 4294967295u), "HANG SUSPECTED: the game pumped no events for 60 s, 75 s after it "
                                              "started (pump count -1). hang.dmp holds every thread's stack.\n");
}

TEST(Watchdog, GameThatNeverPumpsIsReportedOnceWithCountZeroAndADump) {
  Installation install;
  install.script("sleep 1200\nexit 0\n");
  const PlayResult result = install.play({}, kQuickWatch);
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(result.errors, "") << "a hang that ends in a quit shows no error";
  const std::filesystem::path folder = install.only_run_folder();
  EXPECT_EQ(folder.filename().string().substr(19), "_HANG-SUSPECTED-then-quit");
  // Zero seconds, because the report comes within the first second of the run and the time is
  // given in whole seconds.
  EXPECT_EQ(read_file(folder / "watchdog.txt"), report(0, 0));

  // hang.dmp: the header, then the main thread first, with its registers and stack.
  const std::string dump = read_file(folder / "hang.dmp");
  // 32 bytes of header, then the fixed start of the first thread's record: id 4, flags 4, name 16
  // and register count 4 make 28. The reads below stay within these 60 bytes.
  ASSERT_GE(dump.size(), 32u + 28u);
  // The explicit length keeps the zero byte at the end; built from the literal alone, the string
  // would stop after seven characters.
  EXPECT_EQ(dump.substr(0, 8), std::string("PNHANG1\0", 8));
  EXPECT_EQ(u32_at(dump, 8), 1u);
  const std::uint32_t pid = u32_at(dump, 12);
  EXPECT_GE(u32_at(dump, 24), 1u) << "threads";
  EXPECT_GE(u32_at(dump, 28), 1u) << "program files";
  EXPECT_EQ(u32_at(dump, 32), pid) << "the main thread's id is the process id";
  EXPECT_EQ(u32_at(dump, 36), 3u) << "registers and stack captured";
  // The name field is 16 bytes wide; the 14 characters are filled up with two zero bytes.
  EXPECT_EQ(dump.substr(40, 16), std::string("plankrun_spike").append(2, '\0'));
  // canonical resolves links, because the path of a loaded file is its real one.
  EXPECT_NE(dump.find(std::filesystem::canonical(FAKE_GAME_PATH).string()), std::string::npos)
      << "the game's own file is among the program files";
}

TEST(Watchdog, OnlyTheFirstStallIsReportedEvenWhenTheGamePumpsAndStallsAgain) {
  Installation install;
  // Both sleeps exceed the stall of 1500 ms. A second report would show a pump count of 5, while
  // the first shows 3.
  install.script("pump 3\nsleep 2500\npump 2\nsleep 2500\nexit 0\n");
  EXPECT_EQ(install.play({}, kStallAfterPumps).exit_code, 0u);
  const std::filesystem::path folder = install.only_run_folder();
  const std::string text = read_file(folder / "watchdog.txt");
  // The seconds are taken from the report itself, so this line checks the wording and the count;
  // the next one puts a lower bound on the time.
  EXPECT_EQ(text, report(reported_seconds(text), 3));
  EXPECT_GE(reported_seconds(text), 1u) << "the report comes once the game stood still for the whole stall";
  EXPECT_EQ(folder.filename().string().substr(19), "_HANG-SUSPECTED-then-quit");
}

TEST(Watchdog, HangThenNonZeroExitIsACrash) {
  Installation install;
  // 700 ms must outlast the stall of kQuickWatch, or no report would be written before the exit.
  install.script("out waiting\nsleep 700\nexit 3\n");
  const PlayResult result = install.play({}, kQuickWatch);
  EXPECT_EQ(result.exit_code, 3u);
  const std::filesystem::path folder = install.only_run_folder();
  EXPECT_EQ(folder.filename().string().substr(19), "_CRASH-00000003");
  EXPECT_EQ(read_file(folder / "watchdog.txt"), report(0, 0));
}

TEST(Watchdog, SteadyPumpingIsNoHang) {
  Installation install;
  // Gaps of 60 ms are far below the stall of 1500 ms, so a hang would be reported here if a pump
  // did not restart the wait.
  install.script("pumps 60 60\nexit 0\n");  // 3.6 s, more than twice the stall
  EXPECT_EQ(install.play({}, kStallAfterPumps).exit_code, 0u);
  const std::filesystem::path folder = install.only_run_folder();
  EXPECT_EQ(folder.filename().string().substr(19), "_NORMAL-QUIT");
  EXPECT_FALSE(std::filesystem::exists(folder / "watchdog.txt"));
  EXPECT_FALSE(std::filesystem::exists(folder / "hang.dmp"));
}

TEST(Watchdog, WithoutAHeartbeatThereIsNoHangDetection) {
  plankrun::testing::TempDir dir;
  platform::SpawnOptions options;
  options.program = "/bin/sh";
  options.arguments = {"-c", "sleep 0.7; exit 4"};
  int error = 0;
  platform::ChildProcess child = platform::ChildProcess::spawn(options, &error);
  ASSERT_TRUE(child.started()) << error;
  // The null pointer stands for a game without a heartbeat. The test after next to this one uses
  // the same sleep and timing with a heartbeat and does get a report, so the missing pointer makes
  // the difference. The start time and the clock function must share one clock.
  const WatchResult result = watch_child(child, nullptr, dir.path(), system_tick_ms(), system_tick_ms, kQuickWatch);
  EXPECT_EQ(result.exit_code, 4u);
  EXPECT_FALSE(result.hang_reported);
  EXPECT_FALSE(std::filesystem::exists(dir / "watchdog.txt"));
}

TEST(Watchdog, ReportStandsWhenTheDumpCannotBeWritten) {
  plankrun::testing::TempDir dir;
  std::filesystem::create_directories(dir / "hang.dmp");  // a folder where the dump would go
  // The process id in the name keeps test programs that run at the same time from sharing one
  // block. Nothing ever writes to it, so the pump count stays 0.
  platform::SharedMemory beat = platform::SharedMemory::create("PlankRunWatchdogTest-" +
                                                                   std::to_string(platform::current_process_id()), 8);
  ASSERT_TRUE(beat.valid());
  platform::SpawnOptions options;
  options.program = "/bin/sh";
  options.arguments = {"-c", "sleep 0.7"};
  int error = 0;
  platform::ChildProcess child = platform::ChildProcess::spawn(options, &error);
  ASSERT_TRUE(child.started()) << error;
  const WatchResult result = watch_child(child, beat.data(), dir.path(), system_tick_ms(), system_tick_ms, kQuickWatch);
  EXPECT_EQ(result.exit_code, 0u);
  // The failed dump changes neither the exit code nor the report.
  EXPECT_TRUE(result.hang_reported);
  EXPECT_EQ(read_file(dir / "watchdog.txt"), report(0, 0));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "hang.dmp"));
}

TEST(HangDump, EncodesTheDocumentedLayout) {
  platform::ProcessSnapshot snapshot;
  snapshot.process_id = 0x01020304;
  platform::ThreadSnapshot thread;
  thread.id = 7;
  // Cut to its first 15 characters, "a thread name l", so that the 16-byte field still ends in a
  // zero byte.
  thread.name = "a thread name longer than fifteen";
  thread.registers = {{"rip", 0x1122334455667788ull}};
  thread.stack_address = 0x7000;
  thread.stack = {0xAA, 0xBB};
  snapshot.threads.push_back(thread);
  snapshot.program_files.push_back({0x400000, 0x401000, 0x1000, "/g"});
  // Numbers are stored lowest byte first, so process id 0x01020304 becomes 04 03 02 01. The pieces
  // have explicit lengths because they contain zero bytes. The stack and the path are variable in
  // size, so each has a 4-byte length before it, and the path has no zero byte at its end.
  const std::string expected = std::string("PNHANG1\0", 8) +
                               std::string("\x01\0\0\0" "\x04\x03\x02\x01", 8) +         // version, pid
                               std::string("\x10\0\0\0\0\0\0\0", 8) +                    // time
                               std::string("\x01\0\0\0\x01\0\0\0", 8) +                  // counts
                               std::string("\x07\0\0\0\x03\0\0\0", 8) +                  // thread id, flags
                               std::string("a thread name l\0", 16) +                    // name
                               std::string("\x01\0\0\0", 4) +                            // register count
                               std::string("rip\0\0\0\0\0", 8) + "\x88\x77\x66\x55\x44\x33\x22\x11" +
                               std::string("\0\x70\0\0\0\0\0\0", 8) + std::string("\x02\0\0\0", 4) + "\xAA\xBB" +
                               std::string("\0\0\x40\0\0\0\0\0", 8) + std::string("\0\x10\x40\0\0\0\0\0", 8) +
                               std::string("\0\x10\0\0\0\0\0\0", 8) + std::string("\x02\0\0\0", 4) + "/g";
  // The second argument is the time, found as 0x10 in the 8-byte field after the process id.
  EXPECT_EQ(encode_hang_dump(snapshot, 16), expected);
}

}  // namespace
}  // namespace plankrun::runner::testing
