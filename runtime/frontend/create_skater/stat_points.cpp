// The point budget window beside the stat sliders: the character's career
// points, the price of the next stat point or a new custom skater's free
// points, the baseline the page compares against, and the confirmation text
// that tells what the changes cost.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/create_page_layout.h"
#include "runtime/frontend/create_skater/skater_windows.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::sbyte_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace createpage;

// The budget window (332 bytes).
constexpr std::uint32_t kPointsCounter = 172, kPriceCounter = 176, kSecondLabel = 180, kFreeText = 184;
// The baseline stats are one byte each and the points a full word at 200. The text buffer runs
// from 204 to 331 and so ends exactly with the 332-byte window; a longer one would write past the
// object.
constexpr std::uint32_t kBaselineStats = 188, kBaselinePoints = 200, kTextBuffer = 204, kTextBufferSize = 128;

// These addresses hold pointers to the texts and are read through word_at first, unlike
// kFreeTextInitial and kPanelName, which are passed on directly.
constexpr std::uint32_t kFirstLabel = 0x52E800, kPriceLabel = 0x52E804, kFreeLabel = 0x52E38C;  // words
constexpr std::uint32_t kFreeTextInitial = 0x527C68, kPanelName = 0x52B780;
constexpr std::uint32_t kPurchaseText = 0x52E808, kPlacedNone = 0x52E390, kPlacedSome = 0x52E394,
                        kRemaining = 0x52E398;  // words
constexpr std::uint32_t kAssertNoLabelFont = 0x52576C, kAssertNoNumberFont = 0x539D70, kAssertBelowBaseline = 0x539D7C;
constexpr std::uint32_t kCounterConstruct = 0x4A1440, kCounterSetValue = 0x4A1540;
constexpr std::uint32_t kTextSize = 48, kCounterSize = 188, kSpriteSize = 44;
constexpr std::uint32_t kPointsUpdate = 4;
// The number of points a new custom skater may place, used for the remainder in points_text.
// custom::kFreePoints has the same name but is an offset in the skater's record, so the qualifier
// must not be dropped.
constexpr std::int32_t kFreePoints = 5;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }
void set_hidden(flat_memory::RetailMemory& memory, std::uint32_t element, std::uint32_t hidden) {
  if (element != 0) set_word_at(memory, element + kHidden, hidden);
}

}  // namespace

// Builds the children and then takes the first baseline. The vtable has to be in place before the
// last step, because points_set_character refreshes the window through a virtual call, and that
// refresh reads the child fields stored here.
std::uint32_t SkaterWindows::points_construct(std::uint32_t window, std::uint32_t label_font,
                                              std::uint32_t number_font, std::int32_t x, std::int32_t y,
                                              std::int32_t width, std::int32_t height) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(window, x, y, width, height);
  set_word_at(memory, window, kStatPointsVtable);
  if (label_font == 0) screen.services.assert_failed(kAssertNoLabelFont);
  if (number_font == 0) screen.services.assert_failed(kAssertNoNumberFont);
  for (const std::uint32_t field : {kPointsCounter, kPriceCounter, kFreeText}) set_word_at(memory, window + field, 0);

  // Both helpers return 0 when the allocation fails; the field then holds 0, the child is not
  // added, and points_update passes over it.
  const auto text = [&](std::uint32_t guest_text, std::uint32_t font, std::int32_t tx, std::int32_t ty) {
    const std::uint32_t block = operator_new(kTextSize);
    return block != 0 ? windows.text_construct(block, guest_text, font, tx, ty, -1, -1) : 0;
  };
  const auto counter = [&](std::int32_t cx, std::int32_t cy) {
    const std::uint32_t block = operator_new(kCounterSize);
    return block != 0 ? engine_value(kCounterConstruct, {block, 0, number_font, word(cx), word(cy)}) : 0;
  };
  // The first label is not kept in a field because its text does not change later. The second
  // label is, since points_update switches it between the price and the free points.
  const std::uint32_t first = text(word_at(memory, kFirstLabel), label_font, 13, 23);
  set_word_at(memory, window + kPointsCounter, counter(182, 23));
  set_word_at(memory, window + kSecondLabel, text(word_at(memory, kPriceLabel), label_font, 13, 35));
  set_word_at(memory, window + kPriceCounter, counter(182, 35));
  // The free points text has the same position, 182 by 35, as the price counter. They can share it
  // because points_update hides one of the two whenever it shows the other.
  set_word_at(memory, window + kFreeText, text(kFreeTextInitial, number_font, 182, 35));
  std::uint32_t panel = operator_new(kSpriteSize);
  if (panel != 0) panel = windows.sprite_construct(panel, kPanelName, 0, 0, -1, -1, 0, 0);

  for (const std::uint32_t child : {first, word_at(memory, window + kPointsCounter), word_at(memory, window + kSecondLabel),
                                    word_at(memory, window + kPriceCounter), word_at(memory, window + kFreeText), panel}) {
    if (child != 0) windows.window_add(window, child);
  }
  points_set_character(window, skaters->current_character());
  return window;
}

std::uint32_t SkaterWindows::points_delete(std::uint32_t window, std::uint32_t flags) {
  points_destroy(window);
  if ((flags & 1) != 0) operator_delete(window);
  return window;
}

void SkaterWindows::points_destroy(std::uint32_t window) {
  set_word_at(screen.memory, window, kStatPointsVtable);
  screen.windows->window_destroy(window);
}

// Copies the character's stats and points as the new baseline. The totals and the refresh work
// with the current character, so the comparison in points_changed has meaning only while the
// character given here is the one those methods look up.
void SkaterWindows::points_set_character(std::uint32_t window, std::int32_t character) {
  auto& memory = screen.memory;
  const std::uint32_t career = career_of(character);
  for (std::uint32_t i = 0; i < kStats; ++i) {
    set_byte_at(memory, window + kBaselineStats + i, byte_at(memory, career + kCareerStats + i));
  }
  set_word_at(memory, window + kBaselinePoints, word_at(memory, career + kCareerPoints));
  screen.menus->vcall_item("points_update", window, kPointsUpdate);
}

// Reads the numbers again on each call and keeps no copy, so it can run every frame. It also
// switches the second line between two forms: price label with counter, or free points label with
// text.
void SkaterWindows::points_update(std::uint32_t window) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  const std::int32_t character = skaters->current_character();
  if (const std::uint32_t counter = word_at(memory, window + kPointsCounter); counter != 0) {
    engine(kCounterSetValue, {counter, word_at(memory, career_of(character) + kCareerPoints)});
  }
  const bool flagged = skaters->custom_with_flag(character);
  const std::uint32_t price_counter = word_at(memory, window + kPriceCounter);
  const std::uint32_t free_text = word_at(memory, window + kFreeText);
  const std::uint32_t second_label = word_at(memory, window + kSecondLabel);
  // The two flags are opposites, so exactly one of the elements is visible, whichever form the
  // previous call left behind.
  set_hidden(memory, price_counter, flagged ? 1 : 0);
  set_hidden(memory, free_text, flagged ? 0 : 1);
  if (!flagged) {
    if (second_label != 0) windows.text_set_string(second_label, word_at(memory, kPriceLabel));
    const std::uint32_t price = screen.services.query("option_limit", 0);
    if (price_counter != 0) engine(kCounterSetValue, {price_counter, price});
  } else {
    if (second_label != 0) windows.text_set_string(second_label, word_at(memory, kFreeLabel));
    const std::uint32_t record = custom_of(skaters->custom_index(character));
    if (free_text != 0) {
      windows.text_set_string_from(free_text, std::to_string(sbyte_at(memory, record + custom::kFreePoints)));
    }
  }
}

std::int32_t SkaterWindows::baseline_total(std::uint32_t window) {
  std::int32_t total = 0;
  for (std::uint32_t i = 0; i < kStats; ++i) total += sbyte_at(screen.memory, window + kBaselineStats + i);
  return total;
}

std::int32_t SkaterWindows::current_total() {
  const std::uint32_t career = career_of(skaters->current_character());
  std::int32_t total = 0;
  for (std::uint32_t i = 0; i < kStats; ++i) total += sbyte_at(screen.memory, career + kCareerStats + i);
  return total;
}

// Compares sums, not single stats, so it relies on no stat falling below its baseline: 2 up in one
// stat and 2 down in another would read as unchanged. With a baseline of 30 and a present total of
// 32 the page counts as changed.
bool SkaterWindows::points_changed(std::uint32_t window) {
  if (window == 0) return false;  // no budget window, no baseline to differ from
  const std::int32_t base = baseline_total(window);
  const std::int32_t now = current_total();
  if (now < base) screen.services.assert_failed(kAssertBelowBaseline);
  return now != base;
}

// Composes the question for the confirmation box and returns the address of the window's buffer.
// The text is valid until the next call, which writes to the same place.
std::uint32_t SkaterWindows::points_text(std::uint32_t window) {
  auto& memory = screen.memory;
  if (window == 0) return screen.scratch_line({});  // no budget window: an empty text
  const auto text_of = [&](std::uint32_t pointer) { return memory.cstring(word_at(memory, pointer), kTextLimit); };
  const std::int32_t character = skaters->current_character();
  const std::int32_t gained = current_total() - baseline_total(window);
  // Gives an empty ending for exactly 1 and an "s" for other numbers, zero included.
  const auto plural = [](std::int32_t n) { return std::string(n == 1 ? "" : "s"); };
  std::string text;
  if (skaters->custom_with_flag(character)) {
    text = gained <= 0 ? text_of(kPlacedNone) : format(text_of(kPlacedSome), {plural(gained)}, {gained});
    // The first sentence becomes an argument of the second, which adds what is left. With 4 points
    // gained, 5 - 4 = 1 remains and the ending is empty; with 5 gained nothing remains and the
    // first sentence stands alone.
    if (gained != kFreePoints) {
      text = format(text_of(kRemaining), {text, plural(kFreePoints - gained)}, {kFreePoints - gained});
    }
  } else {
    // The baseline minus the present points, so spending gives a positive number: 500 at the
    // baseline and 350 now makes 150 spent.
    const std::int32_t spent = int_at(memory, window + kBaselinePoints) -
                               int_at(memory, career_of(character) + kCareerPoints);
    text = format(text_of(kPurchaseText), {plural(gained)}, {spent, gained});
  }
  // The buffer holds 127 characters and the NUL.
  if (text.size() >= kTextBufferSize) text.resize(kTextBufferSize - 1);
  copy_text(window + kTextBuffer, text);
  return window + kTextBuffer;
}

// Follows a change of stat set for the current character: previous is the old set, and the new one
// is read from the custom record or the character table, so that field must be updated before the
// call.
void SkaterWindows::points_adjust(std::uint32_t window, std::uint32_t previous) {
  auto& memory = screen.memory;
  const std::int32_t character = skaters->current_character();
  const std::uint32_t current_set = word(custom_character(character) ? sbyte_at(memory, current_record() + custom::kStatSet)
                                                : sbyte_at(memory, kCharacterStatSet + kCharacterSize * word(character)));
  rebase_stats(character, previous, current_set, window);
}

// Exchanges the base values of one stat set for those of another while keeping what was added on
// top. A stat of 6 over a base of 4 becomes 4 when the new base is 2, so the 2 extra points
// survive.
void SkaterWindows::rebase_stats(std::int32_t character, std::uint32_t from_set, std::uint32_t to_set,
                                 std::uint32_t window) {
  auto& memory = screen.memory;
  const std::uint32_t from = word_at(memory, kStatSetTable + 4 * from_set);
  const std::uint32_t to = word_at(memory, kStatSetTable + 4 * to_set);
  const auto move = [&](std::uint32_t stat, std::uint32_t i) {
    // The intermediate result is stored in the byte and may be negative. It is read back signed,
    // which keeps the sum right: 3 - 5 gives -2, and adding 4 gives 2.
    set_byte_at(memory, stat, word(sbyte_at(memory, stat) - sbyte_at(memory, from + i)));
    set_byte_at(memory, stat, word(sbyte_at(memory, stat) + sbyte_at(memory, to + i)));
  };
  for (std::uint32_t i = 0; i < kStats; ++i) {
    move(career_of(character) + kCareerStats + i, i);
    // Moving the baseline by the same amount leaves the difference from the career stats as it
    // was, so a mere change of set is not taken for bought points. A window of 0 leaves the
    // baseline out.
    if (window != 0) move(window + kBaselineStats + i, i);
  }
}

}  // namespace plankrun::runtime::frontend
