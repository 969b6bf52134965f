// The network player summary panel that the goals screen shows before each
// run of a network match: both players' faces, names and numbered labels
// (this machine's label blinking), a title, the level line and two prompts.
// Opening and closing it also bracket the match's career stash.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/net_lobby/net_lobby_layout.h"
#include "runtime/frontend/net_lobby/net_menu.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/frontend/widgets/menu_item.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using pcplatform::menumouse::text_up_to;
using namespace netlobby;

// Index 0 is player 0 and index 1 is player 1. The second column lies 256 to the right of the
// first in both arrays (118 to 374 for names and labels, 108 to 364 for faces), so moving one
// column means changing both arrays.
constexpr std::int32_t kNameX[2] = {118, 374};
constexpr std::int32_t kFaceX[2] = {108, 364};
constexpr std::int32_t kFaceY = 110, kVersusX = 220;
constexpr std::uint32_t kNameY = 90, kLabelY = 180, kTitleX = 256, kTitleY = 56, kLevelY = 70;
constexpr std::uint32_t kGameModeSeven = 7;
// The label's phase is the tick counter modulo 60. Remainders 0 to 30 hide it and 31 to 59 show
// it, so it is hidden for 31 ticks and shown for 29.
constexpr std::uint32_t kBlinkPeriod = 60, kBlinkHidden = 30;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// A sprite element of the image at (x, y), 0 when none could be allocated.
std::uint32_t sprite_element(ScreenKit& screen, std::uint32_t image, std::int32_t x, std::int32_t y) {
  const std::uint32_t element = screen.operator_new(element::kSpriteSize);
  if (element == 0) return 0;
  return screen.windows->sprite_construct(element, image, x, y, -1, -1, 0, 0);
}

}  // namespace

// 0x47F250 NetSummary_Construct
std::uint32_t NetMenu::summary_construct(std::uint32_t panel) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(panel, 0, 0, -1, -1);
  new_font(panel + kPanelNameFont);
  new_font(panel + kPanelPromptFont);
  // Written after the window and both fonts are constructed, so the panel's own table is the one
  // that stays in the record.
  set_word_at(memory, panel + element::kVtable, kPanelVtable);

  const std::uint32_t name_font = panel + kPanelNameFont;
  // The copy comes before the settings below, because copying the font fields afterwards would
  // overwrite them. This is the panel's one font_load, and summary_destruct answers it with one
  // font_unload; the prompt font uses the find variant and adds no load to balance.
  font_from_load(name_font);
  set_word_at(memory, name_font + font::kHAlign, 1);
  set_word_at(memory, name_font + font::kVAlign, 1);
  set_word_at(memory, name_font + font::kScale, 2048);
  screen.fonts->set_rgb(name_font, 255, 99, 44);
  set_byte_at(memory, panel + kPanelReady, 0);

  const std::uint32_t prompt_font = panel + kPanelPromptFont;
  font_from_find(prompt_font);
  set_word_at(memory, prompt_font + font::kHAlign, 1);
  set_word_at(memory, prompt_font + font::kVAlign, 1);
  screen.fonts->set_rgb(prompt_font, 200, 200, 200);
  set_byte_at(memory, prompt_font + font::kShadow, 0);
  set_word_at(memory, prompt_font + font::kSpacing, 0);
  set_word_at(memory, prompt_font + font::kSpacing2, 0);
  set_word_at(memory, prompt_font + font::kScale, 2400);

  // Made once name_font is complete, because make_style copies that font's fields into the block.
  // The lines below then replace alignment, spacing, colour and shadow in the copy, leaving the
  // panel's name font as it was.
  const std::uint32_t style = make_style(name_font);
  if (style != 0) {
    const std::uint32_t font = style + menu_properties::kFont;
    set_word_at(memory, font + font::kHAlign, 0);
    set_word_at(memory, font + font::kVAlign, 3);
    set_word_at(memory, font + font::kSpacing, 0);
    screen.fonts->set_rgb(font, 255, 96, 32);
    set_byte_at(memory, font + font::kShadow, 0);
    set_word_at(memory, style + menu_properties::kLargeScale, 2048);
    set_word_at(memory, style + menu_properties::kNormalScale, 2048);
  }
  // Stored even when it is 0, so the destructor reads a defined word and delete_object skips it.
  set_word_at(memory, panel + kPanelStyle, style);

  for (std::uint32_t p = 0; p < 2; ++p) {
    windows.window_add(panel,
                       screen.prompt(kPanelPromptKeys[p], kPanelPromptImages[p], prompt_font, kPanelPromptX[p], 220));
  }
  // A child that could not be allocated is reported by the window's own assertion.
  windows.window_add(panel, sprite_element(screen, kVersusImage, kVersusX, kFaceY));
  // Each face goes both into the panel's own array, one 4-byte word per player, and into the
  // window's children. A face that could not be allocated leaves 0 in its array word.
  for (std::uint32_t player = 0; player < 2; ++player) {
    const std::uint32_t face = sprite_element(screen, skaters->face_bitmap(player), kFaceX[player], kFaceY);
    set_word_at(memory, panel + kPanelFaces + 4 * player, face);
    windows.window_add(panel, face);
  }
  return panel;
}

// 0x47F770 NetSummary_Delete
std::uint32_t NetMenu::summary_delete(std::uint32_t panel, std::uint32_t flags) {
  summary_destruct(panel);
  // Teardown has to come first, since it still reads the record. The address is returned in both
  // cases, but after a call with bit 0 set it no longer refers to a live panel.
  if ((flags & 1) != 0) screen.operator_delete(panel);
  return panel;
}

// 0x47F790 NetSummary_Destruct
void NetMenu::summary_destruct(std::uint32_t panel) {
  set_word_at(screen.memory, panel + element::kVtable, kPanelVtable);
  screen.font_unload(kFontFile);
  // The style is a separate allocation and is deleted through its pointer. The two fonts lie
  // inside the panel record, so they are destroyed in place, and the base window goes last, in the
  // reverse of the construction order.
  delete_object(word_at(screen.memory, panel + kPanelStyle));
  screen.font_destroy(panel + kPanelPromptFont);
  screen.font_destroy(panel + kPanelNameFont);
  screen.windows->window_destroy(panel);
}

// 0x47F840 NetSummary_DrawPlayer
std::uint32_t NetMenu::summary_draw_player(std::uint32_t panel, std::uint32_t player) {
  auto& memory = screen.memory;
  const bool host = is_host();
  const bool guest = screen.engine_value(calls::kIsGuest) != 0;
  // Any non-zero player counts as slot 1 here.
  const std::uint32_t slot = player != 0 ? 1 : 0;
  const auto character = static_cast<std::uint32_t>(skaters->select_slot(static_cast<std::int32_t>(slot)));
  std::uint32_t name;
  // The flag is looked up in the chosen character's record. Flagged characters take their name
  // from the custom name table, the others from the character record itself.
  if ((byte_at(memory, kCharacterFlags + kCharacterSize * character) & kCustomFlag) != 0) {
    // current_custom_slot takes no argument, so the active slot must be set to this player before
    // it is asked. The change is not undone here: after summary_draw has drawn a custom player,
    // that player's slot stays active.
    skaters->set_active_slot(player);
    name = kCustomNames + kCustomNameSize * static_cast<std::uint32_t>(skaters->current_custom_slot());
  } else {
    name = kCharacterNames + kCharacterSize * character;
  }
  const std::uint32_t x = word(kNameX[player == 1 ? 1 : 0]);
  const std::uint32_t name_font = panel + kPanelNameFont;
  screen.services.note("font_draw", {name_font, x, kNameY, name, 0}, text_up_to(memory, name, kTextLimit));

  const std::string label_text = memory.cstring(global_word(memory, kPanelLabelWord), kFormatLimit);
  // The number shown is one more than the player index: player 0 gets the label text followed by
  // 1, player 1 the text followed by 2.
  const std::string label = retail_format("%s %d", {label_text}, {player == 1 ? 2 : 1});
  const std::uint32_t line = screen.scratch_line(label);
  // The host is player 0 and the guest player 1, so each machine blinks its own label while the
  // other one is drawn steadily.
  const bool this_machine = (player == 0 && host) || (player == 1 && guest);
  // At tick 150 the remainder is 30 and the label is left out; at tick 155 it is 35 and the label
  // is drawn. The name was drawn above, so it does not blink.
  if (this_machine && global_word(memory, kTickCounter) % kBlinkPeriod <= kBlinkHidden) return 0;
  screen.services.note("font_draw", {name_font, x, kLabelY, line, 0}, label);
  return 0;
}

// 0x47F930 NetSummary_Draw
void NetMenu::summary_draw(std::uint32_t panel) {
  auto& memory = screen.memory;
  const std::uint32_t name_font = panel + kPanelNameFont;
  const std::uint32_t title = global_word(memory, kPanelTitleWord);
  screen.services.note("font_draw", {name_font, kTitleX, kTitleY, title, 0}, memory.cstring(title, kTextLimit));

  const std::uint32_t level = global_word(memory, kCurrentLevel);
  const std::string name = memory.cstring(kLevelRecords + kLevelRecordSize * level, kTextLimit);
  const std::uint32_t second = global_word(memory, kLevelSecondText + kLevelRecordSize * level);
  std::string line;
  // The second text is optional. A null pointer, an empty text or a single character leaves the
  // level name standing alone; from two characters on the line becomes "name, second".
  if (second != 0 && text_up_to(memory, second, kImageNameLimit).size() >= 2) {
    line = retail_format("%s, %s", {name, text_up_to(memory, second, 128)}, {});
  } else {
    line = retail_format("%s", {name}, {});
  }
  const std::uint32_t scratch = screen.scratch_line(line);
  screen.services.note("font_draw", {name_font, kTitleX, kLevelY, scratch, 0}, line);

  summary_draw_player(panel, 0);
  summary_draw_player(panel, 1);
  // The window's children, here the prompts and sprites, are drawn after the text lines.
  screen.windows->window_draw(panel, 0, 0);
}

// 0x47FAD0 NetMenu_BackPressed
std::uint32_t NetMenu::back_pressed() {
  auto& memory = screen.memory;
  if (!pack_new_free()) return 0;
  const std::int32_t remote = global_int(memory, session::kRemoteState);
  // Back is refused while the link holds, the session is active and the remote state is 0 or at
  // least 6. A remote state of 3, a lost link or an ended session lets it through.
  if (global_byte(memory, session::kLinkLost) == 0 && global_byte(memory, session::kSessionActive) != 0 &&
      (remote == 0 || remote >= 6)) {
    return 0;
  }
  // init_summary reads this same flag and turns it into a leave request.
  set_global_byte(memory, kBackPad0, 1);
  return 1;
}

// 0x47FB20 NETMENU_InitSummary
void NetMenu::init_summary() {
  auto& memory = screen.memory;
  screen.services.note("printf_log", {kLogSummary}, {});
  if (global_byte(memory, session::kSessionActive) != 0) {
    // Both waits are skipped once Back is set or while the local state is below 6.
    if (global_byte(memory, kBackPad0) == 0 && global_int(memory, session::kLocalState) >= 6) {
      screen.engine(calls::kWaitForOptions);
      screen.engine(calls::kWaitForLoading);
    }
    // The panel is built before the leave test, so it exists even when the match is abandoned. A
    // failed allocation stores 0, which summary_update and close_summary both check.
    std::uint32_t panel = screen.operator_new(kPanelSize);
    if (panel != 0) panel = summary_construct(panel);
    set_global_word(memory, kPanelPointer, panel);
    // A remote state of 5 leaves and 6 goes on. The early return skips both the guest's custom
    // level load and the career stash.
    if (global_byte(memory, kBackPad0) != 0 || global_int(memory, session::kRemoteState) <= 5) {
      set_global_byte(memory, session::kLeaveRequest, 1);
      return;
    }
    if (screen.engine_value(calls::kIsGuest) != 0) screen.engine(calls::kLoadCustomLevel);
  }
  // Also reached without an active session. The condition must stay the exact opposite of the
  // early return in close_summary, or stash and restore would apply to different modes.
  if (pack_new_free() || global_word(memory, kGameMode) == kGameModeSeven) screen.engine(calls::kStashCareer);
}

// 0x47FC00 NetMenu_SummaryUpdate
void NetMenu::summary_update() {
  auto& memory = screen.memory;
  if (global_byte(memory, session::kSessionActive) == 0) return;
  screen.engine(calls::kNetUpdate);
  // Read after the network update, so the draw uses the pointer as that call left it. The update
  // runs even when no panel is open.
  const std::uint32_t panel = global_word(memory, kPanelPointer);
  if (panel != 0) summary_draw(panel);
}

// 0x47FC20 NetMenu_CloseSummary
void NetMenu::close_summary(std::uint32_t flag) {
  auto& memory = screen.memory;
  const std::uint32_t panel = global_word(memory, kPanelPointer);
  if (panel != 0) {
    summary_delete(panel, 1);
    // Clearing the pointer keeps summary_update from drawing a freed panel and makes a second
    // close skip the delete.
    set_global_word(memory, kPanelPointer, 0);
  }
  // Only the low byte counts as the flag: 0x100 is treated as zero and leaves the career, input
  // and level untouched.
  if ((flag & 0xFF) == 0) return;
  if (!pack_new_free() && global_word(memory, kGameMode) != kGameModeSeven) return;
  screen.engine(calls::kRestoreCareer);
  screen.engine(calls::kInputReset);
  screen.engine(calls::kRestoreLevel);
}

}  // namespace plankrun::runtime::frontend
