// The quick start around the main menu, end to end on a recording host: the
// menu runs as the native the game calls, its key poll passes through the
// quick start's hooks on the way to the key native, and its answer through
// the hook after it. The first visit lasts one frame and reads 38; the
// second runs as the player would see it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "kitdll/natives/native_tables.h"
#include "kitdll/natives/thread_state.h"
#include "kitdll/options/option_hooks.h"
#include "tests/kitdll/environment_table.h"
#include "tests/kitdll/retail_globals_fixture.h"
#include "tests/support/recording_host.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kRunWrapper = 0x46AEE0, kKeyDown = 0x4E41B0;
constexpr std::uint32_t kHeap = 0x2000000, kHeapSize = 0x20000;
constexpr std::uint32_t kFont = kHeap + kHeapSize - 0x400;
constexpr std::uint32_t kAnswer = 0x5F0000;
constexpr std::uint32_t kTick = 0x56E31C, kKey16 = 0x6A43F4, kFrontMode = 0x561C74;

std::uint32_t unchanged(std::uint32_t word) { return word; }

std::uint32_t native_call(std::uint32_t address, std::uint32_t a, std::uint32_t b) {
  return kitdll::find_native(address)->thunk.as<2>()(a, b);
}

class MainMenuQuickStart : public RetailGlobalsTest {
 protected:
  void SetUp() override {
    RetailGlobalsTest::SetUp();
    commit_guest(kHeap, kHeapSize);
    // The children the host only answers (prompts) have no vtable: their
    // forwarded calls read the page at 0.
    commit_guest(0, 0x1000);
    std::memset(test_arena(), 0, 0x1000);
    std::memset(test_arena() + kHeap, 0, kHeapSize);
    memory.base = test_arena();
    services.host = &host;
    kits = std::make_unique<kitdll::Kits>(memory, services);
    kitdll::g_kits = kits.get();
    options.quick_level = 3;
    options.quick_mode = 1;
    hooks = std::make_unique<kitdll::OptionHooks>(options, host_options, display, table_environment({}),
                                                  kitdll::ScoreSink{});
    host.during = [this](const SeenCall& call) { answer(call); };
  }
  void TearDown() override { kitdll::g_kits = nullptr; }

  void answer(const SeenCall& call) {
    auto& answers = host.answers;
    const std::string& name = call.name;
    ++seen[name];
    if (name == "operator_new" || name == "alloc" || name == "crt_new") {
      answers[name] = next;
      next += (call.args.at(0) + 15) & ~15u;
    } else if (name == "engine_004f7ce0") {
      poke_word(kTick, peek_word(kTick) + 1);
      answers[name] = peek_word(kTick);
    } else if (name == "font_load" || name == "font_find") {
      answers[name] = kFont;
    } else if (name == "prompt_window_construct" || name == "sprite_construct_b" || name == "sprite_construct" ||
               name == "textbox_construct" || name == "engine_004d74a0") {
      answers[name] = call.args.at(0);
    } else if (name == "sprite_get_palette") {
      answers[name] = kFont;
    } else if (name == "engine_004e41b0") {
      // The resolver's road for a watched call: the hook first, then the native.
      std::vector<std::uint32_t> words = call.args;
      std::uint32_t result = 0;
      if (!hooks->quick().before_call(kKeyDown, words, kitdll::running_native(), &unchanged, result)) {
        result = kitdll::find_native(kKeyDown)->thunk.as<1>()(words.at(0));
        hooks->quick().after_call(kKeyDown, words, &unchanged);
      }
      answers[name] = result;
    } else if (name == "engine_00452d30") {
      answers[name] = seen[name] >= quit_after ? 1 : 0;
    }
  }
  // One visit of the main menu as the front end makes it, with the hooks
  // around the call.
  std::uint32_t visit() {
    seen.clear();
    poke_word(kAnswer, 0x12345678);
    std::vector<std::uint32_t> words{0, kAnswer};
    std::uint32_t result = 0;
    if (!hooks->quick().before_call(kRunWrapper, words, nullptr, &unchanged, result)) {
      native_call(kRunWrapper, 0, kAnswer);
      hooks->quick().after_call(kRunWrapper, words, &unchanged);
    }
    return peek_word(kAnswer);
  }
  int frames() const {
    const auto found = seen.find("engine_004dae00");
    return found == seen.end() ? 0 : found->second;
  }

  runtime::flat_memory::RetailMemory memory;
  runtime::RetailServices services;
  RecordingHost host;
  std::unique_ptr<kitdll::Kits> kits;
  kitdll::GameOptions options;
  runtime::HostOptions host_options;
  kitdll::DisplayRecord display;
  std::unique_ptr<kitdll::OptionHooks> hooks;
  std::map<std::string, int> seen;
  std::uint32_t next = kHeap;
  int quit_after = 3;
};

TEST_F(MainMenuQuickStart, TheFirstVisitLastsOneFrameAndReads38AndTheSecondRuns) {
  ASSERT_TRUE(hooks->quick().in_progress());
  EXPECT_EQ(visit(), 38u);
  EXPECT_EQ(frames(), 1);
  EXPECT_EQ(peek_byte(kKey16), 0);        // the key is released again
  EXPECT_EQ(peek_word(kFrontMode), 3u);  // quick mode 1
  EXPECT_TRUE(hooks->quick().state().menu_answered);

  // The second visit: no key held, the menu runs until the quit combination.
  host.seen.clear();
  EXPECT_EQ(visit(), 0xFFFFFFFFu);
  EXPECT_EQ(frames(), 3);
  EXPECT_EQ(peek_byte(kKey16), 0);
}

}  // namespace
}  // namespace plankrun::testing
