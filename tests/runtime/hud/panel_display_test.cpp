// The panel display by retail address: the order of the HUD elements, the
// arrangements of the HUD viewport kinds, HUD groups while HUD placement
// groups them, the muted range of a hidden HUD, and paused frames. The
// recording host stands in for the fonts and sprites: every text or sprite
// it draws takes 16 bytes of the primitive buffer.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "runtime/bridge/faults.h"
#include "tests/runtime/hud/hud_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kDisplay = 0x48D090;
constexpr std::uint32_t kHudEnable = 0x533F9C;
constexpr std::uint32_t kGamePause = 0x561C04, kFrontEndStatus = 0x561BFC;
constexpr std::uint32_t kSecond = 0x310000;  // the second skater
constexpr std::uint32_t kSprites = 0x3C0000;
constexpr std::uint32_t kScoreSprite = 0x3C0400;
constexpr std::uint32_t kTimerFont = 0x164, kRunEnd = 0x2CC8;

using Words = std::vector<std::vector<std::uint32_t>>;

class PanelDisplayTest : public HudFixture {
 protected:
  PanelDisplayTest() {
    put_u32(kHudEnable, 1);
    put_u32(0x56B73C, kScoreSprite);
    put_u32(0x56B710, kScoreSprite + 0x100);
    for (std::uint32_t k = 0; k < 4; ++k) put_u32(kSpriteSlots + 4 * k, kSprites + 0x100 * k);
    sset(0x2F6C, 0xFFFFFFFF);  // no special meter bar
    sset(kRunEnd, 4000);       // the clock shows 1:06
    put_u32(kSecond + 0x168, kSecond);
    a.put<std::uint16_t>(kSecond + 0x168 + 8, 1);
    put_u32(kSecond + 0x2F6C, 0xFFFFFFFF);
    a.host.during = [this](const SeenCall& call) {
      if (call.name == "font_draw" || call.name == "sprite_draw" || call.name == "mess_draw_panel_text") {
        put_u32(kNextPrimitive, u32(kNextPrimitive) + 16);
      }
    };
  }
  void two_skaters() { sset(0x20, kSecond); }

  // Where the score and the clocks were drawn: the first score sprite at
  // (x, y - 20), and the clock texts of the skaters' timer fonts.
  std::vector<std::uint32_t> score_at() const {
    for (const auto& args : args_of("sprite_draw")) {
      if (args[0] == kScoreSprite) return {args[1], args[2] + 20};
    }
    return {};
  }
  std::vector<std::vector<std::uint32_t>> clocks_at() const {
    std::vector<std::vector<std::uint32_t>> found;
    for (const auto& args : args_of("font_draw")) {
      if (args[0] == kPanel + kTimerFont || args[0] == kSecond + 0x168 + kTimerFont) found.push_back({args[1], args[2]});
    }
    return found;
  }
};

TEST_F(PanelDisplayTest, NoHudDrawsAndRecordsNothing) {
  put_u32(kHudEnable, 0);
  runtime::host_options().hide_hud = true;
  runtime::host_options().hud_anchor = true;
  call(kDisplay);
  EXPECT_TRUE(call_names().empty());
  EXPECT_TRUE(runtime::host_options().hud_groups.empty());
  EXPECT_TRUE(runtime::host_options().muted_ranges.empty());
}

TEST_F(PanelDisplayTest, TheReplayTextAndTheVersusDisplayComeFirstAndFormTheMutedRangeOfAnEmptyList) {
  put_u32(kSkaterList, 0);
  put_u32(kReplayState, 2);
  put_u32(0x56E628, 1);
  put_u32(0x5361D0, 90);
  runtime::host_options().hide_hud = true;
  call(kDisplay);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"mess_set_rgb", "mess_set_scale", "mess_set_justify",
                                                    "mess_draw_panel_text", "mess_draw_panel_text",
                                                    "versus_update"}));
  using Range = std::pair<std::uint32_t, std::uint32_t>;
  EXPECT_EQ(runtime::host_options().muted_ranges, (std::vector<Range>{{kPackets, kPackets + 32}}));

  // Not hidden, or nothing drawn: no muted range.
  runtime::host_options().muted_ranges.clear();
  runtime::host_options().hide_hud = false;
  call(kDisplay);
  put_u32(kReplayState, 0);
  runtime::host_options().hide_hud = true;
  call(kDisplay);
  EXPECT_TRUE(runtime::host_options().muted_ranges.empty());
}

TEST_F(PanelDisplayTest, EachSkatersElementsFollowTheFirstKindsOrder) {
  two_skaters();
  call(kDisplay);
  std::vector<std::string> order;
  for (const SeenCall& call : a.host.seen) {
    if (call.name == "versus_update" || call.name == "effect_update" || call.name == "trick_tips_display" ||
        call.name == "career_get_cheat" || call.name == "horse_display_words") {
      order.push_back(call.name);
    }
  }
  // Per skater: the two effects, the tips, then the score asks for the
  // special meter cheat (the balance icon does not: the skater is not in
  // the air).
  const std::vector<std::string> skater = {"effect_update", "effect_update", "trick_tips_display", "career_get_cheat"};
  std::vector<std::string> expected = {"versus_update"};
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), skater.begin(), skater.end());
  EXPECT_EQ(order, expected);
  EXPECT_EQ(args_of("effect_update"), (Words{{kPanel + 0x548}, {kPanel + 0x66C}, {kSecond + 0x168 + 0x548},
                                             {kSecond + 0x168 + 0x66C}}));
}

TEST_F(PanelDisplayTest, TheArrangementFollowsTheHudViewportKind) {
  struct Case {
    std::uint32_t index, layout, mode, event;
    bool remote;
    std::vector<std::uint32_t> score;
    std::vector<std::vector<std::uint32_t>> clocks;
    std::uint32_t flat_packets;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, 0, false, {25, 45}, {{256, 48}}, 0},
      {0, 0, 9, 0, false, {25, 45}, {{220, 48}}, 0},
      {1, 0, 0, 0, true, {358, 45}, {}, 0},
      {1, 0, 9, 0, true, {358, 45}, {{312, 48}}, 0},
      {0, 1, 0, 0, false, {358, 45}, {}, 0},
      {0, 1, 9, 2, false, {358, 45}, {{306, 48}}, 0},
      {1, 1, 0, 0, false, {25, 45}, {{256, 48}}, 0},
      {1, 1, 9, 2, false, {25, 45}, {{201, 48}}, 0},
      {0, 2, 0, 0, false, {25, 145}, {{452, 145}}, 0},
      {1, 2, 0, 0, false, {25, 35}, {{452, 35}}, 0},
      {0, 3, 0, 0, false, {112, 150}, {{55, 145}}, 1},
      {1, 3, 0, 0, false, {276, 35}, {{457, 30}}, 3},
  };
  for (const Case& c : cases) {
    forget_calls();
    put_u32(kNextPrimitive, kPackets);
    a.put<std::uint16_t>(kPanel + 8, static_cast<std::uint16_t>(c.index));
    put_u32(kLayout, c.layout);
    put_u32(kGameMode, c.mode);
    put_u32(0x56DB64, c.event);
    a.put<std::uint8_t>(0x6A3B21, c.remote ? 1 : 0);
    put_u32(0x6A3D2C, c.remote ? 0 : 5);
    call(kDisplay);
    EXPECT_EQ(score_at(), c.score) << c.index << " " << c.layout << " " << c.mode;
    EXPECT_EQ(clocks_at(), c.clocks) << c.index << " " << c.layout << " " << c.mode;
    // The split-screen dividers are flat quads in ordering-table entry 1.
    std::uint32_t flats = 0;
    for (std::uint32_t p = u32(kTable + 8); p >= kPackets && p < kPackets + 0x1000; p = u32(p)) {
      EXPECT_EQ(u8(p + 7), 0x28);
      ++flats;
    }
    put_u32(kTable + 8, 0);
    EXPECT_EQ(flats, c.flat_packets) << c.index << " " << c.layout;
    EXPECT_EQ(args_of("trick_tips_display").size(), c.layout == 0 && !c.remote ? 1u : 0u);
  }
}

TEST_F(PanelDisplayTest, ElementsBecomeHudGroupsWhilePlacementIsOnInLayoutsZeroAndTwo) {
  struct Case {
    bool anchor;
    float scale, margin;
    std::uint32_t layout;
    bool grouped;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {true, 1.0f, 0.0f, 0, true},   {false, 1.5f, 0.0f, 0, true}, {false, nan, 0.0f, 0, true},
      {false, 1.0f, 0.01f, 2, true}, {false, 1.0f, 0.0f, 0, false}, {false, 1.0f, -0.1f, 0, false},
      {true, 1.0f, 0.0f, 1, false},  {true, 1.5f, 0.05f, 3, false},
  };
  for (const Case& c : cases) {
    auto& options = runtime::host_options();
    options.hud_groups.clear();
    options.hud_anchor = c.anchor;
    options.hud_scale = c.scale;
    options.hud_margin = c.margin;
    put_u32(kLayout, c.layout);
    put_u32(kNextPrimitive, kPackets);
    call(kDisplay);
    EXPECT_EQ(options.hud_groups.empty(), !c.grouped) << c.anchor << c.scale << c.margin << c.layout;
  }
}

TEST_F(PanelDisplayTest, AGroupHoldsItsElementsPacketsAndAnchor) {
  runtime::host_options().hud_anchor = true;
  put_u32(kGameMode, 2);  // no clock: that element records no group
  call(kDisplay);
  const auto& groups = runtime::host_options().hud_groups;
  // The score's two sprites and its text are the only packets of the first kind.
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].first, kPackets);
  EXPECT_EQ(groups[0].end, kPackets + 48);
  EXPECT_EQ(groups[0].anchor_x, 25.0f / 512.0f);
  EXPECT_EQ(groups[0].anchor_y, 45.0f / 240.0f);
  EXPECT_FALSE(groups[0].placed);
  EXPECT_EQ(groups[0].from_x, 0.0f);
  EXPECT_EQ(groups[0].to_y, 0.0f);

  // With the clock and the stance icon drawing, each element is a group of its own.
  runtime::host_options().hud_groups.clear();
  put_u32(kGameMode, 0);
  sset(0x314C, 1);
  sset(0x30B8, 1);
  put_u32(kNextPrimitive, kPackets);
  call(kDisplay);
  std::vector<std::pair<float, float>> anchors;
  std::uint32_t at = kPackets;
  for (const auto& group : groups) {
    anchors.emplace_back(group.anchor_x, group.anchor_y);
    EXPECT_EQ(group.first, at);
    at = group.end;
  }
  const auto anchor = [](float x, float y) { return std::pair<float, float>(x / 512.0f, y / 240.0f); };
  EXPECT_EQ(anchors, (std::vector<std::pair<float, float>>{anchor(430, 5), anchor(256, 48), anchor(25, 45)}));
  EXPECT_EQ(at, next_primitive());
}

TEST_F(PanelDisplayTest, APausedFrameDrawsOnlyTheFirstSkatersMessageAndLetters) {
  two_skaters();
  put_u32(kGamePause, 1);
  for (const std::uint32_t status : {1u, 0u}) {
    forget_calls();
    put_u32(0x56B75C, 5);
    put_u32(0x56B758, 0);
    put_u32(kFrontEndStatus, status);
    sset(0x20, 0);  // one skater: the letters are drawn
    a.put<std::uint8_t>(kPanel + 0x282C, 1);
    call(kDisplay);
    EXPECT_EQ(args_of("effect_update"), (Words{{kPanel + 0x548}, {kPanel + 0x66C}}));
    EXPECT_EQ(args_of("mess_draw_panel_text").size(), 1u);
    EXPECT_TRUE(args_of("sprite_draw").empty());
    EXPECT_EQ(u32(0x56B75C), status == 1 ? 30u : 4u);
    EXPECT_EQ(u32(0x56B758), status == 1 ? 30u : 0u);
  }
  forget_calls();
  two_skaters();
  call(kDisplay);
  EXPECT_EQ(args_of("effect_update").size(), 2u);
}

TEST_F(PanelDisplayTest, APlayerIndexAboveOneIsReportedAndItsKindUsed) {
  a.put<std::uint16_t>(kPanel + 8, 2);
  call(kDisplay);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5363EC}));
  EXPECT_EQ(score_at(), (std::vector<std::uint32_t>{358, 45}));  // kind 2

  forget_calls();
  a.put<std::uint16_t>(kPanel + 8, 0);
  put_u32(kLayout, 4);
  call(kDisplay);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5363D4}));
  EXPECT_TRUE(score_at().empty());
}

TEST_F(PanelDisplayTest, AFaultThatPassesThroughRecordsNoMutedRange) {
  runtime::host_options().hide_hud = true;
  runtime::host_options().hud_anchor = true;
  two_skaters();
  a.refuse(kSecond + 0x100, kSecond + 0x4000);  // the second skater's record cannot be read
  EXPECT_THROW(panel().display(), runtime::MemoryFault);
  EXPECT_EQ(runtime::host_options().hud_groups.size(), 2u);  // the first skater's clock and score
  EXPECT_TRUE(runtime::host_options().muted_ranges.empty());
}

}  // namespace
}  // namespace plankrun::testing
