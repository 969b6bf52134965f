// The deck shop's three small windows: the stat gauges (the shop character's
// deck stats now and after the next purchase), the cash window (the
// spendable balance and the highlighted deck's price) and the name window
// (the highlighted deck's name, sliding out and back in when it changes).
#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/deck_shop/deck_shop_layout.h"
#include "runtime/frontend/deck_shop/equip_select.h"
#include "runtime/frontend/text/retail_format.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace deckshop;

// Guest memory is written in unsigned words; the conversion keeps the bits, so -180 is stored as
// 0xFFFFFF4C and int_at reads it back as -180.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// ---- Stat gauges
constexpr std::uint32_t kGauges = 40;  // four MenuDots, stats 0..3
// Directly after the four gauge words at 40, 44, 48 and 52. dots_destroy walks all five as one
// run, so the image must stay next to them.
constexpr std::uint32_t kDotImage = 56;
constexpr std::uint32_t kDotImageName = 0x52B730;
constexpr std::uint32_t kGaugeSize = 24;

// ---- Cash window
constexpr std::uint32_t kCashFontC = 172;
// The two font records lie inside the window itself, 332 bytes apart, and the second ends where
// kLastOwner begins (504 + 332 = 836).
constexpr std::uint32_t kCashFontA = 504;
// Owner, deck and cash as cash_update last saw them; the counters are set again only when one of
// the three differs.
constexpr std::uint32_t kLastOwner = 836;
constexpr std::uint32_t kLastDeck = 840;
constexpr std::uint32_t kLastCash = 844;
// The x the window was constructed with, kept because hiding overwrites the home x.
constexpr std::uint32_t kShownX = 848;
constexpr std::uint32_t kShownFlag = 852;
// Two words each for captions and counters, one per line, then the sprite: 856 and 860, 864 and
// 868, 872.
constexpr std::uint32_t kCaptions = 856;
constexpr std::uint32_t kCounters = 864;
constexpr std::uint32_t kCashSprite = 872;
constexpr std::uint32_t kCaptionWords[2] = {0x52E924, 0x52E928};
constexpr std::uint32_t kCashSpriteName = 0x52B780;
constexpr std::int32_t kHiddenX = -180;
constexpr std::uint32_t kCounterConstruct = 0x4A1440;  // ScoreCounter_Construct
constexpr std::uint32_t kCounterSetValue = 0x4A1540;   // ScoreCounter_SetValue

// ---- Name window
constexpr std::uint32_t kNameText = 172;
constexpr std::uint32_t kNameFont = 176;
constexpr std::uint32_t kNameHomeX = 508;
// The shown pair is the deck whose text is up, the wanted pair the latest one asked for. They
// differ while the old name is on its way out.
constexpr std::uint32_t kShownSet = 516;
constexpr std::uint32_t kShownDeck = 520;
constexpr std::uint32_t kWantedSet = 524;
constexpr std::uint32_t kWantedDeck = 528;
constexpr std::uint32_t kNameState = 532;
// A change runs from kSlidingOut to kChanging to kShowing, one step at most in each call of
// name_update.
constexpr std::int32_t kChanging = 0, kShowing = 1, kSlidingOut = 3;
constexpr std::uint32_t kFlagConstruct = 0x4A1ED0;    // TextFlagElement_Construct
constexpr std::uint32_t kLockedNameWord = 0x52E90C;   // word: the text of a deck not for sale
constexpr std::uint32_t kOtherDeckFormat = 0x52E910;  // word: the format naming another skater
constexpr std::uint32_t kDeckNameOffset = 4;          // in a texture-set entry

}  // namespace

// ---- Stat gauges

std::uint32_t EquipSelect::dots_construct(std::uint32_t gauges, std::int32_t x, std::int32_t y, std::int32_t start_x,
                                          std::int32_t start_y) {
  auto& memory = screen.memory;
  // The base construct comes first and the class's vtable word after it, so the object ends up as
  // stat gauges whatever the base stored there. dispatch picks its natives by that word.
  screen.windows->element_construct(gauges, x, y, start_x, start_y);
  set_word_at(memory, gauges, kStatDotsVtable);
  // One image serves all four gauges. Its address is kept in the element so that dots_destroy can
  // delete it once; if the allocation fails, 0 is stored and handed to the gauges.
  const std::uint32_t image = screen.operator_new(kImageSize);
  if (image != 0) sprite_object(image, kDotImageName);
  set_word_at(memory, gauges + kDotImage, image);
  // The gauge built with n goes into slot n - 4: n = 4 is stored at offset 40 for stat 0, n = 7 at
  // offset 52 for stat 3. A failed allocation leaves 0 in its slot, which update, draw and destroy
  // skip.
  for (std::int32_t n = 4; n <= 7; ++n) {
    std::uint32_t gauge = screen.operator_new(kGaugeSize);
    if (gauge != 0) gauge = screen.menus->dots_construct(gauge, image, n, 5);
    set_word_at(memory, gauges + kGauges + 4 * static_cast<std::uint32_t>(n - 4), gauge);
  }
  set_word_at(memory, gauges + 60, 0xFFFFFFFF);
  set_word_at(memory, gauges + 68, 0xFFFFFFFF);
  set_word_at(memory, gauges + 64, 0xFFFFFFFF);
  return gauges;
}

// Each gauge gets a range from the stat now to the stat after the next purchase. Stat entries
// follow the number of decks owned, not the highlighted deck: with 3 owned, now is entry 2 and
// next is entry 3.
void EquipSelect::dots_update(std::uint32_t gauges) {
  auto& memory = screen.memory;
  const std::int32_t character = global_int(memory, kShopCharacter);
  const std::int32_t set = global_int(memory, kDeckOwner);
  const std::int32_t deck = global_int(memory, kDeckIndex);
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::int32_t owned = count_owned_decks();
    const auto stat = static_cast<std::int32_t>(i);
    // With no deck owned (which the count reports) the first deck's stats
    // stand for both: there is no entry before it.
    const std::int32_t now = deck_stat(stat, character, std::max(owned - 1, 0));
    std::int32_t next = now;
    // The range opens only if the highlighted deck is not yet owned and belongs to the shop
    // character; otherwise both ends are equal. With no deck owned, both use entry 0.
    if (owns_deck(set, deck) == 0 && set == character) next = deck_stat(stat, character, owned);
    if (const std::uint32_t gauge = word_at(memory, gauges + kGauges + 4 * i); gauge != 0) {
      screen.menus->dots_set_range(gauge, now, next);
    }
  }
  screen.windows->element_update(gauges);
}

// The gauges are not children of a window, so they are drawn by hand here: the caller's offset
// plus the element's current position, with the four rows at 0, 8, 16 and 24 below it.
void EquipSelect::dots_draw(std::uint32_t gauges, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  const std::int32_t at_x = x + int_at(memory, gauges + kCurrentX);
  const std::int32_t at_y = y + int_at(memory, gauges + kCurrentY);
  for (std::uint32_t i = 0; i < 4; ++i) {
    if (const std::uint32_t gauge = word_at(memory, gauges + kGauges + 4 * i); gauge != 0) {
      screen.menus->dots_draw(gauge, at_x, at_y + 8 * static_cast<std::int32_t>(i));
    }
  }
}

void EquipSelect::dots_destroy(std::uint32_t gauges) {
  auto& memory = screen.memory;
  set_word_at(memory, gauges, kStatDotsVtable);
  // The bound is inclusive, so the loop deletes the four gauges and then the image at 56. That
  // order keeps the shared image alive until the gauges built on it are gone.
  for (std::uint32_t field = kGauges; field <= kDotImage; field += 4) {
    if (const std::uint32_t object = word_at(memory, gauges + field); object != 0) {
      vcall("virtual_delete", object, kSlotDelete, {1});
    }
  }
  screen.windows->element_destroy(gauges);
}

// Bit 0 of flags asks for the block to be freed as well; without it the object is destroyed in
// place. The address is returned in both cases and must not be read after a free.
std::uint32_t EquipSelect::dots_delete(std::uint32_t gauges, std::uint32_t flags) {
  dots_destroy(gauges);
  if ((flags & 1) != 0) screen.operator_delete(gauges);
  return gauges;
}

// ---- Cash window

std::uint32_t EquipSelect::cash_construct(std::uint32_t cash, std::int32_t x, std::int32_t y, std::int32_t start_x,
                                          std::int32_t start_y) {
  auto& memory = screen.memory;
  screen.windows->window_construct(cash, x, y, start_x, start_y);
  // Both font records are constructed before anything is copied into them; cash_destroy ends them
  // in the reverse order.
  screen.font_construct(cash + kCashFontC);
  screen.font_construct(cash + kCashFontA);
  set_word_at(memory, cash, kCashWindowVtable);
  set_word_at(memory, cash + kShownX, word(x));

  const std::uint32_t font_c = cash + kCashFontC;
  // The copy has to come before the settings below, since it would otherwise overwrite them with
  // the loaded font's own values.
  copy_font(font_c, kFontC);
  set_word_at(memory, font_c + 4, 0);
  set_word_at(memory, font_c + 8, 3);
  screen.fonts->set_rgb(font_c, 128, 128, 128);
  set_byte_at(memory, font_c + 33, 0);
  set_word_at(memory, font_c + 12, 0);
  set_word_at(memory, font_c + 16, 0);
  set_word_at(memory, font_c + 48, 4096);
  const std::uint32_t font_a = cash + kCashFontA;
  copy_font(font_a, kFontA);
  set_word_at(memory, font_a + 4, 0);
  set_word_at(memory, font_a + 8, 3);
  // Unlike the first font, this one keeps what copy_font left at offsets 16 and 48.
  screen.fonts->set_rgb(font_a, 128, 128, 128);
  set_byte_at(memory, font_a + 33, 0);
  set_word_at(memory, font_a + 12, 0);

  // Each pass builds one line, a caption and its counter at the same y: 12 for the first pair (the
  // balance), 24 for the second (the price).
  for (std::uint32_t i = 0; i < 2; ++i) {
    const std::int32_t line_y = 12 + 12 * static_cast<std::int32_t>(i);
    std::uint32_t caption = screen.operator_new(48);
    if (caption != 0) {
      caption = screen.windows->text_construct(caption, word_at(memory, kCaptionWords[i]), font_c, 0, line_y, -1, -1);
    }
    set_word_at(memory, cash + kCaptions + 4 * i, caption);
    const std::uint32_t block = screen.operator_new(188);
    const std::uint32_t counter =
        block != 0 ? screen.engine_value(kCounterConstruct, {block, 0, font_a, 84, word(line_y)}) : 0;
    // The counter's address is what the retail construct returns, or 0 when there was no memory
    // for it.
    set_word_at(memory, cash + kCounters + 4 * i, counter);
  }
  std::uint32_t sprite = screen.operator_new(44);
  if (sprite != 0) sprite = screen.windows->sprite_construct(sprite, kCashSpriteName, -20, -10, -1, -1, 0, 0);
  set_word_at(memory, cash + kCashSprite, sprite);

  // The children are added line by line, caption before counter, and the sprite last. cash_destroy
  // does not delete them itself; it ends the fonts and leaves the rest to window_destroy.
  for (const std::uint32_t field : {kCaptions, kCounters, kCaptions + 4, kCounters + 4, kCashSprite}) {
    screen.windows->window_add(cash, word_at(memory, cash + field));
  }
  // With -1 in all three, the first cash_update finds a difference and fills the counters, unless
  // owner, deck and balance are all -1 themselves.
  set_word_at(memory, cash + kLastDeck, 0xFFFFFFFF);
  set_word_at(memory, cash + kLastOwner, 0xFFFFFFFF);
  set_word_at(memory, cash + kLastCash, 0xFFFFFFFF);
  return cash;
}

void EquipSelect::cash_update(std::uint32_t cash) {
  auto& memory = screen.memory;
  const std::int32_t set = global_int(memory, kDeckOwner);
  const std::int32_t deck = global_int(memory, kDeckIndex);
  const auto character = static_cast<std::uint32_t>(global_int(memory, kShopCharacter));
  // The balance comes from the career record of the shop character, whoever owns the highlighted
  // deck.
  const std::int32_t balance = int_at(memory, kCareerRecords + kCareerRecordSize * character + kPointsOffset);
  if (int_at(memory, cash + kLastOwner) != set || int_at(memory, cash + kLastDeck) != deck ||
      int_at(memory, cash + kLastCash) != balance) {
    // The new values are remembered before the counters are set, so the next call with the same
    // three skips the retail calls and goes straight to the window update.
    set_word_at(memory, cash + kLastCash, word(balance));
    set_word_at(memory, cash + kLastOwner, word(set));
    set_word_at(memory, cash + kLastDeck, word(deck));
    screen.engine(kCounterSetValue, {word_at(memory, cash + kCounters), word(balance)});
    // A deck of another character has no price here and sets the counter to -1. That differs from
    // 0, which deck_price gives for a deck already owned.
    const std::int32_t price = is_current_character(set) == 0 ? -1 : deck_price(set, deck);
    screen.engine(kCounterSetValue, {word_at(memory, cash + kCounters + 4), word(price)});
  }
  screen.windows->window_update(cash);
}

// Showing and hiding change the home x but not the current x, so nothing jumps in this call.
void EquipSelect::cash_set_visible(std::uint32_t cash, std::uint32_t shown) {
  auto& memory = screen.memory;
  // Only the low byte counts as the flag: 0x100 hides the window, and a nonzero byte is stored as
  // it is rather than as 1.
  const std::uint32_t flag = shown & 0xFF;
  if (flag != 0) {
    set_byte_at(memory, cash + kShownFlag, flag);
    set_word_at(memory, cash + kHomeX, word_at(memory, cash + kShownX));
  } else {
    set_word_at(memory, cash + kHomeX, word(kHiddenX));
    set_byte_at(memory, cash + kShownFlag, 0);
  }
}

void EquipSelect::cash_destroy(std::uint32_t cash) {
  // The vtable word is put back first, so the object is a cash window again for the whole
  // teardown. The base window is destroyed last, after the parts this class added.
  set_word_at(screen.memory, cash, kCashWindowVtable);
  screen.font_destroy(cash + kCashFontA);
  screen.font_destroy(cash + kCashFontC);
  screen.windows->window_destroy(cash);
}

// Same flag rule as dots_delete: the object is destroyed in any case, and its block is freed only
// with bit 0 set.
std::uint32_t EquipSelect::cash_delete(std::uint32_t cash, std::uint32_t flags) {
  cash_destroy(cash);
  if ((flags & 1) != 0) screen.operator_delete(cash);
  return cash;
}

// ---- Name window

std::uint32_t EquipSelect::name_construct(std::uint32_t name, std::int32_t x, std::int32_t y, std::int32_t start_x,
                                          std::int32_t start_y) {
  auto& memory = screen.memory;
  screen.windows->window_construct(name, x, y, start_x, start_y);
  screen.font_construct(name + kNameFont);
  set_word_at(memory, name, kNameWindowVtable);
  const std::uint32_t font = name + kNameFont;
  // As in the cash window, the copy goes first and the fields after it, or the settings would be
  // lost.
  copy_font(font, kFontB);
  set_word_at(memory, font + 4, 0);
  set_word_at(memory, font + 8, 3);
  set_word_at(memory, font + 20, 128);
  set_word_at(memory, font + 24, 128);
  set_word_at(memory, font + 28, 128);
  set_byte_at(memory, font + 33, 0);
  set_word_at(memory, font + 12, 0);
  set_word_at(memory, font + 16, 0);
  set_word_at(memory, font + 48, 4096);

  // Without memory the element stays 0. name_update tests for that before each use, so the states
  // still advance with no text to move.
  const std::uint32_t block = screen.operator_new(52);
  const std::uint32_t element =
      block != 0
          ? screen.engine_value(kFlagConstruct, {block, kPromptCaption, font, 0, word(-262), 0, 0xFFFFFFFF, 0xFFFFFFFF})
          : 0;
  // The home x is read back from the window after window_construct has run. name_update restores
  // the window from this copy at every change of name.
  set_word_at(memory, name + kNameHomeX, word_at(memory, name + kHomeX));
  set_word_at(memory, name + kNameText, element);
  screen.windows->window_add(name, element);
  // No real deck matches -1, so the first name_update counts as a change and starts the sequence.
  set_word_at(memory, name + kWantedSet, 0xFFFFFFFF);
  set_word_at(memory, name + kWantedDeck, 0xFFFFFFFF);
  return name;
}

// Called with the highlighted deck, this runs a small state machine. A new deck sends the text out
// to the left; once it rests, the following call swaps the text and sends it back.
void EquipSelect::name_update(std::uint32_t name, std::int32_t set, std::int32_t deck) {
  auto& memory = screen.memory;
  const std::uint32_t element = word_at(memory, name + kNameText);
  const std::uint32_t font = name + kNameFont;
  // Gives the guest address of the name, read from the deck's texture-set entry, not the text
  // itself.
  const auto deck_name = [&](std::int32_t of_set, std::int32_t of_deck) {
    return word_at(memory, texture_set_entry(of_set, of_deck) + kDeckNameOffset);
  };

  if (set != int_at(memory, name + kWantedSet) || deck != int_at(memory, name + kWantedDeck)) {
    // Recording the request at once makes this block run once per change. A further change during
    // the slide replaces the wanted deck and restarts the slide, so names passed over quickly are
    // never shown.
    set_word_at(memory, name + kWantedSet, word(set));
    set_word_at(memory, name + kWantedDeck, word(deck));
    const std::int32_t shown =
        screen.fonts->text_width(font, deck_name(int_at(memory, name + kShownSet), int_at(memory, name + kShownDeck)));
    const std::int32_t wanted = screen.fonts->text_width(font, deck_name(set, deck));
    if (element != 0) {
      // The wider of the two names sets the distance. With widths 80 and 120 and the window at x
      // 30, the home is -10 - (120 + 30) = -160; from the window that is -130, where a text 120
      // wide ends at -10.
      set_word_at(memory, element + kHomeX, word(-10 - (std::max(shown, wanted) + int_at(memory, name + kCurrentX))));
    }
    set_word_at(memory, name + kNameState, word(kSlidingOut));
  }

  switch (int_at(memory, name + kNameState)) {
    case kChanging: {
      const std::int32_t shown_set = int_at(memory, name + kWantedSet);
      const std::int32_t shown_deck = int_at(memory, name + kWantedDeck);
      set_word_at(memory, name + kShownSet, word(shown_set));
      set_word_at(memory, name + kShownDeck, word(shown_deck));
      // Home 0 brings the text back to the window's own x.
      if (element != 0) set_word_at(memory, element + kHomeX, 0);
      std::uint32_t text = 0;
      const bool owned = owns_deck(shown_set, shown_deck) != 0;
      // An owned deck shows its name, whoever it belongs to. A deck of the shop character that is
      // not owned shows its name only in buying mode and the locked text otherwise. Any other deck
      // gets a line made with its character's short name.
      if (shown_set == global_int(memory, kShopCharacter) || owned) {
        text = (global_byte(memory, kBuyingMode) != 0 || owned) ? deck_name(shown_set, shown_deck)
                                                                : word_at(memory, kLockedNameWord);
      } else {
        screen.scratch_line({});
        // The region must exist before the short name is written to it and read back; 16 bytes
        // hold the name, which is at most 10.
        memory.ensure_region(kShortNameScratch, 16, 16);
        character_short_name(shown_set, kShortNameScratch);
        const std::string short_name = memory.cstring(kShortNameScratch, 16);
        text = screen.scratch_line(retail_format(text_of_word(kOtherDeckFormat, 64), {short_name}, {}));
      }
      if (element != 0) screen.windows->text_set_string(element, text);
      set_word_at(memory, name + kNameState, word(kShowing));
      // Home and current x are set together, so the window itself stands at its place at once and
      // the slide is left to the text inside it.
      set_word_at(memory, name + kHomeX, word_at(memory, name + kNameHomeX));
      set_word_at(memory, name + kCurrentX, word_at(memory, name + kNameHomeX));
      break;
    }
    case kSlidingOut:
      // A missing element counts as already at rest; otherwise the state would stay here for good.
      // The text is changed by the next call, because the switch runs once per call.
      if (element == 0 || byte_at(memory, element + kAtRest) != 0)
        set_word_at(memory, name + kNameState, word(kChanging));
      break;
    default:
      break;
  }
  // Runs in each state, after the homes have been set, so the window's update works with the new
  // targets in the same call.
  screen.windows->window_update(name);
}

// Same order as cash_destroy: vtable word, own font, then the base window.
void EquipSelect::name_destroy(std::uint32_t name) {
  set_word_at(screen.memory, name, kNameWindowVtable);
  screen.font_destroy(name + kNameFont);
  screen.windows->window_destroy(name);
}

// Bit 0 of flags frees the block after the destroy; the returned address is then no longer valid.
std::uint32_t EquipSelect::name_delete(std::uint32_t name, std::uint32_t flags) {
  name_destroy(name);
  if ((flags & 1) != 0) screen.operator_delete(name);
  return name;
}

}  // namespace plankrun::runtime::frontend
