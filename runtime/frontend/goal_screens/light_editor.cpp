// The light editor: a tuning window over a front-end light record. Its 14
// values are retail globals kept in 0..8192, shown as the rows of a scroll
// list; the second pad's left and right step the highlighted value by 64 and
// every draw writes the values back into the light.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/goal_screens/goal_screens.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::short_at;
using core::views::word_at;

constexpr std::uint32_t kVtable = 0x518B78;
// The 96 slots take 384 bytes from 176 and end at 560, where kProperties starts; kValueCount of
// them are used and the rest stay 0.
constexpr std::uint32_t kList = 172, kSlots = 176, kSlotCount = 96, kProperties = 560, kLight = 564;
constexpr std::uint32_t kListSize = 848, kPropertiesSize = 380, kRowSize = 256;
constexpr std::uint32_t kCosQ12 = 0x4F3980, kSinQ12 = 0x4F39B0;

constexpr std::uint32_t kValueCount = 14;
constexpr std::uint32_t kValues = 0x56201C;
constexpr std::uint32_t kLastName = 0x52E074;  // row i's label is 8 * i before it
constexpr std::uint32_t kLogFormat = 0x52E07C, kValueFormat = 0x525764;
constexpr std::int32_t kStep = 64, kLimit = 8192;
constexpr std::uint32_t kAngle = 12, kSecondAngle = 13;

// The second pad's left and right records: held +0, trigger +1; record 15's trigger logs.
constexpr std::uint32_t kLeftHeld = 0x56B1E4, kRightHeld = 0x56B1F4, kLogTrigger = 0x56B255;

// Light record fields per value: words 0..2 at +40/+44/+48, then the matrix
// columns (second, third, first) as 16-bit entries of rows 6 bytes apart.
constexpr std::uint32_t kWordFields[] = {40, 44, 48};
// Value i belongs to entry i - 3, so values 3 to 5 are the second column, 6 to 8 the third and 9
// to 11 the first: value 6 goes to +24 and value 9 to +20.
constexpr std::uint32_t kHalfFields[] = {22, 28, 34, 24, 30, 36, 20, 26, 32};  // words 3..11
constexpr std::uint32_t kDirection = 12;                                       // +12 sine, +14 0, +16 cosine

constexpr std::uint32_t kListLayout = 2, kListDraw = 3, kListFollow = 4, kListNavigate = 5, kListAdd = 6;

std::uint32_t value_word(std::uint32_t i) { return kValues + 4 * i; }

}  // namespace

// Builds the window, its list, one properties object shared by the 14 rows, and the rows, then
// fills the value globals from the light. Being globals, the values would be shared by a second
// editor open at the same time.
std::uint32_t GoalScreens::light_editor_construct(std::uint32_t w, std::uint32_t light, std::uint32_t font,
                                                  std::uint32_t x, std::uint32_t y) {
  auto& memory = screen.memory;
  auto& menus = *screen.menus;
  screen.windows->window_construct(w, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), -1, -1);
  set_word_at(memory, w, kVtable);

  const std::uint32_t list_block = screen.operator_new(kListSize);
  const std::uint32_t list = list_block == 0 ? 0 : menus.scroll_construct(list_block, 39, 140, 256, 50, 1, 3, 2, 1);
  set_word_at(memory, w + kList, list);

  const std::uint32_t properties_block = screen.operator_new(kPropertiesSize);
  const std::uint32_t properties = properties_block == 0 ? 0 : menus.properties_construct(properties_block);
  set_word_at(memory, w + kProperties, properties);
  if (properties != 0) {
    menus.copy_font_fields(properties + 4, font);
    for (std::uint32_t field : {24u, 28u, 32u}) set_word_at(memory, properties + field, 128);
    set_word_at(memory, properties + 52, 4096);
    set_word_at(memory, properties + 336, 5120);
    set_word_at(memory, properties + 340, 4096);
  }

  // Zeroed over the full table because the add loop below and light_editor_destroy walk all 96
  // slots and tell an empty one by 0.
  for (std::uint32_t i = 0; i < kSlotCount; ++i) set_word_at(memory, w + kSlots + 4 * i, 0);
  for (std::uint32_t i = 0; i < kValueCount; ++i) {
    const std::uint32_t block = screen.operator_new(kRowSize);
    const std::uint32_t row = block == 0 ? 0 : menus.row_construct(block, i, kLastName - 8 * i, properties, 2, 0, 0);
    set_word_at(memory, w + kSlots + 4 * i, row);
  }
  if (list != 0) {
    for (std::uint32_t i = 0; i < kSlotCount; ++i) {
      const std::uint32_t row = word_at(memory, w + kSlots + 4 * i);
      if (row != 0) menus.vcall_list("list_v6", list, kListAdd, {row});
    }
    // Laid out after the last row has been added, so the layout covers them together.
    menus.vcall_list("list_v2", list, kListLayout);
  }

  set_word_at(memory, w + kLight, light);
  for (std::uint32_t i = 0; i < 3; ++i) set_word_at(memory, value_word(i), word_at(memory, light + kWordFields[i]));
  for (std::uint32_t i = 3; i < 12; ++i) {
    const std::uint32_t field = light + kHalfFields[i - 3];
    // The third column takes the editor's values; the others give theirs.
    if (i >= 6 && i <= 8) set_half_at(memory, field, word_at(memory, value_word(i)) & 0xFFFFu);
    // Read back as a signed 16-bit number, so 0xF000 in the light becomes -4096 in the value. For
    // values 6 to 8 this reads what was just stored.
    set_word_at(memory, value_word(i), static_cast<std::uint32_t>(short_at(memory, field)));
  }
  set_word_at(memory, value_word(kAngle), 0);
  set_word_at(memory, value_word(kSecondAngle), 0);
  return w;
}

// Input changes the value globals first; the row texts and the light are then refreshed from them,
// so both carry a step made in this same call.
void GoalScreens::light_editor_draw(std::uint32_t w, std::uint32_t x, std::uint32_t y) {
  auto& memory = screen.memory;
  auto& menus = *screen.menus;
  const std::uint32_t list = word_at(memory, w + kList);
  const std::uint32_t properties = word_at(memory, w + kProperties);

  // The held bytes are tested, not the triggers, so the value moves on each draw while the button
  // is down; going from 0 to 8192 takes 128 draws. With both held, left wins.
  const bool down = byte_at(memory, kLeftHeld) != 0;
  if (list != 0 && (down || byte_at(memory, kRightHeld) != 0)) {
    const std::uint32_t id = menus.list_highlighted_id(list);
    // The id is unsigned, so a -1 would fail this test too, and no word outside the 14 values is
    // touched.
    if (id < kValueCount) {
      std::int32_t value = int_at(memory, value_word(id)) + (down ? -kStep : kStep);
      // Clamped after the step: 32 - 64 gives 0, not -32. A negative value taken from the light
      // goes to 0 at its first step, as -4096 + 64 does.
      value = value < 0 ? 0 : value > kLimit ? kLimit : value;
      set_word_at(memory, value_word(id), static_cast<std::uint32_t>(value));
    }
  }

  if (byte_at(memory, kLogTrigger) != 0) {
    // Cleared so that one trigger gives one round of log lines.
    set_byte_at(memory, kLogTrigger, 0);
    for (std::uint32_t angle : {kAngle, kSecondAngle}) {
      screen.engine(kCosQ12, {word_at(memory, value_word(angle))});
      screen.engine(kSinQ12, {word_at(memory, value_word(angle))});
      screen.services.note("printf_log", {kLogFormat}, {});
    }
  }

  if (list != 0) menus.vcall_list("list_v3", list, kListDraw);
  screen.services.note("pad_edges", {1, 0, 6}, {});
  const std::uint32_t direction = screen.services.value("pad_edges", -1);
  if (list != 0) {
    // The step above used the highlight as it stood before this navigation, so a move made now
    // counts from the next draw on.
    menus.vcall_list("list_v5", list, kListNavigate, {direction});
    menus.vcall_list("list_v4", list, kListFollow);
  }
  set_byte_at(memory, kLeftHeld + 1, 0);
  set_byte_at(memory, kRightHeld + 1, 0);

  const std::string format = memory.cstring(kValueFormat, 64);
  for (std::uint32_t i = 0; i < kValueCount; ++i) {
    const std::uint32_t row = word_at(memory, w + kSlots + 4 * i);
    const std::uint32_t text = screen.scratch_line(retail_format(format, {}, {int_at(memory, value_word(i))}));
    if (row != 0) menus.row_set_column(row, text, 1, 100, properties);
  }

  const std::uint32_t light = word_at(memory, w + kLight);
  for (std::uint32_t i = 0; i < 3; ++i) set_word_at(memory, light + kWordFields[i], word_at(memory, value_word(i)));
  for (std::uint32_t i = 3; i < 12; ++i) {
    // The low 16 bits are stored: 0 to 8192 fits, and a negative value read from the light goes
    // back unchanged.
    set_half_at(memory, light + kHalfFields[i - 3], word_at(memory, value_word(i)) & 0xFFFFu);
  }
  const std::uint32_t angle = word_at(memory, value_word(kAngle));
  // Both outer entries come from kAngle and the middle one is 0, so the direction turns in the
  // plane of the first and third entries.
  set_half_at(memory, light + kDirection, screen.engine_value(kSinQ12, {angle}) & 0xFFFFu);
  set_half_at(memory, light + kDirection + 2, 0);
  set_half_at(memory, light + kDirection + 4, screen.engine_value(kCosQ12, {angle}) & 0xFFFFu);

  if (list != 0) menus.vcall_list("list_v3", list, kListDraw);
  screen.windows->window_draw(w, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
}

// Rows go before the properties they were built with, then the list, and the window part last. The
// fields are not zeroed, so this must run once per window.
void GoalScreens::light_editor_destroy(std::uint32_t w) {
  auto& memory = screen.memory;
  set_word_at(memory, w, kVtable);
  const auto release = [&](std::uint32_t object) {
    if (object != 0) screen.menus->vcall_item("virtual_delete", object, 0, {1});
  };
  for (std::uint32_t i = 0; i < kSlotCount; ++i) release(word_at(memory, w + kSlots + 4 * i));
  release(word_at(memory, w + kProperties));
  release(word_at(memory, w + kList));
  screen.windows->window_destroy(w);
}

std::uint32_t GoalScreens::light_editor_delete(std::uint32_t w, std::uint32_t flags) {
  light_editor_destroy(w);
  if ((flags & 1) != 0) screen.operator_delete(w);
  return w;
}

}  // namespace plankrun::runtime::frontend
