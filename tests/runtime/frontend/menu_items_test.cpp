// Menu items through their natives at their retail addresses: the style
// block's defaults, the text line's construction, measuring, cut and draw in
// each state (colour, scale, pulse, centring), the heading line, font copies,
// the deletes and the item dispatcher's rows.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "tests/runtime/frontend/menu_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Guest addresses passed to method() and call(), so a routine is reached by its address and not by
// its C++ name.
constexpr std::uint32_t kControlConstruct = 0x46F680, kControlDelete = 0x46F6A0, kSetHighlighted = 0x46F6D0,
                        kSetValue = 0x46F6E0, kLogNavigate = 0x46F6F0, kControlBConstruct = 0x46F720,
                        kGetId = 0x46F760, kPropertiesDelete = 0x46F820, kTextConstruct = 0x46F890,
                        kTextDelete = 0x46F910, kSetPosition = 0x46F940, kSetText = 0x46F960, kTextDraw = 0x46FA60,
                        kAlloc = 0x470710, kFree = 0x470720, kScaledConstruct = 0x4708D0, kScaledDraw = 0x470940;
constexpr std::uint32_t kAssertLongText = 0x534C44, kAssertAlign = 0x525744, kAssertPulse = 0x534C7C;
// The first word that a delete routine leaves in a control, a text line or a style block.
constexpr std::uint32_t kBase = 0x5184B4;
// The font lies 4 bytes into the style block at kProps. This is a literal, so it has to change
// along with kProps.
constexpr std::uint32_t kFontOf = 0x20030004;  // the block's font

// The last number in a row is the count of arguments after the object: 3 for MenuText_Construct,
// which takes an id, a text and a style block. The number before it is 2 for routines that take an
// object and 0 for the two plain thunks.
TEST(MenuItemRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x46F680, "MenuControl_Construct", 2, 1},   {0x46F6A0, "MenuControl_Delete", 2, 1},
      {0x46F6C0, "MenuControl_Destroy", 2, 0},     {0x46F6D0, "MenuControl_SetHighlighted", 2, 1},
      {0x46F6E0, "MenuControl_SetValue", 2, 1},    {0x46F6F0, "MenuControl_LogNavigate", 2, 1},
      {0x46F720, "MenuControlB_Construct", 2, 1},  {0x46F740, "MenuControlB_Delete", 2, 1},
      {0x46F760, "MenuControl_GetId", 2, 0},       {0x46F770, "MenuProperties_Construct", 2, 0},
      {0x46F820, "MenuProperties_Delete", 2, 1},   {0x46F840, "MenuProperties_Destroy", 2, 0},
      {0x46F890, "MenuText_Construct", 2, 3},      {0x46F910, "MenuText_Delete", 2, 1},
      {0x46F930, "MenuText_Destroy", 2, 0},        {0x46F940, "MenuItem_SetPosition", 2, 2},
      {0x46F960, "MenuText_SetText", 2, 1},        {0x46FA60, "MenuText_Draw", 2, 0},
      {0x470710, "MenuAlloc_Thunk", 0, 1},         {0x470720, "MenuFree_Thunk", 0, 1},
      {0x4708D0, "MenuTextScaled_Construct", 2, 4}, {0x470910, "MenuTextScaled_Delete", 2, 1},
      {0x470930, "MenuTextScaled_Destroy", 2, 0},  {0x470940, "MenuTextScaled_Draw", 2, 0},
  });
}

// Works on one item at kItem and one style block at kProps. Item fields used by offset: 8 id, 12
// enabled, 14 highlighted, 16 value, 20 width, 24 height, 28 x, 32 y, 36 pulse, 40 pulse enabled,
// 44 alignment, 48 the 32-byte text slot, 80 the style block.
class MenuItems : public MenuArena {
 protected:
  void SetUp() override { make_properties(); }
  runtime::frontend::MenuToolkit& menus() { return kits->screens_kit.menu_toolkit; }

  // The call record is cleared after construction, so drawn() and assertions() report what the
  // test does next.
  void make_text(const std::string& text) {
    method(kTextConstruct, kItem, 7, guest_text(text), kProps);
    forget_calls();
  }
  // The one "font_draw" of the last draw.
  Words drawn() const {
    // Anything but exactly one draw gives an empty list, which can't equal the five expected
    // words, so a missing or doubled draw fails the comparison.
    const auto draws = args_of("font_draw");
    return draws.size() == 1 ? draws.front() : Words{};
  }
  std::vector<int> font_colour() const { return colour(kFontOf); }
};

TEST_F(MenuItems, TheStyleBlockAndANewTextLineStartFromTheirDefaults) {
  EXPECT_EQ(u32(kProps), 0x518E50u);
  // From offset 336: highlighted scale, normal scale, then the highlighted, normal and disabled
  // RGB. Scales are fixed point with 4096 as 1.0, so 4900 is about 1.2.
  EXPECT_EQ(a.i32s(kProps + 336, 11), (std::vector<int>{4900, 4096, 182, 132, 36, 122, 122, 122, 64, 64, 64}));
  method(kPropertiesConstruct, kProps + 0x1000);
  EXPECT_EQ(args_of("font_construct"), std::vector<Words>{{kProps + 0x1004}});

  make_text("AB");
  EXPECT_EQ(u32(kItem), 0x518E54u);
  EXPECT_EQ(method(kGetId, kItem), 7u);
  EXPECT_EQ(a.get<std::uint8_t>(kItem + 12), 1);  // enabled
  EXPECT_EQ(a.get<std::uint8_t>(kItem + 13), 1);  // constructed
  EXPECT_EQ(a.get<std::uint8_t>(kItem + 14), 0);  // highlighted
  EXPECT_EQ(a.i32(kItem + 36), 0);
  EXPECT_EQ(a.get<std::uint16_t>(kItem + 4), 0);
  EXPECT_EQ(u32(kItem + 80), kProps);
  EXPECT_EQ(item_text(kItem), "AB");
  // Measured at the large scale: wider than the same text at the normal one.
  EXPECT_EQ(font_scale(), 4900);
  // Construction leaves the font at 4900, so measuring again gives the stored width. With the
  // font's scale word at 0x30 set to 4096 the result must be smaller.
  const std::int32_t width = a.i32(kItem + 20);
  EXPECT_EQ(width, static_cast<std::int32_t>(call_member(0x44A4D0, kFontOf, kItem + 48)));
  a.put<std::int32_t>(kFontOf + 0x30, 4096);
  EXPECT_LT(static_cast<std::int32_t>(call_member(0x44A4D0, kFontOf, kItem + 48)), width);
  EXPECT_GT(a.i32(kItem + 24), 0);

  // Drawn unhighlighted: the normal scale and grey.
  method(kTextDraw, kItem);
  EXPECT_EQ(font_scale(), 4096);
  EXPECT_EQ(font_colour(), (std::vector<int>{122, 122, 122}));
  EXPECT_EQ(assertions(), Words{});
}

// A pulsed highlight is drawn at 4096 + 201 x pulse, 201 being a quarter of 4900 - 4096: pulse 2
// gives 4498. Pulses 5 and -1 assert but aren't clamped, giving 5101 and 3895. A positive counter
// drops by one per draw, even when the item is disabled or its pulse is switched off.
TEST_F(MenuItems, EachStateDrawsInItsColourScaleAndPlace) {
  struct Case {
    const char* what;
    std::uint8_t enabled, highlighted;
    std::int32_t pulse_enabled, pulse, align, width;
    std::int32_t scale;
    std::vector<int> rgb;
    std::int32_t x;  // drawn at
    Words asserted;
    std::int32_t pulse_after;
  };
  // Alignment 1 adds half the width, cut to a whole number: 100 + 101 / 2 = 150. Alignment 2
  // asserts and draws at the left edge.
  const std::vector<Case> cases = {
      {"plain", 1, 0, 0, 0, 0, 80, 4096, {122, 122, 122}, 100, {}, 0},
      {"highlighted, no pulse", 1, 1, 0, 3, 0, 80, 4900, {182, 132, 36}, 100, {}, 2},
      {"pulse 4", 1, 1, 1, 4, 0, 80, 4900, {182, 132, 36}, 100, {}, 3},
      {"pulse 2", 1, 1, 1, 2, 0, 80, 4498, {182, 132, 36}, 100, {}, 1},
      {"pulse 5 as is", 1, 1, 1, 5, 0, 80, 5101, {182, 132, 36}, 100, {kAssertPulse}, 4},
      {"pulse -1 unsigned", 1, 1, 1, -1, 0, 80, 3895, {182, 132, 36}, 100, {kAssertPulse}, -1},
      {"disabled beats highlighted", 0, 1, 1, 4, 0, 80, 4096, {64, 64, 64}, 100, {}, 3},
      {"centred", 1, 0, 0, 0, 1, 101, 4096, {122, 122, 122}, 150, {}, 0},
      {"align 2 left", 1, 0, 0, 0, 2, 101, 4096, {122, 122, 122}, 100, {kAssertAlign}, 0},
  };
  for (const Case& c : cases) {
    make_text("AB");
    method(kSetPosition, kItem, 100, 60);
    a.put<std::uint8_t>(kItem + 12, c.enabled);
    method(kSetHighlighted, kItem, 0x100u | c.highlighted);  // the low byte only
    a.put_i32s(kItem + 36, {c.pulse, c.pulse_enabled, c.align});
    // Fixed sizes replace the measured ones, so the expected position doesn't depend on the
    // glyphs.
    a.put<std::int32_t>(kItem + 20, c.width);
    a.put<std::int32_t>(kItem + 24, 21);
    method(kTextDraw, kItem);
    EXPECT_EQ(font_scale(), c.scale) << c.what;
    EXPECT_EQ(font_colour(), c.rgb) << c.what;
    EXPECT_EQ(a.i32(kFontOf + 8), 1) << c.what;  // centred vertically
    // y is the item's middle, 60 + 21 / 2 = 70, and the text is passed as the address of the
    // item's own slot.
    EXPECT_EQ(drawn(), (Words{kFontOf, static_cast<std::uint32_t>(c.x), 70, kItem + 48, 0})) << c.what;
    EXPECT_EQ(assertions(), c.asserted) << c.what;
    EXPECT_EQ(a.i32(kItem + 36), c.pulse_after) << c.what;
  }
}

// The pulse counts from 4 to 0, each draw taking 201 off the scale. The sixth draw shows that the
// counter stops at 0, since -1 would give 3895.
TEST_F(MenuItems, APulsedHighlightShrinksToTheNormalScaleOverFiveDraws) {
  make_text("AB");
  method(kSetHighlighted, kItem, 1);
  a.put_i32s(kItem + 36, {4, 1});
  std::vector<int> scales;
  for (int draw = 0; draw < 6; ++draw) {
    method(kTextDraw, kItem);
    scales.push_back(font_scale());
  }
  EXPECT_EQ(scales, (std::vector<int>{4900, 4699, 4498, 4297, 4096, 4096}));
}

TEST_F(MenuItems, ATextLongerThanItsSlotIsCutTo31CharactersAfterTheAssertion) {
  const std::string exact(31, 'A');
  make_text(exact);
  EXPECT_EQ(item_text(kItem), exact);
  EXPECT_EQ(assertions(), Words{});
  const std::int32_t width = a.i32(kItem + 20);

  // The slot holds 31 characters and the terminator, and the style block pointer follows at 80, so
  // an uncut copy would overwrite it. The cut text equals the earlier one, so an equal width shows
  // that the cut text is what gets measured.
  method(kSetText, kItem, guest_text(std::string(40, 'A') + "BC"));
  EXPECT_EQ(assertions(), Words{kAssertLongText});
  EXPECT_EQ(item_text(kItem), exact);
  EXPECT_EQ(u32(kItem + 80), kProps);  // the word after the slot is intact
  EXPECT_EQ(a.i32(kItem + 20), width);
}

TEST_F(MenuItems, ALineWithoutItsStyleBlockUsesNoFontAndDrawsNothing) {
  // The guest's first page is refused: the font of a block at 0 lies there.
  a.refuse(0, 0x1000);
  for (const bool heading : {false, true}) {
    SCOPED_TRACE(heading ? "heading" : "text line");
    forget_calls();
    // Seeded so that a zero afterwards must have been written.
    a.put<std::int32_t>(kItem + 20, 99);
    a.put<std::int32_t>(kItem + 24, 99);
    if (heading) {
      menus().text_scaled_construct(kItem, 7, guest_text("AB"), 0, 1);
    } else {
      menus().text_construct(kItem, 7, guest_text("AB"), 0);
    }
    EXPECT_EQ(item_text(kItem), "AB");
    EXPECT_EQ(a.i32(kItem + 20), 0) << "no font to measure with";
    EXPECT_EQ(a.i32(kItem + 24), 0);
    menus().text_set_text(kItem, guest_text("CD"));
    EXPECT_EQ(item_text(kItem), "CD");
    a.put<std::int32_t>(kItem + 36, 3);  // a pulse
    heading ? menus().text_scaled_draw(kItem) : menus().text_draw(kItem);
    EXPECT_TRUE(args_of("font_draw").empty());
    if (!heading) {
      EXPECT_EQ(a.i32(kItem + 36), 2) << "the pulse runs down as after a draw";
    }
  }
}

TEST_F(MenuItems, AHeadingIsNeverSelectableAndDrawsInTheHighlightColour) {
  struct Case {
    std::uint32_t tall;
    std::int32_t height;
  };
  for (const Case& c : {Case{0x101, 30}, Case{0x100, 20}}) {  // the low byte decides
    a.put<std::int32_t>(kProps + 336, 4096);                  // measured at 1.0: the extent is 20
    method(kScaledConstruct, kItem, 3, guest_text("TITLE"), kProps, c.tall);
    EXPECT_EQ(u32(kItem), 0x518ED4u);
    EXPECT_EQ(a.get<std::uint8_t>(kItem + 12), 0);
    EXPECT_EQ(a.i32(kItem + 84), 20);
    // Tall raises the item height to 30, half as much again as the text's 20, while the extent at
    // 84 stays 20.
    EXPECT_EQ(a.i32(kItem + 24), c.height);
    method(kSetPosition, kItem, 40, 100);
    a.put<std::int32_t>(kItem + 36, 3);
    forget_calls();
    method(kScaledDraw, kItem);
    EXPECT_EQ(font_colour(), (std::vector<int>{182, 132, 36}));
    // y is 100 + 20 / 2 = 110 in both cases: centring uses the extent at 84, not the item height,
    // which would put the tall heading at 115.
    EXPECT_EQ(drawn(), (Words{kFontOf, 40, 110, kItem + 48, 0}));
    EXPECT_EQ(a.i32(kItem + 36), 3);  // the pulse is not touched
  }
}

TEST_F(MenuItems, BasesStoreTheirWordsAndDeletesFreeOnlyWithBitZero) {
  method(kControlBConstruct, kItem, 9);
  EXPECT_EQ(u32(kItem), 0x518E30u);
  EXPECT_EQ(u32(kItem + 8), 9u);
  method(kSetValue, kItem, 0xABCD);
  EXPECT_EQ(u32(kItem + 16), 0xABCDu);
  method(kLogNavigate, kItem, 1);
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x534C20, 0}}));

  struct Case {
    std::uint32_t address, object, flags;
    Words freed;
  };
  // Flags 3 frees as 1 does, since bit 0 decides. The style block has to come last: each case
  // clears the record, and font_destroy is checked after the loop.
  const Case cases[] = {{kControlDelete, kItem, 0, {}},
                        {kControlDelete, kItem, 1, {kItem}},
                        {kTextDelete, kItem, 3, {kItem}},
                        {kPropertiesDelete, kProps, 1, {kProps}}};
  for (const Case& c : cases) {
    forget_calls();
    EXPECT_EQ(method(c.address, c.object, c.flags), c.object);
    EXPECT_EQ(u32(c.object), kBase);
    Words freed;
    for (const auto& args : args_of("operator_delete")) freed.push_back(args.at(0));
    EXPECT_EQ(freed, c.freed) << std::hex << c.address << " " << c.flags;
  }
  EXPECT_EQ(args_of("font_destroy"), std::vector<Words>{{kFontOf}});

  a.host.answers["operator_new"] = 0x20050000;
  EXPECT_EQ(call(kAlloc, 84), 0x20050000u);
  call(kFree, 0x20050000);
  EXPECT_EQ(args_of("operator_new").back(), Words{84});
  EXPECT_EQ(args_of("operator_delete").back(), Words{0x20050000});
}

TEST_F(MenuItems, CopyingAFontKeepsTheDestinationsVtableAndPadding) {
  constexpr std::uint32_t kCopy = 0x20040000;
  // The fill marks the bytes that the copy must leave alone: the vtable at 0 to 3, the padding at
  // 34 and 35, and byte 331, the last of the 332.
  for (std::uint32_t i = 0; i < 332; ++i) a.put<std::uint8_t>(kCopy + i, 0xEE);
  menus().copy_font_fields(kCopy, kFontOf);
  EXPECT_EQ(u32(kCopy), 0xEEEEEEEEu);
  EXPECT_EQ(a.bytes(kCopy + 34, 2), std::string(2, '\xEE'));
  EXPECT_EQ(a.bytes(kCopy + 4, 30), a.bytes(kFontOf + 4, 30));
  EXPECT_EQ(a.bytes(kCopy + 36, 295), a.bytes(kFontOf + 36, 295));
  EXPECT_EQ(a.get<std::uint8_t>(kCopy + 331), 0xEE);

  menus().copy_string(kCopy, guest_text("PRESS START"));
  EXPECT_EQ(a.memory.cstring(kCopy, 64), "PRESS START");
}

// The number after the object is the slot: 0 delete, 1 position, 2 draw, 3 highlight, 5 navigate,
// 7 mouse pick, 8 set text.
TEST_F(MenuItems, TheItemDispatcherRunsTheTextLinesOwnSlots) {
  make_text("AB");
  auto& m = menus();
  m.vcall_item("item_set_position", kItem, 1, {12, static_cast<std::uint32_t>(-4)});
  EXPECT_EQ(a.i32s(kItem + 28, 2), (std::vector<int>{12, -4}));
  m.vcall_item("item_highlight", kItem, 3, {1});
  m.vcall_item("item_draw", kItem, 2);
  EXPECT_EQ(font_colour(), (std::vector<int>{182, 132, 36}));
  m.vcall_item("item_set_text", kItem, 8, {guest_text("XYZ")});
  EXPECT_EQ(item_text(kItem), "XYZ");
  m.vcall_item("item_navigate", kItem, 5, {1});
  EXPECT_EQ(args_of("printf_log").size(), 1u);
  EXPECT_EQ(m.vcall_item("virtual_delete", kItem, 0, {1}), kItem);
  EXPECT_EQ(m.vcall_item("virtual_delete", kProps, 0, {0}), kProps);
  EXPECT_EQ(u32(kProps), kBase);
  // A forwarded call would be recorded under a name starting with vcall_, so none may appear while
  // the natives serve the slots.
  for (const auto& name : call_names()) EXPECT_EQ(name.rfind("vcall_", 0), std::string::npos) << name;

  // The mouse pick and a base item's set text are still forwarded.
  forget_calls();
  method(kControlConstruct, kItem, 1);
  m.vcall_item("item_v7", kItem, 7);
  m.vcall_item("item_set_text", kItem, 8, {1});
  // Construction records no call of its own, so the two entries are the two forwards.
  EXPECT_EQ(call_names().size(), 2u);
}

}  // namespace
}  // namespace plankrun::testing
