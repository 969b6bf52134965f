// Behaviour chosen by the environment (read once per process), checked in a
// process of its own: the service host's lenient mode and resolve trace, and
// the resolver's watch.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/run_program.h"

namespace plankrun::testing {
namespace {

// The first line the scenario program prints once it is attached; the second, with the counts, is
// skipped without being checked.
const std::string kAttached =
    "kits: scratch window committed in the guest arena\n";

// The output after the attach lines (the scratch line and the counts line).
std::string after_attach(const ProgramResult& result) {
  // Works on a copy and cuts one line per round. If the output has fewer lines than expected, what
  // is left is returned, so a failed comparison still shows it.
  std::string out = result.out;
  for (int line = 0; line < 2; ++line) {
    const auto end = out.find('\n');
    if (end == std::string::npos) return out;
    out.erase(0, end + 1);
  }
  return out;
}

// Runs one scenario of the helper program with one variable set. std::nullopt stands for a
// variable that is absent, which differs from an empty one.
ProgramResult run_scenario(const std::string& scenario, const std::string& variable,
                           const std::optional<std::string>& value) {
  ProgramOptions options;
  options.env[variable] = value;
  // The seams report is kept unset, so the output does not depend on the environment the tests are
  // started from.
  options.env["PN_SEAMS_REPORT"] = std::nullopt;
  return run_program(ATTACH_SCENARIO_PROGRAM, {scenario}, options);
}

TEST(HostEnvironment, LenientModeAnswersZeroAndReportsEachFaultOnce) {
  // An empty value is enough to switch the mode on; its presence counts, not its text.
  const ProgramResult result = run_scenario("lenient", "PN_RESOLVER_LENIENT", "");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out.rfind(kAttached, 0), 0u) << result.out;
  // Each of the first two faults is met twice: one line says why, and both calls answer 0. The
  // last service exists but is called with 3 words where the native takes 1, and that is answered
  // with 0 as well.
  EXPECT_EQ(after_attach(result),
            "unresolved: service 'no_such_service' has no address (not in services.live_calls, no probe stub names "
            "it)\n"
            "answer 0\n"
            "answer 0\n"
            "unresolved: service 'vcall_00001000': 0x00001000 is neither a native nor a seam with an implementation"
            " (object 20000000, vtable 20000100)\n"
            "answer 0\n"
            "answer 0\n"
            "unresolved: service 'engine_0046d790': reported with 3 arguments, the native Skater_EmptyHook1 "
            "(0x0046d790) takes 1\n"
            "answer 0\n");
}

TEST(HostEnvironment, WithoutLenientModeTheFaultPassesOn) {
  // The same scenario with the variable absent, so the two tests differ in the mode alone.
  const ProgramResult result = run_scenario("lenient", "PN_RESOLVER_LENIENT", std::nullopt);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string no_address =
      "fault service 'no_such_service' has no address (not in services.live_calls, no probe stub names it)\n";
  const std::string no_native =
      "fault service 'vcall_00001000': 0x00001000 is neither a native nor a seam with an implementation\n";
  // Here a repeated fault is reported again each time and no answer follows it. The message for
  // the virtual call also lacks the object and vtable that the lenient line adds.
  EXPECT_EQ(after_attach(result),
            no_address + no_address + no_native + no_native +
                "fault service 'engine_0046d790': reported with 3 arguments, the native Skater_EmptyHook1 "
                "(0x0046d790) takes 1\n");
}

TEST(HostEnvironment, TheTraceNamesEachServiceAndVirtualTargetOnce) {
  const ProgramResult result = run_scenario("trace", "PN_RESOLVER_TRACE", "1");
  ASSERT_EQ(result.exit_code, 0) << result.err;
  // The first service answers twice, 3 and 4, but is named once. A virtual call has two lines, one
  // for the name and one for the target found through the vtable, and its second call adds
  // neither.
  EXPECT_EQ(after_attach(result),
            "resolve: engine_004e86f0\n"
            "answer 3\n"
            "answer 4\n"
            "resolve: element_update\n"
            "resolve: element_update -> 0x0043f8e0 (vtable 0x20000100)\n"
            "answer 536870912\n"
            "answer 536870912\n");
}

TEST(HostEnvironment, TheWatchFollowsAliasesAndLiveCalls) {
  ProgramOptions options;
  // The list is split at commas, a space after a comma is accepted, and digits may be in either
  // case; the output shows addresses as eight lower-case digits.
  options.env["PN_RESOLVER_WATCH"] = "4e86f0, 4e7140,bad,4011E0";
  // The dump starts 4 bytes past the first argument and covers 8 bytes, which is two words on the
  // dump line.
  options.env["PN_WATCH_DUMP"] = "4:8";
  const ProgramResult result = run_program(ATTACH_SCENARIO_PROGRAM, {"watch"}, options);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string out = after_attach(result);
  // The answer 536870912 is 0x20000000, the same word the watch shows as the argument.
  const std::string first =
      "watch: 004e86f0(20000000) [poll 0]\n"
      "dump: 004e86f0 +00000004: 11111111 22222222 [poll 0]\n"
      "answer 536870912\n"
      "watch: 004e7140() [poll 0]\n"  // the jump thunk 0x454E60 went on to its target
      "answer 0\n";                    // which stopped (no movie played) and returned
  // Compares the beginning alone, because the scenario prints more after it; the live call is then
  // searched for behind this part.
  EXPECT_EQ(out.substr(0, first.size()), first) << out;
  // "assert" prepends a 0; the dump of guest 0 + 4 cannot be read.
  const std::string live_call =
      "watch: 004011e0(00000000, 20000010) [poll 0]\n"
      "dump: 004011e0 +00000004: ???????? ???????? [poll 0]\n";
  // Memory that cannot be read is shown as question marks, and the call is still reported.
  EXPECT_NE(out.find(live_call, first.size()), std::string::npos) << out;
}

TEST(HostEnvironment, TheWatchSeesTheProgramsCallsByAddress) {
  ProgramOptions options;
  options.env["PN_RESOLVER_WATCH"] = "4e86f0";
  const ProgramResult result = run_program(ATTACH_SCENARIO_PROGRAM, {"watch_program"}, options);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const std::string watched = "watch: 004e86f0(20000000) [poll 0]\nanswer 536870912\nanswer 7\n";
  // The same three lines are expected twice: the watch reports each call, where the resolve trace
  // names a target once.
  EXPECT_EQ(after_attach(result), watched + watched);
}

}  // namespace
}  // namespace plankrun::testing
