// The front-end buttons of a frame: the confirm, back, any and start edges of
// both pads, each cleared once it is reported.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using namespace shell;

// These two hold the Start trigger values of the first and second pad from the last poll that read
// Start, with at most one of them non-zero.
constexpr std::uint32_t kFirstPauser = 0x5618D4;
constexpr std::uint32_t kSecondPauser = 0x5618D0;
// While both are non-zero, Start is not read.
constexpr std::uint32_t kStartHoldA = 0x56A900, kStartHoldB = 0x56A8E0;

// The trigger bytes that count as "any" button, first pad then second.
constexpr std::uint32_t kAnyTriggers[] = {
    trigger(kPad1, button::kSquare), trigger(kPad1, button::kCircle), trigger(kPad1, button::kSelect),
    trigger(kPad1, button::kL1),     trigger(kPad1, button::kL2),     trigger(kPad1, button::kR1),
    trigger(kPad1, button::kR2),     trigger(kPad2, button::kSquare), trigger(kPad2, button::kCircle),
    trigger(kPad2, button::kSelect), trigger(kPad2, button::kL1),     trigger(kPad2, button::kL2),
    trigger(kPad2, button::kR1),     trigger(kPad2, button::kR2)};

}  // namespace

// Reads each trigger and then clears it, so a press is reported by one call and a second call in
// the same frame no longer sees it. Callers should poll once and share the result.
FrontScreens::Buttons FrontScreens::poll_buttons() {
  auto& memory = screen.memory;
  auto set = [&](std::uint32_t at) { return global_byte(memory, at) != 0; };
  Buttons out;
  // While Start is held off, its triggers are not cleared and the pauser words keep their values,
  // so the press can still be read later.
  if (global_word(memory, kStartHoldA) == 0 || global_word(memory, kStartHoldB) == 0) {
    const std::uint32_t first = trigger(kPad1, button::kStart), second = trigger(kPad2, button::kStart);
    out.start = set(first) || set(second) ? 1 : 0;
    set_global_word(memory, kFirstPauser, global_byte(memory, first));
    // The first pad has priority: if both press Start together, the second word is set to 0. Both
    // words must be taken before the triggers are cleared below.
    set_global_word(memory, kSecondPauser, global_word(memory, kFirstPauser) == 0 ? global_byte(memory, second) : 0);
    set_global_byte(memory, first, 0);
    set_global_byte(memory, second, 0);
  }
  // Start also counts as confirm, and through it as any.
  out.confirm = set(trigger(kPad1, button::kCross)) || set(trigger(kPad2, button::kCross)) || out.start != 0;
  set_global_byte(memory, trigger(kPad1, button::kCross), 0);
  set_global_byte(memory, trigger(kPad2, button::kCross), 0);
  out.back = set(trigger(kPad1, button::kTriangle)) || set(trigger(kPad2, button::kTriangle));
  set_global_byte(memory, trigger(kPad1, button::kTriangle), 0);
  set_global_byte(memory, trigger(kPad2, button::kTriangle), 0);
  out.any = out.confirm != 0 || out.back != 0;
  // The loop does not stop at the first hit, so all the set triggers are cleared and none carries
  // over.
  for (std::uint32_t at : kAnyTriggers) {
    if (!set(at)) continue;
    set_global_byte(memory, at, 0);
    out.any = 1;
  }
  // Confirm wins over back. The back trigger is already cleared, so that press is dropped, while
  // `any` stays 1.
  if (out.confirm != 0) out.back = 0;
  return out;
}

// Takes four guest addresses and writes each answer there as a full word; the triggers are used up
// as in poll_buttons.
void FrontScreens::poll_buttons_to(std::uint32_t confirm_out, std::uint32_t back_out, std::uint32_t any_out,
                                   std::uint32_t start_out) {
  const Buttons buttons = poll_buttons();
  auto& memory = screen.memory;
  set_global_word(memory, start_out, buttons.start);
  set_global_word(memory, confirm_out, buttons.confirm);
  set_global_word(memory, back_out, buttons.back);
  set_global_word(memory, any_out, buttons.any);
}

}  // namespace plankrun::runtime::frontend
