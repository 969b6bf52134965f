// The network lobby through its natives at their retail addresses: the
// record as built (fonts, styles, arrows, lists by item kind, edit fields,
// the initial state), the release of everything it built, the game list
// refill, the confirm triggers, the chat scroll and the lobby list, the
// default session name, one frame of every lobby state with the back rules
// and the ways out, and the frame loop.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/runtime/frontend/net_lobby/net_lobby_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// The third number matches how these tests call a routine: rows with 2 are run on a record through
// method or call_member, rows with 0 through call. The last number is how many arguments follow
// the record, so NetMenu_AddChat, with 2, is called with a kind and a message. A change to a row
// has to go together with the calls made at its address.
TEST(NetMenuRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x47CBB0, "NetMenu_Main", 0, 1},          {0x47CDC0, "NetMenu_RefreshGames", 2, 0},
      {0x47CE60, "NetMenu_Construct", 2, 0},     {0x47E210, "NetMenu_SetItemTextures", 0, 3},
      {0x47E240, "NetMenu_Delete", 2, 1},        {0x47E260, "NetMenu_Destruct", 2, 0},
      {0x47E3C0, "NetMenu_EnableArrows", 2, 0},  {0x47E3E0, "NetMenu_AddChat", 2, 2},
      {0x47E4E0, "NetMenu_UpdateLobby", 2, 0},   {0x47E770, "NetMenu_Update", 2, 0},
      {0x47F1E0, "NetMenu_ConfirmPressed", 2, 0}, {0x47FC70, "NetMenu_DefaultHostName", 0, 0},
      {0x47F250, "NetSummary_Construct", 2, 0},  {0x47F770, "NetSummary_Delete", 2, 1},
      {0x47F790, "NetSummary_Destruct", 2, 0},   {0x47F830, "NetSummary_IsReady", 2, 0},
      {0x47F840, "NetSummary_DrawPlayer", 2, 1}, {0x47F930, "NetSummary_Draw", 2, 0},
      {0x47FAD0, "NetMenu_BackPressed", 0, 0},   {0x47FB20, "NETMENU_InitSummary", 0, 0},
      {0x47FC00, "NetMenu_SummaryUpdate", 0, 0}, {0x47FC20, "NetMenu_CloseSummary", 0, 1},
  });
}

class NetLobbyTest : public NetLobbyArena {};

// ---- Construction

TEST_F(NetLobbyTest, TheRecordIsBuiltWithItsFontsStylesArrowsAndPrompts) {
  // The tick must be set before the build, because the record takes its start tick from it: 500
  // here gives 502 in word 172.
  put_u32(kTick, 500);
  build();
  EXPECT_EQ(field(0), 0x519348u);
  EXPECT_EQ(field(172), 502u);  // the start tick
  EXPECT_EQ(byte(0x6A3C11), 1);
  EXPECT_EQ(byte(kRecord + 312), 0);  // the pie's shown byte
  // Arrows: hidden, easing in from the left to their home.
  for (const auto& [offset, home, start] : {std::tuple{kLeftArrow, 80, -500}, std::tuple{kRightArrow, 335, -245}}) {
    // Arrows are separate blocks and the record holds their addresses, so each one is read through
    // field. Both start 580 to the left of home: 80 - 580 is -500 and 335 - 580 is -245.
    const std::uint32_t arrow = field(offset);
    ASSERT_NE(arrow, 0u);
    EXPECT_EQ(u32(arrow + 20), 1u);
    EXPECT_EQ(a.i32(arrow + 8), home);
    EXPECT_EQ(a.i32(arrow + 32), start);
  }
  EXPECT_EQ(byte(field(2536) + 10), 2);
  EXPECT_EQ(byte(field(2536) + 11), 1);
  EXPECT_EQ(byte(field(2540) + 10), 0);
  // Fonts: alignment, scale, colour, shadow.
  struct FontCase {
    // The offset is from the start of the record. The four fonts lie in the record itself, 332
    // bytes apart, and the last ends at 1804, where the style pointers begin.
    std::uint32_t offset;
    int h, v, scale;
    std::vector<int> rgb;
    int shadow;
  };
  for (const FontCase& f : {FontCase{476, 1, 0, 2048, {64, 64, 255}, 0}, FontCase{808, 0, 1, 1700, {255, 77, 40}, 1},
                            FontCase{1140, 0, 1, 2048, {255, 99, 40}, 0}, FontCase{1472, 0, 1, 2048, {200, 200, 200}, 0}}) {
    // This is the font's own address, not a pointer read from the record. Using field here would
    // take the font's first word as an address.
    const std::uint32_t font = kRecord + f.offset;
    EXPECT_EQ(a.i32(font + 4), f.h) << f.offset;
    EXPECT_EQ(a.i32(font + 8), f.v) << f.offset;
    EXPECT_EQ(a.i32(font + 48), f.scale) << f.offset;
    EXPECT_EQ(colour(font), f.rgb) << f.offset;
    EXPECT_EQ(byte(font + 33), f.shadow) << f.offset;
  }
  // Styles: highlighted and normal colours and scales; only the label style has a white disabled colour.
  struct StyleCase {
    std::uint32_t offset;
    std::vector<int> highlighted;
    int high_scale, normal_scale;
    std::vector<int> disabled;
  };
  for (const StyleCase& s : {StyleCase{1804, {255, 99, 40}, 2400, 2048, {64, 64, 64}},
                             StyleCase{1808, {255, 96, 32}, 3000, 3000, {255, 255, 255}},
                             StyleCase{1812, {255, 96, 32}, 2400, 2048, {64, 64, 64}}}) {
    // Unlike the fonts, the styles are allocated blocks, so the record keeps three pointers 4
    // bytes apart and the style offsets below count from the block.
    const std::uint32_t style = field(s.offset);
    ASSERT_NE(style, 0u);
    EXPECT_EQ(a.i32s(style + 344, 3), s.highlighted) << s.offset;
    EXPECT_EQ(a.i32s(style + 356, 3), (std::vector<int>{32, 96, 255})) << s.offset;
    EXPECT_EQ(a.i32s(style + 368, 3), s.disabled) << s.offset;
    EXPECT_EQ(a.i32(style + 336), s.high_scale) << s.offset;
    EXPECT_EQ(a.i32(style + 340), s.normal_scale) << s.offset;
    // The font inside the style is checked apart from the highlighted colour because the two can
    // differ: the first style highlights in 255, 99, 40 while its font holds 255, 96, 32.
    EXPECT_EQ(colour(style + 4), (std::vector<int>{255, 96, 32})) << s.offset;
  }
}

TEST_F(NetLobbyTest, ThePromptsAndTheBackPromptAreMadeAsTheScreenShowsThem) {
  // The prompt's constructor gives it the click buttons of its key.
  extra = [&](const SeenCall& call, int) {
    // The halfword at +4 starts as 0x40 for each prompt, so the zero found later in the back
    // prompt proves that the lobby cleared it after construction. Without this the check could
    // pass on memory that was zero all along.
    if (call.name == "prompt_window_construct") a.put<std::uint16_t>(call.args.at(0) + 4, 0x40);
  };
  method(0x47CE60, kRecord);
  const auto prompts = args_of("prompt_window_construct");
  ASSERT_EQ(prompts.size(), 3u);
  // Keys and x positions are listed in construction order, and the middle prompt, at x 207, is the
  // one the record keeps as its back prompt.
  const Words keys = {0x525400, 0x535A10, 0x52540C};
  const std::vector<int> xs = {50, 207, 400};
  for (std::size_t p = 0; p < 3; ++p) {
    EXPECT_EQ(prompts[p].at(1), keys[p]);
    EXPECT_EQ(prompts[p].at(2), kEmpty);
    EXPECT_EQ(prompts[p].at(3), kRecord + 808);
    EXPECT_EQ(static_cast<int>(prompts[p].at(4)), xs[p]);
    EXPECT_EQ(prompts[p].at(5), 220u);
  }
  EXPECT_EQ(field(kBackPrompt), prompts[1].at(0));
  EXPECT_EQ(a.get<std::uint16_t>(field(kBackPrompt) + 4), 0);
  EXPECT_EQ(a.i32(kRecord + 168), 5);  // two arrows and three prompts are the window's children
}

TEST_F(NetLobbyTest, EachListIsBuiltFromItsTableByItemKind) {
  build();
  const auto check = [&](std::uint32_t items, std::uint32_t k, bool is_enabled, const std::string& text) {
    // An item's id, at +8, must equal its position in the table. Spacers are held to this too, so
    // the table's third kind of row, such as item 3 of the network menu, still uses up its id and
    // the ids after it do not shift.
    const std::uint32_t at = item(items, k);
    ASSERT_NE(at, 0u) << items << "/" << k;
    EXPECT_EQ(enabled(at), is_enabled) << items << "/" << k;
    EXPECT_EQ(item_text(at), text) << items << "/" << k;
    EXPECT_EQ(u32(at + 8), k) << items << "/" << k;
  };
  check(kNetworkItems, 0, false, "NETWORK");  // a label
  check(kNetworkItems, 1, true, "HOST");
  check(kNetworkItems, 3, false, "");         // an edit kind where none is allowed: a spacer
  check(kNetworkItems, 7, false, "");         // an unknown kind: a spacer
  check(kHostItems, 3, false, "");
  check(kHostItems, 6, true, "TAG");
  // The network menu's left x words are never applied; the others' are, where non-zero.
  EXPECT_NE(a.i32(item(kNetworkItems, 1) + 28), 77);
  EXPECT_EQ(a.i32(item(kHostItems, 1) + 28), 40);
  EXPECT_EQ(a.i32(item(kHostItems, 6) + 28), 150);
  EXPECT_EQ(a.i32(item(kLobbyItems, 2) + 28), 300);
  // Edit fields: the session texts with their limits, columns and character rules.
  struct Edit {
    // The buffer is the text the field edits in place, the limit its length, and the last two are
    // flag bytes for refusing spaces and for allowing digits only. The password buffer is shared:
    // host item 2 and address item 1 both edit kPassword, so what is typed in one menu shows in
    // the other.
    std::uint32_t items, k, buffer, limit, column, no_spaces, digits;
  };
  for (const Edit& e : {Edit{kHostItems, 1, kSessionName, 16, 180, 0, 0}, Edit{kHostItems, 2, kPassword, 16, 180, 1, 0},
                        Edit{kLobbyItems, 0, kRecord + kChatInput, 28, 60, 0, 0},
                        Edit{kAddressItems, 0, kJoinAddress, 16, 180, 0, 1},
                        Edit{kAddressItems, 1, kPassword, 16, 180, 1, 0}}) {
    // Each property is read at a fixed offset in the edit item: column 216, buffer 256, limit 300
    // and the two rule bytes 304 and 305. The vtable word is what tells an edit field from a plain
    // item.
    const std::uint32_t at = item(e.items, e.k);
    EXPECT_EQ(u32(at), kEditVtable) << e.items << "/" << e.k;
    EXPECT_EQ(u32(at + 256), e.buffer) << e.items << "/" << e.k;
    EXPECT_EQ(u32(at + 300), e.limit) << e.items << "/" << e.k;
    EXPECT_EQ(u32(at + 216), e.column) << e.items << "/" << e.k;
    EXPECT_EQ(byte(at + 304), e.no_spaces) << e.items << "/" << e.k;
    EXPECT_EQ(byte(at + 305), e.digits) << e.items << "/" << e.k;
  }
  // The game list's four rows start empty and disabled; the chat lines empty and of the own kind.
  for (std::uint32_t k = 0; k < 4; ++k) check(kGameRows, k, false, "");
  // The word at 404 of a list is its number of items, which stays 4 however few games are found;
  // empty rows are disabled, not removed.
  EXPECT_EQ(a.i32(field(kGameList) + 404), 4);
  for (std::uint32_t k = 0; k < 7; ++k) {
    EXPECT_EQ(chat(k), "");
    EXPECT_EQ(u32(kRecord + kChatKinds + 4 * k), 0u);
  }
}

TEST_F(NetLobbyTest, TheLobbyItemsStartDisabledAndTheChooseAgainItemIsTheHostsOnly) {
  struct Case {
    bool hosting, is_host;
    std::string text;
  };
  // Either the hosting choice or the host answer is enough to give item 1 its text. Only with both
  // false is it left blank, and even with the text it starts disabled, because the lobby step
  // decides later whether it can be chosen.
  for (const Case& c : {Case{false, false, ""}, Case{true, false, "LEVEL"}, Case{false, true, "LEVEL"}}) {
    a.put<std::uint8_t>(kHosting, c.hosting ? 1 : 0);
    // The answer has to be in place before build, since the item's text is settled during
    // construction.
    a.host.answers[kIsHostCall] = c.is_host ? 1 : 0;
    build();
    EXPECT_EQ(item_text(item(kLobbyItems, 1)), c.text) << c.hosting << c.is_host;
    EXPECT_FALSE(enabled(item(kLobbyItems, 1)));
    EXPECT_FALSE(enabled(item(kLobbyItems, 2)));
  }
}

TEST_F(NetLobbyTest, TheInitialStateFollowsTheEntryTheLinkTheSessionAndTheHostingChoice) {
  struct Case {
    const char* what;
    std::uint32_t entry;
    bool lost, active;
    int remote;
    bool hosting;
    std::uint32_t state, game_mode;
  };
  // The link is checked ahead of the session: in the second case the session is still active, yet
  // the lobby starts at state 1. With the link up, an open session gives 12 for remote state 3 and
  // 6 for remote state 0. With no session, the hosting choice gives 6 and otherwise the state is
  // 1.
  const std::vector<Case> cases = {
      {"fresh entry", 0, false, true, 3, true, 1, 5},
      {"return with the link lost", 1, true, true, 3, false, 1, 5},
      {"return into an open session", 1, false, true, 3, false, 12, 77},
      {"return into a session whose peer is not in", 1, false, true, 0, true, 6, 77},
      {"return after choosing a level", 1, false, false, 3, true, 6, 77},
      {"return as nobody", 1, false, false, 0, false, 1, 77},
  };
  for (const Case& c : cases) {
    put_u32(kEntry, c.entry);
    a.put<std::uint8_t>(kLinkLost, c.lost ? 1 : 0);
    a.put<std::uint8_t>(kSessionActive, c.active ? 1 : 0);
    a.put<std::int32_t>(kRemoteState, c.remote);
    a.put<std::uint8_t>(kHosting, c.hosting ? 1 : 0);
    // Set again for each case because a build may overwrite it. A 77 afterwards means the
    // constructor left the game mode alone, and a 5 means it reset it, as it does on a fresh entry
    // or a lost link.
    put_u32(kGameMode, 77);
    build();
    EXPECT_EQ(state(), c.state) << c.what;
    EXPECT_EQ(u32(kGameMode), c.game_mode) << c.what;
  }
}

TEST_F(NetLobbyTest, FailedAllocationsLeaveTheirWidgetsZeroAndNothingIsWrittenNearZero) {
  // Allocations are refused by size, so these numbers must match the sizes of the list, the style
  // and the prompt. If a size changes and its line does not, the widget is built as usual and the
  // zero checks below fail.
  refuse(444);  // every list
  refuse(380);  // every style
  refuse(176);  // every prompt
  // No font is loaded either: the lobby's fonts copy nothing.
  extra = [&](const SeenCall& call, int) {
    if (call.name == "font_load" || call.name == "font_find") a.host.answers[call.name] = 0;
  };
  // Low memory can be written in the arena, so a store through a zero pointer would pass
  // unnoticed. It would land at the member's offset, for example 404 or 408 for a list and 368 for
  // a style, all below 512, so the pattern over the first 512 bytes shows it.
  const std::string low(512, '\xA5');
  a.put_text(0, low);
  build();
  for (const std::uint32_t font : {476u, 808u, 1140u, 1472u}) EXPECT_EQ(u32(kRecord + font + 0x34), 0u) << font;
  for (const std::uint32_t list : {kNetworkMenu, kGameList, kHostList, kLobbyList, kAddressList}) EXPECT_EQ(field(list), 0u);
  for (const std::uint32_t style : {1804u, 1808u, 1812u}) EXPECT_EQ(field(style), 0u);
  EXPECT_EQ(field(kBackPrompt), 0u);
  EXPECT_EQ(item(kNetworkItems, 1), 0u);  // an item has no style to draw with
  EXPECT_EQ(a.bytes(0, 512), low);
  EXPECT_EQ(state(), 1u);
  // A frame and the tear-down run over the missing widgets.
  set_state(1, true);
  update();
  method(0x47E260, kRecord);
  // The pattern is compared a second time because the frame and the tear-down follow the same zero
  // pointers as the constructor did.
  EXPECT_EQ(a.bytes(0, 512), low);
  EXPECT_EQ(assertions().size(), 11u);  // each network menu item missing at the tear-down
}

// ---- The tear-down

TEST_F(NetLobbyTest, OverTenVisitsEveryBlockTheLobbyAllocatedIsReleased) {
  std::set<std::uint32_t> allocated, released;
  extra = [&](const SeenCall& call, int) {
    if ((call.name == "operator_new" || call.name == "crt_new") && a.host.answers[call.name] != 0) {
      // The answer of the allocator is the address of the new block. Refused allocations answer 0
      // and are left out, since nothing has to be released for them.
      allocated.insert(a.host.answers[call.name]);
    }
    // Blocks are released in several ways: by the two plain deletes, by a virtual delete or
    // virtual call on the object, or by an engine routine. In each the block is the first
    // argument, so one hook can collect them all. A new way of releasing must be added here or its
    // blocks count as kept.
    const bool release = call.name == "operator_delete" || call.name == "crt_delete" ||
                         call.name == "virtual_delete" || call.name.rfind("vcall_", 0) == 0 ||
                         call.name == "engine_00466bb0";
    if (release && !call.args.empty()) released.insert(call.args.at(0));
  };
  a.host.answers[kKeyDownCall] = 1;  // the Delete key leaves at once
  // The first visit passes 0 and the other nine pass 1, so both the fresh entry and the return are
  // built and torn down.
  for (int visit = 0; visit < 10; ++visit) EXPECT_EQ(call(0x47CBB0, visit == 0 ? 0 : 1), 0u);
  // This keeps the loop below from passing with nothing to check, should the hook stop seeing
  // allocations.
  ASSERT_GT(allocated.size(), 40u);
  for (const std::uint32_t block : allocated) EXPECT_EQ(released.count(block), 1u) << std::hex << block;
  EXPECT_EQ(count("engine_004d78c0"), 10);  // the background sprite's surfaces
  EXPECT_EQ(count("font_unload"), 10);
}

// ---- The game list and the confirm triggers

TEST_F(NetLobbyTest, TheGameListIsRefilledUpToTheFirstUnresolvedName) {
  build();
  struct Case {
    std::vector<std::uint32_t> names;
    std::uint32_t count;
    int asked;
  };
  const std::uint32_t first = text("POOL PARTY"), second = text("BOWL");
  // The refill asks for names until one comes back as 0, and that last request counts as well: no
  // names take 1 request and two names take 3. In the third case the gap after the first name ends
  // it at 2 requests, so the second name is never listed.
  for (const Case& c : {Case{{}, 0, 1}, Case{{first, second}, 2, 3}, Case{{first, 0, second}, 1, 2}}) {
    forget();
    sessions = c.names;
    method(0x47CDC0, kRecord);
    EXPECT_EQ(field(kCount), c.count);
    EXPECT_EQ(count(kResolveCall), c.asked);
    EXPECT_EQ(count("engine_004ddd60"), 1);
    for (std::uint32_t k = 0; k < 4; ++k) {
      // Rows past the count must be emptied, not just skipped. The cases share one record, so row
      // 1 still says BOWL from the second case when the third lists one game, and the refill has
      // to blank and disable it.
      const bool listed = k < c.count;
      EXPECT_EQ(enabled(item(kGameRows, k)), listed) << k;
      EXPECT_EQ(item_text(item(kGameRows, k)), listed ? (k == 0 ? "POOL PARTY" : "BOWL") : "") << k;
    }
  }
  // With no game listed the highlight returns to the first row.
  EXPECT_EQ(u32(field(kGameList) + 408), 0u);
}

TEST_F(NetLobbyTest, AConfirmClearsAllThreeTriggersAndSoundsExceptInTheLobbyStates) {
  build();
  struct Case {
    std::uint32_t trigger, state;
    std::uint32_t answer;
    Words sounds;
  };
  // Any one of the three triggers gives the answer 1, and with none set the answer is 0. States 7
  // and 12 still answer 1 but play no sound, so a caller cannot take silence to mean that nothing
  // was pressed.
  for (const Case& c : {Case{0, 1, 0, {}}, Case{0x56B029, 1, 1, {145}}, Case{0x56B195, 11, 1, {145}},
                        Case{0x56B0D9, 2, 1, {145}}, Case{0x56B029, 7, 1, {}}, Case{0x56B195, 12, 1, {}}}) {
    forget();
    if (c.trigger != 0) press(c.trigger);
    set_state(c.state);
    EXPECT_EQ(method(0x47F1E0, kRecord), c.answer) << std::hex << c.trigger;
    EXPECT_EQ(sounds(), c.sounds) << std::hex << c.trigger;
    // All three are cleared whichever one was set, so a single press cannot be taken as a second
    // confirm by a later step.
    for (const std::uint32_t t : {0x56B029u, 0x56B195u, 0x56B0D9u}) EXPECT_EQ(byte(t), 0) << std::hex << t;
  }
}

// ---- The chat scroll

TEST_F(NetLobbyTest, AChatLineScrollsTheOthersUpAndIsFormattedByItsKind) {
  build();
  const std::uint32_t message = text("HELLO");
  // The second argument is the kind, which picks the form of the line: 0 puts the local name in
  // front, 1 the peer's name, and 2 a star with no name. New lines enter at slot 6 and push the
  // others up, so after three calls they stand in slots 4, 5 and 6.
  call_member(0x47E3E0, kRecord, 0, message);
  call_member(0x47E3E0, kRecord, 1, message);
  call_member(0x47E3E0, kRecord, 2, message);
  EXPECT_EQ(chat(4), "LOCAL: HELLO");
  EXPECT_EQ(chat(5), "REMOTE: HELLO");
  EXPECT_EQ(chat(6), "* HELLO");
  // The kinds are words kept beside the texts, and +16 is slot 4. They must scroll together with
  // the lines, since the kind decides the font a line is drawn in.
  EXPECT_EQ(a.i32s(kRecord + kChatKinds + 16, 3), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(count("printf_log"), 3);
  // Six more make nine lines for seven slots, so the first two drop out at the top and slot 0
  // holds the third, which is of kind 2.
  for (int more = 0; more < 6; ++more) call_member(0x47E3E0, kRecord, 2, message);
  EXPECT_EQ(chat(0), "* HELLO");
  EXPECT_EQ(u32(kRecord + kChatKinds), 2u);
}

TEST_F(NetLobbyTest, ALongOrUnterminatedLineIsCutToItsSlotAndNeverReachesTheChatInput) {
  build();
  a.put_text(kRecord + kChatInput, "TYPING");
  // The peer's name and message fill their fields with no terminator.
  for (std::uint32_t i = 0; i < 65; ++i) a.put<std::uint8_t>(kRemoteName + i, 'N');
  for (std::uint32_t i = 0; i < 128; ++i) a.put<std::uint8_t>(kIncomingChat + i, 'M');
  call_member(0x47E3E0, kRecord, 1, kIncomingChat);
  EXPECT_EQ(chat(6), std::string("NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"));
  // A slot has 56 bytes, which leaves 55 characters and the terminator. The name alone fills it
  // here, so neither the colon nor any of the message is left in the line.
  EXPECT_EQ(chat(6).size(), 55u);
  EXPECT_EQ(text_at(kRecord + kChatInput), "TYPING");
}

// ---- The lobby list

TEST_F(NetLobbyTest, TheStartItemIsTheHostsInTheLobbyAndTheGuestsOnceThePeerIsReady) {
  build();
  struct Case {
    bool host;
    int remote;
    std::uint32_t state;
    bool restart, start;
  };
  // For the host, item 1 is enabled in every case, while the start item needs state 12 and a
  // remote state from 1 to 12: 0 and 13 both turn it off. A guest never gets item 1 and can start
  // with a remote state of 6 or 12, in state 7 too, but not with 5 or 13.
  const std::vector<Case> cases = {
      {true, 0, 12, true, false},  {true, 1, 12, true, true},   {true, 12, 12, true, true},
      {true, 13, 12, true, false}, {true, 5, 7, true, false},   {false, 5, 12, false, false},
      {false, 6, 7, false, true},  {false, 12, 12, false, true}, {false, 13, 12, false, false},
  };
  for (const Case& c : cases) {
    a.host.answers[kIsHostCall] = c.host ? 1 : 0;
    a.put<std::int32_t>(kRemoteState, c.remote);
    set_state(c.state);
    method(0x47E4E0, kRecord);
    EXPECT_EQ(enabled(item(kLobbyItems, 1)), c.restart) << c.host << " " << c.remote << " " << c.state;
    EXPECT_EQ(enabled(item(kLobbyItems, 2)), c.start) << c.host << " " << c.remote << " " << c.state;
  }
}

TEST_F(NetLobbyTest, AReceivedMessageBecomesAReceivedLineOnTheNextStep) {
  build();
  set_state(7);
  a.put_text(kIncomingChat, "HI THERE");
  method(0x47E4E0, kRecord);
  EXPECT_EQ(chat(6), "REMOTE: HI THERE");
  EXPECT_EQ(u32(kRecord + kChatKinds + 24), 1u);
  // Clearing the first byte marks the message as taken. If it stayed, the next step would add the
  // same line again.
  EXPECT_EQ(byte(kIncomingChat), 0);
}

TEST_F(NetLobbyTest, TheLobbyItemsActOnConfirm) {
  build();
  const std::uint32_t list = field(kLobbyList);
  struct Case {
    const char* what;
    std::uint32_t id, state;
    bool hosting, host;
  };
  // Start: the host takes slot 0, a guest slot 1; the local state becomes 6 and the lobby goes on.
  for (const Case& c : {Case{"start as host", 2, 12, false, true}, Case{"start as guest", 2, 12, false, false},
                        Case{"start as chooser", 2, 12, true, false}}) {
    forget();
    a.host.answers[kIsHostCall] = c.host ? 1 : 0;
    // A remote state of 6 enables the start item for host and guest alike, so the three cases
    // differ only in who is starting.
    a.put<std::int32_t>(kRemoteState, 6);
    a.put<std::uint8_t>(kHosting, c.hosting ? 1 : 0);
    set_state(c.state);
    a.put<std::uint8_t>(kDone, 0);
    // The 9 is neither slot, so a 0 or 1 afterwards must have been written by this step.
    put_u32(0x56A888, 9);
    kits->screens_kit.menu_toolkit.list_highlight(list, c.id);
    press(0x56B029);
    method(0x47E4E0, kRecord);
    EXPECT_EQ(byte(kDone), 1) << c.what;
    // The hosting choice counts as much as the host answer: the third case is not the host by that
    // answer and still takes slot 0.
    EXPECT_EQ(u32(0x56A888), c.host || c.hosting ? 0u : 1u) << c.what;
    EXPECT_EQ(args_of("engine_004de570"), (std::vector<Words>{{6}})) << c.what;
    EXPECT_EQ(u32(kResult), 1u) << c.what;
    EXPECT_EQ(sounds(), Words{145}) << c.what;
  }
  // Choose the level again: back to the host set-up with the session kept.
  forget();
  a.host.answers[kIsHostCall] = 1;
  set_state(12);
  kits->screens_kit.menu_toolkit.list_highlight(list, 1);
  press(0x56B029);
  method(0x47E4E0, kRecord);
  EXPECT_EQ(byte(kReselect), 1);
  EXPECT_EQ(args_of("engine_004de180"), (std::vector<Words>{{100, 0x55FE10}}));
  EXPECT_EQ(state(), 2u);
}

TEST_F(NetLobbyTest, AChatLineIsSentOnlyFromTheLobbyWithReturnDown) {
  struct Case {
    std::uint32_t state;
    bool key, confirm;
    bool sent;
  };
  // Each of the last three cases takes away one condition: the state 12, the key held down, or the
  // confirm. The confirm alone must not send, because it can come from a trigger other than the
  // Return key.
  for (const Case& c : {Case{12, true, true, true}, Case{7, true, true, false}, Case{12, false, true, false},
                        Case{12, true, false, false}}) {
    // A new record for each case gives an empty slot 6, so a line found there was added by this
    // step and not by an earlier case.
    build();
    a.host.answers[kKeyDownCall] = c.key ? 1 : 0;
    kits->screens_kit.menu_toolkit.list_highlight(field(kLobbyList), 0);
    a.put_text(kRecord + kChatInput, "GO LEFT");
    set_state(c.state);
    if (c.confirm) press(0x56B195);
    method(0x47E4E0, kRecord);
    EXPECT_EQ(args_of("engine_004df370").size(), c.sent ? 1u : 0u) << c.state << c.key << c.confirm;
    // The input is emptied only after a send. When nothing is sent the typed text has to stay, or
    // the player would lose a line still being written.
    EXPECT_EQ(text_at(kRecord + kChatInput), c.sent ? "" : "GO LEFT") << c.state << c.key << c.confirm;
    EXPECT_EQ(chat(6), c.sent ? "LOCAL: GO LEFT" : "") << c.state << c.key << c.confirm;
    if (c.sent) {
      // The send is given the address of the input itself. Its text is already cleared by now, so
      // the address is all that can be compared.
      EXPECT_EQ(args_of("engine_004df370")[0], Words{kRecord + kChatInput});
    }
  }
}

TEST_F(NetLobbyTest, AScriptedRunTakesTheSentLinesFirstTwoWordsFromTheSendsAnswers) {
  build();
  replay();
  a.services.scripted["engine_004e41b0"] = {1};
  // The words are stored low byte first: 0x64636261 gives the bytes 61 62 63 64 and 0x00006665
  // gives 65 66 00 00. Together they spell abcdef with its terminator, although nothing was typed
  // into the input.
  a.services.scripted["engine_004df370"] = {0x64636261, 0x00006665};  // "abcd", "ef"
  kits->screens_kit.menu_toolkit.list_highlight(field(kLobbyList), 0);
  set_state(12);
  press(0x56B029);
  method(0x47E4E0, kRecord);
  EXPECT_EQ(chat(6), "LOCAL: abcdef");
}

TEST_F(NetLobbyTest, TheHeadingAndTheChatLinesAreDrawnWithTheLinesCutTo48) {
  build();
  put_u32(kLevel, 2);
  // Level records are 428 bytes apart with the name at the start, so level 2 is found at 428 * 2.
  // The play types below are a table of 4-byte text pointers, which puts type 5 at +20.
  a.put_text(0x53C1F8 + 428 * 2, "WAREHOUSE");
  put_u32(kPlayType, 5);
  put_u32(0x5359C0 + 20, text("TRICK ATTACK"));
  a.put_text(kSessionName, "MY GAME");
  a.put<std::uint8_t>(kHosting, 1);
  // Slot 3 is filled to its full 55 characters, so the 48 seen on screen come from the drawing and
  // not from the slot.
  a.put_text(kRecord + kChatLines + 56 * 3, std::string(55, 'x'));
  set_state(7);
  method(0x47E4E0, kRecord);
  // The list's own items first, then the heading and the seven chat lines.
  const auto all = drawn();
  ASSERT_GE(all.size(), 8u);
  // The last eight draws are the heading and then slots 0 to 6, so lines[4] is slot 3. Empty slots
  // are drawn as well, which keeps these positions fixed.
  const std::vector<Drawn> lines(all.end() - 8, all.end());
  EXPECT_EQ(lines[0], (Drawn{80, 10, "MY GAME  WAREHOUSE  TRICK ATTACK"}));
  EXPECT_EQ(lines[4], (Drawn{80, 86, std::string(48, 'x')}));
  EXPECT_EQ(args_of("font_draw")[all.size() - 4].at(0), kRecord + 1140);  // an own line in the own font
  const std::size_t list_lines = all.size() - 8;
  // No heading for a guest before the peer is in the lobby, nor without a level.
  for (const auto& [hosting, level, remote] : {std::tuple{0, 2, 4}, std::tuple{1, -1, 9}}) {
    forget();
    a.put<std::uint8_t>(kHosting, static_cast<std::uint8_t>(hosting));
    a.put<std::int32_t>(kLevel, level);
    a.put<std::int32_t>(kRemoteState, remote);
    set_state(12);
    method(0x47E4E0, kRecord);
    // Without a heading exactly the seven chat lines follow the list's items. The guest case has
    // remote state 4, and the other is hosting but has level -1.
    EXPECT_EQ(drawn().size(), list_lines + 7) << hosting << level;
  }
}

// ---- The default session name

TEST_F(NetLobbyTest, ABlankSessionNameBecomesTheDefault) {
  struct Case {
    std::string name, after;
  };
  // Only a name made up wholly of blanks is replaced. A leading space before a letter is kept as
  // typed, and byte 0x80 counts as a character. That case must stay last, because the check after
  // the loop reads the last call made.
  for (const Case& c : {Case{"", "PLANK PARTY"}, Case{" \t ", "PLANK PARTY"}, Case{" a", " a"},
                        Case{"ROOM", "ROOM"}, Case{"\x80", "\x80"}}) {
    a.put_text(kSessionName, c.name);
    call(0x47FC70);
    EXPECT_EQ(text_at(kSessionName), c.after) << c.name;
  }
  // Bytes of 0x80 and above go to the test sign-extended.
  EXPECT_EQ(args_of("engine_005009d1").back(), Words{0xFFFFFF80u});
}

}  // namespace
}  // namespace plankrun::testing
