// The player select window: its fonts, its children in their drawing order
// (preview, load window, seven prompts, name line, page dots, header or
// medals, biography, menu), what each window mode shows, the name line and
// the preview refreshed every frame, and the small accessors of the preview,
// the menu and the load window.
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/player_select/player_select.h"
#include "runtime/frontend/player_select/player_select_layout.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace playerselect;

// Font files of the window's three fonts, and its PRE archive.
constexpr std::uint32_t kFont1File = 0x52544C, kFont2File = 0x526ACC, kFont3File = 0x52796C;
// The archive is needed while the window is being built; select_init unloads it before it returns.
constexpr std::uint32_t kArchive = 0x52CF48;
constexpr std::uint32_t kBackgroundPicture = 0x5370EC;
constexpr std::uint32_t kNameLineText = 0x5370F8;
// This address holds the address of the text, so it is read once to get the text and then again to
// get its characters.
constexpr std::uint32_t kLoadEntryName = 0x52E618;  // word: the load entry's name text
constexpr std::uint32_t kPromptText = 0x5252F0;

// Element constructors reached by address.

struct PromptSpec {
  std::uint32_t key;
  // A y of 999 starts a prompt far below the display until select_draw gives it a target.
  std::int32_t x, y;
};
// The position in this table is the number by which select_draw picks a prompt, so the order must
// not change alone. Entries 2 and 4 share one key text and differ in x.
constexpr PromptSpec kPromptSpecs[kPrompts] = {{0x5258D8, 140, 220}, {0x53710C, -41, 999}, {0x527840, -103, 999},
                                               {0x527830, 308, 220}, {0x527840, -261, 999}, {0x52540C, 420, 220},
                                               {0x525400, 50, 220}};
constexpr std::int32_t kShownY = 220;

// Retail assertion texts.
constexpr std::uint32_t kAssertNoBio = 0x537194, kAssertNoMenu = 0x53717C, kAssertNoPreview = 0x537160,
                        kAssertNoDots = 0x537148, kAssertNoName = 0x537138, kAssertNoBackground = 0x525470,
                        kAssertBadMode = 0x5345D8, kAssertNoView = 0x5371AC;

constexpr std::uint32_t kNameWidth = 230;
// Stepping passes over this character, and select_init moves on if it is the one selected at the
// start.
constexpr std::int32_t kSkippedCharacter = 16;
constexpr std::int32_t kSelectionEntries = 21;  // 0..19 and the load entry

// The mode here is the one the screen was entered with, not the window's mode word. Modes 1, 2 and
// 3 have no player header, and in them one player chooses.
bool has_header(std::uint32_t mode) { return mode != 1 && mode != 2 && mode != 3; }
// These modes have two players whatever the count word says; the other modes with a header take
// their number from kPlayerCountWord.
bool two_players(std::uint32_t mode) { return mode == 4 || mode == 5 || mode == 7 || mode == 8 || mode == 9; }

// Gives the address of the field, not the prompt itself, so callers can both store and read
// through it. Prompt 2 is at window + 1220.
std::uint32_t prompt_field(std::uint32_t window, std::uint32_t prompt) { return window + kWindowPrompts + 4 * prompt; }

}  // namespace

// Builds the base window first, then the three fonts inside the block, and writes the virtual
// table after the base so that the window's own one stays. select_init comes last because it fills
// those fonts and adds children to the base.
std::uint32_t PlayerSelect::select_construct(std::uint32_t window, std::uint32_t mode) {
  screen.windows->window_construct(window, 0, 0, -1, -1);
  for (const std::uint32_t font : {kWindowFont1, kWindowFont2, kWindowFont3}) screen.font_construct(window + font);
  set_word_at(screen.memory, window + element::kVtable, kWindowVtable);
  select_init(window, mode);
  return window;
}

// Copies the fields of an already loaded font into one of the window's fonts, then sets alignment
// and colour. The copy has to come first, or it could undo those settings.
void PlayerSelect::select_font(std::uint32_t font, std::uint32_t name) {
  screen.menus->copy_font_fields(font, screen.find_font(name));
  set_word_at(screen.memory, font + kFontAlignX, 0);
  set_word_at(screen.memory, font + kFontAlignY, 3);
  screen.fonts->set_rgb(font, 128, 128, 128);
}

// Fills a freshly constructed window: fonts, availability of custom skaters, starting mode, then
// the children and the first selection. Fonts come first because their addresses are handed to the
// children, and availability comes before the preview may have to step to another character.
void PlayerSelect::select_init(std::uint32_t window, std::uint32_t mode) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  screen.engine(kResetCreateSpool);

  struct FontSpec {
    std::uint32_t field, file, spacing;
  };
  // Only the second font, used for the name line, the header and the menu, gets a spacing of -1,
  // written as 0xFFFFFFFF.
  for (const FontSpec& spec : {FontSpec{kWindowFont1, kFont1File, 0}, FontSpec{kWindowFont2, kFont2File, 0xFFFFFFFF},
                               FontSpec{kWindowFont3, kFont3File, 0}}) {
    const std::uint32_t font = window + spec.field;
    select_font(font, spec.file);
    core::views::set_byte_at(memory, font + kFontByte33, 0);
    set_word_at(memory, font + kFontSpacing, spec.spacing);
    set_word_at(memory, font + kFont16, 0);
    set_word_at(memory, font + kFontScale, kHalfScale);
  }

  for (std::int32_t c = 0; c < kCharacters; ++c) {
    if (!is_custom(c)) continue;
    const std::int32_t slot = skaters->custom_index(c);
    // The byte is widened as signed: 1 gives 1, and 0xFF gives 0xFFFFFFFF. Both are nonzero and
    // count as available; only 0 makes the skater unavailable.
    const auto in_use = static_cast<std::int8_t>(
        core::views::byte_at(memory, kCustomRecords + kCustomRecordSize * static_cast<std::uint32_t>(slot) +
                                         kCustomInUse));
    set_global_word(memory, character_word(kAvailable, c), static_cast<std::uint32_t>(std::int32_t{in_use}));
  }

  const bool header = has_header(mode);
  set_word_at(memory, window + kWindowHeaderFlag, header ? 1 : 0);
  set_word_at(memory, window + kWindowMode, kModeChoosing);
  // The kept mode replaces the choosing mode just written. The return word below has the last say,
  // and is cleared so that it does not act on the next visit.
  restore_selection(window);
  if (global_word(memory, kReturnToMenu) != 0) {
    set_global_word(memory, kReturnToMenu, 0);
    set_word_at(memory, window + kWindowMode, kModeMenu);
  }

  const std::uint32_t font1 = window + kWindowFont1, font2 = window + kWindowFont2, font3 = window + kWindowFont3;
  std::uint32_t preview = screen.operator_new(kViewSize);
  // The second argument is 1 in modes 2 and 3 and 0 in the others.
  if (preview != 0) preview = view_construct(preview, mode == 2 || mode == 3 ? 1 : 0, font1, 340, 16, 340, -200);
  set_word_at(memory, window + kWindowPreview, preview);
  windows.window_add(window, preview);

  const std::uint32_t manager = global_word(memory, kPreManager);
  // Loads the archive only if the manager does not have it yet.
  if (screen.engine_value(kPreFind, {manager, kArchive}) == 0) screen.engine(kPreLoad, {manager, kArchive, 1});

  std::uint32_t load = screen.operator_new(kLoadSize);
  if (load != 0) load = load_construct(load, 0, 0);
  set_word_at(memory, window + kWindowLoad, load);
  windows.window_add(window, load);

  for (std::uint32_t i = 0; i < kPrompts; ++i) {
    const PromptSpec& spec = kPromptSpecs[i];
    set_word_at(memory, prompt_field(window, i), screen.prompt(spec.key, kPromptText, font1, spec.x, spec.y));
  }
  // All prompts are added in a second loop, after the preview and the load window, which fixes
  // their place in the drawing order.
  for (std::uint32_t i = 0; i < kPrompts; ++i) windows.window_add(window, word_at(memory, prompt_field(window, i)));

  const std::uint32_t name = screen.operator_new(element::kTextSize);
  if (name != 0) windows.text_construct(name, kNameLineText, font2, 66, 35, 66, 35);
  set_word_at(memory, window + kWindowName, name);

  std::uint32_t dots = screen.operator_new(kDotsSize);
  if (dots != 0) dots = dots_construct(dots, 154, 45, -1, -1);
  set_word_at(memory, window + kWindowDots, dots);

  // Defaults for the modes without a header: one player, and a zero that the header's users test
  // before they touch it.
  set_word_at(memory, window + kWindowHeader, 0);
  set_word_at(memory, window + kWindowPlayers, 1);

  // Read once and kept, because the same answer is needed for the first selection below, after the
  // slot has been given character 0 and the loaded skater has been released.
  const bool slot0_loaded = skaters->slot_loaded_flag(0) != 0;
  if (slot0_loaded) skaters->select_character_checked(0, 0);
  if (skaters->slot_loaded_flag(1) != 0) skaters->select_character_checked(0, 1);
  skaters->set_active_slot(current_player());
  skaters->release_active_loaded();

  std::uint32_t side = 0;  // the player header or the medal window
  if (header) {
    std::uint32_t made = screen.operator_new(kHeaderSize);
    // The 512 is the same x that header_slide_in gives the header later, so it comes in from the
    // same place the first time.
    if (made != 0) made = header_construct(made, font2, 270, 163, 512, 163);
    set_word_at(memory, window + kWindowHeader, made);
    set_word_at(memory, window + kWindowPlayers, two_players(mode) ? 2 : global_word(memory, kPlayerCountWord));
    side = made;
  } else if (mode != 2 && mode != 3) {
    // Of the three modes without a header only mode 1 gets here; modes 2 and 3 have neither header
    // nor medals, and side stays 0.
    std::uint32_t made = screen.operator_new(kMedalSize);
    if (made != 0) made = medal_construct(made, font3, 244, 144, 512, 144);
    set_word_at(memory, window + kWindowMedal, made);
    side = made;
  }

  std::uint32_t bio = screen.operator_new(kBioSize);
  if (bio != 0) bio = bio_construct(bio, 65, 127, -512, 127);
  set_word_at(memory, window + kWindowBio, bio);

  std::uint32_t menu = screen.operator_new(kMenuSize);
  if (menu != 0) menu = menu_construct(menu, header ? 1 : 0, font2, 25, 108);
  set_word_at(memory, window + kWindowMenu, menu);

  // The order of this list is the drawing order of the later children. Zero entries are skipped,
  // such as side in modes 2 and 3.
  for (const std::uint32_t child : {name, dots, side, bio, menu}) {
    if (child != 0) windows.window_add(window, child);
  }

  if (preview != 0) {
    element_call("element_load", preview, kSlotLoad);
    const std::int32_t selection = slot0_loaded ? kLoadEntry : skaters->current_character();
    set_word_at(memory, preview + kViewSelection, static_cast<std::uint32_t>(selection));
    // Starting on 16, the step tries 17 next and goes on until it finds an available character.
    if (selection == kSkippedCharacter) view_step_selection(preview, 1);
  }

  set_word_at(memory, window + kWindowBackground, screen.background_sprite(kBackgroundPicture));
  screen.engine(kPreUnload, {global_word(memory, kPreManager), kArchive});
}

// Bit 0 of flags decides whether the block is freed too; run passes 1. The address is returned in
// both cases, but after a free it must not be used.
std::uint32_t PlayerSelect::select_delete(std::uint32_t window, std::uint32_t flags) {
  select_destroy(window);
  if ((flags & 1) != 0) screen.operator_delete(window);
  return window;
}

// Puts back the window's own virtual table, releases what this class added and then lets the base
// window clean up. The fonts go in the reverse order of their construction, and before
// window_destroy, since they lie in the same block.
void PlayerSelect::select_destroy(std::uint32_t window) {
  auto& memory = screen.memory;
  set_word_at(memory, window + element::kVtable, kWindowVtable);
  const std::uint32_t sprite = word_at(memory, window + kWindowBackground);
  if (sprite == 0) {
    screen.services.assert_failed(kAssertNoBackground);
  } else {
    // The sprite is taken down in two steps: its own cleanup, then its memory. If there is none,
    // that is reported and the rest of the cleanup still runs.
    screen.engine(kSpriteDestroy, {sprite});
    screen.services.note("crt_delete", {sprite}, {});
  }
  screen.engine(kFreeUnusedMaterials);
  screen.engine(kClearSourceLookup);
  screen.engine(kOptionsNothingH);
  for (const std::uint32_t font : {kWindowFont3, kWindowFont2, kWindowFont1}) screen.font_destroy(window + font);
  screen.windows->window_destroy(window);
}

// Despite the name, the argument says whether the prompts are shown: 0 hides all seven and 1 shows
// them. Only the low byte is looked at.
void PlayerSelect::select_set_prompts_hidden(std::uint32_t window, std::uint32_t shown) {
  for (std::uint32_t i = 0; i < kPrompts; ++i) set_hidden(word_at(screen.memory, prompt_field(window, i)), (shown & 0xFF) == 0);
}

// Starts each draw from the same state, with everything hidden and prompts 0 to 4 parked, and then
// brings out what the current mode needs. Nothing is therefore left over from the mode before, and
// a new child must be hidden in the first part as well as shown in the second.
void PlayerSelect::select_draw(std::uint32_t window) {
  auto& memory = screen.memory;
  const auto field = [&](std::uint32_t offset) { return word_at(memory, window + offset); };
  // An element that must exist: a missing one is reported and left alone.
  const auto hide_checked = [&](std::uint32_t element, std::uint32_t assertion) {
    if (element == 0) screen.services.assert_failed(assertion);
    set_hidden(element, true);
  };
  const std::uint32_t preview = field(kWindowPreview);
  const auto set_prompt_y = [&](std::uint32_t prompt, std::int32_t y) {
    const std::uint32_t element = field(kWindowPrompts + 4 * prompt);
    // Sets where the prompt should go, not where it is now.
    if (element != 0) set_word_at(memory, element + element::kTargetY, static_cast<std::uint32_t>(y));
  };

  hide_checked(field(kWindowBio), kAssertNoBio);
  hide_checked(field(kWindowMenu), kAssertNoMenu);
  if (preview == 0) screen.services.assert_failed(kAssertNoPreview);
  // Mode 1 is what the menu and the load window use; choosing changes it to 0 further down.
  if (preview != 0) view_set_mode(preview, 1);
  hide_checked(field(kWindowDots), kAssertNoDots);
  hide_checked(field(kWindowName), kAssertNoName);
  select_set_prompts_hidden(window, 0);
  // With a display height of 240 this is 260. Prompts 5 and 6 are not parked, so they show
  // wherever the prompts are unhidden.
  const std::int32_t parked = wrap_add(int_at(memory, kDisplayHeight), 20);
  for (std::uint32_t i = 0; i < 5; ++i) set_prompt_y(i, parked);
  set_hidden(field(kWindowHeader), true);
  set_hidden(field(kWindowLoad), true);

  const std::uint32_t mode = field(kWindowMode);
  const bool on_load_entry = preview != 0 && int_at(memory, preview + kViewSelection) == kLoadEntry;
  if (mode == kModeChoosing) {
    // On the load entry there is no character to describe, so the biography stays hidden and
    // prompts 2, 3 and 4 stay parked.
    set_hidden(field(kWindowBio), on_load_entry);
    set_hidden(field(kWindowHeader), false);
    if (preview != 0) view_set_mode(preview, 0);
    select_set_prompts_hidden(window, 1);
    set_prompt_y(0, kShownY);
    if (!on_load_entry) {
      for (const std::uint32_t i : {2u, 3u, 4u}) set_prompt_y(i, kShownY);
    }
    set_hidden(field(kWindowDots), false);
    set_hidden(field(kWindowName), false);
  } else if (mode == kModeMenu) {
    set_hidden(field(kWindowMenu), false);
    select_set_prompts_hidden(window, 1);
    // The menu swaps prompts 0 and 2 for prompt 1 and keeps 3 and 4 in place.
    for (const std::uint32_t i : {1u, 3u, 4u}) set_prompt_y(i, kShownY);
    set_hidden(field(kWindowDots), false);
    set_hidden(field(kWindowName), false);
  } else if (mode == kModeLoad) {
    set_hidden(field(kWindowLoad), false);
  } else {
    screen.services.assert_failed(kAssertBadMode);
  }

  const std::uint32_t load = field(kWindowLoad);
  // While the load window is in another state, its mode shows no prompts at all. Once it is
  // choosing, prompts 1, 5 and 6 are also drawn here directly, ahead of the window's own drawing.
  if (mode == kModeLoad && load != 0 && int_at(memory, load + kLoadState) == kLoadChoosing) {
    select_set_prompts_hidden(window, 1);
    for (const std::uint32_t i : {1u, 5u, 6u}) set_prompt_y(i, kShownY);
    for (const std::uint32_t i : {1u, 5u, 6u}) {
      const std::uint32_t prompt = field(kWindowPrompts + 4 * i);
      if (prompt != 0) element_call("element_draw", prompt, element::kSlotDraw, {0, 0});
    }
  }
  screen.windows->window_draw(window, 0, 0);

  // A missing sprite is reported; its quad would draw nothing.
  const std::uint32_t sprite = field(kWindowBackground);
  if (sprite == 0) screen.services.assert_failed(kAssertNoBackground);
  screen.draw_background(sprite);
}

// Brings the name line and the preview up to date with the current player before the children are
// updated. An unavailable character is replaced by 0 first, so the name and the preview agree on
// who is shown.
void PlayerSelect::select_update_frame(std::uint32_t window) {
  auto& memory = screen.memory;
  skaters->set_active_slot(current_player());
  if (!available(skaters->current_character())) skaters->select_current(0);
  const std::uint32_t preview = word_at(memory, window + kWindowPreview);
  if (preview == 0) screen.services.assert_failed(kAssertNoView);
  screen.scratch_line("");
  if (preview != 0 && int_at(memory, preview + kViewSelection) == kLoadEntry) {
    screen.scratch_line(memory.cstring(global_word(memory, kLoadEntryName), 64));
  } else {
    skaters->format_name(current_player(), kScratchLine);
    // Shortens the name to 230 units as measured in the second font, the one the name line was
    // built with; another font would give the wrong length.
    screen.fonts->ellipsize(window + kWindowFont2, kScratchLine, kNameWidth);
  }
  const std::uint32_t name = word_at(memory, window + kWindowName);
  if (name != 0) screen.windows->text_set_string(name, kScratchLine);
  if (preview != 0) view_refresh(preview);
  screen.windows->window_update(window);
}

// Moves only the current x and leaves the target alone, so the header has the way back to its
// place to travel.
void PlayerSelect::header_slide_in(std::uint32_t element) {
  set_word_at(screen.memory, element + element::kCurrentX, 512);
}

// Moves to the next available character in the direction of step, which must be 1 or -1 for the
// round to visit every entry. From 19 forwards, 20 is passed over and 21 becomes 0; from 0
// backwards, -1 becomes 20, which is passed over, and 19 is tried. The load entry is therefore not
// reached by stepping.
void PlayerSelect::view_step_selection(std::uint32_t view, std::int32_t step) {
  auto& memory = screen.memory;
  const std::uint32_t before = word_at(memory, view + kViewSelection);
  const std::int32_t character_before = skaters->current_character();
  std::int32_t selection = static_cast<std::int32_t>(before);
  // One whole round of the entries finds an available character if there is
  // one; without one the selection stays where it was.
  for (std::int32_t round = 0; round < kSelectionEntries; ++round) {
    selection = wrap_add(selection, step);
    if (selection >= kSelectionEntries) selection = 0;
    if (selection < 0) selection = kLoadEntry;
    if (selection == kSkippedCharacter || selection == kLoadEntry) continue;
    // The roster is changed before the test, which asks about the character it then reports.
    // Character and selection must stay in step, so a failed round has to undo this.
    skaters->select_current(selection);
    if (available(skaters->current_character())) {
      set_word_at(memory, view + kViewSelection, static_cast<std::uint32_t>(selection));
      return;
    }
  }
  std::fprintf(stderr, "kits: no available character to step to; the selection stays at %d\n",
               static_cast<std::int32_t>(before));
  // Each try has changed the roster's character, so the earlier one is selected again, provided it
  // was within 0 to 19.
  if (character_before >= 0 && character_before < kCharacters) skaters->select_current(character_before);
  set_word_at(memory, view + kViewSelection, before);
}

void PlayerSelect::view_set_mode(std::uint32_t view, std::uint32_t mode) {
  set_word_at(screen.memory, view + kViewMode, mode & 0xFF);
}

// Tells whether the load entry is selected. It does not look at the custom bit, so a custom skater
// in the roster gives 0 here.
std::uint32_t PlayerSelect::view_is_custom(std::uint32_t view) {
  return int_at(screen.memory, view + kViewSelection) == kLoadEntry ? 1 : 0;
}

// Lets a waiting release finish before the spool is touched again. A zero answer keeps the flag at
// 1 and the next call tries again; when it succeeds the flag becomes 0, but this call still
// returns, so the spool update starts with the call after it.
void PlayerSelect::view_refresh(std::uint32_t view) {
  auto& memory = screen.memory;
  if (word_at(memory, view + kViewPendingRelease) != 0) {
    const std::uint32_t table = word_at(memory, view + kViewDefinition) + 4;
    const std::uint32_t done = screen.engine_value(kFreeCustomSkaters, {4, table});
    set_word_at(memory, view + kViewPendingRelease, done == 0 ? 1 : 0);
    return;
  }
  screen.engine(kSpoolUpdate, {view + kViewSpool, static_cast<std::uint32_t>(skaters->current_character())});
}

// Adds to the object's 16-bit angle, which wraps: 10 + 65506 = 65516, the same as -20. That is how
// a turn the other way is made from an unsigned step.
void PlayerSelect::view_rotate(std::uint32_t view, std::uint32_t step) {
  const std::uint32_t object = word_at(screen.memory, view + kViewObject);
  set_half_at(screen.memory, object + kObjectAngle, half_at(screen.memory, object + kObjectAngle) + step);
}

// Answers 1 only in the choosing state; the card state, 1, gives 0.
std::uint32_t PlayerSelect::load_is_loading(std::uint32_t window) {
  return int_at(screen.memory, window + kLoadState) == kLoadChoosing ? 1 : 0;
}

// Reads the choice without clearing it.
std::uint32_t PlayerSelect::menu_choice(std::uint32_t menu) { return word_at(screen.memory, menu + kMenuChoice); }

// Makes the same call that select_update makes when a skater is accepted.
void PlayerSelect::menu_highlight_first(std::uint32_t menu) {
  screen.menus->list_highlight(word_at(screen.memory, menu + kMenuList), 1);
}

}  // namespace plankrun::runtime::frontend
