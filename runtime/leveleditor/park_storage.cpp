// Park save and load in the editor: the menu states that save the edited
// park through the in-game memory-card screen, load a park file or a
// built-in park chosen in a park menu (and ask the editor's update to rebuild
// the park in the loaded size and theme), or delete a park file.

#include <cstdint>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/level_editor.h"
#include "runtime/leveleditor/menu_layout.h"
#include "runtime/leveleditor/park_menu_layout.h"

namespace plankrun::runtime::leveleditor {

namespace {

namespace views = core::views;
using namespace menu_layout;
using namespace park_storage;

std::uint32_t word(const LevelEditor& kit, std::uint32_t address) { return views::word_at(kit.memory, address); }
void set_word(LevelEditor& kit, std::uint32_t address, std::uint32_t value) {
  views::set_word_at(kit.memory, address, value);
}
void set_state(LevelEditor& kit, std::uint32_t e, std::uint32_t state) {
  set_word(kit, e + layout::kMenuState, state);
}

// The block of that field freed, and the field cleared.
void free_field(LevelEditor& kit, std::uint32_t e, std::uint32_t field) {
  if (const std::uint32_t block = word(kit, e + field); block != 0) kit.free_block(block);
  set_word(kit, e + field, 0);
}

bool pad_absent(const LevelEditor& kit, std::uint32_t e) {
  return word(kit, e + layout::kEditorMode) == kModeNoPad;
}

// A park menu of that mode over the load buffer, 0 when its object was not
// to be had.
std::uint32_t open_park_menu(LevelEditor& kit, std::uint32_t e, std::uint32_t mode) {
  const std::uint32_t object = kit.operator_new(park_menu::kRecordBytes);
  const std::uint32_t menu =
      object == 0 ? 0 : kit.engine_value(park_menu::kConstruct, {object, mode, word(kit, e + layout::kParkLoadBlock), 0, 0});
  set_word(kit, e + layout::kParkMenu, menu);
  return menu;
}

std::uint32_t park_menu_step(LevelEditor& kit, std::uint32_t e) {
  if (pad_absent(kit, e)) return park_menu::kBackedOut;
  return kit.engine_value(park_menu::kProcess, {word(kit, e + layout::kParkMenu)});
}

void close_park_menu(LevelEditor& kit, std::uint32_t e) {
  if (const std::uint32_t menu = word(kit, e + layout::kParkMenu); menu != 0) {
    kit.virtual_call(menu, park_menu::kSlotDelete, {1});
  }
  set_word(kit, e + layout::kParkMenu, 0);
}

// The park generation's parse of the load buffer; its result words start as
// the size and theme in force, so a buffer it refuses rebuilds the park as it
// stands.
void apply_loaded_park(LevelEditor& kit, std::uint32_t e) {
  set_word(kit, e + kLoadedSize, word(kit, layout::kParkSize));
  set_word(kit, e + kLoadedTheme, word(kit, layout::kParkTheme));
  kit.engine_fill(routines::kParseBuffer, {word(kit, e + layout::kParkLoadBlock), e + kLoadedSize}, {},
                  e + kLoadedSize, 8);
  set_word(kit, e + layout::kThemeRequest, word(kit, e + kLoadedTheme));
  set_word(kit, e + layout::kSizeRequest, word(kit, e + kLoadedSize));
  views::set_byte_at(kit.memory, e + layout::kRebuildFlag, 1);
}

void reset_high_scores(LevelEditor& kit) {
  for (std::uint32_t i = 0; i < kHighScoreEntries; ++i) {
    const std::uint32_t entry = kHighScores + kHighScoreBytes * i;
    for (std::uint32_t k = 0; k < 3; ++k) views::set_byte_at(kit.memory, entry + k, 'A');
    views::set_byte_at(kit.memory, entry + 3, 0);
    set_word(kit, entry + 4, 0);
  }
}

void save_step(LevelEditor& kit, std::uint32_t e) {
  if (views::byte_at(kit.memory, e + layout::kSaveRequest) == 1) {
    views::set_byte_at(kit.memory, e + layout::kSaveRequest, 0);
    reset_high_scores(kit);
    const std::uint32_t out = e + layout::kParkSaveBlock;
    const std::uint32_t size = kit.engine_out(routines::kSerializeBuffer, {out}, out, true);
    kit.engine(kSetupParkSave, {word(kit, out), size, 1, 0});
  }
  if (pad_absent(kit, e)) {
    set_state(kit, e, kMainMenu);
    free_field(kit, e, layout::kParkSaveBlock);
    kit.engine(kFinalizeScreen, {kScreenBackedOut});
    return;
  }
  const std::uint32_t screen = kit.engine_value(kUpdateScreen);
  if (screen == kScreenSaved) {
    kit.engine_fill(kCopyParkName, {kSavedName}, {}, kSavedName, kSavedNameBytes);
    kit.engine(routines::kSetParkName, {kSavedName, 0}, kit.memory.cstring(kSavedName, kNameTextLimit));
    const bool quitting = word(kit, e + kPreviousMenuState) == kQuitQuestion;
    set_state(kit, e, quitting ? kLeaveState : kNoMenu);
    free_field(kit, e, layout::kParkSaveBlock);
    kit.engine(kFinalizeScreen, {kScreenSaved});
  } else if (screen == kScreenBackedOut) {
    set_state(kit, e, kMainMenu);
    free_field(kit, e, layout::kParkSaveBlock);
    kit.engine(kFinalizeScreen, {kScreenBackedOut});
  }
}

// States 3, 4 and 11: a park menu over a new load buffer, stepped until it
// reports; a load is parsed, a delete is not.
void park_menu_state(LevelEditor& kit, std::uint32_t e, std::uint32_t state) {
  if (word(kit, e + layout::kParkMenu) == 0) {
    const bool built_in = state == kLoadBuiltInState;
    const std::uint32_t bytes = built_in ? kBuiltInBufferBytes : kFileBufferBytes;
    const std::uint32_t buffer = kit.alloc(bytes, 0, 1, 0);
    if (buffer == 0) {
      throw RetailFailure("the retail heap has no room for a " + std::to_string(bytes) +
                          "-byte park buffer in LevelEditor__RunMenus");
    }
    set_word(kit, e + layout::kParkLoadBlock, buffer);
    const std::uint32_t menu = open_park_menu(kit, e, built_in ? 0 : 1);
    if (menu == 0) {
      // The next frame tries again with a buffer of its own.
      free_field(kit, e, layout::kParkLoadBlock);
    } else if (state == kDeleteFileState) {
      kit.engine(park_menu::kSetMode, {menu, park_menu::kStepPickDelete});
    }
    return;
  }
  const std::uint32_t result = park_menu_step(kit, e);
  if (result == park_menu::kDone) {
    if (state != kDeleteFileState) apply_loaded_park(kit, e);
    set_state(kit, e, kNoMenu);
  } else if (result == park_menu::kBackedOut) {
    set_state(kit, e, kMainMenu);
  } else {
    return;
  }
  free_field(kit, e, layout::kParkLoadBlock);
  close_park_menu(kit, e);
  if (state == kLoadBuiltInState) set_word(kit, e + kPreviousMenuState, kLoadBuiltInState);
}

}  // namespace

void LevelEditor::park_storage_step(std::uint32_t e) {
  const std::uint32_t state = views::word_at(memory, e + layout::kMenuState);
  if (state != kSaveState && state != kLoadFileState && state != kDeleteFileState && state != kLoadBuiltInState) return;
  // The panel hides behind the card screen and the park menu.
  engine(routines::kUiLayout, {views::word_at(memory, e + layout::kPanel), kLayoutMessage});
  if (state == kSaveState) {
    save_step(*this, e);
  } else {
    park_menu_state(*this, e, state);
  }
}

}  // namespace plankrun::runtime::leveleditor
