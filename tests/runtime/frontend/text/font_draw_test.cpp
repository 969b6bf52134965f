// Drawing a text through Font_Draw at its retail address, as service traces:
// the layout and its space advance, the alignments, the 64-character limit,
// the shadow, the colour escapes, a bound effect live and scripted, and the
// release of a font's glyphs.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "tests/runtime/frontend/text/font_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Draws short texts with the arena's font and checks each sprite the draw asks for: its image,
// whole-pixel position and layer. Positions run in units of 1/4096 pixel inside the routine and
// lose their fraction at the sprite call. The tests vary one font word at a time, such as
// alignment, scale, shadow or effect, and draw again. Image bytes are rewritten from glyph to
// glyph, so they are captured by a hook during the calls and not read afterwards.
constexpr std::uint32_t kDraw = 0x44A070, kFreeGlyphs = 0x44AD30, kSetRgb = 0x44AB70;
// No object is built at this address. The font just carries it to the effect services, which are
// played by a hook or by scripted values.
constexpr std::uint32_t kEffect = 0x20009000;
constexpr std::uint32_t kLayer = 7;

// Negative positions are compared as the 32-bit words the services receive, so -36864 becomes its
// two's complement.
std::uint32_t w(int value) { return static_cast<std::uint32_t>(value); }

class FontDraw : public FontArena {
 protected:
  FontDraw() {
    // Every glyph is 10 wide with spacing 4, so 'A' advances 14. 'B' is widened to 12 and advances
    // 16, which keeps the two apart in the sums below.
    make_font(kFont, 40, 0);
    set_glyph(1, 12, 12, 9);  // 'B'
  }
  void draw(const std::string& text, int x = 0, int y = 100) {
    a.put_text(kText, text);
    method(kDraw, kFont, w(x), w(y), kText, kLayer);
  }
  // The kit's own draw: a fault in a native thunk stops the process.
  std::string draw_fault(const std::string& text) {
    a.put_text(kText, text);
    return fault_text<runtime::MemoryFault>([&] { kits->font_tools.draw(kFont, 0, 100, kText, kLayer); });
  }
  // The image bytes +4, +6 and the colour +7..+9 at every glyph draw.
  void capture_images() {
    // The record is shared between the hook and the fixture, so it stays valid when a test copies
    // the hook and wraps it in another one.
    auto seen = std::make_shared<std::vector<std::vector<int>>>();
    captured = seen;
    a.host.during = [this, seen](const SeenCall& call) {
      if (call.name != "font_sprite_draw") return;
      const std::uint32_t image = call.args.at(0);
      seen->push_back({a.get<std::uint8_t>(image + 4), a.get<std::uint8_t>(image + 6), a.get<std::uint8_t>(image + 7),
                       a.get<std::uint8_t>(image + 8), a.get<std::uint8_t>(image + 9)});
    };
  }
  std::shared_ptr<std::vector<std::vector<int>>> captured;
};

TEST_F(FontDraw, ASpaceAdvancesThreeQuartersOfGlyphZero) {
  // The space adds 10 x 3/4 = 7.5 pixels, or 30720, without the spacing. Both glyphs have ascent
  // 9, so their top is 100 - 9 = 91.
  draw("A B");
  // 'B' at pen 14 x 4096 + 30720 = 88064 (21.5 pixels); the baseline at y.
  EXPECT_EQ(args_of("font_sprite_draw"), (std::vector<Words>{{image_of(0), 0, 91, kLayer}, {image_of(1), 21, 91, kLayer}}));
  EXPECT_EQ(a.get<std::uint32_t>(image_of(0) + 12), 4096u);
}

TEST_F(FontDraw, AlignmentsPlaceTheFirstGlyph) {
  // From x 100, centring gives 100 - 18.75 = 81.25, drawn at 81, and right alignment gives 100 -
  // 37.5 = 62.5, drawn at 62. Vertically, 0 puts the top at y, 1 the middle at 100 - 6 = 94, 2 the
  // bottom at 100 - 12 = 88 and 3 the baseline at y.
  struct Case {
    std::int32_t h_align, v_align;
    Words first;
  };
  // 'A B': total advance 153600 (37.5 pixels); 'A' rises 9 and falls 3.
  const Case cases[] = {
      {0, 3, {image_of(0), 100, 91, kLayer}}, {1, 3, {image_of(0), 81, 91, kLayer}},
      {2, 3, {image_of(0), 62, 91, kLayer}},  {5, 3, {image_of(0), 37, 91, kLayer}},  // x unused
      {0, 0, {image_of(0), 100, 100, kLayer}}, {0, 1, {image_of(0), 100, 94, kLayer}},
      {0, 2, {image_of(0), 100, 88, kLayer}},
  };
  for (const Case& c : cases) {
    a.put_i32s(kFont + 4, {c.h_align, c.v_align});
    forget_calls();
    draw("A B", 100, 100);
    ASSERT_EQ(args_of("font_sprite_draw").size(), 2u);
    EXPECT_EQ(args_of("font_sprite_draw")[0], c.first) << c.h_align << " " << c.v_align;
  }
}

TEST_F(FontDraw, FaultsStopTheDrawWithTheirTexts) {
  draw(std::string(64, 'A'));
  EXPECT_EQ(args_of("font_sprite_draw").size(), 64u);
  // The limit counts characters and not sprites: a trailing space and a pair of escapes push the
  // text past 64 just as a 65th letter does. The assertion is reported first and nothing has been
  // drawn when the fault is raised.
  for (const std::string& text : {std::string(65, 'A'), std::string(64, 'A') + " ", std::string(63, 'A') + "[]"}) {
    forget_calls();
    EXPECT_EQ(draw_fault(text),
              "Font::draw: a string of more than 64 characters runs the original's position arrays into each other");
    EXPECT_EQ(assertions(), Words{0x52BD24});
    EXPECT_TRUE(args_of("font_sprite_draw").empty());
  }
  // The text is short again, so this fault comes from the alignment alone. It is raised before any
  // service is called, even an assertion.
  a.put<std::int32_t>(kFont + 8, 4);
  forget_calls();
  EXPECT_EQ(draw_fault("A"),
            "Font::draw: vertical alignment above 3 reads an uninitialised stack slot");
  EXPECT_TRUE(call_names().empty());
}

TEST_F(FontDraw, AZeroScaleWithoutFixedAdvanceDrawsNothing) {
  a.put<std::int32_t>(kFont + 0x30, 0);
  draw("A B");
  EXPECT_TRUE(call_names().empty());
}

TEST_F(FontDraw, TheShadowIsASecondSemiTransparentWhiteDrawOffsetByItsScaledOffset) {
  a.put<std::uint8_t>(kFont + 0x21, 1);
  capture_images();
  draw("A");
  EXPECT_EQ(args_of("font_sprite_draw"), (std::vector<Words>{{image_of(0), 0, 91, kLayer}, {image_of(0), 4, 95, kLayer}}));
  // Both draws use the same image object. The shadow comes second and changes its bytes +4 and +6
  // as well as its colour, which is why each draw is captured on its own.
  EXPECT_EQ(*captured, (std::vector<std::vector<int>>{{0, 1, 128, 128, 128}, {1, 2, 255, 255, 255}}));
}

TEST_F(FontDraw, EscapesColourTheGlyphsThatFollowAndTheFontKeepsTheLastColour) {
  method(kSetRgb, kFont, 200, 100, 50);
  capture_images();
  draw("[A]B");
  // The brackets produce no sprite, and the closing one brings back the colour that was set before
  // the opening one.
  ASSERT_EQ(captured->size(), 2u);
  EXPECT_EQ((*captured)[0], (std::vector<int>{0, 1, 0, 128, 255}));
  EXPECT_EQ((*captured)[1], (std::vector<int>{0, 1, 200, 100, 50}));
  EXPECT_EQ(colour(kFont), (std::vector<int>{200, 100, 50}));
  // Without a closing escape nothing restores the colour, so it outlasts the draw.
  draw("[AB");
  EXPECT_EQ(colour(kFont), (std::vector<int>{0, 128, 255}));
}

TEST_F(FontDraw, ALiveEffectMovesAndColoursEveryGlyphThroughTheScratchWords) {
  put_u32(kFont + 0x40, kEffect);
  capture_images();
  // The capturing hook is kept and called last, so that this hook can first write the effect's
  // results and both share the one place a hook can go.
  auto keep = a.host.during;
  a.host.during = [this, keep](const SeenCall& call) {
    if (call.name == "font_effect_position") {
      a.put<std::int32_t>(call.args[1], a.i32(call.args[1]) + 4096);
      a.put<std::int32_t>(call.args[2], a.i32(call.args[2]) + 8192);
    } else if (call.name == "font_effect_colour") {
      for (int channel = 0; channel < 3; ++channel) a.put<std::uint8_t>(call.args[1 + channel], std::uint8_t(1 + channel));
    }
    keep(call);
  };
  draw("A B");
  EXPECT_EQ(args_of("font_effect_position"),
            (std::vector<Words>{{kEffect, 0x7FF0FA00, 0x7FF0FA04}, {kEffect, 0x7FF0FA00, 0x7FF0FA04}}));
  // The effect adds 1 pixel to x and 2 to y. 'B' lands at 88064 + 4096 = 92160, or 22.5 pixels, so
  // the shift given to 'A' is not carried into its pen position.
  EXPECT_EQ(args_of("font_sprite_draw"), (std::vector<Words>{{image_of(0), 1, 93, kLayer}, {image_of(1), 22, 93, kLayer}}));
  EXPECT_EQ((*captured)[1], (std::vector<int>{0, 1, 1, 2, 3}));
  // Positions before the effect, the moved y, and j counting the space.
  EXPECT_EQ(args_of("font_effect_glyph"),
            (std::vector<Words>{{kEffect, 0, w(409600 - 36864), w(409600 - 36864 + 8192), 0},
                                {kEffect, 88064, w(409600 - 36864), w(409600 - 36864 + 8192), 2}}));
}

TEST_F(FontDraw, AScriptedEffectTakesItsQueuedValuesInOrder) {
  put_u32(kFont + 0x40, kEffect);
  // In replay the services take their results from these queues. Each glyph uses two position
  // words and three colour words, and the space uses none.
  replay();
  a.services.scripted["font_effect_position"] = {4096, -36864 + 8192, 92160, -36864};
  a.services.scripted["font_effect_colour"] = {9, 8, 7, 6, 5, 4};
  draw("A B");
  // Here the service is given the position itself and not scratch addresses. The y is relative to
  // the baseline: -36864 is 9 pixels up, and the queued -28672 is 7 up, so 'A' is drawn at 93.
  EXPECT_EQ(args_of("font_effect_position"),
            (std::vector<Words>{{kEffect, 0, w(-36864)}, {kEffect, 88064, w(-36864)}}));
  EXPECT_EQ(args_of("font_sprite_draw"), (std::vector<Words>{{image_of(0), 1, 93, kLayer}, {image_of(1), 22, 91, kLayer}}));
  EXPECT_EQ(a.bytes(image_of(0) + 7, 3), "\x09\x08\x07");
  EXPECT_EQ(a.bytes(image_of(1) + 7, 3), "\x06\x05\x04");
}

TEST_F(FontDraw, AGlyphWithoutAnImageIsSkippedButKeepsItsPlace) {
  put_u32(kGlyphs, 0);  // 'A'
  draw("AB");
  EXPECT_EQ(args_of("font_sprite_draw"), (std::vector<Words>{{image_of(1), 14, 91, kLayer}}));
}

TEST_F(FontDraw, FreeingGlyphsVisitsTheFallbackRecordToo) {
  // Record 7 loses its image, so 40 of the 41 records lead to a delete, the last of them for the
  // fallback at index 40.
  put_u32(kGlyphs + 8 * 7, 0);
  method(kFreeGlyphs, kFont);
  const auto deletes = args_of("font_sprite_delete");
  ASSERT_EQ(deletes.size(), 40u);  // 41 records, one without an image
  EXPECT_EQ(deletes.back(), (Words{image_of(40), 1}));
  EXPECT_TRUE(args_of("free16_slot").empty());
  EXPECT_EQ(args_of("mem_delete"), std::vector<Words>{{kGlyphs}});
  forget_calls();
  // The word at +0x3C is -1 in the arena's font, which means no slot to free. With 3 there, the
  // slot is released before the glyph images. The second call can walk the same records because
  // the first left the glyph pointer in place.
  a.put<std::int32_t>(kFont + 0x3C, 3);
  method(kFreeGlyphs, kFont);
  EXPECT_EQ(call_names().front(), "free16_slot");
  EXPECT_EQ(args_of("free16_slot"), std::vector<Words>{{3}});
  EXPECT_EQ(u32(kFont + 0x34), kGlyphs);  // nothing in the font is cleared
}

}  // namespace
}  // namespace plankrun::testing
