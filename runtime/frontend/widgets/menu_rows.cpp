// Rows of up to three text columns with blinking arrows around the second,
// dot gauges drawn from one sprite in three clipped segments, and the stat
// slider: a label and a ten-dot gauge that buys and sells career points.
#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/frontend/widgets/menu_toolkit.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_int;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
namespace item = menu_item;
namespace props = menu_properties;

// MenuRow, 256 bytes after its MenuText part.
constexpr std::uint32_t kColumnText = 84;  // 4 x 32 bytes
// The column arrays follow one another with four slots each: the texts end at 84 + 4 * 32 = 212,
// the x offsets at 212 + 16 = 228, and the style blocks at 232 + 16 = 248, where the arrows begin.
constexpr std::uint32_t kColumnX = 212;
constexpr std::uint32_t kColumns = 228;
constexpr std::uint32_t kColumnProperties = 232;
constexpr std::uint32_t kLeftArrow = 248;
constexpr std::uint32_t kRightArrow = 252;
// Serves two purposes: the largest column count row_construct accepts without an assertion, and
// the last index of the four-slot arrays.
constexpr std::int32_t kMaxColumns = 3;

// MenuDots, 24 bytes; the slider's text part follows it.
constexpr std::uint32_t kDotsValue = 4;
// The floor of the gauge: slider_adjust lowers the value only while it is above this.
constexpr std::uint32_t kDotsBase = 8;
constexpr std::uint32_t kDotsRange = 12;
constexpr std::uint32_t kDotsSprite = 16;
constexpr std::uint32_t kDotsCounter = 20;
// Menu item offsets apply from here, not from the slider's start, so the slider's id is at 24 + 8.
// The text part takes 84 bytes, which puts the arrows at 108.
constexpr std::uint32_t kSliderText = 24;
constexpr std::uint32_t kSliderLeftArrow = 108;
constexpr std::uint32_t kSliderRightArrow = 112;
constexpr std::int32_t kSliderRange = 10;

// The sprite's shown flag and its three colour bytes.
constexpr std::uint32_t kSpriteShown = 5;
constexpr std::uint32_t kSpriteColour = 7;

constexpr std::int32_t kDotWidth = 12;
constexpr std::int32_t kCounterStart = 30;
constexpr std::int32_t kScreenWidth = 512;
// Of every 60 ticks a row's arrows are hidden for ticks 0 to 30 and shown for 31 to 59.
constexpr std::uint32_t kArrowTicks = 60, kArrowShownFrom = 31;

// Retail words and texts.
constexpr std::uint32_t kTickCounter = 0x56E320;
constexpr std::uint32_t kScreenHeight = 0x527D54;
constexpr std::uint32_t kSoftwareRenderer = 0x29DA3A0;
constexpr std::uint32_t kEmptyText = 0x55FE10;
constexpr std::uint32_t kAssertColumns = 0x534C90, kAssertColumnIndex = 0x534CB4, kAssertColumnText = 0x534CA4,
                        kAssertAlign = 0x525744, kAssertPulse = 0x534C7C, kAssertNoSprite = 0x534CC4,
                        kAssertBase = 0x534CEC, kAssertValue = 0x534CD4;

// Front-end sounds of the slider: a point moved, a move refused.
constexpr std::uint32_t kSoundMoved = 144, kSoundRefused = 146;

// Bound for the guest text reads in the row functions; a column then keeps at most 31 characters
// of what was read.
constexpr std::uint64_t kTextLimit = 4096;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// A row column's style block: its own, else the row's.
std::uint32_t column_properties(const flat_memory::RetailMemory& memory, std::uint32_t row, std::uint32_t column) {
  // The result is still 0 when neither the column nor the row has a style block, so callers must
  // test it before using the font.
  const std::uint32_t own = word_at(memory, row + kColumnProperties + 4 * column);
  return own != 0 ? own : word_at(memory, row + item::kProperties);
}

void set_sprite_colour(flat_memory::RetailMemory& memory, std::uint32_t sprite, std::uint32_t level) {
  // One level goes to all three channels, so the gauge changes brightness and not hue.
  for (std::uint32_t channel = 0; channel < 3; ++channel) set_byte_at(memory, sprite + kSpriteColour + channel, level);
}

// Counts a gauge's pulse counter down, 30 again after 1.
void count_down(flat_memory::RetailMemory& memory, std::uint32_t dots) {
  // The stored counter runs from 30 to 1 and round again. slider_draw counts down once more after
  // dots_draw has done so, so a slider's cycle lasts 15 draws instead of 30.
  const std::int32_t counter = wrap_sub(int_at(memory, dots + kDotsCounter), 1);
  set_word_at(memory, dots + kDotsCounter, word(counter <= 0 ? kCounterStart : counter));
}

}  // namespace

void MenuToolkit::sprite_draw(std::uint32_t sprite, std::int32_t x, std::int32_t y) {
  bridge.services.note("sprite_draw", {sprite, word(x), word(y), 0}, {});
}

// dots_draw relies on this to limit where the sprite shows, and passes the full screen to lift
// that limit again.
void MenuToolkit::fill_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  bridge.services.note("fill_rect", {word(x), word(y), word(width), word(height), 0}, {});
}

// Builds the text item first and then turns it into a row by replacing the vtable. Column 0
// repeats the item's text, and the other columns start empty at offset 0 with the row's style
// block.
std::uint32_t MenuToolkit::row_construct(std::uint32_t row, std::uint32_t id, std::uint32_t text,
                                         std::uint32_t properties, std::int32_t columns, std::uint32_t left_arrow,
                                         std::uint32_t right_arrow) {
  auto& memory = bridge.memory;
  const std::string first = memory.cstring(text, kTextLimit);
  text_construct_from(row, id, first, properties);
  set_word_at(memory, row + item::kVtable, menu_vtable::kRow);
  // A count outside 1 to 3 is reported but still stored; the index checks in row_set_column_from
  // and the cap in row_draw keep the arrays within bounds.
  if (columns < 1 || columns > kMaxColumns) bridge.services.assert_failed(kAssertColumns);
  // Must come before the first row_set_column_from, which checks its column index against this
  // count.
  set_word_at(memory, row + kColumns, word(columns));
  row_set_column_from(row, first, 0, 0, 0);
  set_word_at(memory, row + kColumnX, 0);
  set_word_at(memory, row + kColumnProperties, properties);
  const std::string empty = memory.cstring(kEmptyText, kTextLimit);
  for (std::int32_t column = 1; column < columns; ++column) row_set_column_from(row, empty, column, 0, properties);
  set_word_at(memory, row + kLeftArrow, left_arrow);
  set_word_at(memory, row + kRightArrow, right_arrow);
  return row;
}

void MenuToolkit::row_set_column(std::uint32_t row, std::uint32_t text, std::int32_t column, std::int32_t x,
                                 std::uint32_t properties) {
  row_set_column_from(row, bridge.memory.cstring(text, kTextLimit), column, x, properties);
}

// Sets one column's text, offset from the row's x, and style block. A style block of 0 makes the
// column fall back to the row's.
void MenuToolkit::row_set_column_from(std::uint32_t row, const std::string& text, std::int32_t column,
                                      std::int32_t x, std::uint32_t properties) {
  auto& memory = bridge.memory;
  const std::int32_t columns = int_at(memory, row + kColumns);
  const bool bad_index = column < 0 || column >= columns;
  if (bad_index) bridge.services.assert_failed(kAssertColumnIndex);
  std::string kept = text;
  // A slot holds 31 characters and the NUL, so a text of 40 characters is reported and cut to its
  // first 31.
  if (kept.size() >= item::kTextSize) {
    bridge.services.assert_failed(kAssertColumnText);
    kept.resize(item::kTextSize - 1);
  }
  // A bad index, or a column count past the four-slot arrays, stores nothing.
  if (bad_index || column > kMaxColumns) return;
  const auto c = static_cast<std::uint32_t>(column);
  write_string(row + kColumnText + item::kTextSize * c, kept);
  set_word_at(memory, row + kColumnX + 4 * c, word(x));
  set_word_at(memory, row + kColumnProperties + 4 * c, properties);
}

void MenuToolkit::row_destroy(std::uint32_t row) {
  auto& memory = bridge.memory;
  // The vtable steps down from row to text to base, so the record ends up as a plain base item.
  // Arrows and style blocks are left alone, as the row just refers to them.
  set_word_at(memory, row + item::kVtable, menu_vtable::kRow);
  set_word_at(memory, row + item::kVtable, menu_vtable::kText);
  set_word_at(memory, row + item::kVtable, item::kBaseVtable);
}

std::uint32_t MenuToolkit::row_delete(std::uint32_t row, std::uint32_t flags) {
  row_destroy(row);
  if ((flags & 1) != 0) operator_delete(row);
  return row;
}

// Draws the columns, runs the pulse down once and then, for a highlighted row in the visible part
// of the blink, adds the arrows around column 1.
void MenuToolkit::row_draw(std::uint32_t row) {
  auto& memory = bridge.memory;
  // The word is compared unsigned, so a negative value trips the assertion too. Drawing goes on in
  // either case.
  if (word_at(memory, row + item::kAlign) >= 2) bridge.services.assert_failed(kAssertAlign);
  const std::uint32_t row_properties = word_at(memory, row + item::kProperties);
  const std::int32_t row_x = int_at(memory, row + item::kX);
  const std::int32_t row_y = int_at(memory, row + item::kY);
  const std::int32_t height = int_at(memory, row + item::kHeight);
  // Columns past the four-slot arrays are not drawn.
  const std::int32_t columns = std::min(int_at(memory, row + kColumns), kMaxColumns + 1);
  for (std::int32_t column = 0; column < columns; ++column) {
    const auto c = static_cast<std::uint32_t>(column);
    const std::uint32_t properties = column_properties(memory, row, c);
    // A column without a style block has no font to draw with.
    if (properties == 0) continue;
    const std::uint32_t font_record = properties + props::kFont;
    prepare_item_font(row, properties, false);
    const std::uint32_t text = row + kColumnText + item::kTextSize * c;
    std::int32_t x = wrap_add(row_x, int_at(memory, row + kColumnX + 4 * c));
    // Without its own style block the row has no font to centre by.
    const bool centred =
        row_properties != 0 && word_at(memory, row_properties + props::kFont + font::kHAlign) == 1;
    // Whether to shift comes from the row's font, but the width is measured with the column's own:
    // a text 60 wide at x 100 is drawn at 130.
    if (centred) x = wrap_add(x, fonts->text_width(font_record, text) >> 1);
    const std::int32_t y = wrap_add(row_y, height >> 1);
    bridge.services.note("font_draw", {font_record, word(x), word(y), text, 0}, item::drawn_text(memory, text));
  }
  // Comes before the early returns below, so the pulse runs down whether or not the arrows are
  // drawn.
  item::run_down_pulse(memory, row);
  if (byte_at(memory, row + item::kHighlighted) == 0) return;
  if (global_word(memory, kTickCounter) % kArrowTicks < kArrowShownFrom) return;
  // The arrows stand around the second column: without its style block
  // there is nothing to measure them by.
  const std::uint32_t arrow_properties = column_properties(memory, row, 1);
  if (arrow_properties == 0) return;
  const std::uint32_t arrow_font = arrow_properties + props::kFont;
  // Here the alignment is taken from the second column's font, unlike the column loop, which asks
  // the row's.
  const bool centred = word_at(memory, arrow_font + font::kHAlign) == 1;
  const std::uint32_t left = word_at(memory, row + kLeftArrow);
  const std::uint32_t right = word_at(memory, row + kRightArrow);
  // The text is measured only if an arrow needs it: the right one always does, the left one just
  // when the text is centred.
  const std::int32_t width = (left != 0 && centred) || right != 0
                                 ? fonts->text_width(arrow_font, row + kColumnText + item::kTextSize)
                                 : 0;
  const std::int32_t y = wrap_add(row_y, height / 2);
  const std::int32_t column_x = wrap_add(int_at(memory, row + kColumnX + 4), row_x);
  // With the column at 200 and a text 60 wide, centred arrows go to 165 and 235, and uncentred
  // ones to 195 and 265.
  if (left != 0) sprite_draw(left, wrap_sub(wrap_sub(column_x, 5), centred ? width >> 1 : 0), y);
  if (right != 0) sprite_draw(right, wrap_add(wrap_add(column_x, 5), centred ? width >> 1 : width), y);
}

// Base and value start out equal, so none of the points present at construction can be taken away
// until dots_set_range gives a lower base.
std::uint32_t MenuToolkit::dots_construct(std::uint32_t dots, std::uint32_t sprite, std::int32_t value,
                                          std::int32_t range, std::uint32_t /*unread*/) {
  auto& memory = bridge.memory;
  set_word_at(memory, dots + kDotsValue, word(value));
  set_word_at(memory, dots + kDotsBase, word(value));
  set_word_at(memory, dots + kDotsRange, word(range));
  set_word_at(memory, dots + item::kVtable, menu_vtable::kDots);
  if (sprite == 0) bridge.services.assert_failed(kAssertNoSprite);
  set_word_at(memory, dots + kDotsSprite, sprite);
  // Without a sprite there is nothing to show: guest address 5 is not one.
  if (sprite != 0) set_byte_at(memory, sprite + kSpriteShown, 1);
  set_word_at(memory, dots + kDotsCounter, word(kCounterStart));
  return dots;
}

// The sprite is not owned: it stays allocated and its shown flag stays set.
void MenuToolkit::dots_destroy(std::uint32_t dots) { set_word_at(bridge.memory, dots, item::kBaseVtable); }

std::uint32_t MenuToolkit::dots_delete(std::uint32_t dots, std::uint32_t flags) {
  dots_destroy(dots);
  if ((flags & 1) != 0) operator_delete(dots);
  return dots;
}

// Sets the base and the value; the upper limit kDotsRange stays as constructed. A value below the
// base is raised to it, so base 4 with value 2 stores 4.
void MenuToolkit::dots_set_range(std::uint32_t dots, std::int32_t base, std::int32_t value) {
  auto& memory = bridge.memory;
  const std::int32_t range = int_at(memory, dots + kDotsRange);
  set_word_at(memory, dots + kDotsBase, word(base));
  if (base < 0 || base > range) bridge.services.assert_failed(kAssertBase);
  const std::int32_t kept = value < base ? base : value;
  set_word_at(memory, dots + kDotsValue, word(kept));
  // Numbers outside 0 to the range are reported after being stored; they are not pulled back into
  // range.
  if (kept < 0 || kept > range) bridge.services.assert_failed(kAssertValue);
}

// Draws the same sprite at the same place three times, each time at another brightness and limited
// to another run of dots: steady up to the base, pulsing up to the value, dim up to the range.
void MenuToolkit::dots_draw(std::uint32_t dots, std::int32_t x, std::int32_t y) {
  auto& memory = bridge.memory;
  const std::uint32_t sprite = word_at(memory, dots + kDotsSprite);
  const std::int32_t height = global_int(memory, kScreenHeight);
  const bool software = global_word(memory, kSoftwareRenderer) != 0;
  const std::int32_t base = int_at(memory, dots + kDotsBase);
  const std::int32_t value = int_at(memory, dots + kDotsValue);
  const std::int32_t range = int_at(memory, dots + kDotsRange);
  const std::int32_t counter = int_at(memory, dots + kDotsCounter);
  // Dot edges are 12 apart: with x 100, dot 3 starts at 136, and the run from dot 3 to dot 5 is 24
  // wide.
  const auto left_of = [&](std::int32_t dot) { return wrap_add(x, wrap_mul(kDotWidth, dot)); };
  const auto span = [&](std::int32_t from, std::int32_t to) { return wrap_mul(kDotWidth, wrap_sub(to, from)); };
  // The segments [0, base), [base, value) and [value, range); the software
  // renderer clips before each draw, the other one after it.
  const auto clip = [&](std::int32_t from, std::int32_t to) { fill_rect(left_of(from), 0, span(from, to), height); };

  if (sprite == 0) bridge.services.assert_failed(kAssertNoSprite);
  // Starts from the full screen, so a limit left by an earlier draw does not cut the first
  // segment.
  fill_rect(0, 0, kScreenWidth, height);
  if (software) clip(0, base);
  set_sprite_colour(memory, sprite, 128);
  sprite_draw(sprite, x, y);
  if (software) {
    clip(base, value);
  } else {
    clip(0, base);
  }
  // Folds the counter into a rise and fall: 30 gives 0, 16 gives 14, 15 gives 15 and 1 gives 1. A
  // counter above 30 would come out negative, which the assertion reports.
  const std::int32_t level = counter < 16 ? counter : kCounterStart - counter;
  if (level < 0) bridge.services.assert_failed(kAssertPulse);
  // Brightness runs from 64 at level 0 to 128 at level 15, the same as the steady dots.
  // Multiplying before dividing keeps the steps between: level 7 gives 64 + 448 / 15 = 93.
  set_sprite_colour(memory, sprite, static_cast<std::uint32_t>(64 + 64 * level / 15));
  sprite_draw(sprite, x, y);
  if (software) {
    clip(value, range);
  } else {
    clip(base, value);
  }
  set_sprite_colour(memory, sprite, 32);
  sprite_draw(sprite, x, y);
  // Shared by both renderers: it limits the last draw for the one that clips afterwards, and
  // repeats the same rectangle for the software one.
  clip(value, range);
  count_down(memory, dots);
  // Lifts the limit again, or whatever is drawn next would be confined to the last segment.
  fill_rect(0, 0, kScreenWidth, height);
}

// Joins a gauge at offset 0 and a text item at offset 24 in one record, each with its own vtable.
// The range is fixed at ten dots, and the starting value is also the floor.
std::uint32_t MenuToolkit::slider_construct(std::uint32_t slider, std::uint32_t id, std::uint32_t label,
                                            std::uint32_t properties, std::uint32_t sprite, std::int32_t value,
                                            std::uint32_t left_arrow, std::uint32_t right_arrow) {
  auto& memory = bridge.memory;
  dots_construct(slider, sprite, value, kSliderRange);
  text_construct(slider + kSliderText, id, label, properties);
  set_word_at(memory, slider + kSliderText, menu_vtable::kSliderText);
  set_word_at(memory, slider + kSliderLeftArrow, left_arrow);
  // Must follow dots_construct, which stores the plain gauge vtable in this same word.
  set_word_at(memory, slider, menu_vtable::kSlider);
  set_word_at(memory, slider + kSliderRightArrow, right_arrow);
  return slider;
}

void MenuToolkit::slider_destroy(std::uint32_t slider) {
  auto& memory = bridge.memory;
  // Taken apart in the reverse of the building order: the text part steps down to the base vtable
  // first, then the gauge. Sprite and arrows are not freed.
  set_word_at(memory, slider, menu_vtable::kSlider);
  set_word_at(memory, slider + kSliderText, menu_vtable::kSliderText);
  set_word_at(memory, slider + kSliderText, menu_vtable::kText);
  set_word_at(memory, slider + kSliderText, item::kBaseVtable);
  set_word_at(memory, slider, item::kBaseVtable);
}

std::uint32_t MenuToolkit::slider_delete(std::uint32_t slider, std::uint32_t flags) {
  slider_destroy(slider);
  if ((flags & 1) != 0) operator_delete(slider);
  return slider;
}

// Deletion that arrives with the text part's address: the record starts 24 bytes earlier, so
// 0x1018 becomes 0x1000. Releasing the unadjusted address would pass operator_delete the middle of
// the record.
std::uint32_t MenuToolkit::slider_sub_delete_thunk(std::uint32_t text_part, std::uint32_t flags) {
  return slider_delete(text_part - kSliderText, flags);
}

// Takes the text part, since position, height and highlight live there, and steps back 24 bytes to
// reach the gauge.
void MenuToolkit::slider_draw(std::uint32_t text_part) {
  auto& memory = bridge.memory;
  const std::uint32_t slider = text_part - kSliderText;
  const std::int32_t x = int_at(memory, text_part + item::kX);
  const std::int32_t y = int_at(memory, text_part + item::kY);
  dots_draw(slider, wrap_add(x, 100), wrap_add(y, 2));
  text_draw(text_part);
  // Tested after dots_draw has counted down. From a counter of 30 the test sees 29, 27 and so on,
  // so the arrows show for 7 draws (29 to 17) and stay hidden for 8 (15 to 1).
  if (byte_at(memory, text_part + item::kHighlighted) != 0 && int_at(memory, slider + kDotsCounter) >= 16) {
    const std::int32_t arrow_y = wrap_add(y, int_at(memory, text_part + item::kHeight) / 2);
    const std::uint32_t left = word_at(memory, slider + kSliderLeftArrow);
    const std::uint32_t right = word_at(memory, slider + kSliderRightArrow);
    if (left != 0) sprite_draw(left, wrap_add(x, 94), arrow_y);
    if (right != 0) {
      // Each arrow stands 6 outside the gauge, which starts at x + 100: the left one at x + 94,
      // and with ten dots ending at x + 220, the right one at x + 226.
      const std::int32_t gauge = wrap_mul(kDotWidth, int_at(memory, slider + kDotsRange));
      sprite_draw(right, wrap_add(wrap_add(x, gauge), 106), arrow_y);
    }
  }
  count_down(memory, slider);
  fill_rect(0, 0, kScreenWidth, global_int(memory, kScreenHeight));
}

// Direction 1 buys a point and 0 sells one; another direction leaves the value as it is. Each
// attempt plays either the moved or the refused sound.
void MenuToolkit::slider_adjust(std::uint32_t text_part, std::uint32_t direction) {
  auto& memory = bridge.memory;
  auto& services = bridge.services;
  const std::uint32_t slider = text_part - kSliderText;
  const std::uint32_t stat = word_at(memory, text_part + item::kId);
  std::int32_t value = int_at(memory, slider + kDotsValue);
  const std::int32_t base = int_at(memory, slider + kDotsBase);
  if (direction == 1) {
    // Each question is noted first and its answer then read under the same name. The answer to
    // option_limit goes into option_can_increase, so the order matters.
    services.note("option_limit", {}, {});
    const std::uint32_t price = services.value("option_limit", 0);
    services.note("option_can_increase", {stat, price}, {});
    // Only the low byte of the answer counts: 0x100 would be a refusal.
    if ((services.value("option_can_increase", 0) & 0xFF) != 0) {
      sfx(kSoundMoved);
      value = wrap_add(value, 1);
    } else {
      sfx(kSoundRefused);
    }
  } else if (direction == 0) {
    // Selling stops at the base: with base 4, a value of 5 goes down to 4 and a value of 4 is
    // refused.
    if (base < value) {
      sfx(kSoundMoved);
      services.note("option_decrease", {stat}, {});
      value = wrap_sub(value, 1);
    } else {
      sfx(kSoundRefused);
    }
  }
  set_word_at(memory, slider + kDotsValue, word(value));
  // Buying does not look at the range itself but depends on the service's answer; a value past the
  // limits is already stored when this reports it.
  if (value < base || value > int_at(memory, slider + kDotsRange)) services.assert_failed(kAssertValue);
}

// Passes the slider's own address, 24 below the text part, and returns the answer unchanged.
std::uint32_t MenuToolkit::slider_sub_thunk_b(std::uint32_t text_part) {
  bridge.services.note("slider_refresh", {text_part - kSliderText}, {});
  return bridge.services.value("slider_refresh", 0);
}

}  // namespace plankrun::runtime::frontend
