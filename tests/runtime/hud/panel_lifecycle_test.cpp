// The panel record's lifecycle by retail address: construction and its
// fonts, the per-level fonts and sprites, the player index, the trick display
// reset and the shared font copy.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/hud/panel_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

// Retail entry points, passed to call or call_member as plain numbers. The member form takes the
// object as its first argument: the panel for the constructor, an arbitrary word for the sprite
// loader.
constexpr std::uint32_t kLoadSprites = 0x48AD50;
constexpr std::uint32_t kUninit = 0x48B100;
constexpr std::uint32_t kSetPlayerNumber = 0x48D660;
constexpr std::uint32_t kResetTrickState = 0x48D6D0;
constexpr std::uint32_t kConstruct = 0x48D990;

// A font record laid in test memory, which the font_find answer points to. The next two are
// addresses of game globals: four sprite pointers in a row, and the first skater of the list.
constexpr std::uint32_t kFoundFont = 0x3A0000;
constexpr std::uint32_t kSpriteSlots = 0x56B744;
constexpr std::uint32_t kSkaterListHead = 0x56A960;

using Words = std::vector<std::vector<std::uint32_t>>;

class PanelLifecycleTest : public PanelFixture {
 protected:
  // Lays the font names where the code under test reads them and fills the 0x14C bytes of the
  // found font with i + 1, cut to a byte. Neighbouring bytes differ, so a field copied from the
  // wrong offset shows: the word at +0x34 reads 0x38373635. The font_find answer must not be 0,
  // because construction stops on a font that is not found.
  PanelLifecycleTest() {
    a.put_text(0x536254, "timer.fnt");
    a.put_text(0x536248, "score.fnt");
    a.put_text(0x5254E0, "trick.fnt");
    a.put_text(0x5287A4, "message.fnt");
    for (std::uint32_t i = 0; i < 0x14C; ++i) a.put<std::uint8_t>(kFoundFont + i, static_cast<std::uint8_t>(i + 1));
    a.host.answers["font_find"] = kFoundFont;
  }
  std::uint8_t byte(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
};

TEST_F(PanelLifecycleTest, ConstructSetsUpTheRecordAndItsThreeFonts) {
  // These fields start with other values, so the zeros expected below can only come from the
  // constructor.
  pset(0x26F0, 9);
  pset(0x282C, 0x01010101);
  a.put<std::uint8_t>(kPanel + 0x2830, 1);
  put_u32(kPanel + 0x164, 0xDEAD);  // the virtual table word is kept
  put_u32(0x533F3C, 1);
  call_member(kConstruct, kPanel, kSkater);
  EXPECT_EQ(pfield(0x0), kSkater);
  for (const std::uint32_t offset : {0x4u, 0x14Cu, 0x160u, 0x26F0u, 0x2824u, 0x2844u, 0x282Cu, 0x2834u}) {
    EXPECT_EQ(pfield(offset), 0u) << std::hex << offset;
  }
  EXPECT_EQ(byte(kPanel + 0x2830), 0);
  // The fonts are initialised before they are found and set.
  const std::vector<std::string> names = call_names();
  // The first six calls build the embedded objects, which puts the first font_find at index 6,
  // where its text is checked below. The third font gets a colour but no font_set_mapping call.
  const std::vector<std::string> expected = {
      "font_construct", "font_construct", "font_construct", "falling_construct", "zoom_construct",
      "falling_construct", "font_find", "font_set_rgb", "font_set_mapping", "font_find", "font_set_rgb",
      "font_set_mapping", "font_find", "font_set_rgb"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(args_of("font_find"), (Words{{0x536254}, {0x536248}, {0x5254E0}}));
  EXPECT_EQ(a.host.seen[6].text, "timer.fnt");
  // The order is timer, score, trick, which is not the order in the record: the fonts lie back to
  // back at 0x164, 0x2B0 and 0x3FC, 0x14C bytes apart.
  EXPECT_EQ(args_of("font_set_rgb"),
            (Words{{kPanel + 0x164, 128, 48, 48}, {kPanel + 0x3FC, 128, 128, 128}, {kPanel + 0x2B0, 128, 128, 128}}));

  // The values below mix copied and set fields. The found font holds 0x08070605 at +0x4 and 0x22
  // at +0x21, so a 1 in either place shows that the constructor writes its own settings after the
  // copy. Reversing those steps would lose them.
  const std::uint32_t timer = kPanel + 0x164;
  EXPECT_EQ(u32(timer), 0xDEADu);
  EXPECT_EQ(u32(timer + 0x4), 1u);
  EXPECT_EQ(u32(timer + 0x8), 3u);
  EXPECT_EQ(byte(timer + 0x21), 1);
  EXPECT_EQ(u32(timer + 0xC), 4u);
  EXPECT_EQ(u32(timer + 0x30), 0x1000u);
  EXPECT_EQ(u32(timer + 0x2C), 1u);
  EXPECT_EQ(u32(timer + 0x34), u32(kFoundFont + 0x34));  // copied from the found font
  const std::uint32_t score = kPanel + 0x3FC;
  EXPECT_EQ(u32(score + 0x4), 2u);
  EXPECT_EQ(u32(score + 0x24), 2u);
  EXPECT_EQ(u32(score + 0x28), 2u);
  const std::uint32_t trick = kPanel + 0x2B0;
  EXPECT_EQ(u32(trick + 0xC), 0u);
  EXPECT_EQ(byte(trick + 0x21), 0);
  EXPECT_EQ(u32(trick + 0x30), 0x1000u);
  // This word later points at the effect in progress, such as the one at panel + 0x548; a fresh
  // panel has none.
  EXPECT_EQ(pfield(0x688), 0u);
}

// Words +0x24 and +0x28 of the score font are 1 with two players in mode 0, and 2 with one player
// or in mode 7. The cases share one panel, so construction must overwrite what the previous case
// left.
TEST_F(PanelLifecycleTest, ScoreFontShadowFollowsPlayersAndMode) {
  struct Case {
    std::uint32_t players, mode, offset;
  };
  for (const Case& c : std::vector<Case>{{1, 0, 2}, {2, 7, 2}, {2, 0, 1}}) {
    put_u32(0x533F3C, c.players);
    put_u32(0x533F38, c.mode);
    call_member(kConstruct, kPanel, kSkater);
    EXPECT_EQ(pfield(0x3FC + 0x24), c.offset) << c.players << " " << c.mode;
    EXPECT_EQ(pfield(0x3FC + 0x28), c.offset) << c.players << " " << c.mode;
  }
}

// A font_find answer of 0 must raise RetailFailure instead of copying from address 0. The timer
// font is looked up first, so it is the one named.
TEST_F(PanelLifecycleTest, AFontThatIsNotLoadedStopsConstructionNamingIt) {
  a.host.answers["font_find"] = 0;
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { panel().construct(kPanel, kSkater); }),
            "Panel_Construct: the font \"timer.fnt\" is not loaded");
}

// The copy goes field by field, not as one block. It leaves the first word, the two bytes between
// the byte field +0x21 and the word +0x24, and the last byte of the record. The target is filled
// with 0xEE first, and the source holds 0x23, 0x24 and 0x4C at those three bytes, so a block copy
// would fail here.
TEST_F(PanelLifecycleTest, CopyFontFieldsKeepsTheTableWordAndThreeBytes) {
  constexpr std::uint32_t kTarget = 0x3B0000;
  for (std::uint32_t i = 0; i < 0x14C; ++i) a.put<std::uint8_t>(kTarget + i, 0xEE);
  runtime::hud::Panel::copy_font_fields(a.memory, kTarget, kFoundFont);
  for (std::uint32_t i = 0; i < 0x14C; ++i) {
    const bool kept = i < 4 || i == 0x22 || i == 0x23 || i == 0x14B;
    EXPECT_EQ(byte(kTarget + i), kept ? 0xEE : byte(kFoundFont + i)) << std::hex << i;
  }
}

// Runs the loader twice: once with memory for the sprites and a slot still in use, then with no
// memory and the prepare flag at 0x56A89C cleared.
TEST_F(PanelLifecycleTest, LoadRuntimeSpritesLoadsFontsAndFillsTheSlots) {
  put_u32(0x56A89C, 1);
  put_u32(kSpriteSlots + 4, 0x9999);  // slot 1 still filled
  a.put_text(0x536204, "stance0");
  a.put_text(0x5361F8, "stance1");
  a.put_text(0x5361EC, "stance2");
  a.put_text(0x5361DC, "balance");
  a.host.answers["mess_load_font"] = 0x4444;
  // The allocation and the constructor answer with different addresses, so the test can tell that
  // the slots keep what sprite_construct returns, not the raw block.
  a.host.answers["operator_new"] = 0x3C0000;
  a.host.answers["sprite_construct"] = 0x3C0100;
  call_member(kLoadSprites, 0x1234u);
  EXPECT_EQ(args_of("panel_prepare"), (Words{{0x1234}}));
  EXPECT_EQ(args_of("font_load"), (Words{{0x536254}, {0x536248}, {0x5254E0}}));
  EXPECT_EQ(args_of("mess_load_font"), (Words{{0x5287A4, 2, 2, 0xFFFFFFFFu}}));
  // The handle from mess_load_font is kept in this global; the uninit test expects the same word
  // to go to mess_set_current_font.
  EXPECT_EQ(u32(0x56B738), 0x4444u);
  EXPECT_EQ(u32(0x5619E0 + 0x24), 2u);
  EXPECT_EQ(u32(0x5619E0 + 0xC), 3u);
  EXPECT_EQ(u32(0x5619E0 + 0x10), 1u);
  // The filled slot 1 is reported once, and loading goes on: the slot is still overwritten with
  // the new sprite.
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536214});
  const Words constructed = args_of("sprite_construct");
  ASSERT_EQ(constructed.size(), 4u);
  EXPECT_EQ(constructed[3], (std::vector<std::uint32_t>{0x3C0000, 0x5361DC, 0x40, 0x40, 0}));
  for (std::uint32_t k = 0; k < 4; ++k) EXPECT_EQ(u32(kSpriteSlots + 4 * k), 0x3C0100u);
  EXPECT_EQ(call_names().back(), "falling_create_sprite");

  // No object memory: the slot gets 0.
  forget_calls();
  for (std::uint32_t k = 0; k < 4; ++k) put_u32(kSpriteSlots + 4 * k, 0);
  a.host.answers["operator_new"] = 0;
  put_u32(0x56A89C, 0);
  call_member(kLoadSprites, 0x1234u);
  EXPECT_TRUE(args_of("panel_prepare").empty());
  // With an allocation of 0 the constructor must not run, as it would write through a null object.
  EXPECT_TRUE(args_of("sprite_construct").empty());
  EXPECT_EQ(u32(kSpriteSlots), 0u);
}

// Slot 2 is empty, which gives one assertion and no virtual_delete for it. The three others are
// deleted with the argument 1, and afterwards the four slots read 0, so a later load finds them
// free.
TEST_F(PanelLifecycleTest, UninitWithAnEmptySlotReportsItAndClearsAll) {
  for (std::uint32_t k = 0; k < 4; ++k) put_u32(kSpriteSlots + 4 * k, k == 2 ? 0 : 0x3D0000 + k);
  put_u32(0x56B738, 0x4444);
  call(kUninit);
  EXPECT_EQ(args_of("font_unload"), (Words{{0x536254}, {0x536248}, {0x5254E0}}));
  EXPECT_EQ(args_of("mess_set_current_font"), (Words{{0x4444}}));
  EXPECT_EQ(args_of("virtual_delete"), (Words{{0x3D0000, 1}, {0x3D0001, 1}, {0x3D0003, 1}}));
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x536260});
  for (std::uint32_t k = 0; k < 4; ++k) EXPECT_EQ(u32(kSpriteSlots + 4 * k), 0u);
  EXPECT_EQ(call_names().back(), "falling_destroy_sprite");
}

// The stored index depends on the skater, not on the number passed: the list head gets 0 and the
// other skater 1, even when the number is 5 or 2. The number is only checked, and a mismatch is
// reported without stopping the store. 0x10000 passes as 0, so just its low 16 bits count.
TEST_F(PanelLifecycleTest, PlayerIndexComesFromTheListPosition) {
  constexpr std::uint32_t kOther = 0x310000;
  put_u32(kSkaterListHead, kSkater);
  struct Case {
    std::uint32_t number, skater, index;
    bool asserted;
  };
  for (const Case& c : std::vector<Case>{{1, kSkater, 0, false}, {0, kOther, 1, false}, {5, kSkater, 0, true},
                                         {2, kOther, 1, true}, {0x10000, kOther, 1, false}}) {
    forget_calls();
    // 7 is neither expected index, so a store that is skipped shows up.
    a.put<std::uint16_t>(c.skater + 0x170, 7);
    call(kSetPlayerNumber, c.number, c.skater);
    EXPECT_EQ(a.get<std::uint16_t>(c.skater + 0x170), c.index) << c.number;
    EXPECT_EQ(!assertions().empty(), c.asserted) << c.number;
  }
}

// Only the skater is passed, and the panel is reached through it. The panel word +0x2820 is
// cleared in all four cases, while the goal words 0x3024 and 0x3028 go only when the ground hold
// is 0 and the state is 3. States 4 and 5, or a ground hold of 1, keep them at 11 and 12.
TEST_F(PanelLifecycleTest, TrickStateResetClearsGoalWordsOnlyInTheAir) {
  struct Case {
    std::uint32_t ground_hold, state;
    bool cleared;
  };
  for (const Case& c : std::vector<Case>{{0, 3, true}, {0, 4, false}, {0, 5, false}, {1, 3, false}}) {
    forget_calls();
    pset(0x2820, 6);
    sset(0x3024, 11);
    sset(0x3028, 12);
    sset(0x2DD4, c.ground_hold);
    sset(0x30B8, c.state);
    call(kResetTrickState, kSkater);
    EXPECT_EQ(pfield(0x2820), 0u);
    EXPECT_EQ(sfield(0x3024), c.cleared ? 0u : 11u) << c.state;
    EXPECT_EQ(sfield(0x3028), c.cleared ? 0u : 12u) << c.state;
    EXPECT_EQ(args_of("replay_highlight_start"), (Words{{kSkater}}));
  }
}

}  // namespace
}  // namespace plankrun::testing

namespace plankrun::testing {
namespace {

// A skater counts as remote when the network byte is set and its pad index equals the word at
// 0x6A3D2C. The first case has equal words but no network game, the last a network game with pad 0
// against 1.
TEST_F(PanelLifecycleTest, RemotePlayerAndTextDrawing) {
  struct Case {
    std::uint8_t network;
    std::uint32_t pad, remote;
    bool remote_player;
  };
  for (const Case& c : std::vector<Case>{{0, 1, 1, false}, {1, 1, 1, true}, {1, 0, 1, false}}) {
    a.put<std::uint8_t>(0x6A3B21, c.network);
    sset(0x2CC4, c.pad);
    put_u32(0x6A3D2C, c.remote);
    EXPECT_EQ(panel().net_remote_player(kSkater), c.remote_player) << int(c.network) << c.pad;
  }
  // Drawing passes font, position and text on unchanged; the comparison covers the call's name,
  // its arguments and its text.
  panel().draw_text(kPanel + 0x2B0, 10, 20, "Ollie");
  EXPECT_EQ(a.host.seen.back(), (SeenCall{"font_draw", {kPanel + 0x2B0, 10, 20}, "Ollie"}));
}

}  // namespace
}  // namespace plankrun::testing
