#pragma once
// The shell arena for the front-end loop: one pass of `FrontEnd_Main` run
// live from a chosen screen, ended by the quit request that the host raises
// inside the pass's last call, and the screen routines a run called.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "runtime/frontend/framework/screen_kit.h"
#include "tests/runtime/frontend/shell/shell_arena.h"

namespace plankrun::testing {

inline std::string engine(std::uint32_t address) { return runtime::frontend::engine_name(address); }

class FrontLoopArena : public ShellArena {
 protected:
  static constexpr std::uint32_t kFrontEndMain = 0x452FF0;
  static constexpr std::uint32_t kScreen = 0x561C78, kShellMode = 0x561C74, kNetworkByte = 0x561C70;
  static constexpr std::uint32_t kChosenLevel = 0x561C90, kCustomPark = 0x5614C4, kRelaunch = 0x561C98;
  static constexpr std::uint32_t kQuitRequest = 0x561CBD, kResult = 0x7FF00400, kArgument = 0x7FF004C0;
  static constexpr std::uint32_t kLevelExit = 0x561B9C, kParkTest = 0x561CA8, kDatabase = 0x561CB4;
  static constexpr std::uint32_t kLoadCursors = 0x4DBD90, kModeUsesNet = 0x4DE150, kLaunchGame = 0x46A8D0;

  // The screen routines by retail address.
  static constexpr std::uint32_t kMainMenu = 0x46AEE0, kPlayerSelect = 0x4A2010, kLevelSelect = 0x4588F0,
                                 kDeckShop = 0x444590, kCreateEditor = 0x4271A0, kOptions = 0x481200,
                                 kCreditsRun = 0x426430, kEditorCommand = 0x432860;

  // Runs FrontEnd_Main live: when its start-up ends, the screen word is set
  // to `screen` and `setup` runs; a call of any address in `last` answers
  // `answer` in the screen result word and raises the quit request. Answers
  // the screen word after the pass.
  std::uint32_t pass(std::uint32_t screen, std::uint32_t answer, const std::function<void()>& setup = {},
                     std::set<std::uint32_t> last = {kMainMenu, kPlayerSelect, kLevelSelect, kDeckShop,
                                                     kCreateEditor, kOptions, kCreditsRun, kLaunchGame}) {
    std::set<std::string> names;
    for (std::uint32_t address : last) names.insert(engine(address));
    a.host.during = [this, screen, answer, setup, names](const SeenCall& seen) {
      if (seen.name == engine(kLoadCursors)) {
        put_u32(kScreen, screen);
        if (setup) setup();
        forget_calls();
      }
      if (names.count(seen.name) != 0) {
        put_u32(kResult, answer);
        put_u8(kQuitRequest, 1);
      }
    };
    call(kFrontEndMain);
    a.host.during = nullptr;
    return u32(kScreen);
  }

  // The calls of the given names, in order, by name.
  std::vector<std::string> calls_among(const std::set<std::uint32_t>& addresses) const {
    std::set<std::string> names;
    for (std::uint32_t address : addresses) names.insert(engine(address));
    std::vector<std::string> out;
    for (const std::string& name : call_names()) {
      if (names.count(name) != 0) out.push_back(name);
    }
    return out;
  }
};

}  // namespace plankrun::testing
