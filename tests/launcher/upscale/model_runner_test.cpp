#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "launcher/texture/upscale/model_runner.h"
#include "shared/process/text_paths.h"
#include "tests/launcher/upscale/upscaler_fixture.h"

namespace bowlside2::upscale {
namespace {

namespace fs = std::filesystem;
using testing::kModel;
using testing::StandInUpscaler;

class ModelRunnerTest : public ::testing::Test {
 protected:
  ModelRunnerTest() {
    fs::create_directories(in());
    fs::create_directories(out());
  }
  fs::path in() const { return upscaler_.root() / "in"; }
  fs::path out() const { return upscaler_.root() / "out"; }

  bool run(std::string& error, const std::atomic<bool>* cancel = nullptr) const {
    return upscaler_model_runner(upscaler_.program(), upscaler_.models(), cancel)(kModel, in(), out(), error);
  }

  StandInUpscaler upscaler_;
};

TEST_F(ModelRunnerTest, StartsTheUpscalerAtFourTimesInItsOwnFolder) {
  upscaler_.set_modes({"record"});
  std::string error = "(untouched)";
  ASSERT_TRUE(run(error));
  EXPECT_EQ(error, "(untouched)");
  EXPECT_EQ(upscaler_.record(), "arg -i\narg " + utf8_of(in()) + "\narg -o\narg " + utf8_of(out()) + "\narg -m\narg " +
                                    utf8_of(upscaler_.models()) + "\narg -n\narg ultrasharp-4x\narg -s\narg 4\narg -f\n"
                                    "arg png\ncwd " + utf8_of(upscaler_.folder()) + "\n");
}

// Blank lines and lines with "%" are dropped, so "fail" leaves just its message. Of the remaining
// lines the last six are kept: 10 lines leave 5 to 10. The "vk" line also loses its carriage
// return.
TEST_F(ModelRunnerTest, FailuresAreExplainedByTheKeptLines) {
  const struct {
    const char* mode;
    std::string error;
  } cases[] = {
      {"fail", "the upscaler exited with 1 | cannot read the model file"},
      {"vk",
       "the upscaler found no graphics card it can use (it needs a GPU with Vulkan: NVIDIA, AMD or Intel, with a "
       "current driver) | vkCreateInstance failed -9"},
      {"lines", "the upscaler exited with 1 | line 5 | line 6 | line 7 | line 8 | line 9 | line 10"},
  };
  for (const auto& c : cases) {
    upscaler_.set_modes({c.mode});
    std::string error;
    EXPECT_FALSE(run(error)) << c.mode;
    EXPECT_EQ(error, c.error) << c.mode;
  }
}

TEST_F(ModelRunnerTest, MissingFilesFailBeforeAnythingStarts) {
  upscaler_.set_modes({"record"});
  fs::remove(upscaler_.models() / "ultrasharp-4x.bin");
  std::string error;
  EXPECT_FALSE(run(error));
  EXPECT_EQ(error, "no model ultrasharp-4x in " + utf8_of(upscaler_.models()));
  EXPECT_EQ(upscaler_.record(), "");

  fs::remove(upscaler_.program());
  // The model file is still missing here, yet the error names the program: that check comes first.
  EXPECT_FALSE(run(error));
  EXPECT_EQ(error, "no upscaler at " + utf8_of(upscaler_.program()));

  // A file that is there but cannot be run.
  plankrun::testing::write_file(upscaler_.models() / "ultrasharp-4x.bin", "bin");
  plankrun::testing::write_file(upscaler_.program(), "not a program");
  EXPECT_FALSE(run(error));
  // Only the start of the text is compared, so the system's error number is left open.
  EXPECT_EQ(error.rfind("cannot start " + utf8_of(upscaler_.program()) + " (error ", 0), 0u) << error;
}

// Sets the flag once the stand-in waits and tells how long the runner took
// after that.
double seconds_to_stop(const StandInUpscaler& upscaler, const std::function<bool(const std::atomic<bool>*)>& run_it) {
  std::atomic<bool> cancel{false};
  std::chrono::steady_clock::time_point set_at;
  std::thread setter([&] {
    upscaler.wait_until_waiting();
    // Taken before the flag is set, so the runner cannot end before this time. The join below
    // makes the value visible to this thread.
    set_at = std::chrono::steady_clock::now();
    cancel = true;
  });
  EXPECT_FALSE(run_it(&cancel));
  const auto ended = std::chrono::steady_clock::now();
  setter.join();
  return std::chrono::duration<double>(ended - set_at).count();
}

TEST_F(ModelRunnerTest, CancelEndsAHungUpscaler) {
  for (const char* mode : {"hang", "stubborn"}) {
    upscaler_.set_modes({mode});
    std::string error;
    const double seconds =
        seconds_to_stop(upscaler_, [&](const std::atomic<bool>* cancel) { return run(error, cancel); });
    EXPECT_EQ(error, kUpscalerStopped) << mode;
    if (std::string(mode) == "hang") {
      EXPECT_LT(seconds, 1.5) << mode;  // asked at least every half second, ends when asked
    } else {
      EXPECT_GE(seconds, 1.9) << mode;  // killed once 2 s have passed
      EXPECT_LT(seconds, 4.0) << mode;
    }
  }
}

}  // namespace
}  // namespace bowlside2::upscale
