// The memory-card screen's per-frame update: it polls the card, rebuilds the
// file list once the card has answered, runs the display state (browse,
// confirmations, name entry, card operations with their messages) and sets
// the result word that ends the screen.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/memory_card/mmu_screen_words.h"
#include "runtime/frontend/memory_card/mmu_screens.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/guest/mmu_screen_view.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_word_at;
using guest::RuntimeMmuScreenView;
using namespace mmu_words;

// Values of the screen's result word. Zero means the screen is still running, and any other value
// stops the state machine from doing more than clearing the triggers.
constexpr std::uint32_t kSuccess = 1, kFailure = 2;

// Guest words of the memory-card kit.
constexpr std::uint32_t kParkName = 0x53D7B4;
constexpr std::uint32_t kCareerLoaded = 0x56ACF9, kCareerFileName = 0x56ABF8;
constexpr std::uint32_t kParkLoaded = 0x56ACFB, kParkFileName = 0x56ABD8;
// Checked only for parks: the park loaded flag leads to a save over the loaded file only while
// this word is 1.
constexpr std::uint32_t kParkSaveMode = 0x56ACFC;
constexpr std::uint32_t kCareerType = 1, kParkType = 3;

// Message text words.
constexpr std::uint32_t kPreparedText = 0x52E9D8, kPrepareFailedText = 0x52E9D4, kDeleteFailedText = 0x52E9DC,
                        kSaveFailedText = 0x52E9C8, kSavedText = 0x52E9CC, kLoadFailedText = 0x52E9D0,
                        kDeletedFormat = 0x52E374;
// Where the deleted message lies in the scratch area: 0x7FF01200 + 0x40 = 0x7FF01240.
constexpr std::uint32_t kDeletedOffset = 0x40;

// Retail routines.
constexpr std::uint32_t kMapCardResult = 0x475480;    // Mmu_MapCardResult
constexpr std::uint32_t kScanSaveFiles = 0x474D70;    // Mmu_ScanSaveFiles
constexpr std::uint32_t kCountOfType = 0x4741F0;      // Mmu_CountOfType
constexpr std::uint32_t kFindFile = 0x4746D0;         // Mmu_FindFile
constexpr std::uint32_t kNameTakenByOther = 0x4744A0;  // Mmu_NameTakenByOther
constexpr std::uint32_t kCheckCardReady = 0x475640;   // Mmu_CheckCardReady
constexpr std::uint32_t kDeleteSaveFile = 0x475660;   // Mmu_DeleteSaveFile
constexpr std::uint32_t kSaveFile = 0x4758E0;         // Mmu_SaveFile
constexpr std::uint32_t kLoadFile = 0x476200;         // Mmu_LoadFile
constexpr std::uint32_t kDotsToSpaces = 0x4DC090;     // Text_DotsToSpaces
constexpr std::uint32_t kSetDone = 0x4E8CF0;          // PsxCard_SetDone
constexpr std::uint32_t kConfirmPoll = 0x426310;      // ConfirmBox_Poll
constexpr std::uint32_t kConfirmUpdate = 0x426300;    // ConfirmBox_Update

constexpr std::uint32_t kAssertStillBusy = 0x5345F0, kAssertNotLoading = 0x5354C0, kAssertNoName = 0x5354DC;

// Answer of the file search when no file has the name. It also stands for the highlighted id while
// the screen has no file list.
constexpr std::uint32_t kNotFound = 0xFFFFFFFF;

// Name entry answers.
constexpr std::uint32_t kNameAccepted = 1, kNameCancelled = 2;

}  // namespace

// Runs one frame in a fixed order: a set result ends it early, then the card is polled, then a
// card that has just become ready picks the next display state, and only then does that state run.
// A busy card or a nonzero card state skips the display state for the frame, but the window is
// still updated and the triggers are still cleared.
void MmuScreens::state_machine(std::uint32_t screen_object) {
  auto& memory = screen.memory;
  auto& services = screen.services;
  auto& menus = *screen.menus;
  const RuntimeMmuScreenView view(memory, screen_object);
  const std::uint32_t state = view.display_state();
  if (view.result() != 0) {
    clear_triggers();  // a finished screen only waits to be removed
    return;
  }

  // Kept from before the poll, because the ready pass runs only on the change from busy to idle
  // and not on every idle frame.
  const std::uint32_t was_busy = view.busy();
  // The saved and error messages are left without a poll, so the busy word keeps its value and
  // cannot start a new ready pass while they are up.
  if (state != kSaved && state != kError) {
    card_call(kMapCardResult, screen_object, {view.busy_word()});
    // The routine is handed the address of the busy word. With no host, the word is set from the
    // services' value for that routine instead.
    if (services.host == nullptr) view.set_busy(services.value(engine_name(kMapCardResult), 0));
  }
  // Shared ending of every path past the result check. Clearing the triggers here means a press
  // unused by this frame's state is not seen by the next one.
  const auto finish = [&] {
    clear_triggers();
    screen.windows->window_update(screen_object);
  };
  const std::uint32_t busy = view.busy();
  if (busy == 1) return finish();
  // Setting busy to 1 in a later state is how a rescan is requested: once a poll brings the word
  // back to 0 and the card state is 0, this line runs the pass again.
  if (busy == 0 && was_busy != 0 && card_value(kGetCardState, screen_object) == 0) card_ready_pass(screen_object);
  // Busy 1 has already returned above, so any value other than 0 left here, such as 2, is an
  // error.
  if (view.busy() != 0) services.assert_failed(kAssertStillBusy);
  if (card_value(kGetCardState, screen_object) != 0) return finish();

  // Shown again each frame before the state runs. The question states hide it afterwards through
  // confirmation_poll, so it comes back by itself once the question is answered.
  set_word_at(memory, view.banner() + kHidden, 0);
  // With pad 1 current this is 0x56B029 + 364 = 0x56B195.
  const std::uint32_t select = select_trigger(global_word(memory, kCurrentPlayer));
  // Consumes the press: the trigger is cleared along with the sound, so one press cannot be
  // accepted twice.
  const auto select_pressed = [&] {
    if (global_byte(memory, select) == 0) return false;
    screen.sfx(kSoundAccept);
    set_global_byte(memory, select, 0);
    return true;
  };
  const bool park_save = global_word(memory, kPendingParkSave) != 0;
  const auto highlighted = [&] {
    const std::uint32_t list = view.file_list();
    return list != 0 ? menus.list_highlighted_id(list) : kNotFound;
  };
  const auto waiting = [&] { return view.counter() > 0; };

  // The state is read again and not taken from the copy made at the top, since the ready pass may
  // have changed it in this same frame.
  switch (view.display_state()) {
    case kBrowse:
      browse(screen_object);
      break;
    case kPrepareQuestion: {
      const std::uint32_t answer = confirmation_poll(screen_object);
      if (answer == 2) view.set_result(kFailure);
      if (answer == 1) {
        view.set_display_state(kPreparing);
        view.set_counter(kAnnounceFrames);
      }
      break;
    }
    // A park save comes here from a typed name that is taken, so yes saves and no returns to the
    // name entry. Otherwise yes opens the name entry and no goes back to browsing.
    case kOverwriteQuestion: {
      const std::uint32_t answer = confirmation_poll(screen_object);
      if (answer == 1) view.set_display_state(park_save ? kSaving : kNameEntry);
      if (answer == 2) view.set_display_state(park_save ? kNameEntry : kBrowse);
      break;
    }
    case kDeleteQuestion: {
      const std::uint32_t answer = confirmation_poll(screen_object);
      if (answer == 1) view.set_display_state(kDeleting);
      if (answer == 2) view.set_display_state(kBrowse);
      break;
    }
    case kNameEntry: {
      const std::uint32_t entry = view.name_entry();
      const std::uint32_t answer = menus.name_entry_handle_input(entry, pad_edge());
      if (answer == kNameCancelled) {
        // For a park save the two writes below replace this state, and the failure result ends the
        // screen instead of returning to the list.
        view.set_display_state(kBrowse);
        if (park_save) {
          view.set_display_state(kError);
          view.set_result(kFailure);
        }
      } else if (answer == kNameAccepted) {
        const std::uint32_t name = menus.name_entry_name(entry);
        // A nonzero answer keeps the save from starting: a park save asks about overwriting, while
        // other saves show the name-taken message, which returns to the entry on select.
        if (card_value(kNameTakenByOther, screen_object, {name, highlighted()}) != 0) {
          view.set_display_state(park_save ? kOverwriteQuestion : kNameTaken);
        } else {
          view.set_display_state(kSaving);
          view.set_counter(kAnnounceFrames);
          screen.write_string(kSavingName, text(name, kNameLimit));
          set_word_at(memory, view.banner() + kHidden, 0);
        }
      }
      break;
    }
    case kPreparing:
      if (waiting()) break;
      if (card_value(kCheckCardReady, screen_object) != 0) {
        layout_text(screen_object, table_text(kPreparedText), false);
        view.set_display_state(kPrepared);
      } else {
        layout_text(screen_object, table_text(kPrepareFailedText), false);
        view.set_display_state(kError);
      }
      break;
    // Only the low byte of the delete routine's answer counts, so 0x100 would be a failure. On
    // success the name is fitted to its width before it goes into the message, and the message
    // goes through the scratch area because layout_text takes a guest address.
    case kDeleting: {
      if (waiting()) break;
      const std::uint32_t chosen = highlighted();
      if ((card_value(kDeleteSaveFile, screen_object, {chosen}) & 0xFF) == 0) {
        layout_text(screen_object, table_text(kDeleteFailedText), false);
        view.set_display_state(kError);
        break;
      }
      const std::string name = fitted_name(screen_object, highlighted_name(screen_object));
      const std::string message = retail_format(text(table_text(kDeletedFormat)), {name}, {});
      const std::uint32_t message_text = local(kDeletedOffset, message);
      view.set_display_state(kDeleted);
      layout_text(screen_object, message_text, false);
      view.set_timer(kMessageFrames);
      break;
    }
    case kSaving: {
      if (waiting()) break;
      // The name comes from the name entry and not from the saving-name word. That is why the
      // ready pass fills the entry even when the player types nothing.
      const std::uint32_t name = menus.name_entry_name(view.name_entry());
      if ((card_value(kSaveFile, screen_object, {name, highlighted(), view.file_type()}) & 0xFF) != 0) {
        layout_text(screen_object, table_text(kSavedText), false);
        view.set_display_state(kSaved);
        view.set_timer(kMessageFrames);
      } else {
        layout_text(screen_object, table_text(kSaveFailedText), false);
        view.set_display_state(kError);
      }
      break;
    }
    case kLoading:
      if (waiting()) break;
      if ((card_value(kLoadFile, screen_object, {highlighted(), view.file_type()}) & 0xFF) != 0) {
        // A load that succeeds ends the screen at once, without a message state.
        view.set_result(kSuccess);
      } else {
        layout_text(screen_object, table_text(kLoadFailedText), false);
        view.set_display_state(kError);
      }
      break;
    case kSaved:
      // The timer is lowered before the test and must go below zero: from 45 it reaches 0 on the
      // 45th run and ends the screen on the 46th, unless select ends it sooner.
      view.set_timer(view.timer() - 1);
      if (view.timer() < 0) view.set_result(kSuccess);
      if (select_pressed()) view.set_result(kSuccess);
      break;
    case kPrepared:
      if (select_pressed()) view.set_busy(1);  // the card is read again
      break;
    case kError:
      if (select_pressed()) view.set_result(kFailure);
      break;
    case kDeleted: {
      view.set_timer(view.timer() - 1);
      // Sampled before the trigger is cleared, so that the sound plays for a press and not when
      // the timer runs out. Both ways then request a rescan through the busy word.
      const bool pressed = global_byte(memory, select) != 0;
      if (view.timer() >= 0 && !pressed) break;
      set_global_byte(memory, select, 0);
      if (pressed) screen.sfx(kSoundAccept);
      screen.engine(kSetDone);
      view.set_busy(1);
      break;
    }
    case kNameTaken:
      if (select_pressed()) view.set_display_state(kNameEntry);
      break;
    default:  // card full, nothing to load, and states the screen does not have
      break;
  }
  finish();
}

// Chooses the state that follows a scan. Loading lists its own file type and either browses or
// reports nothing to load. Saving scans with type 0, checks the space, then tries in turn a save
// over the loaded file, a pending park save and plain browsing.
void MmuScreens::card_ready_pass(std::uint32_t screen_object) {
  auto& memory = screen.memory;
  auto& services = screen.services;
  const RuntimeMmuScreenView view(memory, screen_object);
  const std::uint32_t type = view.file_type();
  if (view.saving() == 0) {
    card_call(kScanSaveFiles, screen_object, {type});
    rebuild_list(screen_object);
    view.set_display_state(card_value(kCountOfType, screen_object, {type}) != 0 ? kBrowse : kNothingToLoad);
    return;
  }
  if (view.saving() != 1) services.assert_failed(kAssertNotLoading);

  card_call(kScanSaveFiles, screen_object, {0});
  rebuild_list(screen_object);
  const auto free = static_cast<std::int32_t>(card_value(kFreeBlocks, screen_object));
  const auto needed = static_cast<std::int32_t>(screen.engine_value(kBlocksNeeded, {type, 1}));
  // Too few blocks stop the save only when the file count is 0. With 2 free and 3 needed, an empty
  // card gives the card-full state, while a card with one file goes on.
  if (free < needed && card_value(kFileCount, screen_object) == 0) {
    view.set_display_state(kCardFull);
    return;
  }

  // A save after a load from the card goes over the loaded file.
  std::uint32_t loaded_name = 0, loaded_flag = 0;
  if (type == kCareerType && global_byte(memory, kCareerLoaded) != 0) {
    loaded_name = kCareerFileName;
    loaded_flag = kCareerLoaded;
  } else if (type == kParkType && global_byte(memory, kParkLoaded) != 0 && global_word(memory, kParkSaveMode) == 1) {
    loaded_name = kParkFileName;
    loaded_flag = kParkLoaded;
  }
  if (loaded_flag != 0) {
    if (global_byte(memory, loaded_name) == 0) services.assert_failed(kAssertNoName);
    const std::uint32_t index = card_value(kFindFile, screen_object, {loaded_name});
    if (index == kNotFound) {
      // The loaded file is not on this card. Dropping the flag makes later passes treat the save
      // as one without a loaded file.
      set_global_byte(memory, loaded_flag, 0);
      view.set_display_state(kBrowse);
      return;
    }
    // The saving state reads the file id from the highlight and the name from the entry, so both
    // must be set before that state is chosen. No question is asked on this path.
    screen.menus->list_highlight(view.file_list(), index);
    const std::uint32_t name = card_value(kDisplayName, screen_object, {index});
    screen.menus->name_entry_set_name(view.name_entry(), name);
    screen.write_string(kSavingName, text(name, kNameLimit));
    view.set_display_state(kSaving);
    view.set_counter(kAnnounceFrames);
    return;
  }

  view.set_display_state(kBrowse);
  if (global_word(memory, kPendingParkSave) != 0) {
    // Must run before the entry is set, as the entry is given the same guest text that this
    // routine works on.
    screen.engine(kDotsToSpaces, {kParkName});
    screen.menus->name_entry_set_name(view.name_entry(), kParkName);
    view.set_display_state(kNameEntry);
  }
}

// Polls the box with this frame's menu direction and then updates it. Answer 0 leaves the caller
// in its question state, so the poll repeats on the next frame.
std::uint32_t MmuScreens::confirmation_poll(std::uint32_t screen_object) {
  const RuntimeMmuScreenView view(screen.memory, screen_object);
  set_word_at(screen.memory, view.banner() + kHidden, 1);
  const std::uint32_t box = view.confirm_box();
  const std::uint32_t answer = screen.engine_value(kConfirmPoll, {box, pad_edge(), 0xFFFFFFFFu});
  screen.engine(kConfirmUpdate, {box});
  return answer;
}

std::string MmuScreens::highlighted_name(std::uint32_t screen_object) {
  const RuntimeMmuScreenView view(screen.memory, screen_object);
  const std::uint32_t list = view.file_list();
  const std::uint32_t chosen = list != 0 ? screen.menus->list_highlighted_id(list) : kNotFound;
  return text(card_value(kDisplayName, screen_object, {chosen}), kNameLimit);
}

std::string MmuScreens::fitted_name(std::uint32_t screen_object, const std::string& name) {
  constexpr std::int32_t kNameWidth = 400;
  // Starts as the plain name, so a formatter that throws leaves it usable. The cut to 400 pixels
  // follows in either case and works on this string in place.
  std::string fitted = name;
  try {
    fitted = retail_format(name, {}, {});
  } catch (const std::out_of_range&) {
    // A name from the card that asks for arguments is shown as it is.
  }
  screen.fonts->ellipsize_text(RuntimeMmuScreenView(screen.memory, screen_object).font(), fitted, kNameWidth);
  return fitted;
}

}  // namespace plankrun::runtime::frontend
