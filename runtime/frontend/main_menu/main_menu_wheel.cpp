// The main menu wheel: one circular picture whose seven sectors are the menu
// entries. Left and Right turn it by an entry with an eased rotation, the
// sector nearest the current angle is lit by re-tinting the palette, sector
// 0 is dimmed while fewer than two pads are present, and a cheat entered
// with L1 held spins it half a turn.
#include <cstdint>
#include <cstdlib>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/main_menu/main_menu.h"
#include "runtime/frontend/main_menu/main_menu_layout.h"
#include "runtime/pcplatform/menu_mouse_globals.h"

namespace plankrun::runtime::frontend {

namespace {

// The guest text up to its NUL or the limit, whichever comes first.
using pcplatform::menumouse::text_up_to;

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace mainmenu;

constexpr std::uint32_t kWheelPicture = 0x5345CC;
constexpr std::uint32_t kTopPicture = 0x5345BC;
constexpr std::uint32_t kSavedEntry = 0x533E98;
constexpr std::uint32_t kCheatHash1 = 0x56C574, kCheatHash2 = 0x56C578;

constexpr std::uint32_t kSpriteRecordSize = 96;
constexpr std::uint32_t kSpriteAnchorX = 10, kSpriteAnchorY = 11;  // bytes of the sprite record
// 512 bytes hold 256 two-byte colours. The sector groups start at colour 200 and take eight
// colours each, so seven groups run from 200 to 255 and end exactly with the palette; another
// group would run past both palette buffers.
constexpr std::uint32_t kPaletteBytes = 512;
constexpr std::uint32_t kSectorFirstColour = 200;
constexpr std::uint32_t kSectorColours = 8;

// Angles count 4096 units to the full circle. wheel_update keeps the stored angle from 0 to 4095,
// while the target may lie outside that range to force a direction.
constexpr std::int32_t kTurn = 4096;
constexpr std::int32_t kHalfTurn = 2048;
constexpr std::uint32_t kTurnSound = 233;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

std::int32_t entry_angle(const flat_memory::RetailMemory& memory, std::int32_t entry) {
  return global_int(memory, kEntryTable + kEntrySize * word(entry));
}

// One frame of the rotation: 128 past a distance of 600, 64 past 64, then
// the rest at once.
std::int32_t eased_angle(std::int32_t current, std::int32_t target) {
  // A distance of 585 shrinks by 64 for nine frames to 9, and the tenth frame lands on the target.
  // A step is always shorter than the distance left, so the angle never overshoots and swings
  // back.
  const std::int32_t distance = wrap_sub(target, current);
  if (distance <= -601) return wrap_sub(current, 128);
  if (distance >= 601) return wrap_add(current, 128);
  if (distance <= -65) return wrap_sub(current, 64);
  if (distance >= 65) return wrap_add(current, 64);
  return target;
}

// A colour word lit: red and the flag bit kept, blue full, green doubled up to full.
std::uint32_t lit(std::uint32_t colour) {
  // Shifting by 4 instead of 5 extracts green already doubled. For 0x8210 red is 16, green 16 and
  // blue 0: green doubles to 32, is capped at 31, and the result is 0xFFF0.
  std::uint32_t green = (colour >> 4) & 0x3E;
  if (green >= 31) green = 31;
  return (colour & 0x801F) | (green << 5) | (31u << 10);
}

// A colour word at half brightness, the flag bit kept.
std::uint32_t dimmed(std::uint32_t colour) { return (colour & 0x8000) | ((colour >> 1) & 0x3DEF); }

}  // namespace

// Builds the base window first and then puts the wheel's own vtable over it. The count, lit entry
// and dimmed flag must be stored before wheel_tint reads them, and the sprite must exist before
// its palette is fetched.
std::uint32_t MainMenu::wheel_construct(std::uint32_t wheel, std::int32_t x, std::int32_t y, std::int32_t start_x,
                                        std::int32_t start_y) {
  auto& memory = screen.memory;
  auto& services = screen.services;
  screen.windows->window_construct(wheel, x, y, start_x, start_y);
  set_word_at(memory, wheel, kWheelVtable);

  const std::uint32_t block = screen.operator_new(kSpriteRecordSize);
  std::uint32_t sprite = 0;
  if (block != 0) {
    services.note("sprite_construct_b", {block, kWheelPicture, 1, 0, 0}, text_up_to(memory, kWheelPicture, 256));
    sprite = services.value("sprite_construct_b", 0);
  }
  set_word_at(memory, wheel + kWheelSprite, sprite);
  services.note("sprite_init", {sprite}, {});
  // A failed allocation leaves no sprite record to mark.
  if (sprite != 0) {
    set_byte_at(memory, sprite + kSpriteAnchorX, 1);
    set_byte_at(memory, sprite + kSpriteAnchorY, 1);
  }

  const std::uint32_t top = screen.operator_new(element::kSpriteSize);
  if (top != 0) screen.windows->sprite_construct(top, kTopPicture, 1, -81, 0, 0, 1, 1);
  screen.windows->window_add(wheel, top);

  set_word_at(memory, wheel + kWheelCount, kEntryCount);
  // The byte was left by wheel_destroy, so the menu reopens on the entry last selected. It indexes
  // the entry table directly here, so whatever writes it must keep it below kEntryCount.
  const std::int32_t saved = static_cast<std::int32_t>(global_byte(memory, kSavedEntry));
  set_word_at(memory, wheel + kWheelSelected, word(saved));
  set_word_at(memory, wheel + kWheelLit, word(saved));
  const std::int32_t angle = entry_angle(memory, saved);
  // Target and angle start equal, so the wheel opens at rest on the saved entry.
  set_word_at(memory, wheel + kWheelTarget, word(angle));
  set_word_at(memory, wheel + kWheelAngle, word(angle));
  // The first tint is made undimmed. The first wheel_update compares this flag with the pads and
  // tints again if one is absent.
  set_byte_at(memory, wheel + kWheelDimmed, 0);
  wheel_palette_alloc(wheel);
  wheel_tint(wheel);
  return wheel;
}

// Makes two buffers: the source keeps the picture's own colours unchanged, and the working one is
// filled by wheel_tint. The copy has to be taken before the first tint hands the sprite a changed
// palette.
void MainMenu::wheel_palette_alloc(std::uint32_t wheel) {
  auto& memory = screen.memory;
  auto& services = screen.services;
  for (const std::uint32_t field : {kWheelSource, kWheelWorking}) {
    services.note("alloc", {kPaletteBytes, 1, 1, 0}, {});
    set_word_at(memory, wheel + field, services.value("alloc", 0));
  }
  services.note("sprite_get_palette", {word_at(memory, wheel + kWheelSprite)}, {});
  const std::uint32_t palette = services.value("sprite_get_palette", 0);
  memory.copy(word_at(memory, wheel + kWheelSource), palette, kPaletteBytes);
}

void MainMenu::wheel_tint(std::uint32_t wheel) {
  auto& memory = screen.memory;
  auto& services = screen.services;
  const std::uint32_t working = word_at(memory, wheel + kWheelWorking);
  // Every tint starts from the untouched source colours. Tinting the previous result instead would
  // brighten or darken a sector further on each call.
  services.note("mem_copy", {working, word_at(memory, wheel + kWheelSource), kPaletteBytes}, {});
  const std::int32_t lit_entry = int_at(memory, wheel + kWheelLit);
  const bool dim = byte_at(memory, wheel + kWheelDimmed) != 0;
  const auto recolour = [&](std::int32_t group, std::uint32_t (*change)(std::uint32_t)) {
    // Colours are two bytes wide, so group 6 starts at byte 2 * (200 + 48) = 496 and fills the
    // last 16 bytes of the palette.
    const std::uint32_t first = working + 2 * (kSectorFirstColour + kSectorColours * word(group));
    for (std::uint32_t i = 0; i < kSectorColours; ++i) {
      set_half_at(memory, first + 2 * i, change(half_at(memory, first + 2 * i)));
    }
  };
  // Entry 0 is not lit while it is dimmed; it only gets the darker colours below. Any other lit
  // entry is tinted whatever the pads are.
  if (lit_entry != 0 || !dim) {
    // The sectors run the other way round the picture: entry 1 is group 6.
    const std::int32_t count = int_at(memory, wheel + kWheelCount);
    // The remainder folds entry 0 back to group 0: with a count of 7, 7 - 0 gives 7 and then 0,
    // while entry 3 gives group 4.
    const std::int32_t group = wrap_sub(count, lit_entry) % static_cast<std::int32_t>(kEntryCount);
    recolour(group, &lit);
  }
  if (dim) recolour(0, &dimmed);
  services.note("sprite_set_palette", {word_at(memory, wheel + kWheelSprite), working}, {});
}

void MainMenu::wheel_update(std::uint32_t wheel) {
  auto& memory = screen.memory;
  screen.windows->virtual_call("element_hook", element::kSlotHook, wheel);

  if (global_byte(memory, kL1Held1) != 0) {
    screen.services.note("pad_present", {0}, {});
    if (screen.services.value("pad_present", 0) != 0) {
      // Rewritten on every frame of the hold, so the wheel stays about half a turn from its
      // target. With a target of 0 the angle becomes -2048, eases to -1920 and is stored as 2176
      // with the target at 4096. Once L1 is released the ordinary easing brings it home.
      set_word_at(memory, wheel + kWheelAngle, word(wrap_sub(int_at(memory, wheel + kWheelTarget), kHalfTurn)));
    }
    // Must come before the turn calls below, which read the trigger bytes.
    clear_pad_triggers(screen);
  } else {
    // Without L1 both hash words return to zero, so nothing gathered in one hold carries over to
    // the next.
    set_global_word(memory, kCheatHash1, 0);
    set_global_word(memory, kCheatHash2, 0);
  }

  const std::int32_t count = int_at(memory, wheel + kWheelCount);
  // Handles one direction for both pads. Both trigger bytes are cleared together, so a press
  // counts once and simultaneous presses on two pads still move one entry. The selection wraps:
  // with seven entries, 6 plus 1 becomes 0, and 0 minus 1 becomes 6.
  const auto turn = [&](std::uint32_t first, std::uint32_t second, std::int32_t step) {
    if (global_byte(memory, first) == 0 && global_byte(memory, second) == 0) return;
    screen.sfx(kTurnSound);
    set_global_byte(memory, first, 0);
    set_global_byte(memory, second, 0);
    std::int32_t selected = wrap_add(int_at(memory, wheel + kWheelSelected), step);
    if (selected >= count) selected = 0;
    if (selected < 0) selected = wrap_sub(count, 1);
    set_word_at(memory, wheel + kWheelSelected, word(selected));
    std::int32_t target = entry_angle(memory, selected);
    // Measured from the angle shown now, not from the old target, so a press during a rotation
    // still goes the right way. Left from 1000 to an entry at 1585 gives 585 ahead, so the target
    // becomes -2511 and the wheel turns downward.
    const std::int32_t ahead = wrap_sub(target, int_at(memory, wheel + kWheelAngle));
    // Left turns toward smaller angles, Right toward larger ones.
    if (step > 0 && ahead >= 1) target = wrap_sub(target, kTurn);
    if (step < 0 && ahead < 0) target = wrap_add(target, kTurn);
    set_word_at(memory, wheel + kWheelTarget, word(target));
  };
  turn(kLeft1, kLeft2, 1);
  turn(kRight1, kRight2, -1);

  std::int32_t target = int_at(memory, wheel + kWheelTarget);
  std::int32_t angle = eased_angle(int_at(memory, wheel + kWheelAngle), target);
  // Angle and target move by the same full turn, which keeps the distance between them. Angle 40
  // with target -500 eases to -24 and is stored as 4072 with target 3596: 476 remain either way.
  if (angle >= kTurn) {
    angle -= kTurn;
    target = wrap_sub(target, kTurn);
  }
  if (angle < 0) {
    angle = wrap_add(angle, kTurn);
    target = wrap_add(target, kTurn);
  }
  set_word_at(memory, wheel + kWheelAngle, word(angle));
  set_word_at(memory, wheel + kWheelTarget, word(target));

  // The nearest entry by plain distance (no wrap-around); ties keep the lower.
  std::int32_t nearest = 0;
  std::int64_t best = 10000;
  // The second bound keeps the table read inside its entries even if the stored count is larger.
  for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(kEntryCount); ++i) {
    const std::int64_t distance = std::llabs(std::int64_t{entry_angle(memory, i)} - angle);
    if (distance < best) {
      nearest = i;
      best = distance;
    }
  }
  const bool dim = global_word(memory, kPad1Present) == 0 || global_word(memory, kPad2Present) == 0;
  // The lit entry follows the turning angle, not the selection, so the light passes over the
  // sectors on the way. Tinting only on a change spares the palette copy and upload on the other
  // frames.
  if (nearest != int_at(memory, wheel + kWheelLit) || dim != (byte_at(memory, wheel + kWheelDimmed) != 0)) {
    set_word_at(memory, wheel + kWheelLit, word(nearest));
    set_byte_at(memory, wheel + kWheelDimmed, dim ? 1 : 0);
    wheel_tint(wheel);
  }
  screen.windows->window_update(wheel);
}

void MainMenu::wheel_draw(std::uint32_t wheel, std::int32_t x_offset, std::int32_t y_offset) {
  auto& memory = screen.memory;
  screen.windows->window_draw(wheel, x_offset, y_offset);
  screen.services.note("sprite_draw",
                       {word_at(memory, wheel + kWheelSprite),
                        word(wrap_add(x_offset, int_at(memory, wheel + element::kCurrentX))),
                        word(wrap_add(y_offset, int_at(memory, wheel + element::kCurrentY))),
                        word_at(memory, wheel + kWheelAngle)},
                       {});
}

void MainMenu::wheel_destroy(std::uint32_t wheel) {
  auto& memory = screen.memory;
  set_word_at(memory, wheel, kWheelVtable);
  screen.services.note("mem_delete", {word_at(memory, wheel + kWheelSource)}, {});
  screen.services.note("mem_delete", {word_at(memory, wheel + kWheelWorking)}, {});
  // Has to be read before window_destroy ends the window's life; wheel_construct picks the byte up
  // again on the next visit.
  set_global_byte(memory, kSavedEntry, word_at(memory, wheel + kWheelSelected) & 0xFF);
  const std::uint32_t sprite = word_at(memory, wheel + kWheelSprite);
  if (sprite != 0) screen.services.note("virtual_delete", {sprite, 1}, {});
  screen.windows->window_destroy(wheel);
}

// Bit 0 of the flags decides whether the block is freed as well. The address returned is then only
// a value and must not be read through.
std::uint32_t MainMenu::wheel_delete(std::uint32_t wheel, std::uint32_t flags) {
  wheel_destroy(wheel);
  if ((flags & 1) != 0) screen.operator_delete(wheel);
  return wheel;
}

}  // namespace plankrun::runtime::frontend
