#include "tests/spike/spike_process.h"

#include <gtest/gtest.h>

namespace plankrun::testing {

std::string fake_game_library(int exports) {
  return std::string(SPIKE_FAKE_GAME_DIR) + "/fake_game_" + std::to_string(exports) + "/plankrun_standalone.so";
}

std::string static_image(const std::vector<ImageBlock>& blocks, std::size_t minimum) {
  std::string file = build_static_image(blocks);
  // Only grows the file: a plain resize to the default 64 would cut the data off a larger image.
  if (file.size() < minimum) file.resize(minimum, '\0');
  return file;
}

SpikeRun::SpikeRun() {
  // The game process must never touch a user's settings.
  env["PLANKRUN_SETTINGS"] = (dir / "settings.ini").string();
  for (const char* name : {"PN_SPIKE_CALL", "PN_SPIKE_DUMP", "PN_ORACLE_SCRIPT", "PN_ORACLE_OUT", "PN_HANG_DUMP",
                           "PN_CRASH_DUMP", "PN_VIDEO_DIR", "PN_VIDEO_SDL", "PN_VIDEO_SHOW", "PN_TEXTURE_DUMP",
                           "PN_DIAG", "PN_PROFILE", "FAKE_DECLINE", "FAKE_HEAP_FULL"}) {
    env[name] = std::nullopt;
  }
}

std::string SpikeRun::retail_path() const { return (dir / "retail.img").string(); }

ProgramResult SpikeRun::run(const std::string& program) {
  write_file(retail_path(), retail);
  std::string session_arg = "-";
  // A session that is set but empty still becomes a zero-byte file with its path passed; only an
  // unset one gives "-".
  if (session) {
    session_arg = (dir / "session.img").string();
    write_file(session_arg, *session);
  }
  write_file(dir / "expected.tsv", expected);
  std::vector<std::string> args = {retail_path(), library, session_arg, (dir / "expected.tsv").string()};
  if (heap_regions) {
    write_file(dir / "heap.bin", *heap_regions);
    args.push_back((dir / "heap.bin").string());
  }
  ProgramOptions options;
  options.env = env;
  options.working_dir = working_dir.empty() ? dir.path().string() : working_dir;
  options.timeout_seconds = 60;
  return run_program(program.empty() ? std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun_spike" : program, args,
                     options);
}

std::string built_game_library() { return std::string(PLANKRUN_STAGE_BUILD_DIR) + "/plankrun_standalone.so"; }

std::string run_test_script(const std::string& script) {
  SpikeRun spike;
  const std::string script_path = (spike.dir / "script.txt").string();
  const std::string out = (spike.dir / "out.txt").string();
  write_file(script_path, script);
  spike.library = built_game_library();
  spike.env["PN_ORACLE_SCRIPT"] = script_path;
  spike.env["PN_ORACLE_OUT"] = out;
  const ProgramResult r = spike.run();
  // ASSERT cannot be used in a function that returns a value; after a failure here the output is
  // still read and returned.
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  return read_file(out);
}

ProgramResult run_call_list(const std::string& calls) {
  SpikeRun spike;
  spike.library = built_game_library();
  spike.env["PN_SPIKE_CALL"] = calls;
  return spike.run();
}

}  // namespace plankrun::testing
