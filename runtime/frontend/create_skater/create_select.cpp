// The custom skater select screen: the three custom slots listed by number
// and name over the screen's background, with the button prompts. This file
// holds the screen's run, its object, the per-frame labels and navigation,
// the step of the slot list's confirm and back presses, and drawing by state;
// the reset, load and save flows are in create_select_flows.cpp.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/create_page_parts.h"
#include "runtime/frontend/create_skater/create_screens.h"
#include "runtime/frontend/create_skater/create_select_layout.h"
#include "runtime/frontend/create_skater/create_select_rules.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/framework/select_screen.h"
#include "runtime/frontend/text/format_text.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/frontend/widgets/menu_list_fields.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_word;
using core::views::int_at;
using core::views::set_global_byte;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace create_select;
using select_screen::kPad1;
using select_screen::trigger;

constexpr std::uint32_t kExitCallback = 0x42CD40;  // CreateSelect_ExitCallback
constexpr std::uint32_t kScreenCall = 0x42CD50;    // CreateSelect_ScreenCall

constexpr std::uint32_t kFlipClear = 0x4304B0;     // Db_FlipClear
constexpr std::uint32_t kStartFade = 0x4C8F10;     // Utils_StartFade
constexpr std::uint32_t kCheckLeaks = 0x46F480;    // SuperMem_CheckForLeaks
constexpr std::uint32_t kFadeWords[] = {236, 1};

// The message lines' font (the list font is the entries' font).
const SelectFontLook kMessageLook{1, 3, 0, 0, 128, 128, 128, 0, 4096};

// The lists' items.
constexpr std::uint32_t kSlotItemText = 0x527C68;
// The title words are addresses of words that in turn hold the text's address: select_construct
// reads them through word_at before it passes the text on. kSlotItemText is passed as it stands.
constexpr std::uint32_t kSlotTitleWord = 0x52E5F4, kCardTitleWord = 0x52E73C, kBackTextWord = 0x52E5F8;
constexpr std::uint32_t kTitleItemSize = 88;
// The slots' item ids run from 0 to 2. Each list is built with kSlotCount + 2 = 5 items (title,
// three slots, back), and those go into item arrays that the other loops walk by kItemCount, so
// the two counts must be changed together.
constexpr std::uint32_t kSlotCount = 3;
constexpr std::int32_t kListWidth = 512;
constexpr std::int32_t kListCentreX = 1, kListCentreY = 1, kListSpacing = 3, kListPulse = 0;

// The message lines.
constexpr std::uint32_t kMessageLineSize = 48;
constexpr std::int32_t kMessageX = 256, kMessageY = 80, kMessageStep = 15;
constexpr std::uint64_t kTextLimit = 256, kLabelTextLimit = 64, kLabelFormatLimit = 32;

// The prompts, in the order they are built and added.
struct Prompt {
  // offset is the place in the screen object where the built window's address is kept; select_draw
  // uses it again to hide or show the prompt.
  std::uint32_t offset, key;
  std::int32_t x;
};
// Both select_construct and select_draw walk this table, so a prompt added here is built, added to
// the window and made visible again on each draw without further code.
constexpr std::array<Prompt, 5> kPrompts{{{kPromptLeft, 0x525400, 50},
                                          {kPromptReset, 0x527C58, 120},
                                          {kPromptLoad, 0x527C4C, 226},
                                          {kPromptMiddle, 0x52541C, 300},
                                          {kPromptRight, 0x52540C, 400}}};
constexpr std::uint32_t kResetPromptHalf = 128, kLoadPromptHalf = 32;

// The label of an entry is cut to this width in the slot list.
constexpr std::int32_t kSlotLabelWidth = 480;

// Item and list slots.
constexpr std::uint32_t kItemSetText = 8;
// Virtual slots of the list object. select_update_frame calls them in the order 2, 3, 5, 4, not in
// the order of their numbers.
constexpr std::uint32_t kListLayout = 2, kListDraw = 3, kListSnap = 4, kListNavigate = 5;

// The question's virtual slots.
constexpr std::uint32_t kBoxDelete = 0, kBoxDraw = 1;

// Signed ids go to the item constructors as unsigned words; a negative one wraps, so -1 becomes
// 0xFFFFFFFF, and casting back gives the same id.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Tells the three slot entries from the title and back items. The sign is tested before the cast,
// so a negative id is rejected rather than compared as a huge number.
bool is_slot(std::int32_t id) { return id >= 0 && static_cast<std::uint32_t>(id) < kSlotCount; }

}  // namespace

void CreateScreens::select_init_callbacks(std::uint32_t record) {
  SelectScreen(screen).init_callbacks(record, kExitCallback, kScreenCall);
}

// The whole screen runs inside the argument: select_run returns only once the player has left, and
// its answer is then delivered through result.
void CreateScreens::select_screen_call(std::uint32_t /*args*/, std::uint32_t result) {
  SelectScreen(screen).screen_call(result, select_run());
}

// Hands the screen's life to SelectScreen::run as callbacks: build, frame loop, teardown and a
// test of whether the object is usable. In the frame loop select_update gives the answer that ends
// or continues the screen, select_update_frame moves the lists, the question and the state, and
// select_draw draws.
std::uint32_t CreateScreens::select_run() {
  SelectScreen select(screen);
  SelectRunPlan plan{0, {kRunFonts.begin(), kRunFonts.end()}, kSize, "CreateSelect_Run",
                     "custom skater select screen"};
  // Goes with the last callback below, which reports the object as unbuilt when kImageCopy is 0.
  plan.leave_when_unbuilt = true;
  const int answer = select.run(
      plan, [this](std::uint32_t object) { select_construct(object); },
      [&](std::uint32_t object) {
        const int loop_answer = select.frame_loop(
            object, [&] { return static_cast<int>(select_update(object)); },
            [this](std::uint32_t o) { select_update_frame(o); },
            [this](std::uint32_t o, std::int32_t x, std::int32_t y) { select_draw(o, x, y); });
        // Leaving by back skips the flip clear and the fade; they run for the other answers, such
        // as the kDone that a chosen slot gives.
        if (loop_answer != select_screen::kBack) {
          screen.engine(kFlipClear);
          screen.engine(kStartFade, {std::begin(kFadeWords), std::end(kFadeWords)});
        }
        // Presses still pending are dropped, so the button that ended this screen does not also
        // act on whatever reads the pads next.
        select.clear_pads();
        return loop_answer;
      },
      [this](std::uint32_t object) { select_destroy(object); },
      // Without its copy of the career image the screen has nothing to run.
      [this](std::uint32_t object) { return word_at(screen.memory, object + kImageCopy) != 0; });
  screen.engine(kCheckLeaks);
  return SelectScreen::run_answer(answer);
}

// Builds the object in place at the given address. Each heap block is tested before its
// constructor runs, and a failed one is stored as 0, which the frame and draw code test before
// using an element.
std::uint32_t CreateScreens::select_construct(std::uint32_t object) {
  auto& memory = screen.memory;
  auto& menus = *screen.menus;
  SelectScreen select(screen);
  select.construct_window(object);
  for (const std::uint32_t font : {kListFont, kPromptFont, kMessageFont}) screen.font_construct(object + font);
  set_word_at(memory, object, kVtable);

  screen.services.note("alloc", {kCareerImageSize, 0, 1, 0}, {});
  const std::uint32_t copy = screen.services.value("alloc", 0);
  // Stored even when it is 0, because select_run's last callback reads this word to decide whether
  // the screen can run and select_destroy reads it to decide whether there is a block to free.
  set_word_at(memory, object + kImageCopy, copy);
  // The snapshot is taken before any load can replace the live career image; select_card_list_step
  // later commits it to bring the player's own career back.
  if (copy != 0) screen.services.note("mem_copy", {copy, kCareerImage, kCareerImageSize}, {});
  // Both state words start equal, so the first select_update_frame sees no change of state and
  // does not clear the pads.
  set_word_at(memory, object + kNextState, kSlotListState);
  set_word_at(memory, object + kState, kSlotListState);
  select.construct_background(object);

  select.fill_font(object + kListFont, kEntryFontName, kEntryLook);
  select.fill_font(object + kPromptFont, kPromptFontName, kPromptLook);
  select.fill_font(object + kMessageFont, kMessageFontName, kMessageLook);

  // One properties object serves the slot and back items of both lists, and its font measures the
  // labels in select_update_frame. It belongs to the screen object, so select_destroy deletes it
  // once, apart from the items.
  const std::uint32_t items = createpage::entry_properties(screen, object + kListFont, kEntryLook, kEntryScale);
  set_word_at(memory, object + kItemProperties, items);
  // The titles get their own set, made from the items' set with the listed values changed. The
  // base must therefore exist first.
  set_word_at(memory, object + kTitleProperties,
              createpage::derived_properties(screen, items, {{344, 145}, {348, 18}, {352, 15}}));
  set_word_at(memory, object + kThirdProperties,
              createpage::derived_properties(screen, items,
                                             {{344, 96}, {356, 64}, {348, 64}, {360, 64}, {352, 16}, {364, 64}}));

  // Both lists are given the same two arrow images, so they too are kept in the object and deleted
  // once by select_destroy.
  const std::uint32_t first_arrow = select.arrow_image(kArrowNameA);
  set_word_at(memory, object + kFirstArrow, first_arrow);
  const std::uint32_t second_arrow = select.arrow_image(kArrowNameB);
  set_word_at(memory, object + kSecondArrow, second_arrow);
  // The item words are cleared before the first item is built, so none holds leftover memory;
  // select_update_frame skips a word that is 0.
  for (std::uint32_t i = 0; i < kItemCount; ++i) {
    set_word_at(memory, object + kSlotItems + 4 * i, 0);
    set_word_at(memory, object + kCardItems + 4 * i, 0);
  }

  const std::uint32_t height = global_word(memory, kScreenHeight);
  const std::uint32_t title_properties = word_at(memory, object + kTitleProperties);
  // The two lists are built alike and differ only in three things: the word that holds the list,
  // the array that holds its items, and the title text.
  for (const auto& [list_offset, items_offset, title_word] :
       {std::array{kSlotList, kSlotItems, kSlotTitleWord}, std::array{kCardList, kCardItems, kCardTitleWord}}) {
    std::uint32_t list = screen.operator_new(menu_list::kSize);
    if (list != 0) {
      menus.list_construct(list, 0, 0, kListWidth, static_cast<std::int32_t>(height), kListCentreX, kListCentreY,
                           kListSpacing, kListPulse);
    }
    set_word_at(memory, object + list_offset, list);
    // The order is the title at 0, slots 0 to 2 at 1 to 3, and back at 4. An item that could not
    // be allocated stays 0 and keeps its place, so the others do not shift.
    std::array<std::uint32_t, kSlotCount + 2> built{};
    if (const std::uint32_t title = screen.operator_new(kTitleItemSize); title != 0) {
      built[0] = title;
      menus.text_scaled_construct(title, word(kTitleId), word_at(memory, title_word), title_properties, 1);
    }
    // An item's id is its slot number, so the highlighted id can be used directly as a slot index.
    // The text given here is only a start: select_update_frame writes the real label each frame
    // the list is active.
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot) {
      if (const std::uint32_t item = screen.operator_new(menu_item::kTextItemSize); item != 0) {
        built[1 + slot] = item;
        menus.text_construct(item, slot, kSlotItemText, items);
      }
    }
    built[kSlotCount + 1] = select.menu_text(word(kBackId), kBackTextWord, items);
    // The items are recorded in the object as well as handed to the list, because the frame update
    // relabels them and select_destroy deletes them one by one.
    for (std::uint32_t i = 0; i < built.size(); ++i) set_word_at(memory, object + items_offset + 4 * i, built[i]);
    select.fill_list(list, built, first_arrow, second_arrow);
  }

  for (std::uint32_t i = 0; i < kMessageLineCount; ++i) {
    std::uint32_t line = screen.operator_new(kMessageLineSize);
    if (line != 0) {
      screen.windows->text_construct(line, word_at(memory, kMessageWords + 4 * i), object + kMessageFont, kMessageX,
                                     kMessageY + kMessageStep * static_cast<std::int32_t>(i), -1, -1);
    }
    // The address is kept beside the window's own link to the line so that select_draw can hide
    // the lines and give one of them a new text.
    set_word_at(memory, object + kMessageLines + 4 * i, line);
    screen.windows->window_add(object, line);
  }
  for (const Prompt& prompt : kPrompts) {
    const std::uint32_t window = screen.prompt(prompt.key, kPromptText, object + kPromptFont, prompt.x, kPromptY);
    set_word_at(memory, object + prompt.offset, window);
    screen.windows->window_add(object, window);
  }
  // These two prompts get their own half value once they are built. The window may be 0, so it is
  // tested before it is written to.
  if (const std::uint32_t load = word_at(memory, object + kPromptLoad); load != 0) {
    set_half_at(memory, load + element::kRootHalf, kLoadPromptHalf);
  }
  if (const std::uint32_t reset = word_at(memory, object + kPromptReset); reset != 0) {
    set_half_at(memory, reset + element::kRootHalf, kResetPromptHalf);
  }
  // Must be 0 before the first question: select_close_question takes any other value for a box and
  // would delete it.
  set_word_at(memory, object + kOpenBox, 0);
  return object;
}

// Bit 0 of flags decides whether the object's memory is freed after teardown. The returned address
// is then only a number and must not be read through.
std::uint32_t CreateScreens::select_delete(std::uint32_t object, std::uint32_t flags) {
  select_destroy(object);
  if ((flags & 1) != 0) screen.operator_delete(object);
  return object;
}

// Takes apart what select_construct built, and also a question that is still open. The base window
// goes last, since it was constructed first and the fonts and elements lie on top of it.
void CreateScreens::select_destroy(std::uint32_t object) {
  auto& memory = screen.memory;
  // The object gets its own vtable again before teardown starts, the same value that
  // select_construct set.
  set_word_at(memory, object, kVtable);
  if (const std::uint32_t copy = word_at(memory, object + kImageCopy); copy != 0) {
    screen.services.note("mem_delete", {copy}, {});
  }
  SelectScreen(screen).release_background(object);
  // The lists go before the properties, arrows and items they were filled with, so no list
  // outlives what it refers to.
  createpage::delete_list(screen, word_at(memory, object + kSlotList));
  createpage::delete_list(screen, word_at(memory, object + kCardList));
  for (const std::uint32_t offset : {kItemProperties, kTitleProperties, kThirdProperties, kFirstArrow, kSecondArrow}) {
    createpage::delete_object(screen, word_at(memory, object + offset));
  }
  for (std::uint32_t i = 0; i < kItemCount; ++i) {
    createpage::delete_object(screen, word_at(memory, object + kSlotItems + 4 * i));
    createpage::delete_object(screen, word_at(memory, object + kCardItems + 4 * i));
  }
  // The screen can end with a question still up; select_close_question would otherwise have
  // deleted the box and zeroed this word. The argument 1 is the same as there.
  if (const std::uint32_t box = word_at(memory, object + kOpenBox); box != 0) dialog_call(box, kBoxDelete, {1});
  // The fonts are destroyed in the reverse of the order in which they were constructed.
  for (const std::uint32_t font : {kMessageFont, kPromptFont, kListFont}) screen.font_destroy(object + font);
  screen.windows->window_destroy(object);
}

// Applies a requested state change, then relabels and moves the active list or steps the open
// question. The steps write only kNextState, so a change takes hold here at the start of a frame
// and not halfway through one.
void CreateScreens::select_update_frame(std::uint32_t object) {
  auto& memory = screen.memory;
  SelectScreen select(screen);
  std::uint32_t state = word_at(memory, object + kState);
  if (const std::uint32_t next = word_at(memory, object + kNextState); next != state) {
    // Clearing the pads on a change keeps the press that caused it from also answering the new
    // state, for example a reset or load press reaching the question it has just opened.
    select.clear_pads();
    state = next;
    set_word_at(memory, object + kState, state);
  }
  // Relies on kCardSave being the highest state number. The value is unsigned, so a negative
  // number written here would be caught as well; the frame then ends without a window update.
  if (state > kCardSave) {
    screen.services.assert_failed(kAssertBadState);
    return;
  }
  if (state == kCardLoad || state == kCardSave) return;  // the memory-card screen owns the frame

  if (state == kSlotListState || state == kCardListState) {
    const bool card_list = state == kCardListState;
    const std::uint32_t list = word_at(memory, object + (card_list ? kCardList : kSlotList));
    const std::uint32_t items = object + (card_list ? kCardItems : kSlotItems);
    // The label texts are read from memory again each frame. Only the slot list fills in
    // texts.first; the card list leaves it empty and uses its own two formats.
    LabelTexts texts;
    texts.empty = memory.cstring(global_word(memory, kLabelEmptyWord), kLabelTextLimit);
    if (card_list) {
      texts.used_format = memory.cstring(kCardUsedFormat, kLabelFormatLimit);
      texts.empty_format = memory.cstring(kCardEmptyFormat, kLabelFormatLimit);
    } else {
      texts.first = memory.cstring(global_word(memory, kLabelFirstWord), kLabelTextLimit);
      texts.used_format = memory.cstring(kSlotUsedFormat, kLabelFormatLimit);
      texts.empty_format = memory.cstring(kSlotEmptyFormat, kLabelFormatLimit);
    }
    const std::uint32_t properties = word_at(memory, object + kItemProperties);
    for (std::uint32_t i = 0; i < kItemCount; ++i) {
      const std::uint32_t item = word_at(memory, items + 4 * i);
      if (item == 0) continue;
      const std::int32_t id = int_at(memory, item + menu_item::kId);
      if (!is_slot(id)) continue;  // the title and the back item keep their texts
      // All labels pass through the one scratch line, so each must be written, cut and handed to
      // its item before the next is written. The label comes from the live career image, and so
      // follows a reset or load by itself.
      select_write_line(slot_label(memory, static_cast<std::uint32_t>(id), card_list, texts));
      // Only the slot list's labels are cut to kSlotLabelWidth; card labels are set at full
      // length.
      if (!card_list && properties != 0) {
        screen.fonts->ellipsize(properties + menu_properties::kFont, kScratchLine, kSlotLabelWidth);
      }
      screen.menus->vcall_item("item_set_text", item, kItemSetText, {kScratchLine});
    }
    if (list != 0) {
      auto& menus = *screen.menus;
      // The items already carry this frame's labels when the layout call runs, and navigation
      // comes after it. The direction is read from the first pad only.
      menus.vcall_list("list_v2", list, kListLayout);
      menus.vcall_list("list_v3", list, kListDraw);
      const std::uint32_t direction = select.first_pad_direction();
      menus.vcall_list("list_v5", list, kListNavigate, {direction});
      menus.vcall_list("list_v4", list, kListSnap);
    }
  } else {
    // Only the three question states get here: larger numbers and the two card states returned
    // above, and the two lists were handled in the first branch.
    select_question_step(object, state);
  }
  screen.windows->window_update(object);
}

// Gives the frame loop its answer. Only the slot list can end the screen; the other states return
// kStay, and the card states do their polling here.
std::uint32_t CreateScreens::select_update(std::uint32_t object) {
  auto& memory = screen.memory;
  // The triggers are read but not taken, so the list or question can still act on the same up or
  // down press.
  if (global_byte(memory, trigger(kPad1, select_screen::kButtonUp)) != 0 ||
      global_byte(memory, trigger(kPad1, select_screen::kButtonDown)) != 0) {
    screen.sfx(select_screen::kSoundMove);
  }
  switch (word_at(memory, object + kState)) {
    case kSlotListState:
      return select_slot_list_step(object);
    case kLoadOverQuestion:
    case kResetQuestion:
    case kSaveQuestion:
      return select_screen::kStay;  // the per-frame update polls the question
    case kCardLoad:
      select_update_load(object);
      return select_screen::kStay;
    case kCardSave:
      select_update_save(object);
      return select_screen::kStay;
    case kCardListState:
      select_card_list_step(object);
      return select_screen::kStay;
    default:
      screen.services.assert_failed(kAssertBadState);
      return select_screen::kStay;
  }
}

// Visibility is set afresh on each draw: message lines hidden and prompts shown, after which each
// state changes what it needs. The flags must be set before window_draw, which draws the elements.
void CreateScreens::select_draw(std::uint32_t object, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  const auto set_hidden = [&](std::uint32_t offset, std::uint32_t hidden) {
    if (const std::uint32_t element = word_at(memory, object + offset); element != 0) {
      set_word_at(memory, element + element::kHidden, hidden);
    }
  };
  for (std::uint32_t i = 0; i < kMessageLineCount; ++i) set_hidden(kMessageLines + 4 * i, 1);
  for (const Prompt& prompt : kPrompts) set_hidden(prompt.offset, 0);
  // The box is drawn on its own here, before the caller draws the window. The reset and load
  // prompts are hidden because those presses do nothing while a question is up.
  const auto draw_question = [&] {
    if (const std::uint32_t box = word_at(memory, object + kOpenBox); box != 0) dialog_call(box, kBoxDraw, {});
    set_hidden(kPromptReset, 1);
    set_hidden(kPromptLoad, 1);
  };

  const std::uint32_t state = word_at(memory, object + kState);
  switch (state) {
    case kSlotListState:
      screen.windows->window_draw(object, x, y);
      break;
    case kLoadOverQuestion: {
      for (std::uint32_t i = 0; i < kMessageLineCount; ++i) set_hidden(kMessageLines + 4 * i, 0);
      const std::uint32_t list = word_at(memory, object + kSlotList);
      // With no list the slot is -1, which is_slot rejects, so the format is filled with an empty
      // name rather than reading a slot that does not exist.
      const std::int32_t slot = list != 0 ? static_cast<std::int32_t>(screen.menus->list_highlighted_id(list)) : -1;
      const std::string name = is_slot(slot) ? slot_name(memory, static_cast<std::uint32_t>(slot)) : std::string();
      // The offset 12 is 4 * 3, so this is the fourth message line. Its stored text is a format
      // for the slot's name, filled in again on each draw.
      const std::string format = memory.cstring(global_word(memory, kMessageWords + 12), kTextLimit);
      select_write_line(format_text(format, {name}, {}));
      if (const std::uint32_t line = word_at(memory, object + kMessageLines + 12); line != 0) {
        screen.windows->text_set_string(line, kScratchLine);
      }
      draw_question();
      screen.windows->window_draw(object, x, y);
      break;
    }
    case kCardListState:
      set_hidden(kPromptReset, 1);
      set_hidden(kPromptLoad, 1);
      screen.windows->window_draw(object, x, y);
      break;
    case kResetQuestion:
    case kSaveQuestion:
      draw_question();
      screen.windows->window_draw(object, x, y);
      break;
    case kCardLoad:
    case kCardSave:
      // The card screen draws itself, so the select screen's window is left out; only the
      // background call below still runs.
      screen.engine(kDrawCardScreen);
      break;
    default:
      screen.services.assert_failed(kAssertBadState);
      break;
  }
  SelectScreen(screen).draw_background(object);
}

void CreateScreens::select_write_line(const std::string& text) { screen.scratch_line(text); }

}  // namespace plankrun::runtime::frontend
