// The memory-card screen's file list: one row per save file of the card (and
// on a save screen with room, a row for a new save), the browse state's
// banner, and browsing, which turns the select and delete buttons into the
// next display state.
#include <cstdint>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/memory_card/mmu_screen_words.h"
#include "runtime/frontend/memory_card/mmu_screens.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/guest/mmu_screen_view.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_word_at;
using guest::RuntimeMmuScreenView;
using namespace mmu_words;

// The list and its rows.
constexpr std::uint32_t kListSize = 848;
// The height is not among these values because it depends on the display and on the prompts
// window; rebuild_list works it out.
constexpr std::int32_t kListX = 16, kListY = 57, kListWidth = 496;
constexpr std::int32_t kShortWithPrompts = 4, kShortWithoutPrompts = 18;
constexpr std::uint32_t kRowSize = 256;
constexpr std::int32_t kRowColumns = 3;
// Names are cut to this width before they go into a row, which keeps it 10 below the description's
// place at 286.
constexpr std::int32_t kNameWidth = 276;
constexpr std::int32_t kDescriptionColumn = 1, kDescriptionX = 286;
constexpr std::uint32_t kRowNameLimit = 128;
// Must stay equal to the address of the same name in mmu_screen.cpp: describe_file writes the
// description there and the rows are given it from here.
constexpr std::uint32_t kDescriptionOut = 0x7FF01180;
// Offsets for local(). A row name has 0x80 bytes before the new-save line begins, which matches
// the name limit of 128, and that line has 0x40 bytes before the default name.
constexpr std::uint32_t kNameOffset = 0x40, kNewSaveOffset = 0xC0, kDefaultNameOffset = 0x100;

constexpr std::uint32_t kDisplayHeight = 0x527D54;
// This address is the format text itself, while the words below hold addresses and are read
// through table_text.
constexpr std::uint32_t kNewSaveFormat = 0x53549C;
constexpr std::uint32_t kNewSaveWord = 0x52E9BC;
constexpr std::uint32_t kSaveBannerWord = 0x52E9E4, kLoadBannerWord = 0x52E9E8;

// Default names for a new save by file type: the text, then a letter.
constexpr std::uint32_t kDefaultNames[] = {0x53551C, 0x535514, 0x53550C};
// One try per letter from A to Z.
constexpr std::uint32_t kLetters = 26;

// List and row slots.
constexpr std::uint32_t kListLayout = 2, kListDraw = 3, kListFollow = 4, kListNavigate = 5, kListAdd = 6;
constexpr std::uint32_t kSlotDelete = 0, kRowSetColumn = 9;

// The Delete key.
constexpr std::uint32_t kDeleteKey = 0xD3;

// Retail routines.
constexpr std::uint32_t kNameTakenCall = 0x474380;  // Mmu_NameTaken
constexpr std::uint32_t kFirstKeyDown = 0x4E41D0;   // PCInput_FirstKeyDown
constexpr std::uint32_t kConfirmHighlight = 0x4262A0;  // ConfirmBox_Highlight

constexpr std::uint32_t kAssertSaving = 0x5354F0;


std::int32_t signed_word(std::uint32_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

// Deletes the old rows and list, then builds a fresh list from the card. Row ids are the point to
// keep: a file's row carries its index on the card, and the new-save row carries the file count.
// Browsing relies on both to tell what is highlighted.
void MmuScreens::rebuild_list(std::uint32_t screen_object) {
  auto& memory = screen.memory;
  auto& menus = *screen.menus;
  const RuntimeMmuScreenView view(memory, screen_object);
  for (std::uint32_t i = 0; i < guest::mmu_screen::kRowCount; ++i) {
    if (const std::uint32_t row = view.row(i); row != 0) {
      menus.vcall_item("virtual_delete", row, kSlotDelete, {1});
      // The slot is cleared at once because the new list may have fewer rows; a stale address
      // would be deleted a second time by the next rebuild or by screen_destroy.
      view.set_row(i, 0);
    }
  }
  if (const std::uint32_t old = view.file_list(); old != 0) menus.vcall_list("virtual_delete", old, kSlotDelete, {1});

  // Half the display height less a margin that depends on the prompts. A display height of 480
  // gives 240 - 4 = 236 with the prompts window and 240 - 18 = 222 without it.
  const std::int32_t height = signed_word(global_word(memory, kDisplayHeight)) / 2 -
                              (view.prompts() != 0 ? kShortWithPrompts : kShortWithoutPrompts);
  std::uint32_t list = screen.operator_new(kListSize);
  if (list != 0) list = menus.scroll_construct(list, kListX, kListY, kListWidth, height, 0, 4, 2, 0);
  // Stored even when it is 0, so the deleted list's address does not stay in the record.
  view.set_file_list(list);
  // A failed allocation of the list or of one item just leaves that item out, and the loop goes on
  // with the next.
  const auto add = [&](std::uint32_t item) {
    if (list != 0 && item != 0) menus.vcall_list("list_v6", list, kListAdd, {item});
  };

  const std::uint32_t own = view.rows_a();
  const std::uint32_t count = card_value(kFileCount, screen_object);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Has to come before the row's column is set, since it fills the description text that column
    // is given. The next pass overwrites the same place.
    describe_file(screen_object, i);
    std::string name = text(card_value(kDisplayName, screen_object, {i}), kRowNameLimit);
    // The width is measured in the own-type font for every row. That also fits rows of other
    // types, whose font fields are copied from this one and given the same scale.
    screen.fonts->ellipsize_text(own + menu_properties::kFont, name, kNameWidth);
    const std::uint32_t name_text = local(kNameOffset, name);
    const std::uint32_t type = card_value(kFileType, screen_object, {i});
    std::uint32_t row = screen.operator_new(kRowSize);
    if (row != 0) {
      // The file's type picks the look: files of the screen's own type use the first properties
      // block and all others the second, with its own colours. The index i becomes the row's id.
      row = menus.row_construct(row, i, name_text, type == view.file_type() ? own : view.rows_b(), kRowColumns, 0, 0);
    }
    view.set_row(i, row);
    if (row != 0) {
      menus.vcall_item("row_set_column", row, kRowSetColumn,
                       {kDescriptionOut, static_cast<std::uint32_t>(kDescriptionColumn), kDescriptionX, 0});
    }
    add(row);
  }

  if (view.saving() == 1) {
    const std::uint32_t free = card_value(kFreeBlocks, screen_object);
    const std::uint32_t needed = screen.engine_value(kBlocksNeeded, {view.file_type(), 1});
    // Equality counts as room: 8 blocks needed with 8 free adds the row, 9 needed with 8 free does
    // not.
    if (signed_word(needed) <= signed_word(free)) {
      const std::string line = retail_format(text(kNewSaveFormat), {text(table_text(kNewSaveWord))}, {});
      const std::uint32_t line_text = local(kNewSaveOffset, line);
      std::uint32_t item = screen.operator_new(menu_item::kTextItemSize);
      // The id is one past the last file, so with 3 files holding ids 0 to 2 this row gets 3.
      // browse() recognises it by comparing the highlighted id with the file count.
      if (item != 0) item = menus.text_construct(item, count, line_text, own);
      view.set_row(count, item);
      add(item);
      // The layout runs once, after the last item is in; the return keeps the call below from
      // running it again.
      if (list != 0) menus.vcall_list("list_v2", list, kListLayout);
      return;
    }
  }
  // Reached on a load screen or when there is no room for a new save. A list without files is left
  // without a layout call.
  if (count > 0 && list != 0) menus.vcall_list("list_v2", list, kListLayout);
}

// Called by display() after it has hidden these elements, so the order there matters: hiding them
// later in the frame would undo this. The list is drawn directly here, while the texts are only
// made visible for the window's own drawing.
void MmuScreens::show_banner(std::uint32_t screen_object) {
  auto& memory = screen.memory;
  const RuntimeMmuScreenView view(memory, screen_object);
  if (const std::uint32_t list = view.file_list(); list != 0) screen.menus->vcall_list("list_v3", list, kListDraw);
  const std::uint32_t banner = view.banner();
  set_word_at(memory, banner + kHidden, 0);
  // The numbers in the two blocks lines are not set here; display() fills them at the end of the
  // same frame.
  if (view.saving() != 0) {
    set_word_at(memory, view.needed_line() + kHidden, 0);
    set_word_at(memory, view.free_line() + kHidden, 0);
    if (const std::uint32_t hint = view.delete_hint(); hint != 0) set_word_at(memory, hint + kHidden, 0);
    screen.windows->text_set_string(banner, table_text(kSaveBannerWord));
  } else {
    screen.windows->text_set_string(banner, table_text(kLoadBannerWord));
  }
}

// Handles one frame of input: the list is moved first, so select and delete act on the row
// highlighted after the move. Results are handed on through the display state, the name entry and
// the counter, which display() picks up.
void MmuScreens::browse(std::uint32_t screen_object) {
  auto& memory = screen.memory;
  auto& menus = *screen.menus;
  const RuntimeMmuScreenView view(memory, screen_object);
  const std::uint32_t list = view.file_list();
  const std::uint32_t direction = pad_edge();
  if (list != 0) {
    menus.vcall_list("list_v5", list, kListNavigate, {direction});
    menus.vcall_list("list_v4", list, kListFollow);
  }
  const std::uint32_t key = screen.engine_value(kFirstKeyDown, {0});
  // The sound follows the direction alone; whether the highlight really moved is not checked.
  if (direction == 2 || direction == 3) screen.sfx(kSoundMove);

  const std::uint32_t pad = global_word(memory, kCurrentPlayer);
  const std::uint32_t select = select_trigger(pad);
  // The triggers lie in one record per pad, so the current player's number times the record size
  // finds the right one.
  const std::uint32_t remove = kDeleteTrigger + kPadRecordSize * pad;
  // Without a list the result is 0xFFFFFFFF, which cannot be mistaken for the new-save row's id.
  const auto highlighted = [&] { return list != 0 ? menus.list_highlighted_id(list) : 0xFFFFFFFFu; };
  const auto highlighted_type = [&](std::uint32_t index) { return card_value(kFileType, screen_object, {index}); };

  const std::uint32_t saving = view.saving();
  if (saving != 0) {
    // The flag must be 0 or 1 here; any other value asserts and leaves before a button is read.
    if (saving != 1) {
      screen.services.assert_failed(kAssertSaving);
      return;
    }
    if (global_byte(memory, select) != 0) {
      // The trigger byte is cleared as it is used, so one press acts once and is not seen again
      // next frame.
      set_global_byte(memory, select, 0);
      const std::uint32_t chosen = highlighted();
      const std::uint32_t count = card_value(kFileCount, screen_object);
      if (chosen == count) {
        // The new-save row: the first default name the card does not have.
        view.set_display_state(kNameEntry);
        const std::uint32_t type = view.file_type();
        // A type outside 1 to 3 gives an empty stem, and the default name is then just the letter.
        const std::string stem =
            retail_format(type >= 1 && type <= 3 ? text(kDefaultNames[type - 1]) : std::string(), {}, {});
        // Bounds the search to 26 steps so the name never goes past Z.
        BoundedLoop letters("MmuScreen_Browse", "the search for a free default name", kLetters);
        std::uint32_t name = 0;
        for (std::uint32_t c = 0;; ++c) {
          letters.step();
          name = local(kDefaultNameOffset, stem + static_cast<char>('A' + c));
          // The check needs the candidate in guest memory, so each try overwrites the last one in
          // scratch and the free name is left there. If the names ending in A and B are taken, the
          // third pass stops at C.
          if (card_value(kNameTakenCall, screen_object, {name}) == 0) break;
        }
        menus.name_entry_set_name(view.name_entry(), name);
        screen.sfx(kSoundAccept);
      } else if (highlighted_type(chosen) == view.file_type()) {
        // The highlight goes back to 0 before the question opens, so an answer left from an
        // earlier question does not carry over.
        screen.engine(kConfirmHighlight, {view.confirm_box(), 0});
        view.set_display_state(kOverwriteQuestion);
        // An overwrite keeps the chosen file's name, so the name entry is given it now, without
        // the player typing.
        menus.name_entry_set_name(view.name_entry(), card_value(kDisplayName, screen_object, {chosen}));
        screen.sfx(kSoundAccept);
      } else {
        screen.sfx(kSoundRefused);
      }
    }
    // Tested after select in the same frame, so if both are pressed on a file row the delete
    // question is the state that remains. The keyboard's Delete key does the same as the pad
    // button.
    if (key == kDeleteKey || global_byte(memory, remove) != 0) {
      set_global_byte(memory, remove, 0);
      // The new-save row has no file behind it and is refused. The file's type is not compared
      // here, so a file of another type can be picked for deletion, unlike for overwriting.
      if (highlighted() == card_value(kFileCount, screen_object)) {
        screen.sfx(kSoundRefused);
      } else {
        screen.sfx(kSoundAccept);
        screen.engine(kConfirmHighlight, {view.confirm_box(), 0});
        view.set_display_state(kDeleteQuestion);
      }
    }
    return;
  }

  // From here on the screen is a load screen, where select is the one button handled.
  if (global_byte(memory, select) == 0) return;
  screen.sfx(kSoundAccept);
  set_global_byte(memory, select, 0);
  if (highlighted_type(highlighted()) == view.file_type()) {
    view.set_display_state(kLoading);
    // Starts the count that display() lowers by one on each frame of the loading message.
    view.set_counter(kAnnounceFrames);
  }
}

}  // namespace plankrun::runtime::frontend
