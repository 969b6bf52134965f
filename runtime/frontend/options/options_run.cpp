// The options screen's entry: resources loaded around the menu's
// construction, the frame loop over the menu's step, update and draw, and
// the two routines that move the edited values between the menu and the
// game. The screen's answer is 0xFFFFFFFF only when the main page was left
// with the back button.
#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/options/options_menu_layout.h"
#include "runtime/frontend/options/options_screen.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace options_menu;

constexpr std::uint32_t kSkyColour = 0x56114C;
constexpr std::uint32_t kUpdateSky = 0x42FC70;  // Db_UpdateSky
constexpr std::uint32_t kPreManager = 0x56B834;
constexpr std::uint32_t kPreArchive = 0x535D58;
constexpr std::uint32_t kPreLoad = 0x4A90F0, kPreUnload = 0x4A9330;
// The screen's three fonts, loaded and unloaded in this order.
constexpr std::uint32_t kFonts[] = {0x525458, 0x52544C, 0x5254E0};
constexpr std::uint32_t kStopFade = 0x4C8F30;                         // Utils_StopFade
constexpr std::uint32_t kCheckForLeaks = 0x46F480;                    // SuperMem_CheckForLeaks
constexpr std::uint32_t kCountUnlockedCheats = 0x416DE0;
constexpr std::uint32_t kSerializeLiveState = 0x413C10;

// The two stepper rows and their assertion texts.
constexpr std::uint32_t kStepperRows[] = {kStepper6, kStepper7};
constexpr std::uint32_t kAssertNoStepper[] = {0x535D14, 0x535CFC};

constexpr std::uint32_t kBackedOut = 0xFFFFFFFF;

}  // namespace

std::uint32_t OptionsScreen::screen_call(std::uint32_t /*unused*/, std::uint32_t result) {
  const std::uint32_t answer = run();
  set_word_at(screen.memory, result, answer);
  return answer;
}

std::uint32_t OptionsScreen::run() {
  auto& memory = screen.memory;
  const std::uint32_t sky = global_word(memory, kSkyColour);
  set_global_word(memory, kSkyColour, 0);
  screen.engine(kUpdateSky);
  screen.engine(kPreLoad, {global_word(memory, kPreManager), kPreArchive, 0});
  for (const std::uint32_t font : kFonts) screen.font_load(font);
  const std::uint32_t menu = screen.operator_new(kSize);
  if (menu == 0) {
    throw RetailFailure("Options_Run: the 2560-byte options menu could not be allocated");
  }
  menu_construct(menu);
  screen.engine(kPreUnload, {global_word(memory, kPreManager), kPreArchive});
  sync(menu);
  screen.engine(kPadClearTriggers, {kPad1});
  screen.engine(kPadClearTriggers, {kPad2});
  screen.engine(kStopFade);

  const int ended = screen.frame_loop([&] { return static_cast<int>(menu_step(menu)); },
                                      [&] { menu_update(menu); }, [&] { menu_draw(menu, 0, 0); });
  if (ended == 0) apply(menu);  // the quit combination: apply runs twice, to the same result
  set_global_word(memory, kSkyColour, sky);
  apply(menu);
  menu_destroy(menu);
  screen.operator_delete(menu);
  for (const std::uint32_t font : kFonts) screen.font_unload(font);
  screen.engine(kCheckForLeaks);
  return ended == 2 ? kBackedOut : 0;
}

void OptionsScreen::sync(std::uint32_t menu) {
  auto& memory = screen.memory;
  const std::uint32_t main_list = word_at(memory, menu + kMainList);
  if (global_byte(memory, kKeyConfigRequest) != 0) {
    if (main_list != 0) screen.menus->list_highlight(main_list, 1);
  } else if (global_byte(memory, kDisplayRequest) != 0) {
    if (main_list != 0) screen.menus->list_highlight(main_list, 2);
  }
  set_global_byte(memory, kKeyConfigRequest, 0);
  set_global_byte(memory, kDisplayRequest, 0);
  for (std::size_t i = 0; i < 2; ++i) {
    const std::uint32_t row = word_at(memory, menu + kStepperRows[i]);
    if (row == 0) {
      screen.services.assert_failed(kAssertNoStepper[i]);
      continue;  // no row to show the value
    }
    set_word_at(memory, row + kStepperValue, global_word(memory, kDisplayOptions[i]) != 0 ? 1 : 2);
  }
  screen.engine(kCheatsRefresh, {word_at(memory, menu + kCheatsPage)});
}

void OptionsScreen::apply(std::uint32_t menu) {
  auto& memory = screen.memory;
  if (global_word(memory, kCardReturn) == 0) {
    for (std::size_t i = 0; i < 2; ++i) {
      const std::uint32_t row = word_at(memory, menu + kStepperRows[i]);
      if (row == 0) {
        screen.services.assert_failed(kAssertNoStepper[i]);
        continue;  // the option keeps its value
      }
      set_global_word(memory, kDisplayOptions[i], word_at(memory, row + kStepperValue) == 1 ? 1 : 0);
    }
    screen.engine(kCheatsStore, {word_at(memory, menu + kCheatsPage)});
  }
  screen.engine(kSerializeLiveState);
}

bool OptionsScreen::cheats_available() {
  return static_cast<std::int32_t>(screen.engine_value(kCountUnlockedCheats)) > 0;
}

}  // namespace plankrun::runtime::frontend
