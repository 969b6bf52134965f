/*
 * Turns controller, keyboard and mode state into per-frame changes on the App. read_pad compares
 * the buttons held now with those of its last call; pad_shortcuts acts on the resulting press and
 * repeat masks and console_keys times the View hold from the held mask, so read_pad has to run
 * before both to give them this frame's input. console_upkeep fits scale, cursor and pad help to
 * the mode, and navigation_switches decides whether the interface itself may navigate by pad or
 * keyboard.
 */
#include "launcher/screens/console_controls.h"

#include <SDL.h>
#include <imgui.h>

#include <cmath>

#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/home_nav.h"
#include "launcher/screens/main_screen.h"

namespace bowlside2 {

namespace {

constexpr std::uint64_t kViewHoldMs = 1000;
constexpr Sint16 kTriggerDown = 20000;
constexpr Sint16 kStickTilt = 16000;
// Counts used for wrapping: levels run from 0 to 12, boards from 0 to 3 and settings tabs from 0
// to 6.
constexpr std::int32_t kLevels = 13;
constexpr std::int32_t kBoards = 4;
constexpr std::int32_t kTabs = 7;

constexpr std::uint32_t bit(int n) { return 1u << n; }

// Whether a button held from `since` repeats in the frame that ends at `now`.
bool repeats(double since, double now, double dt, double delay, double rate) {
  // A repeat falls where the number of whole periods past the delay rises between two frames. With
  // delay 0.3, rate 0.05 and dt 0.02, t = 0.36 gives floor(1.2) = 1 against floor(0.8) = 0, so it
  // repeats. A long frame still gives one repeat.
  const double t = now - since;
  const double before = t - dt;
  if (t < delay || rate <= 0.0) return false;
  return std::floor((t - delay) / rate) > std::floor((before - delay) / rate);
}

}  // namespace

std::uint32_t controller_buttons() {
  std::uint32_t held = 0;
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (!SDL_IsGameController(index)) continue;
    // Finds only controllers that are already open; the rest give null. All pads share one mask,
    // so two pads act as one.
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    if (!pad) continue;
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MISC1; ++button)
      if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(button))) held |= bit(button);
    if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerDown) held |= bit(kLeftTriggerBit);
    if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerDown)
      held |= bit(kRightTriggerBit);
    const Sint16 x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    const Sint16 y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    // SDL's Y axis grows downwards, so up is negative. A diagonal tilt sets two bits.
    if (y < -kStickTilt) held |= bit(kStickUp);
    if (y > kStickTilt) held |= bit(kStickDown);
    if (x < -kStickTilt) held |= bit(kStickLeft);
    if (x > kStickTilt) held |= bit(kStickRight);
  }
  return held;
}

void read_pad(App& app, double now, double delay, double rate) {
  PadButtons& pad = app.pad;
  const std::uint32_t held = pad.source ? pad.source() : controller_buttons();
  const double dt = ImGui::GetIO().DeltaTime;
  // pad.held still has the previous mask here, which is why it is stored last: 0110 held after
  // 0011 gives 0100 pressed.
  pad.pressed = held & ~pad.held;
  pad.repeated = pad.pressed;
  for (int n = 0; n < static_cast<int>(pad.down_since.size()); ++n) {
    if (pad.pressed & bit(n)) pad.down_since[static_cast<std::size_t>(n)] = now;
    if ((held & ~pad.pressed & bit(n)) && repeats(pad.down_since[static_cast<std::size_t>(n)], now, dt, delay, rate))
      pad.repeated |= bit(n);
  }
  pad.held = held;
}

void console_keys(App& app) {
  if (app.capture.active) {
    // Counts a View hold that overlaps a capture as spent, so the button must be released before
    // it can switch the mode.
    app.back_hold_used = true;
    return;
  }
  const ImGuiIO& io = ImGui::GetIO();
  if (!io.WantTextInput && (ImGui::IsKeyPressed(SDL_SCANCODE_F11, false) ||
                            (io.KeyAlt && (ImGui::IsKeyPressed(SDL_SCANCODE_RETURN, false) ||
                                           ImGui::IsKeyPressed(SDL_SCANCODE_KP_ENTER, false)))))
    app.set_console(!app.console, true);
  if (app.pad.held & bit(SDL_CONTROLLER_BUTTON_BACK)) {
    const std::uint64_t now = app.now_ms();
    // 0 stands for "not held", so a clock reading of 0 is stored as 1.
    if (app.back_hold_start_ms == 0) app.back_hold_start_ms = now == 0 ? 1 : now;
    if (!app.back_hold_used && now - app.back_hold_start_ms >= kViewHoldMs) {
      app.back_hold_used = true;
      app.set_console(!app.console, true);
    }
  } else {
    app.back_hold_start_ms = 0;
    app.back_hold_used = false;
  }
}

void console_upkeep(App& app) {
  if (app.console) app.rescale();
  g_pad_help = app.console && app.pad_active;
  g_focused_tip.clear();
  const bool hide = app.console && app.pad_active && !app.console_keeps_window;
  if (hide != app.cursor_hidden) {
    app.cursor_hidden = hide;
    SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
  }
  if (app.section != 0) app.initials_cursor = -1;
}

void pad_shortcuts(App& app) {
  if (app.screen != 1 || app.capture.active || app.initials_cursor != -1 || ImGui::IsAnyItemActive() ||
      any_popup_open())
    return;
  const PadButtons& pad = app.pad;
  const bool home = app.section == 0;
  if ((pad.pressed & bit(SDL_CONTROLLER_BUTTON_B)) || (app.console && home && escape_pressed())) {
    if (!home) {
      app.section = 0;
      app.focus_reset = true;
    } else if (app.console) {
      app.quit_prompt = true;
    }
  }
  if ((pad.pressed & bit(SDL_CONTROLLER_BUTTON_Y)) && app.section != 2) {
    if (!app.scores_loaded && app.hooks.load_scores) app.hooks.load_scores(app);
    app.board_level = -1;
    app.section = 2;
  }
  if (pad.pressed & bit(SDL_CONTROLLER_BUTTON_START)) {
    if (app.section == 1) {
      app.section = 0;
      app.focus_reset = true;
    } else {
      app.section = 1;
    }
  }
  const auto step_of = [&](int plus, int minus) {
    return ((pad.repeated & bit(plus)) ? 1 : 0) - ((pad.repeated & bit(minus)) ? 1 : 0);
  };
  const int shoulder = step_of(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  if (shoulder != 0 && app.section == 2) {
    // Adding the count before the remainder keeps it from going negative: board 0 with step -1
    // gives (0 - 1 + 4) % 4 = 3.
    app.board_tab = (app.board_tab + shoulder + kBoards) % kBoards;
    app.board_level = -1;
  } else if (shoulder != 0 && app.section == 1) {
    app.settings_tab_requested = (app.settings_tab + shoulder + kTabs) % kTabs;
  }
  const int trigger = step_of(kRightTriggerBit, kLeftTriggerBit);
  if (trigger != 0 && app.section == 0 && !app.settings.ShuffleLevel)
    app.settings.QuickLevel = (app.settings.QuickLevel + trigger + kLevels) % kLevels;
}

void navigation_switches(App& app) {
  ImGuiIO& io = ImGui::GetIO();
  const bool pad_capture = app.capture.active && app.capture.pad;
  // An initials_cursor of 0 or more turns off both kinds of navigation, while other values below
  // -1 turn off only the keyboard. Once off, the gamepad flag waits for the capture cooldown to
  // pass.
  if (pad_capture || app.initials_cursor >= 0) {
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
  } else if (app.now_ms() >= app.capture.pad_cooldown_until) {
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
  }
  if (app.initials_cursor == -1)
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  else
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
}

}  // namespace bowlside2
