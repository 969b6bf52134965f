// The shell menu (CMenu): a vertical text menu of up to 15 entries looked up
// by their text, drawn through the on-screen message routines, with a cursor
// that the up and down buttons of either pad move (with hold repeat) and a
// grow and shrink animation of the current line.
#include <algorithm>
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_screens.h"
#include "runtime/frontend/shell/shell_menu_layout.h"
#include "runtime/options/frame_pacing.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace cmenu;

constexpr std::uint32_t kAssertReset = 0x52C674;
constexpr std::uint32_t kAssertNoEntry = 0x52C684;
constexpr std::uint32_t kAssertFull = 0x52C694;
constexpr std::uint32_t kPickByMouse = 0x4DD520;  // MenuRows_PickByMouse
constexpr std::uint32_t kHoldCounter = 0x561C10;  // updates with a direction held, for every menu
constexpr std::uint32_t kAnyLength = 0xFFFFFFFF;
constexpr std::uint32_t kMoveSound = 6;
constexpr std::int32_t kSizeStep = 40;
constexpr std::int32_t kScreenHeight = 240;

// The pulse in cmenu_display adds up to 30 to the red and takes up to 30 from the green: red runs
// from 182 to 212 and green from 132 down to 102. A red above 225 would leave the byte range, and
// a green below 30 would wrap, as the arithmetic is unsigned.
constexpr std::uint8_t kHighlightColour[3] = {0xB6, 0x84, 0x24};
constexpr std::uint8_t kOtherColour[3] = {0x7A, 0x7A, 0x7A};

// Reads a size field as signed, so that a negative size compares below zero in cmenu_display and
// the size steps of cmenu_update compare correctly.
std::int16_t i16_at(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return static_cast<std::int16_t>(half_at(memory, address));
}

}  // namespace

// The index is not checked: 0 lies at offset 24 and 14 at offset 360, the last one that ends
// within the 384-byte object.
std::uint32_t FrontScreens::cmenu_entry(std::uint32_t menu, std::uint32_t index) {
  return menu + kFirstEntry + kEntrySize * index;
}

// Builds the menu in storage the caller supplies. Sizes and colours are given to all 15 entries at
// once, so cmenu_add_entry has only the text, the flags and the gap to fill in.
std::uint32_t FrontScreens::cmenu_new(std::uint32_t menu, std::int32_t x, std::int32_t y, std::uint32_t justify,
                                      std::uint32_t selected_size, std::uint32_t normal_size, std::int32_t spacing) {
  auto& memory = screen.memory;
  set_word_at(memory, menu + kX, static_cast<std::uint32_t>(x));
  set_word_at(memory, menu + kY, static_cast<std::uint32_t>(y));
  set_byte_at(memory, menu + kJustify, justify);
  set_word_at(memory, menu + kSpacing, static_cast<std::uint32_t>(spacing));
  set_word_at(memory, menu, kVtable);
  for (std::uint32_t i = 0; i < kEntries; ++i) {
    const std::uint32_t entry = cmenu_entry(menu, i);
    set_half_at(memory, entry + kSelectedSize, selected_size);
    set_half_at(memory, entry + kNormalSize, normal_size);
    for (std::uint32_t c = 0; c < 3; ++c) {
      set_byte_at(memory, entry + kHighlight + c, kHighlightColour[c]);
      set_byte_at(memory, entry + kColour + c, kOtherColour[c]);
    }
    set_byte_at(memory, entry + kBrightness, 0x80);
  }
  // Must follow the loop: it copies each entry's selected or normal size into the drawn and target
  // sizes.
  cmenu_set_line(menu, 0);
  return menu;
}

// Bit 0 of the flags says that the storage is to be released as well. The returned address then
// only identifies the object and must not be read through.
std::uint32_t FrontScreens::cmenu_destruct(std::uint32_t menu, std::uint32_t flags) {
  cmenu_delete(menu);
  if ((flags & 1) != 0) screen.operator_delete(menu);
  return menu;
}

void FrontScreens::cmenu_delete(std::uint32_t menu) { set_word_at(screen.memory, menu, shell::kRootVtable); }

// Places the first line so that the shown entries lie evenly about the middle of the 240-line
// screen. Four shown entries 22 apart without gaps give (240 - 66) / 2 = 87, so the lines fall at
// 87, 109, 131 and 153. The result is stored, so a later change of the shown entries or gaps needs
// another call.
void FrontScreens::cmenu_centre_y(std::uint32_t menu) {
  auto& memory = screen.memory;
  std::int32_t shown = 0;
  std::int32_t gaps = 0;
  const std::uint32_t count = byte_at(memory, menu + kCount);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t entry = cmenu_entry(menu, i);
    if (byte_at(memory, entry + kShown) == 0) continue;
    ++shown;
    gaps += static_cast<std::int32_t>(byte_at(memory, entry + kGap));
  }
  const std::int32_t spacing = int_at(memory, menu + kSpacing);
  const std::int32_t y = (kScreenHeight + (1 - shown) * spacing - gaps) / 2;
  set_word_at(memory, menu + kY, static_cast<std::uint32_t>(y));
}

// Makes a line current at once: the drawn and target sizes are set alike, which leaves
// cmenu_update nothing to animate. cmenu_step_line changes only the targets and so gives the
// gradual change.
void FrontScreens::cmenu_set_line(std::uint32_t menu, std::uint32_t line) {
  auto& memory = screen.memory;
  set_byte_at(memory, menu + kLine, line);
  for (std::uint32_t i = 0; i < kEntries; ++i) {
    const std::uint32_t entry = cmenu_entry(menu, i);
    const std::uint32_t size = half_at(memory, entry + (i == line ? kSelectedSize : kNormalSize));
    set_half_at(memory, entry + kTextSize, size);
    set_half_at(memory, entry + kTargetSize, size);
  }
}

void FrontScreens::cmenu_reset(std::uint32_t menu) {
  screen.services.assert_failed(kAssertReset);
  cmenu_set_line(menu, 0);
}

// The first match wins, and hidden or disabled entries are found too. A miss reports the assertion
// and yields 0, which is also the first entry's index, so callers that go on to write a flag would
// write it to that entry. Ask only for texts that have been added.
std::uint32_t FrontScreens::cmenu_find_entry(std::uint32_t menu, std::uint32_t name) {
  const std::uint32_t count = byte_at(screen.memory, menu + kCount);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (names_equal(word_at(screen.memory, cmenu_entry(menu, i) + kText), name, kAnyLength)) return i;
  }
  screen.services.assert_failed(kAssertNoEntry);
  return 0;
}

// Appends an entry that is shown, enabled and without a gap. Only the address of the text is kept:
// the text must outlive the menu, and rewriting it in place changes both what is drawn and what a
// lookup matches.
void FrontScreens::cmenu_add_entry(std::uint32_t menu, std::uint32_t text) {
  auto& memory = screen.memory;
  const std::uint32_t count = byte_at(memory, menu + kCount);
  if (count >= kEntries) {
    screen.services.assert_failed(kAssertFull);
    return;  // a further entry would lie past the end of the object
  }
  const std::uint32_t entry = cmenu_entry(menu, count);
  set_word_at(memory, entry + kText, text);
  set_byte_at(memory, entry + kShown, 1);
  set_byte_at(memory, entry + kEnabled, 1);
  set_byte_at(memory, entry + kGap, 0);
  set_byte_at(memory, menu + kCount, count + 1);
}

void FrontScreens::cmenu_entry_on(std::uint32_t menu, std::uint32_t name) {
  set_byte_at(screen.memory, cmenu_entry(menu, cmenu_find_entry(menu, name)) + kShown, 1);
}

// Hiding leaves the entry in its place, so the indices of the others hold. If it is the current
// line, the next cmenu_update moves the cursor on.
void FrontScreens::cmenu_entry_off(std::uint32_t menu, std::uint32_t name) {
  set_byte_at(screen.memory, cmenu_entry(menu, cmenu_find_entry(menu, name)) + kShown, 0);
}

bool FrontScreens::cmenu_is_entry_on(std::uint32_t menu, std::uint32_t name) {
  return byte_at(screen.memory, cmenu_entry(menu, cmenu_find_entry(menu, name)) + kShown) == 1;
}

void FrontScreens::cmenu_enable(std::uint32_t menu, std::uint32_t name) {
  set_byte_at(screen.memory, cmenu_entry(menu, cmenu_find_entry(menu, name)) + kEnabled, 1);
}

// A disabled entry is still drawn, at half brightness unless it is current, and cmenu_step_line
// passes over it.
void FrontScreens::cmenu_disable(std::uint32_t menu, std::uint32_t name) {
  set_byte_at(screen.memory, cmenu_entry(menu, cmenu_find_entry(menu, name)) + kEnabled, 0);
}

bool FrontScreens::cmenu_is_shown(std::uint32_t menu, std::uint32_t name) {
  return byte_at(screen.memory, cmenu_entry(menu, cmenu_find_entry(menu, name)) + kShown) != 0;
}

// The gap is extra space above the entry, on top of the menu's spacing. It is stored in one byte.
void FrontScreens::cmenu_set_height(std::uint32_t menu, std::uint32_t name, std::uint32_t gap) {
  set_byte_at(screen.memory, cmenu_entry(menu, cmenu_find_entry(menu, name)) + kGap, gap);
}

bool FrontScreens::cmenu_choice_is(std::uint32_t menu, std::uint32_t name) {
  const std::uint32_t line = byte_at(screen.memory, menu + kLine);
  return names_equal(word_at(screen.memory, cmenu_entry(menu, line) + kText), name, kAnyLength);
}

// Walks the shown entries from the menu's top, adding each gap before the comparison and the
// spacing after it. With the top at 87 and a spacing of 22, the third shown entry without gaps is
// at 131. A hidden or unknown name runs through the whole list and gives the position just below
// the last shown entry.
void FrontScreens::cmenu_position_of(std::uint32_t menu, std::uint32_t name, std::uint32_t x_out,
                                     std::uint32_t y_out) {
  auto& memory = screen.memory;
  set_word_at(memory, x_out, word_at(memory, menu + kX));
  std::uint32_t y = word_at(memory, menu + kY);
  set_word_at(memory, y_out, y);
  const std::uint32_t spacing = word_at(memory, menu + kSpacing);
  const std::uint32_t count = byte_at(memory, menu + kCount);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t entry = cmenu_entry(menu, i);
    if (byte_at(memory, entry + kShown) == 0) continue;
    y += byte_at(memory, entry + kGap);
    if (names_equal(word_at(memory, entry + kText), name, kAnyLength)) break;
    y += spacing;
  }
  set_word_at(memory, y_out, y);
}

void FrontScreens::cmenu_display(std::uint32_t menu) {
  auto& memory = screen.memory;
  mess_justify(byte_at(memory, menu + kJustify));
  std::int32_t y = int_at(memory, menu + kY);
  const std::int32_t x = int_at(memory, menu + kX);
  const std::int32_t spacing = int_at(memory, menu + kSpacing);
  const std::uint32_t count = byte_at(memory, menu + kCount);
  const std::uint32_t line = byte_at(memory, menu + kLine);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t entry = cmenu_entry(menu, i);
    y += static_cast<std::int32_t>(byte_at(memory, entry + kGap));  // hidden entries too
    if (byte_at(memory, entry + kShown) == 0) continue;
    const std::int16_t size = i16_at(memory, entry + kTextSize);
    // A line with no size is not drawn but keeps its place, so the lines below do not jump.
    if (size <= 0) {
      y += spacing;
      continue;
    }
    mess_scale(static_cast<std::uint32_t>(static_cast<std::int32_t>(size)));
    if (i == line) {
      // A triangle pulse 0, 2, ... 30, 28, ... 2 over 30 ticks.
      const std::uint32_t p = (2 * global_word(memory, kTickCounter)) % 60;
      // Tick 10 gives p = 20 and a pulse of 20; tick 20 gives p = 40 and a pulse of 60 - 40 = 20
      // on the way down.
      const std::uint32_t pulse = p < 31 ? p : 60 - p;
      mess_rgb(byte_at(memory, entry + kHighlight) + pulse, byte_at(memory, entry + kHighlight + 1) - pulse,
               byte_at(memory, entry + kHighlight + 2));
      set_byte_at(memory, entry + kBrightness, 0);
    } else {
      // 0x80 leaves the colour as it is, since b / 128 is then 1; 0x40 halves it, so a component
      // of 122 becomes 61.
      const std::uint32_t b = byte_at(memory, entry + kEnabled) != 0 ? 0x80 : 0x40;
      set_byte_at(memory, entry + kBrightness, b);
      mess_rgb(byte_at(memory, entry + kColour) * b / 128, byte_at(memory, entry + kColour + 1) * b / 128,
               byte_at(memory, entry + kColour + 2) * b / 128);
      set_byte_at(memory, entry + kBrightness, std::min<std::uint32_t>(b + 60, 128));
    }
    // A line drawn larger than its normal size gets sort mode 0, the others 1. The test uses the
    // size and not the cursor, so a line that is still shrinking keeps mode 0 until it is back to
    // normal.
    mess_sort_mode(size <= i16_at(memory, entry + kNormalSize) ? 1 : 0);
    mess_text(x, y, word_at(memory, entry + kText));
    y += spacing;
  }
}

// Moves the cursor to the nearest shown and enabled entry in the given direction, wrapping at both
// ends. Only target sizes change here; cmenu_update brings the drawn sizes after them.
void FrontScreens::cmenu_step_line(std::uint32_t menu, int direction) {
  auto& memory = screen.memory;
  const std::uint32_t count = byte_at(memory, menu + kCount);
  const std::uint32_t start = byte_at(memory, menu + kLine);
  set_half_at(memory, cmenu_entry(menu, start) + kTargetSize, half_at(memory, cmenu_entry(menu, start) + kNormalSize));
  // One pass over the entries at most: with no shown and enabled entry the
  // line stays where it was.
  std::uint32_t line = start;
  bool found = false;
  for (std::uint32_t n = 0; n < count && !found; ++n) {
    if (direction < 0) {
      line = line == 0 ? count - 1 : line - 1;
    } else {
      // With four entries, a step down from 3 wraps to 0. The pass may come back to the starting
      // entry, which counts as found when it is the only one that can be chosen, and the move
      // sound is then played too.
      line = line + 1 >= count ? 0 : line + 1;
    }
    const std::uint32_t entry = cmenu_entry(menu, line & 0xFF);
    found = byte_at(memory, entry + kShown) != 0 && byte_at(memory, entry + kEnabled) != 0;
  }
  if (!found) line = start;
  set_byte_at(memory, menu + kLine, line);
  const std::uint32_t entry = cmenu_entry(menu, line & 0xFF);
  // Also needed when nothing was found, because the starting line's target was lowered to its
  // normal size above.
  set_half_at(memory, entry + kTargetSize, half_at(memory, entry + kSelectedSize));
  if (found) play(kMoveSound, 0x2000);
}

void FrontScreens::cmenu_update(std::uint32_t menu) {
  auto& memory = screen.memory;
  // Runs before the count and the current line are read, so the steps below work with whatever the
  // routine leaves in the menu.
  screen.engine(kPickByMouse, screen.services.host != nullptr ? std::vector<std::uint32_t>{menu}
                                                              : std::vector<std::uint32_t>{});
  const std::uint32_t count = byte_at(memory, menu + kCount);

  // A hidden current line moves on to the next shown entry, one pass at most.
  for (std::uint32_t n = 0; n < count; ++n) {
    const std::uint32_t line = byte_at(memory, menu + kLine);
    const std::uint32_t entry = cmenu_entry(menu, line);
    // Only the shown flag counts here: the cursor may come to rest on a disabled entry, which
    // cmenu_step_line would skip.
    if (byte_at(memory, entry + kShown) != 0) break;
    // The line being left is not seen, so it drops to its normal size without animation.
    const std::uint32_t normal = half_at(memory, entry + kNormalSize);
    set_half_at(memory, entry + kTextSize, normal);
    set_half_at(memory, entry + kTargetSize, normal);
    const std::uint32_t next = line + 1 >= count ? 0 : line + 1;
    set_byte_at(memory, menu + kLine, next);
    const std::uint32_t now = cmenu_entry(menu, next);
    set_half_at(memory, now + kTargetSize, half_at(memory, now + kSelectedSize));
    // The new line starts from its normal size and grows toward its selected size in the loop at
    // the end.
    set_half_at(memory, now + kTextSize, half_at(memory, now + kNormalSize));
  }

  using shell::button::kDown;
  using shell::button::kUp;
  const bool up = global_byte(memory, shell::held(shell::kPad1, kUp)) != 0 ||
                  global_byte(memory, shell::held(shell::kPad2, kUp)) != 0;
  const bool down = global_byte(memory, shell::held(shell::kPad1, kDown)) != 0 ||
                    global_byte(memory, shell::held(shell::kPad2, kDown)) != 0;
  bool fired = false;
  if (!up && !down) {
    // Releasing both directions restarts the count, so the next press is counted from zero.
    set_global_word(memory, kHoldCounter, 0);
  } else {
    std::uint32_t hold = global_word(memory, kHoldCounter);
    fired = framepacing::count_hold_step(framepacing::menu_hold_clock(), hold, global_word(memory, kTickCounter));
    set_global_word(memory, kHoldCounter, hold);
  }
  if (fired) {
    // With both directions held, the step up is followed by the step down.
    if (up) cmenu_step_line(menu, -1);
    if (down) cmenu_step_line(menu, +1);
  }

  // Every entry's size moves 40 toward its target.
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t entry = cmenu_entry(menu, i);
    std::int32_t size = i16_at(memory, entry + kTextSize);
    const std::int32_t target = i16_at(memory, entry + kTargetSize);
    // The clamp stops the size exactly on its target: from 256 to 335 it goes 296, 335, and back
    // 295, 256. After a growing step the size is at most the target, so the shrinking step cannot
    // undo it.
    if (size < target) size = std::min(size + kSizeStep, target);
    if (size > target) size = std::max(size - kSizeStep, target);
    set_half_at(memory, entry + kTextSize, static_cast<std::uint32_t>(size));
  }
}

}  // namespace plankrun::runtime::frontend
