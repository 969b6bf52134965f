// The custom skater select screen's reset, load and save flows: the slot
// list's reset and load presses, the card list of a career image loaded from
// the memory card, the three questions, and the frames in which the screen
// steps the in-game memory-card screen. The screen keeps a copy of the live
// career image for its whole run: a chosen slot of a loaded image is merged
// into that copy, which then becomes live again, so the rest of the career is
// never lost to a load.
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/create_page_parts.h"
#include "runtime/frontend/create_skater/create_screens.h"
#include "runtime/frontend/create_skater/create_select_layout.h"
#include "runtime/frontend/create_skater/create_select_rules.h"
#include "runtime/frontend/framework/select_screen.h"
#include "runtime/frontend/text/format_text.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace create_select;
using select_screen::kPad1;

// Used for each load this screen starts: onto an empty slot, after a yes to the load question, and
// when the card list is left to load again.
constexpr std::uint32_t kLoadWords[] = {1, 0, 1};
constexpr std::uint32_t kSaveWords[] = {18, 18, 1};
constexpr std::uint64_t kQuestionLimit = 256;
constexpr std::uint32_t kBoxDelete = 0, kBoxUpdate = 2;
constexpr std::int32_t kBothPads = -1;

// The first pad's press of the button taken: true when it was set.
bool take(flat_memory::RetailMemory& memory, std::uint32_t button) {
  return select_screen::take_press(memory, kPad1, button);
}

bool is_slot(std::int32_t id) { return id >= 0 && id < 3; }

}  // namespace

// Tests confirm, reset, load and back in that order and returns after the first one found, so one
// frame acts on one press at most. The answer goes through select_update to the frame loop: kBack
// or kDone leaves the screen, kStay goes on.
std::uint32_t CreateScreens::select_slot_list_step(std::uint32_t object) {
  auto& memory = screen.memory;
  const std::uint32_t list = word_at(memory, object + kSlotList);
  // A missing list counts as the back entry: confirm then leaves the screen, and reset and load
  // are refused because kBackId is not a slot.
  const auto highlighted = [&] {
    return list != 0 ? static_cast<std::int32_t>(screen.menus->list_highlighted_id(list)) : kBackId;
  };
  const std::int32_t half_height = static_cast<std::int32_t>(global_word(memory, kScreenHeight)) / 2;
  // Fills a question's format with the slot's name. Callers check the slot with is_slot first, as
  // the cast would turn a negative id into a huge index.
  const auto slot_text = [&](std::uint32_t text_word, std::int32_t slot) {
    return format_text(memory.cstring(global_word(memory, text_word), kQuestionLimit),
                       {slot_name(memory, static_cast<std::uint32_t>(slot))}, {});
  };

  if (take(memory, select_screen::kButtonConfirm)) {
    screen.sfx(select_screen::kSoundConfirm);
    const std::int32_t id = highlighted();
    if (id == kBackId) return select_screen::kBack;
    skaters->set_custom_slot(0, id);  // an empty slot is chosen too: the editor starts a new skater in it
    return select_screen::kDone;
  }
  if (take(memory, kButtonReset)) {
    const std::int32_t slot = highlighted();
    // Only a slot in use can be reset. A refusal plays its sound and leaves the state alone, so
    // the list stays active.
    if (!is_slot(slot) || !slot_in_use(memory, static_cast<std::uint32_t>(slot))) {
      screen.sfx(kSoundRefused);
      return select_screen::kStay;
    }
    screen.sfx(select_screen::kSoundConfirm);
    // The box is opened in this same step, while the state changes at the next
    // select_update_frame, which then finds the box ready to poll.
    set_word_at(memory, object + kNextState, kResetQuestion);
    if (word_at(memory, object + kOpenBox) != 0) screen.services.assert_failed(kAssertQuestion);
    select_open_question(object, slot_text(kResetWord, slot), half_height);
    return select_screen::kStay;
  }
  if (take(memory, kButtonLoad)) {
    const std::int32_t slot = highlighted();
    if (!is_slot(slot)) {
      screen.sfx(kSoundRefused);
      return select_screen::kStay;
    }
    screen.sfx(select_screen::kSoundConfirm);
    // A slot in use asks before it is loaded over; an empty one has nothing to lose and goes
    // straight to the memory-card screen.
    if (slot_in_use(memory, static_cast<std::uint32_t>(slot))) {
      set_word_at(memory, object + kNextState, kLoadOverQuestion);
      if (word_at(memory, object + kOpenBox) != 0) screen.services.assert_failed(kAssertQuestion);
      // Unlike the other questions this one is moved from the half height by kLoadOverDrop, as it
      // is the one select_draw shows together with the message lines.
      select_open_question(object, slot_text(kLoadOverWord, slot), half_height + kLoadOverDrop);
    } else {
      // The setup runs before the state changes, because select_update_load starts polling the
      // card screen as soon as kCardLoad is current.
      screen.engine(kSetupCareerLoad, {std::begin(kLoadWords), std::end(kLoadWords)});
      set_word_at(memory, object + kNextState, kCardLoad);
    }
    return select_screen::kStay;
  }
  if (take(memory, select_screen::kButtonBack)) {
    screen.sfx(select_screen::kSoundBack);
    return select_screen::kBack;
  }
  return select_screen::kStay;
}

// In this state the live career image is the one from the card, while the object's copy still
// holds the player's own career. Both ways out put the copy to use: taking a slot merges it in,
// and back or the back entry commits the copy unchanged and starts another load.
void CreateScreens::select_card_list_step(std::uint32_t object) {
  auto& memory = screen.memory;
  const auto load_again = [&] {
    screen.engine(kSetupCareerLoad, {std::begin(kLoadWords), std::end(kLoadWords)});
    screen.engine(kCommitImage, {object});  // the untouched copy is the live career again
    set_word_at(memory, object + kNextState, kCardLoad);
  };

  if (take(memory, select_screen::kButtonConfirm)) {
    // A missing card list is treated as its back entry, so confirm can still leave this state.
    const std::uint32_t card_list = word_at(memory, object + kCardList);
    const std::int32_t card =
        card_list != 0 ? static_cast<std::int32_t>(screen.menus->list_highlighted_id(card_list)) : kBackId;
    if (card == kBackId) {
      screen.sfx(select_screen::kSoundConfirm);
      load_again();
    } else {
      screen.services.note("printf_log", {kCardConfirmLog}, {});
      // The live image is the one loaded from the card: a slot whose record
      // the game could not build a skater from is refused like an empty one.
      const CardSlot found = is_slot(card) ? card_slot(memory, static_cast<std::uint32_t>(card),
                                                       global_word(memory, kFrontEndManager))
                                           : CardSlot::kEmpty;
      if (found == CardSlot::kTakeable) {
        screen.sfx(select_screen::kSoundConfirm);
        // The slot list is navigated only in its own state, so its highlight still marks the slot
        // on which load was pressed. That makes it the destination.
        const std::uint32_t slot_list = word_at(memory, object + kSlotList);
        const std::int32_t destination =
            slot_list != 0 ? static_cast<std::int32_t>(screen.menus->list_highlighted_id(slot_list)) : -1;
        screen.engine(kCopySlot, {object, static_cast<std::uint32_t>(card), static_cast<std::uint32_t>(destination)});
        // Read after kCopySlot, so the question names the skater that has just been put in the
        // slot and not the one it replaced. Moving it up would show the old name.
        const std::string name = is_slot(destination) ? slot_name(memory, static_cast<std::uint32_t>(destination))
                                                      : std::string();
        const std::string format = memory.cstring(global_word(memory, kSaveAfterLoadWord), kQuestionLimit);
        select_open_question(object, format_text(format, {name}, {}),
                             static_cast<std::int32_t>(global_word(memory, kScreenHeight)) / 2);
        set_word_at(memory, object + kNextState, kSaveQuestion);
      } else {
        // Empty and damaged slots both get the refused sound and stay on the card list, but only a
        // damaged one is logged. The log counts from 1, so slot 0 is reported as 1.
        if (found == CardSlot::kRefused) {
          std::fprintf(stderr, "kits: custom skater %d of the loaded career save is damaged and was not taken\n",
                       card + 1);
        }
        screen.sfx(kSoundRefused);
      }
    }
  }
  if (take(memory, select_screen::kButtonBack)) {
    screen.sfx(select_screen::kSoundBack);
    load_again();
  }
}

// Polls the open question once a frame and, when it is answered, closes it before acting. Closing
// comes first because a confirmed reset opens the save question in the same kOpenBox word.
void CreateScreens::select_question_step(std::uint32_t object, std::uint32_t state) {
  auto& memory = screen.memory;
  const std::uint32_t answer = select_poll_question(object);
  if (answer == kUndecided) return;
  select_close_question(object);
  // Any decided answer but yes leads back to the slot list. After a reset or a merge, declining
  // the save does not undo the change in memory; it only skips writing it to the card.
  if (answer != kYes) {
    set_word_at(memory, object + kNextState, kSlotListState);
    return;
  }
  switch (state) {
    case kLoadOverQuestion:
      screen.engine(kSetupCareerLoad, {std::begin(kLoadWords), std::end(kLoadWords)});
      set_word_at(memory, object + kNextState, kCardLoad);
      break;
    case kSaveQuestion:
      screen.engine(kSetupCareerSave, {std::begin(kSaveWords), std::end(kSaveWords)});
      set_word_at(memory, object + kNextState, kCardSave);
      break;
    // The reset question is the one left, since select_update_frame sends only the three question
    // states here.
    default:
      select_slot_reset(object);
      break;
  }
}

// Initialises the highlighted slot's record in the live career image, then goes straight on to the
// save question. The order matters: the record is changed first, the character selected next, and
// the object's copy refreshed last.
void CreateScreens::select_slot_reset(std::uint32_t object) {
  auto& memory = screen.memory;
  // The trick manager is needed only for the kInitRecord call and is deleted right after it. If
  // its block cannot be allocated, 0 is passed instead.
  const std::uint32_t block = screen.operator_new(kTrickManagerSize);
  const std::uint32_t manager = block != 0 ? screen.engine_value(kTrickManager, {block}) : 0;
  const std::uint32_t textures = global_word(memory, kFrontEndManager);
  if (textures == 0) screen.services.assert_failed(kAssertReset);
  const std::uint32_t list = word_at(memory, object + kSlotList);
  const std::uint32_t slot = list != 0 ? screen.menus->list_highlighted_id(list) : 0xFFFFFFFFu;
  screen.engine(kInitRecord, {slot, textures, manager});
  createpage::delete_object(screen, manager);
  if (word_at(memory, object + kOpenBox) != 0) screen.services.assert_failed(kAssertReset);
  select_open_guest_question(object, global_word(memory, kSaveWord),
                             static_cast<std::int32_t>(global_word(memory, kScreenHeight)) / 2);
  skaters->select_character_checked(0, 0);
  // Without this refresh the copy would still hold the old skater, and a later kCommitImage from
  // the card list would bring it back.
  if (const std::uint32_t copy = word_at(memory, object + kImageCopy); copy != 0) {
    screen.services.note("mem_copy", {copy, kCareerImage, kCareerImageSize}, {});
  }
  set_word_at(memory, object + kNextState, kSaveQuestion);
}

// Steps the memory-card screen once a frame. Any code other than done or failed means it is still
// busy, so nothing changes and the next frame polls again.
void CreateScreens::select_update_load(std::uint32_t object) {
  auto& memory = screen.memory;
  if (word_at(memory, object + kState) != kCardLoad) screen.services.assert_failed(kAssertNotLoading);
  const std::uint32_t code = screen.engine_value(kUpdateCardScreen);
  if (code != kCardDone && code != kCardFailed) return;
  // Runs once per load, because the new state set below ends the polling; the card screen is told
  // which of the two codes ended it.
  screen.engine(kFinalizeCardScreen, {code});
  // Done: the loaded career image is live and its slots are listed.
  set_word_at(memory, object + kNextState, code == kCardDone ? kCardListState : kSlotListState);
}

// Polls like select_update_load but ends differently: a finished save returns to the slot list,
// and a failed one asks the save question again.
void CreateScreens::select_update_save(std::uint32_t object) {
  auto& memory = screen.memory;
  if (word_at(memory, object + kState) != kCardSave) screen.services.assert_failed(kAssertNotSaving);
  const std::uint32_t code = screen.engine_value(kUpdateCardScreen);
  if (code != kCardDone && code != kCardFailed) return;
  screen.engine(kFinalizeCardScreen, {code});
  if (code == kCardDone) {
    set_word_at(memory, object + kNextState, kSlotListState);
    return;
  }
  if (word_at(memory, object + kOpenBox) != 0) screen.services.assert_failed(kAssertReset);
  // After a failure a yes sets the save up anew and a no gives up, so the player can try again as
  // often as needed without losing the change in memory.
  select_open_guest_question(object, global_word(memory, kSaveWord),
                             static_cast<std::int32_t>(global_word(memory, kScreenHeight)) / 2);
  set_word_at(memory, object + kNextState, kSaveQuestion);
}

// For text composed by the host: it is first put in the scratch line, as the box takes an address
// in game memory. Text that already lies there goes to select_open_guest_question directly.
void CreateScreens::select_open_question(std::uint32_t object, const std::string& text, std::int32_t y) {
  select_write_line(text);
  select_open_guest_question(object, kScratchLine, y);
}

void CreateScreens::select_open_guest_question(std::uint32_t object, std::uint32_t text, std::int32_t y) {
  // A question still open is closed first rather than left in the heap.
  select_close_question(object);
  // If the allocation fails, 0 is stored and the question state still starts. select_poll_question
  // then reports a no, which takes the screen back to the slot list instead of leaving it stuck.
  std::uint32_t box = screen.operator_new(kBoxSize);
  // The address returned by the constructor is the one kept, not the raw block's.
  if (box != 0) box = confirm_construct(box, object + kMessageFont, text, kBoxX, y);
  set_word_at(screen.memory, object + kOpenBox, box);
}

std::uint32_t CreateScreens::select_poll_question(std::uint32_t object) {
  const std::uint32_t box = word_at(screen.memory, object + kOpenBox);
  if (box == 0) {
    screen.services.assert_failed(kAssertQuestion);
    return kNo;  // no box to ask: taken as a no
  }
  const std::uint32_t direction = SelectScreen(screen).first_pad_direction();
  // The answer is read before the box's own update. The box is still alive for that update even
  // when the answer is final, because the caller closes it only after this method returns.
  const std::uint32_t answer = confirm_poll(box, direction, kBothPads);
  dialog_call(box, kBoxUpdate, {});
  return answer;
}

void CreateScreens::select_close_question(std::uint32_t object) {
  if (const std::uint32_t box = word_at(screen.memory, object + kOpenBox); box != 0) {
    dialog_call(box, kBoxDelete, {1});
  }
  // Zeroing the word makes a second call do nothing and keeps select_destroy from deleting the
  // same box again.
  set_word_at(screen.memory, object + kOpenBox, 0);
}

}  // namespace plankrun::runtime::frontend
