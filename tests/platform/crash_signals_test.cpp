// The crash handler: one report per process, whichever threads fault, and a
// stack overflow on a thread of the system's own reported as any fault.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include "platform/clock.h"
#include "platform/crash_signals.h"
#include "platform/memory.h"
#include "platform/threads.h"
#include "tests/support/stack_overflow.h"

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

void report_on_standard_error(const CrashEvent& event) {
  std::fprintf(stderr, "reported %08x\n", static_cast<unsigned>(event.code));
  end_process_now(192);
}

TEST(CrashHandlerDeathTest, AStackOverflowOnAStartedThreadIsReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        install_crash_handler(report_on_standard_error);
        start_thread([] { testing::overflow_stack(0); }).join();
      },
      ::testing::ExitedWithCode(192), "reported c0000005\n");
}

// Without a signal stack of its own the handler cannot run on that thread.
TEST(CrashHandlerDeathTest, AStackOverflowOnAPlainThreadIsNotReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        install_crash_handler(report_on_standard_error);
        std::thread([] { testing::overflow_stack(0); }).join();
      },
      ::testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
}  // namespace plankrun::platform
