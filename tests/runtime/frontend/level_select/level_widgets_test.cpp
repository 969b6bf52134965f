// The level select's widgets through their natives at their retail
// addresses: the name cut of the banner lines, the banners' children, the
// globe's turn the shortest way with its snap, spin and wrap, its viewport
// round the element and its marker; the level name's slide out and in; the
// mode menu's park-name rule, one-frame result and both pads' accept.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/framework/screen_visit_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kCopyNameWord = 0x45A120, kBannerConstruct = 0x459DB0, kBannerDelete = 0x45A0A0;
constexpr std::uint32_t kGlobeConstruct = 0x45A1B0, kGlobeUpdate = 0x45A490, kGlobeDraw = 0x45A5A0,
                        kGlobeSetLevel = 0x45A6B0, kGlobeDelete = 0x45A3E0;
constexpr std::uint32_t kNameConstruct = 0x45A6E0, kNameSetLevel = 0x45A9A0, kNameUpdate = 0x45AA40,
                        kNameRefresh = 0x45AB50;
constexpr std::uint32_t kMenuConstruct = 0x45ABC0, kMenuDraw = 0x45AF70, kMenuResult = 0x45B080,
                        kMenuHighlightPlay = 0x45AF60, kMenuDelete = 0x45AEB0;
constexpr std::uint32_t kWidget = 0x20100000, kSource = 0x20140000, kDestination = 0x20141000, kOut = 0x20142000;
constexpr std::uint32_t kShownLevel = 0x561CE4;
constexpr std::uint32_t kLevelRecord = 428;

TEST(LevelSelectRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x4588C0, "LevelSelect_InitCallbacks", 0, 1}, {0x4588E0, "LevelSelect_ExitCallback", 0, 0},
      {0x4588F0, "LevelSelect_ScreenCall", 0, 2},    {0x458900, "LevelSelect_Main", 0, 0},
      {0x458B90, "LevelSelect_Construct", 2, 0},     {0x4594E0, "LevelSelect_ScalarDelete", 2, 1},
      {0x459500, "LevelSelect_Destroy", 2, 0},       {0x4595E0, "LevelSelect_Draw", 2, 0},
      {0x459650, "LevelSelect_Update", 2, 0},        {0x459BE0, "LevelSelect_ChangeLevel", 2, 1},
      {0x459D90, "LevelSelect_Step", 2, 1},          {0x459DB0, "LevelBanner_Construct", 2, 5},
      {0x45A0A0, "LevelBanner_ScalarDelete", 2, 1},  {0x45A0C0, "LevelBanner_Destroy", 2, 0},
      {0x45A120, "Level_CopyNameWord", 0, 3},        {0x45A1B0, "LevelGlobe_Construct", 2, 4},
      {0x45A3E0, "LevelGlobe_ScalarDelete", 2, 1},   {0x45A400, "LevelGlobe_Destroy", 2, 0},
      {0x45A490, "LevelGlobe_Update", 2, 0},         {0x45A5A0, "LevelGlobe_Draw", 2, 2},
      {0x45A6B0, "LevelGlobe_SetLevel", 2, 1},       {0x45A6E0, "LevelName_Construct", 2, 4},
      {0x45A920, "LevelName_ScalarDelete", 2, 1},    {0x45A940, "LevelName_Destroy", 2, 0},
      {0x45A9A0, "LevelName_SetLevel", 2, 1},        {0x45AA40, "LevelName_Update", 2, 0},
      {0x45AB50, "LevelName_Refresh", 2, 0},         {0x45ABC0, "ModeMenu_Construct", 2, 3},
      {0x45AEB0, "ModeMenu_ScalarDelete", 2, 1},     {0x45AED0, "ModeMenu_Destroy", 2, 0},
      {0x45AF60, "ModeMenu_HighlightPlay", 2, 0},    {0x45AF70, "ModeMenu_Draw", 2, 2},
      {0x45B080, "ModeMenu_Result", 2, 1},
  });
}

class LevelWidgetsTest : public ScreenVisitArena {
 protected:
  void level(std::int32_t index, std::int32_t turn, std::int32_t marker) {
    a.put<std::int32_t>(0x53C268 + kLevelRecord * index, turn);
    a.put<std::int32_t>(0x53C26C + kLevelRecord * index, marker);
  }
};

// ---- The banner's name cut

TEST_F(LevelWidgetsTest, NamesAreCutIntoLinesOfNineCharacters) {
  struct Case {
    const char* source;
    std::uint32_t ellipsis;
    const char* line;
    std::uint32_t used;
  };
  const std::vector<Case> cases = {
      {"ABCDEFGHIJKL", 0, "ABCDEFGHI", 9},         // no space: nine characters
      {"JKL", 1, "JKL", 3},                        // the rest, nothing after it
      {"AB CDEFGHIJKL", 0, "AB", 2},               // before the last space
      {" CDEFGHIJKL", 1, "CDEFGHIJK...", 10},      // the leading space counts; text is left
      {"SUPER-MANN", 0, "SUPER-", 6},              // the hyphen kept
      {"", 1, " ", 0},                             // an empty word: one space
      {"   XY", 0, "XY", 5},                       // the count includes the spaces
      {"ABCDEFGHI JK", 1, "ABCDEFGHI...", 9},      // a space as the tenth character
      {"ABC DEF GHI", 0, "ABC DEF", 7},            // the last of the spaces
  };
  for (const Case& c : cases) {
    a.put_text(kSource, c.source);
    a.put_text(kDestination, "XXXXXXXXXXXXXXXXXX");
    EXPECT_EQ(call(kCopyNameWord, kDestination, kSource, c.ellipsis), c.used) << c.source;
    EXPECT_EQ(text_at(kDestination), c.line) << c.source;
  }
}

TEST_F(LevelWidgetsTest, ABannerSplitsThePlayersNameAndTheSecondPlayersHasAMarker) {
  a.put_text(0x53A3B8 + 368 * 3 + 0x20, "MARCO PELLEGRINI");
  method(kBannerConstruct, kWidget, 0, 427, 119, 640, static_cast<std::uint32_t>(-1));
  EXPECT_EQ(u32(kWidget), 0x518AB0u);
  EXPECT_EQ(text_at(kWidget + 516), "ALPHA");
  EXPECT_EQ(text_at(kWidget + 536), " ");
  EXPECT_EQ(a.i32(kWidget + 168), 3);
  EXPECT_EQ(u32(kWidget + 40), u32(kWidget + 172));      // the face
  EXPECT_EQ(u32(kWidget + 44), u32(kWidget + 180));      // the second line
  EXPECT_EQ(u32(kWidget + 48), u32(kWidget + 176));      // the first line
  EXPECT_EQ(a.i32s(kWidget + 32, 2), (std::vector<int>{640, 119}));
  EXPECT_EQ(a.i32s(u32(kWidget + 176) + 32, 2), (std::vector<int>{-2, -20}));  // drops in from above
  EXPECT_EQ(a.i32s(kWidget + 184 + 4, 2), (std::vector<int>{2, 2}));
  EXPECT_EQ(a.i32(kWidget + 184 + 48), 0xE00);

  const std::uint32_t second = kWidget + 0x1000;
  method(kBannerConstruct, second, 1, 427, 180, 640, static_cast<std::uint32_t>(-1));
  EXPECT_EQ(text_at(second + 516), "MARCO");
  EXPECT_EQ(text_at(second + 536), "PELLEGRIN...");
  EXPECT_EQ(a.i32(second + 168), 4);
  EXPECT_EQ(a.i32s(u32(second + 40) + 8, 2), (std::vector<int>{-76, -45}));  // the marker first

  forget();
  method(kBannerDelete, second, 1);
  EXPECT_EQ(args_of("font_destroy"), (std::vector<Words>{{second + 184}}));
  EXPECT_EQ(args_of("operator_delete").back(), (Words{second}));
}

// ---- The globe

TEST_F(LevelWidgetsTest, TheGlobeTurnsTheShortestWaySnapsSpinsAndWraps) {
  struct Case {
    const char* what;
    int turn, target, place;
    int turn_after, target_after;
  };
  const std::vector<Case> cases = {
      {"4000 to 100 goes forward through 4096", 4000, 100, 50, 4049, 4196},
      {"an error of -2 snaps, then one unit further", 102, 100, 50, 99, 100},
      {"an error of 1 snaps to the target", 99, 100, 50, 100, 100},
      {"100 to 4000 goes back through 0", 100, 4000, 50, 51, -96},
      {"10 to 4000 goes back below 0 and wraps", 10, 4000, 50, 4079, 4000},
      {"no place: spinning 16 a frame", 10, 500, -1, 26, 74},
      {"spinning wraps past 4096", 4090, 0, -1, 10, 58},
  };
  for (const Case& c : cases) {
    a.put<std::int32_t>(kWidget + 136, c.turn);
    a.put<std::int32_t>(kWidget + 140, c.target);
    a.put<std::int32_t>(kWidget + 132, c.place);
    method(kGlobeUpdate, kWidget);
    EXPECT_EQ(a.i32(kWidget + 136), c.turn_after) << c.what;
    EXPECT_EQ(a.i32(kWidget + 140), c.target_after) << c.what;
    EXPECT_EQ(a.get<std::int16_t>(kWidget + 66), static_cast<std::int16_t>(c.turn)) << c.what;
  }
}

TEST_F(LevelWidgetsTest, TheMarkerEasesAQuarterOfTheWayAndSnapsWithinThree) {
  struct Case {
    int height, place, after;
  };
  for (const Case& c : std::vector<Case>{{0, 40, 10}, {40, 0, 30}, {10, 12, 12}, {0, -1, -2}, {-2, -1, -1}}) {
    a.put<std::int32_t>(kWidget + 128, c.height);
    a.put<std::int32_t>(kWidget + 132, c.place);
    method(kGlobeUpdate, kWidget);
    EXPECT_EQ(a.i32(kWidget + 128), c.after) << c.height << " to " << c.place;
  }
}

TEST_F(LevelWidgetsTest, TheGlobeIsBuiltAtRestOnTheSelectedLevelAndDrawnRoundItsElement) {
  put_u32(0x29DA394, 640);
  put_u32(0x29DA398, 480);
  a.put_text(0x52DF6C, "GLOBE.PSX");
  a.put_text(0x52DF5C, "MARKER.BMP");
  level(4, 1234, 37);
  put_u32(kShownLevel, 4);
  a.host.answers["engine_004b37a0"] = 0x105;  // the model's region
  method(kGlobeConstruct, kWidget, 367, 70, static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1));
  EXPECT_EQ(u32(kWidget), 0x518AD0u);
  EXPECT_EQ(args_of("engine_004b37a0"), (std::vector<Words>{{0x52DF6C, 0, 0, 1}}));
  EXPECT_EQ(u32(kWidget + 120), 0x105u);
  EXPECT_EQ(byte(kWidget + 75), 5);
  EXPECT_EQ(a.i32(kWidget + 60), -0x50000);
  EXPECT_EQ(a.i32(kWidget + 80), 0xFF00);
  EXPECT_EQ(a.i16s(kWidget + 144, 7), (std::vector<int>{427, 240, 213, 0, 10, 30000, 3413}));
  EXPECT_EQ(a.i32s(0x55F7CC, 3), (std::vector<int>{0, 0, -300}));
  EXPECT_EQ(args_of("engine_00464710"), (std::vector<Words>{{10, 6000, 2048}}));
  EXPECT_EQ(a.i32s(kWidget + 128, 4), (std::vector<int>{37, 37, 1234, 1234}));
  const std::uint32_t marker = u32(kWidget + 124);
  EXPECT_EQ(byte(marker + 10), 1);
  EXPECT_EQ(byte(marker + 11), 1);

  // A new level moves only the targets.
  level(5, 99, -1);
  method(kGlobeSetLevel, kWidget, 5);
  EXPECT_EQ(a.i32s(kWidget + 128, 4), (std::vector<int>{37, -1, 1234, 99}));

  // The viewport is 130 x 80 units round the element, at any display size.
  put_u32(0x560FD4, 0x20180000);
  put_u32(0x20180000 + 136, 0x20190000);
  level(5, 99, 20);
  method(kGlobeSetLevel, kWidget, 5);
  forget();
  method(kGlobeDraw, kWidget, 0, 10);
  // x 367 +- 65, y 80 +- 40 of 512 x 240, at 640 x 480.
  EXPECT_EQ(a.i16s(kWidget + 144, 4), (std::vector<int>{540, 240, 377, 80}));
  EXPECT_EQ(args_of("engine_0045e8e0"), (std::vector<Words>{{0x55F7C8, kWidget + 144, 0x20190000}}));
  EXPECT_EQ(args_of("engine_0045f530"), (std::vector<Words>{{kWidget + 44}}));
  EXPECT_EQ(count("engine_0045f3f0"), 1);
  // The marker at the element plus the offset, its current height below.
  EXPECT_EQ(args_of("vcall_00000000"), (std::vector<Words>{{marker, 367, 70 + 10 + 37, 0}}));

  // No place: the globe only.
  level(6, 0, -1);
  method(kGlobeSetLevel, kWidget, 6);
  forget();
  method(kGlobeDraw, kWidget, 0, 0);
  EXPECT_EQ(count("engine_0045f3f0"), 1);
  EXPECT_EQ(args_of("vcall_00000000").size(), 0u);

  forget();
  a.put<std::uint8_t>(0x56D428 + 68 * 0x105, 7);
  method(kGlobeDelete, kWidget, 1);
  EXPECT_EQ(args_of("engine_004b32f0"), (std::vector<Words>{{0x105, 1, 0}}));
  EXPECT_EQ(byte(0x56D428 + 68 * 0x105), 0);
  EXPECT_EQ(args_of("engine_0047fe20"), (std::vector<Words>{{kWidget + 44}}));
  EXPECT_EQ(u32(kWidget), 0x5184B4u);
}

TEST_F(LevelWidgetsTest, AGlobeWithoutItsMarkerPictureWritesNothingLowAndDrawsNoMarker) {
  refuse(92);
  a.put<std::uint16_t>(10, 0);
  level(0, 0, 30);
  method(kGlobeConstruct, kWidget, 367, 70, static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1));
  EXPECT_EQ(u32(kWidget + 124), 0u);
  EXPECT_EQ(a.get<std::uint16_t>(10), 0);
  forget();
  method(kGlobeDraw, kWidget, 0, 0);
  EXPECT_EQ(count("vcall_00000000"), 0);
  EXPECT_EQ(count("engine_0045f3f0"), 1);
}

// ---- The level name

class LevelNameTest : public LevelWidgetsTest {
 protected:
  LevelNameTest() {
    // The text flags and their update run as in the game.
    dispatch(0x4A1ED0);
    dispatch(0x4A1F50);
    for (std::uint32_t i = 0; i < 16; ++i) put_u32(0x519584 + 4 * i, i == 1 ? 0x4A1F50 : 0);
    for (std::int32_t l = 0; l < 3; ++l) {
      a.put_text(0x53C1F8 + kLevelRecord * static_cast<std::uint32_t>(l), std::string(static_cast<std::size_t>(3 + 2 * l), 'A' + l));
      put_u32(0x53C238 + kLevelRecord * static_cast<std::uint32_t>(l), text("SECOND " + std::to_string(l)));
    }
  }
  std::uint32_t name_text() const { return u32(kWidget + 172); }
  std::uint32_t second_text() const { return u32(kWidget + 176); }
  std::int32_t width(std::int32_t l) {
    return kits->font_tools.text_width(kWidget + 180, 0x53C1F8 + kLevelRecord * static_cast<std::uint32_t>(l));
  }
  int frames_until(std::int32_t state) {
    for (int frame = 1; frame <= 60; ++frame) {
      method(kNameUpdate, kWidget);
      if (a.i32(kWidget + 524) == state) return frame;
    }
    return -1;
  }
};

TEST_F(LevelNameTest, TheTextsSlideOutChangeOnTheNextFrameAndSlideBackIn) {
  put_u32(kShownLevel, 1);
  method(kNameConstruct, kWidget, 56, 35, static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1));
  EXPECT_EQ(u32(kWidget), 0x518AF0u);
  EXPECT_EQ(a.i32(kWidget + 512), 20);
  EXPECT_EQ(a.i32s(kWidget + 516, 3), (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(u32(name_text() + 48), 1u);   // the name eases by halves
  EXPECT_EQ(u32(second_text() + 48), 2u); // the second text by quarters
  // Out: the name 10 beyond the left edge past the longer name, the second text beyond 522.
  EXPECT_EQ(a.i32(name_text() + 8), -10 - width(1) - 56);
  EXPECT_EQ(a.i32(second_text() + 8), 522 - 56);

  method(kNameSetLevel, kWidget, 2);
  EXPECT_EQ(a.i32(name_text() + 8), -10 - std::max(width(1), width(2)) - 56);
  const int out = frames_until(0);
  ASSERT_GT(out, 0);
  EXPECT_EQ(a.i32(kWidget + 516), 1);  // not changed on the frame both came to rest
  method(kNameUpdate, kWidget);
  EXPECT_EQ(a.i32s(kWidget + 516, 3), (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(a.i32(name_text() + 8), 0);
  EXPECT_EQ(a.i32(second_text() + 8), width(2) + 20);
  EXPECT_EQ(text_at(u32(name_text() + 40)), "CCCCCCC");
  EXPECT_EQ(text_at(u32(second_text() + 40)), "SECOND 2");
  // Each text eased twice a frame: its own update through the window, then once more.
  forget();
  method(kNameUpdate, kWidget);
  EXPECT_EQ(count("vcall_004a1f50"), 4);

  // The same level again still slides out and in.
  method(kNameSetLevel, kWidget, 2);
  EXPECT_EQ(a.i32(kWidget + 524), 2);
  EXPECT_GT(frames_until(1), 0);

  // The refresh measures the second text by its own width slot.
  forget();
  a.host.answers["vcall_00000000"] = 33;
  method(kNameRefresh, kWidget);
  EXPECT_EQ(a.i32(second_text() + 8), 53);
}

// ---- The mode menu

class ModeMenuTest : public LevelWidgetsTest {
 protected:
  ModeMenuTest() {
    text_word(0x52E938, "PLAY PARK");
    text_word(0x52E93C, "LEVELS");
    text_word(0x52E940, "CARD PARKS");
    text_word(0x52E850, "OTHER PARKS");
    method(kMenuConstruct, kWidget, kFont, 256, 120);
    list = u32(kWidget + 172);
  }
  std::uint32_t item(std::uint32_t index) const { return u32(kWidget + 176 + 4 * index); }
  std::uint32_t highlighted() const {
    for (std::uint32_t i = 0; i < 4; ++i) {
      if (byte(item(i) + 14) != 0) return i + 1;
    }
    return 0;
  }
  std::uint32_t result() { return method(kMenuResult, kWidget, kOut); }
  void draw() { method(kMenuDraw, kWidget, 0, 0); }
  std::uint32_t list = 0;
};

TEST_F(ModeMenuTest, TheMenuHoldsFourItemsOnItsOwnStyle) {
  EXPECT_EQ(u32(kWidget), 0x518B10u);
  EXPECT_EQ(u32(list), 0x518F18u);
  EXPECT_EQ(a.i32(list + 404), 4);
  for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(u32(item(i) + 8), i + 1);
  EXPECT_EQ(item(4), 0u);
  const std::uint32_t properties = u32(kWidget + 560);
  EXPECT_EQ(a.i32s(properties + 24, 3), (std::vector<int>{128, 128, 128}));
  EXPECT_EQ(a.i32(properties + 336), 5120);
  EXPECT_EQ(a.i32(properties + 340), 4096);
  method(kMenuHighlightPlay, kWidget);
  EXPECT_EQ(highlighted(), 1u);
}

TEST_F(ModeMenuTest, AHiddenMenuNeitherReadsThePadsNorClearsTheResult) {
  put_u32(kWidget + 20, 1);
  put_u32(kWidget + 564, 3);
  press(0x56B029);
  forget();
  draw();
  EXPECT_EQ(count("pad_edges"), 0);
  EXPECT_EQ(byte(0x56B029), 1);
  EXPECT_EQ(result(), 3u);
}

TEST_F(ModeMenuTest, TheParkNameFlagGatesThePlayItemAndAnAcceptCountsForOneFrame) {
  method(kMenuHighlightPlay, kWidget);
  // No park name: item 1 cannot be chosen and the highlight moves to item 2, once.
  a.put<std::uint8_t>(0x561450, 1);
  draw();
  EXPECT_EQ(byte(item(0) + 12), 0);
  EXPECT_EQ(highlighted(), 2u);
  // A name again: item 1 can be chosen, the highlight stays.
  a.put<std::uint8_t>(0x561450, 0);
  draw();
  EXPECT_EQ(byte(item(0) + 12), 1);
  EXPECT_EQ(highlighted(), 2u);

  // Both pads' accepts in one frame: both taken, the second pad's player.
  press(0x56B029);
  press(0x56B195);
  forget();
  draw();
  EXPECT_EQ(byte(0x56B029), 0);
  EXPECT_EQ(byte(0x56B195), 0);
  EXPECT_EQ(sounds(), (Words{145}));
  put_u32(kOut, 7);
  EXPECT_EQ(result(), 2u);
  EXPECT_EQ(u32(kOut), 1u);
  // The next frame clears it; the player stays.
  draw();
  EXPECT_EQ(result(), 0u);
  EXPECT_EQ(u32(kOut), 1u);

  // A menu direction plays the tick and moves the highlight.
  a.host.answers["pad_edges"] = 3;
  forget();
  draw();
  EXPECT_EQ(sounds(), (Words{287}));
  EXPECT_EQ(args_of("pad_edges"), (std::vector<Words>{{0xFFFFFFFF, 0, 6}}));
  EXPECT_EQ(highlighted(), 3u);

  forget();
  method(kMenuDelete, kWidget, 1);
  EXPECT_EQ(u32(item(0)), 0x5184B4u);
  EXPECT_EQ(args_of("operator_delete").back(), (Words{kWidget}));
}

}  // namespace
}  // namespace plankrun::testing
