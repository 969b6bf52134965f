// Object sprites and the item flash, called by retail address: the quad-bit
// calls and their order, orientation and fade, and the flash's colour steps.

#include <gtest/gtest.h>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/worldkit/world_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kFlash = 0x47FE90;
constexpr std::uint32_t kFlashUpdate = 0x47FFC0;
constexpr std::uint32_t kWantSprite = 0x480420;
constexpr std::uint32_t kReleaseSprite = 0x480430;
constexpr std::uint32_t kSpriteUpdate = 0x480460;

// These are routines the sprite code calls out to. The host logs each call and returns what a test
// put in a.host.answers, which is how the tests check arguments and order. kBusy and kScratch,
// further down, are plain memory that the tests read directly.
constexpr std::uint32_t kBitNew = 0x403D30;
constexpr std::uint32_t kQuadConstruct = 0x404590;
constexpr std::uint32_t kSetTexture = 0x4046F0;
constexpr std::uint32_t kFlagOn = 0x404810;
constexpr std::uint32_t kSemiTransparent = 0x404840;
constexpr std::uint32_t kOrient = 0x4048C0;
constexpr std::uint32_t kTransparency = 0x404860;
constexpr std::uint32_t kBusy = 0x5244CC;
constexpr std::uint32_t kScratch = 0x7FF01400;

constexpr std::uint32_t kObject = 0x300000;
constexpr std::uint32_t kBit = 0x340000;
constexpr std::uint32_t kOverride = 0x400;

// One object at kObject with size 50 at +0xA8 and fade period 300 at +0xAC. No answer is set for
// kBitNew here, so a test that needs a sprite either supplies one or writes kBit into the sprite
// word at +0xA4 itself.
class ObjectSprites : public WorldArena {
 protected:
  ObjectSprites() {
    put_object(kObject, 0x08);
    a.put<std::uint16_t>(kObject + 0xA8, 50);
    a.put<std::int16_t>(kObject + 0xAC, 300);
    put_object(kBit);
  }

  void flash(std::int32_t frames, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    // A negative frame count selects the fade in; the cast passes it on as its two's complement
    // word.
    call_this(kFlash, kObject, static_cast<std::uint32_t>(frames), r, g, b);
  }
  void update() { call_this(kFlashUpdate, kObject); }
  std::uint32_t colour() const { return u32(kObject + 0x24); }
  std::uint32_t saved() const { return u32(kObject + 0x38); }
  bool overridden() const { return (u16(kObject + 4) & kOverride) != 0; }
  int counter() const { return a.i16(kObject + 0x44); }
  std::vector<int> steps() const { return a.i16s(kObject + 0x46, 3); }
  // The second argument of each transparency call is the level; the first is the sprite.
  std::vector<std::uint32_t> transparency_levels() const {
    std::vector<std::uint32_t> levels;
    for (const auto& words : args_of(engine_call(kTransparency))) levels.push_back(words.at(1));
    return levels;
  }
};

TEST_F(ObjectSprites, RowsCarryTheirRetailShape) {
  // The last number matches the arguments after the object: four for the flash (frames and three
  // channels), none for the rest.
  expect_native_rows({{0x480420, "Object_WantSprite", 2, 0},
                      {0x480430, "Object_ReleaseSprite", 2, 0},
                      {0x480460, "Object_SpriteUpdate", 2, 0},
                      {0x47FE90, "CItem__Flash", 2, 4},
                      {0x47FFC0, "CItem__FlashUpdate", 2, 0}});
}

TEST_F(ObjectSprites, FlashOutToNeutralAndBackToTheSavedColour) {
  put_u32(kObject + 0x24, 0x404040);
  flash(4, 0xFF, 0x180, 0x00);  // only the low 8 bits of a channel word count
  EXPECT_EQ(counter(), 5);
  // Each step is (0x80 - channel) / frames, cut toward zero: red (128 - 255) / 4 = -31, blue (128
  // - 0) / 4 = 32. Red is the low byte of the colour word.
  EXPECT_EQ(steps(), (std::vector<int>{-31, 0, 32}));
  EXPECT_EQ(colour(), 0x0080FFu);
  // The top byte marks the save: 0x01 for a saved colour, with 0x02 added when the override bit
  // was already on. A saved black therefore still differs from an empty word.
  EXPECT_EQ(saved(), 0x01404040u);
  EXPECT_TRUE(overridden());
  // Four updates add the steps, red going 0xFF, 0xE0, 0xC1, 0xA2, 0x83, so the cut division leaves
  // it 3 short of neutral. The fifth puts the saved word back, top byte included, which is why the
  // counter starts at frames + 1.
  const std::uint32_t colours[] = {0x2080E0, 0x4080C1, 0x6080A2, 0x808083, 0x01404040};
  for (std::uint32_t expected : colours) {
    update();
    EXPECT_EQ(colour(), expected);
  }
  EXPECT_FALSE(overridden());
  EXPECT_EQ(saved(), 0u);
  EXPECT_EQ(counter(), 0);
  update();  // idle: nothing
  EXPECT_EQ(colour(), 0x01404040u);
  EXPECT_FALSE(overridden());
}

TEST_F(ObjectSprites, FadeInFromNeutralSavesNothingAndEndsOnTheSavedWord) {
  // A fade in starts at neutral and steps toward the given colour: (0 - 128) / 4 = -32 and (255 -
  // 128) / 4 = 31. Its counter is the frame count itself, without the extra one.
  flash(-4, 0x00, 0x80, 0xFF);
  EXPECT_EQ(colour(), 0x808080u);
  EXPECT_EQ(counter(), 4);
  EXPECT_EQ(steps(), (std::vector<int>{-32, 0, 31}));
  EXPECT_EQ(saved(), 0u);
  EXPECT_TRUE(overridden());
  for (int i = 0; i < 3; ++i) update();
  EXPECT_EQ(colour(), 0xDD8020u);
  update();
  // The fourth update ends the flash instead of adding a step, so the given colour is never shown.
  // Nothing was saved, so the object falls back to colour 0 with the override off.
  EXPECT_EQ(colour(), 0u);
  EXPECT_FALSE(overridden());
}

TEST_F(ObjectSprites, SavedOverrideComesBackAndASecondFlashKeepsTheFirstSave) {
  a.put<std::uint16_t>(kObject + 4, kOverride);
  put_u32(kObject + 0x24, 0x112233);
  flash(2, 0, 0, 0);
  EXPECT_EQ(saved(), 0x03112233u);
  // The second flash starts while the first still runs. Saving again here would keep the flash
  // colour 0 and lose the object's own 0x112233.
  flash(3, 0x10, 0x10, 0x10);
  EXPECT_EQ(saved(), 0x03112233u);
  EXPECT_EQ(counter(), 4);
  for (int i = 0; i < 4; ++i) update();
  EXPECT_EQ(colour(), 0x03112233u);
  EXPECT_TRUE(overridden());

  // Frames 0: the colour at once, the flash ended, any save kept.
  flash(3, 0x20, 0x20, 0x20);
  flash(0, 0x01, 0x02, 0x03);
  EXPECT_EQ(counter(), 0);
  EXPECT_EQ(colour(), 0x030201u);
  EXPECT_EQ(saved(), 0x03112233u);
  EXPECT_TRUE(overridden());
}

TEST_F(ObjectSprites, ChannelsWrapWithinTheirOwnByte) {
  put_u32(kObject + 0x24, 0x0000FF);
  a.put<std::int16_t>(kObject + 0x44, 3);
  // Red 0xFF + 2 wraps to 0x01 without carrying into green, and blue 0 - 1 wraps to 0xFF without
  // borrowing from it.
  a.put_i16s(kObject + 0x46, {2, 0, -1});
  update();
  EXPECT_EQ(colour(), 0xFF0001u);
  EXPECT_EQ(counter(), 2);
}

TEST_F(ObjectSprites, FadeInOverAMultipleOf65536FramesIsADivisionFault) {
  // Both counts have zero in their low 16 bits, the width of the counter, so the step division has
  // a zero divisor.
  for (std::int32_t frames : {-65536, -131072}) {
    EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { world().item_flash(kObject, frames, 1, 2, 3); }),
              "division fault in the world objects");
  }
}

TEST_F(ObjectSprites, AWantedSpriteIsMadeSetUpTurnedAndFaded) {
  a.host.answers[engine_call(kBitNew)] = kBit;
  a.host.answers[engine_call(kQuadConstruct)] = kBit;
  // Starts at 7, which is neither value of the busy word, so the check below also fails if the
  // allocation never happens.
  std::uint32_t busy_while_made = 7;
  a.host.during = [&](const SeenCall& seen) {
    if (seen.name == engine_call(kBitNew)) busy_while_made = u32(kBusy);
  };
  // The middle value is below -128, so the orientation call belongs to the expected list.
  a.put_i16s(kObject + 0x9C, {100, -129, 300});
  call_this(kSpriteUpdate, kObject);
  const std::vector<SeenCall> expected = {
      {engine_call(kBitNew), {108}, ""},
      {engine_call(kQuadConstruct), {kBit}, ""},
      {engine_call(kSetTexture), {kBit, 0x5344DC, 0}, ""},
      {engine_call(kFlagOn), {kBit, 4}, ""},
      {engine_call(kSemiTransparent), {kBit}, ""},
      {engine_call(kOrient), {kBit, kObject + 0x90, kScratch, 50, 50, 0}, ""},
      {engine_call(kTransparency), {kBit, 21}, ""},
  };
  EXPECT_EQ(a.host.seen, expected);
  EXPECT_EQ(u32(kObject + 0xA4), kBit);
  // The busy word is 0 during the allocation and 1 again afterwards.
  EXPECT_EQ(busy_while_made, 0u);
  EXPECT_EQ(u32(kBusy), 1u);
  EXPECT_EQ(a.i16(kBit + 0x38), 32);
  EXPECT_EQ(u8(kBit + 0x3A), 1u);
  EXPECT_EQ(a.i16s(kScratch, 3), (std::vector<int>{100, -129, 300}));
}

TEST_F(ObjectSprites, OnlyAnOrientationBelowMinus128TurnsTheSprite) {
  put_u32(kObject + 0xA4, kBit);
  for (const auto& [y, turned] : {std::pair{-128, false}, std::pair{-129, true}, std::pair{0, false}}) {
    forget_calls();
    a.put<std::int16_t>(kObject + 0x9E, static_cast<std::int16_t>(y));
    call_this(kSpriteUpdate, kObject);
    EXPECT_EQ(args_of(engine_call(kOrient)).size(), turned ? 1u : 0u) << y;
    EXPECT_TRUE(args_of(engine_call(kBitNew)).empty());
  }
}

TEST_F(ObjectSprites, FadeLevelFallsFromTwentyOneToZeroOverThePeriod) {
  put_u32(kObject + 0xA4, kBit);
  // The levels fit (period - age) * 21 / period, cut toward zero: age 150 gives 3150 / 300 = 10
  // and age 301 gives -21 / 300 = 0. There is no upper clamp, so age -300 gives 600 * 21 / 300 =
  // 42.
  const std::pair<int, std::uint32_t> cases[] = {{0, 21}, {150, 10}, {299, 0}, {300, 0}, {301, 0}, {-300, 42}};
  for (const auto& [age, level] : cases) {
    forget_calls();
    a.put<std::int16_t>(kObject + 0xAA, static_cast<std::int16_t>(age));
    call_this(kSpriteUpdate, kObject);
    EXPECT_EQ(transparency_levels(), std::vector<std::uint32_t>{level}) << age;
  }
  // The period is the divisor, so 0 faults.
  a.put<std::int16_t>(kObject + 0xAC, 0);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { world().sprite_update(kObject); }),
            "division fault in the world objects");
}

TEST_F(ObjectSprites, WithoutAFreeBitTheSpriteWordStaysZeroAndTheNextUpdateRetries) {
  // This would turn an existing sprite, so the missing orientation call shows that the update
  // stops once the allocation fails.
  a.put<std::int16_t>(kObject + 0x9E, -200);
  for (int attempt = 0; attempt < 2; ++attempt) {
    forget_calls();
    call_this(kSpriteUpdate, kObject);
    EXPECT_EQ(call_names(), std::vector<std::string>{engine_call(kBitNew)}) << attempt;
    EXPECT_EQ(u32(kObject + 0xA4), 0u);
    EXPECT_EQ(u32(kBusy), 1u);
  }
}

TEST_F(ObjectSprites, ReleasingDeletesTheSpriteOnceAndClearsTheWish) {
  put_u32(kObject + 0xA4, kBit);
  call_this(kReleaseSprite, kObject);
  // Deletion is a virtual call of slot 0 on the sprite with argument 1.
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{slot_call(0), {kBit, 1}, ""}}));
  EXPECT_EQ(u32(kObject + 0xA4), 0u);
  EXPECT_EQ(u16(kObject + 0x6A), 0u);
  // The cleared sprite word is what keeps a second release from deleting the same sprite twice.
  call_this(kReleaseSprite, kObject);
  EXPECT_EQ(a.host.seen.size(), 1u);

  call_this(kWantSprite, kObject);
  EXPECT_EQ(u16(kObject + 0x6A), 0x08u);
  // An update after the wish was dropped releases the sprite.
  put_u32(kObject + 0xA4, kBit);
  // 0x02 lacks the wish bit 0x08, so the update releases the sprite instead of turning or fading
  // it.
  a.put<std::uint16_t>(kObject + 0x6A, 0x02);
  forget_calls();
  call_this(kSpriteUpdate, kObject);
  EXPECT_EQ(call_names(), std::vector<std::string>{slot_call(0)});
  EXPECT_EQ(u32(kObject + 0xA4), 0u);
}

}  // namespace
}  // namespace plankrun::testing
