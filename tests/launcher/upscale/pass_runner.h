#pragma once
// Runs the upscale pass over a DumpFixture and keeps its report and log.

#include <string>
#include <vector>

#include "launcher/texture/upscale/pass.h"
#include "tests/launcher/upscale/dump_fixture.h"

namespace bowlside2::upscale::testing {

struct PassRun {
  Report report;
  std::vector<std::string> log;
};

inline PassRun run_pass(const DumpFixture& dump, const Options& options, const ModelRunner& runner = {},
                        const std::atomic<bool>* cancel = nullptr, const PassProgress& progress = {}) {
  PassRun run;
  run.report = upscale::run(dump.dump(), dump.table(), dump.out(), options, "upscayl-bin 1", runner,
                            [&run](const std::string& line) { run.log.push_back(line); }, cancel, progress);
  return run;
}

}  // namespace bowlside2::upscale::testing
