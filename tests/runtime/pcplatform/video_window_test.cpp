/*
 * Exercises the video options window: changing a row's value, building the display mode names,
 * reading the pad's choice, stepping and drawing. The fixture lays out a window, four option
 * records, their text elements and a set of enumerated modes in guest memory; the tests then check
 * those words and the order of host calls. The renderer row governs the mode row, because a new
 * renderer rebuilds the mode list and the chosen mode must then be found again by name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/pcplatform/system_fixture.h"
#include "tests/support/expect_call_audit_mismatch.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kWindow = 0x580000;
// The option records lie 12 bytes apart in row order, with the value at +0 and the name list
// pointer at +8. Row 3 is thus 0x56E7C0 + 36 = 0x56E7E4.
constexpr std::uint32_t kRenderer = 0x56E7C0, kModeIndex = 0x56E7CC, kBrightness = 0x56E7D8, kTextures = 0x56E7E4;
constexpr std::uint32_t kModeList = 0x56E788;
constexpr std::uint32_t kLeft = 0x56B079, kRight = 0x56B089, kCross = 0x56B029, kTriangle = 0x56AFF9,
                        kStart = 0x56B0D9;
constexpr std::uint32_t kTextElement = 0x590000, kTextTable = 0x591000, kSetText = 0x4C0010;
constexpr std::uint32_t kMenuList = 0x592000, kMenuTable = 0x593000;

// A window whose four rows have text elements sharing one class, the name
// lists of the switches, and an enumerated set of display modes.
struct VideoWindow : SystemFixture {
  VideoWindow() {
    a.put_text(0x525764, "%d");
    put_word(kWindow + 0x3B0, 0x5A0000);  // font
    // The text setter is reached through slot 9 of the class table, so its calls are logged under
    // the address stored here.
    put_word(kTextTable + 4 * 9, kSetText);
    for (std::uint32_t row = 0; row < 4; ++row) {
      put_word(kTextElement + 0x20 * row, kTextTable);
      put_word(kWindow + 0x38C + 4 * row, kTextElement + 0x20 * row);
    }
    names(0x5B0000, {"Hardware", "Software"});
    put_word(kRenderer + 8, 0x5B0000);
    names(0x5B1000, {"Off", "On", "Best"});
    put_word(kTextures + 8, 0x5B1000);
    put_word(kModeIndex + 8, kModeList);

    put_named(0x548588, 0x700100, "1280x1024");
    put_named(0x54858C, 0x700110, "1024x768");
    put_named(0x548590, 0x700120, "800x600");
    put_named(0x548594, 0x700130, "640x480");
    put_named(0x548598, 0x700140, "512x384");
    // The capital X matters: this name belongs to the second renderer's list and must match
    // "800x600" regardless of case.
    put_named(0x54859C, 0x700150, "800X600");
    // Only these three sizes are enumerated, so 1280x1024 and 1024x768 have names but must not be
    // listed. Each 124-byte record keeps height at +8 and width at +12.
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{512, 384}, {640, 480}, {800, 600}};
    put_word(0x29D8478, 3);
    for (std::uint32_t i = 0; i < 3; ++i) {
      put_word(0x29D847C + 124 * i + 8, sizes[i].second);
      put_word(0x29D847C + 124 * i + 12, sizes[i].first);
    }
    // 8388608 bytes is ample: 800x600 needs 2880000 even at six bytes a pixel, so memory rules out
    // none of the modes.
    put_word(0x29DA380, 8 << 20);

    put_word(kMenuList, kMenuTable);
    // Every slot gets its own address, 0x4C1000 + 0x10 * slot, so a logged call tells which slot
    // was used; slot 3 is 0x4C1030.
    for (std::uint32_t slot = 0; slot < 8; ++slot) put_word(kMenuTable + 4 * slot, 0x4C1000 + 0x10 * slot);
  }
  // A zero-terminated list of name texts at `list`.
  void names(std::uint32_t list, std::initializer_list<const char*> texts) {
    // Texts start 0x100 bytes after the pointers and take 0x20 bytes each. That leaves room for 63
    // names plus the closing zero, with at most 31 characters in a name.
    std::uint32_t where = list + 0x100;
    for (const char* name : texts) {
      a.put_text(where, name);
      put_word(list, where);
      list += 4;
      where += 0x20;
    }
    put_word(list, 0);
  }
  std::vector<std::string> mode_list() const {
    std::vector<std::string> found;
    // The walk ends only at a zero word, so this also checks that the built list is terminated.
    for (std::uint32_t slot = kModeList; word(slot) != 0; slot += 4) found.push_back(text(word(slot)));
    return found;
  }
  std::vector<SeenCall> texts_set() const { return calls("vcall_004c0010"); }
};

TEST_F(VideoWindow, OptionValuesStayInTheirRowsRange) {
  struct Case {
    std::int32_t row, start, step;
    std::uint32_t value;
    std::int32_t after;
    const char* shown;
  };
  // The value 0xFFFF means that none is given and the step applies to the current one. Other
  // values are clamped as signed numbers: 40 becomes 15 for brightness, and 0xFFFFFFFD is -3 and
  // becomes 0.
  const Case cases[] = {
      {2, 15, 1, 0xFFFF, 15, "15"},   {2, -15, -1, 0xFFFF, -15, "-15"}, {2, 3, 0, 0xFFFF, 3, "3"},
      {2, 3, 0, 40, 15, "15"},        {3, 0, 0, 7, 2, "Best"},          {3, 1, 0, 0xFFFFFFFD, 0, "Off"},
      {3, 2, 1, 0xFFFF, 2, "Best"},   {0, 1, -1, 0xFFFF, 0, "Hardware"}, {3, 0, 1, 0, 1, "On"},
  };
  for (const Case& c : cases) {
    a.host.seen.clear();
    const std::uint32_t at = 0x56E7C0 + 12 * static_cast<std::uint32_t>(c.row);
    put_word(at, static_cast<std::uint32_t>(c.start));
    sys.video_set_option(kWindow, c.row, c.step, c.value);
    EXPECT_EQ(a.i32(at), c.after) << c.row << " " << c.start << " " << c.step;
    ASSERT_EQ(texts_set().size(), 1u);
    const SeenCall set = texts_set()[0];
    EXPECT_EQ(set.text, c.shown);
    EXPECT_EQ(set.args.at(0), kTextElement + 0x20 * static_cast<std::uint32_t>(c.row));
    EXPECT_EQ(text(set.args.at(1)), c.shown);
    EXPECT_EQ((Words{set.args.at(2), set.args.at(3), set.args.at(4)}), (Words{1, 0x104, 0x5A0000}));
  }
  // The last brightness case left this number here; the later rows show names and do not write to
  // the buffer.
  EXPECT_EQ(text(0x56E780), "15");

  // An empty list gives 0; a row without a text element shows nothing.
  put_word(0x5B1000, 0);
  // This removes row 3's text element. Its value was 1 after the last case, so the 0 below comes
  // from the empty list, not from the step.
  put_word(kWindow + 0x38C + 12, 0);
  a.host.seen.clear();
  sys.video_set_option(kWindow, 3, 1, 0xFFFF);
  EXPECT_EQ(word(kTextures), 0u);
  EXPECT_TRUE(a.host.seen.empty());
}

TEST_F(VideoWindow, TheChoiceComesFromCrossStartOrTriangle) {
  constexpr std::uint32_t kChoice = 0x5C0000;
  struct Case {
    std::uint32_t cross, start, triangle;
    std::uint32_t result, choice, sound;
  };
  // Triangle wins over cross in the first case. Cancelling stores -1 with sound 0x92, accepting
  // stores 1 with 0x91, and with no button the choice word keeps its 0x77.
  const Case cases[] = {{1, 0, 1, 1, 0xFFFFFFFF, 0x92}, {0, 1, 0, 1, 1, 0x91}, {1, 0, 0, 1, 1, 0x91},
                        {0, 0, 1, 1, 0xFFFFFFFF, 0x92}, {0, 0, 0, 0, 0x77, 0}};
  for (const Case& c : cases) {
    a.host.seen.clear();
    a.put<std::uint8_t>(kCross, static_cast<std::uint8_t>(c.cross));
    a.put<std::uint8_t>(kStart, static_cast<std::uint8_t>(c.start));
    a.put<std::uint8_t>(kTriangle, static_cast<std::uint8_t>(c.triangle));
    a.put<std::uint8_t>(kWindow + 0xE4, 0);
    put_word(kChoice, 0x77);
    EXPECT_EQ(sys.video_pad_choice(kWindow, kChoice), c.result);
    EXPECT_EQ(word(kChoice), c.choice);
    if (c.result == 0) {
      EXPECT_TRUE(a.host.seen.empty());
      EXPECT_EQ(byte(kWindow + 0xE4), 0);
    } else {
      EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"sfx", {c.sound, 0x2000, 0}, ""}}));
      EXPECT_EQ(byte(kWindow + 0xE4), 1);
      EXPECT_EQ(byte(kCross), c.cross);  // accept and cancel are only read
    }
  }
}

TEST_F(VideoWindow, ARendererChangeKeepsTheModeByName) {
  // Renderer 0 lists 640x480 and 800x600; 800x600 is chosen.
  sys.video_build_mode_names(kWindow, 1);
  EXPECT_EQ(mode_list(), (std::vector<std::string>{"640x480", "800x600"}));
  // Entry 1 is "800x600". The rebuild below has to move the index to 0, where that name stands in
  // the other list.
  put_word(kModeIndex, 1);

  // Renderer 1 lists its first name and 512x384; its first name matches in another case.
  put_word(kRenderer, 1);
  sys.video_build_mode_names(kWindow, 0);
  EXPECT_EQ(mode_list(), (std::vector<std::string>{"800X600", "512x384"}));
  EXPECT_EQ(word(kModeIndex), 0u);
  // This is the text element of row 3, textures: its byte at +0xC is 1 under renderer 1 and
  // returns to 0 under renderer 0.
  EXPECT_EQ(byte(kTextElement + 0x60 + 0xC), 1);

  // Back to renderer 0 from 512x384: no match selects entry 0.
  put_word(kModeIndex, 1);
  put_word(kRenderer, 0);
  sys.video_build_mode_names(kWindow, 0);
  EXPECT_EQ(word(kModeIndex), 0u);
  EXPECT_EQ(byte(kTextElement + 0x60 + 0xC), 0);
}

TEST_F(VideoWindow, StepsRebuildTheModesOnlyForTheRendererRow) {
  sys.video_build_mode_names(kWindow, 1);
  // The host's answer picks the highlighted row and the trigger byte plays the key press. A step
  // must consume the press by clearing the byte, or the next step would act on it again.
  const auto step_row = [&](std::uint32_t row, std::uint32_t trigger) {
    a.host.seen.clear();
    a.host.answers["engine_00470ab0"] = row;
    a.put<std::uint8_t>(trigger, 1);
    sys.video_step(kWindow);
    EXPECT_EQ(byte(trigger), 0);
  };
  step_row(1, kLeft);  // mode 0 stays 0: nothing changes
  // Even at the end of the range the row's text is set again, and the window update comes last.
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_00470ab0", "vcall_004c0010", "engine_004ac730"}));
  step_row(1, kRight);
  EXPECT_EQ(word(kModeIndex), 1u);
  EXPECT_TRUE(calls("engine_004f7a70").empty());
  EXPECT_EQ(calls("vcall_004c0010").size(), 1u);

  step_row(0, kRight);  // the renderer changes: the mode names follow
  EXPECT_EQ(word(kRenderer), 1u);
  EXPECT_EQ(mode_list(), (std::vector<std::string>{"800X600", "512x384"}));
  EXPECT_EQ(word(kModeIndex), 0u);  // 800x600 kept by name
  EXPECT_EQ(calls("engine_004ac730").at(0).args, (Words{kWindow}));

  step_row(2, kLeft);
  EXPECT_EQ(a.i32(kBrightness), -1);
  EXPECT_EQ(calls("engine_004ce260").size(), 1u);

  a.host.seen.clear();
  // The earlier steps cleared their triggers, so the row is still asked for but no text is set.
  sys.video_step(kWindow);  // no trigger: only the window update
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_00470ab0", "engine_004ac730"}));
}

TEST_F(VideoWindow, DrawingRunsTheMenuListThenTheWindowAndItsBackground) {
  put_word(kWindow + 0x388, kMenuList);
  put_word(kWindow + 0x238, 0x5D0000);
  put_word(0x560FD4, 0x5E0000);
  // The background's second argument is found in two hops: the word at 0x560FD4 gives a record,
  // and that record's word at +0x88 gives 0x5E1234.
  put_word(0x5E0000 + 0x88, 0x5E1234);
  // The draw must pass this answer on as the argument of the slot 5 call.
  a.host.answers["engine_0046f550"] = 0x30;
  {
    // The inner block ends this object's life right after the draw, so the mismatch is expected
    // for that call alone.
    ExpectCallAuditMismatch made_up_slot("0x004c1050");  // the menu list's slot 5 is the fixture's own address
    sys.video_draw(kWindow);
  }
  // The menu list's slots run in the order 3, 5, 4, with the 0x30 query before slot 5; the window
  // and then the background follow.
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"vcall_004c1030", {kMenuList}, ""},
                                                {"engine_0046f550", {0, 0, 6}, ""},
                                                {"engine_004c1050", {kMenuList, 0x30}, ""},
                                                {"vcall_004c1040", {kMenuList}, ""},
                                                {"engine_004ac770", {kWindow, 0, 0}, ""},
                                                {"engine_004d7990", {0x5D0000, 0x5E1234, 0, 0}, ""}}));
}

}  // namespace
}  // namespace plankrun::testing
