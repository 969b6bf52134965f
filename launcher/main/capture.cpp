/*
 * Turns SDL events into a new hotkey or game binding while a capture is active. offer_to_capture
 * is the entry: it picks one of four handlers by whether a hotkey or a binding is wanted and
 * whether it comes from the keyboard or the pad. The handlers share app.capture, write the result
 * into the settings or bindings and then end the capture. True means that the event was used up
 * and should go no further. A refused key or button leaves a message and the capture goes on.
 */
#include "launcher/main/capture.h"

#include <SDL.h>

#include "launcher/core/hotkey_capture.h"
#include "launcher/core/key_bindings.h"
#include "launcher/core/key_codes.h"
#include "launcher/main/app.h"
#include "launcher/sdl_keys.h"

namespace bowlside2 {

namespace {

// The gap between the two limits keeps a half-pulled trigger from flickering: after a press at
// 21000, a value of 15000 still counts as held, and only one below 8000 releases it.
constexpr int kTriggerDown = 20000;  // a hotkey trigger above this is pressed
constexpr int kTriggerUp = 8000;     // and below this released
// Tested with "less than", so the smallest value accepted is 20001, the same as for a hotkey.
constexpr int kBindingTrigger = 20001;
// The triggers get bits in the same mask as the buttons, so a hotkey can combine both.
constexpr std::uint32_t kLeftTriggerBit = 1u << 15;
constexpr std::uint32_t kRightTriggerBit = 1u << 16;
constexpr std::int32_t kLeftTriggerButton = 6;   // the game's LT / L2
constexpr std::int32_t kRightTriggerButton = 7;  // the game's RT / R2

// Repeats of a held key don't count, so a key already down when the capture starts is not taken.
bool key_press(const SDL_Event& event) { return event.type == SDL_KEYDOWN && event.key.repeat == 0; }

bool escape_press(const SDL_Event& event) {
  return key_press(event) && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE;
}

bool is_modifier(SDL_Scancode code) {
  return code == SDL_SCANCODE_LCTRL || code == SDL_SCANCODE_RCTRL || code == SDL_SCANCODE_LSHIFT ||
         code == SDL_SCANCODE_RSHIFT || code == SDL_SCANCODE_LALT || code == SDL_SCANCODE_RALT;
}

std::string refused_key(const SDL_Event& event) {
  return std::string(SDL_GetKeyName(event.key.keysym.sym)) + " can't be used. Try another key.";
}

// Null when the index is outside the hotkey list; offer_to_capture then leaves the event alone.
HotkeyBinding* captured_hotkey(App& app) {
  if (app.capture.hotkey < 0 || static_cast<std::size_t>(app.capture.hotkey) >= kHotkeyCount) return nullptr;
  return &app.settings.Hotkeys[static_cast<std::size_t>(app.capture.hotkey)];
}

void end_capture(App& app) { app.capture.active = false; }

// Escape ends a capture without a result (except a key binding's, which takes it).
bool cancel_on_escape(App& app, const SDL_Event& event) {
  if (!escape_press(event)) return false;
  end_capture(app);
  return true;
}

void end_pad_capture(App& app, std::uint64_t now_ms) {
  app.capture.active = false;
  // Only results from the pad set this; a keyboard result or Escape ends the capture without it.
  app.capture.pad_cooldown_until = now_ms + kPadCooldownMs;
}

// A pad hotkey: the buttons held together, recorded once all are released.
void hotkey_pad_down(App& app, std::uint32_t bit) {
  // pad_seen gathers every button of the combination, while pad_held follows what is down now.
  // Press A, press B, release A, release B: pad_seen holds both when pad_held reaches 0.
  app.capture.pad_seen |= bit;
  app.capture.pad_held |= bit;
}

void hotkey_pad_up(App& app, HotkeyBinding& hotkey, std::uint32_t bit, std::uint64_t now_ms) {
  app.capture.pad_held &= ~bit;
  // pad_seen is tested too, because a trigger at rest or a button held since before the capture
  // sends a release without a press, which must not record an empty hotkey.
  if (app.capture.pad_held == 0 && app.capture.pad_seen != 0) {
    hotkey.pad = app.capture.pad_seen;
    end_pad_capture(app, now_ms);
  }
}

bool hotkey_keyboard(App& app, HotkeyBinding& hotkey, const SDL_Event& event) {
  if (key_press(event)) {
    const SDL_Scancode scancode = event.key.keysym.scancode;
    // A modifier alone is used up without ending the capture; it is read from the event's modifier
    // state once another key is pressed.
    if (is_modifier(scancode)) return true;
    if (cancel_on_escape(app, event)) return true;
    const std::uint8_t code = key_code_from_scancode(scancode);
    if (code == 0) {
      app.capture.message = refused_key(event);
      return true;
    }
    hotkey.key = code;
    hotkey.mods = hotkey_mods_from_sdl(event.key.keysym.mod);
    end_capture(app);
    return true;
  }
  // Releases and typed text are used up as well, so they don't reach the interface during the
  // capture. Other events pass through.
  return event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
}

bool hotkey_pad(App& app, HotkeyBinding& hotkey, const SDL_Event& event, std::uint64_t now_ms) {
  switch (event.type) {
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const std::uint32_t bit = hotkey_pad_bit_from_sdl_button(event.cbutton.button);
      if (bit == 0) return false;
      if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        hotkey_pad_down(app, bit);
      } else {
        hotkey_pad_up(app, hotkey, bit, now_ms);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const int axis = event.caxis.axis;
      if (axis == sdl::kAxisLeftTrigger || axis == sdl::kAxisRightTrigger) {
        const std::uint32_t bit = axis == sdl::kAxisLeftTrigger ? kLeftTriggerBit : kRightTriggerBit;
        if (event.caxis.value > kTriggerDown) {
          hotkey_pad_down(app, bit);
        } else if (event.caxis.value < kTriggerUp) {
          hotkey_pad_up(app, hotkey, bit, now_ms);
        }
      }
      // Stick movement is used up too, though it records nothing.
      return true;
    }
    default:
      return cancel_on_escape(app, event);
  }
}

bool binding_keyboard(App& app, const SDL_Event& event) {
  if (key_press(event)) {
    const std::uint8_t code = key_code_from_scancode(event.key.keysym.scancode);
    // Escape gets no special treatment here and is tested like any other key. Without the tables
    // every key is refused.
    if (code != 0 && app.retail_tables && key_bindable(*app.retail_tables, code)) {
      assign_key(app.bindings, static_cast<std::size_t>(app.capture.action), static_cast<std::size_t>(app.capture.slot),
                 code);
      end_capture(app);
    } else {
      app.capture.message = refused_key(event);
    }
    return true;
  }
  return event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
}

// Unlike a pad hotkey, a binding takes a single button and is recorded on the press, so there is
// no release to wait for.
bool binding_pad(App& app, const SDL_Event& event, std::uint64_t now_ms) {
  const std::size_t action = static_cast<std::size_t>(app.capture.action);
  switch (event.type) {
    case SDL_CONTROLLERAXISMOTION: {
      const int axis = event.caxis.axis;
      if ((axis != sdl::kAxisLeftTrigger && axis != sdl::kAxisRightTrigger) || event.caxis.value < kBindingTrigger)
        return false;
      assign_pad(app.bindings, action, axis == sdl::kAxisLeftTrigger ? kLeftTriggerButton : kRightTriggerButton);
      end_pad_capture(app, now_ms);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN: {
      const std::int32_t button = pad_button_from_sdl(event.cbutton.button);
      // A negative number means that the button can't be bound; the capture stays open for another
      // try.
      if (button < 0) {
        app.capture.message = "The d-pad is for movement. Try another button.";
        return true;
      }
      assign_pad(app.bindings, action, button);
      end_pad_capture(app, now_ms);
      return true;
    }
    case SDL_CONTROLLERBUTTONUP:
      return true;
    default:
      return cancel_on_escape(app, event);
  }
}

}  // namespace

bool offer_to_capture(App& app, const SDL_Event& event, std::uint64_t now_ms) {
  if (!app.capture.active) return false;
  // A hotkey index of 0 or above selects a hotkey. Otherwise action, and for a key also slot, must
  // hold valid indexes, as they are used without a check.
  if (app.capture.hotkey >= 0) {
    HotkeyBinding* hotkey = captured_hotkey(app);
    if (!hotkey) return false;
    return app.capture.pad ? hotkey_pad(app, *hotkey, event, now_ms) : hotkey_keyboard(app, *hotkey, event);
  }
  return app.capture.pad ? binding_pad(app, event, now_ms) : binding_keyboard(app, event);
}

}  // namespace bowlside2
