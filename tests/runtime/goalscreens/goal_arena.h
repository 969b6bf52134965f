#pragma once
// The whole Kits aggregate over a guest arena for the goal screens: the
// loading and goals screens, the career checklist, the preview window and
// the level picture. Calls are read back from the recording host (live) or
// the replay log; the host options the goals screen changes are restored.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/frontend/goal_screens/goal_screens.h"
#include "runtime/frontend/goal_screens/loading_state.h"
#include "runtime/options/host_options.h"
#include "tests/runtime/frontend/shell/shell_arena.h"

namespace plankrun::testing {

class GoalArena : public ShellArena {
 protected:
  GoalArena() : saved_(runtime::host_options()) {}
  ~GoalArena() override {
    runtime::HostOptions& options = runtime::host_options();
    options.quick_start = saved_.quick_start;
    options.quit_requested = saved_.quit_requested;
    options.goals_screen_open = saved_.goals_screen_open;
    options.judge_level = saved_.judge_level;
  }

  runtime::frontend::GoalScreens& goals() { return kits->screens_kit.goal_screens; }

  // "engine_%08x" of a retail address.
  static std::string engine(std::uint32_t address) { return runtime::frontend::engine_name(address); }

  // The calls made, in order, with their words and texts (live or replayed).
  std::vector<SeenCall> calls() const {
    if (a.services.host != nullptr) return a.host.seen;
    std::vector<SeenCall> out;
    for (const auto& call : a.services.calls) out.push_back({call.name, call.args, call.text});
    return out;
  }
  // The position of the first call of that name at or after `from`; -1 when none.
  int position_of(const std::string& name, int from = 0) const {
    const std::vector<SeenCall> all = calls();
    for (int i = from; i < static_cast<int>(all.size()); ++i) {
      if (all[i].name == name) return i;
    }
    return -1;
  }
  // The NUL-terminated guest text at the address.
  std::string text_at(std::uint32_t address) const {
    std::string out;
    for (char c; (c = static_cast<char>(a.get<std::uint8_t>(address))) != 0; ++address) out.push_back(c);
    return out;
  }
  int count_of(const std::string& name) const { return static_cast<int>(args_of(name).size()); }

  // A guest object whose virtual slots name routines 0x4A0000 + 16 * slot,
  // so that a live virtual call is seen as "vcall_004a00<slot>0".
  void lay_object(std::uint32_t object) {
    put_u32(object, kTable);
    for (std::uint32_t slot = 0; slot < 8; ++slot) put_u32(kTable + 4 * slot, 0x4A0000 + 16 * slot);
  }
  static std::string vcall(std::uint32_t slot) {
    char name[32];
    std::snprintf(name, sizeof name, "vcall_%08x", 0x4A0000 + 16 * slot);
    return name;
  }

  static constexpr std::uint32_t kTable = 0x20FF0000;

 private:
  runtime::HostOptions saved_;
};

}  // namespace plankrun::testing
