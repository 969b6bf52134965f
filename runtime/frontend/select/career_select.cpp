// The career select screen: a menu of three choices (continue the career in
// memory, start a fresh one, load one from the memory card). A load runs the
// in-game memory-card screen inside this screen's frame loop, drawn in place
// of the menu; the screen ends as soon as a load succeeds.
#include <array>
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/framework/select_screen.h"
#include "runtime/frontend/select/career_select.h"
#include "runtime/frontend/widgets/menu_item.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_word_at;
using core::views::word_at;
using namespace select_screen;

constexpr std::uint32_t kExitCallback = 0x4173F0;  // CareerSelect_ExitCallback
// Guest addresses, handed over as plain numbers when the callbacks are registered.
constexpr std::uint32_t kScreenCall = 0x417400;    // CareerSelect_ScreenCall

// The screen object.
constexpr std::uint32_t kSize = 1244;
constexpr std::uint32_t kVtable = 0x518508;
constexpr std::uint32_t kFontA = 176, kFontB = 508;
// The offsets tile the object without gaps: 96 item words of 4 bytes run from 848 to 1232, two
// arrow words reach 1240, and the mode word ends at 1244, which is kSize. Changing kItemCount
// moves everything after it.
constexpr std::uint32_t kList = 840, kProperties = 844, kItems = 848, kArrows = 1232, kMode = 1240;
constexpr std::uint32_t kItemCount = 96;

// Screen modes.
constexpr std::int32_t kModeMenu = -1, kModeLoad = 1, kModeSave = 2;

// Retail names: the archive, the font files, the arrow images, the prompts.
constexpr std::uint32_t kArchive = 0x5254F0;
constexpr std::uint32_t kFontAName = 0x525458, kFontBName = 0x52544C, kCardFontName = 0x5254E0;
constexpr std::uint32_t kFirstArrow = 0x52543C, kSecondArrow = 0x52542C;
constexpr std::uint32_t kPromptText = 0x5252F0;
constexpr std::int32_t kPromptY = 220;
// A button prompt at the foot of the screen; the prompts share one text, font and height and
// differ in key and horizontal place.
struct Prompt {
  std::uint32_t key;
  std::int32_t x;
};
constexpr std::array<Prompt, 3> kPrompts{{{0x52541C, 230}, {0x52540C, 400}, {0x525400, 50}}};

// The choices: id and text table word, in item order.
constexpr std::uint32_t kContinue = 3, kFresh = 0, kLoad = 1, kSave = 2;
// The id is what the list reports for the highlighted item and what poll switches on, so it need
// not match the item's position: Continue comes first but has id 3.
struct Choice {
  std::uint32_t id;
  std::uint32_t text_word;
};
constexpr std::array<Choice, 3> kChoices{{{kContinue, 0x52E6AC}, {kFresh, 0x52E6B0}, {kLoad, 0x52E6B4}}};

// Set while there is no career in memory to continue with.
constexpr std::uint32_t kNoCareer = 0x52CB3D;

// The look of the fonts: alignments, +12, +16, colour, byte +33, scale.
const SelectFontLook kLookA{1, 3, 0, 0, 64, 128, 128, 0, 3072};
const SelectFontLook kLookB{0, 3, 0, std::nullopt, 128, 128, 128, 0, 2048};
constexpr std::uint32_t kMenuScale = 3072;

// Retail routines.
constexpr std::uint32_t kResetSaveImage = 0x4138F0;    // Career_ResetSaveImage
constexpr std::uint32_t kSetupCareerLoad = 0x47A6C0;   // Mmu_SetupCareerLoadBuffer
constexpr std::uint32_t kSetupCareerSave = 0x47A0B0;   // Mmu_SetupCareerSaveBuffer
constexpr std::uint32_t kUpdateCardScreen = 0x47AC60;  // Mmu_UpdateScreen
constexpr std::uint32_t kFinalizeCardScreen = 0x47AE10;  // Mmu_FinalizeIngameScreen
constexpr std::uint32_t kDrawCardScreen = 0x47ACE0;    // Mmu_DrawScreen

// The card loads and saves the screen sets up.
constexpr std::uint32_t kLoadArgs[] = {1, 1, 0};
constexpr std::uint32_t kSaveArgs[] = {18, 18, 1};

constexpr std::uint32_t kAssertBadChoice = 0x5254C4, kAssertNotLoading = 0x5254B0, kAssertNotSaving = 0x52549C;

// The two results that end the card screen; step_card_screen takes any other value as still
// running.
constexpr std::uint32_t kCardSuccess = 1, kCardFailure = 2;

// One description used by both destroy and scalar_delete, so the two tear down the same set of
// parts.
const SelectScreenParts kParts{kVtable, kList, {kProperties}, kArrows, kItems, kItemCount, {kFontA, kFontB}};

// Keeps the bit pattern, so the menu mode -1 is stored as 0xFFFFFFFF and reads back as -1 through
// int_at.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

void CareerSelect::init_callbacks(std::uint32_t record) {
  SelectScreen(screen).init_callbacks(record, kExitCallback, kScreenCall);
}

// The whole screen runs inside this call: run returns only once the player has left, and its
// answer is then combined with the incoming result.
std::uint32_t CareerSelect::screen_call(std::uint32_t /*args*/, std::uint32_t result) {
  return SelectScreen(screen).screen_call(result, run());
}

// Supplies the steps of the screen's life to the shared runner: construct, a frame loop over poll,
// update and draw, and destroy. The mode word in the object links the three frame steps, since
// each reads it to tell the menu from the card screen.
std::uint32_t CareerSelect::run() {
  SelectScreen select(screen);
  const SelectRunPlan plan{kArchive, {kFontAName, kFontBName, kCardFontName}, kSize, "CareerSelect_Run",
                           "career select screen"};
  const int answer = select.run(
      plan, [this](std::uint32_t object) { construct(object); },
      [&](std::uint32_t object) {
        return select.frame_loop(
            object, [&] { return static_cast<int>(poll(object)); }, [this](std::uint32_t o) { update(o); },
            [this](std::uint32_t o, std::int32_t x, std::int32_t y) { draw(o, x, y); });
      },
      [this](std::uint32_t object) { destroy(object); });
  return SelectScreen::run_answer(answer);
}

// Builds in dependency order: the fonts are filled before the menu properties and prompts use
// them, and the list, items and arrows exist before fill_list joins them.
std::uint32_t CareerSelect::construct(std::uint32_t object) {
  auto& memory = screen.memory;
  SelectScreen select(screen);
  select.construct_window(object);
  screen.font_construct(object + kFontA);
  screen.font_construct(object + kFontB);
  set_word_at(memory, object, kVtable);
  set_word_at(memory, object + kMode, word(kModeMenu));
  select.construct_background(object);
  select.fill_font(object + kFontA, kFontAName, kLookA);
  select.fill_font(object + kFontB, kFontBName, kLookB);

  const std::uint32_t list = select.menu_list(0, 4);
  set_word_at(memory, object + kList, list);
  const std::uint32_t properties = select.menu_properties();
  set_word_at(memory, object + kProperties, properties);
  if (properties != 0) {
    const std::uint32_t font = properties + menu_properties::kFont;
    // Copies font A's look, so it has to follow fill_font. Colour and scale are set afterwards
    // because the copy could overwrite them.
    screen.menus->copy_font_fields(font, object + kFontA);
    screen.fonts->set_rgb(font, 128, 128, 128);
    set_word_at(memory, font + font::kScale, kMenuScale);
    // Large and normal scale are equal, so the two sizes do not differ in this menu.
    set_word_at(memory, properties + menu_properties::kLargeScale, kMenuScale);
    set_word_at(memory, properties + menu_properties::kNormalScale, kMenuScale);
  }

  // Starts zeroed: three entries receive items and the other 93 stay 0, which marks them as empty
  // when the whole table is stored in the object.
  std::array<std::uint32_t, kItemCount> items{};
  for (std::size_t i = 0; i < kChoices.size(); ++i) {
    items[i] = select.menu_text(kChoices[i].id, kChoices[i].text_word, properties);
    // Applies only to Continue, the first choice. It stays in the list but is disabled, so the
    // positions of the other items do not change.
    if (i == 0 && items[i] != 0 && global_byte(memory, kNoCareer) != 0) {
      set_byte_at(memory, items[i] + menu_item::kEnabled, 0);
    }
  }
  for (std::uint32_t i = 0; i < kItemCount; ++i) set_word_at(memory, object + kItems + 4 * i, items[i]);

  const std::uint32_t first = select.arrow_image(kFirstArrow);
  set_word_at(memory, object + kArrows, first);
  const std::uint32_t second = select.arrow_image(kSecondArrow);
  set_word_at(memory, object + kArrows + 4, second);
  select.fill_list(list, items, first, second);

  for (const Prompt& prompt : kPrompts) {
    select.add_prompt(object, prompt.key, kPromptText, object + kFontB, prompt.x, kPromptY);
  }
  return object;
}

void CareerSelect::destroy(std::uint32_t object) { SelectScreen(screen).destroy(object, kParts); }

std::uint32_t CareerSelect::scalar_delete(std::uint32_t object, std::uint32_t flags) {
  return SelectScreen(screen).scalar_delete(object, flags, kParts);
}

// Answers the frame loop with stay, done or back. While a card load or save runs, it takes the
// whole step and no menu button is read.
std::uint32_t CareerSelect::poll(std::uint32_t object) {
  auto& memory = screen.memory;
  const std::int32_t mode = int_at(memory, object + kMode);
  if (mode == kModeSave) {
    update_save(object);
    return kStay;
  }
  if (mode == kModeLoad) return update_load(object);
  if (mode != kModeMenu) return kStay;

  // Plays the sound only; the highlight itself is moved by update, from the pad direction.
  if (global_byte(memory, trigger(kPad1, kButtonUp)) != 0 || global_byte(memory, trigger(kPad1, kButtonDown)) != 0) {
    screen.sfx(kSoundMove);
  }
  if (global_byte(memory, trigger(kPad1, kButtonConfirm)) != 0) {
    screen.sfx(kSoundConfirm);
    // The trigger is consumed, so code that reads it later does not act on the same press again.
    set_global_byte(memory, trigger(kPad1, kButtonConfirm), 0);
    const std::uint32_t list = word_at(memory, object + kList);
    // A missing list yields an id that matches no choice, which ends in the assertion below
    // instead of a read through 0.
    const std::uint32_t id = list != 0 ? screen.menus->list_highlighted_id(list) : 0xFFFFFFFFu;
    switch (id) {
      case kFresh:
        // A fresh career counts as one in memory, so the flag is cleared, and the save image is
        // reset before the screen ends. Continue ends it the same way but leaves both untouched.
        set_global_byte(memory, kNoCareer, 0);
        screen.engine(kResetSaveImage);
        return kDone;
      case kContinue:
        return kDone;
      case kLoad:
        screen.engine(kSetupCareerLoad, {std::begin(kLoadArgs), std::end(kLoadArgs)});
        // Set only after the card buffer has been prepared, because from the next poll on this
        // mode routes every step to the card screen.
        set_word_at(memory, object + kMode, word(kModeLoad));
        return kStay;
      case kSave:
        screen.engine(kSetupCareerSave, {std::begin(kSaveArgs), std::end(kSaveArgs)});
        set_word_at(memory, object + kMode, word(kModeSave));
        return kStay;
      default:
        screen.services.assert_failed(kAssertBadChoice);
        return kStay;
    }
  }
  // Reached only without a confirm press, since every confirm case returns; confirm therefore wins
  // when both arrive in one frame.
  if (global_byte(memory, trigger(kPad1, kButtonBack)) != 0) {
    screen.sfx(kSoundBack);
    set_global_byte(memory, trigger(kPad1, kButtonBack), 0);
    return kBack;
  }
  return kStay;
}

// Its 1 or 0 goes through poll straight to the frame loop. A failed load gives 0, the same as one
// still running, but by then the mode is back to the menu and the player can choose again.
std::uint32_t CareerSelect::update_load(std::uint32_t object) {
  if (int_at(screen.memory, object + kMode) != kModeLoad) screen.services.assert_failed(kAssertNotLoading);
  return step_card_screen(object) == kCardSuccess ? 1 : 0;
}

// The outcome is dropped on purpose of the return value: 0 in every case, so a finished save leads
// back to the menu and does not end the screen.
std::uint32_t CareerSelect::update_save(std::uint32_t object) {
  if (int_at(screen.memory, object + kMode) != kModeSave) screen.services.assert_failed(kAssertNotSaving);
  step_card_screen(object);
  return 0;
}

// Advances the card screen by one step for loads and saves alike, returning 0 while it runs. With
// result 2, for example, it finalizes with 2, restores the menu mode, clears the pads and returns
// 2.
std::uint32_t CareerSelect::step_card_screen(std::uint32_t object) {
  const std::uint32_t result = screen.engine_value(kUpdateCardScreen);
  if (result != kCardSuccess && result != kCardFailure) return 0;
  screen.engine(kFinalizeCardScreen, {result});
  set_word_at(screen.memory, object + kMode, word(kModeMenu));
  SelectScreen(screen).clear_pads();  // the press that closed the card screen does not reach the menu
  return result;
}

// Holds the menu still while the card screen is up, so directions pressed there do not move the
// highlight.
void CareerSelect::update(std::uint32_t object) {
  if (int_at(screen.memory, object + kMode) != kModeMenu) return;
  SelectScreen select(screen);
  select.update(object, word_at(screen.memory, object + kList), select.first_pad_direction());
}

void CareerSelect::draw(std::uint32_t object, std::int32_t x, std::int32_t y) {
  SelectScreen select(screen);
  const std::int32_t mode = int_at(screen.memory, object + kMode);
  if (mode == kModeLoad || mode == kModeSave) {
    // The card screen is issued before the background, and the early return keeps the menu and
    // prompts out of this frame.
    screen.engine(kDrawCardScreen);
    select.draw_background(object);
    return;
  }
  select.draw(object, x, y);
}

}  // namespace plankrun::runtime::frontend
