// The network lobby record built and torn down: the window with its fonts,
// styles, arrows, prompts and the five lists made from the lobby menu tables,
// the game list refill from the session names, and the confirm test. A
// widget that could not be allocated stays 0 and is skipped wherever it is
// used; the destructor releases every list, item, style and sprite that
// construction made, so visiting the lobby again and again leaks nothing.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/menu_item.h"
#include "runtime/frontend/net_lobby_layout.h"
#include "runtime/frontend/net_menu.h"
#include "runtime/frontend/retail_image.h"
#include "runtime/frontend/screen_element.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace netlobby;

constexpr std::uint32_t kListSize = 444;
constexpr std::uint32_t kEditSize = 308;
// Both offsets fall inside the 308 bytes of an edit field, so they may be written only to items
// that make_edit produced.
constexpr std::uint32_t kEditNoSpaces = 304, kEditDigitsOnly = 305;  // bytes of the edit field
constexpr std::uint32_t kEditColumns = 2;
constexpr std::uint32_t kSessionTextLimit = 16;
constexpr std::uint32_t kFormColumn = 180, kChatColumn = 60;

// List slots.
constexpr std::uint32_t kListDelete = 0, kListLayout = 2, kListAdd = 6;

// Holds just what differs between the three lobby styles; the colours and alignment they share are
// written in set_style.
struct StyleColours {
  std::uint32_t highlighted[3];
  bool disabled;  // the white disabled colour of the label style
  std::uint32_t highlighted_scale, normal_scale;
};
constexpr StyleColours kMenuColours{{255, 99, 40}, false, 2400, 2048};
// Equal scales keep a label the same size whether highlighted or not, while the other two styles
// go from 2048 to 2400.
constexpr StyleColours kLabelColours{{255, 96, 32}, true, 3000, 3000};
constexpr StyleColours kFormColours{{255, 96, 32}, false, 2400, 2048};

// The style settings the lobby gives each of its three styles.
void set_style(flat_memory::RetailMemory& memory, std::uint32_t style, const StyleColours& colours) {
  namespace props = menu_properties;
  // This is the font copy embedded in the style block, so the writes below do not touch the lobby
  // font it was made from.
  const std::uint32_t font = style + props::kFont;
  set_word_at(memory, font + font::kHAlign, 0);
  set_word_at(memory, font + font::kVAlign, 0);
  const std::uint32_t font_colour[3] = {255, 96, 32}, normal[3] = {32, 96, 255}, white[3] = {255, 255, 255};
  // Colour components are consecutive 4-byte words. With c = 1 the font's second component at kRed
  // + 4 becomes 96, and the normal colour's second component also becomes 96.
  for (std::uint32_t c = 0; c < 3; ++c) {
    set_word_at(memory, font + font::kRed + 4 * c, font_colour[c]);
    set_word_at(memory, style + props::kNormalRgb + 4 * c, normal[c]);
    set_word_at(memory, style + props::kHighlightRgb + 4 * c, colours.highlighted[c]);
    // For the menu and form styles the disabled colour stays as properties_construct left it.
    if (colours.disabled) set_word_at(memory, style + props::kDisabledRgb + 4 * c, white[c]);
  }
  set_byte_at(memory, font + font::kShadow, 0);
  set_word_at(memory, font + font::kSpacing, 0);
  set_word_at(memory, style + props::kLargeScale, colours.highlighted_scale);
  set_word_at(memory, style + props::kNormalScale, colours.normal_scale);
}

// One lobby font's settings after its copy of the loaded font.
void set_font(flat_memory::RetailMemory& memory, std::uint32_t font, std::uint32_t shadow, std::uint32_t scale) {
  // Colour is not touched here, so set_font and the colour calls may come in either order, but
  // both must follow the font copy.
  set_word_at(memory, font + font::kHAlign, 0);
  set_word_at(memory, font + font::kVAlign, 1);
  set_byte_at(memory, font + font::kShadow, shadow);
  set_word_at(memory, font + font::kSpacing, 0);
  set_word_at(memory, font + font::kSpacing2, 0);
  set_word_at(memory, font + font::kScale, scale);
}

void set_colour(flat_memory::RetailMemory& memory, std::uint32_t font, std::uint32_t red, std::uint32_t green,
                std::uint32_t blue) {
  set_word_at(memory, font + font::kRed, red);
  set_word_at(memory, font + font::kRed + 4, green);
  set_word_at(memory, font + font::kRed + 8, blue);
}

}  // namespace

// ---- Construction parts

void NetMenu::new_font(std::uint32_t addr) { screen.font_construct(addr); }

// Each call loads the font file and needs a matching font_unload. construct calls this once, for
// the status font, and uses font_from_find for the other three, so the single unload in destruct
// balances it.
void NetMenu::font_from_load(std::uint32_t font) { screen.menus->copy_font_fields(font, screen.font_load(kFontFile)); }

void NetMenu::font_from_find(std::uint32_t font) { screen.menus->copy_font_fields(font, screen.find_font(kFontFile)); }

std::uint32_t NetMenu::make_style(std::uint32_t font) {
  const std::uint32_t block = screen.operator_new(menu_properties::kSize);
  if (block == 0) return 0;
  screen.menus->properties_construct(block);
  // The copy follows the constructor, so nothing the constructor writes into the embedded font can
  // replace the copied fields.
  screen.menus->copy_font_fields(block + menu_properties::kFont, font);
  return block;
}

std::uint32_t NetMenu::make_item(std::uint32_t id, std::uint32_t text, std::uint32_t style, bool disabled) {
  // An item measures and draws itself with its style: none is made without one.
  if (style == 0) return 0;
  const std::uint32_t item = screen.operator_new(menu_item::kTextItemSize);
  if (item == 0) return 0;
  screen.menus->text_construct(item, id, text, style);
  // Cleared after text_construct, so the constructor cannot overwrite it.
  if (disabled) set_byte_at(screen.memory, item + menu_item::kEnabled, 0);
  return item;
}

std::uint32_t NetMenu::make_edit(std::uint32_t id, std::uint32_t text, std::uint32_t style) {
  if (style == 0) return 0;
  const std::uint32_t field = screen.operator_new(kEditSize);
  if (field == 0) return 0;
  return screen.engine_value(calls::kTextEditConstruct, {field, id, text, style, kEditColumns});
}

std::uint32_t NetMenu::make_list(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t a) {
  const std::uint32_t list = screen.operator_new(kListSize);
  if (list == 0) return 0;
  return screen.menus->list_construct(list, x, y, w, h, a, 0, 3, 0);
}

void NetMenu::build_list(std::uint32_t obj, std::uint32_t list_field, std::uint32_t items_field, std::uint32_t table,
                         std::uint32_t count, std::int32_t y, std::uint32_t item_style, bool edits) {
  auto& memory = screen.memory;
  // One item is made per table entry, with the entry index as its id, and its pointer goes to the
  // same index of the record's item field. The rest of construct relies on that match when it
  // picks items by fixed offsets.
  const std::uint32_t list = make_list(0, y, 512, 80, 1);
  set_word_at(memory, obj + list_field, list);
  const std::uint32_t menu_style = word_at(memory, obj + kMenuStyle);
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t entry = table + kTableEntrySize * k;
    const std::uint32_t kind = word_at(memory, entry + kEntryKind);
    const std::uint32_t text = word_at(memory, entry + kEntryText);
    std::uint32_t item;
    if (kind == kKindText) {
      item = make_item(k, text, item_style, false);
    } else if (kind == kKindLabel) {
      // Labels take their style from the record, so kLabelStyle has to be stored before any list
      // is built.
      item = make_item(k, text, word_at(memory, obj + kLabelStyle), true);
    } else if (kind == kKindEdit && edits) {
      item = make_edit(k, text, menu_style);
    } else {
      // An edit entry also ends up here when edits is false. The empty disabled item keeps its
      // place in the list, so the entries after it keep their index and order.
      item = make_item(k, kEmptyText, menu_style, true);  // a spacer
    }
    // Stored before the add and also when 0. If the list itself could not be made, the items still
    // belong to the record and destruct deletes them from here.
    set_word_at(memory, obj + items_field + 4 * k, item);
    if (list != 0 && item != 0) screen.menus->vcall_list("list_add", list, kListAdd, {item});
  }
  // Layout runs once, after the last item has been added, so it covers the whole list.
  if (list != 0) screen.menus->vcall_list("list_layout", list, kListLayout);
}

void NetMenu::set_edit_buffer(std::uint32_t field, std::uint32_t buffer, std::uint32_t limit, std::uint32_t column) {
  if (field != 0) screen.engine(calls::kTextEditSetBuffer, {field, buffer, limit, column});
}

void NetMenu::delete_object(std::uint32_t object) {
  if (object == 0) return;
  // The first word of a guest object is its vtable, which tells which dispatcher can run its
  // delete slot. Whatever is not one of the two list classes goes to the item dispatcher,
  // including the styles and sprites that destruct passes in.
  const std::uint32_t vtable = word_at(screen.memory, object);
  // The menu dispatchers run the slot of the known list and item classes.
  if (vtable == menu_vtable::kList || vtable == menu_vtable::kScrollList) {
    screen.menus->vcall_list("virtual_delete", object, kListDelete, {1});
  } else {
    screen.menus->vcall_item("virtual_delete", object, kListDelete, {1});
  }
}

// ---- The lobby record

// 0x47CE60 NetMenu_Construct
std::uint32_t NetMenu::construct(std::uint32_t obj) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(obj, 0, 0, -1, -1);
  screen.engine(calls::kPieConstruct, {obj + kPie});
  for (const std::uint32_t font : {kStatusFont, kTitleFont, kOwnChatFont, kChatFont}) new_font(obj + font);
  set_word_at(memory, obj + element::kVtable, kVtable);
  set_word_at(memory, obj + kBackground, screen.background_sprite(kBackgroundName));
  // A provisional state while the record is being built; the real starting state is chosen at the
  // end, after the network update.
  set_word_at(memory, obj + kState, kLeaving);
  // These two flags are globals and outlive the record, so a value left from an earlier lobby must
  // be cleared here.
  set_global_byte(memory, kDone, 0);
  set_global_byte(memory, kLeave, 0);
  set_byte_at(memory, obj + kStatus, 0);

  struct Arrow {
    std::uint32_t field, image;
    std::int32_t x, start_x;
  };
  // Each start_x is 580 less than its x (80 to -500, 335 to -245), so the arrows keep their
  // spacing of 255 at both positions.
  for (const Arrow& a : {Arrow{kLeftArrow, kLeftArrowImage, 80, -500}, Arrow{kRightArrow, kRightArrowImage, 335, -245}}) {
    std::uint32_t arrow = screen.operator_new(element::kSpriteSize);
    if (arrow != 0) arrow = windows.sprite_construct(arrow, a.image, a.x, 100, a.start_x, 100, 0, 0);
    set_word_at(memory, obj + a.field, arrow);
    if (arrow != 0) windows.window_add(obj, arrow);
  }
  // Must come after the loop, because it reads the arrow fields just stored. Despite its name it
  // hides both arrows.
  enable_arrows(obj);

  struct Sprite {
    std::uint32_t field, image, anchor_x;
  };
  // These two sprites are not added to the window. The record's fields are the only references
  // kept here, which is why destruct deletes them by field.
  for (const Sprite& s : {Sprite{kSpriteA, kSpriteAImage, 2}, Sprite{kSpriteB, kSpriteBImage, 0}}) {
    const std::uint32_t sprite = construct_image(screen, s.image);
    set_word_at(memory, obj + s.field, sprite);
    if (sprite == 0) continue;
    set_byte_at(memory, sprite + element::kImageAnchorX, s.anchor_x);
    set_byte_at(memory, sprite + element::kImageAnchorY, 1);
  }

  const std::uint32_t status_font = obj + kStatusFont;
  // The load comes before the three finds of the same font file below.
  font_from_load(status_font);
  set_word_at(memory, status_font + font::kHAlign, 1);
  set_word_at(memory, status_font + font::kVAlign, 0);
  set_word_at(memory, status_font + font::kScale, 2048);
  set_colour(memory, status_font, 64, 64, 255);
  set_byte_at(memory, obj + kPieShown, 0);

  const std::uint32_t title_font = obj + kTitleFont;
  font_from_find(title_font);
  screen.fonts->set_rgb(title_font, 255, 77, 40);
  set_font(memory, title_font, 1, 1700);
  font_from_find(obj + kOwnChatFont);
  set_colour(memory, obj + kOwnChatFont, 255, 99, 40);
  set_font(memory, obj + kOwnChatFont, 0, 2048);
  font_from_find(obj + kChatFont);
  set_colour(memory, obj + kChatFont, 200, 200, 200);
  set_font(memory, obj + kChatFont, 0, 2048);

  // All three styles start from a copy of the finished status font, and set_style then replaces
  // the alignment, colour, shadow and spacing. They must exist before the first build_list, which
  // reads the menu and label styles from the record.
  for (const auto& [field, colours] : {std::pair{kMenuStyle, kMenuColours}, std::pair{kLabelStyle, kLabelColours},
                                       std::pair{kFormStyle, kFormColours}}) {
    const std::uint32_t style = make_style(status_font);
    if (style != 0) set_style(memory, style, colours);
    set_word_at(memory, obj + field, style);
  }

  for (std::uint32_t p = 0; p < 3; ++p) {
    const std::uint32_t prompt = screen.prompt(kPromptTexts[p], kEmptyText, title_font, kPromptX[p], kPromptY);
    if (p == 1) {
      // Prompt 1 is the one the record remembers, as the back prompt; the other two are reachable
      // from here only as window children. Its click button field is 16 bits wide, so a half write
      // leaves the neighbouring bytes alone.
      set_word_at(memory, obj + kBackPrompt, prompt);
      if (prompt != 0) set_half_at(memory, prompt + menu_item::kClickButtons, 0);
    }
    if (prompt != 0) windows.window_add(obj, prompt);
  }

  // Either style may be 0 after a failed allocation. make_item and make_edit then return 0, and
  // the list is built without those items.
  const std::uint32_t menu_style = word_at(memory, obj + kMenuStyle);
  const std::uint32_t form_style = word_at(memory, obj + kFormStyle);
  build_list(obj, kNetworkMenu, kNetworkItems, kNetworkTable, kNetworkItemCount, 46, menu_style, false);

  build_list(obj, kHostList, kHostItems, kHostTable, kHostItemCount, 46, form_style, true);
  // Offsets 4 and 8 are items 1 and 2 of the host table, so both entries must stay edit fields.
  // Moving a row in the table means changing these offsets as well.
  set_edit_buffer(word_at(memory, obj + kHostItems + 4), session::kSessionName, kSessionTextLimit, kFormColumn);
  const std::uint32_t password_field = word_at(memory, obj + kHostItems + 8);
  set_edit_buffer(password_field, session::kPassword, kSessionTextLimit, kFormColumn);
  if (password_field != 0) set_byte_at(memory, password_field + kEditNoSpaces, 1);
  // build_list has already laid the list out, so an x from the table replaces whatever position
  // the layout gave the item.
  set_item_textures(obj + kHostItems, kHostTable, kHostItemCount);

  build_list(obj, kLobbyList, kLobbyItems, kLobbyTable, kLobbyItemCount, 140, menu_style, true);
  set_item_textures(obj + kLobbyItems, kLobbyTable, kLobbyItemCount);
  // The chat text is typed into a buffer inside the lobby record, so it goes away with the lobby.
  // The name, password and address fields edit session globals, which outlast it.
  set_edit_buffer(word_at(memory, obj + kLobbyItems), obj + kChatInput, kChatInputLimit, kChatColumn);

  for (std::uint32_t k = 0; k < kChatSlots; ++k) {
    screen.menus->copy_string(obj + kChatLines + kChatSlotSize * k, kEmptyText);
    // Every line is empty, so every line is of the own kind until a chat line arrives.
    set_word_at(memory, obj + kChatKinds + 4 * k, kOwnLine);
  }

  const std::uint32_t restart_item = word_at(memory, obj + kLobbyItems + 4);
  // A machine that is neither hosting nor host has the restart text blanked as well. For the host
  // the item is hidden below but keeps its table text, so showing it later is enough.
  if (global_byte(memory, kHosting) == 0 && !is_host()) {
    item_text(restart_item, kEmptyText);
    show_item(restart_item, false);
  }
  show_item(restart_item, false);
  show_item(word_at(memory, obj + kLobbyItems + 8), false);

  build_list(obj, kAddressList, kAddressItems, kAddressTable, kAddressItemCount, 46, form_style, true);
  set_item_textures(obj + kAddressItems, kAddressTable, kAddressItemCount);
  const std::uint32_t address_field = word_at(memory, obj + kAddressItems);
  set_edit_buffer(address_field, session::kJoinAddress, kSessionTextLimit, kFormColumn);
  // The flag bytes are written straight into the field, so unlike set_edit_buffer, which checks
  // for itself, they need their own test for a field that was not made.
  if (address_field != 0) set_byte_at(memory, address_field + kEditDigitsOnly, 1);
  const std::uint32_t join_password = word_at(memory, obj + kAddressItems + 4);
  // This field and the host form's password field share one buffer, so a password typed in one
  // form is also the other form's text.
  set_edit_buffer(join_password, session::kPassword, kSessionTextLimit, kFormColumn);
  if (join_password != 0) set_byte_at(memory, join_password + kEditNoSpaces, 1);

  const std::uint32_t games = make_list(96, 116, 496, 100, 0);
  set_word_at(memory, obj + kGameList, games);
  // The rows have no table behind them. They start empty and disabled, and refresh_games gives
  // them text and shows them, so the list gains no rows later.
  for (std::uint32_t k = 0; k < kGameRowCount; ++k) {
    const std::uint32_t row = make_item(k, kEmptyText, menu_style, true);
    set_word_at(memory, obj + kGameRows + 4 * k, row);
    if (games != 0 && row != 0) screen.menus->vcall_list("list_add", games, kListAdd, {row});
  }
  // Needs kGameList and all row pointers in place. It runs before the layout so that the rows
  // already carry their names when they are arranged.
  refresh_games(obj);
  if (games != 0) screen.menus->vcall_list("list_layout", games, kListLayout);

  // The session flags and remote state are read just below, so the network is updated first and
  // the choice rests on current values.
  screen.engine(calls::kNetUpdate);

  std::uint32_t state = kNetworkMenuState;
  // A first entry or a lost link leads to the network menu and resets the game mode. Otherwise an
  // active session with a remote state above 0 goes straight to the lobby, and failing that a set
  // hosting flag resumes hosting. With the session active, remote state 0 and hosting set, the
  // result is kStartHosting.
  if (global_word(memory, kEntryWord) == 0 || global_byte(memory, session::kLinkLost) != 0) {
    set_global_word(memory, kGameMode, kPlayTypeNetwork);
  } else if (global_byte(memory, session::kSessionActive) != 0 && global_int(memory, session::kRemoteState) > 0) {
    state = kLobby;
  } else if (global_byte(memory, kHosting) != 0) {
    state = kStartHosting;
  }
  set_word_at(memory, obj + kState, state);
  set_global_byte(memory, kLobbyOpen, 1);
  // Two ticks ahead of now: built at tick 100, the lobby stores 102.
  set_word_at(memory, obj + kStartTick, global_word(memory, kTickCounter) + 2);
  return obj;
}

// 0x47E240 NetMenu_Delete
std::uint32_t NetMenu::delete_window(std::uint32_t obj, std::uint32_t flags) {
  destruct(obj);
  // The record is freed after destruct has finished reading its fields. Without bit 0 the memory
  // stays with the caller.
  if ((flags & 1) != 0) screen.operator_delete(obj);
  return obj;
}

// 0x47E260 NetMenu_Destruct
void NetMenu::destruct(std::uint32_t obj) {
  auto& memory = screen.memory;
  set_word_at(memory, obj + element::kVtable, kVtable);
  const std::uint32_t background = word_at(memory, obj + kBackground);
  if (background != 0) {
    // The background was never added to the window here, so it is destroyed and released by hand.
    screen.engine(calls::kSpriteDestroy, {background});
    screen.services.note("crt_delete", {background}, {});
  }
  screen.font_unload(kFontFile);
  delete_object(word_at(memory, obj + kNetworkMenu));
  delete_object(word_at(memory, obj + kMenuStyle));
  for (std::uint32_t k = 0; k < kNetworkItemCount; ++k) {
    const std::uint32_t item = word_at(memory, obj + kNetworkItems + 4 * k);
    // A missing network item is reported through the assertion and the loop carries on, so the
    // remaining items are still released. In the other lists delete_object passes over a 0
    // silently.
    if (item == 0) {
      screen.services.assert_failed(kAssertNoNetworkItem);
      continue;
    }
    delete_object(item);
  }
  // The other lists with their items, the other two styles and the two
  // sprite objects: the lobby is built on every visit of the network screen.
  struct Owned {
    std::uint32_t list, items, count;
  };
  // Items are released from the record's own slots and not through their list, so an item whose
  // list could not be made is still freed. A new list needs a row here, or each visit would leak
  // it.
  for (const Owned& o : {Owned{kGameList, kGameRows, kGameRowCount}, Owned{kHostList, kHostItems, kHostItemCount},
                         Owned{kLobbyList, kLobbyItems, kLobbyItemCount},
                         Owned{kAddressList, kAddressItems, kAddressItemCount}}) {
    delete_object(word_at(memory, obj + o.list));
    for (std::uint32_t k = 0; k < o.count; ++k) delete_object(word_at(memory, obj + o.items + 4 * k));
  }
  for (const std::uint32_t field : {kLabelStyle, kFormStyle, kSpriteA, kSpriteB}) {
    delete_object(word_at(memory, obj + field));
  }

  // The fonts and the pie are parts of the record, so they are destroyed in place. The order is
  // the reverse of construct: fonts, pie, then the base window.
  for (const std::uint32_t font : {kChatFont, kOwnChatFont, kTitleFont, kStatusFont}) screen.font_destroy(obj + font);
  screen.engine(calls::kPieDestruct, {obj + kPie});
  screen.windows->window_destroy(obj);
}

// 0x47E210 NetMenu_SetItemTextures
void NetMenu::set_item_textures(std::uint32_t items, std::uint32_t table, std::uint32_t count) {
  auto& memory = screen.memory;
  for (std::uint32_t k = 0; k < count; ++k) {
    const std::uint32_t x = word_at(memory, table + kTableEntrySize * k + kEntryX);
    const std::uint32_t item = word_at(memory, items + 4 * k);
    // A 0 in the table means no override, and the item keeps the x it already has.
    if (x != 0 && item != 0) set_word_at(memory, item + menu_item::kX, x);
  }
}

void NetMenu::set_arrows_hidden(std::uint32_t obj, std::uint32_t hidden) {
  for (const std::uint32_t field : {kLeftArrow, kRightArrow}) {
    const std::uint32_t arrow = word_at(screen.memory, obj + field);
    if (arrow != 0) set_word_at(screen.memory, arrow + element::kHidden, hidden);
  }
}

// 0x47E3C0 NetMenu_EnableArrows
void NetMenu::enable_arrows(std::uint32_t obj) {
  if (word_at(screen.memory, obj + kLeftArrow) != 0) set_arrows_hidden(obj, 1);
}

// 0x47CDC0 NetMenu_RefreshGames
void NetMenu::refresh_games(std::uint32_t obj) {
  auto& memory = screen.memory;
  screen.engine(calls::kEnumerate);
  set_word_at(memory, obj + kGameCount, 0);
  for (std::uint32_t k = 0; k < kGameRowCount; ++k) {
    const std::uint32_t row = word_at(memory, obj + kGameRows + 4 * k);
    if (row == 0) continue;
    // All rows are hidden and emptied before any is filled, so a shorter result leaves no names
    // from the previous refresh.
    show_item(row, false);
    item_text(row, kEmptyText);
  }
  for (std::uint32_t k = 0; k < kGameRowCount; ++k) {
    const std::uint32_t name = screen.engine_value(calls::kResolveName, {k});
    // Names are expected without gaps. If 0 and 1 resolve and 2 does not, the count is 2 and later
    // names are not asked for, even if one would resolve.
    if (name == 0) break;
    const std::uint32_t row = word_at(memory, obj + kGameRows + 4 * k);
    item_text(row, name);
    show_item(row, true);
    set_word_at(memory, obj + kGameCount, word_at(memory, obj + kGameCount) + 1);
  }
  const std::uint32_t games = word_at(memory, obj + kGameList);
  // Pulls the highlight back when the list has shrunk: with 2 games, index 5 becomes 0 and index 1
  // stays. With no games every index meets the test, so the highlight goes to row 0.
  if (games != 0 && highlighted(games) >= word_at(memory, obj + kGameCount)) {
    screen.menus->list_highlight(games, 0);
  }
}

// 0x47F1E0 NetMenu_ConfirmPressed
std::uint32_t NetMenu::confirm_pressed(std::uint32_t obj) {
  auto& memory = screen.memory;
  if (global_byte(memory, kConfirmPad1) == 0 && global_byte(memory, kConfirmPad0) == 0 &&
      global_byte(memory, kConfirmPad0Alt) == 0) {
    return 0;
  }
  // Clearing all the triggers uses up the press, so a second call returns 0 until a trigger is set
  // again, and pads pressed together count as one confirm.
  for (const std::uint32_t trigger : {kConfirmPad0, kConfirmPad1, kConfirmPad0Alt}) set_global_byte(memory, trigger, 0);
  const std::uint32_t state = word_at(memory, obj + kState);
  // In the two lobby states the press is still used up and reported, but without the confirm
  // sound.
  if (state != kHostedLobby && state != kLobby) play(kSoundConfirm);
  return 1;
}

}  // namespace plankrun::runtime::frontend
