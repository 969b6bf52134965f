// Events, keyboard, mouse, gamepads and virtual joysticks: SDL3's calls over
// SDL2. SDL2's one window event type with sub-codes becomes SDL3's window
// event types; gamepads and joysticks are named by instance id throughout
// (SDL2 opens and announces them by device index).
#include "video/sdl2_table.h"
#include "video/sdl_adapters.h"

namespace plankrun::video::adapters {

namespace {
// Rewrites SDL2's input events and device calls in SDL3's terms. Polling takes an SDL2 event, has
// translate fill a fresh SDL3 event, and moves on to the next one if there is no counterpart.
// Device ids are shifted by one on the way out, and device_index searches for the matching index
// when a call needs SDL2's numbering. Gamepad and joystick handles are SDL2's own objects behind
// SDL3 pointer types.
const sdl2::Functions& s = sdl2::api;

// SDL2's window sub-codes 1..14 (shown .. close) as SDL3's event types; SDL3
// has a type of its own between the size change (6) and minimizing (7).
std::uint32_t window_event_type(Uint8 sub_code) {
  // Shown (1) becomes 0x202 and the size change (6) becomes 0x207.
  if (sub_code >= SDL_WINDOWEVENT_SHOWN && sub_code <= SDL_WINDOWEVENT_SIZE_CHANGED) return 0x201u + sub_code;
  // The offset is one higher to step over 0x208: minimized (7) becomes 0x209 and close (14)
  // becomes 0x210.
  if (sub_code >= SDL_WINDOWEVENT_MINIMIZED && sub_code <= SDL_WINDOWEVENT_CLOSE) return 0x202u + sub_code;
  // Any other sub-code gives 0, which makes translate drop the event.
  return 0;
}

// SDL3's instance ids start at 1 (0 is none); SDL2's start at 0.
sdl::JoystickID from_sdl2_id(SDL_JoystickID id) { return id < 0 ? 0 : static_cast<sdl::JoystickID>(id) + 1; }

// The device index of a joystick instance, -1 when none is attached.
int device_index(sdl::JoystickID instance_id) {
  // Searched anew on every call, because SDL2's indexes shift as devices come and go while
  // instance ids stay put.
  const int count = s.SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    // The test against 0 matters: a failed SDL2 lookup returns -1, which also converts to 0 and
    // would match an id of 0.
    if (instance_id != 0 && from_sdl2_id(s.SDL_JoystickGetDeviceInstanceID(index)) == instance_id) return index;
  }
  return -1;
}

// One SDL2 event in SDL3's form; false for an event SDL3 would not report.
bool translate(const SDL_Event& in, sdl::Event& out) {
  // Starts from a cleared event so that nothing from an earlier one shows in fields the cases
  // below leave alone.
  out = sdl::Event{};
  out.common.type = in.type;
  // Milliseconds to nanoseconds, so 1500 becomes 1500000000. The widening comes first because 32
  // bits would overflow after about 4.3 seconds.
  out.common.timestamp = static_cast<std::uint64_t>(in.common.timestamp) * 1000000u;
  switch (in.type) {
    case SDL_WINDOWEVENT:
      // Replaces the general window type copied above with the specific one.
      out.window.type = window_event_type(in.window.event);
      out.window.windowID = in.window.windowID;
      out.window.data1 = in.window.data1;
      out.window.data2 = in.window.data2;
      return out.window.type != 0;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.key.windowID = in.key.windowID;
      out.key.scancode = in.key.keysym.scancode;
      out.key.key = static_cast<std::uint32_t>(in.key.keysym.sym);
      out.key.mod = in.key.keysym.mod;
      // SDL3 carries the pressed state as a bool, where SDL2 has a state code.
      out.key.down = in.key.state == SDL_PRESSED;
      out.key.repeat = in.key.repeat != 0;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.button.windowID = in.button.windowID;
      out.button.which = in.button.which;
      out.button.button = in.button.button;
      out.button.down = in.button.state == SDL_PRESSED;
      out.button.clicks = in.button.clicks;
      out.button.x = static_cast<float>(in.button.x);
      out.button.y = static_cast<float>(in.button.y);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      out.gaxis.which = from_sdl2_id(in.caxis.which);
      out.gaxis.axis = in.caxis.axis;
      out.gaxis.value = in.caxis.value;
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      out.gbutton.which = from_sdl2_id(in.cbutton.which);
      out.gbutton.button = in.cbutton.button;
      out.gbutton.down = in.cbutton.state == SDL_PRESSED;
      return true;
    case SDL_CONTROLLERDEVICEADDED:  // SDL2 gives the device index here
      // The index is turned into an id at once, since it may mean another device later. If the
      // device is already gone, the lookup gives -1 and which becomes 0.
      out.gdevice.which = from_sdl2_id(s.SDL_JoystickGetDeviceInstanceID(in.cdevice.which));
      return true;
    // A removal already carries the instance id, so it needs no lookup by index.
    case SDL_CONTROLLERDEVICEREMOVED:
      out.gdevice.which = from_sdl2_id(in.cdevice.which);
      return true;
    default:
      return true;  // the type alone (quit and the rest share SDL3's numbers)
  }
}

}  // namespace

void adapt_SDL_PumpEvents() { s.SDL_PumpEvents(); }

bool adapt_SDL_PollEvent(sdl::Event* event) {
  SDL_Event in;
  // An untranslatable event does not end the poll; false is returned only when SDL2 has no more
  // events.
  while (s.SDL_PollEvent(&in) == 1) {
    sdl::Event out;
    if (!translate(in, out)) continue;
    if (event != nullptr) *event = out;
    return true;
  }
  return false;
}

// SDL2's key states are bytes of 0 and 1, as SDL3's bools are.
const bool* adapt_SDL_GetKeyboardState(int* numkeys) {
  // Relies on bool taking one byte. The array belongs to SDL2 and must not be freed by the caller.
  return reinterpret_cast<const bool*>(s.SDL_GetKeyboardState(numkeys));
}
SDL_Window* adapt_SDL_GetKeyboardFocus() { return s.SDL_GetKeyboardFocus(); }

// SDL2 fills integers, so locals take the values and are widened to float; either pointer may be
// null.
std::uint32_t adapt_SDL_GetMouseState(float* x, float* y) {
  int ix = 0;
  int iy = 0;
  const Uint32 buttons = s.SDL_GetMouseState(&ix, &iy);
  if (x != nullptr) *x = static_cast<float>(ix);
  if (y != nullptr) *y = static_cast<float>(iy);
  return buttons;
}
std::uint32_t adapt_SDL_GetRelativeMouseState(float* x, float* y) {
  int ix = 0;
  int iy = 0;
  // SDL2 restarts the count with each call, so a movement is reported once and a second reader
  // would miss it.
  const Uint32 buttons = s.SDL_GetRelativeMouseState(&ix, &iy);
  if (x != nullptr) *x = static_cast<float>(ix);
  if (y != nullptr) *y = static_cast<float>(iy);
  return buttons;
}
void adapt_SDL_WarpMouseInWindow(SDL_Window* window, float x, float y) {
  // Fractions are cut off towards zero: 99.7 warps to 99.
  s.SDL_WarpMouseInWindow(window, static_cast<int>(x), static_cast<int>(y));
}

// The instance ids of the attached gamepads, ending in 0; freed with SDL_free.
sdl::JoystickID* adapt_SDL_GetGamepads(int* count) {
  // SDL2 returns a negative number on failure; the size below treats that as 0 and still leaves
  // room for the ending 0. Three joysticks get four slots.
  const int joysticks = s.SDL_NumJoysticks();
  auto* ids = static_cast<sdl::JoystickID*>(
      s.SDL_malloc((static_cast<std::size_t>(joysticks > 0 ? joysticks : 0) + 1) * sizeof(sdl::JoystickID)));
  if (ids == nullptr) {
    if (count != nullptr) *count = 0;
    return nullptr;
  }
  int found = 0;
  for (int index = 0; index < joysticks; ++index) {
    // Joysticks SDL2 has no controller mapping for are passed over, so found can be lower than
    // joysticks but never higher.
    if (s.SDL_IsGameController(index) == SDL_TRUE) {
      ids[found++] = from_sdl2_id(s.SDL_JoystickGetDeviceInstanceID(index));
    }
  }
  ids[found] = 0;
  if (count != nullptr) *count = found;
  return ids;
}

sdl::Gamepad* adapt_SDL_OpenGamepad(sdl::JoystickID instance_id) {
  // SDL2 opens by device index, so the id is looked up just before the call.
  const int index = device_index(instance_id);
  if (index < 0) {
    set_error("no gamepad with that instance id");
    return nullptr;
  }
  // A failed open also returns null, with the error text SDL2 set.
  return reinterpret_cast<sdl::Gamepad*>(s.SDL_GameControllerOpen(index));
}
void adapt_SDL_CloseGamepad(sdl::Gamepad* gamepad) {
  // SDL2 counts opens of the same controller, so every successful open needs a close of its own.
  if (gamepad != nullptr) s.SDL_GameControllerClose(reinterpret_cast<SDL_GameController*>(gamepad));
}
sdl::JoystickID adapt_SDL_GetGamepadID(sdl::Gamepad* gamepad) {
  if (gamepad == nullptr) return 0;
  // This joystick belongs to the controller, so it is not closed here.
  SDL_Joystick* joystick = s.SDL_GameControllerGetJoystick(reinterpret_cast<SDL_GameController*>(gamepad));
  return from_sdl2_id(s.SDL_JoystickInstanceID(joystick));
}
const char* adapt_SDL_GetGamepadName(sdl::Gamepad* gamepad) {
  return gamepad == nullptr ? nullptr : s.SDL_GameControllerName(reinterpret_cast<SDL_GameController*>(gamepad));
}

// Buttons 0..14 and the six axes are numbered alike in SDL2 and SDL3.
bool adapt_SDL_GetGamepadButton(sdl::Gamepad* gamepad, int button) {
  // A missing gamepad reads as a released button, and in the axis call below as a centred stick.
  if (gamepad == nullptr) return false;
  return s.SDL_GameControllerGetButton(reinterpret_cast<SDL_GameController*>(gamepad),
                                       static_cast<SDL_GameControllerButton>(button)) != 0;
}
std::int16_t adapt_SDL_GetGamepadAxis(sdl::Gamepad* gamepad, int axis) {
  if (gamepad == nullptr) return 0;
  return s.SDL_GameControllerGetAxis(reinterpret_cast<SDL_GameController*>(gamepad),
                                     static_cast<SDL_GameControllerAxis>(axis));
}
bool adapt_SDL_RumbleGamepad(sdl::Gamepad* gamepad, std::uint16_t low, std::uint16_t high, std::uint32_t ms) {
  if (gamepad == nullptr) return false;
  // False means either a null gamepad or a rumble request that SDL2 turned down.
  return s.SDL_GameControllerRumble(reinterpret_cast<SDL_GameController*>(gamepad), low, high, ms) == 0;
}

sdl::JoystickID adapt_SDL_AttachVirtualJoystick(const sdl::VirtualJoystickDesc* desc) {
  if (desc == nullptr) {
    set_error("no virtual joystick description");
    return 0;
  }
  const SDL_JoystickType type = desc->type == sdl::kJoystickTypeGamepad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER
                                                                        : SDL_JOYSTICK_TYPE_UNKNOWN;
  // Only the type and the three counts are taken from the description.
  const int index = s.SDL_JoystickAttachVirtual(type, desc->naxes, desc->nbuttons, desc->nhats);
  if (index < 0) return 0;
  // SDL2 hands back a device index; callers get the lasting instance id, which the open and detach
  // calls expect.
  return from_sdl2_id(s.SDL_JoystickGetDeviceInstanceID(index));
}
bool adapt_SDL_DetachVirtualJoystick(sdl::JoystickID instance_id) {
  const int index = device_index(instance_id);
  // The index is checked first, so an unknown id returns false without reaching SDL2.
  return index >= 0 && s.SDL_JoystickDetachVirtual(index) == 0;
}
sdl::Joystick* adapt_SDL_OpenJoystick(sdl::JoystickID instance_id) {
  const int index = device_index(instance_id);
  if (index < 0) {
    set_error("no joystick with that instance id");
    return nullptr;
  }
  return reinterpret_cast<sdl::Joystick*>(s.SDL_JoystickOpen(index));
}
void adapt_SDL_CloseJoystick(sdl::Joystick* joystick) {
  if (joystick != nullptr) s.SDL_JoystickClose(reinterpret_cast<SDL_Joystick*>(joystick));
}
// SDL2 stores the new value and applies it at its next joystick update, so a read straight
// afterwards may still show the old state.
bool adapt_SDL_SetJoystickVirtualButton(sdl::Joystick* joystick, int button, bool down) {
  return joystick != nullptr &&
         s.SDL_JoystickSetVirtualButton(reinterpret_cast<SDL_Joystick*>(joystick), button, down ? 1 : 0) == 0;
}
bool adapt_SDL_SetJoystickVirtualAxis(sdl::Joystick* joystick, int axis, std::int16_t value) {
  return joystick != nullptr &&
         s.SDL_JoystickSetVirtualAxis(reinterpret_cast<SDL_Joystick*>(joystick), axis, value) == 0;
}

}  // namespace plankrun::video::adapters
