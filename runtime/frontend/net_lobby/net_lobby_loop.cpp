// The lobby's frame loop and its update: the lobby record built, updated a
// frame at a time through the lobby states (connection choice, host set-up,
// search, address entry, hosting, joining, game list and the lobby proper)
// until the player leaves or goes on, then torn down. Back walks the states
// back; the Delete key and a click on the back prompt leave from any state.
#include <cstdint>
#include <cstdio>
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

// Slots in the virtual tables of the list and menu item classes. A wrong number here calls a
// different method on the guest object and raises no error at build time.
constexpr std::uint32_t kListDraw = 3, kListSnap = 4, kListNavigate = 5;
constexpr std::uint32_t kItemSetText = 8;
constexpr std::uint32_t kPromptPickSlot = 7;
constexpr std::uint32_t kStatusX = 256, kStatusY = 190;

// Network menu items.
constexpr std::uint32_t kHostItem = 1, kJoinItem = 2, kBlankedItem = 4, kHostAddressItem = 5, kJoinAddressItem = 6,
                        kItemNine = 9;
// Host set-up items.
constexpr std::uint32_t kNameItem = 1, kPasswordItem = 2;
// The lobby list's start item.
constexpr std::uint32_t kLobbyStartItem = 2;

// Ticks added to the tick counter to date the next look for games: after a refresh that found
// some, after one that found none, and after a refused connection. The steps refresh when the
// stored tick is strictly below the counter, so a refusal at tick 1000 stores 1420 and the next
// look comes at 1421 or later.
constexpr std::uint32_t kRefreshFound = 60, kRefreshEmpty = 30, kRefreshRefused = 420;

}  // namespace

// ---- Update parts

void NetMenu::set_status(std::uint32_t obj, std::uint32_t pointer) {
  // The argument is the address of a word that holds the text's address, so there are two steps to
  // the text. Passing the text's own address would take its first four characters as a pointer.
  set_status_text(obj, text_up_to(screen.memory, word_at(screen.memory, pointer), kTextLimit));
}

void NetMenu::set_status_text(std::uint32_t obj, const std::string& text) {
  // The line holds 63 characters: a longer text must not reach the state words behind it.
  std::string shown = text;
  // The field starts at 176 and kState at 240, so a 70 character text is cut to 63 and its NUL
  // lands on byte 239, the last one before the state word.
  if (shown.size() >= kStatusSize) shown.resize(kStatusSize - 1);
  screen.write_string(obj + kStatus, shown);
}

void NetMenu::play(std::uint32_t id) { screen.sfx(id); }

// Writes just the state word. The caller runs on to its end in the old step, and the first-frame
// work of the new state is triggered by update, which compares this word with kPreviousState.
void NetMenu::go(std::uint32_t obj, std::uint32_t state) { set_word_at(screen.memory, obj + kState, state); }

void NetMenu::show_item(std::uint32_t item, bool flag) {
  // A zero address stands for an item that does not exist. The check lets callers pass what
  // item_at or a record word gives without testing it, and keeps the write off low guest memory.
  if (item != 0) set_byte_at(screen.memory, item + menu_item::kEnabled, flag ? 1 : 0);
}

void NetMenu::item_text(std::uint32_t item, std::uint32_t text) {
  if (item != 0) screen.menus->vcall_item("item_set_text", item, kItemSetText, {text});
}

bool NetMenu::item_enabled(std::uint32_t item) {
  return item != 0 && byte_at(screen.memory, item + menu_item::kEnabled) != 0;
}

std::uint32_t NetMenu::item_at(std::uint32_t obj, std::uint32_t items_field, std::uint32_t count,
                               std::uint32_t index) {
  // An index outside the table gives 0, which show_item and item_text ignore and item_enabled
  // reports as disabled. A remembered choice of 12 in the 11 item network menu therefore reads as
  // an item that cannot be chosen, not as the word behind the table.
  return index < count ? word_at(screen.memory, obj + items_field + 4 * index) : 0;
}

// This asks the session anew on each call, while kHosting holds what the player chose in the
// network menu. The two can differ, so run and update_lobby accept either one where both matter.
bool NetMenu::is_host() { return screen.engine_value(calls::kIsHost) != 0; }

std::uint32_t NetMenu::highlighted(std::uint32_t list) { return screen.menus->list_highlighted_id(list); }

void NetMenu::list_frame(std::uint32_t obj, std::uint32_t list_field) {
  const std::uint32_t list = word_at(screen.memory, obj + list_field);
  if (list == 0) return;
  MenuToolkit& menus = *screen.menus;
  menus.vcall_list("list_draw", list, kListDraw);
  // The move is the word that update stored earlier in the same frame, so this must not run before
  // update has read the pad.
  menus.vcall_list("list_navigate", list, kListNavigate, {word_at(screen.memory, obj + kPadMove)});
  menus.vcall_list("list_snap", list, kListSnap);
}

void NetMenu::add_system_line(std::uint32_t obj, std::uint32_t format_word, std::uint32_t text, std::uint32_t limit) {
  auto& memory = screen.memory;
  const std::string format = memory.cstring(word_at(memory, format_word), kTextLimit);
  // The text is formatted twice: here with the given format, then in add_chat with the system line
  // format. The scratch line is needed because add_chat takes a guest address. It reads at most a
  // message's length from there and cuts the result to 55 characters, so a long name shortens the
  // end of the line.
  add_chat(obj, kSystemLine, screen.scratch_line(retail_format(format, {text_up_to(memory, text, limit)}, {})));
}

// ---- The frame loop

// 0x47CBB0 NetMenu_Main
std::uint32_t NetMenu::run(std::uint32_t arg) {
  auto& memory = screen.memory;
  screen.services.note("printf_log", {kLogRunStart}, {});
  set_global_word(memory, kEntryWord, arg);
  // Kept so that both ways out, the failed allocation and the normal end, can put the colour back
  // after it is zeroed for the lobby.
  const std::uint32_t sky = global_word(memory, kSkyColour);
  // Both flags are globals that outlive a visit. Left set from the last one, either would end the
  // loop before its first frame.
  set_global_byte(memory, kDone, 0);
  set_global_byte(memory, kLeave, 0);
  set_global_word(memory, kSkyColour, 0);
  for (const std::uint32_t routine :
       {calls::kUpdateSky, calls::kFreeUnusedMaterials, calls::kClearSourceLookup, calls::kOptionsNothingH}) {
    screen.engine(routine);
  }
  // A zero argument is a fresh entry. With any other value kReselect survives, and host_setup_step
  // and start_hosting_step use it to carry on with a session that is already there.
  if (arg == 0) {
    screen.engine(calls::kLoadSettings);
    set_global_byte(memory, session::kLinkLost, 0);
    set_global_byte(memory, kReselect, 0);
  }

  const std::uint32_t record = screen.operator_new(kRecordSize);
  if (record == 0) {
    // Nothing to show: back to the main menu as it was.
    std::fprintf(stderr, "kits: no block for the network lobby record in NetMenu_Main; back to the main menu\n");
    // No record has been built yet, so there is nothing to tear down, and the pad triggers and
    // settings are left alone. The result goes to the global as well as to the caller, as on the
    // normal way out.
    set_global_word(memory, kSkyColour, sky);
    set_global_word(memory, kResult, kToMainMenu);
    return kToMainMenu;
  }
  construct(record);
  // The back bytes that update reads lie one byte into these two records. Clearing them drops the
  // press that opened the lobby, and the same calls after the loop keep the press that ended it
  // from reaching the next screen.
  screen.engine(calls::kClearTriggers, {kPadRecord0});
  screen.engine(calls::kClearTriggers, {kPadRecord1});

  // The flags are tested between frames, so the frame that sets one still finishes its state step,
  // its drawing and frame_end.
  while (global_byte(memory, kDone) == 0 && global_byte(memory, kLeave) == 0) {
    screen.game_frame_tick();
    for (const std::uint32_t routine : {calls::kUpdateFrameClock, calls::kFrameRateUpdate, calls::kUpdateMenuSound,
                                        calls::kFlipClear, calls::kPolyBufferEnd, calls::kUpdateActions}) {
      screen.engine(routine);
    }
    screen.windows->window_update(record);
    update(record);
    screen.frame_end();
  }

  screen.engine(calls::kClearTriggers, {kPadRecord0});
  set_global_word(memory, kSkyColour, sky);
  screen.engine(calls::kClearTriggers, {kPadRecord1});
  // Settings are saved for a host who came in with a nonzero argument. This has to come before the
  // block below, which loads them again when the player returns to the main menu.
  if (global_word(memory, kEntryWord) != 0 && (is_host() || global_byte(memory, kHosting) != 0)) {
    screen.engine(calls::kSaveSettings);
  }
  // Only a return to the main menu closes the session here. With the player select or level select
  // as the result it stays as it is for the screen that follows.
  if (global_word(memory, kResult) == kToMainMenu) {
    screen.engine(calls::kLoadSettings);
    screen.engine(calls::kClose);
    set_global_word(memory, kPlayType, kPlayTypeLeft);
  }
  delete_window(record, 1);
  screen.services.note("printf_log", {kLogRunEnd}, {});
  set_global_byte(memory, session::kLinkLost, 0);
  // The result lives in a global and not in the record, so it can still be read after the record
  // has been deleted.
  return global_word(memory, kResult);
}

// ---- The update

// 0x47E770 NetMenu_Update
void NetMenu::update(std::uint32_t obj) {
  auto& memory = screen.memory;
  screen.engine(calls::kNetUpdate);
  screen.services.note("pad_edges", {0, 0, 6}, {});
  const std::uint32_t move = screen.services.value("pad_edges", -1);
  set_word_at(memory, obj + kPadMove, move);
  // The comparison is signed: 0xFFFFFFFF is -1 and makes no sound, while 1 and above do.
  if (static_cast<std::int32_t>(move) > 0) play(kSoundMove);

  // The bytes are zeroed so that one press takes one step back. This block stands before the state
  // is read below, so the state chosen by back_rule runs its step in this same frame, with its
  // first-frame work.
  if (global_byte(memory, kBackPad0) != 0 || global_byte(memory, kBackPad1) != 0) {
    set_global_byte(memory, kBackPad0, 0);
    set_global_byte(memory, kBackPad1, 0);
    play(kSoundBack);
    set_byte_at(memory, obj + kStatus, 0);
    screen.services.note("printf_log", {kLogBack}, {});
    back_rule(obj);
  }
  if (screen.engine_value(calls::kKeyDown, {kDeleteKey}) != 0) {
    play(kSoundBack);
    set_global_byte(memory, kLeave, 1);
    set_global_word(memory, kResult, kToMainMenu);
  }
  const std::uint32_t back_prompt = word_at(memory, obj + kBackPrompt);
  if (back_prompt != 0) {
    // The answer is taken from the low byte alone, so a return value of 0x100 counts as not
    // picked. A pick leaves the lobby only together with a click.
    const bool picked = (pcplatform::PcKit(memory, screen.services).virtual_call(back_prompt, kPromptPickSlot) & 0xFF) != 0;
    if (picked && global_byte(memory, session::kClick) != 0) {
      play(kSoundBack);
      set_global_byte(memory, kLeave, 1);
      set_global_word(memory, kResult, kToMainMenu);
    }
  }

  const std::uint32_t state = word_at(memory, obj + kState);
  // True in the first update that sees a new state. If a step goes from 2 to 6 in one frame, the
  // next frame finds 2 in kPreviousState and 6 in kState, and the frame after that finds 6 in
  // both.
  const bool first = word_at(memory, obj + kPreviousState) != state;
  if (first) screen.services.note("printf_log", {kLogFirstFrame}, {});
  const std::uint32_t session_state = global_word(memory, session::kRemoteState);
  const bool session_changed = session_state != global_word(memory, kLastSessionState);
  // Both values are stored before the step runs. Stored after it, a state set by the step through
  // go would already equal the previous one, and the new state would never get its first-frame
  // work.
  set_word_at(memory, obj + kPreviousState, state);
  set_global_word(memory, kLastSessionState, session_state);

  switch (state) {
    case kNetworkMenuState: network_menu_step(obj, first); break;
    case kHostSetup:
    case kHostSetupAddress: host_setup_step(obj, first); break;
    case kSearch: search_step(obj); break;
    case kAddressEntry: address_entry_step(obj); break;
    case kStartHosting: start_hosting_step(obj, first); break;
    case kHostedLobby:
      update_lobby(obj);
      // The same threshold of 3 on the local state takes a guest from connected_step into the
      // lobby. The change takes effect in the next update, so lobby_step does its first-frame work
      // there.
      if (global_int(memory, session::kLocalState) >= 3) go(obj, kLobby);
      break;
    case kJoinByAddress: join_by_address_step(obj); break;
    case kConnected: connected_step(obj); break;
    case kGameListState: game_list_step(obj); break;
    case kLobby: lobby_step(obj, first, session_changed); break;
    default: break;  // leaving, and no screen of its own
  }

  const std::uint32_t status_font = obj + kStatusFont;
  set_word_at(memory, status_font + font::kRed, 96);
  set_word_at(memory, status_font + font::kRed + 8, 96);
  set_word_at(memory, status_font + font::kRed + 4, 255);
  // A zero first byte means no status line. Back and a refused connection clear the line by
  // writing that one byte and leave the rest of the text in place.
  if (byte_at(memory, obj + kStatus) != 0) {
    screen.services.note("font_draw", {status_font, kStatusX, kStatusY, obj + kStatus, 0},
                         text_up_to(memory, obj + kStatus, kStatusSize));
  }
  screen.windows->window_draw(obj, 0, 0);
  screen.draw_background(word_at(memory, obj + kBackground));
}

void NetMenu::back_rule(std::uint32_t obj) {
  auto& memory = screen.memory;
  // Back closes the session where one may be open, and otherwise just changes state. From the two
  // outermost states it leaves the lobby, and a state without a case stays where it is.
  switch (word_at(memory, obj + kState)) {
    case kLeaving:
    case kNetworkMenuState:
      go(obj, kLeaving);
      set_global_byte(memory, kLeave, 1);
      screen.engine(calls::kClose);
      set_global_word(memory, kResult, kToMainMenu);
      break;
    case kHostSetup:
    case kHostSetupAddress:
    case kSearch:
    case kAddressEntry:
    case kStartHosting: go(obj, kNetworkMenuState); break;
    case kHostedLobby:
      go(obj, kHostSetup);
      screen.engine(calls::kClose);
      show_item(word_at(memory, obj + kLobbyItems + 4 * kLobbyStartItem), false);
      break;
    case kJoinByAddress: go(obj, kAddressEntry); break;
    case kConnected:
    case kLobby:
      // The menu's choice decides, not is_host. A host returns to the set-up to open another
      // session, while a guest gets the stored settings back and starts again at the network menu.
      if (global_byte(memory, kHosting) != 0) {
        screen.engine(calls::kClose);
        go(obj, kHostSetup);
      } else {
        screen.engine(calls::kLoadSettings);
        screen.engine(calls::kClose);
        go(obj, kNetworkMenuState);
      }
      break;
    case kGameListState:
      screen.engine(calls::kClose);
      go(obj, kNetworkMenuState);
      break;
    default: break;
  }
}

// ---- The state steps

void NetMenu::network_menu_step(std::uint32_t obj, bool first) {
  auto& memory = screen.memory;
  const std::uint32_t menu = word_at(memory, obj + kNetworkMenu);
  const auto item = [&](std::uint32_t index) { return item_at(obj, kNetworkItems, kNetworkItemCount, index); };
  if (first) {
    // Every arrival at this menu ends the session, whichever way it was reached, so the choices
    // below start from a closed one. The lost link in lobby_step relies on this for a guest, where
    // it does not close the session itself.
    screen.engine(calls::kClose);
    show_item(word_at(memory, obj + kLobbyItems + 4 * kLobbyStartItem), false);
    if (global_byte(memory, session::kAddressService) == 0) {
      item_text(item(kBlankedItem), kEmptyText);
      for (const std::uint32_t index : {kHostAddressItem, kJoinAddressItem}) {
        item_text(item(index), kEmptyText);
        show_item(item(index), false);
      }
      set_global_byte(memory, session::kPassword, 0);
    }
    std::uint32_t choice = global_word(memory, kMenuChoice);
    if (!item_enabled(item(choice))) {
      choice = kHostAddressItem;
      set_global_word(memory, kMenuChoice, choice);
    }
    if (menu != 0) screen.menus->list_highlight(menu, choice);
  }

  enable_arrows(obj);
  screen.engine(calls::kSetParkName, {0, 1});
  if (menu == 0) return;
  MenuToolkit& menus = *screen.menus;
  // Until the counter passes the start tick the list is neither drawn nor moved. The snap and the
  // confirm test below are not held back by it.
  if (global_word(memory, kTickCounter) > word_at(memory, obj + kStartTick)) {
    menus.vcall_list("list_draw", menu, kListDraw);
    menus.vcall_list("list_navigate", menu, kListNavigate, {word_at(memory, obj + kPadMove)});
  }
  menus.vcall_list("list_snap", menu, kListSnap);

  const std::uint32_t id = highlighted(menu);
  if (confirm_pressed(obj) == 0) return;
  // Cleared before the choice sets its own. Otherwise a player who hosted, went back and then
  // joined would keep kHosting, and back_rule and run would treat the guest as a host.
  set_global_byte(memory, kHosting, 0);
  set_global_byte(memory, kJoining, 0);
  set_global_byte(memory, kAddressMode, 0);
  set_global_word(memory, kPlayType, kPlayTypeNetwork);
  switch (id) {
    case kHostItem:
      set_global_byte(memory, kHosting, 1);
      set_global_byte(memory, session::kJoinAddress, 0);
      set_global_byte(memory, session::kPassword, 0);
      if (global_byte(memory, session::kSessionActive) == 0) screen.engine(calls::kSetParkName, {0, 1});
      go(obj, kHostSetup);
      break;
    case kJoinItem:
      set_global_byte(memory, kJoining, 1);
      set_global_byte(memory, session::kJoinAddress, 0);
      set_global_byte(memory, session::kPassword, 0);
      screen.engine(calls::kSetParkName, {0, 1});
      go(obj, kSearch);
      break;
    // Unlike items 1 and 2, the two address choices leave the join address and the password as
    // they were, so what was entered before is still there.
    case kHostAddressItem:
      set_global_byte(memory, kHosting, 1);
      set_global_byte(memory, kAddressMode, 1);
      go(obj, kHostSetupAddress);
      break;
    case kJoinAddressItem:
      set_global_byte(memory, kJoining, 1);
      set_global_byte(memory, kAddressMode, 1);
      go(obj, kAddressEntry);
      break;
    // This choice has no state of its own: it replaces the network play type set above and ends
    // the loop at once, with the player select as the next screen.
    case kItemNine:
      set_global_word(memory, kPlayType, kPlayTypeItemNine);
      set_global_word(memory, kResult, kToPlayerSelect);
      set_global_byte(memory, kDone, 1);
      break;
    default: break;
  }
  set_global_word(memory, kMenuChoice, id);
}

void NetMenu::host_setup_step(std::uint32_t obj, bool first) {
  auto& memory = screen.memory;
  const auto item = [&](std::uint32_t index) { return item_at(obj, kHostItems, kHostItemCount, index); };
  const auto show_address = [&] {
    set_status_text(obj, retail_format("IP: %s", {text_up_to(memory, kLocalAddress, kLocalAddressField)}, {}));
  };
  // Hiding the field is not enough, because its text would still be in the global. Clearing it
  // keeps a password the player can no longer see from staying in force.
  const auto no_password = [&] {
    show_item(item(kPasswordItem), false);
    set_global_byte(memory, session::kPassword, 0);
  };
  if (first) {
    const bool address_mode = global_byte(memory, kAddressMode) != 0;
    // The lobby's choose-again item comes here without closing the session, so its name and
    // password are no longer offered for editing. In address mode the password is hidden but kept;
    // otherwise it is cleared too.
    if (global_byte(memory, kReselect) != 0) {
      show_item(item(kNameItem), false);
      show_item(item(kPasswordItem), false);
      if (address_mode) {
        show_address();
      } else {
        no_password();
      }
    } else {
      show_item(item(kNameItem), true);
      if (global_byte(memory, session::kAddressService) != 0) {
        show_item(item(kPasswordItem), true);
        if (address_mode) {
          show_address();
        } else {
          no_password();
        }
      } else {
        no_password();
        set_global_byte(memory, kAddressMode, 0);
      }
    }
    std::uint32_t choice = global_word(memory, kHostChoice);
    // Tested after the fields have been shown or hidden. With the password field just hidden, a
    // remembered choice of 2 fails and becomes 1.
    if (!item_enabled(item(choice))) {
      choice = kNameItem;
      set_global_word(memory, kHostChoice, choice);
    }
    const std::uint32_t list = word_at(memory, obj + kHostList);
    if (list != 0) screen.menus->list_highlight(list, choice);
  }

  const std::uint32_t list = word_at(memory, obj + kHostList);
  if (list == 0) return;
  list_frame(obj, kHostList);
  const std::uint32_t id = highlighted(list);
  // The name may stay blank while the player is on its field. As soon as the highlight is
  // elsewhere a blank name is replaced, and a name with any visible character is left alone, so
  // running this on each frame does no harm.
  if (id != kNameItem) default_host_name();
  if (confirm_pressed(obj) == 0) return;
  constexpr std::uint32_t kGameTypes[4] = {9, 5, 8, 4};  // play types of items 6..9
  // Item 8 gives index 2 and so play type 8, and item 6 gives play type 9. Other items also write
  // the result and the remembered choice below, but without kDone the loop goes on.
  if (id >= 6 && id <= 9) {
    set_global_word(memory, kPlayType, kGameTypes[id - 6]);
    set_global_byte(memory, kDone, 1);
  }
  set_global_word(memory, kResult, kToLevelSelect);
  set_global_word(memory, kHostChoice, id);
}

void NetMenu::search_step(std::uint32_t obj) {
  set_arrows_hidden(obj, 0);
  // All three steps that start a session set this byte before the start call. This state lasts a
  // single frame and hands over to the game list, which does the looking.
  set_global_byte(screen.memory, session::kSessionLayer, 1);
  screen.engine(calls::kSetCustomLevel, {kNoCustomPark, kNoCustomParkName});
  screen.engine(calls::kSessionStart);
  set_status(obj, kStatusSearching);
  go(obj, kGameListState);
}

void NetMenu::address_entry_step(std::uint32_t obj) {
  list_frame(obj, kAddressList);
  if (confirm_pressed(obj) == 0) return;
  set_global_byte(screen.memory, session::kSessionLayer, 1);
  screen.engine(calls::kSessionStart);
  go(obj, kJoinByAddress);
}

void NetMenu::start_hosting_step(std::uint32_t obj, bool first) {
  auto& memory = screen.memory;
  if (first) default_host_name();
  set_global_byte(memory, session::kSessionLayer, 1);
  // After choosing again with the other player still present, the session is kept and the lobby
  // resumes directly, skipping the hosted lobby's wait.
  if (global_byte(memory, kReselect) != 0 && global_int(memory, session::kRemoteState) > 0) {
    go(obj, kLobby);
    return;
  }
  // A session that is already active is kept and not started a second time, as when the host chose
  // again before anyone had joined.
  if (global_byte(memory, session::kSessionActive) == 0) screen.engine(calls::kSessionStart);
  set_status(obj, kStatusHosting);
  go(obj, kHostedLobby);
}

void NetMenu::join_by_address_step(std::uint32_t obj) {
  auto& memory = screen.memory;
  set_status(obj, kStatusJoiningAddress);
  const std::uint32_t tick = global_word(memory, kTickCounter);
  if (word_at(memory, obj + kNextRefresh) < tick) {
    refresh_games(obj);
    set_word_at(memory, obj + kNextRefresh, tick + kRefreshFound);
  }
  if (word_at(memory, obj + kGameCount) < 1) return;
  // Game 0 is tried as soon as a refresh has counted one. On failure the zeroed count stops
  // further attempts until a later refresh finds a game, so the connection is not retried on every
  // frame.
  if (screen.engine_value(calls::kConnect, {0, kLocalName}) == 0) {
    set_word_at(memory, obj + kGameCount, 0);
    return;
  }
  set_arrows_hidden(obj, 1);
  go(obj, kConnected);
}

void NetMenu::connected_step(std::uint32_t obj) {
  set_status(obj, kStatusWaitingTakeIn);
  // Waits here, with the status renewed on each frame, until the local state reaches 3. The system
  // line is added in the same frame that leaves this state, so it appears once.
  if (global_int(screen.memory, session::kLocalState) < 3) return;
  add_system_line(obj, kTakenInFormat, session::kSessionName, kSessionNameField);
  go(obj, kLobby);
}

void NetMenu::game_list_step(std::uint32_t obj) {
  auto& memory = screen.memory;
  set_arrows_hidden(obj, 0);
  const std::uint32_t tick = global_word(memory, kTickCounter);
  if (word_at(memory, obj + kNextRefresh) < tick) {
    refresh_games(obj);
    if (word_at(memory, obj + kGameCount) < 1) {
      set_word_at(memory, obj + kNextRefresh, tick + kRefreshEmpty);
      set_status(obj, kStatusSearching);
    } else {
      set_word_at(memory, obj + kNextRefresh, tick + kRefreshFound);
    }
  }
  const std::uint32_t games = word_at(memory, obj + kGameList);
  const bool listed = word_at(memory, obj + kGameCount) >= 1;
  if (games != 0) {
    MenuToolkit& menus = *screen.menus;
    menus.vcall_list("list_draw", games, kListDraw);
    // With no games there is nothing to move through, so the list is still drawn and snapped but
    // the pad is ignored, and the status keeps its earlier text.
    if (listed) {
      menus.vcall_list("list_navigate", games, kListNavigate, {word_at(memory, obj + kPadMove)});
      set_status(obj, kStatusListed);
    }
    menus.vcall_list("list_snap", games, kListSnap);
  } else if (listed) {
    set_status(obj, kStatusListed);
  }

  if (confirm_pressed(obj) == 0 || word_at(memory, obj + kGameCount) < 1) return;
  const std::uint32_t id = games != 0 ? highlighted(games) : 0;
  if (screen.engine_value(calls::kConnect, {id, kLocalName}) != 0) {
    go(obj, kConnected);
    // This text lasts one frame: update draws it after this step, and connected_step replaces it
    // with the waiting text in the next.
    set_status(obj, kStatusConnectedListed);
    set_arrows_hidden(obj, 1);
    return;
  }
  // The zero count makes confirm and navigation do nothing until the next refresh, now 420 ticks
  // away. The refused row is blanked and hidden for that time, and the status set earlier in this
  // frame is emptied. An id outside the four rows gives row 0, which both helpers ignore.
  set_word_at(memory, obj + kGameCount, 0);
  set_word_at(memory, obj + kNextRefresh, tick + kRefreshRefused);
  const std::uint32_t row = item_at(obj, kGameRows, kGameRowCount, id);
  item_text(row, kEmptyText);
  show_item(row, false);
  set_byte_at(memory, obj + kStatus, 0);
}

void NetMenu::lobby_step(std::uint32_t obj, bool first, bool session_changed) {
  auto& memory = screen.memory;
  if (first) {
    screen.engine(calls::kInputReset);
    screen.engine(calls::kSetLocalState, {5});
    set_status(obj, kStatusInLobby);
    // Cleared once the lobby is reached, since choosing again is over by then. Left set, the next
    // host set-up would hide the name and password fields.
    set_global_byte(memory, kReselect, 0);
  }
  // The change test makes this a single line per arrival, as the remote state can stay at 5 for
  // many frames.
  if (session_changed && global_word(memory, session::kRemoteState) == 5) {
    add_system_line(obj, kArrivalFormat, kRemoteName, session::kPlayerNameField);
  }
  if (global_byte(memory, session::kLinkLost) != 0) {
    set_status(obj, kStatusLinkLost);
    // add_chat wants the text's address, so the word is read here, whereas set_status above takes
    // the word's own address and reads it itself.
    add_chat(obj, kSystemLine, word_at(memory, kStatusLinkLost));
    if (global_byte(memory, kHosting) != 0) screen.engine(calls::kClose);
    go(obj, kNetworkMenuState);
  }
  // Still runs after a lost link, but kState is then the network menu: a host's start item stays
  // hidden and Return sends no chat line, as both need the lobby state.
  update_lobby(obj);
}

}  // namespace plankrun::runtime::frontend
