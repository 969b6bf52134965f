#pragma once
// The scenario runner: switched on by PN_SCENARIO, it steers the front end
// without a person into the chosen level with the chosen skater and look,
// feeds scripted action intervals into the pad and records a fixed number of
// frames of the player's skater into the capture file (PN_SCENARIO_OUT),
// then stops the run. While a scenario runs its hooks around every call by
// retail address take the place of the option hooks.

#include <cstdint>
#include <vector>

#include "kitdll/options/option_environment.h"
#include "kitdll/resolver/call_watchers.h"
#include "kitdll/resolver/live_address.h"

namespace plankrun::kitdll {

namespace detail {
bool scenario_set_up_and_active();
}  // namespace detail

// Reads and sets up the scenario on its first call; afterwards whether one
// runs. A scenario error ends the process. Once no scenario is known to run
// (until the runner is reset), the check is the one load of the scenario's
// call-watcher bit.
inline bool scenario_active() {
  if (!call_watcher_may_watch(CallWatcher::kScenario)) return false;
  return detail::scenario_set_up_and_active();
}

// Runs before a call while a scenario is active; may change the words. True:
// the call is answered (its result in `result`) and the retail function must
// not run.
bool scenario_before_call(std::uint32_t address, std::vector<std::uint32_t>& words, const char* native,
                          LiveAddressMap live, std::uint32_t& result);

// Runs after the retail function ran.
void scenario_after_call(std::uint32_t address, const std::vector<std::uint32_t>& words, LiveAddressMap live);

// The controller poll's hooks: after the keyboard state is written, before
// the action masks are built and after.
void scenario_after_keyboard();
void scenario_before_bindings();
void scenario_after_bindings();

// What the runner takes from outside, replaceable as a whole by tests.
struct ScenarioSeams {
  Environment environment;
  void (*end_process)(int code) = nullptr;  // does not return
};

// Forgets the whole runner (closing a capture file) and takes new seams.
void reset_scenario(ScenarioSeams seams);

}  // namespace plankrun::kitdll
