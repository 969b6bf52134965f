// The display settings menu: the PC game's own screen for its four display
// options (renderer, display mode, gamma step, third choice). The option
// table and its choice lists are filled at start-up; each visit loads the
// saved settings, builds the menu object, runs its frame loop until a choice
// is made, and then saves the settings and switches the renderer (accept) or
// loads the saved settings again (back). Stepping, value texts, drawing and
// the pad choice are the platform layer's window routines, called here by
// retail address on the object built here.
#include <bit>
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/front_frame_steps.h"
#include "runtime/frontend/options_screen.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;

// Keeps the bit pattern of a signed value for a guest word: -1 becomes 0xFFFFFFFF, the same word
// the frame loop uses for "nothing chosen".
constexpr std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// The display option table: four records of (index, label, choice list).
constexpr std::uint32_t kOptions = 0x56E7C0, kOptionSize = 12, kLabel = 4, kChoices = 8;
// Field 0 is the index of the current choice. As an example, option_word(2, kLabel) is 0x56E7C0 +
// 24 + 4 = 0x56E7DC.
constexpr std::uint32_t option_word(std::uint32_t option, std::uint32_t field) {
  return kOptions + kOptionSize * option + field;
}
// The third choice list is three words, two texts and a closing 0, and ends right where
// kModesBuilt begins (0x56E7AC + 12 = 0x56E7B8). A further entry would overwrite that flag.
constexpr std::uint32_t kThirdChoices = 0x56E7AC, kModeNames = 0x56E788;
constexpr std::uint32_t kRendererChoices = 0x548564, kGammaChoices = 0x548570;
// The second word of the renderer list. Writing 0 here ends the list after its first entry.
constexpr std::uint32_t kSecondRendererChoice = 0x548568;
// These are addresses of words that hold text pointers, not of the texts themselves, so start-up
// reads through them once before storing. The label words below work the same way.
constexpr std::uint32_t kThirdChoiceTexts[] = {0x52EA20, 0x52E498};
constexpr std::uint32_t kLabelWords[] = {0x52EA2C, 0x52EA30, 0x52EA34, 0x52EB10};

// Other globals.
constexpr std::uint32_t kSkyColour = 0x56114C, kModesBuilt = 0x56E7B8;
constexpr std::uint32_t kPads[] = {0x56AFF8, 0x56B164};
constexpr std::uint32_t kResult = kScratchLine;
constexpr std::uint32_t kGammaBase = 0x51890C, kGammaStep = 0x519910;
constexpr std::uint32_t kBackLog = 0x5485F4, kAcceptLog = 0x548618;
constexpr std::uint32_t kAssertNoRow = 0x535A58;

// The menu object (972 bytes).
constexpr std::uint32_t kMenuSize = 972, kVtable = 0x519914;
// Offsets into the menu object. Both fonts are embedded in it, while list, rows, properties,
// images and panels are pointers. The four panel pointers start at 956 and fill the object to its
// end at 972, so another field means a larger kMenuSize.
constexpr std::uint32_t kPie = 176, kDone = 228, kFontA = 232, kBackground = 568, kFontB = 572;
constexpr std::uint32_t kList = 904, kRows = 908, kProperties = 944, kRowImages[] = {948, 952};
constexpr std::uint32_t kPanels = 956;
constexpr std::uint32_t kFontAName = 0x525458, kFontBName = 0x52544C, kBackgroundName = 0x548688;
constexpr std::uint32_t kRowImageNames[] = {0x525908, 0x5258F8}, kRowImageModes[] = {2, 0};
constexpr std::uint32_t kImageMode = 10, kImageShown = 11;
constexpr std::uint32_t kPanelSize = 44;
struct Panel {
  std::uint32_t name;
  std::int32_t x, y;
};
constexpr Panel kPanelPieces[] = {{0x548674, 72, 50}, {0x548660, 277, 50}, {0x54864C, 72, 113}, {0x548638, 277, 113}};
// How far left of its resting place each panel starts: the panel at x 72 begins at -500, the one
// at 277 at -295.
constexpr std::int32_t kPanelSlide = 572;
struct PromptKey {
  std::uint32_t key;
  std::int32_t x;
};
constexpr PromptKey kPrompts[] = {{0x525400, 50}, {0x535CA0, 207}, {0x535C90, 400}};
constexpr std::uint32_t kPromptText = 0x5252F0;
constexpr std::int32_t kPromptY = 220;

// Font record words.
constexpr std::uint32_t kFontWord4 = 4, kFontWord8 = 8, kFontWord12 = 12, kFontWord16 = 16, kFontRed = 20;
constexpr std::uint32_t kFontByte33 = 33, kFontScale = 48;
// The row style block (380 bytes) and its words.
constexpr std::uint32_t kPropertiesSize = 380, kPropertiesFont = 4;
constexpr std::uint32_t kListSize = 444, kListWord424 = 424, kRowSize = 256, kRowFlags = 4;

// Retail routines called by address.
constexpr std::uint32_t kPieConstruct = 0x454930, kPieDestruct = 0x454970;
constexpr std::uint32_t kUpdateSky = 0x42FC70, kFreeUnusedMaterials = 0x4B2390, kClearSourceLookup = 0x48A420;
constexpr std::uint32_t kNothingH = 0x489490, kLoadOptions = 0x4CF030, kSaveOptions = 0x4CF300;
constexpr std::uint32_t kHasMmx = 0x4F2700, kSwitchRenderer = 0x4F6D20;
constexpr std::uint32_t kClearTriggers = 0x489670, kFlipClear = 0x4304B0, kPolyBufferEnd = 0x466BE0;
constexpr std::uint32_t kActionStates = 0x489A10, kPadChoice = 0x4CEFB0, kDraw = 0x4CEC70;
constexpr std::uint32_t kSetOption = 0x4CEBB0, kBuildModeNames = 0x4CED80, kNoOp = 0x4CE280;
constexpr std::uint32_t kFreeCursors = 0x4DBE60, kLoadCursors = 0x4DBD90;
constexpr std::uint32_t kBuildGamma = 0x4D4120, kSpriteDestroy = 0x4D78C0;

}  // namespace

// Fills the third option's choice list from the guest's text pointers and closes it with 0. It may
// run before or after video_menu_init_options, which stores only the address of this list.
void OptionsScreen::video_menu_init_state() {
  auto& memory = screen.memory;
  for (std::uint32_t i = 0; i < 2; ++i) set_global_word(memory, kThirdChoices + 4 * i, global_word(memory, kThirdChoiceTexts[i]));
  set_global_word(memory, kThirdChoices + 8, 0);
}

// Must run before a menu is built, since video_menu_construct reads the row labels from this
// table. Records 1 to 3 get index 0 here, while the index of record 0 is left as it stands in
// memory.
void OptionsScreen::video_menu_init_options() {
  auto& memory = screen.memory;
  set_global_word(memory, option_word(0, kLabel), global_word(memory, kLabelWords[0]));
  set_global_word(memory, option_word(0, kChoices), kRendererChoices);
  for (std::uint32_t option = 1; option < 4; ++option) set_global_word(memory, option_word(option, 0), 0);
  // The first entry is only a placeholder that keeps the list lined up with the option numbers.
  // The loop starts at 1, as record 0 was filled above.
  constexpr std::uint32_t lists[] = {0, kModeNames, kGammaChoices, kThirdChoices};
  for (std::uint32_t option = 1; option < 4; ++option) {
    set_global_word(memory, option_word(option, kLabel), global_word(memory, kLabelWords[option]));
    set_global_word(memory, option_word(option, kChoices), lists[option]);
  }
}

// For callers that want the result in guest memory: the word at the destination and the return
// value are the same, 0xFFFFFFFF when the visit was backed out.
std::uint32_t OptionsScreen::video_menu_run_into(std::uint32_t destination) {
  const std::uint32_t result = video_menu_run();
  set_word_at(screen.memory, destination, result);
  return result;
}

// Reads the byte that the frame loop stores after each update, and narrows any nonzero value to 1.
std::uint32_t OptionsScreen::video_menu_is_done(std::uint32_t menu) {
  return byte_at(screen.memory, menu + kDone) != 0 ? 1 : 0;
}

// Turns the index of the gamma option into base + index * step, so index 0 gives the base itself.
// Both terms are guest floats; the sum is done in double, narrowed to float once at the end, and
// passed to the engine as raw bits because engine arguments are words.
void OptionsScreen::video_menu_apply_gamma() {
  auto& memory = screen.memory;
  const auto index = static_cast<std::int32_t>(global_word(memory, option_word(2, 0)));
  const float base = std::bit_cast<float>(global_word(memory, kGammaBase));
  const float step = std::bit_cast<float>(global_word(memory, kGammaStep));
  const auto gamma = static_cast<float>(static_cast<double>(base) + static_cast<double>(index) * static_cast<double>(step));
  screen.engine(kBuildGamma, {std::bit_cast<std::uint32_t>(gamma)});
}

// Builds the menu in memory the caller has allocated. The window part comes first, then the
// embedded pie and fonts, and the menu's own vtable is written after window_construct.
// video_menu_destroy takes these parts down in the reverse order, so a part added here needs its
// counterpart there.
std::uint32_t OptionsScreen::video_menu_construct(std::uint32_t menu) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  WindowBase& windows = *screen.windows;
  windows.window_construct(menu, 0, 0, -1, -1);
  screen.engine(kPieConstruct, {menu + kPie});
  screen.font_construct(menu + kFontA);
  screen.font_construct(menu + kFontB);
  set_word_at(memory, menu, kVtable);
  set_word_at(memory, menu + kBackground, screen.background_sprite(kBackgroundName));

  for (std::uint32_t i = 0; i < 4; ++i) {
    const Panel& panel = kPanelPieces[i];
    std::uint32_t piece = screen.operator_new(kPanelSize);
    if (piece != 0) {
      piece = windows.sprite_construct(piece, panel.name, panel.x, panel.y, panel.x - kPanelSlide, panel.y, 0, 0);
    }
    // The pointer is kept in the menu as well as handed to the window, and a failed allocation
    // leaves 0 in the field.
    set_word_at(memory, menu + kPanels + 4 * i, piece);
    windows.window_add(menu, piece);
  }
  // One pair of images serves all four rows, which receive these pointers below. They therefore
  // have to outlive the rows, and video_menu_destroy deletes them after the rows. A missing image
  // leaves 0 in its field and skips the byte writes.
  for (std::uint32_t i = 0; i < 2; ++i) {
    const std::uint32_t picture = image(kRowImageNames[i], 0, 0, false);
    set_word_at(memory, menu + kRowImages[i], picture);
    if (picture == 0) continue;
    set_byte_at(memory, picture + kImageMode, kRowImageModes[i]);
    set_byte_at(memory, picture + kImageShown, 1);
  }

  // Copies the loaded font's fields into the embedded record, so the settings that follow change
  // the menu's copy. The load is undone by name in video_menu_destroy. Settings have to come after
  // the copy, or it would overwrite them.
  const auto load_font = [&](std::uint32_t font, std::uint32_t name) { menus.copy_font_fields(font, screen.font_load(name)); };
  const std::uint32_t font_a = menu + kFontA, font_b = menu + kFontB;
  load_font(font_a, kFontAName);
  set_word_at(memory, font_a + kFontWord4, 1);
  set_word_at(memory, font_a + kFontWord8, 1);
  set_word_at(memory, font_a + kFontScale, 2048);
  constexpr std::uint32_t font_a_colour[] = {64, 64, 255};
  for (std::uint32_t c = 0; c < 3; ++c) set_word_at(memory, font_a + kFontRed + 4 * c, font_a_colour[c]);
  set_byte_at(memory, menu + kDone, 0);
  load_font(font_b, kFontBName);
  set_word_at(memory, font_b + kFontWord4, 0);
  set_word_at(memory, font_b + kFontWord8, 3);
  screen.fonts->set_rgb(font_b, 128, 128, 128);
  set_byte_at(memory, font_b + kFontByte33, 0);
  set_word_at(memory, font_b + kFontWord12, 0);
  set_word_at(memory, font_b + kFontWord16, 0);
  set_word_at(memory, font_b + kFontScale, 4096);

  // The prompts are made with font B's address, so this has to follow the font B settings above.
  // All three stand at height 220 and differ in key and x.
  for (const PromptKey& key : kPrompts) {
    windows.window_add(menu, screen.prompt(key.key, kPromptText, font_b, key.x, kPromptY));
  }

  const std::uint32_t properties = screen.operator_new(kPropertiesSize);
  set_word_at(memory, menu + kProperties, properties);
  if (properties != 0) {
    menus.properties_construct(properties);
    // The style block holds a font record from offset 4 on, so most of the words below override
    // fields just copied: 24, 28 and 32 are the record's colour words (4 + 20 and up), giving 255,
    // 96, 32 in place of font A's 64, 64, 255. Byte 37 is likewise kFontByte33 of that record.
    // Copying later would undo them.
    menus.copy_font_fields(properties + kPropertiesFont, font_a);
    constexpr std::uint32_t props_words[][2] = {{8, 0}, {12, 3}, {24, 255}, {28, 96}, {32, 32}, {16, 0}, {336, 2200}, {340, 2048}};
    for (const auto& [offset, value] : props_words) set_word_at(memory, properties + offset, value);
    set_byte_at(memory, properties + 37, 0);
  }
  screen.engine(kBuildModeNames, {menu, 1});

  std::uint32_t list = screen.operator_new(kListSize);
  if (list != 0) list = menus.list_construct(list, 86, 66, 500, 240, 0, 0, 3, 0);
  set_word_at(memory, menu + kList, list);
  const std::uint32_t left = word_at(memory, menu + kRowImages[0]), right = word_at(memory, menu + kRowImages[1]);
  // Row number and option number are the same throughout: row i takes its label from record i, and
  // its pointer is stored at kRows + 4 * i.
  for (std::uint32_t i = 0; i < 4; ++i) {
    std::uint32_t row = screen.operator_new(kRowSize);
    if (row != 0) row = menus.row_construct(row, i, global_word(memory, option_word(i, kLabel)), properties, 2, left, right);
    set_word_at(memory, menu + kRows + 4 * i, row);
    if (row != 0) {
      list_call(list, "list_v6", 6, {row});
      set_half_at(memory, row + kRowFlags, 0x2000);
    }
    // The routine is given the menu and the option number, not the row, so the row pointer is
    // stored in the menu before this call.
    screen.engine(kSetOption, {menu, i, 0, 0xFFFF});
  }
  list_call(list, "list_v2", 2);
  if (list != 0) set_word_at(memory, list + kListWord424, 100);
  // Rows 2 and 3 get fixed positions, y 129 and 141 at x 86. This is done after the list's own
  // calls, so that none of those can move the two rows again.
  constexpr std::int32_t row_y[] = {129, 141};
  for (std::uint32_t i = 2; i < 4; ++i) {
    const std::uint32_t row = word_at(memory, menu + kRows + 4 * i);
    if (row != 0) menus.vcall_item("item_set_position", row, 1, {86, word(row_y[i - 2])});
  }
  screen.engine(kBuildModeNames, {menu, 1});
  return menu;
}

// Runs one whole visit and returns the word left in kResult. The sky colour is set to 0 for the
// visit and put back after the loop, on accept and on back alike.
std::uint32_t OptionsScreen::video_menu_run() {
  auto& memory = screen.memory;
  auto& services = screen.services;
  const std::uint32_t sky = global_word(memory, kSkyColour);
  set_global_word(memory, kSkyColour, 0);
  for (const std::uint32_t routine : {kUpdateSky, kFreeUnusedMaterials, kClearSourceLookup, kNothingH, kLoadOptions}) {
    screen.engine(routine);
  }
  set_global_byte(memory, kModesBuilt, 1);
  // Only the low byte of the answer counts. Without MMX the renderer list is cut to its first
  // entry and the index forced to 0. This has to follow kLoadOptions, which could bring back a
  // saved index of 1, and precede the menu's construction.
  if ((screen.engine_value(kHasMmx) & 0xFF) == 0) {
    set_global_word(memory, kSecondRendererChoice, 0);
    set_global_word(memory, option_word(0, 0), 0);
  }

  std::uint32_t menu = screen.operator_new(kMenuSize);
  if (menu != 0) menu = video_menu_construct(menu);
  const auto clear_triggers = [&] {
    for (const std::uint32_t pad : kPads) screen.engine(kClearTriggers, {pad});
  };
  clear_triggers();
  memory.ensure_region(kScratchLine, kScratchLineSize, kScratchLineSize);
  // 0xFFFFFFFF stands for "backed out" and is the starting value, so a visit that never gets a
  // choice ends the same way as one that is backed out.
  set_global_word(memory, kResult, 0xFFFFFFFF);

  // Without a menu object there is nothing to choose with: the visit ends
  // as backed out.
  bool chosen = false;
  const std::string choice_name = engine_name(kPadChoice);
  while (menu != 0) {
    begin_front_frame(screen);
    for (const std::uint32_t routine : {kFlipClear, kPolyBufferEnd, kActionStates}) screen.engine(routine);
    // From the frame after a choice on, triggers are cleared between kActionStates and kPadChoice,
    // so that a press made while the menu closes is not taken as another choice.
    if (chosen) clear_triggers();
    // With no host, no retail routine runs to write kResult, so the value scripted for kPadChoice
    // is put there first. It is only peeked at, and has to be read before the engine_value call
    // below.
    if (services.host == nullptr) {
      if (const auto found = services.scripted.find(choice_name); found != services.scripted.end() && !found->second.empty()) {
        set_global_word(memory, kResult, word(found->second.front()));
      }
    }
    // A choice does not end the loop by itself. The menu keeps updating and drawing until
    // element_update reports that it is done.
    if ((screen.engine_value(kPadChoice, {menu, kResult}) & 0xFF) != 0) {
      screen.engine(kNoOp, {menu, global_word(memory, kResult)});
      chosen = true;
    }
    screen.menus->vcall_item("element_update", menu, 1);
    const std::uint32_t done = services.value("element_update", 0) & 0xFF;
    set_byte_at(memory, menu + kDone, done);
    // Leaves before drawing, so the frame in which the menu finishes is neither drawn nor closed
    // with frame_end.
    if (done != 0) break;
    screen.engine(kDraw, {menu});
    screen.frame_end();
  }
  set_global_word(memory, kSkyColour, sky);
  if (menu != 0) virtual_delete(menu);

  // kResult lies in the scratch line, not in the menu object, so it can still be read after the
  // menu has been deleted.
  const std::uint32_t result = global_word(memory, kResult);
  if (result == 0xFFFFFFFF) {
    services.note("printf_log", {kBackLog}, memory.cstring(kBackLog, 256));
    // Backing out drops the edits by loading the saved settings over the option table.
    screen.engine(kLoadOptions);
  } else {
    services.note("printf_log", {kAcceptLog}, memory.cstring(kAcceptLog, 256));
    screen.engine(kSaveOptions);
    screen.engine(kFreeCursors);
    // Index 0 of the first option selects renderer 4, any other index 8. With first index 1 and
    // third index 0 the switch is called with (8, 0). Cursors are freed before the switch and
    // loaded after it, and the settings are saved before either.
    const std::uint32_t renderer = global_word(memory, option_word(0, 0)) != 0 ? 8 : 4;
    screen.engine(kSwitchRenderer, {renderer, global_word(memory, option_word(3, 0))});
    screen.engine(kLoadCursors);
  }
  return result;
}

// Takes down what video_menu_construct built but leaves the object's own memory, which
// video_menu_delete frees on request. Optional parts are tested for 0 because construction stores
// 0 where an allocation failed.
void OptionsScreen::video_menu_destroy(std::uint32_t menu) {
  auto& memory = screen.memory;
  set_word_at(memory, menu, kVtable);
  if (const std::uint32_t background = word_at(memory, menu + kBackground); background != 0) {
    // The background goes in two steps, destroying the sprite and then freeing its memory, where
    // the other parts are deleted through their vtables.
    screen.engine(kSpriteDestroy, {background});
    screen.services.note("crt_delete", {background}, {});
  }
  screen.font_unload(kFontAName);
  screen.font_unload(kFontBName);
  if (const std::uint32_t list = word_at(memory, menu + kList); list != 0) {
    screen.menus->vcall_list("virtual_delete", list, 0, {1});
  }
  if (const std::uint32_t properties = word_at(memory, menu + kProperties); properties != 0) virtual_delete(properties);
  for (std::uint32_t i = 0; i < 4; ++i) {
    const std::uint32_t row = word_at(memory, menu + kRows + 4 * i);
    // A missing row raises the assertion, but the loop goes on, so the remaining rows are still
    // deleted.
    if (row == 0) {
      screen.services.assert_failed(kAssertNoRow);
    } else {
      virtual_delete(row);
    }
  }
  // The two row images are the menu's own too: deleted here, so that no
  // visit leaks them.
  for (const std::uint32_t field : kRowImages) {
    if (const std::uint32_t picture = word_at(memory, menu + field); picture != 0) virtual_delete(picture);
  }
  // Embedded parts are destroyed in place and never freed on their own, in the reverse of their
  // construction, with the window part last.
  screen.font_destroy(menu + kFontB);
  screen.font_destroy(menu + kFontA);
  screen.engine(kPieDestruct, {menu + kPie});
  screen.windows->window_destroy(menu);
}

// Bit 0 of the flags asks for the memory to be freed too; without it the object is only destroyed
// in place. The returned address is just a value and must not be read through once bit 0 was set.
std::uint32_t OptionsScreen::video_menu_delete(std::uint32_t menu, std::uint32_t flags) {
  video_menu_destroy(menu);
  if ((flags & 1) != 0) screen.operator_delete(menu);
  return menu;
}

}  // namespace plankrun::runtime::frontend
