// The equip window: the deck shop's main window with its prompts, logos and
// child windows; each frame it turns the shop player's pad triggers into rack
// moves, page changes, choosing an owned deck or the buy dialog.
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
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_word_at;
using core::views::word_at;
using namespace deckshop;

// The window record.
constexpr std::uint32_t kPage = 172;
constexpr std::uint32_t kView = 176;
constexpr std::uint32_t kNameWindow = 180;
constexpr std::uint32_t kCashWindow = 184;
constexpr std::uint32_t kDialogOpen = 188;
// A byte, unlike its neighbours. window_step sets it for leaving and window_update for choosing a
// deck, and window_step reports it.
constexpr std::uint32_t kDone = 192;
// Non-zero exactly while kDialogOpen is 1: window_update changes both words together.
constexpr std::uint32_t kDialog = 196;
// Both fonts lie inside the window record, 332 bytes apart. The prompts and the buy dialog are
// given their addresses, so they depend on the window's block staying in place.
constexpr std::uint32_t kOwnFontA = 200;
constexpr std::uint32_t kOwnFontB = 532;
constexpr std::uint32_t kBackground = 864;
constexpr std::uint32_t kPrompts = 868;
// Starts right after the six prompt words (868 + 24) and holds one word for each character, 0
// where there is no logo.
constexpr std::uint32_t kLogos = 892;

constexpr std::uint32_t kBackgroundName = 0x52B724;
constexpr std::uint32_t kPriceFormat = 0x52E920;  // word: the buy question's format

constexpr std::uint32_t kStatDotsConstruct = 0x4455C0;
constexpr std::uint32_t kNameConstruct = 0x446490;
constexpr std::uint32_t kCashConstruct = 0x445920;
constexpr std::uint32_t kViewConstruct = 0x445EA0;
constexpr std::uint32_t kConfirmConstruct = 0x425FA0;  // ConfirmBox_Construct
constexpr std::uint32_t kConfirmPoll = 0x426310;       // ConfirmBox_Poll
constexpr std::uint32_t kSpriteDestroy = 0x4D78C0;     // D3DSprite_Destroy

constexpr std::uint32_t kPromptWindowSize = 176;
constexpr std::int32_t kPromptY = 220;
// A logo waits at x 800, beyond the right edge of the 512-wide screen, and is shown at 462.
constexpr std::int32_t kLogoOut = 800;
constexpr std::int32_t kLogoIn = 462;
constexpr std::int32_t kLogoY = 57;
constexpr std::uint64_t kTextLimit = 256;
constexpr std::uint64_t kFormatLimit = 64;

struct PromptRow {
  std::uint32_t text;
  std::int32_t x;
  std::uint32_t kind;  // 1: at y 220 from the start; 0: below the screen until the truck page
};
// The order matters, because window_update addresses rows by number: rows 1 and 2 belong to the
// deck page and row 5 to the truck page. Rows 2 and 5 share x 210, so one takes the other's place.
constexpr PromptRow kPromptTable[6] = {
    {0x52B714, 321, 1}, {0x52B704, 110, 1}, {0x52B6F0, 210, 1},
    {0x52540C, 412, 1}, {0x525400, 33, 1},  {0x52B6E0, 210, 0},
};

// The pad's button-state records the window reads.
constexpr std::uint32_t kBack = 0;
constexpr std::uint32_t kPageButton = 2;
constexpr std::uint32_t kAccept = 3;
constexpr std::uint32_t kStart = 14;
constexpr std::uint32_t kMoveRecords[4] = {8, 9, 10, 11};
// Paired by position with kMoveRecords: record 8 sends code 2, 9 sends 0, 10 sends 1 and 11 sends
// 3. The truck rack answers only codes 0 and 2, thus records 8 and 9.
constexpr std::uint32_t kMoveCodes[4] = {2, 0, 1, 3};

}  // namespace

// Overwrites selected fields of a font that copy_font has already filled, so it must run after the
// copy. Without grey, the three colour words keep their copied values.
void EquipSelect::set_font(std::uint32_t font, std::uint32_t alignment, bool grey) {
  auto& memory = screen.memory;
  set_word_at(memory, font + 4, alignment);
  set_word_at(memory, font + 8, 3);
  if (grey) {
    set_word_at(memory, font + 20, 128);
    set_word_at(memory, font + 24, 128);
    set_word_at(memory, font + 28, 128);
  }
  set_byte_at(memory, font + 33, 0);
  set_word_at(memory, font + 12, 0);
  set_word_at(memory, font + 16, 0);
  set_word_at(memory, font + 48, 2048);
}

// Builds the window in the caller's block and returns its address. The base window and the two
// fonts come first, since the prompts made later point at the first font.
std::uint32_t EquipSelect::window_construct(std::uint32_t window) {
  auto& memory = screen.memory;
  screen.windows->window_construct(window, 0, 0, -1, -1);
  screen.font_construct(window + kOwnFontA);
  screen.font_construct(window + kOwnFontB);
  set_word_at(memory, window, kEquipWindowVtable);
  set_word_at(memory, window + kBackground, screen.background_sprite(kBackgroundName));
  copy_font(window + kOwnFontA, kFontA);
  set_font(window + kOwnFontA, 0, true);
  copy_font(window + kOwnFontB, kFontB);
  set_font(window + kOwnFontB, 1, false);

  for (std::uint32_t row = 0; row < 6; ++row) {
    const PromptRow& entry = kPromptTable[row];
    std::uint32_t prompt = 0;
    // Only the low byte of kind is tested. Row 5 is the one that takes the other branch.
    if ((entry.kind & 0xFF) == 1) {
      prompt = screen.prompt(entry.text, kPromptCaption, window + kOwnFontA, entry.x, kPromptY);
    } else if (const std::uint32_t block = screen.operator_new(kPromptWindowSize); block != 0) {
      // Forty lines under the bottom edge: with a screen height of 240 the prompt starts at y 280,
      // out of sight. window_update uses the same sum to send prompts away.
      const std::uint32_t below = global_word(memory, kScreenHeightWord) + 40;
      screen.services.note("prompt_window_construct",
                           {block, entry.text, kPromptCaption, window + kOwnFontA, static_cast<std::uint32_t>(entry.x),
                            below, 0xFFFFFFFF, 0xFFFFFFFF},
                           memory.cstring(entry.text, kTextLimit));
      // The constructor's result is read under the same name after its call has been noted, so the
      // two must stay together and in this order.
      prompt = screen.services.value("prompt_window_construct", 0);
    }
    set_word_at(memory, window + kPrompts + 4 * row, prompt);
  }
  for (std::uint32_t row = 0; row < 6; ++row)
    screen.windows->window_add(window, word_at(memory, window + kPrompts + 4 * row));

  // The children, built by retail address; 0 where the heap had no block.
  const auto child = [&](std::uint32_t size, std::uint32_t construct, std::int32_t x, std::int32_t y,
                         std::int32_t start_x, std::int32_t start_y) -> std::uint32_t {
    const std::uint32_t block = screen.operator_new(size);
    // A failed allocation skips the constructor and yields 0, which the code below stores as it is
    // and tests before using the child.
    if (block == 0) return 0;
    return screen.engine_value(construct, {block, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                           static_cast<std::uint32_t>(start_x), static_cast<std::uint32_t>(start_y)});
  };
  const std::uint32_t gauges = child(72, kStatDotsConstruct, 146, 46, -1, -1);
  const std::uint32_t name = child(540, kNameConstruct, 61, 36, -1, -1);
  set_word_at(memory, window + kNameWindow, name);
  // The cash window starts at x -180, left of the screen, while its own place is x 75 at the same
  // height.
  const std::uint32_t cash = child(876, kCashConstruct, 75, 164, -180, 164);
  set_word_at(memory, window + kCashWindow, cash);
  // Outside buying mode the cash window starts out not visible, and window_update then leaves that
  // setting alone on page changes.
  if (cash != 0) cash_set_visible(cash, global_byte(memory, kBuyingMode));
  const std::uint32_t view = child(80, kViewConstruct, 370, 112, -1, -1);
  set_word_at(memory, window + kView, view);

  for (std::uint32_t c = 0; c < kCharacterCount; ++c) {
    const std::uint32_t field = window + kLogos + 4 * c;
    // Characters with any of these flags get no logo. The word is still written as 0, because
    // window_update tests it for every character.
    if ((word_at(memory, kCharacterFlags + kCharacterSize * c) & kNoLogoFlags) != 0) {
      set_word_at(memory, field, 0);
      continue;
    }
    const std::uint32_t pointer = word_at(memory, kCharacterNamePointers + kCharacterSize * c);
    std::string letters;
    // The file name takes the fourth and fifth bytes of the character's name, stopping at the
    // terminator: if they are a and b the result is m2logoab.bmp. The fifth byte is read only when
    // the fourth is not zero.
    if (const std::uint32_t first = byte_at(memory, pointer + 3); first != 0) {
      letters.push_back(static_cast<char>(first));
      if (const std::uint32_t second = byte_at(memory, pointer + 4); second != 0) {
        letters.push_back(static_cast<char>(second));
      }
    }
    const std::uint32_t text = screen.scratch_line(retail_format("m2logo%s.bmp", {letters}, {}));
    std::uint32_t logo = screen.operator_new(44);
    // Every logo starts at the outside position. window_update brings in the one that belongs to
    // the current deck's owner.
    if (logo != 0) logo = screen.windows->sprite_construct(logo, text, kLogoOut, kLogoY, -1, -1, 1, 1);
    set_word_at(memory, field, logo);
    screen.windows->window_add(window, logo);
  }

  screen.windows->window_add(window, cash);
  screen.windows->window_add(window, view);
  screen.windows->window_add(window, gauges);
  screen.windows->window_add(window, name);
  set_word_at(memory, window + kDialogOpen, 0);
  set_word_at(memory, window + kDialog, 0);
  set_byte_at(memory, window + kDone, 0);
  set_word_at(memory, window + kPage, 0);
  return window;
}

// Writes the outcome to the word at result and returns 1 once the window is finished. The outcome
// is -1 for backing out and 1 otherwise, so a return of 1 with outcome 1 means window_update
// accepted a deck.
std::uint32_t EquipSelect::window_step(std::uint32_t window, std::uint32_t result) {
  auto& memory = screen.memory;
  set_word_at(memory, result, 1);
  const std::uint32_t back = trigger(kBack);
  // While the buy dialog is open, back does not leave the shop and its trigger byte is not cleared
  // here.
  if (byte_at(memory, back) != 0 && word_at(memory, window + kDialogOpen) == 0) {
    // Clearing the byte uses up the press, so nothing that reads it later acts on it again.
    set_byte_at(memory, back, 0);
    screen.sfx(kSoundBack);
    set_word_at(memory, result, 0xFFFFFFFF);
    set_byte_at(memory, window + kDone, 1);
  }
  return byte_at(memory, window + kDone) != 0 ? 1 : 0;
}

// Runs one frame in a fixed order: the open dialog, rack moves, the page change, the choice of a
// deck, then the name and logos. The base update comes last, so the children see the positions set
// in this frame.
void EquipSelect::window_update(std::uint32_t window) {
  auto& memory = screen.memory;
  // The selection is read before the rack moves are handled, and the ownership test, the
  // affordability test and the name window all use this pair.
  const std::int32_t set = global_int(memory, kDeckOwner);
  const std::int32_t deck = global_int(memory, kDeckIndex);
  const std::int32_t character = global_int(memory, kShopCharacter);
  const std::uint32_t player = global_word(memory, kShopPlayer);
  const bool buying = global_byte(memory, kBuyingMode) != 0;
  const std::uint32_t view = word_at(memory, window + kView);
  const std::uint32_t cash = word_at(memory, window + kCashWindow);

  if (word_at(memory, window + kDialogOpen) == 1) {
    const std::uint32_t dialog = word_at(memory, window + kDialog);
    screen.services.note("dialog_v2", {dialog}, {});
    screen.services.note("pad_edges", {0, 0, 6}, {});
    const std::uint32_t direction = screen.services.value("pad_edges", -1);
    const std::uint32_t answer = screen.engine_value(kConfirmPoll, {dialog, direction, player});
    // An answer of 0 means the player has not decided, and the dialog stays. 1 buys the deck, and
    // any other value only closes the dialog.
    if (answer != 0) {
      if (answer == 1) {
        screen.sfx(kSoundAccept);
        if (view != 0) view_clear_flag(view, set, deck);
        buy_deck(set, deck);
      } else {
        screen.sfx(kSoundBack);
      }
      if (word_at(memory, window + kDialog) != 0)
        vcall("virtual_delete", word_at(memory, window + kDialog), kSlotDelete, {1});
      // Both words are cleared together. Leaving the pointer would make window_draw use a deleted
      // dialog, and leaving the open word set would keep window_step from accepting back.
      set_word_at(memory, window + kDialog, 0);
      set_word_at(memory, window + kDialogOpen, 0);
    }
  }

  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::uint32_t move = trigger(kMoveRecords[i]);
    if (byte_at(memory, move) == 0) continue;
    // One press gives one move. The press is used up even when there is no view to receive it.
    set_byte_at(memory, move, 0);
    if (view != 0) view_move(view, kMoveCodes[i]);
  }

  const std::uint32_t page_trigger = trigger(kPageButton);
  const std::uint32_t accept = trigger(kAccept);
  std::uint32_t page = word_at(memory, window + kPage);
  // The page button switches in both directions, while accept switches only from the truck page
  // back to the deck page.
  if (byte_at(memory, page_trigger) != 0 || (page == 1 && byte_at(memory, accept) != 0)) {
    set_byte_at(memory, page_trigger, 0);
    // Accept must be cleared here. Coming back from page 1 makes page 0, and the same press would
    // otherwise go on to choose or buy a deck further down in this frame.
    set_byte_at(memory, accept, 0);
    page = page + 1 == 2 ? 0 : page + 1;
    set_word_at(memory, window + kPage, page);
    const std::uint32_t below = global_word(memory, kScreenHeightWord) + 40;
    // Only home positions change. With a screen height of 240, going to the truck page gives rows
    // 1 and 2 a home of y 280 and row 5 one of 220, and going back swaps them.
    const std::uint32_t deck_y = page == 1 ? below : static_cast<std::uint32_t>(kPromptY);
    const std::uint32_t truck_y = page == 1 ? static_cast<std::uint32_t>(kPromptY) : below;
    for (const std::uint32_t row : {1u, 2u}) {
      if (const std::uint32_t prompt = word_at(memory, window + kPrompts + 4 * row); prompt != 0) {
        set_word_at(memory, prompt + kHomeY, deck_y);
      }
    }
    if (const std::uint32_t prompt = word_at(memory, window + kPrompts + 4 * 5); prompt != 0) {
      set_word_at(memory, prompt + kHomeY, truck_y);
    }
    // The cash window belongs to the deck page in buying mode. In any other mode its visibility is
    // not touched.
    if (buying && cash != 0) cash_set_visible(cash, page == 1 ? 0 : 1);
    if (view != 0) view_set_page(view, page);
  }

  const std::uint32_t start = trigger(kStart);
  // Uses the page as just changed and the dialog word as just updated, so a dialog closed above no
  // longer blocks a choice in this frame.
  if (word_at(memory, window + kDialogOpen) == 0 && page == 0 &&
      (byte_at(memory, accept) != 0 || byte_at(memory, start) != 0)) {
    set_byte_at(memory, accept, 0);
    set_byte_at(memory, start, 0);
    if (owns_deck(set, deck) != 0) {
      const auto who = player;
      const auto owner = static_cast<std::uint32_t>(character);
      // The choice is stored three times: the live and saved bytes are indexed by the player, the
      // last group by the shop character. Each store is a single byte. Here owner is the shop
      // character, not the deck's owner read from kDeckOwner.
      set_byte_at(memory, kLiveCharacter + who, owner);
      set_byte_at(memory, kLiveDeckIndex + who, static_cast<std::uint32_t>(deck));
      set_byte_at(memory, kSavedDeckIndex + who, static_cast<std::uint32_t>(deck));
      set_byte_at(memory, kCharacterDeckIndex + owner, static_cast<std::uint32_t>(deck));
      set_byte_at(memory, kLiveDeckSet + who, static_cast<std::uint32_t>(set));
      set_byte_at(memory, kSavedDeckSet + who, static_cast<std::uint32_t>(set));
      set_byte_at(memory, kCharacterDeckSet + owner, static_cast<std::uint32_t>(set));
      screen.sfx(kSoundAccept);
      // Ends the window: window_step then returns 1 and leaves its outcome at 1.
      set_byte_at(memory, window + kDone, 1);
    } else if (buying && can_afford(set, deck) != 0) {
      const std::int32_t price = deck_price(global_int(memory, kDeckOwner), global_int(memory, kDeckIndex));
      const std::string question = retail_format(text_of_word(kPriceFormat, kFormatLimit), {}, {price});
      const std::uint32_t text = screen.scratch_line(question);
      // A dialog that cannot be made is no dialog: the purchase is refused
      // instead of waiting on a dialog that does not exist.
      const std::uint32_t block = screen.operator_new(kDialogSize);
      std::uint32_t dialog = 0;
      if (block != 0) {
        screen.sfx(kSoundAccept);
        // The dialog uses the window's second font and is placed at x 256, the middle of the
        // 512-wide screen.
        dialog = screen.engine_value(kConfirmConstruct, {block, window + kOwnFontB, text, 256, 120}, question);
        // A constructor that returns 0 leaves the block with no owner, so it is given back here.
        if (dialog == 0) screen.operator_delete(block);
      } else {
        screen.sfx(kSoundRefused);
      }
      set_word_at(memory, window + kDialog, dialog);
      // Derived from the pointer just stored, so the open word can never be 1 without a dialog to
      // poll.
      set_word_at(memory, window + kDialogOpen, dialog != 0 ? 1 : 0);
    } else {
      screen.sfx(kSoundRefused);
    }
  }

  if (const std::uint32_t name = word_at(memory, window + kNameWindow); name != 0) name_update(name, set, deck);

  for (std::uint32_t c = 0; c < kCharacterCount; ++c) {
    if (const std::uint32_t logo = word_at(memory, window + kLogos + 4 * c); logo != 0) {
      // All logos are sent out first and the right one is called back below. The base update runs
      // after both steps, so the current logo is not seen leaving.
      set_word_at(memory, logo + kHomeX, static_cast<std::uint32_t>(kLogoOut));
    }
  }
  const std::int32_t owner = global_int(memory, kDeckOwner);
  // An owner outside the character range has no logo word, and then every logo stays out.
  if (owner >= 0 && owner < static_cast<std::int32_t>(kCharacterCount)) {
    if (const std::uint32_t logo = word_at(memory, window + kLogos + 4 * static_cast<std::uint32_t>(owner));
        logo != 0) {
      set_word_at(memory, logo + kHomeX, static_cast<std::uint32_t>(kLogoIn));
    }
  }
  screen.windows->window_update(window);
}

// Submits the dialog first when there is one, then the window with its children, and the
// background last.
void EquipSelect::window_draw(std::uint32_t window) {
  auto& memory = screen.memory;
  if (const std::uint32_t dialog = word_at(memory, window + kDialog); dialog != 0) {
    screen.services.note("dialog_v1", {dialog}, {});
  }
  screen.windows->window_draw(window, 0, 0);
  screen.draw_background(word_at(memory, window + kBackground));
}

void EquipSelect::window_destroy(std::uint32_t window) {
  auto& memory = screen.memory;
  set_word_at(memory, window, kEquipWindowVtable);
  // The background was never added to the window as a child, so it is destroyed and its memory
  // released here by hand.
  if (const std::uint32_t sprite = word_at(memory, window + kBackground); sprite != 0) {
    screen.engine(kSpriteDestroy, {sprite});
    screen.services.note("crt_delete", {sprite}, {});
  }
  // The fonts go in the reverse order of their construction, and the base window after them.
  screen.font_destroy(window + kOwnFontB);
  screen.font_destroy(window + kOwnFontA);
  screen.windows->window_destroy(window);
}

// Bit 0 of the flags also frees the block, the same convention as view_delete.
std::uint32_t EquipSelect::window_delete(std::uint32_t window, std::uint32_t flags) {
  window_destroy(window);
  if ((flags & 1) != 0) screen.operator_delete(window);
  return window;
}

}  // namespace plankrun::runtime::frontend
