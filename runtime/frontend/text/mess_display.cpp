// One frame of the message list on screen: blinking, the step's size,
// colour and position, the stacking, and the HUD groups of the HUD messages.
#include <cstdint>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/text/mess.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::half_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;

constexpr std::uint32_t kAssertZeroDuration = 0x535060;
constexpr std::uint32_t kFrameClock = 0x56E320;   // the retail frame counter
constexpr std::uint32_t kNextPrimitive = 0x560FD0;  // the render kit's next-primitive word
constexpr std::uint32_t kViewLayout = 0x56A928;  // HUD messages are placed in layouts 0 and 2

// Sign-extends the field, so 0xFFF0 reads as -16. Positions and their offsets go through here
// because they may be negative; sizes and durations are read unsigned with half_at.
std::int32_t signed_half(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return static_cast<std::int16_t>(half_at(memory, address));
}

// from + (to - from) x t / duration, truncated toward zero, the product
// wrapping in 32 bits (duration is 1..65535).
std::int32_t between(std::int32_t from, std::int32_t to, std::int32_t t, std::int32_t duration) {
  // From 100 to 40 at t = 3 of 8: -60 x 3 = -180, / 8 = -22, giving 78. Nothing clamps t, and a
  // zero duration must be caught by the caller.
  return wrap_add(from, wrap_mul(to - from, t) / duration);
}

}  // namespace

// Finds the host's placement for a message, or null when it is to be drawn plainly: no messages
// listed, no anchor, scale or margin in force, or another layout. The match is on the guest
// address of the text, not its characters, and the first match wins. The pointer leads into the
// options' own list, so it must not be kept across a change to that list.
const HostOptions::HudMessage* Mess::hud_message(std::uint32_t text) const {
  const HostOptions& options = host_options();
  if (options.hud_messages.empty()) return nullptr;
  const bool placing = options.hud_anchor || options.hud_scale != 1.0f || options.hud_margin > 0.0f;
  if (!placing) return nullptr;
  const std::uint32_t layout = word_at(bridge.memory, kViewLayout);
  if (layout != 0 && layout != 2) return nullptr;
  for (const HostOptions::HudMessage& message : options.hud_messages) {
    if (message.text == text) return &message;
  }
  return nullptr;
}

// Walks the list twice, because the place of the first stacked message depends on how many there
// are in total.
void Mess::display() {
  auto& memory = bridge.memory;
  const std::uint32_t head = word_at(memory, mess::kHead);
  std::int32_t stacked_count = 0;
  for (std::uint32_t node = head; node != 0; node = word_at(memory, node + mess::kNext)) {
    if (byte_at(memory, node + mess::kStacked) != 0) ++stacked_count;
  }
  // Centres the stack on the messages' own y, 32 apart: three stacked messages get +32, 0 and -32.
  std::int32_t offset = (stacked_count - 1) * 16;

  for (std::uint32_t node = head; node != 0; node = word_at(memory, node + mess::kNext)) {
    const std::uint32_t step = word_at(memory, node + mess::kStep);
    const std::uint32_t timer = half_at(memory, node + mess::kStepTimer);
    const std::uint32_t blink = byte_at(memory, step + mess::kBlink);
    // With a blink of 4 the timer values 0 to 3 are hidden and 4 to 7 shown. A blink of 0 means
    // steady, and testing it first also keeps it from being the divisor.
    if (blink != 0 && (timer / blink) % 2 == 0) continue;  // hidden this frame
    const auto duration = static_cast<std::int32_t>(half_at(memory, step + mess::kDuration));
    // Has to come before the first call of between, which divides by the duration. The throw also
    // leaves the rest of the list undrawn this frame.
    if (duration == 0) {
      bridge.services.assert_failed(kAssertZeroDuration);
      throw MemoryFault("Mess_Display: a message step of zero duration divides by zero in the original");
    }
    const auto t = static_cast<std::int32_t>(timer);
    set_text_justify(byte_at(memory, step + mess::kJustify));

    const std::int32_t size = between(static_cast<std::int32_t>(half_at(memory, step + mess::kScaleFrom)),
                                      static_cast<std::int32_t>(half_at(memory, step + mess::kScaleTo)), t, duration);
    set_half_at(memory, mess::kStepScale, static_cast<std::uint32_t>(size) & 0xFFFF);
    // The font's scale is sixteen times the step's 16-bit size: 256 gives 4096.
    set_word_at(memory, mess::kFont + font::kScale, (static_cast<std::uint32_t>(size) & 0xFFFF) * 16);

    std::uint32_t rgb[3];
    for (std::uint32_t channel = 0; channel < 3; ++channel) {
      rgb[channel] = static_cast<std::uint32_t>(
          between(static_cast<std::int32_t>(byte_at(memory, step + mess::kRgbFrom + channel)),
                  static_cast<std::int32_t>(byte_at(memory, step + mess::kRgbTo + channel)), t, duration));
    }
    set_rgb(rgb[0], rgb[1], rgb[2]);
    // Replaces the faded colour just set, so it must come after it. The first channel runs 0, 12,
    // 24 up to 228 over 20 frames and starts again.
    if (half_at(memory, step + mess::kCycle) != 0) set_rgb(word_at(memory, kFrameClock) % 20 * 12, 100, 100);

    const std::int32_t x = signed_half(memory, node + mess::kX) +
                           between(signed_half(memory, step + mess::kXFrom), signed_half(memory, step + mess::kXTo),
                                   t, duration);
    std::int32_t y = signed_half(memory, node + mess::kY) +
                     between(signed_half(memory, step + mess::kYFrom), signed_half(memory, step + mess::kYTo), t,
                             duration);
    if (byte_at(memory, node + mess::kStacked) != 0) {
      y += offset;  // the newest, at the head, lowest
      offset -= 32;
    }

    const std::uint32_t text = word_at(memory, node + mess::kText);
    const HostOptions::HudMessage* placed = hud_message(text);
    if (placed == nullptr) {
      fonts->draw(mess::kFont, x, y, text, 0);
      continue;
    }
    // Reading the next-primitive word on both sides of the draw brackets the primitives of this
    // one message, so nothing else may draw between the two reads.
    const std::uint32_t before = word_at(memory, kNextPrimitive);
    fonts->draw(mess::kFont, x, y, text, 0);
    const std::uint32_t after = word_at(memory, kNextPrimitive);
    // A draw that did not move the word forward leaves no group.
    if (after > before) {
      HostOptions::HudGroup group;
      group.first = before;
      group.end = after;
      // The anchor is a fraction of a 512 by 240 screen: x = 256 gives 0.5 and y = 60 gives 0.25.
      group.anchor_x = static_cast<float>(placed->x) * (1.0f / 512.0f);
      group.anchor_y = static_cast<float>(placed->y) / 240.0f;
      host_options().hud_groups.push_back(group);
    }
  }
}

}  // namespace plankrun::runtime::frontend
