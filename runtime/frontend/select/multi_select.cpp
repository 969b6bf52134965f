// The multi-choice select screen: a titled menu of five game-mode choices
// that either pad may drive, run in a frame loop of its own that handles the
// choice itself: the chosen id, or 2 on back, goes into the result word that
// the front end turns into its mode word.
#include <array>
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/framework/select_screen.h"
#include "runtime/frontend/select/multi_select.h"
#include "runtime/frontend/widgets/menu_item.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace select_screen;

// The address that init_callbacks puts into the callback record as this screen's exit routine.
constexpr std::uint32_t kExitCallback = 0x47BA50;  // MultiSelect_ExitCallback
constexpr std::uint32_t kScreenCall = 0x47BA60;    // MultiSelect_ScreenCall

// The screen object.
constexpr std::uint32_t kSize = 568;
// Stored in the object's first word by construct, and handed to the shared teardown through
// kParts.
constexpr std::uint32_t kVtable = 0x519328;
constexpr std::uint32_t kFont = 176;
// The ten item words at 520 to 559 and the two arrow words at 560 and 564 end exactly at kSize,
// 568. A change to one of these offsets or to kItemCount therefore has to be carried through to
// the others.
constexpr std::uint32_t kList = 508, kPropertiesA = 512, kPropertiesB = 516, kItems = 520, kArrows = 560;
// Construct has entries for six slots, the title and the five choices; the other four stay zero.
constexpr std::uint32_t kItemCount = 10;

// Retail names.
constexpr std::uint32_t kArchive = 0x5358C4;
constexpr std::uint32_t kMenuFontName = 0x525458, kPromptFontName = 0x52544C;
constexpr std::uint32_t kFirstArrow = 0x527C20, kSecondArrow = 0x527C10;

// The entries: the title, then the five choices.
constexpr std::uint32_t kTitleId = 0xFFFFFFFF, kTitleWord = 0x52E748;
struct Choice {
  std::uint32_t id;
  std::uint32_t text_word;
};
// The ids are what run stores in the result word, in the order the entries are built. None of them
// is 2, so a chosen id cannot be mistaken for back.
constexpr std::array<Choice, 5> kChoices{{{5, 0x52E74C}, {8, 0x52E750}, {7, 0x52E754}, {9, 0x52E758}, {4, 0x52E75C}}};

struct Prompt {
  std::uint32_t key;
  std::uint32_t text_word;
  std::int32_t x;
};
constexpr std::array<Prompt, 3> kPrompts{{{0x5358B4, 0x52E3F0, 118}, {0x52D868, 0x52E3F4, 218},
                                          {0x52D858, 0x52E3F8, 327}}};
constexpr std::int32_t kPromptY = 220;

// The look of the fonts: alignments, +12, +16, colour, byte +33, scale.
const SelectFontLook kPromptLook{0, 3, 0, std::nullopt, 128, 128, 128, 0, 2048};
const SelectFontLook kMenuLook{1, 3, 0, 0, 128, 128, 128, 0, 1536};
constexpr std::uint32_t kMenuItemScale = 1536;
// Properties B takes A's eleven scale and colour words, then its own highlight.
constexpr std::uint32_t kScaleAndColourWords = 11;
constexpr std::uint32_t kTitleRgb[] = {145, 18, 15};

// The result word the front end copies to and from its mode word.
constexpr std::uint32_t kResultWord = 0x561C6C;

// Retail routines of the frame.
constexpr std::uint32_t kUpdateFrameClock = 0x4F5FF0;  // Timer_UpdateFrameClock
constexpr std::uint32_t kFrameRateUpdate = 0x4DAE00;   // FrameRate_Update
constexpr std::uint32_t kUpdateMenuSound = 0x418150;   // Front_UpdateMenuSound
constexpr std::uint32_t kFlipClear = 0x4304B0;         // Db_FlipClear
constexpr std::uint32_t kUpdateActions = 0x489A10;     // Input_UpdateActionStates
constexpr std::uint32_t kQuitCombo = 0x452D30;         // Front_QuitCombo
constexpr std::uint32_t kEmpty8740 = 0x4E8740;         // PsxStub_ReturnZero_004e8740
constexpr std::uint32_t kPause = 0x4C9300;
constexpr std::uint32_t kDisplayDraw = 0x430510;       // Db_DisplayDraw
constexpr std::uint32_t kPollHost = 0x466C00;

// Tells the shared destroy and scalar_delete where this object's pieces lie. The offsets must
// match the ones construct writes to, or the teardown would work on the wrong words.
const SelectScreenParts kParts{kVtable, kList, {kPropertiesA, kPropertiesB}, kArrows, kItems, kItemCount, {kFont}};

// True when the button's trigger is set on either pad.
bool either_pad(const flat_memory::RetailMemory& memory, std::uint32_t button) {
  return global_byte(memory, trigger(kPad1, button)) != 0 || global_byte(memory, trigger(kPad2, button)) != 0;
}

// Both pads are cleared even if just one was pressed, so the same button on the other pad is not
// reported by the next poll.
void clear_both(flat_memory::RetailMemory& memory, std::uint32_t button) {
  set_global_byte(memory, trigger(kPad1, button), 0);
  set_global_byte(memory, trigger(kPad2, button), 0);
}

}  // namespace

void MultiSelect::init_callbacks(std::uint32_t record) {
  SelectScreen(screen).init_callbacks(record, kExitCallback, kScreenCall);
}

std::uint32_t MultiSelect::screen_call(std::uint32_t /*args*/, std::uint32_t result) {
  return SelectScreen(screen).screen_call(result, run());
}

// Hands select.run a plan and three callables, for construct, the frame loop and destroy. The
// loop's code comes back as the answer, and run_answer turns it into the value that screen_call
// writes out.
std::uint32_t MultiSelect::run() {
  auto& memory = screen.memory;
  SelectScreen select(screen);
  const SelectRunPlan plan{0, {kMenuFontName, kPromptFontName}, kSize, "MultiSelect_Run", "multi-choice screen"};
  const auto loop = [&](std::uint32_t object) {
    for (;;) {
      screen.game_frame_tick();
      screen.engine(kUpdateFrameClock);
      screen.engine(kFrameRateUpdate);
      screen.engine(kUpdateMenuSound);
      // The tick count is stamped once a frame, ahead of input, drawing and clock_wait.
      set_global_word(memory, kFrameStamp, global_word(memory, kTickCounter));
      screen.engine(kFlipClear);
      screen.engine(kUpdateActions);

      // Polling comes after the input update but before update(), so a confirm takes the entry
      // that was highlighted when the last frame was drawn, even if a direction is pressed in the
      // same frame.
      const int answer = static_cast<int>(poll());
      if (answer == kBack) {
        set_global_word(memory, kResultWord, kBack);
        return kBack;
      }
      if (answer == kDone) {
        // The id has to be read inside the loop, while the object and its list still exist.
        set_global_word(memory, kResultWord, selected_id(object));
        return kDone;
      }
      // Just the low byte of the return value counts. On this exit the result word keeps its
      // earlier value, unlike on back or confirm.
      if ((screen.engine_value(kQuitCombo) & 0xFFu) != 0) return kStay;

      update(object);
      draw(object, 0, 0);
      screen.engine(kEmpty8740, {0});
      screen.engine(kPause, {1});
      select.clock_wait();
      screen.engine(kDisplayDraw);
      screen.engine(kPollHost);
    }
  };
  const int answer = select.run(
      plan, [this](std::uint32_t object) { construct(object); }, loop,
      [this](std::uint32_t object) { destroy(object); });
  return SelectScreen::run_answer(answer);
}

std::uint32_t MultiSelect::construct(std::uint32_t object) {
  auto& memory = screen.memory;
  auto& menus = *screen.menus;
  SelectScreen select(screen);
  select.construct_window(object);
  screen.font_construct(object + kFont);
  // Written after construct_window, so the finished object carries this screen's own table.
  set_word_at(memory, object, kVtable);
  // Paired with pre_unload at the end of construct; the fonts, arrows and prompts are built
  // between the two calls.
  select.pre_load(kArchive);
  select.construct_background(object);
  select.fill_font(object + kFont, kPromptFontName, kPromptLook);
  for (std::uint32_t i = 0; i < kItemCount; ++i) set_word_at(memory, object + kItems + 4 * i, 0);

  const std::uint32_t list = select.menu_list(0, 0);
  set_word_at(memory, object + kList, list);
  const std::uint32_t choices = select.menu_properties();
  set_word_at(memory, object + kPropertiesA, choices);
  // A zero here means there are no properties to fill. The zero is still stored in the object, and
  // the entries below are built with it.
  if (choices != 0) {
    select.fill_font(choices + menu_properties::kFont, kMenuFontName, kMenuLook);
    // Large and normal scale are both 1536, so an entry keeps its size whichever of the two is
    // used.
    set_word_at(memory, choices + menu_properties::kLargeScale, kMenuItemScale);
    set_word_at(memory, choices + menu_properties::kNormalScale, kMenuItemScale);
  }
  const std::uint32_t title = select.menu_properties();
  set_word_at(memory, object + kPropertiesB, title);
  if (title != 0) {
    if (choices != 0) {
      menus.copy_font_fields(title + menu_properties::kFont, choices + menu_properties::kFont);
      // Copies 44 bytes, starting at the large scale. Without the choices' properties there is no
      // source, and the title gets just the highlight colour below.
      memory.copy(title + menu_properties::kLargeScale, choices + menu_properties::kLargeScale,
                  4 * kScaleAndColourWords);
    }
    for (std::uint32_t i = 0; i < 3; ++i) set_word_at(memory, title + menu_properties::kHighlightRgb + 4 * i, kTitleRgb[i]);
  }

  // The items are gathered here first. If the title's allocation fails, slot 0 stays zero and the
  // choices keep their places.
  std::array<std::uint32_t, kItemCount> items{};
  if (std::uint32_t heading = screen.operator_new(menu_item::kScaledItemSize); heading != 0) {
    items[0] = menus.text_scaled_construct(heading, kTitleId, word_at(memory, kTitleWord), title, 1);
  }
  for (std::size_t i = 0; i < kChoices.size(); ++i) {
    // The choices take slots 1 to 5: id 5 lands in slot 1 and id 4 in slot 5. The address of the
    // text word is passed on here, while the title and the prompts pass the word's content.
    items[1 + i] = select.menu_text(kChoices[i].id, kChoices[i].text_word, choices);
  }
  for (std::uint32_t i = 0; i < kItemCount; ++i) set_word_at(memory, object + kItems + 4 * i, items[i]);

  const std::uint32_t first = select.arrow_image(kFirstArrow);
  set_word_at(memory, object + kArrows, first);
  const std::uint32_t second = select.arrow_image(kSecondArrow);
  set_word_at(memory, object + kArrows + 4, second);
  select.fill_list(list, items, first, second);

  for (const Prompt& prompt : kPrompts) {
    select.add_prompt(object, prompt.key, word_at(memory, prompt.text_word), object + kFont, prompt.x, kPromptY);
  }
  select.pre_unload(kArchive);
  return object;
}

void MultiSelect::destroy(std::uint32_t object) { SelectScreen(screen).destroy(object, kParts); }

std::uint32_t MultiSelect::scalar_delete(std::uint32_t object, std::uint32_t flags) {
  return SelectScreen(screen).scalar_delete(object, flags, kParts);
}

// Up and down just play the move sound and keep their triggers, as the highlight is moved in
// update. Confirm is tested before back, so it wins when both are pressed in one frame.
std::uint32_t MultiSelect::poll() {
  auto& memory = screen.memory;
  if (either_pad(memory, kButtonUp) || either_pad(memory, kButtonDown)) screen.sfx(kSoundMove);
  if (either_pad(memory, kButtonConfirm)) {
    screen.sfx(kSoundConfirm);
    clear_both(memory, kButtonConfirm);
    return kDone;
  }
  if (either_pad(memory, kButtonBack)) {
    screen.sfx(kSoundBack);
    clear_both(memory, kButtonBack);
    return kBack;
  }
  return kStay;
}

std::uint32_t MultiSelect::selected_id(std::uint32_t object) {
  const std::uint32_t list = word_at(screen.memory, object + kList);
  // Without a list the answer is 0xFFFFFFFF, the same id the title carries.
  return list != 0 ? screen.menus->list_highlighted_id(list) : 0xFFFFFFFFu;
}

void MultiSelect::update(std::uint32_t object) {
  SelectScreen select(screen);
  select.update(object, word_at(screen.memory, object + kList), select.any_pad_direction());
}

void MultiSelect::draw(std::uint32_t object, std::int32_t x, std::int32_t y) { SelectScreen(screen).draw(object, x, y); }

}  // namespace plankrun::runtime::frontend
