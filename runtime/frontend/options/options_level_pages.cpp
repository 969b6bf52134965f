// What the gap checklist and the high-score pages share: their fonts, arrow
// pictures and prompts, the level they start on and the stepping through
// the selectable levels, the level's title line, and the lock on the two
// levels that open late.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/options/options_menu_layout.h"
#include "runtime/frontend/options/options_screen.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/frontend/widgets/video_window_layout.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_word;
using core::views::set_byte_at;
using core::views::set_word_at;

// Walks the level numbers 0 to 13 in a ring and builds the guest objects that present the chosen
// one. The walk takes its selection rule as a member pointer, so one loop serves two rules. The
// level is passed in and returned, never stored here, so the caller has to keep it and refresh the
// title after a change. Guest objects are handled as addresses, with 0 standing for one that could
// not be made.
constexpr std::uint32_t kCurrentLevel = 0x56A898;
constexpr std::int32_t kLevelCount = 14, kLastLevel = 13;
constexpr std::uint32_t kLevelOpen = 0x4159D0;
constexpr std::uint32_t kPromptFontName = 0x52544C;
constexpr std::uint32_t kTitleFormat = 0x5256DC, kLevelNames = 0x53C1F8, kLevelRecord = 428;
constexpr std::uint32_t kLevelNameLimit = 64;
constexpr std::int32_t kTitleWidth = 256;
constexpr std::uint32_t kPictureFlag = 10;
constexpr std::uint32_t kFrameCounter = 0x56E320;
constexpr std::uint32_t kTextFlagConstruct = 0x4A1ED0, kTextFlagSize = 52;
constexpr std::uint32_t kVideoConstruct = 0x45B0A0;

}  // namespace

// Answers 1 for locked, the reverse of the engine routine's answer. Levels other than 8 and 9
// return 0 without asking the engine.
std::uint32_t OptionsScreen::gaps_locked(std::int32_t level) {
  if (level != 8 && level != 9) return 0;
  return screen.engine_value(kLevelOpen, {static_cast<std::uint32_t>(level), 3}) == 0 ? 1 : 0;
}

// Searches upward from the game's current level. With 8 current and both 8 and 9 locked, the gap
// rule also refuses 10 to 13, so the search wraps to 0.
std::int32_t OptionsScreen::start_level(bool (OptionsScreen::*selectable)(std::int32_t)) {
  std::int32_t level = static_cast<std::int32_t>(global_word(screen.memory, kCurrentLevel));
  for (std::int32_t tries = 0; tries <= kLevelCount; ++tries) {
    // Bring the level into range before the rule sees it: the word may hold anything, and the gap
    // rule's upper bound would let a negative level through.
    if (level >= kLevelCount) level = 0;
    if (level < 0) level = kLastLevel;
    if ((this->*selectable)(level)) return level;
    ++level;
  }
  return level;  // nothing is selectable: the level stays as found
}

// Moves at least once, so the present level is tested last. With 8 and 9 locked, a step of 1 from
// 7 under the gap rule passes 8 to 13 and lands on 0.
std::int32_t OptionsScreen::step_level(std::int32_t level, std::int32_t step,
                                       bool (OptionsScreen::*selectable)(std::int32_t)) {
  if (step == 0) return level;
  for (std::int32_t tries = 0; tries < kLevelCount; ++tries) {
    level += step;
    if (level > kLastLevel) level = 0;
    if (level < 0) level = kLastLevel;
    if ((this->*selectable)(level)) return level;
  }
  // Fourteen refused steps of 1 or -1 have gone full circle, so this is the level the caller
  // passed in.
  return level;
}

std::int32_t OptionsScreen::level_step_edges() {
  using namespace options_menu;
  auto& memory = screen.memory;
  if (either(memory, kLeftEdges)) {
    // Clearing makes one press count as one step. Left is tested first, so a right edge pending at
    // the same time is left for the next call.
    clear_both(memory, kLeftEdges);
    return -1;
  }
  if (either(memory, kRightEdges)) {
    clear_both(memory, kRightEdges);
    return 1;
  }
  return 0;
}

void OptionsScreen::title_font(std::uint32_t font, std::uint32_t source) {
  auto& memory = screen.memory;
  // Copy first: the alignment, scale and colour set below must override what came from the source
  // font.
  screen.menus->copy_font_fields(font, source);
  set_word_at(memory, font + font::kHAlign, 1);
  set_word_at(memory, font + font::kScale, 3072);
  screen.fonts->set_rgb(font, 145, 18, 15);
}

void OptionsScreen::prompt_font(std::uint32_t font) {
  auto& memory = screen.memory;
  // The lookup relies on the font being loaded; run() loads this name before it constructs the
  // menu and unloads it after the menu is gone.
  screen.menus->copy_font_fields(font, screen.find_font(kPromptFontName));
  // The three colour words lie side by side, starting at red.
  for (std::uint32_t channel = 0; channel < 3; ++channel) set_word_at(memory, font + font::kRed + 4 * channel, 128);
  set_word_at(memory, font + font::kHAlign, 0);
  set_word_at(memory, font + font::kVAlign, 3);
  set_word_at(memory, font + font::kSpacing, 0);
  set_word_at(memory, font + font::kScale, 2048);
  set_byte_at(memory, font + 33, 0);
}

std::uint32_t OptionsScreen::arrow_picture(std::uint32_t name, std::uint32_t flag) {
  const std::uint32_t picture = image(name, 0, 0);
  if (picture != 0) set_byte_at(screen.memory, picture + kPictureFlag, flag);
  return picture;
}

void OptionsScreen::draw_arrows(std::uint32_t left, std::uint32_t right, std::int32_t left_x) {
  // Remainders 0 to 30 draw nothing and 31 to 59 draw, so the arrows show for 29 frames out of 60.
  if (global_word(screen.memory, kFrameCounter) % 60 <= 30) return;
  if (left != 0) screen.menus->vcall_item("sprite_draw", left, 3, {static_cast<std::uint32_t>(left_x), 120, 0});
  if (right != 0) screen.menus->vcall_item("sprite_draw", right, 3, {462, 120, 0});
}

// The level indexes 428-byte records without a range check, so it must already be a valid level;
// level 2 reads its name at 0x53C1F8 + 856 = 0x53C550.
void OptionsScreen::set_level_title(std::uint32_t element, std::uint32_t font, std::int32_t level) {
  auto& memory = screen.memory;
  const std::string name =
      menu_item::text_upto(memory, kLevelNames + kLevelRecord * static_cast<std::uint32_t>(level), kLevelNameLimit);
  std::string title = retail_format(memory.cstring(kTitleFormat, 256), {name}, {});
  // Shorten the host string before it is laid into guest memory, since the element is given the
  // guest copy.
  screen.fonts->ellipsize_text(font, title, kTitleWidth);
  const std::uint32_t text = screen.scratch_line(title);
  if (element != 0) screen.windows->text_set_string(element, text);
}

std::uint32_t OptionsScreen::title_line(std::uint32_t page, std::uint32_t text, std::uint32_t font, std::int32_t y) {
  std::uint32_t element = screen.operator_new(kTextFlagSize);
  if (element != 0) {
    // The constructor's answer, not the raw allocation, becomes the element's address.
    element = screen.engine_value(kTextFlagConstruct, {element, text, font, 1, 140, static_cast<std::uint32_t>(y),
                                                       0xFFFFFFFF, 0xFFFFFFFF});
  }
  screen.windows->window_add(page, element);
  return element;
}

std::uint32_t OptionsScreen::level_video(std::uint32_t page, std::int32_t level) {
  std::uint32_t video = screen.operator_new(video_window::kSize);
  if (video != 0) {
    // The 0 after the level is the framed word, so this window gets no frame child.
    video = screen.engine_value(kVideoConstruct, {video, static_cast<std::uint32_t>(level), 0, 282,
                                                  static_cast<std::uint32_t>(-6), 0xFFFFFFFF, 0xFFFFFFFF});
  }
  screen.windows->window_add(page, video);
  return video;
}

// The fields are byte offsets into the page, which lets pages of different layouts share this. The
// page's words are not zeroed afterwards, so it must run once per page, before the window itself
// is destroyed.
void OptionsScreen::drop_list_rows(std::uint32_t page, std::uint32_t list_field, std::uint32_t rows_field,
                                   std::initializer_list<std::uint32_t> style_fields) {
  auto& memory = screen.memory;
  if (const std::uint32_t list = core::views::word_at(memory, page + list_field); list != 0) {
    screen.menus->vcall_list("virtual_delete", list, 0, {1});
  }
  // All 96 slots are visited, so a page's constructor must zero the unused ones. For the movie
  // list, rows at 180 put slot 95 at 560, just before its style word at 564.
  for (std::uint32_t slot = 0; slot < options_menu::kTableSlots; ++slot) {
    if (const std::uint32_t row = core::views::word_at(memory, page + rows_field + 4 * slot); row != 0) {
      virtual_delete(row);
    }
  }
  // Styles go last because the rows were constructed with them.
  for (const std::uint32_t field : style_fields) {
    if (const std::uint32_t style = core::views::word_at(memory, page + field); style != 0) virtual_delete(style);
  }
}

bool OptionsScreen::gap_level_selectable(std::int32_t level) { return level < 10 && gaps_locked(level) == 0; }

bool OptionsScreen::score_level_selectable(std::int32_t level) {
  if (gaps_locked(level) != 0) return false;
  // Levels 10 to 12 are never selectable here, and 13 only while the byte is 0.
  return level < 10 || (level == kLastLevel && global_byte(screen.memory, 0x561450) == 0);
}

}  // namespace plankrun::runtime::frontend
