// Menu items: the item bases, the style block they draw with, the one-line
// text item with its highlight colours and size pulse, and the heading line.
// All state lives in the guest objects; the items set their properties'
// font before every draw and never restore it.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/gate_services.h"
#include "runtime/frontend/menu_item.h"
#include "runtime/frontend/font_tools.h"
#include "runtime/frontend/menu_toolkit.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace menu_item;
namespace props = menu_properties;

// Retail assertion and log texts.
constexpr std::uint32_t kAssertLongText = 0x534C44;  // a text of 32 or more characters
constexpr std::uint32_t kAssertAlign = 0x525744;     // align outside 0..1
constexpr std::uint32_t kAssertPulse = 0x534C7C;     // pulse outside 0..4
constexpr std::uint32_t kNavigateLine = 0x534C20;
// The reference string whose extent is every item's line height.
constexpr std::uint32_t kReferenceText = 0x525768;

// Bound on reading a guest text into a host string. It is far above what an item stores, so the
// length check still sees texts that are too long.
constexpr std::uint64_t kTextLimit = 4096;
constexpr std::uint32_t kDrawLimit = 64;  // characters of an item's text handed to the font draw
// Number of steps between the normal and the large scale. Phases run from 0 to 4, which gives five
// sizes.
constexpr std::int32_t kPulsePhases = 4;

// Default style block values.
constexpr std::int32_t kLargeScale = 4900;
// With the large scale of 4900 the range is 804, so each pulse phase adds 201.
constexpr std::int32_t kNormalScale = 4096;
constexpr std::int32_t kHighlightRgb[] = {182, 132, 36};
constexpr std::int32_t kNormalGrey = 122;
constexpr std::int32_t kDisabledGrey = 64;

// The font record's fields after its vtable word, in the two runs that skip
// the padding after the shadow bytes.

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Stores the three channels as consecutive 32-bit words, the layout that the colour copies in the
// draw code step through four bytes at a time.
void put_rgb(flat_memory::RetailMemory& memory, std::uint32_t address, std::int32_t red, std::int32_t green,
             std::int32_t blue) {
  set_word_at(memory, address, word(red));
  set_word_at(memory, address + 4, word(green));
  set_word_at(memory, address + 8, word(blue));
}

}  // namespace

std::string menu_item::drawn_text(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return text_upto(memory, address, kDrawLimit);
}

// Stops at the NUL or at the limit, whichever comes first, so the guest text need not be
// terminated within the limit. A limit of 0 gives an empty string.
std::string menu_item::text_upto(const flat_memory::RetailMemory& memory, std::uint32_t address,
                                 std::uint32_t limit) {
  std::string text;
  for (std::uint32_t i = 0; i < limit; ++i) {
    const auto c = static_cast<char>(byte_at(memory, address + i));
    if (c == '\0') break;
    text.push_back(c);
  }
  return text;
}

// Called once per draw, so a pulse of 4 is used up after four draws. Zero and negative values stay
// as they are.
void menu_item::run_down_pulse(flat_memory::RetailMemory& memory, std::uint32_t item) {
  const std::int32_t pulse = int_at(memory, item + kPulse);
  if (pulse > 0) set_word_at(memory, item + kPulse, word(pulse - 1));
}

std::uint32_t MenuToolkit::operator_new(std::uint32_t size) { return gate::operator_new(bridge.services, size); }

void MenuToolkit::operator_delete(std::uint32_t block) { gate::operator_delete(bridge.services, block); }

void MenuToolkit::sfx(std::uint32_t sound) { gate::sfx(bridge.services, sound); }

// Sets only the id, the vtable, the pulse words and the click buttons. The highlighted byte and
// the value word keep whatever the block held, so they need their own setters.
std::uint32_t MenuToolkit::control_construct(std::uint32_t object, std::uint32_t id) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + kId, id);
  set_word_at(memory, object + kVtable, menu_vtable::kControl);
  set_word_at(memory, object + kPulse, 0);
  set_word_at(memory, object + kPulseEnabled, 0);
  set_half_at(memory, object + kClickButtons, 0);
  return object;
}

// The base construction writes its own vtable first, so this one has to be written after it to
// stand.
std::uint32_t MenuToolkit::control_b_construct(std::uint32_t object, std::uint32_t id) {
  control_construct(object, id);
  set_word_at(bridge.memory, object + kVtable, menu_vtable::kControlB);
  return object;
}

// The control owns no other block, so putting the base vtable back is all there is to undo.
void MenuToolkit::control_destroy(std::uint32_t object) { set_word_at(bridge.memory, object + kVtable, kBaseVtable); }

// Bit 0 of the flags decides whether the block is freed: flags 1 destroys and frees, flags 0 or 2
// only destroys. The address is returned either way and must not be used as an object after a
// free.
std::uint32_t MenuToolkit::control_delete(std::uint32_t object, std::uint32_t flags) {
  control_destroy(object);
  if ((flags & 1) != 0) operator_delete(object);
  return object;
}

std::uint32_t MenuToolkit::control_b_delete(std::uint32_t object, std::uint32_t flags) {
  return control_delete(object, flags);
}

// Keeps the low byte only, so 0x100 would store 0 and leave the item unhighlighted.
void MenuToolkit::control_set_highlighted(std::uint32_t object, std::uint32_t on) {
  set_byte_at(bridge.memory, object + kHighlighted, on & 0xFF);
}

void MenuToolkit::control_set_value(std::uint32_t object, std::uint32_t value) {
  set_word_at(bridge.memory, object + kValue, value);
}

std::uint32_t MenuToolkit::control_id(std::uint32_t object) { return word_at(bridge.memory, object + kId); }

// The direction is not used. The log line gets just the item's highlighted byte.
void MenuToolkit::control_log_navigate(std::uint32_t object, std::uint32_t /*direction*/) {
  const std::uint32_t highlighted = byte_at(bridge.memory, object + kHighlighted);
  bridge.services.note("printf_log", {kNavigateLine, highlighted}, {});
}

// Builds the style block around the font record embedded in it. The block carries the base vtable
// until the font is constructed and takes its own afterwards. Items point to this block and write
// their alignment, scale and colour into its font, so items sharing a block also share that font's
// state.
std::uint32_t MenuToolkit::properties_construct(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + kVtable, kBaseVtable);
  gate::font_construct(bridge.services, object + props::kFont);
  put_rgb(memory, object + props::kNormalRgb, kNormalGrey, kNormalGrey, kNormalGrey);
  put_rgb(memory, object + props::kDisabledRgb, kDisabledGrey, kDisabledGrey, kDisabledGrey);
  set_word_at(memory, object + kVtable, menu_vtable::kProperties);
  set_word_at(memory, object + props::kLargeScale, word(kLargeScale));
  set_word_at(memory, object + props::kNormalScale, word(kNormalScale));
  put_rgb(memory, object + props::kHighlightRgb, kHighlightRgb[0], kHighlightRgb[1], kHighlightRgb[2]);
  return object;
}

// Takes construction back in reverse: the embedded font goes first, then the base vtable is
// restored. Items still pointing to the block are not told.
void MenuToolkit::properties_destroy(std::uint32_t object) {
  gate::font_destroy(bridge.services, object + props::kFont);
  set_word_at(bridge.memory, object + kVtable, kBaseVtable);
}

std::uint32_t MenuToolkit::properties_delete(std::uint32_t object, std::uint32_t flags) {
  properties_destroy(object);
  if ((flags & 1) != 0) operator_delete(object);
  return object;
}

// The guest text is read into a host string before the object is written, so the construction
// cannot disturb its source.
std::uint32_t MenuToolkit::text_construct(std::uint32_t object, std::uint32_t id, std::uint32_t text,
                                          std::uint32_t properties) {
  return text_construct_from(object, id, bridge.memory.cstring(text, kTextLimit), properties);
}

// Common construction for guest and host texts. Position, alignment and highlight are not set
// here, so whoever builds the item must provide them before it is drawn.
std::uint32_t MenuToolkit::text_construct_from(std::uint32_t object, std::uint32_t id, const std::string& text,
                                               std::uint32_t properties) {
  auto& memory = bridge.memory;
  control_construct(object, id);
  set_word_at(memory, object + kVtable, menu_vtable::kControlB);
  // The last of three vtable writes, following the control and control B ones, and the one that
  // stays.
  set_word_at(memory, object + kVtable, menu_vtable::kText);
  set_word_at(memory, object + kId, id);
  // Has to be stored before the text is set, because text_set_text_from finds the font through
  // this word. A zero is allowed and gives an item of no size.
  set_word_at(memory, object + kProperties, properties);
  set_byte_at(memory, object + kEnabled, 1);
  set_byte_at(memory, object + kConstructed, 1);
  if (properties != 0) {
    set_word_at(memory, properties + props::kFont + font::kScale, word_at(memory, properties + props::kLargeScale));
  }
  text_set_text_from(object, text);
  return object;
}

// Writes the item's own vtable and then the base one, so the base vtable is what remains. The
// style block is left alone, as the item does not own it.
void MenuToolkit::text_destroy(std::uint32_t object) {
  set_word_at(bridge.memory, object + kVtable, menu_vtable::kText);
  set_word_at(bridge.memory, object + kVtable, kBaseVtable);
}

std::uint32_t MenuToolkit::text_delete(std::uint32_t object, std::uint32_t flags) {
  text_destroy(object);
  if ((flags & 1) != 0) operator_delete(object);
  return object;
}

void MenuToolkit::item_set_position(std::uint32_t object, std::int32_t x, std::int32_t y) {
  set_word_at(bridge.memory, object + kX, word(x));
  set_word_at(bridge.memory, object + kY, word(y));
}

void MenuToolkit::text_set_text(std::uint32_t object, std::uint32_t text) {
  text_set_text_from(object, bridge.memory.cstring(text, kTextLimit));
}

// Stores the text and measures it again, so the width always belongs to the current text. Side
// effect: the shared font is left at the large scale, which the draw methods reset before they
// draw.
void MenuToolkit::text_set_text_from(std::uint32_t object, const std::string& text) {
  auto& memory = bridge.memory;
  std::string kept = text;
  if (kept.size() >= kTextSize) {
    bridge.services.assert_failed(kAssertLongText);
    // Leaves one byte for the NUL: with a 32-byte slot, a text of 40 characters is cut to 31.
    kept.resize(kTextSize - 1);  // the properties word after the text slot stays intact
  }
  // Must come before the measuring, which reads the text from the object's guest memory and not
  // from the host string.
  write_string(object + kText, kept);
  const std::uint32_t properties = word_at(memory, object + kProperties);
  // An item whose style block could not be had has no font to size it with.
  if (properties == 0) {
    set_word_at(memory, object + kWidth, 0);
    set_word_at(memory, object + kHeight, 0);
    return;
  }
  const std::uint32_t font_record = properties + props::kFont;
  // The width is taken at the large scale, so the item's box already has room for its highlighted
  // size and does not change while it pulses.
  set_word_at(memory, font_record + font::kScale, word_at(memory, properties + props::kLargeScale));
  set_word_at(memory, object + kWidth, word(fonts->text_width(font_record, object + kText)));
  // Measured on the fixed reference text, so items with the same style have equal heights whatever
  // letters they hold.
  set_word_at(memory, object + kHeight, word(fonts->text_extent(font_record, kReferenceText)));
}

// Interpolates from the normal to the large scale. With the defaults, phase 2 gives 2 * 804 / 4 =
// 402 and so 4096 + 402 = 4498; phase 0 gives 4096 and phase 4 gives 4900. The multiplication
// comes before the division, so rounding happens only once.
std::int32_t MenuToolkit::pulse_scale(std::uint32_t properties, std::int32_t phase) {
  const std::int32_t normal = int_at(bridge.memory, properties + props::kNormalScale);
  const std::int32_t large = int_at(bridge.memory, properties + props::kLargeScale);
  const std::int32_t step = wrap_mul(phase, wrap_sub(large, normal));
  // The quotient of INT_MIN by 4 cannot overflow; C++ rounds it towards zero.
  return wrap_add(normal, step / kPulsePhases);
}

// Resets the shared font for one item, because the item drawn before may have left another scale
// or colour in it. With copy_align false the horizontal alignment already in the font stays in
// force.
void MenuToolkit::prepare_item_font(std::uint32_t item, std::uint32_t properties, bool copy_align) {
  auto& memory = bridge.memory;
  const std::uint32_t font_record = properties + props::kFont;
  if (copy_align) set_word_at(memory, font_record + font::kHAlign, word_at(memory, item + kAlign));
  set_word_at(memory, font_record + font::kVAlign, 1);
  // Written before apply_item_state, which replaces the scale only for some highlighted items. In
  // the other order it would wipe out the highlight size.
  set_word_at(memory, font_record + font::kScale, word_at(memory, properties + props::kNormalScale));
  apply_item_state(item, properties);
}

// Disabled wins over highlighted, so a highlighted item that is disabled still draws in the
// disabled colour and at the normal scale. Only an enabled and highlighted item can change the
// scale.
void MenuToolkit::apply_item_state(std::uint32_t item, std::uint32_t properties) {
  auto& memory = bridge.memory;
  const std::uint32_t font_record = properties + props::kFont;
  std::uint32_t colour = properties + props::kHighlightRgb;
  if (byte_at(memory, item + kEnabled) == 0) {
    colour = properties + props::kDisabledRgb;
  } else if (byte_at(memory, item + kHighlighted) == 0) {
    colour = properties + props::kNormalRgb;
  } else if (word_at(memory, item + kPulseEnabled) != 0) {
    const std::uint32_t pulse = word_at(memory, item + kPulse);
    // The word is compared as unsigned, so a negative pulse counts as a huge value and is caught
    // here too.
    if (pulse > static_cast<std::uint32_t>(kPulsePhases)) bridge.services.assert_failed(kAssertPulse);
    // A pulse that has run down to 0 gives the normal scale, so a highlighted item with pulsing
    // enabled ends up small and is marked by its colour alone.
    set_word_at(memory, font_record + font::kScale, word(pulse_scale(properties, static_cast<std::int32_t>(pulse))));
  } else {
    set_word_at(memory, font_record + font::kScale, word_at(memory, properties + props::kLargeScale));
  }
  for (std::uint32_t channel = 0; channel < 3; ++channel) {
    set_word_at(memory, font_record + font::kRed + 4 * channel, word_at(memory, colour + 4 * channel));
  }
}

// Prepares the shared font, turns the item's corner position into the anchor its alignment needs,
// hands the text to the font draw and lastly advances the pulse.
void MenuToolkit::text_draw(std::uint32_t object) {
  auto& memory = bridge.memory;
  // Read as unsigned, so a negative alignment fails the check as well.
  if (word_at(memory, object + kAlign) >= 2) bridge.services.assert_failed(kAssertAlign);
  const std::uint32_t properties = word_at(memory, object + kProperties);
  // Without its style block the item has no font to draw with.
  if (properties == 0) {
    // The pulse still runs down when nothing can be drawn, so its length does not depend on the
    // style block.
    run_down_pulse(memory, object);
    return;
  }
  prepare_item_font(object, properties, true);
  const std::uint32_t font_record = properties + props::kFont;
  std::int32_t x = int_at(memory, object + kX);
  // Alignment 1 anchors the text at the middle of the box: x 100 with width 81 gives 100 + 40 =
  // 140. With alignment 0 the left edge is passed on unchanged.
  if (word_at(memory, font_record + font::kHAlign) == 1) x = wrap_add(x, int_at(memory, object + kWidth) >> 1);
  const std::int32_t y = wrap_add(int_at(memory, object + kY), int_at(memory, object + kHeight) >> 1);
  bridge.services.note("font_draw", {font_record, word(x), word(y), object + kText, 0}, drawn_text(memory, object + kText));
  // Comes after the draw, so a pulse of 4 is seen at full size once before it drops to 3.
  run_down_pulse(memory, object);
}

// Builds an ordinary text item and then changes it into a heading line: its own vtable, the
// enabled byte cleared and, if the low byte of tall is set, a taller box.
std::uint32_t MenuToolkit::text_scaled_construct(std::uint32_t object, std::uint32_t id, std::uint32_t text,
                                                 std::uint32_t properties, std::uint32_t tall) {
  auto& memory = bridge.memory;
  text_construct(object, id, text, properties);
  const std::int32_t height = int_at(memory, object + kHeight);
  set_word_at(memory, object + kVtable, menu_vtable::kTextScaled);
  set_byte_at(memory, object + kEnabled, 0);
  // Keeps the height of the text itself, since the box height may grow on the next line.
  set_word_at(memory, object + kNaturalHeight, word(height));
  // Adds half the height, rounded down: 20 becomes 30 and 21 becomes 31.
  if ((tall & 0xFF) != 0) set_word_at(memory, object + kHeight, word(wrap_add(height, height >> 1)));
  return object;
}

void MenuToolkit::text_scaled_destroy(std::uint32_t object) { text_destroy(object); }

std::uint32_t MenuToolkit::text_scaled_delete(std::uint32_t object, std::uint32_t flags) {
  return text_delete(object, flags);
}

// Sets up the font itself instead of going through apply_item_state. The heading therefore draws
// in the highlight colour at the normal scale although its enabled byte is cleared at
// construction, and its pulse is neither used nor run down.
void MenuToolkit::text_scaled_draw(std::uint32_t object) {
  auto& memory = bridge.memory;
  const std::uint32_t align = word_at(memory, object + kAlign);
  if (align >= 2) bridge.services.assert_failed(kAssertAlign);
  const std::uint32_t properties = word_at(memory, object + kProperties);
  if (properties == 0) return;  // no font to draw with
  const std::uint32_t font_record = properties + props::kFont;
  set_word_at(memory, font_record + font::kHAlign, align);
  set_word_at(memory, font_record + font::kVAlign, 1);
  set_word_at(memory, font_record + font::kScale, word_at(memory, properties + props::kNormalScale));
  for (std::uint32_t channel = 0; channel < 3; ++channel) {
    set_word_at(memory, font_record + font::kRed + 4 * channel,
                word_at(memory, properties + props::kHighlightRgb + 4 * channel));
  }
  std::int32_t x = int_at(memory, object + kX);
  if (align == 1) x = wrap_add(x, int_at(memory, object + kWidth) >> 1);
  // Centres on the natural height and not on the box height, so the extra room of a tall heading
  // falls below its text.
  const std::int32_t y = wrap_add(int_at(memory, object + kY), int_at(memory, object + kNaturalHeight) >> 1);
  bridge.services.note("font_draw", {font_record, word(x), word(y), object + kText, 0}, drawn_text(memory, object + kText));
}

std::uint32_t MenuToolkit::operator_new_thunk(std::uint32_t size) { return operator_new(size); }

void MenuToolkit::operator_delete_thunk(std::uint32_t block) { operator_delete(block); }

// Passes through a host string, so the source is read in full before the destination is written.
// The destination needs room for the text, as no size is checked here.
void MenuToolkit::copy_string(std::uint32_t destination, std::uint32_t source) {
  write_string(destination, bridge.memory.cstring(source, kTextLimit));
}

void MenuToolkit::copy_font_fields(std::uint32_t destination, std::uint32_t source) {
  font::copy_fields(bridge.memory, destination, source);
}

}  // namespace plankrun::runtime::frontend
