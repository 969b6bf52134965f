// The pickers of screen elements, button prompts, the main menu's wheel and
// window and the level globe, and the widget colour and tint, reached by
// retail address.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/runtime/pcplatform/mouse_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Calls = std::vector<Words>;

// Runs hit-test routines over objects laid by hand in guest memory and checks the returned word,
// the button words injected, and the state or recorded calls left behind. A typical case lays the
// object, places the pointer, sets the mouse with its held buttons, click and movement, then calls
// the routine by address through method(). Guest memory and the call log carry over between the
// cases of one test, so loops clear the log and rewrite what an earlier case changed. Hits and
// injections are checked separately, because hovering often answers 1 while sending nothing.
constexpr std::uint32_t kElement = 0x4DC9F0;
constexpr std::uint32_t kTextElement = 0x4DCA60;
constexpr std::uint32_t kSpriteElement = 0x4DCB30;
constexpr std::uint32_t kImage = 0x4DCB70;
constexpr std::uint32_t kPrompt = 0x4DCC20;
constexpr std::uint32_t kWheel = 0x4DCF80;
constexpr std::uint32_t kGlobe = 0x4DCEC0;
constexpr std::uint32_t kMainMenuWindow = 0x4DD140;
constexpr std::uint32_t kArrowChildren = 0x4DD180;
constexpr std::uint32_t kSetColour = 0x4DCB00;
constexpr std::uint32_t kSetTint = 0x4DD6D0;

// Supplies the element layout shared by the base, text and prompt tests; the sprite, image, globe
// and wheel tests write their own fields.
class ElementPickers : public MouseFixture {
 protected:
  // A screen element at (x, y) whose width slot answers `width`.
  void element(std::uint32_t at, std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t buttons) {
    // The width is not a stored field: the routine asks virtual slot 3 for it, so a test changes
    // the width through that slot's answer.
    virtual_object(at, {{3, width}});
    put_half(at + 4, buttons);
    put_i32(at + 32, x);
    put_i32(at + 36, y);
  }
  // The recorded calls of the routine kSetColour names. An entry is the object followed by its
  // three colour values, such as {kChild, 255, 255, 255}.
  Calls greys() const { return args_of("engine_004dcb00"); }
};

// The far edges count as inside: with x 100 and width 50, x 150 hits and 151 misses, and the row
// reaches y 112 but not 113. Hovering is enough for a result of 1; the click decides whether the
// word goes out.
TEST_F(ElementPickers, TheBaseElementHitsItsRowAndRefusesThePairWords) {
  constexpr std::uint32_t kAt = 0x880000;
  struct Case {
    std::uint32_t width, buttons;
    std::int32_t x, y;
    bool click;
    std::uint32_t result;
    Words injected;
  };
  // Words 0x5000 and 0xA000 each combine two directions, so a click on them hits but injects
  // nothing. A width of 0 or -5 leaves no hit area, not even at the element's own corner.
  const Case cases[] = {
      {50, 0x40, 150, 112, true, 1, {0x40}},  {50, 0x40, 150, 112, false, 1, {}},
      {50, 0x5000, 120, 105, true, 1, {}},    {50, 0xA000, 120, 105, true, 1, {}},
      {50, 0x40, 151, 105, true, 0, {}},      {50, 0x40, 120, 113, true, 0, {}},
      {0, 0x40, 100, 100, true, 0, {}},       {static_cast<std::uint32_t>(-5), 0x40, 100, 100, true, 0, {}},
  };
  for (const Case& c : cases) {
    forget_calls();
    element(kAt, 100, 100, c.width, c.buttons);
    pointer(c.x, c.y);
    mouse(0, c.click, true);
    EXPECT_EQ(method(kElement, kAt), c.result) << c.x << "," << c.y << " width " << c.width;
    EXPECT_EQ(injected(), c.injected) << c.x << "," << c.y << " buttons " << c.buttons;
  }
}

TEST_F(ElementPickers, TextElementsPlaceTheirRowByJustification) {
  constexpr std::uint32_t kAt = 0x890000;
  constexpr std::uint32_t kStyle = 0x891000;
  element(kAt, 200, 100, 100, 0x5000);
  // The justification words sit in a separate style object reached through +44, so the loop can
  // change them without laying the element again.
  put_u32(kAt + 44, kStyle);
  struct Case {
    std::uint32_t justify, vertical;
    std::int32_t x, y;
    std::uint32_t result;
  };
  // With x 200 and width 100, justify 1 centres the row on 150..250, 2 ends it at 200 and 0 starts
  // it there. The vertical word lifts the row by 7 per step: at 2 it spans 86..100, so y 86 hits
  // and 101 misses.
  const Case cases[] = {
      {1, 0, 150, 100, 1}, {1, 0, 250, 114, 1}, {1, 0, 149, 100, 0}, {1, 0, 251, 100, 0},
      {2, 0, 100, 100, 1}, {2, 0, 201, 100, 0}, {0, 0, 300, 100, 1}, {0, 0, 199, 100, 0},
      {0, 1, 200, 93, 1},  {0, 1, 200, 92, 0},  {0, 2, 200, 86, 1},  {0, 3, 200, 85, 0},
      {0, 2, 200, 101, 0},
  };
  for (const Case& c : cases) {
    forget_calls();
    put_u32(kStyle + 4, c.justify);
    put_u32(kStyle + 8, c.vertical);
    pointer(c.x, c.y);
    mouse(0, true, true);
    EXPECT_EQ(method(kTextElement, kAt), c.result) << c.justify << "/" << c.vertical << " at " << c.x << "," << c.y;
    // A text element injects even the pair words.
    EXPECT_EQ(injected(), c.result == 1 ? Words{0x5000} : Words{});
  }
}

TEST_F(ElementPickers, SpritesImagesAndTheGlobeInjectTheirWordsOnAClick) {
  // The sprite element asks its image's pointer test (slot 4): low byte only.
  constexpr std::uint32_t kSprite = 0x8A0000;
  constexpr std::uint32_t kSpriteImage = 0x8A1000;
  put_u32(kSprite + 40, kSpriteImage);
  put_half(kSprite + 4, 0x10);
  // An answer of 0x100 is nonzero as a word but zero in its low byte, so it must count as a miss.
  for (const auto& [answer, result] : {std::pair{1u, 1u}, std::pair{0x100u, 0u}}) {
    forget_calls();
    virtual_object(kSpriteImage, {{4, answer}});
    mouse(0, true, true);
    EXPECT_EQ(method(kSpriteElement, kSprite), result);
    EXPECT_EQ(injected(), result == 1 ? Words{0x10} : Words{});
  }

  // The image spans its scaled width and height from (x, y).
  constexpr std::uint32_t kImageObject = 0x8A2000;
  put_i32(kImageObject + 68, 40);
  put_i32(kImageObject + 72, 20);
  put_half(kImageObject + 76, 0x800);
  // The scaled size comes from two engine calls. Answers of 30 and 10 from the corner (40, 20) put
  // the far corner at (70, 30), which is still inside, while x 71 is out.
  a.host.answers["engine_00457820"] = 30;
  a.host.answers["engine_00457830"] = 10;
  struct Spot {
    std::int32_t x, y;
    bool click;
    std::uint32_t result;
    Words injected;
  };
  const Spot image_spots[] = {{70, 30, true, 1, {0x800}}, {71, 30, true, 0, {}}, {40, 20, false, 1, {}}};
  for (const Spot& s : image_spots) {
    forget_calls();
    pointer(s.x, s.y);
    mouse(0, s.click, true);
    EXPECT_EQ(method(kImage, kImageObject), s.result) << s.x;
    EXPECT_EQ(injected(), s.injected) << s.x;
    // The width is asked for exactly once per pick, with the image as its argument, on hits and
    // misses alike.
    EXPECT_EQ(args_of("engine_00457820"), (Calls{{kImageObject}}));
  }

  // The globe is the circle of radius 50 round (361, 70).
  constexpr std::uint32_t kGlobeObject = 0x8A3000;
  put_half(kGlobeObject + 40, 0x40);
  // The rim itself is outside: (411, 70) lies exactly 50 from the centre and misses. (400, 90) is
  // 39 across and 20 down, and 1521 + 400 = 1921 is below 2500, so it hits.
  const Spot globe_spots[] = {{361, 70, true, 1, {0x40}}, {411, 70, true, 0, {}}, {400, 90, false, 1, {}}};
  for (const Spot& s : globe_spots) {
    forget_calls();
    pointer(s.x, s.y);
    mouse(0, s.click, true);
    EXPECT_EQ(method(kGlobe, kGlobeObject), s.result) << s.x;
    EXPECT_EQ(injected(), s.injected) << s.x;
  }
}

TEST_F(ElementPickers, TheMainMenuWindowAndTheArrowChildrenActOnlyOnAClick) {
  constexpr std::uint32_t kWindow = 0x8B0000;
  constexpr std::uint32_t kFirstPrompt = 0x8B1000;
  put_u32(kWindow + 512, kFirstPrompt);
  // virtual_object returns the address behind each slot it fills; keeping slot 7's lets the test
  // show that the prompt is not consulted without a click.
  const auto hook = virtual_object(kFirstPrompt, {{7, 1}}).at(7);
  mouse(0, false, true);
  EXPECT_EQ(method(kMainMenuWindow, kWindow), 0u);
  EXPECT_TRUE(vcalls(hook).empty());
  EXPECT_EQ(u8(mm::kMainMenuClick), 0u);
  mouse(0, true, true);
  // The result stays 0 even when the click is taken, so the click byte is what tells the two
  // passes apart.
  EXPECT_EQ(method(kMainMenuWindow, kWindow), 0u);
  EXPECT_EQ(u8(mm::kMainMenuClick), 1u);

  constexpr std::uint32_t kChildren = 0x8B2000;
  constexpr std::uint32_t kHolder = 0x8B3000;
  put_u32(kChildren + 176, kHolder);
  // The middle image refuses while the third accepts, which shows that the loop neither stops at a
  // hit nor at a miss: one click sends the words of both the first and the third child.
  const std::uint32_t answers[] = {1, 0, 1};
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t image = 0x8B4000 + 0x100 * i;
    put_u32(kHolder + 60 + 4 * i, image);
    virtual_object(image, {{4, answers[i]}});
  }
  forget_calls();
  mouse(0, false, true);
  EXPECT_EQ(method(kArrowChildren, kChildren), 0u);
  // Without a click the images are not even asked, so the log stays empty.
  EXPECT_TRUE(call_names().empty());
  mouse(0, true, true);
  EXPECT_EQ(method(kArrowChildren, kChildren), 0u);
  EXPECT_EQ(injected(), (Words{0x8000, 0x1000}));
}

// Adds a prompt's child and text parts to the plain element. The text part's hook decides whether
// the prompt is hovered, and the child receives the greys that greys() reads back.
class PromptPicker : public ElementPickers {
 protected:
  static constexpr std::uint32_t kAt = 0x8C0000;
  static constexpr std::uint32_t kChild = 0x8C1000;
  static constexpr std::uint32_t kText = 0x8C2000;

  // A prompt at (100, 100) whose base element is never hit (width 0) and
  // whose text element's hook answers `hovered`.
  void prompt(std::uint32_t buttons, std::uint32_t hovered) {
    element(kAt, 100, 100, 0, buttons);
    // A prompt has a second position at +8 and +12 besides the element's own at +32 and +36; both
    // are laid at the same point.
    put_i32(kAt + 8, 100);
    put_i32(kAt + 12, 100);
    put_u32(kAt + 40, kChild);
    put_u32(kAt + 172, kText);
    virtual_object(kText, {{7, hovered}});
    virtual_object(kChild, {{7, 0}});
    // The picker writes these globals, so they are cleared for every case. A hold of 1 left by a
    // hit would otherwise still be there when the next case expects 0.
    put_u32(mm::kPendingCount, 0);
    put_byte(mm::kOverControl, 0);
    put_u32(mm::kPromptHold, 0);
  }
};

TEST_F(PromptPicker, AnUpDownPromptSendsTheHalfUnderThePointer) {
  struct Case {
    std::int32_t x, y;
    bool click;
    std::uint32_t result;
    Words injected;
    std::uint32_t pending_count, hold;
  };
  // A click on either half sends one direction of 0x5000, 0x1000 above and 0x4000 below, and
  // leaves the pending count at 2. Hovering alone leaves that count at 0 but still sets the hold
  // word.
  const Case cases[] = {
      {150, 90, true, 1, {0x1000}, 2, 1},   // 10 above y: the up arrow
      {150, 110, true, 1, {0x4000}, 2, 1},  // the down arrow
      {120, 95, true, 1, {0x1000}, 2, 1},   // the wide upper half
      {120, 105, true, 1, {0x4000}, 2, 1},
      {150, 90, false, 1, {}, 0, 1},        // hovering only lights it
      {300, 90, true, 0, {}, 0, 0},         // away from all four rectangles
  };
  for (const Case& c : cases) {
    forget_calls();
    prompt(0x5000, 1);
    pointer(c.x, c.y);
    mouse(0, c.click, true);
    EXPECT_EQ(method(kPrompt, kAt), c.result) << c.x << "," << c.y;
    EXPECT_EQ(injected(), c.injected) << c.x << "," << c.y;
    EXPECT_EQ(u32(mm::kPendingCount), c.pending_count) << c.x << "," << c.y;
    EXPECT_EQ(u32(mm::kPromptHold), c.hold);
    EXPECT_EQ(u8(mm::kOverControl), c.hold);
    // The child is lit as soon as the text hook answers yes, before the rectangles are tried. At
    // (300, 90) all of them miss, so a second call puts it back to 154 and the log holds both.
    const Calls lit = {{kChild, 255, 255, 255}};
    const Calls lit_then_rest = {{kChild, 255, 255, 255}, {kChild, 154, 154, 154}};
    EXPECT_EQ(greys(), c.result == 1 ? lit : lit_then_rest);
  }
}

TEST_F(PromptPicker, PairPromptsSendDirectionsAndTheTriggerPairRepeatsWhileHeld) {
  struct Case {
    std::uint32_t buttons;
    std::int32_t x;
    std::uint32_t held;
    bool click;
    Words injected;
    std::uint32_t last_grey;
  };
  // The pair 0xA0 follows the held button and dims the child to 192 while sending; 0xA000 waits
  // for a click and stays at 255. At x 210 the prompt is still hovered and returns 1, but neither
  // half is hit, so no direction goes out.
  const Case cases[] = {
      {0xA0, 120, 1, false, {0x80}, 192},   // held over the left half, no click needed
      {0xA0, 170, 1, false, {0x20}, 192},
      {0xA0, 120, 0, false, {}, 255},
      {0xA000, 120, 0, true, {0x8000}, 255},
      {0xA000, 170, 0, true, {0x2000}, 255},
      {0xA000, 210, 0, true, {}, 255},
      {0x40, 300, 0, true, {0x40}, 255},    // any other word goes out unchanged
  };
  for (const Case& c : cases) {
    forget_calls();
    prompt(c.buttons, 1);
    pointer(c.x, 100);
    mouse(c.held, c.click, true);
    EXPECT_EQ(method(kPrompt, kAt), 1u);
    EXPECT_EQ(injected(), c.injected) << std::hex << c.buttons << std::dec << " at " << c.x;
    // Only the last grey matters here, because the child may be lit first and then dimmed within
    // the same call.
    EXPECT_EQ(greys().back(), (Words{kChild, c.last_grey, c.last_grey, c.last_grey}));
  }

  // Not hovered: grey at rest and nothing else.
  forget_calls();
  // A hook answer of 0x100 has a zero low byte and so means not hovered, even though the whole
  // word is nonzero.
  prompt(0x40, 0x100);
  mouse(0, true, true);
  EXPECT_EQ(method(kPrompt, kAt), 0u);
  EXPECT_EQ(greys(), (Calls{{kChild, 154, 154, 154}}));
  EXPECT_TRUE(injected().empty());
  EXPECT_EQ(u32(mm::kPromptHold), 0u);
}

TEST_F(ElementPickers, TheWheelQueuesATurnAndSendsOneStepEveryFifthFrame) {
  constexpr std::uint32_t kWheelObject = 0x8D0000;
  // Negative steps are right turns, sent as 0x2000. Starting the timer at 5 makes the first frame
  // send at once; four idle frames follow, and the sixth sends the last step and empties the
  // queue.
  put_i32(mm::kWheelSteps, -2);
  put_i32(mm::kWheelTimer, 5);
  const Words expected_frames[] = {{0x2000}, {}, {}, {}, {}, {0x2000}, {}};
  const std::int32_t steps_after[] = {-1, -1, -1, -1, -1, 0, 0};
  for (std::size_t frame = 0; frame < std::size(expected_frames); ++frame) {
    forget_calls();
    pointer(0, 0);  // outside the wheel: only the queue acts
    mouse(0, false, false);
    EXPECT_EQ(method(kWheel, kWheelObject), 0u);
    EXPECT_EQ(injected(), expected_frames[frame]) << frame;
    EXPECT_EQ(i32(mm::kWheelSteps), steps_after[frame]) << frame;
  }

  struct Case {
    std::int32_t x, y;
    bool click;
    std::uint32_t result, over;
    std::int32_t steps;
    Words injected;
  };
  // The result covers the whole circle, while the over-control byte is set only on a spot: (255,
  // 128) returns 1 but leaves the byte at 0. A spot's turn is queued with its sign, -2 for right
  // and 3 for left, not injected at once.
  const Case cases[] = {
      {255, 68, true, 1, 1, 0, {0x40}},  // the front spot confirms and clears the queue
      {347, 146, true, 1, 1, -2, {}},    // spot 2 queues two right steps
      {197, 179, true, 1, 1, 3, {}},     // spot 4 three left steps
      {255, 128, true, 1, 0, 0, {}},     // on the wheel, on no spot
      {255, 279, true, 0, 0, 0, {}},     // outside the circle
  };
  for (const Case& c : cases) {
    forget_calls();
    put_i32(mm::kWheelSteps, 0);
    // At 3 the timer is short of sending, so freshly queued steps stay in the queue and the
    // injected words come from the click alone. The pass still advances it to 4, hit or miss.
    put_i32(mm::kWheelTimer, 3);
    put_byte(mm::kOverControl, 0);
    pointer(c.x, c.y);
    mouse(0, c.click, true);
    EXPECT_EQ(method(kWheel, kWheelObject), c.result) << c.x << "," << c.y;
    EXPECT_EQ(u8(mm::kOverControl), c.over) << c.x << "," << c.y;
    EXPECT_EQ(i32(mm::kWheelSteps), c.steps) << c.x << "," << c.y;
    EXPECT_EQ(injected(), c.injected) << c.x << "," << c.y;
    EXPECT_EQ(i32(mm::kWheelTimer), 4);
  }
}

TEST_F(ElementPickers, ColourAndTintWriteTheirTargets) {
  constexpr std::uint32_t kWidget = 0x8E0000;
  constexpr std::uint32_t kTarget = 0x8E1000;
  put_u32(kWidget + 40, kTarget);
  // Only the low byte of each argument is stored: 0x1FF becomes 0xFF and 0x101 becomes 0x01. The
  // byte at +5 marks the colour as set.
  EXPECT_EQ(method(kSetColour, kWidget, 0x1FF, 0x80, 0x101), 0u);
  EXPECT_EQ(u8(kTarget + 5), 1u);
  EXPECT_EQ(u8(kTarget + 7), 0xFFu);
  EXPECT_EQ(u8(kTarget + 8), 0x80u);
  EXPECT_EQ(u8(kTarget + 9), 0x01u);

  struct Case {
    float value;
    std::uint32_t stored;
  };
  // Values are stored as 16-bit fixed point with 4096 as one: 0.5 gives 0x0800, and -0.25 gives
  // -1024, which is 0xFC00. 1.00012207 scales to about 4096.5 and drops its fraction.
  const Case cases[] = {
      {0.5f, 0x0800},
      {-0.25f, 0xFC00},
      {16.0f, 0},  // 65536: the low 16 bits
      {1.00012207f, 0x1000},  // truncated toward zero
      {-1.0e30f, 0},          // beyond a 64-bit integer
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  constexpr std::uint32_t kTintTarget = 0x8E2000;
  constexpr std::uint32_t kFallback = 0x8E3000;
  for (const Case& c : cases) {
    const auto bits = std::bit_cast<std::uint32_t>(c.value);
    put_u32(kWidget + 48, kTintTarget);
    // A bit already set shows that the tint ORs in its own flag: 0x10 must become 0x12, not 2.
    // Rewriting it for each value keeps an earlier pass from supplying the flag.
    put_byte(kTintTarget + 5, 0x10);
    // The middle argument is the bit pattern of 1.0, so a fixed 0x1000 at +42 between two varying
    // neighbours proves the order of the three fields.
    EXPECT_EQ(method(kSetTint, kWidget, bits, 0x3F800000, bits), 0u);
    EXPECT_EQ(u8(kTintTarget + 5), 0x12u);
    EXPECT_EQ(u16(kTintTarget + 40), c.stored) << c.value;
    EXPECT_EQ(u16(kTintTarget + 42), 0x1000u);
    EXPECT_EQ(u16(kTintTarget + 44), c.stored) << c.value;

    // Without a tint target the one at +44 takes it.
    put_u32(kWidget + 48, 0);
    put_u32(kWidget + 44, kFallback);
    method(kSetTint, kWidget, 0x3F800000, bits, 0);
    EXPECT_EQ(u8(kFallback + 5) & 2u, 2u);
    EXPECT_EQ(u16(kFallback + 42), c.stored) << c.value;
  }
}

}  // namespace
}  // namespace plankrun::testing
