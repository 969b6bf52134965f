// The three stepping items of the skater screens: the colour swatch row, the
// stepping row of labels and the clamped number row, with the devirtualising
// dispatch over the slots of every widget of the kit.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/skater_widgets/skater_window_helpers.h"
#include "runtime/frontend/widgets/menu_item.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
namespace item = menu_item;
namespace props = menu_properties;
namespace vt = skater_widget_vtable;

// ColourText, 124 bytes after its MenuText part.
constexpr std::uint32_t kSwatchRgb = 84;  // three bytes
constexpr std::uint32_t kIndex = 88, kCount = 92, kColours = 96, kCustomHue = 100, kSaturationScale = 104,
                        kValueScale = 108, kColourLeftArrow = 112, kColourRightArrow = 116, kBlink = 120;
// One colour entry is three words: hue, saturation and value. Entry 0 stands for the custom
// colour, so its words are not used as a colour: colour_text_swatch takes the custom hue instead
// and colour_text_colour answers -1.
constexpr std::uint32_t kColourEntrySize = 12;
// The counter drops by one per draw from 30 to 1 and then restarts. Arrows show while it is 30 to
// 16 and stay hidden from 15 to 1, so each phase lasts 15 draws.
constexpr std::int32_t kBlinkStart = 30, kArrowsShownFrom = 16;
constexpr std::int32_t kPlainComponent = 128;

// StepperRow, 260 bytes after its MenuControlB part.
constexpr std::uint32_t kFixedLeft = 48, kLabels = 49, kLabelSlot = 32, kLabelCount = 244, kStepperProperties = 252;
// Labels start at byte 49 and take 32 bytes each, so six end at 49 + 192 = 241, just below the
// count word at 244; a seventh slot would overwrite it.
constexpr std::int32_t kMaxLabels = 6;

// NumberRow: the MenuRow part, then the number and its range.
constexpr std::uint32_t kColumnX1 = 216, kColumnProperties1 = 236;
constexpr std::uint32_t kNumber = 256, kMinimum = 260, kMaximum = 264;
constexpr std::uint32_t kMenuRowVtable = 0x518E78;

// The font record's fields, from the start of the style block.
constexpr std::uint32_t kFontHAlign = props::kFont + 4, kFontVAlign = props::kFont + 8,
                        kFontRgb = props::kFont + 20, kFontScale = props::kFont + 48;

// Retail words, texts and routines.
constexpr std::uint32_t kScreenHeight = 0x527D54;
constexpr std::uint32_t kAssertIndex = 0x525728, kAssertAlign = 0x525744, kAssertRange = 0x55FE10,
                        kAssertHueOut = 0x525718, kAssertSaturationOut = 0x525708, kAssertValueOut = 0x5256F8;
constexpr std::uint32_t kHsvToRgb = 0x423EA0;  // Color_HsvToRgb
constexpr std::int32_t kScreenWidth = 512;
constexpr std::uint64_t kLabelReadLimit = 4096;

// Step directions.
constexpr std::uint32_t kLeft = 0, kRight = 1;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// The low 12 bits of a word read as a signed 12-bit number.
std::int32_t signed12(std::int32_t value) {
  // Bits above the twelfth are dropped and bit 11 is the sign: 0x7FF gives 2047, 0x800 gives -2048
  // and 0xFFF gives -1.
  const std::int32_t low = value & 0xFFF;
  return low >= 0x800 ? low - 0x1000 : low;
}

// 32-bit division rounding toward zero, the one overflowing case wrapping.
std::int32_t divide(std::int32_t a, std::int32_t b) {
  // Dividing in 64 bits keeps -2147483648 / -1 defined: the quotient 2147483648 is cut back to
  // -2147483648. A zero divisor is not handled here, so the caller must exclude it.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::int64_t{a} / b));
}

void note_fill_rect(RetailServices& services, const flat_memory::RetailMemory& memory) {
  services.note("fill_rect", {0, 0, word(kScreenWidth), word_at(memory, kScreenHeight), 0}, {});
}

}  // namespace

// Shared body of the three delete methods. The destroy step comes as a member pointer and runs
// first, because it still works on the object's memory. Bit 0 of flags decides whether that memory
// is freed too. The address is returned in either case, so after a free it serves as a plain
// number and must not be read through.
std::uint32_t SkaterWindowHelpers::destroy_and_free(std::uint32_t object, std::uint32_t flags,
                                                    void (SkaterWindowHelpers::*destroy)(std::uint32_t)) {
  (this->*destroy)(object);
  if ((flags & 1) != 0) screen.operator_delete(object);
  return object;
}

// ---- ColourText

std::uint32_t SkaterWindowHelpers::colour_text_construct(std::uint32_t object, std::uint32_t id, std::uint32_t text,
                                                         std::uint32_t properties, std::uint32_t colours,
                                                         std::int32_t count, std::uint32_t left_arrow,
                                                         std::uint32_t right_arrow) {
  auto& memory = screen.memory;
  screen.menus->text_construct(object, id, text, properties);
  // The vtable word is set after the base constructor so that the object ends up as a ColourText;
  // dispatch picks the widget's methods by this word.
  set_word_at(memory, object + item::kVtable, vt::kColourText);
  set_byte_at(memory, object + kSwatchRgb, 255);
  set_byte_at(memory, object + kSwatchRgb + 1, 0);
  set_byte_at(memory, object + kSwatchRgb + 2, 255);
  set_word_at(memory, object + kColours, colours);
  set_word_at(memory, object + kCount, word(count));
  // The index has to be stored before colour_text_set_custom runs, since that call computes the
  // swatch for whatever index the object holds. With index 0 it uses the custom hue and leaves the
  // colour table unread.
  set_word_at(memory, object + kIndex, 0);
  colour_text_set_custom(object, 0, kPlainComponent, kPlainComponent);
  set_word_at(memory, object + kColourRightArrow, right_arrow);
  set_word_at(memory, object + kColourLeftArrow, left_arrow);
  set_word_at(memory, object + kBlink, word(kBlinkStart));
  return object;
}

std::uint32_t SkaterWindowHelpers::colour_text_delete(std::uint32_t object, std::uint32_t flags) {
  return destroy_and_free(object, flags, &SkaterWindowHelpers::colour_text_destroy);
}

void SkaterWindowHelpers::colour_text_destroy(std::uint32_t object) { screen.menus->text_destroy(object); }

// Draws the swatch box, the text and the blinking arrows between two fill_rect notes. The blink
// counter lives in the object and moves on with every draw, highlighted or not, so the arrow phase
// at the moment of highlighting depends on earlier draws.
void SkaterWindowHelpers::colour_text_draw(std::uint32_t object) {
  auto& memory = screen.memory;
  auto& services = screen.services;
  note_fill_rect(services, memory);
  const std::int32_t x = int_at(memory, object + item::kX);
  const std::int32_t y = int_at(memory, object + item::kY);
  if (byte_at(memory, object + item::kEnabled) != 0) {
    // The box spans x + 120 to x + 200. The arrows below are placed 6 beyond each end, at x + 114
    // and x + 206, so a change to the box's place or width must move them as well.
    services.note("frame_box",
                  {word(wrap_add(x, 120)), word(y), 80, 8, byte_at(memory, object + kSwatchRgb),
                   byte_at(memory, object + kSwatchRgb + 1), byte_at(memory, object + kSwatchRgb + 2)},
                  {});
  }
  screen.menus->text_draw(object);
  const std::int32_t blink = int_at(memory, object + kBlink);
  if (byte_at(memory, object + item::kHighlighted) != 0 && blink >= kArrowsShownFrom) {
    const std::int32_t middle = wrap_add(y, int_at(memory, object + item::kHeight) / 2);
    if (const std::uint32_t left = word_at(memory, object + kColourLeftArrow); left != 0) {
      services.note("sprite_draw", {left, word(wrap_add(x, 114)), word(middle), 0}, {});
    }
    if (const std::uint32_t right = word_at(memory, object + kColourRightArrow); right != 0) {
      services.note("sprite_draw", {right, word(wrap_add(x, 206)), word(middle), 0}, {});
    }
  }
  const std::int32_t next = wrap_sub(blink, 1);
  set_word_at(memory, object + kBlink, word(next <= 0 ? kBlinkStart : next));
  note_fill_rect(services, memory);
}

void SkaterWindowHelpers::colour_text_set_custom(std::uint32_t object, std::int32_t hue,
                                                 std::int32_t saturation_scale, std::int32_t value_scale) {
  auto& memory = screen.memory;
  set_word_at(memory, object + kCustomHue, word(hue));
  set_word_at(memory, object + kSaturationScale, word(saturation_scale));
  set_word_at(memory, object + kValueScale, word(value_scale));
  // The three swatch bytes are a stored result, which colour_text_draw reads without computing it
  // anew. This call refreshes them for the current index; colour_text_set_index and
  // colour_text_step change the index alone.
  colour_text_swatch(object, int_at(memory, object + kIndex), object + kSwatchRgb, object + kSwatchRgb + 1,
                     object + kSwatchRgb + 2);
}

// Works out the colour of one index and has the retail routine write it as red, green and blue to
// the three guest addresses. Index 0 combines the custom hue with a saturation and value of 128;
// other indices read their entry in the table. The object's two scales apply to both kinds. The
// index is not checked against the count here.
void SkaterWindowHelpers::colour_text_swatch(std::uint32_t object, std::int32_t index, std::uint32_t red_out,
                                             std::uint32_t green_out, std::uint32_t blue_out) {
  const auto& memory = screen.memory;
  std::int32_t hue = int_at(memory, object + kCustomHue);
  std::int32_t saturation = kPlainComponent;
  std::int32_t value = kPlainComponent;
  if (index != 0) {
    // Entries are 12 bytes apart and index 0 keeps its place in the table, so index 2 is read at
    // colours + 24.
    const std::uint32_t entry = word_at(memory, object + kColours) + kColourEntrySize * word(index);
    hue = int_at(memory, entry);
    saturation = int_at(memory, entry + 4);
    value = int_at(memory, entry + 8);
  }
  const std::int32_t s_scale = signed12(int_at(memory, object + kSaturationScale));
  const std::int32_t v_scale = signed12(int_at(memory, object + kValueScale));
  // Moves the low 12 bits of the hue to the top of the word and drops the rest: 0x123 becomes
  // 0x12300000. The shift is done unsigned so that a bit reaching the sign position is harmless.
  const std::int32_t hue_arg = static_cast<std::int32_t>(word(hue) << 20);
  // Without overflow this is scale * saturation * 64: 128 and 128 give 134217728, shifted right by
  // 7 to 1048576. The product wraps at 32 bits before the shift, so 512 and 512 already turn
  // negative; merging the factors into one multiplication by 64 would change such results.
  const std::int32_t saturation_arg = wrap_mul(wrap_mul(wrap_mul(s_scale, 1024), signed12(saturation)), 8) >> 7;
  const std::int32_t p = wrap_mul(wrap_mul(wrap_mul(signed12(value), 8), v_scale), 1024);
  // The two shifts add up to about p * 5 / 2048. For a value and scale of 128, p is 134217728 and
  // the sum is 65536 + 262144 = 327680. Each shift drops its own low bits, so a single multiply
  // and shift could differ by one.
  const std::int32_t value_arg = wrap_add(p >> 11, p >> 9);
  screen.engine(kHsvToRgb, {word(hue_arg), word(saturation_arg), word(value_arg), red_out, green_out, blue_out});
}

// Reports the table's raw hue, saturation and value for the current index, without the object's
// scales. Index 0 has no table colour, so each output then gets 0xFFFFFFFF, by which a caller can
// tell the custom colour apart.
void SkaterWindowHelpers::colour_text_colour(std::uint32_t object, std::uint32_t hue_out,
                                             std::uint32_t saturation_out, std::uint32_t value_out) {
  auto& memory = screen.memory;
  const std::uint32_t outs[] = {hue_out, saturation_out, value_out};
  const std::uint32_t texts[] = {kAssertHueOut, kAssertSaturationOut, kAssertValueOut};
  for (int i = 0; i < 3; ++i) {
    if (outs[i] == 0) screen.services.assert_failed(texts[i]);
  }
  const std::int32_t index = int_at(memory, object + kIndex);
  const std::uint32_t entry = word_at(memory, object + kColours) + kColourEntrySize * word(index);
  for (std::uint32_t i = 0; i < 3; ++i) {
    // A missing output is reported above and left unwritten.
    if (outs[i] == 0) continue;
    set_word_at(memory, outs[i], index == 0 ? 0xFFFFFFFFu : word_at(memory, entry + 4 * i));
  }
}

void SkaterWindowHelpers::colour_text_set_index(std::uint32_t object, std::int32_t index) {
  auto& memory = screen.memory;
  // Valid indices run from 0 to count - 1. Unlike colour_text_step, this method does not wrap the
  // index into that range; a caller has to pass a valid one.
  if (index < 0 || index >= int_at(memory, object + kCount)) screen.services.assert_failed(kAssertIndex);
  set_word_at(memory, object + kIndex, word(index));
}

std::uint32_t SkaterWindowHelpers::colour_text_index(std::uint32_t object) {
  return word_at(screen.memory, object + kIndex);
}

void SkaterWindowHelpers::colour_text_step(std::uint32_t object, std::uint32_t direction) {
  auto& memory = screen.memory;
  std::int32_t index = int_at(memory, object + kIndex);
  if (direction == kLeft) index = wrap_sub(index, 1);
  if (direction == kRight) index = wrap_add(index, 1);
  const std::int32_t count = int_at(memory, object + kCount);
  // Stepping wraps at both ends. With a count of 5, left from 0 gives -1 and then 4, and right
  // from 4 gives 5 and then 0. A direction other than left or right moves nothing.
  if (index < 0) index = wrap_sub(count, 1);
  if (index >= count) index = 0;
  set_word_at(memory, object + kIndex, word(index));
}

// ---- StepperRow

std::uint32_t SkaterWindowHelpers::stepper_construct(std::uint32_t object, std::uint32_t id,
                                                     std::uint32_t properties, std::uint32_t labels,
                                                     std::int32_t count, std::uint32_t chosen) {
  auto& memory = screen.memory;
  screen.menus->control_b_construct(object, id);
  set_word_at(memory, object + item::kVtable, vt::kStepperRow);
  // Six slots fit before the count word; a longer list keeps its first six.
  const std::int32_t kept = std::min(count, kMaxLabels);
  set_word_at(memory, object + kLabelCount, word(kept));
  bool cut = count > kMaxLabels;
  for (std::int32_t i = 0; i < kept; ++i) {
    const bool last = i == kept - 1;
    std::string text = memory.cstring(word_at(memory, labels + 4 * word(i)), kLabelReadLimit);
    // A slot holds 32 bytes with its closing NUL. The last label may therefore have 31 characters,
    // the others 30, because they also get a space appended below. The limit must be applied
    // before that space is added, or a long label would run into the next slot.
    const std::size_t room = kLabelSlot - (last ? 1 : 2);
    if (text.size() > room) {
      text.resize(room);
      cut = true;
    }
    // The space is part of the stored label, so both the width measured here and the advance in
    // stepper_draw include the gap between labels.
    if (!last) text += ' ';
    screen.menus->write_string(object + kLabels + kLabelSlot * word(i), text);
  }
  if (cut) {
    std::fprintf(stderr, "kits: a stepping row of %d labels was cut to six labels of at most 31 characters\n",
                 count);
  }
  set_byte_at(memory, object + item::kEnabled, 1);
  set_byte_at(memory, object + item::kConstructed, 0);
  set_byte_at(memory, object + kFixedLeft, 0);
  set_word_at(memory, object + item::kValue, chosen);
  set_word_at(memory, object + kStepperProperties, properties);
  // The labels are measured at the large scale, so the stored width and height are those of the
  // enlarged row. stepper_draw relies on this when it converts the width back to the normal scale.
  set_word_at(memory, properties + kFontScale, word_at(memory, properties + props::kLargeScale));
  std::int32_t width = 0;
  std::int32_t height = 0;
  for (std::int32_t i = 0; i < kept; ++i) {
    const std::uint32_t label = object + kLabels + kLabelSlot * word(i);
    // The row's width is the sum of its labels, since they are drawn end to end, while its height
    // is that of the tallest label. A row without labels gets 0 for both.
    width = wrap_add(width, screen.fonts->text_width(properties + props::kFont, label));
    height = std::max(height, screen.fonts->text_extent(properties + props::kFont, label));
  }
  set_word_at(memory, object + item::kWidth, word(width));
  set_word_at(memory, object + item::kHeight, word(height));
  return object;
}

std::uint32_t SkaterWindowHelpers::stepper_delete(std::uint32_t object, std::uint32_t flags) {
  return destroy_and_free(object, flags, &SkaterWindowHelpers::stepper_destroy);
}

void SkaterWindowHelpers::control_destroy_thunk(std::uint32_t object) { screen.menus->control_destroy(object); }

void SkaterWindowHelpers::stepper_destroy(std::uint32_t object) {
  // Sets the object's own vtable again before the base part is destroyed, as a C++ destructor does
  // on entry.
  set_word_at(screen.memory, object + item::kVtable, vt::kStepperRow);
  screen.menus->control_destroy(object);
}

void SkaterWindowHelpers::stepper_position(std::uint32_t object, std::int32_t x, std::int32_t y) {
  set_word_at(screen.memory, object + item::kX, word(x));
  set_word_at(screen.memory, object + item::kY, word(y));
}

// Draws the labels from left to right through the property block the object points to. The block
// doubles as working storage: its font scale, alignments and colour are overwritten on each draw,
// so rows sharing a block must set these fields themselves before drawing, as this method does.
void SkaterWindowHelpers::stepper_draw(std::uint32_t object) {
  auto& memory = screen.memory;
  const std::uint32_t p = word_at(memory, object + kStepperProperties);
  const std::uint32_t align = word_at(memory, object + item::kAlign);
  if (align > 1) screen.services.assert_failed(kAssertAlign);
  const bool highlighted = byte_at(memory, object + item::kHighlighted) != 0;
  const bool enabled = byte_at(memory, object + item::kEnabled) != 0;
  set_word_at(memory, p + kFontHAlign, 0);
  set_word_at(memory, p + kFontVAlign, 1);
  const std::int32_t large = int_at(memory, p + props::kLargeScale);
  const std::int32_t normal = int_at(memory, p + props::kNormalScale);
  set_word_at(memory, p + kFontScale, word(highlighted ? large : normal));

  const std::int32_t w = int_at(memory, object + item::kWidth);
  const std::int32_t h = int_at(memory, object + item::kHeight);
  std::int32_t x = int_at(memory, object + item::kX);
  // Align 1 centres the row unless the fixed-left byte is set; otherwise x is the left edge. The
  // zero test on the large scale also guards the division.
  if (align == 1 && byte_at(memory, object + kFixedLeft) == 0) {
    // Centred as the row stands at the normal scale, also while enlarged.
    const std::int32_t correction = large == 0 ? 0 : divide(wrap_mul(w, normal), large) >> 1;
    // With a width of 200, a large scale of 4 and a normal scale of 3, the row is 150 wide at
    // normal scale and starts at x + 100 - 75 = x + 25. The highlighted row uses the same start,
    // so it grows to the right and its left edge does not jump.
    x = wrap_sub(wrap_add(x, w >> 1), correction);
  }
  const std::int32_t y = wrap_add(int_at(memory, object + item::kY), h >> 1);
  const std::uint32_t chosen = word_at(memory, object + item::kValue);
  const std::int32_t count = int_at(memory, object + kLabelCount);
  for (std::int32_t i = 0; i < count; ++i) {
    // Label 0 acts as the row's heading and is dimmed only when the row is disabled. With label 2
    // chosen out of four, labels 0 and 2 are bright and 1 and 3 dimmed. Dimming takes precedence
    // over the highlight colour.
    const bool dimmed = !enabled || (i != 0 && word(i) != chosen);
    const std::uint32_t rgb =
        p + (dimmed ? props::kDisabledRgb : highlighted ? props::kHighlightRgb : props::kNormalRgb);
    for (std::uint32_t c = 0; c < 3; ++c) set_word_at(memory, p + kFontRgb + 4 * c, word_at(memory, rgb + 4 * c));
    const std::uint32_t label = object + kLabels + kLabelSlot * word(i);
    screen.services.note("font_draw", {p + props::kFont, word(x), word(y), label, 0},
                         item::drawn_text(memory, label));
    // The advance is measured at the scale set above, normal or large, so labels stay end to end
    // in both states.
    x = wrap_add(x, screen.fonts->text_width(p + props::kFont, label));
  }
}

// Cycles the choice through labels 1 to count - 1 and passes over the heading at 0. With four
// labels, left from 1 goes to 3 and right from 3 goes to 1. At least two labels are needed for
// there to be a choice.
void SkaterWindowHelpers::stepper_step(std::uint32_t object, std::uint32_t direction) {
  auto& memory = screen.memory;
  const std::int32_t count = int_at(memory, object + kLabelCount);
  std::int32_t value = int_at(memory, object + item::kValue);
  if (direction == kLeft) {
    value = wrap_sub(value, 1);
    if (value <= 0) value = wrap_sub(count, 1);
  } else if (direction == kRight) {
    value = wrap_add(value, 1);
    if (value == count) value = 1;
  } else {
    // An unknown direction leaves the stored choice untouched.
    return;
  }
  set_word_at(memory, object + item::kValue, word(value));
}

// ---- NumberRow

std::uint32_t SkaterWindowHelpers::number_construct(std::uint32_t object, std::uint32_t id, std::uint32_t label,
                                                    std::int32_t value, std::int32_t minimum, std::int32_t maximum,
                                                    std::int32_t column_x, std::uint32_t properties,
                                                    std::uint32_t column_properties, std::uint32_t left_arrow,
                                                    std::uint32_t right_arrow) {
  auto& memory = screen.memory;
  screen.menus->row_construct(object, id, label, properties, 2, left_arrow, right_arrow);
  set_word_at(memory, object + kMaximum, word(maximum));
  set_word_at(memory, object + item::kVtable, vt::kNumberRow);
  set_word_at(memory, object + kMinimum, word(minimum));
  set_word_at(memory, object + kNumber, word(value));
  set_word_at(memory, object + kColumnX1, word(column_x));
  set_word_at(memory, object + kColumnProperties1, column_properties);
  // Has to come last: sprintf_number reads the vtable, the column's x and its properties back from
  // the object, so all three must be stored by then.
  sprintf_number(object, value);
  return object;
}

std::uint32_t SkaterWindowHelpers::number_delete(std::uint32_t object, std::uint32_t flags) {
  return destroy_and_free(object, flags, &SkaterWindowHelpers::number_destroy);
}

void SkaterWindowHelpers::number_destroy(std::uint32_t object) {
  set_word_at(screen.memory, object + item::kVtable, vt::kNumberRow);
  screen.menus->row_destroy(object);
}

std::uint32_t SkaterWindowHelpers::number_value(std::uint32_t object) { return word_at(screen.memory, object + kNumber); }

// The range includes both ends. The number and its displayed text are stored separately, so they
// have to be updated together, as is done here and in number_step.
void SkaterWindowHelpers::number_set_value(std::uint32_t object, std::int32_t value) {
  auto& memory = screen.memory;
  if (value < int_at(memory, object + kMinimum) || value > int_at(memory, object + kMaximum)) {
    screen.services.assert_failed(kAssertRange);
  }
  set_word_at(memory, object + kNumber, word(value));
  sprintf_number(object, value);
}

void SkaterWindowHelpers::number_step(std::uint32_t object, std::uint32_t direction) {
  auto& memory = screen.memory;
  std::int32_t number = int_at(memory, object + kNumber);
  if (direction == kRight) number = wrap_add(number, 1);
  if (direction == kLeft) number = wrap_sub(number, 1);
  // The number stops at its limits instead of wrapping round like the other two rows: with a
  // maximum of 10, right from 10 gives 11 and is cut back to 10. The text is rewritten even if the
  // number stays the same.
  number = std::max(number, int_at(memory, object + kMinimum));
  number = std::min(number, int_at(memory, object + kMaximum));
  set_word_at(memory, object + kNumber, word(number));
  sprintf_number(object, number);
}

void SkaterWindowHelpers::sprintf_number(std::uint32_t object, std::int32_t value) {
  auto& memory = screen.memory;
  const std::string text = std::to_string(value);
  const std::uint32_t x = word_at(memory, object + kColumnX1);
  const std::uint32_t column_properties = word_at(memory, object + kColumnProperties1);
  const std::uint32_t vtable = word_at(memory, object + item::kVtable);
  // Rows known to use the plain column routine are served by a direct call, which takes the host
  // string and needs no guest address. The text goes to column 1.
  if (vtable == kMenuRowVtable || vtable == vt::kNumberRow) {
    screen.menus->row_set_column_from(object, text, 1, static_cast<std::int32_t>(x), column_properties);
    return;
  }
  // Another row sets its column through its own slot, which takes the text
  // by guest address: the text goes along in the scratch line.
  screen.services.note("item_set_column", {object, screen.scratch_line(text), 1, x, column_properties}, text);
}

// ---- The slots of the kit's widgets

bool SkaterWindowHelpers::dispatch(std::uint32_t object, std::uint32_t slot, const std::vector<std::uint32_t>& words) {
  // Missing arguments read as 0, so a short list is never indexed past its end.
  const std::uint32_t a = words.size() > 0 ? words[0] : 0;
  const std::uint32_t b = words.size() > 1 ? words[1] : 0;
  switch (word_at(screen.memory, object + item::kVtable)) {
    case vt::kColourText: return dispatch_colour_text(object, slot, a, b);
    case vt::kStepperRow: return dispatch_stepper(object, slot, a, b);
    case vt::kNumberRow: return dispatch_number(object, slot, words);
    case vt::kModelView: return dispatch_model_view(object, slot, a);
    case vt::kInitialsWindow: return dispatch_initials(object, slot, a, b);
    default: return false;
  }
}

bool SkaterWindowHelpers::dispatch_colour_text(std::uint32_t object, std::uint32_t slot, std::uint32_t a,
                                               std::uint32_t b) {
  auto* menus = screen.menus;
  switch (slot) {
    // The address returned by the delete method is dropped; a holds the delete flags, whose bit 0
    // frees the object.
    case 0: colour_text_delete(object, a); return true;
    case 1: menus->item_set_position(object, static_cast<std::int32_t>(a), static_cast<std::int32_t>(b)); return true;
    case 2: colour_text_draw(object); return true;
    case 3: menus->control_set_highlighted(object, a); return true;
    case 4: menus->control_set_value(object, a); return true;
    case 5: colour_text_step(object, a); return true;
    case 6: return true;  // the snap does nothing
    case 8: menus->text_set_text(object, a); return true;
    default: return false;
  }
}

bool SkaterWindowHelpers::dispatch_stepper(std::uint32_t object, std::uint32_t slot, std::uint32_t a,
                                           std::uint32_t b) {
  auto* menus = screen.menus;
  switch (slot) {
    case 0: stepper_delete(object, a); return true;
    case 1: stepper_position(object, static_cast<std::int32_t>(a), static_cast<std::int32_t>(b)); return true;
    case 2: stepper_draw(object); return true;
    case 3: menus->control_set_highlighted(object, a); return true;
    case 4: menus->control_set_value(object, a); return true;
    case 5: stepper_step(object, a); return true;
    // Slot 6 has nothing to do but still answers true, so that the caller does not take it for an
    // unhandled slot.
    case 6: return true;
    default: return false;
  }
}

bool SkaterWindowHelpers::dispatch_number(std::uint32_t object, std::uint32_t slot,
                                          const std::vector<std::uint32_t>& words) {
  // This row takes the whole argument list because slot 9 needs four words, two more than dispatch
  // unpacks for the others.
  const auto at = [&](std::size_t i) { return i < words.size() ? words[i] : 0u; };
  auto* menus = screen.menus;
  switch (slot) {
    case 0: number_delete(object, at(0)); return true;
    case 1:
      menus->item_set_position(object, static_cast<std::int32_t>(at(0)), static_cast<std::int32_t>(at(1)));
      return true;
    case 2: menus->row_draw(object); return true;
    case 3: menus->control_set_highlighted(object, at(0)); return true;
    case 4: menus->control_set_value(object, at(0)); return true;
    case 5: number_step(object, at(0)); return true;
    case 6: return true;
    case 8: menus->text_set_text(object, at(0)); return true;
    case 9:
      menus->row_set_column(object, at(0), static_cast<std::int32_t>(at(1)), static_cast<std::int32_t>(at(2)),
                            at(3));
      return true;
    default: return false;
  }
}

}  // namespace plankrun::runtime::frontend
