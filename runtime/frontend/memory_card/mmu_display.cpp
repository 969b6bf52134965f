// One frame of the memory-card screen's display: which texts show, the
// message of the card's condition or of the display state laid into a box
// and drawn, the file list or the name entry, the button prompts, the blocks
// lines of a save screen and the count-down before a card operation.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/memory_card/mmu_screen_words.h"
#include "runtime/frontend/memory_card/mmu_screens.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/guest/mmu_screen_view.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::set_word_at;
using guest::RuntimeMmuScreenView;
using namespace mmu_words;

// Button flags: the four prompts.
constexpr std::uint32_t kPromptBrowse = 13, kPromptDelete = 2, kPromptQuestion = 5, kPromptNameEntry = 12,
                        kPromptMessage = 4, kPromptBack = 8;

// Message words (each holds the address of a retail text or format).
constexpr std::uint32_t kBusyText = 0x52E9A0, kCardState1Text = 0x52E9F0, kCardState3Text = 0x52E9F4,
                        kUnpreparedLoadText = 0x52E298;
constexpr std::uint32_t kCardFullFormat = 0x52E9A4, kPrepareText = 0x52E9AC, kOverwriteFormat = 0x52E9B0,
                        kDeleteFormat = 0x52E9B4, kPreparingText = 0x52E9C4, kDeletingFormat = 0x52E370,
                        kSavingFormat = 0x52E9C0, kLoadingFormat = 0x52E9E0, kNothingFormat = 0x52E9A8,
                        kTakenFormat = 0x52E364;
// The format is itself the text at this address, while the needed and free words each hold the
// address of their text and go through table_text first.
constexpr std::uint32_t kBlocksFormat = 0x52A56C, kNeededWord = 0x52E9F8, kFreeWord = 0x52E9FC;
constexpr std::uint32_t kBlocksFormatLimit = 32;
// Word endings by count: one, and any other count.
constexpr std::uint32_t kEndingOne = 0x55FE10, kEndingMany = 0x5354BC;
// Passed to text() as the read limit for a word ending; the type names and the blocks format have
// their own limits of 32.
constexpr std::uint32_t kEndingLimit = 4;
// Type names by file type.
constexpr std::uint32_t kTypeNames[] = {0x534178, 0x535584, 0x53558C};
constexpr std::uint32_t kTypeNameLimit = 32;

// Offsets into the scratch area that local() writes. They lie 0x80 bytes apart, so a message of
// 128 characters or more at the short offset runs on into the long one. The file list's default
// name also uses 0x100, so a text here holds only until the next write.
constexpr std::uint32_t kOffsetShort = 0x100, kOffsetLong = 0x180;

// The name entry's prompts show only while this word reads 18; with another value the state draws
// the entry but leaves the flags at 0.
constexpr std::uint32_t kFrontStatus = 0x561BFC;
constexpr std::uint32_t kStatusNameEntryPrompts = 18;

// Retail routines.
constexpr std::uint32_t kTextBoxDraw = 0x425B70;     // TextBox_Draw
constexpr std::uint32_t kConfirmDraw = 0x4262C0;     // ConfirmBox_Draw

constexpr std::uint32_t kAssertCardState = 0x535524, kAssertType = 0x53556C, kAssertState = 0x535548;

}  // namespace

// Works out one frame in a fixed order of precedence: a busy screen first, then the card's
// condition, and the display state only when the card state is 0. Each path lays out its text
// before drawing the box and collects prompt bits in flags, which are stored and passed to
// prompts_set once at the end. It can also change the display state, so a call is not a pure
// redraw.
void MmuScreens::display(std::uint32_t screen_object) {
  auto& memory = screen.memory;
  const RuntimeMmuScreenView view(memory, screen_object);
  const auto set_hidden = [&](std::uint32_t element, std::uint32_t hidden) {
    set_word_at(memory, element + kHidden, hidden);
  };
  // Every frame starts with these elements hidden, so a state that doesn't ask for them need not
  // clean up after the browse state, where show_banner brings them back.
  set_hidden(view.banner(), 1);
  set_hidden(view.needed_line(), 1);
  set_hidden(view.free_line(), 1);
  // The hint exists only on a screen built without the prompts window; otherwise its slot holds 0.
  if (view.delete_hint() != 0) set_hidden(view.delete_hint(), 1);
  std::uint32_t flags = 0;

  // The box slot is 0 when its allocation failed at construction; then nothing is drawn, in step
  // with layout_text, which also skips a missing box.
  const auto draw_text_box = [&] {
    if (const std::uint32_t box = view.text_box(); box != 0) screen.engine(kTextBoxDraw, {box});
  };
  const auto draw_confirm_box = [&] {
    if (const std::uint32_t box = view.confirm_box(); box != 0) screen.engine(kConfirmDraw, {box});
  };
  // A message laid into the text box and drawn.
  const auto message = [&](std::uint32_t text_word) {
    layout_text(screen_object, table_text(text_word), false);
    draw_text_box();
  };
  // The word holds the address of the format, so it is read twice: table_text fetches the address
  // and text() the characters there.
  const auto format_word = [&](std::uint32_t word, const std::vector<std::string>& strings,
                               const std::vector<int>& integers = {}) {
    return retail_format(text(table_text(word)), strings, integers);
  };
  // Stops at zero and does nothing else on getting there; this method never acts on the end of the
  // count.
  const auto count_down = [&] {
    if (view.counter() > 0) view.set_counter(view.counter() - 1);
  };
  // Both values come from a routine call each time they are used, so they follow the card from
  // frame to frame. They are made signed for the subtraction in the card-full message.
  const auto needed = [&] { return static_cast<std::int32_t>(screen.engine_value(kBlocksNeeded, {view.file_type(), 1})); };
  const auto free = [&] { return static_cast<std::int32_t>(card_value(kFreeBlocks, screen_object)); };
  const bool saving = view.saving() != 0;
  // With a park save pending, the browse state is skipped and the overwrite or delete question
  // takes its name from the name entry instead of the highlighted row.
  const bool park_save = global_word(memory, kPendingParkSave) != 0;

  // While busy is non-zero the card's condition is not asked for. Only the value 1 has a message;
  // other values draw no box and leave flags at 0, which hides the prompts. The screen is built
  // with busy at 1.
  if (const std::uint32_t busy = view.busy(); busy != 0) {
    if (busy == 1) {
      message(kBusyText);
      flags |= kPromptBack;
    }
  } else {
    // States 1 and 3 only show a message, 2 is an unprepared card, 0 lets the display state
    // decide, and anything above 3 is an assertion.
    const std::uint32_t card_state = card_value(kGetCardState, screen_object);
    if (card_state == 1 || card_state == 3) {
      message(card_state == 1 ? kCardState1Text : kCardState3Text);
      flags |= kPromptBack;
    } else if (card_state == 2) {
      // A save screen can offer to prepare the card, so it just moves to that question and draws
      // no message this frame. A load screen has nothing to read from such a card and goes to the
      // error state.
      if (saving) {
        view.set_display_state(kPrepareQuestion);
      } else {
        view.set_display_state(kError);
        message(kUnpreparedLoadText);
        flags |= kPromptBack;
      }
    } else if (card_state > 3) {
      screen.services.assert_failed(kAssertCardState);
    } else {
      switch (const std::uint32_t state = view.display_state(); state) {
        case kBrowse:
          // Only the state changes here; the name entry itself is drawn from the next frame on,
          // and this frame ends with flags at 0.
          if (park_save) {
            view.set_display_state(kNameEntry);
            break;
          }
          // 13 sets bits 0, 2 and 3. On a save screen the delete prompt adds bit 1, giving 15, so
          // all four prompts show.
          flags = kPromptBrowse;
          if (saving) {
            flags |= kPromptDelete;
            if (view.delete_hint() != 0) set_hidden(view.delete_hint(), 0);
          }
          show_banner(screen_object);
          break;
        case kCardFull: {
          // The shortfall is what the message reports beside the need: 8 blocks needed with 7 free
          // gives 1 missing.
          const std::int32_t blocks = needed(), missing = blocks - free();
          // The ending is chosen for each number on its own. With 8 needed and 1 missing, the
          // first takes the ending for many and the second the ending for one; 0 also takes the
          // one for many.
          const auto ending = [&](std::int32_t count) { return text(count == 1 ? kEndingOne : kEndingMany, kEndingLimit); };
          layout_local(screen_object, kOffsetShort,
                       format_word(kCardFullFormat, {ending(blocks), ending(missing)}, {blocks, missing}), false);
          draw_text_box();
          flags |= kPromptBack;
          break;
        }
        case kPrepareQuestion:
          // Unlike the questions below, this text has no format to fill, so the retail text is
          // laid out straight from its own address, without a copy in scratch memory.
          layout_text(screen_object, table_text(kPrepareText), true);
          draw_confirm_box();
          flags |= kPromptQuestion;
          break;
        case kOverwriteQuestion:
        case kDeleteQuestion: {
          // For a park save the name comes from the name entry, as the browse state sends such a
          // save straight there without a row being picked.
          const std::string name = park_save ? text(menus_name(screen_object)) : highlighted_name(screen_object);
          layout_local(screen_object, kOffsetLong,
                       format_word(state == kOverwriteQuestion ? kOverwriteFormat : kDeleteFormat, {fitted_name(screen_object, name)}),
                       true);
          draw_confirm_box();
          flags |= kPromptQuestion;
          break;
        }
        case kNameEntry:
          screen.menus->name_entry_draw(view.name_entry(), 0, 0);
          // 12 sets bits 2 and 3, so the first two prompts are parked below the screen.
          if (global_word(memory, kFrontStatus) == kStatusNameEntryPrompts) flags |= kPromptNameEntry;
          break;
        case kPreparing:
          // The message is redrawn on each frame of the count-down, since the layout and the
          // drawing belong to this frame only.
          message(kPreparingText);
          count_down();
          break;
        case kDeleting:
          layout_local(screen_object, kOffsetShort,
                       format_word(kDeletingFormat, {fitted_name(screen_object, highlighted_name(screen_object))}),
                       false);
          break;
        case kSaving:
          layout_local(screen_object, kOffsetLong, format_word(kSavingFormat, {text(kSavingName)}), false);
          draw_text_box();
          count_down();
          break;
        // Browsing enters this state and starts the counter; from then on it drops by one here per
        // frame. The highlighted row still names the file.
        case kLoading:
          layout_local(screen_object, kOffsetLong, format_word(kLoadingFormat, {highlighted_name(screen_object)}),
                       false);
          draw_text_box();
          count_down();
          break;
        case kNothingToLoad: {
          const std::uint32_t type = view.file_type();
          std::string type_name;
          // File types run from 1 to 3 and the table from 0, so type 3 reads entry 2. The check
          // keeps any other type from indexing past the table; its name stays empty.
          if (type >= 1 && type <= 3) {
            type_name = text(kTypeNames[type - 1], kTypeNameLimit);
          } else {
            screen.services.assert_failed(kAssertType);
          }
          layout_local(screen_object, kOffsetShort, format_word(kNothingFormat, {type_name}), false);
          draw_text_box();
          flags |= kPromptBack;
          break;
        }
        // No text is laid out for these states: the box draws what was last laid into it. Whoever
        // sets one of them must lay out its message at that moment, as the unprepared-card path
        // above does for the error state.
        case kSaved:
        case kPrepared:
        case kError:
        case kDeleted:
          draw_text_box();
          flags |= kPromptMessage;
          break;
        case kNameTaken:
          layout_local(screen_object, kOffsetShort, format_word(kTakenFormat, {text(menus_name(screen_object))}),
                       false);
          draw_text_box();
          flags |= kPromptMessage;
          break;
        default:
          screen.services.assert_failed(kAssertState);
          break;
      }
    }
  }
  // Stored after every path, so the flags kept in the record match this frame's prompts, including
  // 0 where a path set none.
  view.set_button_flags(flags);

  // With no flags the whole prompts window is switched off, instead of having its prompts moved
  // away one by one.
  if (const std::uint32_t prompts = view.prompts(); prompts != 0) prompts_set(prompts, flags != 0 ? 1 : 0, flags);
  // The two lines are refilled on every frame of a save screen, even while they are hidden, so
  // they hold current numbers when the browse state shows them. One format serves both; only the
  // word and the number differ.
  if (saving) {
    const std::string format = text(kBlocksFormat, kBlocksFormatLimit);
    screen.windows->text_set_string_from(view.needed_line(),
                                         retail_format(format, {text(table_text(kNeededWord))}, {needed()}));
    screen.windows->text_set_string_from(view.free_line(),
                                         retail_format(format, {text(table_text(kFreeWord))}, {free()}));
  }
}

// The layout routine takes the address of a text in guest memory, so a string built here is first
// written to scratch at the given offset.
void MmuScreens::layout_local(std::uint32_t screen_object, std::uint32_t offset, const std::string& text,
                              bool to_confirm) {
  layout_text(screen_object, local(offset, text), to_confirm);
}

// Returns the address of the name, not a copy; callers read it with text().
std::uint32_t MmuScreens::menus_name(std::uint32_t screen_object) {
  return screen.menus->name_entry_name(RuntimeMmuScreenView(screen.memory, screen_object).name_entry());
}

}  // namespace plankrun::runtime::frontend
