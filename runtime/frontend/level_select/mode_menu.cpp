// The level select's mode menu: the four-entry list shown once the custom
// park is picked. Its draw is also its input step, so it acts only while it
// is shown; an accept leaves the chosen id for exactly one frame. Its first
// entry can be chosen only while the current park has a name.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/screen_element.h"
#include "runtime/frontend/level_select/level_select.h"
#include "runtime/frontend/level_select/level_select_layout.h"
#include "runtime/frontend/widgets/menu_item.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_word_at;
using core::views::word_at;
using namespace levelselect;
namespace item = menu_item;
namespace props = menu_properties;

// ModeMenu, 576 bytes over the Window part.
constexpr std::uint32_t kMenuVtable = 0x518B10;
constexpr std::uint32_t kList = 172;   // a scroll list of 848 bytes
// The 96 slots of 4 bytes run from 176 to 176 + 384 = 560, exactly where the properties field
// begins.
constexpr std::uint32_t kItems = 176;  // 96 item slots
constexpr std::uint32_t kItemSlots = 96;
constexpr std::uint32_t kProperties = 560;
constexpr std::uint32_t kChosen = 564;     // the id accepted this frame, 0 none
constexpr std::uint32_t kNoNameSeen = 568; // byte: the park-name flag as last seen
constexpr std::uint32_t kPlayer = 572;     // who accepted

constexpr std::uint32_t kScrollListSize = 848;
// These are addresses of words that hold the text addresses, so menu_construct reads through them
// once and keeps the text found at that moment.
constexpr std::uint32_t kItemTexts[4] = {0x52E938, 0x52E93C, 0x52E940, 0x52E850};  // text words of ids 1..4
constexpr std::uint32_t kPlayId = 1, kSecondId = 2;

constexpr std::uint32_t kNoParkName = 0x561450;  // byte: the current park has no name
constexpr std::uint32_t kBothPlayers = 0xFFFFFFFF;
constexpr std::uint32_t kRepeat = 6;
constexpr std::uint32_t kNoDirection = 0xFFFFFFFF;
constexpr std::uint32_t kSoundMove = 287;

// The list slots.
constexpr std::uint32_t kListDelete = 0, kListLayout = 2, kListDraw = 3, kListFollow = 4, kListNavigate = 5,
                        kListAdd = 6;

}  // namespace

// Builds the list, then one properties object shared by all items, then the items, and only then
// fills the list. Without memory for the list or the properties, their field holds 0 and later
// steps test for it.
std::uint32_t LevelSelect::menu_construct(std::uint32_t menu, std::uint32_t font, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  screen.windows->window_construct(menu, x, y, -1, -1);
  set_word_at(memory, menu, kMenuVtable);

  const std::uint32_t list = screen.operator_new(kScrollListSize);
  if (list != 0) menus.scroll_construct(list, x, y, 256, 100, 1, 3, 2, 1);
  set_word_at(memory, menu + kList, list);

  const std::uint32_t properties = screen.operator_new(props::kSize);
  if (properties != 0) {
    menus.properties_construct(properties);
    // The font's fields are copied into the properties; the menu keeps no address of the caller's
    // font.
    menus.copy_font_fields(properties + props::kFont, font);
    for (const std::uint32_t channel : {24u, 28u, 32u}) set_word_at(memory, properties + channel, 128);
    set_word_at(memory, properties + 52, 4096);
    set_word_at(memory, properties + props::kLargeScale, 5120);
    set_word_at(memory, properties + props::kNormalScale, 4096);
  }
  set_word_at(memory, menu + kProperties, properties);

  // All 96 slots are cleared although four are used, because adding to the list and menu_destroy
  // walk the whole array and take any nonzero word for an item.
  for (std::uint32_t i = 0; i < kItemSlots; ++i) set_word_at(memory, menu + kItems + 4 * i, 0);
  for (std::uint32_t i = 0; i < 4; ++i) {
    // The local name does not hide the namespace: before :: C++ looks only for namespaces and
    // types.
    const std::uint32_t item = screen.operator_new(item::kTextItemSize);
    // Ids start at 1, so slot 0 holds id 1, the play entry, and 0 stays free to mean "nothing
    // chosen".
    if (item != 0) menus.text_construct(item, i + 1, word_at(memory, kItemTexts[i]), properties);
    set_word_at(memory, menu + kItems + 4 * i, item);
  }
  if (list != 0) {
    for (std::uint32_t i = 0; i < kItemSlots; ++i) {
      const std::uint32_t item = word_at(memory, menu + kItems + 4 * i);
      if (item != 0) menus.vcall_list("list_v6", list, kListAdd, {item});
    }
    // The layout call comes once, after the last item is in.
    menus.vcall_list("list_v2", list, kListLayout);
  }
  set_word_at(memory, menu + kChosen, 0);
  // Starting at 0 makes the first shown draw notice a nameless park as a change and disable the
  // play entry; with a named park nothing needs to be done.
  set_byte_at(memory, menu + kNoNameSeen, 0);
  return menu;
}

std::uint32_t LevelSelect::menu_delete(std::uint32_t menu, std::uint32_t flags) {
  menu_destroy(menu);
  if ((flags & 1) != 0) screen.operator_delete(menu);
  return menu;
}

// Items go before the properties they were built with, and the list goes after both. The menu's
// own block is left to menu_delete, which frees it when bit 0 of its flags is set.
void LevelSelect::menu_destroy(std::uint32_t menu) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  set_word_at(memory, menu, kMenuVtable);
  for (std::uint32_t i = 0; i < kItemSlots; ++i) {
    const std::uint32_t item = word_at(memory, menu + kItems + 4 * i);
    if (item != 0) menus.vcall_item("virtual_delete", item, element::kSlotDelete, {1});
  }
  const std::uint32_t properties = word_at(memory, menu + kProperties);
  if (properties != 0) menus.vcall_item("virtual_delete", properties, element::kSlotDelete, {1});
  const std::uint32_t list = word_at(memory, menu + kList);
  if (list != 0) menus.vcall_list("virtual_delete", list, kListDelete, {1});
  screen.windows->window_destroy(menu);
}

void LevelSelect::menu_highlight_play(std::uint32_t menu) {
  const std::uint32_t list = word_at(screen.memory, menu + kList);
  if (list != 0) screen.menus->list_highlight(list, kPlayId);
}

// One call is one frame of the menu: follow the park name, draw the list, move the highlight, then
// take accepts. The list is drawn before the pads are read, so a move shows up in the next frame's
// drawing.
void LevelSelect::menu_draw(std::uint32_t menu, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  // A hidden menu returns before kChosen is cleared, so an id from its last shown frame stays
  // readable until the menu is drawn again.
  if (word_at(memory, menu + element::kHidden) != 0) return;
  const std::uint32_t list = word_at(memory, menu + kList);

  const std::uint32_t no_name = global_byte(memory, kNoParkName);
  // Acts only when the flag changes. Losing the name disables the play entry and moves the
  // highlight to id 2; regaining it enables the entry but leaves the highlight where it is.
  if (no_name != byte_at(memory, menu + kNoNameSeen)) {
    set_byte_at(memory, menu + kNoNameSeen, no_name);
    const std::uint32_t play = word_at(memory, menu + kItems);
    if (play != 0) set_byte_at(memory, play + item::kEnabled, no_name == 0 ? 1 : 0);
    if (no_name != 0 && list != 0) menus.list_highlight(list, kSecondId);
  }
  if (list != 0) menus.vcall_list("list_v3", list, kListDraw);

  screen.services.note("pad_edges", {kBothPlayers, 0, kRepeat}, {});
  const std::uint32_t direction = screen.services.value("pad_edges", kNoDirection);
  if (direction != kNoDirection) screen.sfx(kSoundMove);
  if (list != 0) {
    // The list is called on every shown frame, also with the "no direction" word, and the follow
    // step comes after the move it has to follow.
    menus.vcall_list("list_v5", list, kListNavigate, {direction});
    menus.vcall_list("list_v4", list, kListFollow);
  }
  // Cleared before the accepts are read: an id set in this draw lasts until the next one, and
  // menu_result has to be asked in between.
  set_word_at(memory, menu + kChosen, 0);

  // Both pads' accepts in one frame: both are taken, and the second pad's player counts.
  bool accepted = false;
  for (const auto& [trigger, player] : {std::pair{kAccept1, 0u}, std::pair{kAccept2, 1u}}) {
    if (global_byte(memory, trigger) == 0) continue;
    // The trigger is used up here, so code that runs later in the frame does not see the same
    // press again.
    set_global_byte(memory, trigger, 0);
    set_word_at(memory, menu + kPlayer, player);
    accepted = true;
  }
  if (accepted) {
    screen.sfx(kSoundAccept);
    // The highlight is read after the move above, so a direction and an accept in the same frame
    // choose the entry moved to.
    set_word_at(memory, menu + kChosen, list != 0 ? menus.list_highlighted_id(list) : 0);
  }
  screen.windows->window_draw(menu, x, y);
}

// Writes the player to the guest address given and returns the id, clearing neither. kPlayer keeps
// its value from an earlier accept, so the player means something only when the returned id is not
// 0.
std::uint32_t LevelSelect::menu_result(std::uint32_t menu, std::uint32_t player) {
  set_word_at(screen.memory, player, word_at(screen.memory, menu + kPlayer));
  return word_at(screen.memory, menu + kChosen);
}

}  // namespace plankrun::runtime::frontend
