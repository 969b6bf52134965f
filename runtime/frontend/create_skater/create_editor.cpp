// The create-a-skater editor: entered from the front end with the page to
// start on, it loads what the pages need, runs its own frame loop over the
// personal, appearance, stat and trick pages and the turning preview, then
// frees it all and settles the custom skater's record: a never-finished
// slot left backward is reset, a slot left forward is marked finished (its
// appearance saved into the career image the first time).
#include <cstdint>
#include <optional>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/create_editor_layout.h"
#include "runtime/frontend/create_skater/create_page_layout.h"
#include "runtime/frontend/create_skater/create_screens.h"
#include "runtime/frontend/create_skater/preview_scene_words.h"
#include "runtime/frontend/create_skater/skater_screen_run.h"
#include "runtime/frontend/framework/select_screen.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::sbyte_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace createeditor;

// The first three routines run in this order both before the screen is built and after it is
// destroyed; kLeakCheck joins them only on the way out.
constexpr std::uint32_t kFreeMaterials = 0x4B2390, kClearLookup = 0x48A420, kOptionsNothing = 0x489490;
constexpr std::uint32_t kLeakCheck = 0x46F480;
constexpr std::uint32_t kTricksManager = 0x4BB4F0, kTrickConfigInit = 0x4170D0, kSaveAppearance = 0x4171E0;
constexpr std::uint32_t kSkaterConstruct = 0x41FF50, kLoadColours = 0x422690, kSaveColours = 0x422640;
constexpr std::uint32_t kPreName = 0x527978;
constexpr std::uint32_t kFontFiles[6] = {0x526ACC, 0x52544C, 0x52796C, 0x527960, 0x527950, 0x527940};
constexpr std::int32_t kFullScale = 4096;
constexpr std::uint32_t kTitleName = 0x527850, kBackgroundName = 0x525464, kPromptText = 0x5252F0;
constexpr std::uint32_t kTextureSetsFront = 0x561CB4;
constexpr std::uint32_t kLogLeft = 0x527904;
constexpr std::uint32_t kAssertSetsInUse = 0x5279A4, kAssertNoFrontSets = 0x527984, kAssertNoScreen = 0x527920;
constexpr std::uint32_t kPersonalSize = 940, kStatPageSize = 1584, kTrickMenuSize = 8536, kSkaterSize = 796,
                        kAppearanceSize = 616, kSpriteSize = 44, kTextSize = 48, kManagerSize = 5132;
// Unrelated bases: kInUse is a byte offset in the custom skater's record, kSkaterWord4 a word
// offset in the skater object.
constexpr std::uint32_t kInUse = 38, kSkaterWord4 = 4;
constexpr std::int32_t kPromptY = 224;
constexpr std::uint32_t kFreshPoints = 5;
constexpr std::uint64_t kNameLimit = 64;

struct Prompt {
  std::uint32_t key;
  std::int32_t x;
};
// Row i fills the word at kPrompts + 4 * i, so the sixth lands at 840 + 20 = 860, right below
// kSkater at 864. A seventh row would overwrite the skater pointer unless the layout moves too.
constexpr Prompt kPromptRows[kPromptCount] = {{0x52541C, 200}, {0x5258D8, 103}, {0x527840, -204},
                                              {0x527830, 308}, {0x52540C, 420}, {0x525400, 33}};

// The frame-loop result that editor_run takes as leaving backward; any other value counts as
// leaving forward.
constexpr std::uint32_t kBackedOut = 2;

// Carries a signed value into an unsigned argument word; -1 becomes 0xFFFFFFFF.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// The arguments value is an address: the word stored there is the starting page. The single-page
// flag does not travel with the call but is read from its global, so it must be set beforehand.
std::uint32_t CreateScreens::editor_screen_call(std::uint32_t arguments, std::uint32_t result) {
  auto& memory = screen.memory;
  return SelectScreen(screen).screen_call(result,
                                          editor_run(word_at(memory, arguments), global_word(memory, kSinglePageWord)));
}

// Runs in mirrored halves around the frame loop: select the skater, borrow the texture sets, load
// fonts and build the screen, then destroy, unload and clear. Only afterwards is the record
// settled, because editor_destroy still saves colours for the current custom slot. Returns
// 0xFFFFFFFF when backed out, which includes a screen that could not be allocated, and 0
// otherwise.
std::uint32_t CreateScreens::editor_run(std::uint32_t first_page, std::uint32_t single_page) {
  auto& memory = screen.memory;
  const std::uint32_t edited = global_word(memory, kEditedSlot);
  skaters->set_active_slot(edited);
  skaters->select_character(edited, skaters->map_enabled_index(skaters->current_custom_slot()));
  // The table must be empty on entry and the front end's sets present. The run then points the
  // table at those sets and zeroes it at the end, which is what lets the next entry pass this
  // check.
  if (global_word(memory, createpage::kTextureSetTable) != 0) screen.services.assert_failed(kAssertSetsInUse);
  if (global_word(memory, kTextureSetsFront) == 0) screen.services.assert_failed(kAssertNoFrontSets);
  set_global_word(memory, createpage::kTextureSetTable, global_word(memory, kTextureSetsFront));
  for (const std::uint32_t routine : {kFreeMaterials, kClearLookup, kOptionsNothing}) screen.engine(routine);
  SelectScreen select(screen);
  // Opens a bracket that pre_unload closes under the same name, so the fonts and the whole screen
  // are loaded inside it.
  select.pre_load(kPreName);
  for (const std::uint32_t name : kFontFiles) screen.font_load(name);

  std::uint32_t object = screen.operator_new(kScreenSize);
  if (object != 0) {
    object = editor_construct(object, first_page, single_page);
  } else {
    screen.services.assert_failed(kAssertNoScreen);
  }
  select.pre_unload(kPreName);
  // The returned value is the sky state to hand back to restore_sky once the screen is gone;
  // dropping it would leave nothing to restore from.
  const std::uint32_t sky = select.clear_sky();
  skaterrun::settle(screen);

  // Without its screen there is nothing to edit: the run leaves as backed
  // out, through the backed-out exit steps.
  int finish = static_cast<int>(kBackedOut);
  if (object != 0) {
    // The loop gets three callbacks on the same object: the first polls the pages and returns the
    // answer that can end the run, the second updates, the third draws at offset 0, 0.
    finish = screen.frame_loop([this, object]() { return static_cast<int>(editor_update(object)); },
                               [this, object]() { editor_update_frame(object); },
                               [this, object]() { editor_draw(object, 0, 0); });
  }

  screen.engine(kResetSpool);
  if (object != 0) {
    editor_destroy(object);
    screen.operator_delete(object);
  }
  select.restore_sky(sky);
  for (const std::uint32_t name : kFontFiles) screen.font_unload(name);
  for (const std::uint32_t routine : {kFreeMaterials, kClearLookup, kOptionsNothing, kLeakCheck}) {
    screen.engine(routine);
  }
  set_global_word(memory, createpage::kTextureSetTable, 0);

  // A single-page visit leaves the record's finished and new-skater marks untouched, whichever way
  // it ends.
  if (single_page == 0) {
    const std::int32_t custom_slot = skaters->current_custom_slot();
    const std::uint32_t record = createpage::custom_of(custom_slot);
    // Read before either branch writes the record, since the forward branch sets this same byte
    // and still needs the earlier value to know whether this is the first finish.
    const bool finished_before = byte_at(memory, record + kInUse) != 0;
    // Three outcomes follow. Backing out of an unfinished slot resets it, going forward marks it
    // finished, and backing out of a finished slot matches neither branch, so edits already made
    // to it stay.
    if (finish == static_cast<int>(kBackedOut) && !finished_before) {
      // A slot never finished goes back to a fresh skater's points and tricks.
      set_byte_at(memory, record + createpage::custom::kNewSkater, 1);
      for (std::uint32_t i = 0; i < createpage::kStats; ++i) {
        set_word_at(memory, record + createpage::custom::kPlacedPoints + 4 * i, 0);
      }
      set_byte_at(memory, record + createpage::custom::kFreePoints, kFreshPoints);
      // The tricks manager is temporary: it is built only to be passed to the trick set-up and is
      // deleted straight after. If the allocation fails, the set-up still runs with 0 in its place
      // and the delete is skipped.
      std::uint32_t manager = screen.operator_new(kManagerSize);
      if (manager != 0) manager = screen.engine_value(kTricksManager, {manager});
      screen.engine(kTrickConfigInit, {word(skaters->current_character()), manager});
      if (manager != 0) screen.menus->vcall_item("virtual_delete", manager, 0, {1});
      skaters->select_character_checked(0, edited);
    } else if (finish != static_cast<int>(kBackedOut)) {
      if (!finished_before) screen.engine(kSaveAppearance, {word(custom_slot)});
      set_byte_at(memory, record + createpage::custom::kNewSkater, 0);
      set_byte_at(memory, record + kInUse, 1);
    }
  }
  screen.services.note("printf_log", {kLogLeft}, {});
  return finish == static_cast<int>(kBackedOut) ? 0xFFFFFFFFu : 0u;
}

// Builds the screen in dependency order and returns the same object address. Each child is
// allocated, constructed if the allocation succeeded, stored in its field and added to the window.
// A failed allocation leaves 0 in the field, which is why the frame methods test each field before
// using it.
std::uint32_t CreateScreens::editor_construct(std::uint32_t object, std::uint32_t first_page,
                                              std::uint32_t single_page) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(object, 0, 0, -1, -1);
  screen.font_construct(object + kNameFont);
  screen.font_construct(object + kPromptFont);
  // Written after window_construct so that the editor's own table is the one left in the object's
  // first word.
  set_word_at(memory, object, kVtable);
  screen.engine(kResetSpool);
  set_word_at(memory, object + kAnimation,
              screen.engine_value(previewscene::kLoadAnimation, {previewscene::kAnimationName, 0},
                                  memory.cstring(previewscene::kAnimationName, kNameLimit)));

  std::uint32_t personal = screen.operator_new(kPersonalSize);
  if (personal != 0) personal = personal_construct(personal, 0, 0);
  set_word_at(memory, object + kPersonalPage, personal);
  windows.window_add(object, personal);

  std::uint32_t stats = screen.operator_new(kStatPageSize);
  if (stats != 0) stats = stat_page_construct(stats, 0, 0);
  set_word_at(memory, object + kStatPage, stats);
  windows.window_add(object, stats);

  std::uint32_t tricks = screen.operator_new(kTrickMenuSize);
  if (tricks != 0) tricks = screen.engine_value(kTrickConstruct, {tricks, 0, 0});
  set_word_at(memory, object + kTrickMenu, tricks);
  windows.window_add(object, tricks);

  const std::int32_t slot = skaters->current_custom_slot();
  // The slot's definition is loaded before the skater for that slot is constructed and its colours
  // are read in.
  load_custom_definition(word(slot));

  std::uint32_t skater = screen.operator_new(kSkaterSize);
  if (skater != 0) skater = screen.engine_value(kSkaterConstruct, {skater, word(slot), 0, 0});
  set_word_at(memory, object + kSkater, skater);
  if (skater != 0) set_word_at(memory, skater + kSkaterWord4, 1);
  screen.engine(kLoadColours, {skater, word(slot)});

  // Built later than the other three pages because its constructor takes the skater, which has to
  // exist first.
  std::uint32_t appearance = screen.operator_new(kAppearanceSize);
  if (appearance != 0) appearance = screen.engine_value(kAppearanceConstruct, {appearance, skater, 0, 0});
  set_word_at(memory, object + kAppearancePage, appearance);
  windows.window_add(object, appearance);

  std::uint32_t title = screen.operator_new(kSpriteSize);
  // The 32 and -256 here match kTitleHomeX and kTitleStartX in the frame code, which replays the
  // same entrance on each page change; change them together.
  if (title != 0) title = windows.sprite_construct(title, kTitleName, 32, 42, -256, -1, 0, 0);
  set_word_at(memory, object + kTitle, title);
  windows.window_add(object, title);

  screen.init_view(object + kView);
  helpers->light_defaults(object + kLight);
  set_word_at(memory, object + kSinglePage, single_page);
  // Stored directly, not through editor_set_page, so opening on the stat page triggers no stat
  // re-basing and no highlight resets.
  set_word_at(memory, object + kPage, first_page);
  // Needs the animation, skater, appearance page and light fields filled in above, and stores the
  // preview object that the frame and draw methods use.
  editor_setup_scene(object);
  editor_load_fonts(object);

  const std::uint32_t record = createpage::custom_of(slot);
  std::uint32_t name = screen.operator_new(kTextSize);
  if (name != 0) name = windows.text_construct(name, record + createpage::custom::kName, object + kNameFont, 170, 35, -1, -1);
  set_word_at(memory, object + kNameText, name);
  windows.window_add(object, name);

  for (std::uint32_t i = 0; i < kPromptCount; ++i) {
    const std::uint32_t prompt =
        screen.prompt(kPromptRows[i].key, kPromptText, object + kPromptFont, kPromptRows[i].x, kPromptY);
    set_word_at(memory, object + kPrompts + 4 * i, prompt);
    windows.window_add(object, prompt);
  }
  // The background is not added as a child window, so editor_draw draws it and editor_destroy
  // releases it separately.
  set_word_at(memory, object + kBackground, screen.background_sprite(kBackgroundName));
  // Seeding both remembered values from the record means that a change is noticed only once the
  // player makes one. The stat set is read as a signed byte, matching the comparison in
  // editor_change_build.
  set_word_at(memory, object + kBodyApplied, byte_at(memory, record + createpage::custom::kBody));
  set_word_at(memory, object + kStatSetApplied, word(sbyte_at(memory, record + createpage::custom::kStatSet)));
  return object;
}

void CreateScreens::editor_load_fonts(std::uint32_t object) {
  fill_screen_fonts(object, kFullScale, std::nullopt);  // the prompt font keeps the loaded font's scale
}

// Bit 0 of the flags decides whether the memory is freed as well. The address is returned either
// way, and after a free it must not be dereferenced.
std::uint32_t CreateScreens::editor_delete(std::uint32_t object, std::uint32_t flags) {
  editor_destroy(object);
  if ((flags & 1) != 0) screen.operator_delete(object);
  return object;
}

// Tears down the contents but does not free the object itself; editor_run and editor_delete do
// that afterwards.
void CreateScreens::editor_destroy(std::uint32_t object) {
  auto& memory = screen.memory;
  set_word_at(memory, object, kVtable);
  // Takes the addresses of the two fields, not the values in them.
  preview_release_object(object + kAnimation, object + kPreview);
  const std::uint32_t skater = word_at(memory, object + kSkater);
  // Must come before the skater is deleted below, as the colours are saved from it.
  screen.engine(kSaveColours, {skater, word(skaters->current_custom_slot())});
  SelectScreen(screen).release_sprite(word_at(memory, object + kBackground));
  if (skater != 0) screen.menus->vcall_item("virtual_delete", skater, 0, {1});
  screen.font_destroy(object + kPromptFont);
  screen.font_destroy(object + kNameFont);
  screen.windows->window_destroy(object);
}

}  // namespace plankrun::runtime::frontend
