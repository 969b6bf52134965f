// The crash handler: one report per process, whichever threads fault.

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "platform/clock.h"
#include "platform/crash_signals.h"
#include "platform/memory.h"

namespace plankrun::platform {
namespace {

// Takes its time, as a report that writes a dump does, then ends the process.
void slow_report(const CrashEvent&) {
  sleep_for_ns(300'000'000);
  end_process_now(192);
}

void write_to_reserved_page() {
  volatile int* word = reinterpret_cast<volatile int*>(reserve(page_size()));
  *word = 1;
}

void faulting_report(const CrashEvent&) {
  write_to_reserved_page();
  end_process_now(192);
}

TEST(CrashHandlerDeathTest, AFaultOfAnotherThreadDuringTheReportWaitsForItsEnd) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        install_crash_handler(slow_report);
        std::thread([] {
          sleep_for_ns(100'000'000);
          write_to_reserved_page();
        }).detach();
        write_to_reserved_page();
      },
      ::testing::ExitedWithCode(192), "");
}

TEST(CrashHandlerDeathTest, AFaultOfTheReportItselfEndsTheProcessWithTheSignal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        install_crash_handler(faulting_report);
        write_to_reserved_page();
      },
      ::testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
}  // namespace plankrun::platform
