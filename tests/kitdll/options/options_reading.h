#pragma once
// One reading of the game options over a table of variables, into records of
// the test's own, with what it printed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kitdll/options/game_options.h"
#include "tests/kitdll/environment_table.h"

namespace plankrun::testing {

struct OptionsReading {
  kitdll::GameOptions options;
  runtime::HostOptions host;
  runtime::framepacing::PacingRecord pacing;
  runtime::freelook::FreeLookState look;
  kitdll::FreeLookPoll poll;
  std::string out;
  std::string err;
};

inline std::unique_ptr<OptionsReading> read_options(const Variables& variables,
                                                    kitdll::AtmosphereParse atmosphere = nullptr) {
  auto reading = std::make_unique<OptionsReading>();
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  kitdll::read_game_options(table_environment(variables), reading->options,
                            {reading->host, reading->pacing, reading->look, reading->poll, atmosphere});
  reading->err = ::testing::internal::GetCapturedStderr();
  reading->out = ::testing::internal::GetCapturedStdout();
  return reading;
}

}  // namespace plankrun::testing
