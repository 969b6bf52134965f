// The personal page through its natives at their retail addresses: the rows
// that step the record's stat set, toggle and body byte, the weight it
// shows, the confirm and back presses in both states, the typed first name
// matching a name preset, what is drawn while typing, and the blinking
// arrows beside the stat-set and toggle pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/create_skater/create_pages_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Each test starts from a page already built over a custom skater's record with known values. The
// poll handles confirm and back presses and answers 0 to stay, 1 when the page is done and 2 when
// it is backed out of; the update applies a left or right step to the record, and the draw turns
// the record into texts, pictures and arrows. While a name is being typed, presses go to the name
// entry and the draw shows nothing else.
constexpr std::uint32_t kConstruct = 0x4288A0, kDelete = 0x428C80, kPoll = 0x4293B0, kUpdate = 0x429680,
                        kDraw = 0x429910, kHighlightFirst = 0x429CD0, kIsTyping = 0x429CE0;
constexpr std::uint32_t kPage = 0x20100000;
constexpr std::uint32_t kPresets = 0x526B80, kPresetsOn = 0x56A904, kFrameCounter = 0x56E320;
constexpr std::uint32_t kEntryName = 176, kEntryCursor = 208;  // of the name entry
constexpr std::uint32_t kColumn1 = 116;                        // a row's second column text

class PersonalPage : public CreatePagesArena {
 protected:
  PersonalPage() {
    for (const std::uint32_t name : {0x526ACCu, 0x527960u, 0x527950u, 0x525908u, 0x5258F8u, 0x5279ECu, 0x5279E0u,
                                     0x5279D4u, 0x5279C8u, 0x5279BCu}) {
      a.put_text(name, "NAME");
    }
    for (std::uint32_t i = 0; i < 6; ++i) text_word(0x52E6B8 + 4 * i, "ROW " + std::to_string(i));
    text_word(0x52E710, "NAME?");
    text_word(0x52E714, "NICK?");
    text_word(0x52E70C, "LBS");
    a.put_text(0x5279F8, "GO %s NOW");
    // The record must be chosen and filled before the constructor runs, since the number row takes
    // its starting value, 18, from it.
    choose(kCustom);
    a.put_text(kCustomRecord, "SKATER");
    a.put_text(kCustomRecord + 16, "NICK");
    a.put<std::int8_t>(kCustomRecord + 32, 18);
    a.put<std::uint8_t>(kCustomRecord + 35, 100);
    // Offset 36 is the stat set and 37 the toggle; 32 holds the number and 35 the body byte.
    a.put<std::int8_t>(kCustomRecord + 36, 1);
    a.put<std::int8_t>(kCustomRecord + 37, 0);
    // One name preset and the table's end.
    a.put_text(kPresets + 48, "mira");
    a.put_text(kPresets + 64, "STAR");
    a.put<std::int8_t>(kPresets + 80, 33);
    // An empty name in the next 128-byte row ends the table, so a search has a place to stop.
    a.put<std::uint8_t>(kPresets + 128 + 48, 0);
    method(kConstruct, kPage, 0, 0);
    forget();
  }
  std::uint32_t list() const { return u32(kPage + 508); }
  std::uint32_t item(std::uint32_t k) const { return u32(kPage + 512 + 4 * k); }
  std::uint32_t entry() const { return u32(kPage + 912); }
  void highlight(std::int32_t id) {
    kits->screens_kit.menu_toolkit.list_highlight(list(), static_cast<std::uint32_t>(id));
  }
  // Signed, because the closing entry has the id -1.
  std::int32_t highlighted() { return static_cast<std::int32_t>(kits->screens_kit.menu_toolkit.list_highlighted_id(list())); }
  std::uint32_t poll() { return method(kPoll, kPage); }
  // The name entry given a typed name, with its end key current.
  void type(const std::string& name) {
    // Fills the entry's buffer directly instead of picking letters. The cursor is set to the
    // length, 4 for MIRA, so that the next confirm finishes the name.
    a.put_text(entry() + kEntryName, name);
    put_u32(entry() + kEntryCursor, static_cast<std::uint32_t>(name.size()));
  }
  std::string column(std::uint32_t k) const { return a.memory.cstring(item(k) + kColumn1, 32); }
  // Tells the arrows from other sprites by their x: 162 is left of the picture and 242 right of
  // it.
  std::vector<Words> arrows() const {
    std::vector<Words> out;
    for (const Words& args : args_of("sprite_draw")) {
      if (args.at(1) == 162 || args.at(1) == 242) out.push_back(args);
    }
    return out;
  }
};

TEST_F(PersonalPage, TheListHoldsTheRowsInSlotOrderAndTheClosingTextFromItsPattern) {
  // Ids and slots part ways after slot 3: the spacers in slots 4 and 6 carry -2, so id 4 sits in
  // slot 5 and id 5 in slot 7. Slot 8 stays empty and the closing entry is in slot 9.
  const std::int32_t ids[] = {0, 1, 2, 3, -2, 4, -2, 5};
  for (std::uint32_t k = 0; k < 8; ++k) {
    ASSERT_NE(item(k), 0u) << k;
    EXPECT_EQ(a.i32(item(k) + 8), ids[k]) << k;
  }
  EXPECT_EQ(a.get<std::uint8_t>(item(4) + 12), 0) << "a spacer cannot be highlighted";
  EXPECT_EQ(item(8), 0u);
  ASSERT_NE(item(9), 0u);
  EXPECT_EQ(a.i32(item(9) + 8), -1);
  EXPECT_EQ(a.memory.cstring(item(9) + 48, 32), "GO DONE NOW");
  EXPECT_EQ(a.i32(item(2) + 256), 18) << "the number row shows the record's number";
}

TEST_F(PersonalPage, TheRowsStepTheRecordWrappingAndClampingTheBody) {
  struct Case {
    std::int32_t id;
    std::uint32_t direction, field;
    int before, after;
  };
  // Direction 0 steps down and 1 steps up. The stat set wraps over 0..2 and the toggle over 0..1.
  // The body moves by 5 and is then clamped to 70..145, so 60 going up becomes 65 and ends at 70,
  // while 200 going down becomes 195 and ends at 145.
  const Case cases[] = {
      {3, 0, 36, 0, 2},     {3, 1, 36, 2, 0},     {3, 1, 36, 1, 2},     {4, 0, 37, 0, 1},
      {4, 1, 37, 1, 0},     {4, 1, 37, 0, 1},     {5, 0, 35, 100, 95},  {5, 0, 35, 70, 70},
      {5, 1, 35, 145, 145}, {5, 1, 35, 60, 70},   {5, 0, 35, 200, 145},
  };
  for (const Case& c : cases) {
    highlight(c.id);
    a.put<std::uint8_t>(kCustomRecord + c.field, static_cast<std::uint8_t>(c.before));
    direction(c.direction);
    forget();
    method(kUpdate, kPage);
    EXPECT_EQ(a.get<std::uint8_t>(kCustomRecord + c.field), c.after)
        << "id " << c.id << " from " << c.before << " direction " << c.direction;
    // The step sound plays even when the clamp leaves the value as it was, as with 70 going down.
    EXPECT_EQ(sounds(), Words{144});
  }
  // The number row steps itself; its value reaches the record with the
  // next frame's update.
  highlight(2);
  // The first update copies the row's old 18 to the record before the row steps to 19; the second,
  // with no direction held, copies the 19.
  direction(1);
  method(kUpdate, kPage);
  EXPECT_EQ(a.get<std::int8_t>(kCustomRecord + 32), 18);
  direction(0xFFFFFFFF);
  method(kUpdate, kPage);
  EXPECT_EQ(a.get<std::int8_t>(kCustomRecord + 32), 19);
  EXPECT_EQ(a.get<std::uint8_t>(kCustomRecord + 36), 2) << "the other rows stay";
}

TEST_F(PersonalPage, TheWeightColumnShowsTheBodyByteAsAWeight) {
  struct Case {
    std::uint8_t body;
    std::uint32_t half;
    const char* shown;
  };
  // The shown weights fit 180 times the square of body / 100, cut to a whole number: 70 gives
  // 88.2, shown as 88, and 145 gives 378.45, shown as 378. A 1 in the record's word at 84 halves
  // the result, 180 to 90.
  const Case cases[] = {{100, 0, "180 LBS"}, {100, 1, "90 LBS"}, {70, 0, "88 LBS"}, {145, 0, "378 LBS"}};
  for (const Case& c : cases) {
    a.put<std::uint8_t>(kCustomRecord + 35, c.body);
    put_u32(kCustomRecord + 84, c.half);
    method(kDraw, kPage, 0, 0);
    // Slot 7 is the weight row, id 5. Its text is refreshed by the draw, so it is read after one.
    EXPECT_EQ(column(7), c.shown);
  }
  EXPECT_EQ(column(0), "SKATER");
  EXPECT_EQ(column(1), "NICK");
}

TEST_F(PersonalPage, AConfirmMovesOnOpensTheNameEntryOrLeaves) {
  highlight(2);
  press_confirm();
  EXPECT_EQ(poll(), 0u);
  EXPECT_EQ(highlighted(), 3) << "a confirm on a value row moves to the next row";
  // The poll consumes the confirm; left set, it would act again on the next frame.
  EXPECT_EQ(confirm_byte(), 0);

  highlight(1);
  press_confirm();
  EXPECT_EQ(poll(), 0u);
  EXPECT_EQ(method(kIsTyping, kPage), 1u);
  EXPECT_EQ(a.memory.cstring(entry() + kEntryName, 32), "NICK");
  // While typing, the back press closes the entry and not the page, so the poll answers 0 and the
  // record keeps its nickname.
  press_back();
  EXPECT_EQ(poll(), 0u) << "cancelled: back to browsing";
  EXPECT_EQ(method(kIsTyping, kPage), 0u);
  EXPECT_EQ(a.memory.cstring(kCustomRecord + 16, 16), "NICK");

  highlight(-1);
  press_confirm();
  EXPECT_EQ(poll(), 1u);
  press_back();
  EXPECT_EQ(poll(), 2u);
  // In order: the confirm on the number row, the confirm that opens the entry, the entry's own
  // back sound, the confirm on the closing entry and the page's back sound.
  EXPECT_EQ(sounds(), (Words{145, 145, 176, 145, 147})) << "the entry sounds its own back press";
}

TEST_F(PersonalPage, AFinishedFirstNameMatchingAPresetTakesItsNumberWhilePresetsAreOn) {
  for (const std::uint32_t on : {1u, 0u}) {
    put_u32(kPresetsOn, on);
    a.put<std::int8_t>(kCustomRecord + 32, 18);
    // The update copies the row's value into the record, so the row must be reset as well;
    // otherwise the 33 left by the first pass would overwrite the 18.
    kits->screens_kit.skater_windows.helpers->number_set_value(item(2), 18);
    highlight(0);
    press_confirm();
    poll();
    // The preset is stored as "mira", so the match has to ignore case.
    type("MIRA");
    press_confirm();
    EXPECT_EQ(poll(), 0u);
    EXPECT_EQ(a.memory.cstring(kCustomRecord, 16), "MIRA");
    EXPECT_EQ(method(kIsTyping, kPage), 0u);
    EXPECT_EQ(a.get<std::uint8_t>(kPage + 172), on) << "the preset flag for the editor";
    // The preset's number is looked for in the record after an update, not straight after the
    // poll.
    method(kUpdate, kPage);
    EXPECT_EQ(a.get<std::int8_t>(kCustomRecord + 32), on != 0 ? 33 : 18);
    poll();
    EXPECT_EQ(a.get<std::uint8_t>(kPage + 172), 0) << "cleared by the next poll";
  }
}

TEST_F(PersonalPage, WhileTypingOnlyTheNameEntryIsDrawn) {
  highlight(0);
  press_confirm();
  poll();
  const std::uint32_t picture = u32(kPage + 920);
  // A marker the draw would not write itself: it sets this word to 0 for a shown picture and 1 for
  // a hidden one.
  put_u32(picture + 20, 7);
  forget();
  method(kDraw, kPage, 0, 0);
  EXPECT_TRUE(args_of("frame_box").empty());
  EXPECT_TRUE(arrows().empty());
  EXPECT_EQ(u32(picture + 20), 7u) << "the pictures are left alone";
  EXPECT_FALSE(args_of("font_draw").empty()) << "the entry itself draws";

  press_back();
  poll();
  forget();
  method(kDraw, kPage, 0, 0);
  EXPECT_EQ(u32(picture + 20), 0u) << "stat set 1's picture";
  EXPECT_EQ(u32(u32(kPage + 924) + 20), 1u);
  EXPECT_EQ(u32(u32(kPage + 932) + 20), 0u) << "toggle 0's picture";
  std::vector<Words> separators;
  for (const Words& args : args_of("frame_box")) {
    if (args.at(2) == 224 && args.at(3) == 1) separators.push_back(args);
  }
  // Nine items exist, slots 0 to 7 and slot 9. Spacers and the closing entry get a separator too;
  // the picture rows, ids 3 and 4, do not, which leaves 7.
  ASSERT_EQ(separators.size(), 7u) << "a separator under each item but the picture rows";
  const std::uint32_t row = item(0);
  // The line lies 2 below the item's bottom edge, its y plus its height.
  EXPECT_EQ(separators[0], (Words{u32(row + 28), u32(row + 32) + u32(row + 24) + 2, 224, 1, 64, 64, 128}));
}

TEST_F(PersonalPage, TheArrowsBlinkBesideTheHighlightedPictureRow) {
  const std::uint32_t a_sprite = u32(kPage + 904), b_sprite = u32(kPage + 908);
  struct Case {
    std::int32_t id;
    std::uint32_t frame;
    std::vector<Words> drawn;
  };
  // The cases fit a cycle of 60 frames with the arrows on in its second half: 31 and 119 (59 in
  // its cycle) draw them, 30 and 60 (0 in its cycle) do not. Frame 45 would be on, but id 2 has no
  // picture.
  const Case cases[] = {
      {3, 31, {{a_sprite, 162, 100, 0}, {b_sprite, 242, 100, 0}}},
      {4, 119, {{a_sprite, 162, 128, 0}, {b_sprite, 242, 128, 0}}},
      {3, 30, {}},
      {4, 60, {}},
      {2, 45, {}},
  };
  for (const Case& c : cases) {
    highlight(c.id);
    put_u32(kFrameCounter, c.frame);
    forget();
    method(kDraw, kPage, 0, 0);
    EXPECT_EQ(arrows(), c.drawn) << "id " << c.id << " frame " << c.frame;
  }
}

TEST_F(PersonalPage, APageWithoutItsBlocksWritesNothingNearZero) {
  for (const std::uint32_t refused : {848u, 380u, 884u}) {
    // Replaces the whole list, so each pass fails one allocation size while the others succeed.
    refused_ = {refused};
    guard_low();
    method(kConstruct, kPage, 0, 0);
    direction(1);
    method(kUpdate, kPage);
    method(kDraw, kPage, 0, 0);
    press_back();
    EXPECT_EQ(poll(), 2u) << "refused " << refused;
    if (refused == 380) {
      EXPECT_EQ(item(0) | item(9), 0u) << "no items without their properties";
    }
    EXPECT_TRUE(low_untouched()) << "refused " << refused;
  }
}

TEST_F(PersonalPage, HighlightFirstAndDeleteReachTheListAndEveryPart) {
  highlight(-1);
  method(kHighlightFirst, kPage);
  EXPECT_EQ(highlighted(), 0);
  forget();
  // With argument 1 the delete also frees the page, after its parts, and answers its address.
  EXPECT_EQ(method(kDelete, kPage, 1), kPage);
  EXPECT_EQ(args_of("operator_delete").back(), Words{kPage});
  EXPECT_EQ(u32(kPage), 0x5184B4u);
}

}  // namespace
}  // namespace plankrun::testing
