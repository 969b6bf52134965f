// The custom skater save screen: a menu of two entries over the screen's
// background, one saving the career to the memory card, the other leaving
// after a confirmation. The save runs the in-game memory-card screen inside
// this screen's frame loop, drawn in place of the menu.
#include <array>
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/create_page_parts.h"
#include "runtime/frontend/create_skater/create_screens.h"
#include "runtime/frontend/create_skater/create_select_layout.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/framework/select_screen.h"
#include "runtime/frontend/widgets/menu_item.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::set_word_at;
using core::views::word_at;
using namespace select_screen;

// Guest addresses of the two callbacks; save_init_callbacks hands both to the callback record, and
// the second is the entry that save_screen_call stands in for.
constexpr std::uint32_t kExitCallback = 0x42BE60;  // CreateSave_ExitCallback
constexpr std::uint32_t kScreenCall = 0x42BE70;    // CreateSave_ScreenCall

// The screen object (888 bytes).
constexpr std::uint32_t kSize = 888;
// Written to word 0 of the object when it is built and again when it is torn down.
constexpr std::uint32_t kVtable = 0x518808;
// Both fonts lie inside the screen object, 332 bytes apart (176 + 332 = 508, 508 + 332 = 840,
// where kList begins), so they are constructed and destroyed in place and never freed on their
// own.
constexpr std::uint32_t kBoxFont = 176, kPromptFont = 508;
// From here on each word holds the address of a separate object, except kState. The three prompt
// words end the object: 876 + 3 * 4 = 888, which is kSize, so another prompt needs a larger
// object.
constexpr std::uint32_t kList = 840, kProperties = 844, kSecondProperties = 848, kSaveEntry = 852,
                        kLeaveEntry = 856, kFirstArrow = 860, kSecondArrow = 864, kState = 868, kBox = 872,
                        kPrompts = 876, kPromptCount = 3;

// States.
constexpr std::uint32_t kMenu = 0, kConfirming = 1, kCardScreen = 2;

// Entry ids: save to the card, leave.
constexpr std::uint32_t kSaveId = 0, kLeaveId = 255;
// The confirmation box's entry highlighted when it opens: its "no".
constexpr std::uint32_t kBoxNo = 0;

using create_select::kArrowNameA;
using create_select::kArrowNameB;
using create_select::kEntryFontName;
using create_select::kEntryLook;
using create_select::kEntryScale;
using create_select::kPromptFontName;
using create_select::kPromptLook;
using create_select::kPromptText;
using create_select::kPromptY;
using create_select::kRunFonts;

// The confirmation box's font, a half-size copy of a loaded font.
constexpr std::uint32_t kBoxFontName = 0x526ACC;
const SelectFontLook kBoxLook{1, 3, 0, 0, 128, 128, 128, 0, 2048};

// Addresses of words, not of texts. The two entry words go to menu_text as they are, while the box
// word is read first and its content passed to confirm_construct.
constexpr std::uint32_t kSaveTextWord = 0x52E71C, kLeaveTextWord = 0x52E354, kBoxTextWord = 0x52E724;
constexpr std::int32_t kBoxX = 256, kBoxY = 120;

struct Prompt {
  std::uint32_t key;
  std::int32_t x;
};
// The array index picks the word under kPrompts that keeps the window, so the order here need not
// follow the x positions.
constexpr std::array<Prompt, kPromptCount> kPromptKeys{{{0x52541C, 200}, {0x52540C, 400}, {0x525400, 50}}};

constexpr std::uint32_t kSaveWords[] = {18, 18, 1};
// Virtual slot numbers of the list. Each is paired at its call with the service name carrying the
// same number, such as list_v3 with 3, so the two must change together.
constexpr std::uint32_t kListDraw = 3, kListSnap = 4, kListNavigate = 5;
constexpr std::int32_t kBothPads = -1;

}  // namespace

void CreateScreens::save_init_callbacks(std::uint32_t record) {
  SelectScreen(screen).init_callbacks(record, kExitCallback, kScreenCall);
}

// The whole screen runs while the argument is evaluated, so screen_call receives the finished
// answer together with the guest address for it.
std::uint32_t CreateScreens::save_screen_call(std::uint32_t /*args*/, std::uint32_t result) {
  return SelectScreen(screen).screen_call(result, save_run());
}

// Hands the screen's life to SelectScreen::run as callbacks for building, the frame loop, tearing
// down and a check that the object is usable. The step's answer comes back through the loop and
// run_answer turns it into the guest's value.
std::uint32_t CreateScreens::save_run() {
  SelectScreen select(screen);
  SelectRunPlan plan{0, {kRunFonts.begin(), kRunFonts.end()}, kSize, "CreateSave_Run", "custom skater save screen"};
  plan.leave_when_unbuilt = true;
  const auto& memory = screen.memory;
  const int answer = select.run(
      plan, [this](std::uint32_t object) { save_construct(object); },
      [&](std::uint32_t object) {
        return select.frame_loop(
            object, [&] { return static_cast<int>(save_step(object)); }, [this](std::uint32_t o) { save_update(o); },
            [this](std::uint32_t o, std::int32_t x, std::int32_t y) { save_draw(o, x, y); });
      },
      [this](std::uint32_t object) { save_destroy(object); },
      // Without its menu or confirmation box the screen has nothing to run.
      [&](std::uint32_t object) { return word_at(memory, object + kList) != 0 && word_at(memory, object + kBox) != 0; });
  return SelectScreen::run_answer(answer);
}

// Builds the screen in the caller's block and returns the same address. Fonts are filled before
// the entries, box and prompts that use them, and a part that cannot be allocated leaves 0 in its
// word, which the later methods test for.
std::uint32_t CreateScreens::save_construct(std::uint32_t object) {
  auto& memory = screen.memory;
  SelectScreen select(screen);
  select.construct_window(object);
  screen.font_construct(object + kBoxFont);
  screen.font_construct(object + kPromptFont);
  set_word_at(memory, object, kVtable);
  set_word_at(memory, object + kState, kMenu);
  select.construct_background(object);
  select.fill_font(object + kBoxFont, kBoxFontName, kBoxLook);
  select.fill_font(object + kPromptFont, kPromptFontName, kPromptLook);
  set_word_at(memory, object + kSaveEntry, 0);
  set_word_at(memory, object + kLeaveEntry, 0);

  const std::uint32_t list = select.menu_list(0, 0);
  set_word_at(memory, object + kList, list);
  // The second block is derived from the first. If the first is 0, derived_properties copies
  // nothing and sets just the three words listed.
  const std::uint32_t properties =
      createpage::entry_properties(screen, screen.find_font(kEntryFontName), kEntryLook, kEntryScale);
  set_word_at(memory, object + kProperties, properties);
  set_word_at(memory, object + kSecondProperties,
              createpage::derived_properties(screen, properties, {{344, 145}, {348, 18}, {352, 15}}));

  // The ids given here are what list_highlighted_id reports back to save_step, so they must match
  // the constants it compares with.
  const std::array<std::uint32_t, 2> entries{select.menu_text(kSaveId, kSaveTextWord, properties),
                                             select.menu_text(kLeaveId, kLeaveTextWord, properties)};
  set_word_at(memory, object + kSaveEntry, entries[0]);
  set_word_at(memory, object + kLeaveEntry, entries[1]);
  const std::uint32_t first_arrow = select.arrow_image(kArrowNameA);
  set_word_at(memory, object + kFirstArrow, first_arrow);
  const std::uint32_t second_arrow = select.arrow_image(kArrowNameB);
  set_word_at(memory, object + kSecondArrow, second_arrow);
  select.fill_list(list, entries, first_arrow, second_arrow);

  // A failed allocation stays 0 in kBox, and the check in save_run then refuses the screen. The
  // box is given the address of the font inside this object, so it must not outlive it.
  std::uint32_t box = screen.operator_new(create_select::kBoxSize);
  if (box != 0) box = confirm_construct(box, object + kBoxFont, word_at(memory, kBoxTextWord), kBoxX, kBoxY);
  set_word_at(memory, object + kBox, box);

  for (std::uint32_t i = 0; i < kPromptCount; ++i) {
    const std::uint32_t window =
        screen.prompt(kPromptKeys[i].key, kPromptText, object + kPromptFont, kPromptKeys[i].x, kPromptY);
    set_word_at(memory, object + kPrompts + 4 * i, window);
    screen.windows->window_add(object, window);
  }
  return object;
}

// Bit 0 of the flags decides whether the block is freed: 1 or 3 frees it, 0 or 2 just tears it
// down. The address is returned either way and must not be read after a free.
std::uint32_t CreateScreens::save_delete(std::uint32_t object, std::uint32_t flags) {
  save_destroy(object);
  if ((flags & 1) != 0) screen.operator_delete(object);
  return object;
}

// Takes down the parts before the fonts and the window. Words of 0 are skipped, so a screen built
// only in part can pass through here too.
void CreateScreens::save_destroy(std::uint32_t object) {
  auto& memory = screen.memory;
  set_word_at(memory, object, kVtable);
  SelectScreen(screen).release_background(object);
  createpage::delete_list(screen, word_at(memory, object + kList));
  for (const std::uint32_t offset : {kProperties, kSecondProperties, kFirstArrow, kSecondArrow, kSaveEntry,
                                     kLeaveEntry}) {
    createpage::delete_object(screen, word_at(memory, object + offset));
  }
  // Goes before the font_destroy calls because the box was built on the font at kBoxFont. The flag
  // 1 frees the box as well.
  if (const std::uint32_t box = word_at(memory, object + kBox); box != 0) confirm_delete(box, 1);
  screen.font_destroy(object + kPromptFont);
  screen.font_destroy(object + kBoxFont);
  screen.windows->window_destroy(object);
}

// Runs one frame of the state machine. The menu leads to the confirmation or the card screen; a
// "no" or a failed save leads back to it, and a "yes" or a finished save ends the screen as done.
std::uint32_t CreateScreens::save_step(std::uint32_t object) {
  auto& memory = screen.memory;
  SelectScreen select(screen);
  const std::uint32_t box = word_at(memory, object + kBox);
  // Shared by the menu and the confirmation. Pressing up and down together still plays a single
  // move sound.
  const auto move_sound_and_direction = [&] {
    if (global_byte(memory, trigger(kPad1, kButtonUp)) != 0 || global_byte(memory, trigger(kPad1, kButtonDown)) != 0) {
      screen.sfx(kSoundMove);
    }
    return select.first_pad_direction();
  };
  const auto take = [&](std::uint32_t button) { return take_press(memory, kPad1, button); };

  switch (word_at(memory, object + kState)) {
    case kMenu: {
      const std::uint32_t direction = move_sound_and_direction();
      const std::uint32_t list = word_at(memory, object + kList);
      if (list != 0) {
        // The list receives this frame's direction before confirm is tested, so the highlighted id
        // is asked for after the move.
        screen.menus->vcall_list("list_v5", list, kListNavigate, {direction});
        screen.menus->vcall_list("list_v4", list, kListSnap);
      }
      if (take(kButtonConfirm)) {
        screen.sfx(kSoundConfirm);
        // Without a list the id must match neither entry. A fallback of 0 would equal kSaveId and
        // start a save.
        const std::uint32_t id = list != 0 ? screen.menus->list_highlighted_id(list) : 0xFFFFFFFFu;
        if (id == kLeaveId && box != 0) {
          // Reset at each opening, so a "yes" highlighted earlier is not still selected.
          confirm_highlight(box, kBoxNo);
          set_word_at(memory, object + kState, kConfirming);
        } else if (id == kSaveId) {
          screen.engine(create_select::kSetupCareerSave, {std::begin(kSaveWords), std::end(kSaveWords)});
          set_word_at(memory, object + kState, kCardScreen);
        }
      }
      // Back leaves at once, without the question the leave entry asks.
      if (take(kButtonBack)) {
        screen.sfx(kSoundBack);
        return kBack;
      }
      return kStay;
    }
    case kConfirming: {
      const std::uint32_t direction = move_sound_and_direction();
      // A box that could not be had answers as its "no" would.
      const std::uint32_t answer = box != 0 ? confirm_poll(box, direction, kBothPads) : create_select::kNo;
      if (box != 0) confirm_update(box);
      if (answer == create_select::kYes) return kDone;
      // An undecided answer matches neither test, so the box stays open for the next frame.
      if (answer == create_select::kNo) set_word_at(memory, object + kState, kMenu);
      return kStay;
    }
    case kCardScreen: {
      // Polled once a frame; any code other than done or failed keeps the card screen running.
      const std::uint32_t code = screen.engine_value(create_select::kUpdateCardScreen);
      if (code != create_select::kCardDone && code != create_select::kCardFailed) return kStay;
      screen.engine(create_select::kFinalizeCardScreen, {code});
      // Drops presses left from the card screen, so they do not act on the menu when a failed save
      // returns to it.
      select.clear_pads();
      if (code == create_select::kCardDone) return kDone;
      set_word_at(memory, object + kState, kMenu);
      return kStay;
    }
    default:
      return kStay;
  }
}

void CreateScreens::save_update(std::uint32_t object) {
  auto& memory = screen.memory;
  // Worked out afresh each frame, so the prompts reappear by themselves once the card screen ends.
  const std::uint32_t hidden = word_at(memory, object + kState) == kCardScreen ? 1 : 0;
  for (std::uint32_t i = 0; i < kPromptCount; ++i) {
    if (const std::uint32_t prompt = word_at(memory, object + kPrompts + 4 * i); prompt != 0) {
      set_word_at(memory, prompt + element::kHidden, hidden);
    }
  }
  screen.windows->window_update(object);
}

// The state's own content is drawn first, then the window, and the background last. The offsets x
// and y reach the window alone.
void CreateScreens::save_draw(std::uint32_t object, std::int32_t x, std::int32_t y) {
  switch (word_at(screen.memory, object + kState)) {
    case kCardScreen:
      save_mmu_thunk();
      break;
    case kConfirming:
      save_draw_box(object);
      break;
    case kMenu:
      save_draw_list(object);
      break;
    default:
      break;
  }
  screen.windows->window_draw(object, x, y);
  SelectScreen(screen).draw_background(object);
}

void CreateScreens::save_mmu_thunk() { screen.engine(create_select::kDrawCardScreen); }

void CreateScreens::save_draw_list(std::uint32_t object) {
  if (const std::uint32_t list = word_at(screen.memory, object + kList); list != 0) {
    screen.menus->vcall_list("list_v3", list, kListDraw);
  }
}

void CreateScreens::save_draw_box(std::uint32_t object) {
  if (const std::uint32_t box = word_at(screen.memory, object + kBox); box != 0) confirm_draw(box);
}

}  // namespace plankrun::runtime::frontend
