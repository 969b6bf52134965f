// The text effects through their natives at their retail addresses: the
// base class's binding rules, the falling text's random set-up, fall,
// landing, colour and end, its blood trail clipped to a strip and the shared
// blood sprite, the clip resets, and the zoom text's sizes and colour.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "tests/runtime/frontend/text/font_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Guest addresses of the routines under test. Most take an object and are called through method
// with its address first; the two clip resets and the two sprite routines take none and go through
// call.
constexpr std::uint32_t kConstruct = 0x4B94A0, kDelete = 0x4B94C0, kBind = 0x4B94F0, kUnbind = 0x4B95A0,
                        kFallingConstruct = 0x4B9730, kFallingDelete = 0x4B9750, kSetBlood = 0x4B9780,
                        kSetScale = 0x4B9D50, kInit = 0x4B9790, kUpdate = 0x4B9820, kFallingBind = 0x4B9D60,
                        kPosition = 0x4B9B30, kColour = 0x4B9C80, kFinished = 0x4B9DE0, kGlyphDone = 0x4B9860,
                        kBloodUpdate = 0x4B9E00, kCreateSprite = 0x4B9EF0, kDestroySprite = 0x4B9FB0,
                        kClearClip = 0x4B9AC0, kClearClipFor = 0x4B9AE0, kZoomConstruct = 0x4BA020,
                        kZoomInit = 0x4BA430, kZoomUpdate = 0x4BA450, kZoomBind = 0x4BA070, kZoomColour = 0x4BA480,
                        kZoomFinished = 0x4BA760, kZoomStart = 0x4BA780;
// Three separate guest blocks. A falling text fills its block as follows: table word at +0,
// enabled word at +8, 32 character records of 8 bytes from +12 to +268, then the floor, the count
// of characters handled, the scale, the still-moving flag, the blood kind and the blood's age at
// +288.
constexpr std::uint32_t kEffect = 0x20070000, kWords = 0x20071000, kSprite = 0x20072000;
constexpr std::uint32_t kBloodSprite = 0x56DB6C, kScreenHeight = 0x527D54, kRenderPath = 0x29DA3A0,
                        kPlayers = 0x533F3C, kGameMode = 0x533F38, kGamePaused = 0x561C04;

// Gives a negative int the 32-bit word a recorded call argument holds, so -16 compares as
// 0xFFFFFFF0.
std::uint32_t w(int value) { return static_cast<std::uint32_t>(value); }

TEST(TextEffectRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  // For the routines called in these tests, the last number of a row matches the arguments passed
  // after the object, and the number before it is 2 for those called through method and 0 for
  // those called through call.
  expect_native_rows({
      {0x4B94A0, "TextEffect_Construct", 2, 0},        {0x4B94C0, "TextEffect_Delete", 2, 1},
      {0x4B94E0, "TextEffect_Destroy", 2, 0},          {0x4B94F0, "TextEffect_Bind", 2, 1},
      {0x4B95A0, "TextEffect_Unbind", 2, 1},           {0x4B9610, "TextEffect_PositionDefault", 2, 2},
      {0x4B9690, "TextEffect_ColourDefault", 2, 3},    {0x4B9710, "TextEffect_GlyphDefault", 0, 0},
      {0x4B9720, "TextEffect_Disable", 2, 0},          {0x4B9730, "FallingTextEffect_Construct", 2, 0},
      {0x4B9750, "FallingTextEffect_Delete", 2, 1},    {0x4B9770, "FallingTextEffect_Destroy", 2, 0},
      {0x4B9780, "FallingTextEffect_SetBlood", 2, 1},  {0x4B9790, "FallingTextEffect_Init", 2, 0},
      {0x4B9820, "FallingTextEffect_Update", 2, 0},    {0x4B9860, "FallingTextEffect_GlyphDone", 2, 4},
      {0x4B9AC0, "FallingTextEffect_ClearClip", 0, 0}, {0x4B9AE0, "FallingTextEffect_ClearClipFor", 0, 1},
      {0x4B9B30, "FallingTextEffect_Position", 2, 2},  {0x4B9C80, "FallingTextEffect_Colour", 2, 3},
      {0x4B9D50, "FallingTextEffect_SetScale", 2, 1},  {0x4B9D60, "FallingTextEffect_Bind", 2, 1},
      {0x4B9DE0, "FallingTextEffect_Finished", 2, 0},  {0x4B9E00, "FallingTextEffect_BloodUpdate", 2, 0},
      {0x4B9EF0, "FallingTextEffect_CreateSprite", 0, 0}, {0x4B9FB0, "FallingTextEffect_DestroySprite", 0, 0},
      {0x4BA020, "ZoomTextEffect_Construct", 2, 0},    {0x4BA040, "ZoomTextEffect_Delete", 2, 1},
      {0x4BA060, "ZoomTextEffect_Destroy", 2, 0},      {0x4BA070, "ZoomTextEffect_Bind", 2, 1},
      {0x4BA430, "ZoomTextEffect_Init", 2, 0},         {0x4BA450, "ZoomTextEffect_Update", 2, 0},
      {0x4BA480, "ZoomTextEffect_Colour", 2, 3},       {0x4BA760, "ZoomTextEffect_Finished", 2, 0},
      {0x4BA780, "ZoomTextEffect_Start", 2, 0},
  });
}

class TextEffectsTest : public FontArena {
 protected:
  TextEffectsTest() { make_font(kFont, 40, 0); }
  // Reads one 16-bit field of a character's record. The field is a byte offset, so only 0, 2, 4
  // and 6 are meaningful; 0 is the delay.
  std::int16_t state(std::uint32_t index, std::uint32_t field) const {
    return a.i16(kEffect + 12 + 8 * index + field);
  }
  void set_delay(std::uint32_t index, int delay) { a.put<std::int16_t>(kEffect + 12 + 8 * index, std::int16_t(delay)); }
  // A falling text enabled with every delay 5 and the floor at 270.
  void falling(int blood) {
    method(kFallingConstruct, kEffect);
    // Enabled by hand instead of through the init routine, so no random numbers are drawn and
    // every field has a known value.
    put_u32(kEffect + 8, 1);
    for (std::uint32_t i = 0; i < 32; ++i) set_delay(i, 5);
    // Six words from +268: floor 270, no character handled yet, scale 4096 (1.0 in Q12), nothing
    // moving, the blood kind, and blood age 0.
    a.put_i32s(kEffect + 268, {270, 0, 4096, 0, blood, 0});
  }
  // The new y of a glyph at y0 (Q12) moved by the falling text's position.
  int moved_y(int y0) {
    a.put_i32s(kWords, {0, y0});
    // Each call handles the next character, counted at +272, so repeated calls walk through the
    // records in order as one draw of a string would.
    method(kPosition, kEffect, kWords, kWords + 4);
    return a.i32(kWords + 4);
  }
  // Element i is the scale the font receives after i updates, because each pass binds and reads
  // before it updates.
  std::vector<int> zoom_sizes(int frames) {
    std::vector<int> sizes;
    for (int i = 0; i < frames; ++i) {
      method(kZoomBind, kEffect, kFont);
      // A font still holding an effect makes the next bind report an assertion, which would break
      // the tests that expect none.
      put_u32(kFont + 0x40, 0);  // unbound again for the next draw
      sizes.push_back(a.i32(kFont + 0x30));
      method(kZoomUpdate, kEffect);
    }
    return sizes;
  }
};

TEST_F(TextEffectsTest, TheBaseClassBindsOnlyWhileEnabled) {
  method(kConstruct, kEffect);
  EXPECT_EQ(u32(kEffect), 0x5197B8u);
  EXPECT_EQ(a.get<std::uint8_t>(kEffect + 4), 1u);
  method(kBind, kEffect, kFont);
  method(kColour, kEffect, 0, 0, 0);
  EXPECT_EQ(u32(kFont + 0x40), 0u);  // disabled: ignored
  // The word at +8 is the enabled switch. Until it is set, the bind and even the colour call with
  // three null addresses return without an assertion.
  put_u32(kEffect + 8, 1);
  method(kBind, kEffect, kFont);
  EXPECT_EQ(u32(kFont + 0x40), kEffect);
  method(kBind, kEffect, kFont);
  method(kBind, kEffect, 0);
  method(kUnbind, kEffect + 64, kFont);  // enabled word at +72 is 0: ignored
  // The font now claims a different effect. Unbinding reports the mismatch but clears the font's
  // word all the same.
  put_u32(kFont + 0x40, 0x1234);
  method(kUnbind, kEffect, kFont);
  EXPECT_EQ(u32(kFont + 0x40), 0u);
  // One report for each misuse, in call order: binding a font already bound, binding a null font,
  // and unbinding a font held by another effect.
  EXPECT_EQ(assertions(), (Words{0x540AC4, 0x540AF8, 0x540B28}));
  EXPECT_EQ(method(kDelete, kEffect, 1), kEffect);
  EXPECT_EQ(u32(kEffect), 0x5184B4u);
  EXPECT_EQ(args_of("operator_delete"), std::vector<Words>{{kEffect}});
}

TEST_F(TextEffectsTest, FallingInitDrawsItsNinetySevenNumbersInOrder) {
  replay();
  std::deque<std::int32_t> numbers;
  // Three draws for each of 32 characters, so the pattern 0, 1, 2 starts afresh with every record;
  // the 97th draw picks the blood kind.
  for (int i = 0; i < 97; ++i) numbers.push_back(i % 3);
  numbers.back() = 0;  // the blood draw
  a.services.scripted["rnd"] = numbers;
  put_u32(kScreenHeight, 240);
  method(kFallingConstruct, kEffect);
  method(kInit, kEffect);
  const auto draws = args_of("rnd");
  ASSERT_EQ(draws.size(), 97u);
  EXPECT_EQ((std::vector<Words>(draws.begin(), draws.begin() + 3)), (std::vector<Words>{{30}, {48}, {256}}));
  EXPECT_EQ(draws.back(), Words{2});
  // State 0 from 0, 1, 2; state 1 from 0, 1, 2 again (97 = 32 x 3 + 1).
  EXPECT_EQ(state(0, 0), 15);
  EXPECT_EQ(state(0, 2), 1);
  EXPECT_EQ(state(0, 4), 0);
  // The third draw is centred by taking off 128 and wrapped to twelve bits: 2 - 128 = -126, stored
  // as 3970.
  EXPECT_EQ(state(0, 6), (2 - 128) & 0xFFF);
  // The floor lies 30 lines below the 240-line screen, so characters leave the picture before they
  // land.
  EXPECT_EQ(a.i32(kEffect + 268), 270);
  // The last draw, with limit 2, answered 0 and is stored as kind 1; kind 0, no blood, is set only
  // by hand in these tests.
  EXPECT_EQ(a.i32(kEffect + 284), 1);
  EXPECT_EQ(a.i32(kEffect + 8), 1);
}

TEST_F(TextEffectsTest, CharactersFallSquaredOrAtConstantSpeedWithBloodAndLandOnTheFloor) {
  struct Case {
    int blood, delay, y0, y;
    std::uint32_t moving;
  };
  // A delay below zero is the time fallen. At -3, kinds 0 and 2 fall 3 x 3 = 9 lines and kind 1
  // falls 2 x 3 = 6. At -20, kind 1 would reach 250 + 40 = 290 and is held at the floor, 270. A
  // waiting character keeps its y but still counts as moving.
  const Case cases[] = {
      {0, -3, 0, 9 * 4096, 1},       {1, -3, 0, 6 * 4096, 1},    {2, -3, 0, 9 * 4096, 1},
      {0, 4, 100, 100, 1},           {0, -3, 261 * 4096, 270 * 4096, 0},  // reaches the floor exactly
      {1, -20, 250 * 4096, 270 * 4096, 0},
  };
  for (const Case& c : cases) {
    // Built again for each case so that the handled count is 0 and the next position call reads
    // record 0, whose delay is set below.
    falling(c.blood);
    set_delay(0, c.delay);
    EXPECT_EQ(moved_y(c.y0), c.y) << c.blood << " " << c.delay;
    EXPECT_EQ(u32(kEffect + 280), c.moving) << c.blood << " " << c.delay;
    EXPECT_EQ(u32(kEffect + 272), 1u);
  }
}

TEST_F(TextEffectsTest, FinishedOnceADrawFindsEveryCharacterLanded) {
  falling(0);
  a.put<std::int32_t>(kEffect + 276, 2048);
  method(kFallingBind, kEffect, kFont);
  EXPECT_EQ(a.i32(kFont + 0x30), 2048);
  // At -100 the squared fall is 10000 lines, far past the floor, so these three land at once.
  for (std::uint32_t i = 0; i < 3; ++i) set_delay(i, -100);
  set_delay(3, 0);  // still waiting
  for (int i = 0; i < 4; ++i) moved_y(0);
  EXPECT_EQ(method(kFinished, kEffect), 0u);
  EXPECT_EQ(a.i32(kEffect + 8), 1);
  put_u32(kFont + 0x40, 0);
  method(kFallingBind, kEffect, kFont);
  // Only the three landed characters are drawn this time. The result depends on the characters met
  // since the last bind, so the waiting fourth no longer holds it back.
  for (int i = 0; i < 3; ++i) moved_y(0);
  EXPECT_EQ(method(kFinished, kEffect), 1u);
  EXPECT_EQ(a.i32(kEffect + 8), 0);  // and disabled

  falling(0);
  method(kUpdate, kEffect);
  // An update counts the delays down by one, from 5 to 4.
  EXPECT_EQ(state(7, 0), 4);
  put_u32(kGamePaused, 1);
  method(kUpdate, kEffect);
  EXPECT_EQ(state(7, 0), 4);  // paused with the game
  a.put_i32s(kWords, {0});
  method(kColour, kEffect, kWords, kWords + 1, kWords + 2);
  EXPECT_EQ(a.bytes(kWords, 3), "\xFF\x32\x32");
}

TEST_F(TextEffectsTest, TheBloodTrailIsClippedToTheStripACharacterFellThrough) {
  put_u32(kScreenHeight, 240);
  put_u32(kBloodSprite, kSprite);
  falling(1);
  // The last argument of the glyph call below is 34, which wraps over the 32 records to record 2.
  // Its 5 and 7 are taken off the sprite's position and its 300 is passed on to the draw.
  a.put_i16s(kEffect + 12 + 8 * 2, {0, 5, 7, 300});
  struct Case {
    int gx, gy, fallen;
    std::uint32_t path;
    std::vector<Words> clips;
  };
  // The strip is 16 wide and as high as the distance fallen. At (500, 230) the 512 by 240 screen
  // cuts it to 12 by 10. With render path 0 the two clips swap places around the sprite. A strip
  // starting at x -16 is still drawn, while -17 and 513 draw nothing.
  const Case cases[] = {
      {100, 50, 30, 1, {{100, 50, 16, 30, 0}, {0, 0, 512, 240, 0}}},
      {100, 50, 30, 0, {{0, 0, 512, 240, 0}, {100, 50, 16, 30, 0}}},
      {500, 230, 30, 1, {{500, 230, 12, 10, 0}, {0, 0, 512, 240, 0}}},  // the screen's edges cut it
      {-16, 0, 1, 1, {{w(-16), 0, 16, 1, 0}, {0, 0, 512, 240, 0}}},
      {-17, 0, 1, 1, {}},
      {513, 0, 1, 1, {}},
  };
  for (const Case& c : cases) {
    forget_calls();
    put_u32(kRenderPath, c.path);
    method(kGlyphDone, kEffect, w(c.gx * 4096), w(c.gy * 4096), w((c.gy + c.fallen) * 4096), 34);
    EXPECT_EQ(args_of("clip_rect"), c.clips) << c.gx;
    if (c.clips.empty()) {
      EXPECT_TRUE(call_names().empty());
      continue;
    }
    EXPECT_EQ(call_names(), (std::vector<std::string>{"clip_rect", "blood_draw", "clip_rect"}));
    EXPECT_EQ(args_of("blood_draw"), (std::vector<Words>{{kSprite, w(c.gx - 5), w(c.gy - 7), 300}}));
    EXPECT_EQ(u32(kSprite + 12), 8192u);
  }
  // Without the shared sprite the routine reports it and sets no clip, so no narrowed clip is left
  // behind.
  put_u32(kBloodSprite, 0);
  forget_calls();
  method(kGlyphDone, kEffect, 0, 0, 0, 0);
  EXPECT_EQ(call_names(), std::vector<std::string>{"assert"});
  EXPECT_EQ(assertions(), Words{0x540B94});
}

TEST_F(TextEffectsTest, TheBloodFadesAfterFiftyFrames) {
  put_u32(kBloodSprite, kSprite);
  falling(1);
  // The brightness is 96 up to age 50, then drops by 3 a frame: 96 - 3 x 31 = 3 at age 81. From 82
  // on it stays at 0 and does not go negative.
  const int ages[][2] = {{0, 96}, {50, 96}, {51, 93}, {81, 3}, {82, 0}, {200, 0}};
  for (const auto& c : ages) {
    a.put<std::int32_t>(kEffect + 288, c[0]);
    method(kBloodUpdate, kEffect);
    // The lengths are given explicitly because the expected bytes contain zeros, which would end a
    // plain C string early.
    EXPECT_EQ(a.bytes(kSprite + 4, 6), std::string("\x01\x00\x01", 3) + std::string(3, char(c[1]))) << c[0];
  }
}

TEST_F(TextEffectsTest, TheSharedBloodSpriteIsBuiltOnceAndClipResetsFollowTheirKind) {
  a.put_text(0x540BBC, "blood.bmp");
  a.host.answers["operator_new"] = 0x20073000;
  // The constructor answers with an address other than the allocated block, which shows that its
  // result is what the shared word keeps.
  a.host.answers["sprite_construct_named"] = kSprite;
  call(kCreateSprite);
  EXPECT_EQ(u32(kBloodSprite), kSprite);
  EXPECT_EQ(a.host.seen[1], (SeenCall{"sprite_construct_named", {0x20073000, 0x540BBC, 1, 32, 32}, "blood.bmp"}));
  EXPECT_EQ(args_of("sprite_init"), std::vector<Words>{{kSprite}});
  EXPECT_EQ(a.get<std::uint8_t>(kSprite + 5), 1u);
  call(kDestroySprite);
  EXPECT_EQ(args_of("virtual_delete"), (std::vector<Words>{{kSprite, 1}}));
  EXPECT_EQ(u32(kBloodSprite), 0u);
  call(kDestroySprite);
  EXPECT_EQ(assertions(), Words{0x536260});
  // When the allocation fails, the constructor is not called and the shared word stays 0.
  a.host.answers["operator_new"] = 0;
  forget_calls();
  call(kCreateSprite);
  EXPECT_EQ(call_names(), std::vector<std::string>{"operator_new"});
  EXPECT_EQ(u32(kBloodSprite), 0u);

  put_u32(kScreenHeight, 240);
  // Kinds 6 and 7 take their clip heights from these two 16-bit words; kind 5 sets no clip, so
  // four calls leave three clips.
  a.put<std::uint16_t>(0x534022, 120);
  a.put<std::uint16_t>(0x533FF2, 118);
  forget_calls();
  call(kClearClip);
  call(kClearClipFor, 6);
  call(kClearClipFor, 7);
  call(kClearClipFor, 5);
  EXPECT_EQ(args_of("clip_rect"), (std::vector<Words>{{0, 0, 512, 240, 0}, {0, 0, 512, 120, 0}, {0, 0, 512, 118, 0}}));
}

TEST_F(TextEffectsTest, NullAddressesAreReportedAndNeverWrittenThrough) {
  put_u32(0x30, 0x5A5A5A5A);  // where a font 0's scale would be
  falling(0);
  set_delay(0, -3);
  a.put_i32s(kWords, {0, 0});
  method(kPosition, kEffect, kWords, 0);
  EXPECT_EQ(u32(kEffect + 272), 1u);  // the character is still counted as handled
  // At delay -3 this character would normally count as moving; with no y to move, the flag stays
  // clear.
  EXPECT_EQ(u32(kEffect + 280), 0u);
  method(kColour, kEffect, kWords, 0, kWords + 2);
  // The null channel is skipped on its own and the other two are still written.
  EXPECT_EQ(a.bytes(kWords, 3), std::string("\xFF\x00\x32", 3));
  method(kZoomConstruct, kEffect + 0x400);
  method(kZoomInit, kEffect + 0x400);
  method(kZoomBind, kEffect + 0x400, 0);
  a.put<std::int32_t>(kEffect + 0x400 + 12, 5);
  method(kZoomColour, kEffect + 0x400, 0, kWords, kWords + 1);
  EXPECT_EQ(u32(0x30), 0x5A5A5A5Au);
  EXPECT_EQ(u32(0), 0u);
  EXPECT_EQ(assertions(), (Words{0x540B4C, 0x540B4C, 0x540AF8, 0x540B4C}));
}

TEST_F(TextEffectsTest, TheZoomGrowsSettlesHoldsAndShrinksAway) {
  put_u32(kPlayers, 1);
  method(kZoomConstruct, kEffect);
  EXPECT_EQ(u32(kEffect), 0x519800u);
  method(kZoomInit, kEffect);
  // Five frames growing, five settling, thirty held and ten shrinking, plus two to see that the
  // size stays at 0.
  const std::vector<int> sizes = zoom_sizes(5 + 5 + 30 + 10 + 2);
  // Each step is start + frame x (end - start) / length in whole numbers: 960 + 3136 / 5 = 1587
  // after one frame, 4096 after five.
  EXPECT_EQ((std::vector<int>(sizes.begin(), sizes.begin() + 6)), (std::vector<int>{960, 1587, 2214, 2841, 3468, 4096}));
  EXPECT_EQ(sizes[10], 3008);
  EXPECT_EQ(sizes[39], 3008);
  EXPECT_EQ((std::vector<int>(sizes.begin() + 40, sizes.begin() + 43)), (std::vector<int>{3008, 2708, 2407}));
  EXPECT_EQ(sizes[50], 0);
  EXPECT_EQ(sizes[51], 0);
  EXPECT_TRUE(assertions().empty());
  // Shrinking to nothing does not finish the effect; that takes the second phase, started
  // separately.
  EXPECT_EQ(method(kZoomFinished, kEffect), 0u);

  struct Case {
    int players, mode, first;
  };
  for (const Case& c : {Case{2, 7, 960}, Case{2, 3, 960}, Case{0, 3, 960}}) {
    put_u32(kPlayers, w(c.players));
    put_u32(kGameMode, w(c.mode));
    method(kZoomInit, kEffect);
    const std::vector<int> two = zoom_sizes(11);
    // Two players rest at the smaller size except in mode 7. Unlike the one-player run, which
    // peaks at 4096 and settles to 3008, none of these cases overshoots.
    const int rest = c.players == 2 && c.mode != 7 ? 2368 : 3008;
    EXPECT_EQ(two[5], rest) << c.players << " " << c.mode;  // the peak is the rest size
    EXPECT_EQ(two[10], rest);
  }
}

TEST_F(TextEffectsTest, TheSecondPhaseGrowsBackTurningRedAndThenFinishes) {
  put_u32(kPlayers, 1);
  method(kZoomConstruct, kEffect);
  method(kZoomInit, kEffect);
  // The 42nd bind hands out 2708 and the update after it moves on, yet the second phase starts
  // from 2708: it takes the last size given to a font, not the 2407 that would come next.
  zoom_sizes(42);  // in the shrink, at 2708
  method(kZoomStart, kEffect);
  a.put_i32s(kWords, {0});
  const std::vector<int> sizes = zoom_sizes(12);
  EXPECT_EQ(sizes[0], 2708);
  EXPECT_EQ(sizes[5], 2708 + 5 * (3008 - 2708) / 10);
  EXPECT_EQ(sizes[10], 3008);
  EXPECT_EQ(sizes[11], 3008);  // held
  method(kZoomStart, kEffect);
  // Halfway through the ten frames. The colour follows the frame count even though the size
  // already rests at 3008: 128 + 127 x 5 / 10 = 191, and 128 - 78 x 5 / 10 = 89.
  for (int i = 0; i < 5; ++i) method(kZoomUpdate, kEffect);
  method(kZoomColour, kEffect, kWords, kWords + 1, kWords + 2);
  EXPECT_EQ(a.bytes(kWords, 3), std::string("\xBF\x59\x59"));  // 191, 89, 89
  // The word at +12 is the zoom's phase. In phase 6 the colour is full red, and asking whether it
  // has finished answers 1 and disables the effect.
  a.put<std::int32_t>(kEffect + 12, 6);
  method(kZoomColour, kEffect, kWords, kWords + 1, kWords + 2);
  EXPECT_EQ(a.bytes(kWords, 3), std::string("\xFF\x32\x32"));
  EXPECT_EQ(method(kZoomFinished, kEffect), 1u);
  EXPECT_EQ(a.i32(kEffect + 8), 0);
  EXPECT_TRUE(assertions().empty());
}

}  // namespace
}  // namespace plankrun::testing
