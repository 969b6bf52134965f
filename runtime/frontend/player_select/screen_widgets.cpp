// The small widgets that several screens build by retail address: the money
// counter that rolls toward its target, the medal row beside two counters,
// the button prompt (a key image and a text) and the text flag that slides
// home with its own easing speed.
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/player_select/player_select.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace element;

// Objects here are plain addresses in retail memory, and the code reads and writes their fields at
// fixed offsets through screen.memory. A constructor runs the shared window or text constructor
// first and then puts its own vtable word over the one left there; the destroy methods write that
// word again before the shared teardown. The medal window owns two money counters as children 0
// and 1 and feeds them their targets from the current character's career record before its
// children are updated. The prompt relies on the same kind of child order, key first and label
// second, when it measures itself. Animated values move by a fraction of the remaining distance
// per update and land exactly on the goal at the end.
constexpr std::uint32_t kCounterVtable = 0x519520;
constexpr std::uint32_t kMedalVtable = 0x519540;
constexpr std::uint32_t kPromptVtable = 0x519560;
constexpr std::uint32_t kFlagVtable = 0x519584;

// ScoreCounter, 188 bytes.
constexpr std::uint32_t kCounterTarget = 172;  // i32
// The number currently on display. counter_construct starts it at 0 whatever the target is, so a
// new counter rolls up from zero.
constexpr std::uint32_t kCounterShown = 176;   // i32
// Kept beside the child list so that counter_update can reach the text directly. It is 0 when the
// text's allocation failed.
constexpr std::uint32_t kCounterText = 180;    // the text element, also child 0
constexpr std::uint32_t kCounterFont = 184;
// Allocation size used by medal_construct. It must cover the last field, the font word at 184.
constexpr std::uint32_t kCounterSize = 188;
// The largest value that fits the six digits of "$%6d"; a seventh digit would widen the text.
constexpr std::int32_t kCounterCap = 999999;
constexpr std::uint32_t kFontFixedPitch = 44;  // in a font object

// MedalWindow, 184 bytes: the three medal images by medal bit.
constexpr std::uint32_t kMedalImages = 172;
// Parallel to kMedalBits: entry i here is the picture for bit i there, so the two arrays must be
// reordered together.
constexpr std::uint32_t kMedalImageNames[3] = {0x537060, 0x537050, 0x537040};
constexpr std::uint32_t kMedalBits[3] = {0x400, 0x800, 0x1000};
constexpr std::uint32_t kMedalFrameImage = 0x537070;
// One shared position for the three medal images. The column comes from the draw offset, which
// grows by kMedalStep for each cell.
constexpr std::int32_t kMedalX = 58, kMedalY = 33, kMedalStep = 68;
constexpr std::int32_t kCounterX = 166, kCashY = 14, kPointsY = 26;
// Bounds both the level table walk and the 16-bit goal words read from kCareerGoals, which take 2
// * 12 = 24 bytes in a career record.
constexpr std::uint32_t kMedalLevels = 12;

// Career records and the level table.
constexpr std::uint32_t kCareerRecords = 0x568A6C;  // record 0, inside the career save image
// Stride between characters: character 2 has its record at kCareerRecords + 520.
constexpr std::uint32_t kCareerRecordSize = 260;
constexpr std::uint32_t kCareerCash = 4, kCareerPoints = 8, kCareerGoals = 12;
constexpr std::uint32_t kLevelRecords = 0x53C240;
// Stride of the level table. medal_draw reads just the first byte of a record, and a zero there
// means the level gets no cell.
constexpr std::uint32_t kLevelRecordSize = 428;

// PromptWindow, 176 bytes.
constexpr std::uint32_t kPromptText = 172;
constexpr std::int32_t kPromptGap = 4;

// TextFlagElement, 52 bytes.
constexpr std::uint32_t kFlagShift = 48;

// Retail routines.
constexpr std::uint32_t kTranslateKeyName = 0x4DC050;  // NetKeys_TranslateName
constexpr std::uint32_t kBlankText = 0x4DC0B0;         // NetGame_BlankText
constexpr std::uint32_t kKeyCodeByName = 0x4DCBC0;     // NetKeys_CodeByName

// Retail assertion texts.
constexpr std::uint32_t kAssertCounterText = 0x537004;
constexpr std::uint32_t kAssertNoFont = 0x52576C;
constexpr std::uint32_t kAssertNoMedalImage = 0x53707C;
constexpr std::uint32_t kAssertNoKeyName = 0x5370B4, kAssertEmptyKeyName = 0x5269A0;
constexpr std::uint32_t kAssertNoText = 0x5370A0, kAssertEmptyText = 0x537094;
constexpr std::uint32_t kAssertNoKeyImage = 0x5370D8, kAssertNoPromptText = 0x5370C8;

// Keeps the bit pattern, so -1 is stored as 0xFFFFFFFF and int_at reads it back as -1.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Limits the upper side only. A negative value passes through, which counter_update needs in order
// to show dashes.
std::int32_t capped(std::int32_t value) { return value < kCounterCap ? value : kCounterCap; }

// One axis of the flag's easing: a distance of at most 1 snaps home;
// otherwise the distance shifted by the easing shift, or halved when that
// gives 0.
std::int32_t flag_eased(std::int32_t current, std::int32_t home, std::uint32_t shift) {
  // Wrapping subtraction keeps extreme coordinates defined where plain signed overflow would not
  // be. From 10 to 30 with shift 2, the distance is 20, the step 5 and the result 15.
  const std::int32_t distance = wrap_sub(home, current);
  if (distance >= -1 && distance <= 1) return home;
  std::int32_t step = distance >> (shift & 31);
  // A small positive distance can shift to 0 and would stall the flag: 3 >> 2 is 0, so 3 >> 1 = 1
  // is used. Negative distances round down, so -3 >> 2 is already -1 and needs no help.
  if (step == 0) step = distance >> 1;
  return wrap_add(current, step);
}

}  // namespace

// ---- ScoreCounter

std::uint32_t PlayerSelect::counter_construct(std::uint32_t counter, std::int32_t value, std::uint32_t font,
                                              std::int32_t x, std::int32_t y) {
  // The counter can be constructed into memory that the caller allocated, and the same address
  // comes back. The target is stored as given here, without the cap that counter_set_value
  // applies.
  auto& memory = screen.memory;
  screen.windows->window_construct(counter, x, y, -1, -1);
  const std::uint32_t text = screen.scratch_line(retail_format("$%6d", {}, {0}));
  set_word_at(memory, counter + kVtable, kCounterVtable);
  set_word_at(memory, counter + kCounterShown, 0);
  set_word_at(memory, counter + kCounterTarget, word(value));
  set_word_at(memory, counter + kCounterFont, font);
  const std::uint32_t element = screen.operator_new(kTextSize);
  // The text starts as a formatted 0, matching kCounterShown, and takes its real content from the
  // first counter_update.
  if (element != 0) screen.windows->text_construct(element, text, font, 0, 0, -1, -1);
  screen.windows->window_add(counter, element);
  set_word_at(memory, counter + kCounterText, element);
  return counter;
}

// Bit 0 of flags asks for the storage to be released as well. With the bit clear only the teardown
// runs, which suits a counter whose memory belongs to something else. After a release the returned
// address must not be used.
std::uint32_t PlayerSelect::counter_delete(std::uint32_t counter, std::uint32_t flags) {
  counter_destroy(counter);
  if ((flags & 1) != 0) screen.operator_delete(counter);
  return counter;
}

void PlayerSelect::counter_destroy(std::uint32_t counter) {
  // Puts the counter's own vtable back before the base teardown, as a C++ destructor does, in case
  // a derived table had replaced it.
  set_word_at(screen.memory, counter + kVtable, kCounterVtable);
  screen.windows->window_destroy(counter);
}

void PlayerSelect::counter_set_value(std::uint32_t counter, std::int32_t value) {
  // Changes the goal only. The displayed number follows over later counter_update calls.
  set_word_at(screen.memory, counter + kCounterTarget, word(capped(value)));
}

void PlayerSelect::counter_draw(std::uint32_t counter, std::int32_t x_offset, std::int32_t y_offset) {
  auto& memory = screen.memory;
  const std::uint32_t font = word_at(memory, counter + kCounterFont);
  const std::uint32_t pitch = word_at(memory, font + kFontFixedPitch);
  // Fixed pitch keeps the digits in place while the number rolls. The font object is shared, for
  // example by both counters of a medal window, so the earlier setting is saved above and put back
  // after the draw; otherwise other text in this font would change spacing.
  set_word_at(memory, font + kFontFixedPitch, 1);
  screen.windows->window_draw(counter, x_offset, y_offset);
  set_word_at(memory, font + kFontFixedPitch, pitch);
}

void PlayerSelect::counter_update(std::uint32_t counter) {
  auto& memory = screen.memory;
  const std::int32_t target = int_at(memory, counter + kCounterTarget);
  const std::int32_t shown = int_at(memory, counter + kCounterShown);
  const std::int32_t distance = wrap_sub(target, shown);
  // Halves the gap per update and snaps when at most 1 is left. From 0 to 100 the display runs 50,
  // 75, 87, 93, 96, 98, 99, 100. Without the snap a gap of 1 would stay forever, because 1 >> 1 is
  // 0.
  const std::int32_t next = distance >= -1 && distance <= 1 ? target : wrap_add(shown, distance >> 1);
  set_word_at(memory, counter + kCounterShown, word(next));
  // A negative target means there is no amount to show. The dashed string has seven characters,
  // the same as "$%6d" with up to six digits, so the fixed-pitch width does not jump. The shown
  // value still moves toward the negative target underneath.
  const std::uint32_t text = screen.scratch_line(target < 0 ? std::string("$   ---") : retail_format("$%6d", {}, {next}));
  const std::uint32_t element = word_at(memory, counter + kCounterText);
  if (element == 0) {
    screen.services.assert_failed(kAssertCounterText);
  } else {
    screen.windows->text_set_string(element, text);
  }
  screen.windows->element_update(counter);
}

// ---- MedalWindow

std::uint32_t PlayerSelect::medal_construct(std::uint32_t window, std::uint32_t font, std::int32_t x, std::int32_t y,
                                            std::int32_t start_x, std::int32_t start_y) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(window, x, y, start_x, start_y);
  set_word_at(memory, window + kVtable, kMedalVtable);
  if (font == 0) screen.services.assert_failed(kAssertNoFont);
  // Cash is built first and points second. medal_update depends on this order, since it finds the
  // counters as children 0 and 1.
  for (const std::int32_t counter_y : {kCashY, kPointsY}) {
    const std::uint32_t counter = screen.operator_new(kCounterSize);
    if (counter != 0) counter_construct(counter, 0, font, kCounterX, counter_y);
    windows.window_add(window, counter);
  }
  const std::uint32_t frame = screen.operator_new(kSpriteSize);
  if (frame != 0) windows.sprite_construct(frame, kMedalFrameImage, 0, 0, -1, -1, 0, 0);
  windows.window_add(window, frame);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t image = screen.operator_new(kSpriteSize);
    if (image != 0) windows.sprite_construct(image, kMedalImageNames[i], kMedalX, kMedalY, -1, -1, 0, 0);
    // The medal images are not passed to window_add, because one image may be drawn several times
    // or not at all. The window therefore has to draw them in medal_draw and delete them in
    // medal_destroy itself.
    set_word_at(memory, window + kMedalImages + 4 * i, image);
  }
  return window;
}

std::uint32_t PlayerSelect::medal_delete(std::uint32_t window, std::uint32_t flags) {
  medal_destroy(window);
  if ((flags & 1) != 0) screen.operator_delete(window);
  return window;
}

void PlayerSelect::medal_destroy(std::uint32_t window) {
  auto& memory = screen.memory;
  set_word_at(memory, window + kVtable, kMedalVtable);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t image = word_at(memory, window + kMedalImages + 4 * i);
    if (image == 0) {
      screen.services.assert_failed(kAssertNoMedalImage);
      continue;
    }
    // Flag 1 requests destruction plus release of the storage, the same convention as the delete
    // methods here. This happens before window_destroy, which knows nothing of these images as
    // they are not children.
    screen.windows->virtual_call("virtual_delete", kSlotDelete, image, {1});
  }
  screen.windows->window_destroy(window);
}

void PlayerSelect::medal_draw(std::uint32_t window, std::int32_t x_offset, std::int32_t y_offset) {
  auto& memory = screen.memory;
  const std::int32_t x = wrap_add(int_at(memory, window + kCurrentX), x_offset);
  const std::int32_t y = wrap_add(int_at(memory, window + kCurrentY), y_offset);
  // Address of the current character's first goal word. It is looked up again on each draw, so a
  // change of character shows at once.
  const std::uint32_t goals =
      kCareerRecords + kCareerRecordSize * static_cast<std::uint32_t>(skaters->current_character()) + kCareerGoals;
  std::int32_t cell = 0;
  for (std::uint32_t level = 0; level < kMedalLevels; ++level) {
    // A skipped level uses up no column. If level 1 is the only one skipped, level 2 is drawn in
    // cell 1, with an x offset of 68 rather than 136.
    if (byte_at(memory, kLevelRecords + kLevelRecordSize * level) == 0) continue;
    const std::uint32_t bits = half_at(memory, goals + 2 * level);
    for (std::uint32_t i = 0; i < 3; ++i) {
      // The first set bit in table order wins, and the break below leaves at most one medal per
      // level. With 0x400 and 0x800 both set, only image 0 is drawn.
      if ((bits & kMedalBits[i]) == 0) continue;
      const std::uint32_t image = word_at(memory, window + kMedalImages + 4 * i);
      if (image != 0) {
        screen.windows->virtual_call("element_draw", kSlotDraw, image, {word(wrap_add(x, kMedalStep * cell)), word(y)});
      }
      break;
    }
    // Advances for a listed level even without a medal, so the gap stays visible and later medals
    // keep their columns.
    ++cell;
  }
  // Children are drawn after the medals, so the frame and the two counters land on top. The count
  // is also held to kChildSlots, so a bad count cannot run past the child array.
  const std::int32_t count = int_at(memory, window + kChildCount);
  for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(kChildSlots); ++i) {
    screen.windows->virtual_call("element_draw", kSlotDraw, word_at(memory, window + kChildren + 4 * word(i)),
                                 {word(x), word(y)});
  }
}

void PlayerSelect::medal_update(std::uint32_t window) {
  auto& memory = screen.memory;
  const std::uint32_t career =
      kCareerRecords + kCareerRecordSize * static_cast<std::uint32_t>(skaters->current_character());
  // Applies the same cap as counter_set_value, because the loop below writes the counter targets
  // directly.
  const std::int32_t targets[2] = {capped(int_at(memory, career + kCareerCash)),
                                   capped(int_at(memory, career + kCareerPoints))};
  for (std::uint32_t i = 0; i < 2; ++i) {
    const std::uint32_t counter = word_at(memory, window + kChildren + 4 * i);
    if (counter != 0) set_word_at(memory, counter + kCounterTarget, word(targets[i]));
  }
  // Comes after the new targets are stored, so that an update passed on to the counters already
  // works toward the current career values.
  screen.windows->window_update(window);
}

// ---- PromptWindow

std::uint32_t PlayerSelect::prompt_construct(std::uint32_t window, std::uint32_t key_name, std::uint32_t text,
                                             std::uint32_t font, std::int32_t x, std::int32_t y,
                                             std::int32_t start_x, std::int32_t start_y) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(window, x, y, start_x, start_y);
  set_word_at(memory, window + kVtable, kPromptVtable);
  // A null name is tested before its first byte is read, so the empty-string check never reads
  // through address 0. The text argument is handled in the same way.
  if (key_name == 0) {
    screen.services.assert_failed(kAssertNoKeyName);
  } else if (byte_at(memory, key_name) == 0) {
    screen.services.assert_failed(kAssertEmptyKeyName);
  }
  if (text == 0) {
    screen.services.assert_failed(kAssertNoText);
  } else if (byte_at(memory, text) == 0) {
    screen.services.assert_failed(kAssertEmptyText);
  }
  if (font == 0) screen.services.assert_failed(kAssertNoFont);

  // The translated name serves twice: as the image name of the key sprite and as the argument of
  // the key code lookup at the end.
  const std::uint32_t image = screen.engine_value(kTranslateKeyName, {key_name});
  // This is the string the label starts with and is measured by; prompt_set_string can replace it
  // later.
  const std::uint32_t shown = screen.engine_value(kBlankText);

  const std::uint32_t key = screen.operator_new(kSpriteSize);
  if (key != 0) windows.sprite_construct(key, image, 0, 0, -1, -1, 0, 1);
  // The key has to be added before the label, since prompt_width reads child 0 as the key and
  // child 1 as the label.
  windows.window_add(window, key);
  const std::uint32_t label = screen.operator_new(kTextSize);
  if (label != 0) windows.text_construct(label, shown, font, 0, 0, -1, -1);
  windows.window_add(window, label);
  set_word_at(memory, window + kPromptText, label);

  if (key != 0 && label != 0) {
    const std::int32_t key_width = static_cast<std::int32_t>(windows.sprite_width(key));
    // Places the label right of the key picture: a key at x 0 that is 20 wide puts the label at 0
    // + 20 + 4 = 24. This needs both elements, hence the guard above.
    set_word_at(memory, label + kTargetX,
                word(wrap_add(wrap_add(int_at(memory, key + kTargetX), key_width), kPromptGap)));
    const std::int32_t top = screen.fonts->text_top(font, shown);
    set_word_at(memory, label + kTargetY, word(wrap_add(int_at(memory, label + kTargetY), top >> 1)));
    windows.element_snap_x(label);
  }
  screen.engine(kKeyCodeByName, {window, image});
  return window;
}

std::uint32_t PlayerSelect::prompt_delete(std::uint32_t window, std::uint32_t flags) {
  prompt_destroy(window);
  if ((flags & 1) != 0) screen.operator_delete(window);
  return window;
}

void PlayerSelect::prompt_destroy(std::uint32_t window) {
  set_word_at(screen.memory, window + kVtable, kPromptVtable);
  screen.windows->window_destroy(window);
}

// Measures by the exact vtable word, so just plain texts and plain sprites are recognised. An
// element whose constructor replaced that word, as flag_construct does, would count as unknown, be
// reported on stderr and measure 0.
std::int32_t PlayerSelect::child_width(std::uint32_t element) {
  if (element == 0) {
    std::fprintf(stderr, "kits: a button prompt without an element measures 0 in PromptWindow_GetWidth\n");
    return 0;
  }
  const std::uint32_t vtable = word_at(screen.memory, element + kVtable);
  if (vtable == kTextVtable) return screen.windows->text_width(element);
  if (vtable == kSpriteVtable) return static_cast<std::int32_t>(screen.windows->sprite_width(element));
  std::fprintf(stderr,
               "kits: the button prompt element at 0x%08x (vtable 0x%08x) is neither a text nor a sprite; it "
               "measures 0 in PromptWindow_GetWidth\n",
               element, vtable);
  return 0;
}

std::int32_t PlayerSelect::prompt_width(std::uint32_t window) {
  auto& memory = screen.memory;
  const std::uint32_t key = word_at(memory, window + kChildren);
  const std::uint32_t label = word_at(memory, window + kChildren + 4);
  if (key == 0) screen.services.assert_failed(kAssertNoKeyImage);
  if (label == 0) screen.services.assert_failed(kAssertNoPromptText);
  // The gap is added even when a part is missing. A key of 20 and a label of 50 give 74, while a
  // missing label gives 24.
  return wrap_add(wrap_add(child_width(key), child_width(label)), kPromptGap);
}

void PlayerSelect::prompt_set_string(std::uint32_t window, std::uint32_t text) {
  // Swaps the string only. The label keeps the position worked out in prompt_construct, and
  // prompt_width measures the new text on its next call.
  screen.windows->text_set_string(word_at(screen.memory, window + kPromptText), text);
}

// ---- TextFlagElement

std::uint32_t PlayerSelect::flag_construct(std::uint32_t element, std::uint32_t text, std::uint32_t font,
                                           std::uint32_t flag, std::int32_t x, std::int32_t y, std::int32_t start_x,
                                           std::int32_t start_y) {
  screen.windows->text_construct(element, text, font, x, y, start_x, start_y);
  set_word_at(screen.memory, element + kVtable, kFlagVtable);
  // Only the low byte of flag counts, so 0x100 is treated as off. On gives shift 1, half the
  // distance per update; off gives shift 2, a quarter.
  set_word_at(screen.memory, element + kFlagShift, (flag & 0xFF) != 0 ? 1 : 2);
  return element;
}

std::uint32_t PlayerSelect::flag_delete(std::uint32_t element, std::uint32_t flags) {
  flag_destroy(element);
  if ((flags & 1) != 0) screen.operator_delete(element);
  return element;
}

void PlayerSelect::flag_destroy(std::uint32_t element) {
  set_word_at(screen.memory, element + kVtable, kFlagVtable);
  screen.windows->text_destroy(element);
}

void PlayerSelect::flag_update(std::uint32_t element) {
  auto& memory = screen.memory;
  const std::int32_t delay = int_at(memory, element + kDelay);
  // A delay of 3 makes three updates do nothing but count down, and movement starts on the fourth.
  // Position and arrival mark stay untouched meanwhile.
  if (delay >= 1) {
    set_word_at(memory, element + kDelay, word(delay - 1));
    return;
  }
  const std::uint32_t shift = word_at(memory, element + kFlagShift);
  const std::int32_t home_x = int_at(memory, element + kTargetX);
  const std::int32_t home_y = int_at(memory, element + kTargetY);
  const std::int32_t x = flag_eased(int_at(memory, element + kCurrentX), home_x, shift);
  const std::int32_t y = flag_eased(int_at(memory, element + kCurrentY), home_y, shift);
  set_word_at(memory, element + kCurrentX, word(x));
  set_word_at(memory, element + kCurrentY, word(y));
  // Both axes must be home. The mark is rewritten on each moving update, so it drops back to 0 if
  // the target is moved away later.
  set_byte_at(memory, element + kArrived, x == home_x && y == home_y ? 1 : 0);
}

}  // namespace plankrun::runtime::frontend
