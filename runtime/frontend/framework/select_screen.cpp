// The select screens' shared lifecycle: callback record, screen call, run
// sequence, object building blocks and the common update, draw and destroy.
#include "runtime/frontend/framework/select_screen.h"

#include <cstdio>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/frontend/widgets/menu_list_fields.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace select_screen;

// Retail routine addresses. ScreenKit::engine turns each into an "engine_%08x" service name, so a
// wrong digit asks for another service and nothing here would catch it.
constexpr std::uint32_t kUpdateSky = 0x42FC70;         // Db_UpdateSky
constexpr std::uint32_t kPreLoad = 0x4A90F0;           // PRE_Load
constexpr std::uint32_t kPreUnload = 0x4A9330;         // PRE_Unload
constexpr std::uint32_t kClearTriggers = 0x489670;     // Pad_ClearTriggers
constexpr std::uint32_t kPadPollAny = 0x46F650;        // Menu_PadPollAny
constexpr std::uint32_t kSpriteDestroy = 0x4D78C0;     // D3DSprite_Destroy

constexpr std::uint32_t kCallbackExit = 0, kCallbackCall = 12;

// Menu building.
constexpr std::int32_t kListCentreX = 1, kListCentreY = 1, kListSpacing = 3, kListPulse = 0;
// Bytes allocated for one arrow image before "sprite_construct" is asked to build it; the name
// limit below caps how far the guest file name is read.
constexpr std::uint32_t kImageSize = 92;
constexpr std::uint64_t kImageNameLimit = 256;

// Menu list slots.
constexpr std::uint32_t kListDelete = 0, kListArrows = 1, kListLayout = 2, kListDraw = 3, kListSnap = 4,
                        kListNavigate = 5, kListAdd = 6;
// Slot 0 of an item's table. destroy uses it for the properties blocks, the arrow images and the
// text items alike.
constexpr std::uint32_t kItemDelete = 0;

// The first pad's menu direction: player 0, no hold, repeat every 6 frames.
constexpr std::uint32_t kRepeatPeriod = 6;

// Guest words are unsigned, so a signed setting keeps its bit pattern: word(-1) is 0xFFFFFFFF.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

// Writes just the words at +0 and +12; whatever lies between them in the record is left as it was.
void SelectScreen::init_callbacks(std::uint32_t record, std::uint32_t exit_routine, std::uint32_t call_routine) {
  set_word_at(screen.memory, record + kCallbackExit, exit_routine);
  set_word_at(screen.memory, record + kCallbackCall, call_routine);
}

std::uint32_t SelectScreen::screen_call(std::uint32_t result, std::uint32_t value) {
  set_word_at(screen.memory, result, value);
  return value;
}

// The fonts are loaded before construct because find_font, which fill_font relies on, finds loaded
// fonts by name. The object is tested again at each later step, since a plan with
// leave_when_unbuilt carries on here with object 0.
int SelectScreen::run(const SelectRunPlan& plan, const std::function<void(std::uint32_t)>& construct,
                      const std::function<int(std::uint32_t)>& loop,
                      const std::function<void(std::uint32_t)>& destroy,
                      const std::function<bool(std::uint32_t)>& ready) {
  const std::uint32_t sky = clear_sky();
  if (plan.archive != 0) pre_load(plan.archive);
  for (const std::uint32_t font : plan.fonts) screen.font_load(font);
  const std::uint32_t object = screen.operator_new(plan.size);
  if (object == 0 && !plan.leave_when_unbuilt) {
    throw RetailFailure(std::string(plan.routine) + ": the " + std::to_string(plan.size) + "-byte " + plan.what +
                        " could not be allocated");
  }
  if (object != 0) construct(object);
  // The archive lasts only through construct, so the frame loop cannot count on anything still
  // being read from it.
  if (plan.archive != 0) pre_unload(plan.archive);
  // Clears the triggers right before the loop, so that a press left over from the previous screen
  // or from loading is not taken by the first poll.
  clear_pads();
  // Without its object, or with one not whole, the screen has nothing to
  // run: it leaves at once, as a back press would.
  int answer = kBack;
  // An empty `ready` counts as a yes. An object that `ready` turns down skips the loop but is
  // still destroyed and freed below, because construct has already run on it.
  if (object != 0 && (!ready || ready(object))) {
    answer = loop(object);
  } else {
    std::fprintf(stderr, "kits: the %s could not be built and was left at once\n", plan.what);
  }
  restore_sky(sky);
  if (object != 0) {
    // The callable releases what the object owns and must leave the block itself alone, because
    // the next line frees it. Passing scalar_delete with bit 0 set here would free the block
    // twice.
    destroy(object);
    screen.operator_delete(object);
  }
  // Comes after destroy, so the object's own font copies are ended before the loaded fonts go.
  for (const std::uint32_t font : plan.fonts) screen.font_unload(font);
  return answer;
}

// kBack (2) becomes 0xFFFFFFFF. kDone gives 0, and so does kStay, which the loop can answer when
// the quit combination ends it.
std::uint32_t SelectScreen::run_answer(int loop_answer) { return loop_answer == kBack ? 0xFFFFFFFFu : 0u; }

// The lambdas hold references to this call's parameters, which works because ScreenKit::frame_loop
// does not store its callables.
int SelectScreen::frame_loop(std::uint32_t object, const std::function<int()>& poll,
                             const std::function<void(std::uint32_t)>& update,
                             const std::function<void(std::uint32_t, std::int32_t, std::int32_t)>& draw) {
  return screen.frame_loop(poll, [&] { update(object); }, [&] { draw(object, 0, 0); });
}

// The old colour is read before the word is zeroed, and the update call follows the write so that
// it runs with the cleared colour.
std::uint32_t SelectScreen::clear_sky() {
  const std::uint32_t saved = global_word(screen.memory, kSkyColour);
  set_global_word(screen.memory, kSkyColour, 0);
  screen.engine(kUpdateSky);
  return saved;
}

// Writes the word alone; unlike clear_sky it makes no kUpdateSky call.
void SelectScreen::restore_sky(std::uint32_t saved) { set_global_word(screen.memory, kSkyColour, saved); }

// The manager is read from its guest word on each call, so it must have been created before a
// screen loads an archive.
void SelectScreen::pre_load(std::uint32_t archive) {
  screen.engine(kPreLoad, {global_word(screen.memory, kPreManager), archive, 0});
}

void SelectScreen::pre_unload(std::uint32_t archive) {
  screen.engine(kPreUnload, {global_word(screen.memory, kPreManager), archive});
}

void SelectScreen::clear_pads() {
  screen.engine(kClearTriggers, {kPad1});
  screen.engine(kClearTriggers, {kPad2});
}

void SelectScreen::construct_window(std::uint32_t object) { screen.windows->window_construct(object, 0, 0, -1, -1); }

// A sprite that could not be allocated is stored as 0, which draw_background and
// release_background later report.
void SelectScreen::construct_background(std::uint32_t object) {
  set_word_at(screen.memory, object + kBackgroundSprite, screen.background_sprite(kBackgroundName));
}

void SelectScreen::fill_font(std::uint32_t font, std::uint32_t source_name, const SelectFontLook& look) {
  copy_font(font, screen.find_font(source_name), look);
}

// The copy comes first because the look's words overwrite part of it. An unset word16 or scale
// keeps what the copy left there. The scale is Q12, so the default 4096 is 1.0 and 2048 would be
// half size.
void SelectScreen::copy_font(std::uint32_t font, std::uint32_t source_font, const SelectFontLook& look) {
  auto& memory = screen.memory;
  screen.menus->copy_font_fields(font, source_font);
  set_word_at(memory, font + font::kHAlign, word(look.h_align));
  set_word_at(memory, font + font::kVAlign, word(look.v_align));
  set_word_at(memory, font + font::kSpacing, word(look.word12));
  if (look.word16) set_word_at(memory, font + font::kSpacing2, word(*look.word16));
  screen.fonts->set_rgb(font, look.red, look.green, look.blue);
  set_byte_at(memory, font + font::kShadow, look.byte33);
  if (look.scale) set_word_at(memory, font + font::kScale, word(*look.scale));
}

std::uint32_t SelectScreen::menu_list(std::int32_t x, std::int32_t y) {
  const std::uint32_t list = screen.operator_new(menu_list::kSize);
  if (list == 0) return 0;
  screen.menus->list_construct(list, x, y, kListWidth, kListHeight, kListCentreX, kListCentreY, kListSpacing,
                               kListPulse);
  return list;
}

std::uint32_t SelectScreen::menu_properties() {
  const std::uint32_t block = screen.operator_new(menu_properties::kSize);
  if (block == 0) return 0;
  screen.menus->properties_construct(block);
  return block;
}

// `text_word` is the address of a table word. Its content is read once, here, and that is what the
// item receives.
std::uint32_t SelectScreen::menu_text(std::uint32_t id, std::uint32_t text_word, std::uint32_t properties) {
  const std::uint32_t item = screen.operator_new(menu_item::kTextItemSize);
  if (item == 0) return 0;
  screen.menus->text_construct(item, id, word_at(screen.memory, text_word), properties);
  return item;
}

std::uint32_t SelectScreen::arrow_image(std::uint32_t name) {
  auto& services = screen.services;
  std::uint32_t image = screen.operator_new(kImageSize);
  if (image != 0) {
    services.note("sprite_construct", {image, name, 1, 0, 0}, screen.memory.cstring(name, kImageNameLimit));
    // note makes the call and value takes its answer, so from here on the image is what the
    // service returned, or 0 without an answer, and not the block allocated above.
    image = services.value("sprite_construct", 0);
  }
  services.note("sprite_init", {image}, {});
  return image;
}

// The layout call comes last, when the items and arrows are all in place. The items still belong
// to the screen object: destroy deletes them one by one, apart from the list.
void SelectScreen::fill_list(std::uint32_t list, std::span<const std::uint32_t> items, std::uint32_t first_arrow,
                             std::uint32_t second_arrow) {
  auto& menus = *screen.menus;
  if (list == 0) return;
  for (const std::uint32_t item : items) {
    if (item != 0) menus.vcall_list("list_v6", list, kListAdd, {item});
  }
  menus.vcall_list("list_v1", list, kListArrows, {first_arrow, second_arrow, word(kArrowGap)});
  menus.vcall_list("list_v2", list, kListLayout);
}

void SelectScreen::add_prompt(std::uint32_t object, std::uint32_t key, std::uint32_t text, std::uint32_t font,
                              std::int32_t x, std::int32_t y) {
  screen.windows->window_add(object, screen.prompt(key, text, font, x, y));
}

// The list is drawn here and not in draw(). Drawing precedes navigation, so a direction given in
// this frame shows in the next one.
void SelectScreen::update(std::uint32_t object, std::uint32_t list, std::uint32_t direction) {
  if (list != 0) {
    auto& menus = *screen.menus;
    menus.vcall_list("list_v3", list, kListDraw);
    menus.vcall_list("list_v5", list, kListNavigate, {direction});
    menus.vcall_list("list_v4", list, kListSnap);
  }
  screen.windows->window_update(object);
}

std::uint32_t SelectScreen::first_pad_direction() {
  screen.services.note("pad_edges", {0, 0, kRepeatPeriod}, {});
  // With no answer from the service the result is 0xFFFFFFFF, the same as no direction.
  return screen.services.value("pad_edges", 0xFFFFFFFFu);
}

std::uint32_t SelectScreen::any_pad_direction() { return screen.engine_value(kPadPollAny); }

void SelectScreen::draw(std::uint32_t object, std::int32_t x, std::int32_t y) {
  screen.windows->window_draw(object, x, y);
  draw_background(object);
}

void SelectScreen::draw_background(std::uint32_t object) {
  const std::uint32_t sprite = word_at(screen.memory, object + kBackgroundSprite);
  // Should the report return, the kit's draw call below does nothing for sprite 0.
  if (sprite == 0) screen.services.assert_failed(kAssertNoBackground);
  screen.draw_background(sprite);
}

// Writes the same tick counter that ScreenKit::game_frame_tick keeps.
std::uint32_t SelectScreen::clock_wait() {
  screen.services.note("clock_wait", {}, {});
  const std::uint32_t tick = screen.services.value("clock_wait", 0);
  set_global_word(screen.memory, kTickCounter, tick);
  return tick;
}

// The object's words are read but not cleared, so this must run once per object; a second run
// would delete the same blocks again.
void SelectScreen::destroy(std::uint32_t object, const SelectScreenParts& parts) {
  auto& memory = screen.memory;
  auto& menus = *screen.menus;
  // Set first, as a C++ destructor does, so that virtual calls during the teardown find this
  // class's table.
  set_word_at(memory, object, parts.vtable);

  release_background(object);

  if (const std::uint32_t list = word_at(memory, object + parts.list); list != 0) {
    menus.vcall_list("virtual_delete", list, kListDelete, {1});
  }
  const auto delete_item = [&](std::uint32_t offset) {
    if (const std::uint32_t item = word_at(memory, object + offset); item != 0) {
      menus.vcall_item("virtual_delete", item, kItemDelete, {1});
    }
  };
  for (const std::uint32_t offset : parts.properties) delete_item(offset);
  delete_item(parts.arrows);
  delete_item(parts.arrows + 4);
  // Item words lie 4 bytes apart: items = 200 with item_count = 3 visits offsets 200, 204 and 208.
  // Zero words are skipped by delete_item.
  for (std::uint32_t i = 0; i < parts.item_count; ++i) delete_item(parts.items + 4 * i);

  // Last built, first ended. The fonts lie inside the object, so they are ended at object + offset
  // and never freed separately.
  for (auto font = parts.fonts.rbegin(); font != parts.fonts.rend(); ++font) screen.font_destroy(object + *font);
  screen.windows->window_destroy(object);
}

void SelectScreen::release_background(std::uint32_t object) {
  const std::uint32_t sprite = word_at(screen.memory, object + kBackgroundSprite);
  if (sprite == 0) screen.services.assert_failed(kAssertNoBackground);
  release_sprite(sprite);
}

// The sprite's own release must come before its block is freed, since it still works on that
// block.
void SelectScreen::release_sprite(std::uint32_t sprite) {
  if (sprite == 0) return;
  screen.engine(kSpriteDestroy, {sprite});
  screen.services.note("crt_delete", {sprite}, {});
}

// Only bit 0 counts: flags 1 and 3 free the block, 0 and 2 do not. After a free the answered
// address merely identifies the object and must not be read through.
std::uint32_t SelectScreen::scalar_delete(std::uint32_t object, std::uint32_t flags, const SelectScreenParts& parts) {
  destroy(object, parts);
  if ((flags & 1) != 0) screen.operator_delete(object);
  return object;
}

}  // namespace plankrun::runtime::frontend
