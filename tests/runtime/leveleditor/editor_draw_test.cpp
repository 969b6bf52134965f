// The editor's frame drawing by retail address: the panel, each overlay when
// its state asks for it, the lines of the gap lists, and the 3D view with the
// render settings in force while the park's objects are drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/leveleditor/editor_layout.h"
#include "tests/runtime/leveleditor/editor_arena.h"

namespace plankrun::testing {
namespace {

namespace L = runtime::leveleditor::layout;
using Calls = std::vector<std::vector<std::uint32_t>>;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kDraw = 0x433A40;
// Game functions the draw calls out to. The hook records each call, so the tests compare order and
// arguments without running them.
constexpr std::uint32_t kUiDraw = 0x4365E0, kCardScreen = 0x47ACE0, kParkMenuUpdate = 0x432C10, kBeginView = 0x45E8E0,
                        kRenderObjects = 0x45F530, kCursorDraw = 0x4385B0;
// Made-up method addresses planted in tables that the fixture builds, so a call through an
// object's table is recorded under one of these.
constexpr std::uint32_t kListDraw = 0x4F200C, kImageDraw = 0x4F400C, kFontDraw = 0x4F5004;
// The tests plant kDepthBias and kScale as inputs. The other three are results, read back while
// the objects are being drawn.
constexpr std::uint32_t kFlag = 0x562108, kFar = 0x563B38, kDepth = 0x5620AC, kDepthBias = 0x51890C, kScale = 0x518910;

// Arena memory is read as 32-bit words, so a float is checked by copying its bits, not by
// converting the number.
float as_float(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
std::uint32_t bits_of(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Builds an editor with the pointers a frame follows, and takes a snapshot of the render globals
// at each kRenderObjects call. A check after the frame would see only the values left by the last
// pass.
class EditorDraw : public EditorArena {
 protected:
  EditorDraw() {
    hook_calls();
    editor = block(476, 0);
    panel = block(1112, 0), cursor = block(5616, 0), generator = block(0x23A4 + 12, 0);
    put_u32(editor + L::kPanel, panel);
    put_u32(editor + L::kCursor, cursor);
    put_u32(editor + L::kGenerator, generator);
    put_u32(editor + L::kLevelSlotHead, 0x10F00000);
    // The font object lies inside the editor: its table pointer is at kEditorFont, so font calls
    // receive editor + kEditorFont as their object. kFontDraw is slot 1.
    put_u32(editor + L::kEditorFont, table({0x4F5000, kFontDraw}));
    const std::uint32_t display = block(140, 0);
    put_u32(0x560FD4, display);
    // This word comes back as the third argument of kBeginView.
    put_u32(display + 136, 0x12340000);
    // Three gap records of 44 bytes each, so gap 2 starts at offset 88.
    gaps = block(44 * 3, 0);
    put_u32(0x5614D8, gaps);
    // The render settings as the park's objects see them.
    hook_work[kRenderObjects] = [this](const Words& w) {
      // The values fill Seen by position, so their order must match the order of its members.
      seen.push_back({w.at(0), u32(L::kFaceColourOverride), a.get<std::uint16_t>(L::kRenderWordA),
                      a.get<std::uint16_t>(L::kRenderWordB), u32(kFlag), u32(kFar), u32(kDepth)});
      return 0u;
    };
  }
  // Lays the slots out as consecutive words, slot i at t + 4 * i, and returns the table's address.
  std::uint32_t table(const std::vector<std::uint32_t>& slots) {
    const std::uint32_t t = block(4 * static_cast<std::uint32_t>(slots.size()));
    for (std::size_t i = 0; i < slots.size(); ++i) put_u32(t + 4 * static_cast<std::uint32_t>(i), slots[i]);
    return t;
  }
  // Makes an object whose first word points to its table, which is what a call through the table
  // reads first.
  std::uint32_t object(const std::vector<std::uint32_t>& slots) {
    const std::uint32_t o = block(16, 0);
    put_u32(o, table(slots));
    return o;
  }
  void set(std::uint32_t offset, std::uint32_t value) { put_u32(editor + offset, value); }

  struct Seen {
    std::uint32_t list, colour, view_a, view_b, flag, far_plane, depth;
  };
  std::uint32_t editor = 0, panel = 0, cursor = 0, generator = 0, gaps = 0;
  std::vector<Seen> seen;
};

TEST_F(EditorDraw, APlainFrameIsThePanelThenTheViewTheParkTheCursorAndTheExtraList) {
  // The cursor's scale: 0.5 x element 0's world y (40), less the retail bias.
  put_u32(kScale, bits_of(0.5f));
  // Planted as the integer 40, not as float bits: 0.5 x 40 - 1.5 gives the 18.5 expected in
  // seen[0].depth.
  put_u32(cursor + 0x8C, 40);
  put_u32(kDepthBias, bits_of(1.5f));
  // A list here that is not zero asks for the second kRenderObjects pass. The generator block is
  // sized to reach this field.
  put_u32(generator + 0x23A0, 0x10E00000);
  call(kDraw, editor);
  // kCardScreen and kParkMenuUpdate are in the filter although neither is expected, so a stray
  // overlay call would fail the comparison.
  EXPECT_EQ(hooked_order({kUiDraw, kCardScreen, kParkMenuUpdate, kBeginView, kRenderObjects, kCursorDraw}),
            (std::vector<std::uint32_t>{kUiDraw, kBeginView, kRenderObjects, kCursorDraw, kRenderObjects}));
  EXPECT_EQ(hooked_words(kUiDraw), (Calls{{panel}}));
  EXPECT_EQ(hooked_words(kBeginView), (Calls{{0x55F7C8, editor + L::kViewRecord, 0x12340000}}));
  EXPECT_EQ(hooked_words(kCursorDraw), (Calls{{cursor}}));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].list, 0x10F00000u);
  EXPECT_EQ(seen[0].colour, 0x5050B4u);
  EXPECT_EQ(seen[0].view_a, 1024u);
  EXPECT_EQ(seen[0].view_b, 1024u);
  EXPECT_EQ(seen[0].flag, 1u);
  EXPECT_EQ(as_float(seen[0].far_plane), 2000.0f);
  // The extra list is drawn with another face colour and with the flag back at 0, so the settings
  // must change between the two passes.
  EXPECT_EQ(seen[1].list, 0x10E00000u);
  EXPECT_EQ(seen[1].colour, 0xFF7070u);
  EXPECT_EQ(seen[1].flag, 0u);
  // The second pass's colour stays in force after the frame.
  EXPECT_EQ(u32(L::kFaceColourOverride), 0xFF7070u);
  EXPECT_EQ(as_float(seen[0].depth), 18.5f);

  // Without an extra list only the park's objects are drawn.
  put_u32(generator + 0x23A0, 0);
  // Calls pile up across frames, so the log is emptied before the second frame is checked.
  hooked.clear();
  seen.clear();
  call(kDraw, editor);
  EXPECT_EQ(hooked_words(kRenderObjects), (Calls{{0x10F00000}}));
}

TEST_F(EditorDraw, EachOverlayIsDrawnOnlyWhenItsStateAsksForIt) {
  // Only slot 3 is filled, the one the draw is expected to call on the list and on the image.
  const std::uint32_t list = object({0, 0, 0, kListDraw});
  // The menu state's wrapper is not drawn itself; the draw follows the list pointer at offset 4.
  const std::uint32_t wrapper = block(8, 0);
  put_u32(wrapper + 4, list);
  const std::uint32_t image = object({0, 0, 0, kImageDraw});
  const std::uint32_t park_menu = block(324, 0);
  put_text(0x52A56C, "%s %d");
  // State 2 draws the card screen unless a save is requested. State 13 draws the list, and adds
  // the image only in mode 3 with an image set. State 15 draws the list and two text lines,
  // without the image even in mode 3.
  const struct {
    std::uint32_t state, save, menu, wrap, mode, img;
    std::vector<std::uint32_t> drawn;
  } cases[] = {
      {2, 0, 0, 0, 2, image, {kCardScreen}},
      {2, 1, 0, 0, 2, image, {}},
      {3, 0, park_menu, 0, 2, image, {kParkMenuUpdate}},
      {13, 0, 0, wrapper, 3, image, {kListDraw, kImageDraw}},
      {13, 0, 0, wrapper, 3, 0, {kListDraw}},  // no panel image: nothing drawn for it
      {13, 0, 0, wrapper, 2, image, {kListDraw}},
      {15, 0, 0, wrapper, 3, image, {kListDraw, kFontDraw, kFontDraw}},
      {0, 0, 0, 0, 0, image, {}},
  };
  for (const auto& c : cases) {
    hooked.clear();
    set(L::kMenuState, c.state);
    // The save request is a single byte, unlike the word fields around it.
    a.put<std::uint8_t>(editor + L::kSaveRequest, c.save);
    set(L::kParkMenu, c.menu);
    set(L::kMenuWrapper, c.wrap);
    set(L::kEditorMode, c.mode);
    set(L::kPanelImage, c.img);
    call(kDraw, editor);
    EXPECT_EQ(hooked_order({kCardScreen, kParkMenuUpdate, kListDraw, kImageDraw, kFontDraw}), c.drawn) << c.state;
    if (c.menu != 0) {
      EXPECT_EQ(hooked_words(kParkMenuUpdate), (Calls{{park_menu}}));
    }
    if (c.wrap != 0) {
      EXPECT_EQ(hooked_words(kListDraw), (Calls{{list}}));
    }
    if (c.img != 0 && !hooked_words(kImageDraw).empty()) {
      EXPECT_EQ(hooked_words(kImageDraw), (Calls{{image, 256, 48, 0}}));
    }
    // The panel comes before any overlay, whatever the state.
    EXPECT_EQ(hooked.front().address, kUiDraw);
  }
  // A wrapper whose list was not made draws nothing for it.
  put_u32(wrapper + 4, 0);
  set(L::kMenuState, 13);
  hooked.clear();
  call(kDraw, editor);
  EXPECT_TRUE(hooked_words(kListDraw).empty());
}

TEST_F(EditorDraw, TheGapListsShowTheGapsPointsAndKind) {
  set(L::kSelectedGap, 2);
  const std::uint32_t gap = gaps + 88;
  const std::uint32_t title = text("Points"), line = text("Now"), kind_format = text("Kind: %s");
  // These globals hold the addresses of the strings, not the characters.
  put_u32(0x52E8B4, title);
  put_u32(0x52E8B8, line);
  put_u32(0x52E8BC, kind_format);
  put_text(0x52A56C, "%s %d");
  // The gap stores an index into this table of words, not the points: index 3 finds 250, hence
  // "Now 250".
  put_u32(0x5286BC + 4 * 3, 250);
  put_u32(gap + 40, 3);
  const std::uint32_t font = editor + L::kEditorFont;
  set(L::kMenuState, 15);
  call(kDraw, editor);
  // The title is passed by its own address, while the second line is first formatted into the
  // buffer at 0x7FF00EA0.
  EXPECT_EQ(hooked_words(kFontDraw), (Calls{{font, 256, 38, title, 0}, {font, 256, 53, 0x7FF00EA0, 0}}));
  EXPECT_EQ(text_at(0x7FF00EA0), "Now 250");

  const std::uint32_t kinds[] = {0x80, 0x81, 0x82, 0x83};
  // Two parallel tables: the kind byte is looked up in the first, and its position picks the name
  // in the second. 0x82 is at position 2 and so shows "kind 2".
  for (std::uint32_t i = 0; i < 4; ++i) {
    put_u32(0x5286FC + 4 * i, kinds[i]);
    put_u32(0x52E8A0 + 4 * i, text("kind " + std::to_string(i)));
  }
  // Kind 0x90 is in no table entry. The draw then reports an assertion but still prints a line,
  // with the text found at this address as the name.
  put_text(0x7FF00F40, "?");
  const struct {
    std::uint8_t kind;
    std::string shown;
    std::vector<std::uint32_t> asserted;
  } cases[] = {{0x82, "Kind: kind 2", {}}, {0x80, "Kind: kind 0", {}}, {0x90, "Kind: ?", {0x52A55C}}};
  for (const auto& c : cases) {
    hooked.clear();
    forget_calls();
    a.put<std::uint8_t>(gap + 12, c.kind);
    set(L::kMenuState, 16);
    call(kDraw, editor);
    EXPECT_EQ(hooked_words(kFontDraw), (Calls{{font, 256, 75, 0x7FF00EA0, 0}})) << c.shown;
    EXPECT_EQ(text_at(0x7FF00EA0), c.shown);
    EXPECT_EQ(assertions(), c.asserted);
  }
}

// The line buffer runs from 0x7FF00EA0 to 0x7FF00EE0, 64 bytes, which leaves 63 characters and the
// terminator.
TEST_F(EditorDraw, TheGapLinesKeepToTheirSixtyFourBytes) {
  set(L::kSelectedGap, 2);
  const std::uint32_t gap = gaps + 88;
  const std::string long_label(70, 'p');
  put_u32(0x52E8B4, text("Points"));
  put_u32(0x52E8B8, text(long_label));
  put_u32(0x52E8BC, text("Kind: %s"));
  put_text(0x52A56C, "%s %d");
  put_u32(0x5286BC + 4 * 3, 250);
  put_u32(gap + 40, 3);
  put_u32(0x5286FC, 0x80);
  put_u32(0x52E8A0, text(std::string(70, 'k')));
  a.put<std::uint8_t>(gap + 12, 0x80);
  const std::uint32_t state_of[] = {15, 16};
  // "Kind: " takes 6 of the 63 characters, so 57 of the 70 letters remain.
  const std::string shown[] = {long_label.substr(0, 63), "Kind: " + std::string(57, 'k')};
  for (int i = 0; i < 2; ++i) {
    // Planted again before each state, so a line that runs over its buffer is caught in either
    // one.
    put_text(0x7FF00EE0, "next");  // the field after the line
    set(L::kMenuState, state_of[i]);
    call(kDraw, editor);
    EXPECT_EQ(text_at(0x7FF00EA0), shown[i]) << state_of[i];
    EXPECT_EQ(text_at(0x7FF00EE0), "next") << state_of[i];
  }
}

// The live host sees the drawn strings as the calls' texts.
TEST_F(EditorDraw, TheFontCallsCarryTheDrawnStrings) {
  // With no hook the calls reach the host, which keeps their text. They are therefore looked up in
  // host.seen by a name that carries kFontDraw's address.
  EditorArena::editor().engine_hook = nullptr;
  set(L::kSelectedGap, 0);
  put_u32(0x52E8B4, text("Points"));
  put_u32(0x52E8B8, text("Now"));
  put_text(0x52A56C, "%s %d");
  // Gap 0's points index is left at 0, so the first table entry supplies the 50.
  put_u32(0x5286BC, 50);
  set(L::kMenuState, 15);
  call(kDraw, editor);
  std::vector<std::string> texts;
  for (const SeenCall& c : a.host.seen) {
    if (c.name == "engine_004f5004") texts.push_back(c.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Points", "Now 50"}));
}

}  // namespace
}  // namespace plankrun::testing
