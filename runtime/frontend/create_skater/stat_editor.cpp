// The stat editor: the stat page with its sliders and point budget, the
// front-end player's name, a title picture and four button prompts over the
// player's skater turning in 3-D. The stat page decides when it ends.
#include <cstdint>
#include <optional>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/create_page_layout.h"
#include "runtime/frontend/create_skater/create_screens.h"
#include "runtime/frontend/create_skater/preview_scene_words.h"
#include "runtime/frontend/create_skater/skater_screen_run.h"
#include "runtime/frontend/framework/select_screen.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::int_at;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;

// The screen object (928 bytes).
constexpr std::uint32_t kObjectSize = 928, kVtable = 0x51977C;
// The two fonts lie inside the object, 332 bytes apart (176 + 332 = 508, 508 + 332 = 840), so they
// are passed by address. The background is a word that holds a pointer.
constexpr std::uint32_t kBackground = 172, kNameFont = 176, kPromptFont = 508;
constexpr std::uint32_t kAnimationSlot = 840, kModelSlot = 844, kPreviewSlot = 848, kView = 852, kLight = 872;
constexpr std::uint32_t kStatPage = 924;

constexpr std::uint32_t kStatPoll = 0x4B6180;
// The first two entries are the names fill_screen_fonts hands to fill_font, so they must stay in
// this list, which open loads before the object is constructed.
constexpr std::uint32_t kFontFiles[5] = {0x526ACC, 0x52544C, 0x52796C, 0x527960, 0x527950};
constexpr std::uint32_t kNameFontName = 0x526ACC, kPromptFontName = 0x52544C;
constexpr std::uint32_t kTitleName = 0x527850, kBackgroundName = 0x525464;
constexpr std::uint32_t kAssertNotFirstPlayer = 0x539DD4;
constexpr std::uint32_t kStatPageSize = 1584, kTextSize = 48, kSpriteSize = 44;
constexpr std::int32_t kHalfScale = 2048, kNameWidth = 256, kPromptY = 224;

// `key` is passed on as it stands, while `text_word` is the address of a word that is read for the
// text when the screen is constructed.
struct Prompt {
  std::uint32_t key, text_word;
  std::int32_t x;
};
constexpr Prompt kPrompts[] = {
    {0x52541C, 0x52E3F0, 120}, {0x5258D8, 0x52E3FC, 260}, {0x52540C, 0x52E3F4, 400}, {0x525400, 0x52E3F8, 30}};

constexpr std::uint32_t kBackedOut = 2;

}  // namespace

std::uint32_t CreateScreens::stat_screen_call(std::uint32_t, std::uint32_t result) {
  return SelectScreen(screen).screen_call(result, stat_run());
}

std::uint32_t CreateScreens::stat_run() {
  // The player is chosen inside open, after the spool reset and before the fonts load. A player
  // other than 0 is reported, and the slot is set to it if the report returns.
  const std::uint32_t sky = skaterrun::open(screen, kFontFiles, [this] {
    const std::uint32_t player = global_word(screen.memory, createpage::kFrontPlayer);
    if (player != 0) screen.services.assert_failed(kAssertNotFirstPlayer);
    skaters->set_active_slot(player);
  });

  std::uint32_t object = screen.operator_new(kObjectSize);
  if (object != 0) object = stat_construct(object);
  skaterrun::settle(screen);

  // Without its object the screen has nothing to show or step: it leaves
  // at once, as backed out.
  int answer = static_cast<int>(kBackedOut);
  if (object != 0) {
    answer = screen.frame_loop([this, object]() { return static_cast<int>(stat_step(object)); },
                               [this, object]() { stat_update_skater(object); },
                               [this, object]() { stat_draw(object, 0, 0); });
  }

  // Runs even when no object was made, so the sky and fonts are still put back. It passes
  // stat_destroy and not stat_delete because close frees the block. A poll answer of 2 comes out
  // as -1, and 1 as 0.
  return skaterrun::close(screen, sky, kFontFiles, object, [this](std::uint32_t o) { stat_destroy(o); }, answer);
}

std::uint32_t CreateScreens::stat_construct(std::uint32_t object) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(object, 0, 0, -1, -1);
  screen.font_construct(object + kNameFont);
  screen.font_construct(object + kPromptFont);
  // Written after the base window is constructed, so this screen's table stands whatever the base
  // constructor stored there.
  set_word_at(memory, object, kVtable);
  screen.init_view(object + kView);
  helpers->light_defaults(object + kLight);
  stat_setup_scene(object);
  stat_load_fonts(object);

  // If the allocation fails, 0 is stored in the page slot, and stat_step turns that into a
  // backed-out answer.
  std::uint32_t page = screen.operator_new(kStatPageSize);
  if (page != 0) page = stat_page_construct(page, 0, 0);
  set_word_at(memory, object + kStatPage, page);
  windows.window_add(object, page);

  // The scratch region must exist before the name is formatted into it. The name is then cut to
  // 256 units in the name font, so stat_load_fonts has to run earlier.
  memory.ensure_region(kScratchLine, kScratchLineSize, kScratchLineSize);
  skaters->format_name(global_word(memory, createpage::kFrontPlayer), kScratchLine);
  screen.fonts->ellipsize(object + kNameFont, kScratchLine, kNameWidth);
  std::uint32_t name = screen.operator_new(kTextSize);
  if (name != 0) name = windows.text_construct(name, kScratchLine, object + kNameFont, 170, 35, -1, -1);
  windows.window_add(object, name);

  std::uint32_t title = screen.operator_new(kSpriteSize);
  if (title != 0) title = windows.sprite_construct(title, kTitleName, 32, 42, -256, -1, 0, 0);
  windows.window_add(object, title);

  for (const Prompt& prompt : kPrompts) {
    windows.window_add(object, screen.prompt(prompt.key, word_at(memory, prompt.text_word), object + kPromptFont,
                                             prompt.x, kPromptY));
  }
  // The background is not added to the window's children, so stat_draw draws it and stat_destroy
  // releases it separately.
  set_word_at(memory, object + kBackground, screen.background_sprite(kBackgroundName));
  return object;
}

// Passes the addresses of the slots, not their contents; the drawing and updating code later reads
// the preview object from its slot.
void CreateScreens::stat_setup_scene(std::uint32_t object) {
  preview_scene(object + kAnimationSlot, object + kModelSlot, object + kPreviewSlot, object + kLight);
}

void CreateScreens::stat_load_fonts(std::uint32_t object) { fill_screen_fonts(object, kHalfScale, kHalfScale); }

// An empty `prompt_scale` leaves the prompt font's look without a scale. Alignment and `word16`
// are set for the name font only.
void CreateScreens::fill_screen_fonts(std::uint32_t object, std::int32_t name_scale,
                                      std::optional<std::int32_t> prompt_scale) {
  SelectScreen fonts(screen);
  SelectFontLook name;
  name.h_align = 1;
  name.word16 = 0;
  name.scale = name_scale;
  fonts.fill_font(object + kNameFont, kNameFontName, name);
  SelectFontLook prompt;
  prompt.scale = prompt_scale;
  fonts.fill_font(object + kPromptFont, kPromptFontName, prompt);
}

// Bit 0 of `flags` decides whether the block is freed: 1 and 3 free it, 0 and 2 only tear it down.
// The address is returned either way, so after a free it must not be dereferenced.
std::uint32_t CreateScreens::stat_delete(std::uint32_t object, std::uint32_t flags) {
  stat_destroy(object);
  if ((flags & 1) != 0) screen.operator_delete(object);
  return object;
}

// Leaves the block allocated for its caller to free. The preview object is released before the
// model, and the base window is destroyed last, after both fonts.
void CreateScreens::stat_destroy(std::uint32_t object) {
  auto& memory = screen.memory;
  set_word_at(memory, object, kVtable);
  preview_release_object(object + kAnimationSlot, object + kPreviewSlot);
  SelectScreen(screen).release_sprite(word_at(memory, object + kBackground));
  preview_release_model(object + kModelSlot);
  screen.font_destroy(object + kPromptFont);
  screen.font_destroy(object + kNameFont);
  screen.windows->window_destroy(object);
}

// The skater is rendered first and the background is submitted last. The offset applies to the
// window alone: with x = 10 and a current x of 5 it is drawn at 15, while the run passes 0, 0.
void CreateScreens::stat_draw(std::uint32_t object, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  preview_render(word_at(memory, object + kPreviewSlot), object + kView);
  screen.windows->window_draw(object, x + int_at(memory, object + createpage::kCurrentX),
                              y + int_at(memory, object + createpage::kCurrentY));
  screen.draw_background(word_at(memory, object + kBackground));
}

void CreateScreens::stat_update_skater(std::uint32_t object) {
  preview_advance(word_at(screen.memory, object + kPreviewSlot));
  screen.windows->window_update(object);
}

std::uint32_t CreateScreens::stat_step(std::uint32_t object) {
  const std::uint32_t page = word_at(screen.memory, object + kStatPage);
  // A stat page that could not be built leaves nothing to spend: back out.
  if (page == 0) return kBackedOut;
  // The poll's answer goes back unchanged: 0 stays on the screen, 1 or 2 leaves it.
  return screen.engine_value(kStatPoll, {page});
}

}  // namespace plankrun::runtime::frontend
