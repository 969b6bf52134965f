/*
 * Starts real child processes and checks their exit codes, environment and output, then covers
 * file copies, pipes and named shared memory. The child tests run a script through shell() or fill
 * in SpawnOptions themselves, then wait for or kill the child to learn how it ended. Where a child
 * gets a file or pipe to write to, the test closes its own handle after the spawn and reads what
 * arrived.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "platform/process.h"
#include "platform/file_copy.h"
#include "platform/process_snapshot.h"
#include "platform/shared_memory.h"
#include "tests/support/temp_dir.h"

namespace plankrun::platform {
namespace {

ChildProcess shell(const std::string& script, const FileHandle* output = nullptr) {
  SpawnOptions options;
  options.program = "/bin/sh";
  options.arguments = {"-c", script};
  // The child gets this one variable and nothing of the test's own environment. PATH is not passed
  // on, so scripts rely on the shell's default search path.
  options.environment = {"ONLY=this"};
  options.output = output;
  int error = 0;
  ChildProcess child = ChildProcess::spawn(options, &error);
  EXPECT_TRUE(child.started()) << error;
  return child;
}

TEST(ChildProcess, WaitsWithATimeLimitAndReadsTheExitCode) {
  ChildProcess child = shell("exec sleep 30");
  EXPECT_EQ(child.wait_for(0), ChildProcess::Wait::timed_out) << "still running";
  EXPECT_EQ(child.exit_code(), std::nullopt);
  EXPECT_TRUE(child.kill());
  EXPECT_EQ(child.wait_for(5000), ChildProcess::Wait::exited);
  // Death by a signal is reported as 128 plus the signal number; here that is signal 9, so the
  // code is 137.
  EXPECT_EQ(child.exit_code(), 128u + 9u);
  EXPECT_FALSE(child.kill()) << "it has ended";
}

// The state letter of /proc/<id>/stat ('Z' for an ended child nobody has
// waited for yet); '?' when it cannot be read.
char process_state(std::uint32_t id) {
  std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The program name stands in parentheses and may itself hold spaces or parentheses, so the last
  // closing one is searched for. In "12 (sh) Z 1" it is at index 6 and the state at index 8.
  const std::size_t paren = line.rfind(')');
  return paren != std::string::npos && paren + 2 < line.size() ? line[paren + 2] : '?';
}

TEST(ChildProcess, KillOfAChildThatHasEndedButIsNotYetWaitedForFails) {
  ChildProcess child = shell("exit 5");
  // The test needs a child that has ended but was not waited for, so it polls /proc and does not
  // call wait_for. It gives up after 500 rounds of 10 ms, about 5 s.
  for (int i = 0; i < 500 && process_state(child.id()) != 'Z'; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(process_state(child.id()), 'Z');
  EXPECT_FALSE(child.kill()) << "it ended on its own";
  EXPECT_EQ(child.wait_for(0), ChildProcess::Wait::exited);
  EXPECT_EQ(child.exit_code(), 5u) << "its own exit code, not one of a kill";
}

TEST(ChildProcess, GetsExactlyTheGivenEnvironmentAndOutputHandle) {
  testing::TempDir dir;
  FileHandle out = FileHandle::create_for_writing(dir / "out.txt");
  ASSERT_TRUE(out.valid());
  // The filters drop variables the shell sets by itself, leaving those passed in. The err line
  // shows that the output handle takes standard error too.
  ChildProcess child = shell("env | grep -v '^PWD=' | grep -v '^SHLVL=' | grep -v '^_='; echo err >&2; exit 3", &out);
  out.close();
  EXPECT_EQ(child.wait(), 3u);
  EXPECT_EQ(testing::read_file(dir / "out.txt"), "ONLY=this\nerr\n");
}

TEST(ChildProcess, ProgramThatCannotRunIsNotStarted) {
  SpawnOptions options;
  options.program = "/nonexistent/plankrun-nothing";
  int error = 0;
  EXPECT_FALSE(ChildProcess::spawn(options, &error).started());
  // 2 is ENOENT, no such file.
  EXPECT_EQ(error, 2);
}

TEST(ProcessSnapshot, AThreadThatCannotBeHeldInTimeRunsOnAfterwards) {
  // The holder's thread waits in vfork for 1.3 s; the snapshot gives up on it
  // after 0.3 s, and it must not stop for good when its wait is over.
  int error = 0;
  std::optional<Pipe> pipe = Pipe::create(&error);
  ASSERT_TRUE(pipe) << error;
  SpawnOptions options;
  options.program = VFORK_HOLDER_PATH;
  options.arguments = {"1300"};
  options.output = &pipe->write_end;
  ChildProcess child = ChildProcess::spawn(options, &error);
  // With the test's copy of the write end closed, a holder that dies early gives end of file, and
  // the read below returns and does not block.
  pipe->write_end.close();
  ASSERT_TRUE(child.started()) << error;
  char ready[6] = {};
  ASSERT_EQ(pipe->read_end.read(ready, sizeof ready), 6);

  const ProcessSnapshot snapshot = snapshot_process(child, std::chrono::milliseconds(300));
  ASSERT_EQ(snapshot.threads.size(), 1u);
  EXPECT_EQ(snapshot.threads[0].id, child.id());
  EXPECT_EQ(child.wait_for(10000), ChildProcess::Wait::exited) << "the holder was left stopped";
  EXPECT_EQ(child.exit_code(), 7u);
}

TEST(FileCopy, CopiesAPartToTheEndOfAnotherFileAndSaysWhereTheSourceEnded) {
  testing::TempDir dir;
  testing::write_file(dir / "from.bin", "0123456789");
  EXPECT_FALSE(open_for_reading(dir / "missing.bin").valid());
  EXPECT_FALSE(open_for_reading(dir.path()).valid()) << "a folder is not a file to read";
  const FileHandle from = open_for_reading(dir / "from.bin");
  ASSERT_TRUE(from.valid());
  EXPECT_EQ(file_size(from), 10);
  {
    FileHandle to = FileHandle::create_for_writing(dir / "to.bin");
    EXPECT_EQ(copy_file_part(from, 2, 3, to), 3);
    EXPECT_EQ(copy_file_part(from, 0, 0, to), 0);
    // Offset 7 of 10 leaves 3 bytes, so the end shows as a short count, not an error. Offset 12
    // below is past the end and gives 0.
    EXPECT_EQ(copy_file_part(from, 7, 10, to), 3) << "the source ends after 3 bytes";
    EXPECT_EQ(copy_file_part(from, 12, 1, to), 0);
  }
  EXPECT_EQ(testing::read_file(dir / "to.bin"), "234789");

  // A pipe takes no copy in the kernel: the bytes go through the buffer.
  int error = 0;
  std::optional<Pipe> pipe = Pipe::create(&error);
  ASSERT_TRUE(pipe) << error;
  EXPECT_EQ(copy_file_part(from, 4, 4, pipe->write_end), 4);
  pipe->write_end.close();
  char read[8] = {};
  EXPECT_EQ(pipe->read_end.read(read, sizeof read), 4);
  // The array began as 8 zeros and 4 were filled, so the text is terminated.
  EXPECT_EQ(std::string(read), "4567");
}

TEST(SharedMemory, CreatorAndOpenerShareBytesAndTheNameGoesWithTheCreator) {
  // The process id keeps test runs going on at the same time from using one another's name.
  const std::string name = "PlankRunPlatformTest-" + std::to_string(current_process_id());
  {
    SharedMemory created = SharedMemory::create(name, 8);
    ASSERT_TRUE(created.valid());
    const unsigned char zeros[8] = {};
    EXPECT_EQ(std::memcmp(created.data(), zeros, 8), 0);
    SharedMemory opened = SharedMemory::open(name, 8);
    ASSERT_TRUE(opened.valid());
    static_cast<unsigned char*>(opened.data())[3] = 0x5A;
    EXPECT_EQ(static_cast<unsigned char*>(created.data())[3], 0x5A);
    EXPECT_FALSE(SharedMemory::open(name, 9).valid()) << "larger than the mapping";
    SharedMemory again = SharedMemory::create(name, 8);
    EXPECT_TRUE(again.valid()) << "a mapping left under the name is replaced";
  }
  EXPECT_FALSE(SharedMemory::open(name, 8).valid());
  EXPECT_FALSE(SharedMemory::create("bad/name", 8).valid());
}

}  // namespace
}  // namespace plankrun::platform
