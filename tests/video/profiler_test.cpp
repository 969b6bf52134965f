// The sampling profiler: its interval setting, a stack sample of a deep call
// chain, the light profile's file of scenes and the raw profile's files. This
// file is built with frame pointers, so its own call chains can be walked.
#include "video/diag_profiler.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/thread_sampler.h"
#include "tests/support/temp_dir.h"

namespace plankrun::kitdll::diag {
namespace {

namespace fs = std::filesystem;
using plankrun::testing::read_file;
using plankrun::testing::TempDir;

TEST(ProfilerSetting, TheLightIntervalFromItsText) {
  struct Case {
    const char* text;  // null: unset
    std::optional<std::uint32_t> interval;
  };
  for (const Case& c : {Case{"0", std::nullopt}, Case{"1", 1u}, Case{"-3", 1u}, Case{"5000", 1000u},
                        Case{nullptr, 10u}, Case{"", 10u}, Case{"250", 250u}, Case{"00", 1u}}) {
    const auto text = c.text != nullptr ? std::optional<std::string>(c.text) : std::nullopt;
    EXPECT_EQ(light_interval(text), c.interval) << (c.text != nullptr ? c.text : "unset");
  }
}

std::atomic<bool> g_deep{false};
std::atomic<bool> g_release{false};

// Calls itself `depth` times, then waits at the bottom until released.
__attribute__((noinline)) int descend(int depth) {
  if (depth == 0) {
    g_deep = true;
    while (!g_release.load()) {
    }
    return 0;
  }
  volatile int kept = depth;  // read after the call: the call stays a call
  const int below = descend(depth - 1);
  return below + kept;
}

TEST(ProfilerSample, ADeepStackIsCutToItsInnermostTwentyFourAddresses) {
  platform::SampledThread target;
  std::atomic<bool> ready{false};
  g_deep = false;
  g_release = false;
  std::thread deep([&] {
    ready = platform::sampled_thread_here(target);
    descend(29);  // thirty frames of descend
  });
  while (!g_deep.load()) std::this_thread::yield();
  ASSERT_TRUE(ready.load());
  platform::StackSample sample;
  const bool taken = platform::sample_thread(target, sample, 1000);
  g_release = true;
  deep.join();
  ASSERT_TRUE(taken);
  ASSERT_EQ(sample.depth, platform::StackSample::kMaxDepth);
  // The waiting bottom frame first, then 23 returns into descend itself: all
  // of them inside the function's few hundred bytes.
  const auto function = reinterpret_cast<std::uintptr_t>(&descend);
  for (std::size_t i = 0; i < sample.depth; ++i) {
    EXPECT_LT(sample.addresses[i] - function, 512u) << "address " << i << " is not in descend";
    if (i > 1) {
      EXPECT_EQ(sample.addresses[i], sample.addresses[1]) << i;
    }
  }
  EXPECT_GE(sample.held_ns, 0);
}

// Keeps the calling thread busy for `ms` milliseconds.
void busy(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  volatile unsigned spin = 0;
  while (std::chrono::steady_clock::now() < until) spin = spin + 1;
}

// Keeps the calling thread busy until the sampler has taken `count` samples
// (of the scene in progress, or of the raw profile), for 30 s at most. A
// sampler thread starved on a loaded machine takes a few samples where its
// interval asks for a hundred, so the tests that count samples wait for them,
// not for a time.
void busy_until_sampled(std::uint64_t count) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (sampler_samples() < count && std::chrono::steady_clock::now() < until) busy(1);
}

// Whether a thread of this process other than the calling one is inside an
// open of a file (the kernel's record of the call it waits in).
bool another_thread_is_opening() {
  const std::string self = std::to_string(::syscall(SYS_gettid));
  std::vector<std::string> opens = {std::to_string(SYS_openat)};
#ifdef SYS_open
  opens.push_back(std::to_string(SYS_open));
#endif
  std::error_code error;
  for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task", error)) {
    if (task.path().filename() == self) continue;
    std::ifstream in(task.path() / "syscall");
    std::string number;
    in >> number;
    if (std::find(opens.begin(), opens.end(), number) != opens.end()) return true;
  }
  return false;
}

class Profiler : public ::testing::Test {
 protected:
  void SetUp() override {
    sampler_reset();
    setenv("PLANKRUN_LOG_DIR", dir.path().c_str(), 1);
  }
  void TearDown() override {
    sampler_reset();
    unsetenv("PLANKRUN_LOG_DIR");
    unsetenv("PN_DIAG_PROFILE");
  }
  TempDir dir;
};

TEST_F(Profiler, EachSceneWithSamplesIsOneBlockUnderOneHeader) {
  EXPECT_EQ(profile_path(), dir.path().string() + "/profile.txt");
  setenv("PN_DIAG_PROFILE", "1", 1);
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(sampler_start(true));
  EXPECT_FALSE(sampler_start(true)) << "one sampler a process";
  busy_until_sampled(6);
  sampler_scene_end("1 menu", 2, false, 0.12);
  busy_until_sampled(6);
  sampler_stop(10000);  // the first scene is written on the way out at the latest
  sampler_scene_end("2 level 3 career", 3, true, 0.12);
  const std::string out = ::testing::internal::GetCapturedStdout();

  const std::string text = read_file(dir / "profile.txt");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("# Bowlside2 light profile v1: `count module+offset ...` a distinct stack", 0), 0u);
  const std::regex scene(R"(# scene (1 menu|2 level 3 career) \| every 1 ms, the game's thread held [0-9.]+ ms in all )"
                         R"(\([0-9.]+% of the scene\) \| ([0-9]+) samples)");
  const std::regex stack(R"([0-9]+( \S+\+[0-9a-f]+){1,24})");
  std::vector<std::string> scenes;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::smatch m;
    if (std::regex_match(lines[i], m, scene)) {
      scenes.push_back(m[1]);
      EXPECT_GT(std::stoul(m[2]), 5u);
    } else {
      EXPECT_TRUE(std::regex_match(lines[i], stack)) << lines[i];
      EXPECT_EQ(lines[i].find("# Bowlside2"), std::string::npos);
    }
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{"1 menu", "2 level 3 career"}));
  EXPECT_TRUE(std::regex_search(out, std::regex(R"(profile: 1 menu \| every 1 ms, [^\n]*: [0-9]+ samples in )"
                                                R"(profile.txt; the leaf by module: [^ ]+ [0-9]+%)")))
      << out;
  EXPECT_NE(out.find("profile: 2 level 3 career | "), std::string::npos);
}

// profile.txt is a pipe that nobody reads yet: the sampler thread's write of
// the first scene waits in its open, holding the profile's lock. The exit's
// write of the scene in progress must neither wait for it nor write beside it.
TEST_F(Profiler, TheExitWriteGivesWayToASamplerThreadStillWritingTheProfile) {
  using namespace std::chrono_literals;
  const fs::path fifo = dir / "profile.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  setenv("PN_DIAG_PROFILE", "1", 1);
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(sampler_start(true));
  busy_until_sampled(1);
  sampler_scene_end("1 menu", 2, false, 0.12);
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (!another_thread_is_opening() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
  const bool sampler_waits = another_thread_is_opening();

  std::future<void> exit_write = std::async(std::launch::async, [] { sampler_scene_end("2 level", 3, true, 0.1); });
  const bool prompt = exit_write.wait_for(2s) == std::future_status::ready;

  // Let the waiting writes through: read the pipe until its writers are done.
  const auto old_pipe_action = std::signal(SIGPIPE, SIG_IGN);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  std::string got;
  for (const auto end = std::chrono::steady_clock::now() + 10s; reader >= 0 && std::chrono::steady_clock::now() < end;) {
    char buffer[4096];
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    if (n > 0) {
      got.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    const bool done = exit_write.wait_for(0s) == std::future_status::ready;
    if (n == 0 && done && got.find("# scene 1 menu | ") != std::string::npos) break;
    std::this_thread::sleep_for(1ms);
  }
  exit_write.wait();
  if (reader >= 0) ::close(reader);
  sampler_stop(1000);
  std::signal(SIGPIPE, old_pipe_action);
  ::testing::internal::GetCapturedStdout();

  ASSERT_TRUE(sampler_waits) << "the sampler thread never came to open profile.txt";
  EXPECT_TRUE(prompt) << "the exit's write waited for the sampler thread's";
  EXPECT_NE(got.find("# scene 1 menu | "), std::string::npos) << got;
  EXPECT_EQ(got.find("# scene 2 level"), std::string::npos) << got;
}

TEST_F(Profiler, ASceneWithoutSamplesWritesNothing) {
  setenv("PN_DIAG_PROFILE", "1000", 1);
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(sampler_start(true));
  EXPECT_EQ(sampler_interval(), 1000u);
  sampler_scene_end("1 menu", 2, false, 0.01);  // before the first sample
  sampler_stop(1000);
  sampler_scene_end("2 loading", 3, true, 0.0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_FALSE(fs::exists(dir / "profile.txt"));
}

TEST_F(Profiler, TheRawProfileKeepsEverySampleWithItsFrameMarkers) {
  const std::string file = (dir / "raw.txt").string();
  profile_raw(file);
  ASSERT_TRUE(sampler_started());
  EXPECT_FALSE(sampler_light());
  busy_until_sampled(3);
  profile_present();
  busy_until_sampled(6);
  profile_present();
  ::testing::internal::CaptureStdout();
  raw_write();
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string raw = read_file(file);
  const std::string times = read_file(file + ".times");
  std::size_t samples = 0, markers = 0;
  for (std::size_t at = 0; at < raw.size();) {
    const std::size_t end = raw.find('\n', at);
    const std::string line = raw.substr(at, end - at);
    at = end + 1;
    if (line.rfind("# frame ", 0) == 0) {
      EXPECT_EQ(line, "# frame " + std::to_string(2 + markers)) << "the frame after each present";
      ++markers;
    } else {
      EXPECT_TRUE(std::regex_match(line, std::regex(R"(\S+\+[0-9a-f]+( \S+\+[0-9a-f]+)*)"))) << line;
      ++samples;
    }
  }
  EXPECT_GT(samples, 5u);
  EXPECT_EQ(markers, 2u);
  EXPECT_EQ(static_cast<std::size_t>(std::count(times.begin(), times.end(), '\n')), samples);
  EXPECT_TRUE(std::regex_match(times.substr(0, times.find('\n')), std::regex(R"([0-9]+\.[0-9])")));
  EXPECT_EQ(out, "profile: " + std::to_string(samples) + " samples written to " + file + "\n");
}

TEST_F(Profiler, FramesPresentedAfterTheLastSampleKeepTheirMarkers) {
  const std::string file = (dir / "raw.txt").string();
  profile_raw(file);
  ASSERT_TRUE(sampler_started());
  busy(20);
  // Presented and written at once: no sample follows these two frames.
  profile_present();
  profile_present();
  ::testing::internal::CaptureStdout();
  raw_write();
  ::testing::internal::GetCapturedStdout();
  const std::string raw = read_file(file);
  const std::size_t first = raw.find("# frame 2\n");
  ASSERT_NE(first, std::string::npos) << raw;
  EXPECT_EQ(raw.find("# frame 3\n"), first + 10) << raw;
}

}  // namespace
}  // namespace plankrun::kitdll::diag
