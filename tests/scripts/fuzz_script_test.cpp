// scripts/fuzz.sh over stand-in fuzz targets (small shell programs that end
// as a libFuzzer run can): its line for each and its exit status, alone and
// among others.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace plankrun {
namespace {

namespace fs = std::filesystem;
using testing::ProgramResult;
using testing::TempDir;
using testing::write_file;

constexpr int kSeconds = 2;

// How each stand-in ends; each reads libFuzzer's arguments for its time and
// its findings folder.
struct StandIn {
  // The program file is this name with "_fuzz" added; the script is given, and prints, the name
  // without it.
  const char* name;
  // Shell text that runs after the argument loop written by SetUp, so it can use $time and
  // $prefix.
  const char* body;
};
// "early" exits with status 0 long before its time is up, so only the elapsed time gives it away.
// "found" and "broken" both exit non-zero, and only the finding written under the prefix tells
// them apart.
const StandIn kStandIns[] = {
    {"whole", "sleep \"$time\"; echo 'stat::number_of_executed_units: 7'; echo 'cov: 12 ft: 3'"},
    {"early", "echo 'stat::number_of_executed_units: 1'"},
    {"found", "echo x >\"${prefix}crash-1\"; echo \"Test unit written to ${prefix}crash-1\"; exit 1"},
    {"broken", "exit 3"},
};

class FuzzScript : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "build" / "fuzz");
    for (const StandIn& stand_in : kStandIns) {
      const fs::path program = dir / "build" / "fuzz" / (std::string(stand_in.name) + "_fuzz");
      // "${a#*=}" cuts an argument after its first equals sign, so -max_total_time=2 sets time to
      // 2.
      write_file(program, std::string("#!/usr/bin/env bash\n"
                                      "for a; do case $a in -max_total_time=*) time=${a#*=};;"
                                      " -artifact_prefix=*) prefix=${a#*=};; esac; done\n") +
                              stand_in.body + "\n");
      fs::permissions(program, fs::perms::owner_all);
    }
  }

  // The script over the stand-ins for kSeconds, without building anything.
  ProgramResult fuzz(const std::vector<std::string>& targets) const {
    // With no targets the script gets the seconds alone, which makes it run every built target.
    std::vector<std::string> args = {std::string(PLANKRUN_SOURCE_DIR) + "/scripts/fuzz.sh", std::to_string(kSeconds)};
    args.insert(args.end(), targets.begin(), targets.end());
    testing::ProgramOptions options;
    options.env["PLANKRUN_FUZZ_BUILD_DIR"] = (dir / "build").string();
    options.env["FUZZ_SKIP_BUILD"] = "1";
    options.env["FUZZ_JOBS"] = "4";
    return testing::run_program("/bin/bash", args, options);
  }

  TempDir dir;
};

TEST_F(FuzzScript, EachTargetsLineAndTheExitStatusSayHowItEnded) {
  // Each expected line stops before the parts that vary from run to run, such as the seconds a
  // target lasted.
  const struct {
    const char* target;
    std::string line;  // the start of its line
    int exit_code;
  } cases[] = {
      {"whole", "whole              ok              7 runs  cov: 12", 0},
      {"early", "early              FAILED ended after ", 1},
      {"found", "found              FOUND  " + (dir / "build/fuzz/findings/found/crash-1").string(), 1},
      {"broken", "broken             FAILED exit status 3 after ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const ProgramResult result = fuzz({c.target});
    EXPECT_EQ(result.exit_code, c.exit_code) << result.err;
    // Searching backwards from position 0 can match only at the very start of the output.
    EXPECT_EQ(result.out.rfind(c.line, 0), 0u) << result.out;
  }
  // An early end names the time it ran and the time it had.
  EXPECT_NE(fuzz({"early"}).out.find("s of 2s, no finding written"), std::string::npos);
}

TEST_F(FuzzScript, OneTargetThatIsNotOkAmongOthersMakesTheRunFail) {
  // A target named twice is run and counted twice, hence 1 of 3 here.
  const ProgramResult mixed = fuzz({"whole", "early", "whole"});
  EXPECT_EQ(mixed.exit_code, 1);
  EXPECT_NE(mixed.err.find("1 of 3 targets failed or found something"), std::string::npos) << mixed.err;
  const ProgramResult all_ok = fuzz({"whole", "whole"});
  EXPECT_EQ(all_ok.exit_code, 0) << all_ok.out << all_ok.err;
  EXPECT_EQ(all_ok.err, "");
}

TEST_F(FuzzScript, EveryBuiltTargetRunsWhenNoneIsNamed) {
  const ProgramResult all = fuzz({});
  EXPECT_EQ(all.exit_code, 1);
  for (const StandIn& stand_in : kStandIns) EXPECT_NE(all.out.find(std::string(stand_in.name) + " "), std::string::npos);
  EXPECT_NE(all.err.find("3 of 4 targets failed or found something"), std::string::npos) << all.err;
}

TEST_F(FuzzScript, ATimeOfZeroWhichWouldNeverEndIsRefused) {
  // Called directly because fuzz() puts kSeconds in the place where the zero has to go.
  const ProgramResult result =
      testing::run_program("/bin/bash", {std::string(PLANKRUN_SOURCE_DIR) + "/scripts/fuzz.sh", "0", "whole"});
  EXPECT_EQ(result.exit_code, 64);
  EXPECT_NE(result.err.find("usage: scripts/fuzz.sh SECONDS"), std::string::npos);
}

}  // namespace
}  // namespace plankrun
