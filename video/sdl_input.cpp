/*
 * Reads the keyboard, mouse and up to two gamepads through SDL and fills one input state a poll.
 * input_init opens the pads already present; later arrivals and departures come in through the two
 * pad functions at the end and change the same two slots. Each poll clears the state, runs the
 * shared event pump and then reads the devices. Until input_init has run, and again after
 * input_shutdown, a poll gives a zeroed state that carries just its sequence number.
 */
#include "video/sdl_input.h"

#include <cstring>

#include "video/input_log.h"
#include "video/sdl_api.h"
#include "video/sdl_window.h"

namespace plankrun::video {

namespace {

// A null `pad` marks a free slot; otherwise the slot owns the opened pad until close_slot. `id` is
// SDL's instance id, by which a departure finds its slot.
struct PadSlot {
  sdl::Gamepad* pad;
  std::uint32_t id;
};

PadSlot g_slots[2];
std::uint32_t g_polls = 0;
bool g_ready = false;

// SDL's mouse button masks.
constexpr std::uint32_t kSdlLeft = 1u << 0, kSdlMiddle = 1u << 1, kSdlRight = 1u << 2;
constexpr int kPadButtons = 15;
constexpr int kKeyboardEntries = 256;

// Takes an offered pad into the free slot it may have: slot 0 first, slot 1
// only while slot 0 is held; a pad already held and a third pad are ignored.
void offer_pad(std::uint32_t id) {
  int target;
  if (g_slots[0].pad != nullptr) {
    if (g_slots[0].id == id || g_slots[1].pad != nullptr) return;
    target = 1;
  } else {
    // Slot 0 can be free while slot 1 is held, after the first pad left. Without this test the pad
    // in slot 1 could be opened into slot 0 as well.
    if (g_slots[1].pad != nullptr && g_slots[1].id == id) return;
    target = 0;
  }
  // A pad that fails to open leaves the slot free for the next offer.
  if (sdl::Gamepad* pad = pn_sdl_api.SDL_OpenGamepad(id)) g_slots[target] = PadSlot{pad, id};
}

void close_slot(PadSlot& slot) {
  if (slot.pad != nullptr) pn_sdl_api.SDL_CloseGamepad(slot.pad);
  slot = PadSlot{};
}

std::int32_t input_init() {
  // Closing first lets the table be started again without leaking the pads of the earlier start.
  close_slot(g_slots[0]);
  close_slot(g_slots[1]);
  int count = 0;
  if (sdl::JoystickID* pads = pn_sdl_api.SDL_GetGamepads(&count)) {
    for (int i = 0; i < count; ++i) offer_pad(pads[i]);
    // SDL allocates the id array and leaves it to the caller to free.
    pn_sdl_api.SDL_free(pads);
  }
  float ignored_x, ignored_y;
  pn_sdl_api.SDL_GetRelativeMouseState(&ignored_x, &ignored_y);  // starts the motion afresh
  g_ready = true;
  return 1;
}

void input_shutdown() {
  close_slot(g_slots[0]);
  close_slot(g_slots[1]);
  g_ready = false;
}

void read_keys(PnHalInputState* state) {
  int entries = 0;
  const bool* down = pn_sdl_api.SDL_GetKeyboardState(&entries);
  if (down == nullptr) return;
  for (int scancode = 0; scancode < entries && scancode < kKeyboardEntries; ++scancode) {
    if (!down[scancode]) continue;
    const std::int32_t code = pn_hal_key_from_usb(scancode);
    // Code 0 means that the game has no such key. Keys that are up need no write, as input_poll
    // has zeroed the state.
    if (code > 0 && code < 256) state->keys[code] = 0x80;
  }
}

void read_mouse(PnHalInputState* state) {
  float dx = 0, dy = 0, x = 0, y = 0;
  // Returns the motion since the previous call and starts it again from zero, so it must run just
  // once a poll.
  pn_sdl_api.SDL_GetRelativeMouseState(&dx, &dy);
  const std::uint32_t buttons = pn_sdl_api.SDL_GetMouseState(&x, &y);
  state->rel_x = pn_hal_round_half_away(dx);
  state->rel_y = pn_hal_round_half_away(dy);
  state->x = pn_hal_round_half_away(x);
  state->y = pn_hal_round_half_away(y);
  std::uint32_t mask = 0;
  // Translated bit by bit, so the game's mask does not depend on SDL's button order.
  if ((buttons & kSdlLeft) != 0) mask |= PN_MOUSE_LEFT;
  if ((buttons & kSdlRight) != 0) mask |= PN_MOUSE_RIGHT;
  if ((buttons & kSdlMiddle) != 0) mask |= PN_MOUSE_MIDDLE;
  state->buttons = mask;
}

void read_pad(const PadSlot& slot, PnHalGamepadState& out) {
  // A free slot leaves the zeros of input_poll, which read as not connected.
  if (slot.pad == nullptr) return;
  out.connected = 1;
  for (int button = 0; button < kPadButtons; ++button) {
    if (pn_sdl_api.SDL_GetGamepadButton(slot.pad, button)) out.buttons |= 1u << button;
  }
  for (int axis = 0; axis < PN_PAD_AXES; ++axis) out.axes[axis] = pn_sdl_api.SDL_GetGamepadAxis(slot.pad, axis);
}

std::int32_t input_poll(PnHalInputState* state) {
  if (state == nullptr) return 0;
  std::memset(state, 0, sizeof *state);
  // The log gets the number before the increment and the state the one after: the first poll is 0
  // in the log and 1 in `sequence`.
  const std::uint32_t poll = g_polls++;
  state->sequence = g_polls;
  if (!g_ready) return 1;
  pn_hal_sdl_log_poll(poll);
  // Must come before the reads below, which return the state SDL has gathered from its events so
  // far.
  pn_hal_sdl_process_events();
  SDL_Window* window = pn_hal_sdl_window_get();
  state->focused = window != nullptr && pn_sdl_api.SDL_GetKeyboardFocus() == window ? 1 : 0;
  if (state->focused != 0) read_keys(state);
  // Read without focus too, which uses up the motion instead of leaving it for a later poll.
  read_mouse(state);
  read_pad(g_slots[0], state->pads[0]);
  read_pad(g_slots[1], state->pads[1]);
  return 1;
}

std::int32_t input_rumble(std::uint32_t pad, std::uint16_t low, std::uint16_t high, std::uint32_t ms) {
  if (pad > 1 || g_slots[pad].pad == nullptr) return 0;
  return pn_sdl_api.SDL_RumbleGamepad(g_slots[pad].pad, low, high, ms) ? 1 : 0;
}

void input_warp_mouse(std::int32_t x, std::int32_t y) {
  if (SDL_Window* window = pn_hal_sdl_window_get()) {
    pn_sdl_api.SDL_WarpMouseInWindow(window, static_cast<float>(x), static_cast<float>(y));
  }
}

}  // namespace

const PnHalInput pn_hal_sdl_input = {"sdl", input_init, input_shutdown, input_poll, input_rumble, input_warp_mouse};

std::uint32_t pn_hal_sdl_input_subsystems() { return sdl::kInitGamepad; }

void pn_hal_sdl_input_pad_added(std::uint32_t instance_id) {
  // Arrivals before input_init can be dropped, since it lists the pads present itself.
  if (g_ready) offer_pad(instance_id);
}

void pn_hal_sdl_input_pad_removed(std::uint32_t instance_id) {
  for (PadSlot& slot : g_slots) {
    // The other slot keeps its place: when pad 0 leaves, pad 1 stays in slot 1 and the next
    // arrival takes slot 0.
    if (slot.pad != nullptr && slot.id == instance_id) close_slot(slot);
  }
}

std::int32_t pn_hal_round_half_away(float value) {
  // The cast cuts towards zero, so half is added with the value's own sign: 2.5 becomes 3, -2.5
  // becomes -3 and -0.4 becomes 0.
  return static_cast<std::int32_t>(value >= 0.0f ? value + 0.5f : value - 0.5f);
}

}  // namespace plankrun::video
