// The trick screen: entered from the front end's main loop, it runs its own
// frame loop over a window holding the trick menu, the skater's name, a title
// picture and the skater turning in 3-D in the right half of the display, and
// frees everything it loaded when the trick menu asks to leave.
#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/skater_screen_run.h"
#include "runtime/frontend/create_skater/trick_screen_layout.h"
#include "runtime/frontend/create_skater/trick_screens.h"
#include "runtime/frontend/framework/select_screen.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::int_at;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace trickscreen;

constexpr std::uint32_t kLightDefaults = 0x418200;
constexpr std::uint32_t kClearRegion = 0x4B32F0, kSkaterDelete = 0x422EC0, kFreeCustom = 0x423B50;
constexpr std::uint32_t kAnimationHooks = 0x480FA0;
constexpr std::uint32_t kBeginView = 0x45E8E0, kBuildTransform = 0x461BF0, kRenderObjects = 0x45F530,
                        kRenderCleanup = 0x45F3F0;
constexpr std::uint32_t kStepAddress = 0x4C0230, kUpdateAddress = 0x4C0200, kDrawAddress = 0x4C0120;
// One list serves the whole run: open receives these six names, a failed allocation unloads them,
// and close receives them again. The first is also the name screen_load_font looks up, so dropping
// it here would leave that lookup without its file.
constexpr std::uint32_t kFontFiles[6] = {0x526ACC, 0x52544C, 0x52796C, 0x527960, 0x527940, 0x527950};
constexpr std::uint32_t kScreenFontName = 0x526ACC;
constexpr std::uint32_t kTitleName = 0x527850, kBackgroundName = 0x525464;
constexpr std::uint32_t kAssertNoRegion = 0x527860, kAssertNoCustom = 0x539DA0;
constexpr std::uint32_t kTextSize = 48, kSpriteSize = 44;
// Byte offset inside the record that the kDisplayBuffer word points at; screen_draw hands the word
// found there to the begin-view routine.
constexpr std::uint32_t kOrderingTable = 136;
constexpr std::uint32_t kCustomFlag = 2;
constexpr std::int32_t kProjection = 1706;

}  // namespace

// The whole screen runs while the arguments are being worked out, so SelectScreen receives a
// finished answer to store at `result`. The first argument is unnamed because nothing here reads
// it.
std::uint32_t TrickScreens::screen_call(std::uint32_t, std::uint32_t result) {
  return SelectScreen(screen).screen_call(result, run());
}

std::uint32_t TrickScreens::run() {
  auto& memory = screen.memory;
  // The word returned by open has to be kept until the end: the failure path writes it back to
  // kSkyColour, and the normal path passes it to close.
  const std::uint32_t sky = skaterrun::open(
      screen, kFontFiles, [this, &memory] { skaters->set_active_slot(global_word(memory, kCurrentPlayer)); });

  std::uint32_t record = screen.operator_new(kScreenSize);
  if (record == 0) {
    // Put back what the run changed before refusing.
    set_global_word(memory, kSkyColour, sky);
    // The throw below skips skaterrun::close, so the fonts have to be unloaded here by the same
    // names that open was given.
    for (const std::uint32_t name : kFontFiles) screen.font_unload(name);
    throw RetailFailure("operator new gave no block for the trick screen in TrickMenu_Run");
  }
  // Everything after this line uses the address the constructor returns, not the one operator new
  // gave. When `routed` is non-zero the guest's own constructor runs instead of screen_construct.
  record = screen.routed != 0 ? screen.engine_value(0x4BF870, {record}) : screen_construct(record);
  skaterrun::settle(screen);

  const int answer = screen.frame_loop(
      [this, record]() {
        // The route is chosen again on each call, in all three callbacks, and the record is
        // captured by value. Both routes must therefore accept a record built by either
        // constructor.
        return static_cast<int>(screen.routed != 0 ? screen.engine_value(kStepAddress, {record})
                                                   : screen_step(record));
      },
      [this, record]() {
        if (screen.routed != 0) {
          screen.engine(kUpdateAddress, {record});
        } else {
          screen_update_frame(record);
        }
      },
      [this, record]() {
        if (screen.routed != 0) {
          screen.engine(kDrawAddress, {record, 0, 0});
        } else {
          screen_draw(record, 0, 0);
        }
      });

  // Destruction is passed in as a callback, so close settles where screen_destroy falls among its
  // other teardown steps. The frame loop's answer goes through close as well, and close's result
  // is what run returns.
  return skaterrun::close(screen, sky, kFontFiles, record, [this](std::uint32_t r) { screen_destroy(r); }, answer);
}

// Builds the record in dependency order: the window base first, then the font object, the view and
// the light, then the scene and the font's contents, and last the child windows that draw with
// that font. Moving the name text above screen_load_font would build it on a font whose fields are
// not yet filled.
std::uint32_t TrickScreens::screen_construct(std::uint32_t record) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(record, 0, 0, -1, -1);
  screen.font_construct(record + kScreenFont);
  // Written after window_construct so that the first word ends up holding this screen's own table,
  // whatever the base constructor left there.
  set_word_at(memory, record, kScreenVtable);
  screen.init_view(record + kView);
  screen.engine(kLightDefaults, {record + kLight});
  // Both region words get their "none" value before screen_setup_scene, which passes their
  // addresses on to be filled. Setting them afterwards would wipe the regions just obtained.
  set_word_at(memory, record + kAnimRegion, 0xFFFFFFFF);
  set_word_at(memory, record + kModelRegion, 0xFFFFFFFF);
  screen_setup_scene(record);
  screen_load_font(record);

  // Called for its side effect: it makes sure the scratch line exists in guest memory before
  // format_name writes the player's name there.
  scratch();
  skaters->format_name(global_word(memory, kCurrentPlayer), kScratchLine);
  screen.fonts->ellipsize(record + kScreenFont, kScratchLine, 256);

  // A failed allocation leaves `menu` at 0, and that 0 is stored too. screen_step reads it on the
  // first frame and ends the screen.
  std::uint32_t menu = screen.operator_new(kMenuSize);
  if (menu != 0) menu = menu_construct(menu, 0, 0);
  set_word_at(memory, record + kScreenMenu, menu);
  windows.window_add(record, menu);

  // No field of the record keeps this text box, so the window list is the one link to it from here
  // on. The title below is both listed and stored in kScreenTitle.
  std::uint32_t name = screen.operator_new(kTextSize);
  if (name != 0) name = windows.text_construct(name, kScratchLine, record + kScreenFont, 170, 35, -1, -1);
  windows.window_add(record, name);

  std::uint32_t title = screen.operator_new(kSpriteSize);
  if (title != 0) title = windows.sprite_construct(title, kTitleName, 32, 42, -256, -1, 0, 0);
  windows.window_add(record, title);
  set_word_at(memory, record + kScreenTitle, title);

  // The background is not added as a child window, so window_draw and window_destroy do not cover
  // it here. screen_draw and screen_destroy each handle it by a call of their own.
  set_word_at(memory, record + kScreenBackground, screen.background_sprite(kBackgroundName));
  return record;
}

// Passes the addresses of the record's fields, not their values, so that the scene can write its
// regions and preview object straight into the record.
void TrickScreens::screen_setup_scene(std::uint32_t record) {
  if (create_screens != nullptr) {
    create_screens->preview_scene(record + kAnimRegion, record + kModelRegion, record + kPreview, record + kLight);
  }
}

// Starts from a copy of the loaded font and then overrides single fields of the screen's own copy.
// The copy has to come first, or it would overwrite the settings below it.
void TrickScreens::screen_load_font(std::uint32_t record) {
  auto& memory = screen.memory;
  const std::uint32_t font = record + kScreenFont;
  screen.menus->copy_font_fields(font, screen.find_font(kScreenFontName));
  set_word_at(memory, font + 4, 1);
  set_word_at(memory, font + 8, 3);
  screen.fonts->set_rgb(font, 128, 128, 128);
  set_word_at(memory, font + 48, 4096);
  core::views::set_byte_at(memory, font + 33, 0);
  set_word_at(memory, font + 12, 0);
  set_word_at(memory, font + 16, 0);
}

void TrickScreens::screen_destroy(std::uint32_t record) {
  auto& memory = screen.memory;
  set_word_at(memory, record, kScreenVtable);
  const std::uint32_t animation = word_at(memory, record + kAnimRegion);
  if (animation == 0xFFFFFFFF) screen.services.assert_failed(kAssertNoRegion);
  screen.engine(kClearRegion, {animation, 1, 0});
  // A zero word means there is no preview object to delete. Otherwise it is deleted by a virtual
  // call, so the object's own class decides how it is torn down.
  if (const std::uint32_t preview = word_at(memory, record + kPreview); preview != 0)
    screen.menus->vcall_item("virtual_delete", preview, 0, {1});
  SelectScreen(screen).release_sprite(word_at(memory, record + kScreenBackground));
  // Character entries lie 368 bytes apart, so character 3 has its flag word at 0x53A514 + 1104 =
  // 0x53A964.
  const std::uint32_t flags =
      global_word(memory, kCharacterFlags + kCharacterStride * static_cast<std::uint32_t>(skaters->current_character()));
  if ((flags & kCustomFlag) != 0) {
    const std::uint32_t custom = global_word(memory, kCustomSkater);
    if (custom == 0) screen.services.assert_failed(kAssertNoCustom);
    screen.engine(kSkaterDelete, {custom});
    // screen_update_frame tests this word for non-zero, so it must not keep the address of a
    // skater that has just been deleted.
    set_global_word(memory, kCustomSkater, 0);
  } else {
    screen.engine(kClearRegion, {word_at(memory, record + kModelRegion), 1, 0});
    screen.engine(kClearRegion, {word_at(memory, record + kAnimRegion), 1, 0});
  }
  // The font lives inside the record and was constructed after the window base, so it is destroyed
  // before it.
  screen.font_destroy(record + kScreenFont);
  screen.windows->window_destroy(record);
}

// Bit 0 of `flags` says whether the storage is freed as well: 1 destroys and frees, 0 destroys and
// leaves the memory to its owner. The returned address is just a number once the block has been
// freed.
std::uint32_t TrickScreens::screen_delete(std::uint32_t record, std::uint32_t flags) {
  screen_destroy(record);
  if ((flags & 1) != 0) screen.operator_delete(record);
  return record;
}

void TrickScreens::screen_update_frame(std::uint32_t record) {
  auto& memory = screen.memory;
  if (const std::uint32_t preview = word_at(memory, record + kPreview); preview != 0)
    screen.engine(kAnimationHooks, {preview});
  // The call receives the address of the kCustomSkater word, not the pointer held in it.
  if (global_word(memory, kCustomSkater) != 0) screen.engine_value(kFreeCustom, {1, kCustomSkater});
  screen.windows->window_update(record);
}

// Draws in a fixed order: the 3-D view is opened, the skater rendered and the view cleaned up,
// then come the child windows and finally the background sprite.
void TrickScreens::screen_draw(std::uint32_t record, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  const std::uint32_t width = global_word(memory, kDisplayWidth);
  const std::uint32_t view = record + kView;
  set_half_at(memory, view + 0, width);
  set_half_at(memory, view + 2, global_word(memory, kDisplayHeight));
  // Half the display width shifts the view to the right half. On a 640-wide display, halfword 0
  // gets 640 and this one gets 320.
  set_half_at(memory, view + 4, width >> 1);
  set_half_at(memory, view + 6, 0);
  set_half_at(memory, view + 12, static_cast<std::uint32_t>(kProjection));
  // Two reads are needed: kDisplayBuffer holds the address of a record, and the wanted word lies
  // 136 bytes into it. The address is read afresh on each draw.
  screen.engine(kBeginView, {kViewObject, view, word_at(memory, global_word(memory, kDisplayBuffer) + kOrderingTable)});
  const std::uint32_t preview = word_at(memory, record + kPreview);
  // Without a preview object just the two object calls are skipped; the view is still opened above
  // and cleaned up below.
  if (preview != 0) {
    screen.engine(kBuildTransform, {preview});
    screen.engine(kRenderObjects, {preview});
  }
  screen.engine(kRenderCleanup);
  screen.windows->window_draw(record, x + int_at(memory, record + kCurrentX), y + int_at(memory, record + kCurrentY));
  screen.draw_background(word_at(memory, record + kScreenBackground));
}

std::uint32_t TrickScreens::screen_step(std::uint32_t record) {
  const std::uint32_t menu = word_at(screen.memory, record + kScreenMenu);
  if (menu == 0) return 1;  // no menu to choose with: the screen ends
  return menu_update(menu);
}

}  // namespace plankrun::runtime::frontend
