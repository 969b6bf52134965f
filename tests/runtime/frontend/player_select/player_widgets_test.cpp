// The player select screen's widgets through their natives at their retail
// addresses: the biography's lines, scrolling, thumb, clip order and mouse
// strip; the page dots' rows; the player header's caption; the player
// menu's entries and its frame of input; the load window's card loads and
// the live career image it keeps.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/player_select/player_select_arena.h"

namespace plankrun::testing {
namespace {

// Builds guest records in an emulated memory arena, calls the widgets' entry points by address,
// and checks both the words left in those records and the host calls recorded on the way.
// PlayerWidgets lays out guest strings; the two fixtures derived from it construct a biography
// window and a load window before their tests begin. A test first sets game state at fixed
// addresses, then calls update, draw or step, often after forget_calls so that construction does
// not count. The widget records here share some offsets: a nonzero word at +20 hides, and +32 and
// +36 hold the drawn position.
constexpr std::uint32_t kBioConstruct = 0x4A3830, kBioUpdate = 0x4A3BD0, kBioDraw = 0x4A3AF0, kBioHook = 0x4DCF00,
                        kBioDelete = 0x4A3A40;
constexpr std::uint32_t kDotsConstruct = 0x4A5450, kDotsDraw = 0x4A55C0;
constexpr std::uint32_t kHeaderConstruct = 0x4A56B0, kHeaderUpdate = 0x4A57E0;
constexpr std::uint32_t kMenuConstruct = 0x4A5890, kMenuDraw = 0x4A5D80;
constexpr std::uint32_t kLoadConstruct = 0x4A6F50, kLoadEnter = 0x4A7480, kLoadStep = 0x4A7590,
                        kLoadUpdate = 0x4A77E0, kLoadDelete = 0x4A7460;
constexpr std::uint32_t kStrings = 0x20080000;

class PlayerWidgets : public PlayerSelectArena {
 protected:
  // The full-screen clips expected below are 512 by 240; this word holds the same 240 and is set
  // before any widget is constructed.
  PlayerWidgets() { put_u32(0x527D54, 240); }
  // A guest string table of the texts (a null pointer after the last).
  std::uint32_t table(const std::vector<std::string>& texts) {
    const std::uint32_t at = strings_;
    // The pointer array comes first and the texts start 0x40 bytes behind it: two texts need 12
    // bytes of pointers, so the first text lies at +76.
    strings_ += 4 * static_cast<std::uint32_t>(texts.size() + 1) + 0x40;
    std::uint32_t text_at = strings_;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      a.memory.write(text_at, texts[i].c_str(), texts[i].size() + 1);
      put_u32(at + 4 * static_cast<std::uint32_t>(i), text_at);
      text_at += static_cast<std::uint32_t>(texts[i].size() + 1);
    }
    put_u32(at + 4 * static_cast<std::uint32_t>(texts.size()), 0);
    // Adding 16 before masking passes the last terminator and lands on a 16-byte boundary: a
    // cursor ending in 0x4E moves to 0x50, one ending in 0x50 moves to 0x60. The next table
    // therefore starts aligned and never overlaps this one.
    strings_ = (text_at + 16) & ~15u;
    return at;
  }
  std::uint32_t string(const std::string& text) {
    const std::uint32_t at = strings_;
    a.memory.write(at, text.c_str(), text.size() + 1);
    // The size leaves out the terminator, but the added 16 covers it: a text of 15 characters
    // advances by 16 bytes, one of 16 characters by 32.
    strings_ = (at + static_cast<std::uint32_t>(text.size()) + 16) & ~15u;
    return at;
  }
  std::vector<Words> fill_rects() const { return args_of("fill_rect"); }

  // Next free guest address for strings and tables. It moves forward and nothing is given back;
  // gtest builds a new fixture for each test, so it starts again at kStrings.
  std::uint32_t strings_ = kStrings;
};

// ---- The biography.
class BioWindow : public PlayerWidgets {
 protected:
  // The record is allocated by the member initialiser because the construction call needs its
  // address. The calls made by construction are then dropped, so a test's assertions see the
  // behaviour after it.
  BioWindow() : bio(block(580)) {
    call_member(kBioConstruct, bio, 65, 127, -512, 127);
    forget_calls();
  }
  // Character records are 368 bytes apart, and the word written here points to the biography's
  // table. The update reads it when the character changes, so a test must set it before calling
  // update.
  void lines_of(std::int32_t character, std::vector<std::string> lines) {
    put_u32(0x53A50C + 368 * static_cast<std::uint32_t>(character), table(lines));
  }
  // The sixteen line pointers fill +176 to +239, directly before the line count at +240, so an
  // index of 16 would read the count as a pointer.
  std::uint32_t line(std::uint32_t i) const { return u32(bio + 176 + 4 * i); }
  std::uint32_t thumb() const { return u32(bio + 40); }
  // Reads as many lines as the record counts, not as many as the test supplied. Empty texts thus
  // show up as gaps between the y values and not as entries.
  std::vector<int> line_y() const {
    std::vector<int> out;
    for (std::int32_t i = 0; i < a.i32(bio + 240); ++i) out.push_back(a.i32(line(static_cast<std::uint32_t>(i)) + 12));
    return out;
  }
  void update() { call_member(kBioUpdate, bio); }
  std::uint32_t bio;
};

// An empty text uses up its ten pixels without getting an element, which is why "d" sits at 50 and
// not at 40. The range is ten pixels a text less 67: four texts give -27, six give -7 and seven
// give 3. The negative ranges hide the thumb, and 3 shows it.
TEST_F(BioWindow, LinesSitTenApartAndTheRangeDecidesTheThumb) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<int> y;
    std::int32_t range;
    std::uint32_t thumb_hidden;
  };
  for (const Case& c : {Case{{"a", "b", "", "d"}, {20, 30, 50}, -27, 1}, Case{{"1", "2", "3", "4", "5", "6"}, {20, 30, 40, 50, 60, 70}, -7, 1},
                        Case{{"1", "2", "3", "4", "5", "6", "7"}, {20, 30, 40, 50, 60, 70, 80}, 3, 0}}) {
    // The case sizes 4, 6 and 7 double as character numbers. They must differ, because the lines
    // are rebuilt when the character changes; +576 remembers which character they were built for.
    const std::int32_t character = static_cast<std::int32_t>(c.lines.size());
    slot(0, character);
    lines_of(character, c.lines);
    update();
    EXPECT_EQ(line_y(), c.y) << c.lines.size();
    EXPECT_EQ(a.i32(bio + 172), c.range) << c.lines.size();
    EXPECT_EQ(u32(thumb() + 20), c.thumb_hidden) << c.lines.size();
    EXPECT_EQ(a.i32(bio + 576), character);
    EXPECT_EQ(a.i32(thumb() + 12), 16) << "the first line at rest";
  }
}

TEST_F(BioWindow, ScrollingStopsAtItsLimitsAndMovesTheThumb) {
  slot(0, 1);
  lines_of(1, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});  // range 33
  update();
  // Down held: the text moves up a pixel a frame until the last line is at 72.
  hold(0, 11);
  // The last line starts at 20 + 9 * 10 = 110 and needs 38 frames to reach 72. The other 22 frames
  // check that it stops there, with the first line at 20 - 38 = -18.
  for (int i = 0; i < 60; ++i) update();
  EXPECT_EQ(a.i32(line(9) + 12), 72);
  EXPECT_EQ(a.i32(line(0) + 12), -18);
  // The thumb travels 49 pixels while the text travels 38, so the far end is 16 + 49 = 65.
  EXPECT_EQ(a.i32(thumb() + 12), 16 + (38 * 49) / 38);
  // Both held: up wins (the down record is tested first).
  hold(0, 10);
  update();
  EXPECT_EQ(a.i32(line(9) + 12), 72);
  // Button records are 16 bytes apart; clearing the byte of record 11 releases down and leaves up,
  // record 10, held. The first line then climbs from -18 to 20 in 38 of the 60 frames and must not
  // pass its resting place.
  a.put<std::uint8_t>(0x56AFF8 + 16 * 11, 0);
  for (int i = 0; i < 60; ++i) update();
  EXPECT_EQ(a.i32(line(0) + 12), 20);
  EXPECT_EQ(a.i32(thumb() + 12), 16);
  // One pixel down from rest: the thumb steps by the truncated quotient.
  a.put<std::uint8_t>(0x56AFF8 + 16 * 10, 0);
  hold(0, 11);
  for (int i = 0; i < 3; ++i) update();
  // Three frames give 3 * 49 / 38 = 3.87, cut to 3, so the thumb stands at 19. Rounding to nearest
  // would put it at 20.
  EXPECT_EQ(a.i32(thumb() + 12), 16 + (3 * 49) / 38);
  // A new character rebuilds the lines at rest.
  slot(0, 2);
  // Down is released before the update, so the positions checked next come from the rebuild alone.
  a.put<std::uint8_t>(0x56AFF8 + 16 * 11, 0);
  lines_of(2, {"x", "y"});
  update();
  EXPECT_EQ(line_y(), (std::vector<int>{20, 30}));
}

// With no elements there is no last line to measure the scroll against, so a held button must
// leave the thumb at 16 and report nothing.
TEST_F(BioWindow, AnEmptyBiographyLeavesTheThumbAndASeventeenthLineIsReported) {
  slot(0, 1);
  lines_of(1, {"", ""});
  update();
  hold(0, 11);
  update();
  EXPECT_EQ(a.i32(bio + 240), 0);
  EXPECT_EQ(a.i32(thumb() + 12), 16);
  EXPECT_TRUE(assertions().empty());

  slot(0, 2);
  lines_of(2, std::vector<std::string>(17, "line"));
  update();
  // The record keeps sixteen lines and reports the seventeenth once, yet the range still counts
  // it: 17 * 10 - 67 = 103, where sixteen texts would give 93.
  EXPECT_EQ(a.i32(bio + 240), 16);
  EXPECT_EQ(assertions(), (Words{0x526A50}));
  EXPECT_EQ(a.i32(bio + 172), 103);
}

TEST_F(BioWindow, DrawClipsTheLinesInTheOrderOfThePcDrawingFlag) {
  slot(0, 1);
  lines_of(1, {"a", "b"});
  update();
  // Construction was given -512 as a second x. Writing the drawn position directly puts the window
  // at 65, 127 without running frames of movement.
  put_u32(bio + 32, 65);
  put_u32(bio + 36, 127);
  // With the offset 5, 6 the window is drawn at 70, 133, so the text box begins 18 pixels to the
  // right of it and 4 below, 165 wide and 67 high.
  const Words box = {88, 137, 165, 67, 0}, full = {0, 0, 512, 240, 0};
  for (const std::uint32_t pc : {1u, 0u}) {
    put_u32(0x29DA3A0, pc);
    forget_calls();
    call_member(kBioDraw, bio, 5, 6);
    const std::vector<Words> rects = fill_rects();
    EXPECT_EQ(rects, pc != 0 ? (std::vector<Words>{box, full}) : (std::vector<Words>{full, box}));
    // The two lines come between the clips, at the window's position plus
    // the offset; the thumb and the frame after them, outside the clip.
    std::vector<std::string> order;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == "fill_rect") order.push_back("clip");
      // A forwarded virtual call carries the object, x and y, and this filter goes by x = 65 + 5 =
      // 70. The thumb and the frame are drawn at the same x, so they appear as the last two "line"
      // entries.
      if (call.name.rfind("vcall_", 0) == 0 && call.args.size() == 3 && call.args[1] == 70) order.push_back("line");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"clip", "line", "line", "clip", "line", "line"})) << pc;
  }
  put_u32(bio + 20, 1);
  forget_calls();
  call_member(kBioDraw, bio, 0, 0);
  EXPECT_TRUE(a.host.seen.empty());
}

// With the thumb at 20 the dead band runs from 150 to 156, three pixels to each side of 153. At
// 149 the hook presses 0x1000, and at 157 it presses 0x4000.
TEST_F(BioWindow, TheMouseStripPressesTowardThePointerOutsideItsDeadBand) {
  struct Case {
    std::int32_t mouse_y;
    Words pressed;
  };
  put_u32(thumb() + 12, 20);
  answer(0x4DBF90, 1);
  put_u32(0x6A13F8, 1);
  for (const Case& c : {Case{149, {0x1000}}, Case{150, {}}, Case{153, {}}, Case{156, {}}, Case{157, {0x4000}}}) {
    forget_calls();
    put_u32(0x6A13F4, static_cast<std::uint32_t>(c.mouse_y));
    call_member(kBioHook, bio);
    // An empty list of presses means that the press routine is not called at all, which differs
    // from one call without arguments.
    std::vector<Words> expected;
    if (!c.pressed.empty()) expected.push_back(c.pressed);
    EXPECT_EQ(args_of("engine_004e4190"), expected) << c.mouse_y;
    EXPECT_EQ(args_of("engine_004dbf90").at(0), (Words{67, 138, 16, 150}));
    EXPECT_EQ(a.get<std::uint8_t>(0x6A13FF), 1);
  }
}

TEST_F(BioWindow, DeleteFreesTheLinesAndTheRecord) {
  slot(0, 1);
  lines_of(1, {"a", "b"});
  update();
  forget_calls();
  call_member(kBioDelete, bio, 1);
  // Two lines were built, but all sixteen pointers must read 0 afterwards. The record can still be
  // read here because the host records the delete and leaves the memory in place.
  for (std::uint32_t i = 0; i < 16; ++i) EXPECT_EQ(line(i), 0u);
  EXPECT_EQ(args_of("operator_delete").back(), (Words{bio}));
  EXPECT_EQ(u32(bio), 0x5184B4u) << "the window's destruction leaves the common base";
}

// ---- Page dots, header, menu.
TEST_F(PlayerWidgets, TheDotRowsShowTwelvePixelsAPoint) {
  const std::uint32_t dots = block(176);
  call_member(kDotsConstruct, dots, 154, 45, -1, -1);
  put_u32(dots + 32, 154);
  put_u32(dots + 36, 45);
  slot(0, 2);
  const std::vector<int> stats = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10};
  // The ten statistics are signed bytes in per-character records of 260 bytes, here those of
  // character 2.
  for (std::uint32_t i = 0; i < 10; ++i) a.put<std::int8_t>(0x568AA4 + 260 * 2 + i, static_cast<std::int8_t>(stats[i]));
  put_u32(0x29DA3A0, 1);
  forget_calls();
  call_member(kDotsDraw, dots, 1, 2);
  const std::vector<Words> rects = fill_rects();
  ASSERT_EQ(rects.size(), 20u);
  for (std::uint32_t i = 0; i < 10; ++i) {
    // Clipping a row to 12 pixels a point shows its value: 3 gives a width of 36, 10 gives 120,
    // and 0 still issues a clip of no width. The left edge stays 154 although the draw offset is
    // 1.
    EXPECT_EQ(rects[2 * i], (Words{154, 0, static_cast<std::uint32_t>(12 * stats[i]), 240, 0})) << i;
    EXPECT_EQ(rects[2 * i + 1], (Words{0, 0, 512, 240, 0})) << i;
  }
  Words rows;
  for (const SeenCall& call : a.host.seen) {
    if (call.name.rfind("vcall_", 0) == 0 && call.args.size() == 3) rows.push_back(call.args[2]);
  }
  // Rows stand 8 pixels apart from 45 + 2 = 47, so the vertical offset does reach them.
  EXPECT_EQ(rows, (Words{47, 55, 63, 71, 79, 87, 95, 103, 111, 119}));
}

TEST_F(PlayerWidgets, TheHeaderCaptionCountsFromOne) {
  put_u32(0x52E624, string("PLAYER"));
  put_u32(0x52E620, string("CHOOSE"));
  const std::uint32_t header = block(176);
  struct Case {
    std::uint32_t player;
    const char* text;
    Words asserts;
  };
  for (const Case& c : {Case{0, "PLAYER 1", {}}, Case{7, "PLAYER 8", {}}, Case{8, "PLAYER 9", {0x5372A8}}}) {
    put_u32(kCurrentPlayer, c.player);
    // The header is constructed in the first case and reused, so the later captions come from the
    // update alone. Player 8 is reported, but the caption is still written as "PLAYER 9".
    if (c.player == 0) call_member(kHeaderConstruct, header, kFont, 270, 163, 512, 163);
    forget_calls();
    call_member(kHeaderUpdate, header);
    EXPECT_EQ(a.memory.cstring(u32(u32(header + 40) + 40), 32), c.text);
    EXPECT_EQ(assertions(), c.asserts);
  }
  EXPECT_EQ(a.memory.cstring(u32(u32(header + 44) + 40), 32), "CHOOSE");
}

TEST_F(PlayerWidgets, TheMenuEntriesByModeAndFlag) {
  // Seven label words are filled so that whichever labels a mode picks point to readable text.
  for (std::uint32_t w = 0x52E5FC; w <= 0x52E614; w += 4) put_u32(w, string("E" + std::to_string(w & 0xFF)));
  struct Case {
    std::uint32_t mode, flag;
    Words ids;
    std::int32_t spacing;
  };
  // Mode 4 leaves out entry 3, and the flag removes entry 4 as well, but in that mode alone; mode
  // 1 keeps its five entries with either flag.
  for (const Case& c : {Case{1, 0, {1, 2, 3, 4, 5}, 2}, Case{1, 1, {1, 2, 3, 4, 5}, 2}, Case{4, 0, {1, 2, 4, 5}, 3},
                        Case{4, 1, {1, 2, 5}, 3}}) {
    put_u32(kGameMode, c.mode);
    const std::uint32_t menu = block(576);
    call_member(kMenuConstruct, menu, c.flag, kFont, 25, 108);
    Words ids;
    // The 96 item pointers fill +176 to +559, up to the properties pointer at +560. Null slots are
    // skipped, so the result is the sequence of ids in slot order.
    for (std::uint32_t i = 0; i < 96; ++i) {
      const std::uint32_t item = u32(menu + 176 + 4 * i);
      if (item != 0) ids.push_back(u32(item + 8));
    }
    EXPECT_EQ(ids, c.ids) << c.mode << "/" << c.flag;
    const std::uint32_t properties = u32(menu + 560);
    EXPECT_EQ(a.i32(properties + 336), 2560);
    EXPECT_EQ(a.i32(properties + 340), 2048);
    EXPECT_EQ(u32(menu + 564), 0u);
  }
}

TEST_F(PlayerWidgets, TheMenuDrawNamesTheCostumeAndRecordsTheAcceptedEntry) {
  put_u32(0x52E614, string("COSTUME"));
  put_u32(0x52E600, string("EDIT"));
  put_u32(kGameMode, 1);
  const std::uint32_t menu = block(576);
  call_member(kMenuConstruct, menu, 0, kFont, 25, 108);
  slot(0, 3);
  put_u32(0x56C584 + 8, 1);  // costume 1
  kits->screens_kit.menu_toolkit.list_highlight(u32(menu + 172), 3);
  // The highlight was put on entry 3, and the pad now answers a step to the next one. Since +564
  // must end as 4, the draw has to apply the move before it takes the accept button.
  a.host.answers["pad_edges"] = 3;  // down: the next entry
  forget_calls();
  trigger(0, 10);
  trigger(0, 3);
  call_member(kMenuDraw, menu, 0, 0);
  EXPECT_EQ(a.memory.cstring(kScratch, 32), "COSTUME B");
  EXPECT_EQ(sounds(), (Words{144, 145}));
  // The accept trigger is used up by the frame that handles it, so the same press cannot accept
  // again in the next frame.
  EXPECT_EQ(trigger_byte(0, 3), 0);
  EXPECT_EQ(u32(menu + 564), 4u) << "the entry highlighted after the move";
  // Without this answer the pad would go on reporting a step in the draws that follow.
  a.host.answers["pad_edges"] = 0xFFFFFFFF;

  // A custom character's entry names the editor; the next frame clears the choice.
  put_u32(0x53A514 + 368 * 3, 2);
  call_member(kMenuDraw, menu, 0, 0);
  EXPECT_EQ(a.memory.cstring(kScratch, 32), "EDIT");
  EXPECT_EQ(u32(menu + 564), 0u);

  // A hidden menu reads no pad and keeps its choice.
  put_u32(menu + 564, 4);
  put_u32(menu + 20, 1);
  trigger(0, 3);
  forget_calls();
  call_member(kMenuDraw, menu, 0, 0);
  EXPECT_TRUE(a.host.seen.empty());
  EXPECT_EQ(u32(menu + 564), 4u);
  EXPECT_EQ(trigger_byte(0, 3), 1);
}

// ---- The load window.
class LoadWindow : public PlayerWidgets {
 protected:
  LoadWindow() {
    put_u32(0x52E744, string("EMPTY"));
    // The pattern is written before construction so that the saved copy holds it. Neighbouring
    // bytes differ by 7, so a restore shifted by a few bytes would not compare equal.
    live_ = std::vector<std::uint8_t>(7620);
    for (std::size_t i = 0; i < live_.size(); ++i) live_[i] = static_cast<std::uint8_t>(i * 7 + 1);
    a.memory.write(0x568A68, live_.data(), live_.size());
    window = block(584);
    call_member(kLoadConstruct, window, 0, 0);
  }
  // The card screen's image: the career image replaced, with custom skater
  // slot 1 in use under the name "CARDSK8R".
  void card_image_arrives() {
    std::vector<std::uint8_t> card(7620, 0xCC);
    // The four custom skater records are 128 bytes each and begin at 0x56A488 - 0x568A68 = 6688 in
    // the image. Byte +38 marks a used slot; the 0xCC fill would mark them all used, so it is
    // cleared before slot 1 is set.
    for (std::uint32_t s = 0; s < 4; ++s) card[0x56A488 - 0x568A68 + 128 * s + 38] = 0;
    const std::uint32_t at = 0x56A488 - 0x568A68 + 128;
    std::string name = "CARDSK8R";
    std::copy(name.begin(), name.end() + 1, card.begin() + at);
    card[at + 38] = 1;
    a.memory.write(0x568A68, card.data(), card.size());
  }
  bool live_image_back() const { return a.memory.bytes(0x568A68, 7620) == live_; }
  std::uint32_t step() { return call_member(kLoadStep, window); }
  void highlight(std::uint32_t id) { kits->screens_kit.menu_toolkit.list_highlight(u32(window + 180), id); }

  std::vector<std::uint8_t> live_;
  std::uint32_t window = 0;
};

TEST_F(LoadWindow, CancellingTheCardLoadLeavesTheLiveImage) {
  call_member(kLoadEnter, window);
  EXPECT_EQ(a.i32(window + 172), 1);
  EXPECT_EQ(args_of("engine_0047a6c0"), (std::vector<Words>{{1, 0, 1}}));
  // An answer of 0 means the card load is still running, 2 that it was cancelled, and 1, used by
  // the next tests, that it finished.
  answer(0x47AC60, 0);
  EXPECT_EQ(step(), 0u);
  card_image_arrives();
  answer(0x47AC60, 2);
  EXPECT_EQ(step(), 2u);
  EXPECT_EQ(args_of("engine_0047ae10"), (std::vector<Words>{{2}}));
  EXPECT_EQ(a.i32(window + 172), 0);
  EXPECT_TRUE(live_image_back());
  // The result 2 is handed out by the step that ends the load; the window is then in state 0, and
  // a further step answers 0.
  EXPECT_EQ(step(), 0u) << "once";
}

TEST_F(LoadWindow, ChoosingASlotOfTheCardImage) {
  call_member(kLoadEnter, window);
  card_image_arrives();
  answer(0x47AC60, 1);
  EXPECT_EQ(step(), 0u);
  EXPECT_EQ(a.i32(window + 172), 2);

  // The slot items show the card's names while choosing.
  call_member(kLoadUpdate, window);
  EXPECT_EQ(a.memory.cstring(kScratch, 32), "<EMPTY>") << "the last slot is empty";

  struct Case {
    std::uint32_t id;
    std::uint32_t answer;
    Words sounds;
    bool restored;
  };
  // The empty slot 0 answers with sound 146 and keeps the card image, so choosing goes on. The id
  // 0xFFFFFFFF leaves without a slot: step returns 2 and the live image is back.
  for (const Case& c : {Case{0, 0, {146}, false}, Case{0xFFFFFFFF, 2, {}, true}}) {
    forget_calls();
    highlight(c.id);
    trigger(0, 3);
    EXPECT_EQ(step(), c.answer) << c.id;
    EXPECT_EQ(sounds(), c.sounds) << c.id;
    EXPECT_EQ(live_image_back(), c.restored) << c.id;
    EXPECT_EQ(a.i32(window + 172), 2);
    // The second case put the live image back while the state stayed 2, so the card image is laid
    // down again for the choice of a used slot.
    card_image_arrives();
  }
  // A used slot: the skater is copied from the card image, then the live image returns.
  forget_calls();
  highlight(1);
  trigger(0, 3);
  EXPECT_EQ(step(), 1u);
  EXPECT_EQ(sounds(), (Words{145}));
  EXPECT_EQ(u32(0x56C638), 1u) << "the active slot holds a loaded record";
  // Had the live image been restored first, slot 1 would hold the byte pattern and not this name.
  EXPECT_EQ(a.memory.cstring(0x56C638 + 60, 16), "CARDSK8R") << "copied while the card image was in place";
  EXPECT_TRUE(live_image_back());
}

// Trigger 0 is the back button. The record of calls is cleared before it, so the one load counted
// at the end is the new one.
TEST_F(LoadWindow, BackWhileChoosingStartsAFreshCardLoad) {
  call_member(kLoadEnter, window);
  card_image_arrives();
  answer(0x47AC60, 1);
  step();
  forget_calls();
  trigger(0, 0);
  EXPECT_EQ(step(), 0u);
  EXPECT_TRUE(live_image_back());
  EXPECT_EQ(a.i32(window + 172), 1);
  EXPECT_EQ(args_of("engine_0047a6c0").size(), 1u);
}

// No step has run since the card image came in, so deletion itself must notice the pending load,
// restore the image and free the saved copy before the window.
TEST_F(LoadWindow, DestroyingInAnyStateRestoresTheLiveImage) {
  call_member(kLoadEnter, window);
  card_image_arrives();
  call_member(kLoadDelete, window, 1);
  EXPECT_TRUE(live_image_back());
  EXPECT_EQ(args_of("mem_delete").size(), 1u);
  EXPECT_EQ(args_of("operator_delete").back(), (Words{window}));
}

TEST_F(LoadWindow, DrawByStateAndTheGreyCoverInEvery) {
  struct Case {
    std::int32_t state;
    std::size_t card_draws;
    Words asserts;
  };
  // The card screen is drawn in state 1. State 5 is outside the known ones and is reported, but
  // the cover is still drawn.
  for (const Case& c : {Case{0, 0, {}}, Case{1, 1, {}}, Case{2, 0, {}}, Case{5, 0, {0x5345D8}}}) {
    put_u32(window + 172, static_cast<std::uint32_t>(c.state));
    forget_calls();
    call_member(0x4A7730, window, 0, 0);
    EXPECT_EQ(args_of("engine_0047ace0").size(), c.card_draws) << c.state;
    EXPECT_EQ(assertions(), c.asserts) << c.state;
    EXPECT_EQ(args_of("selection_box"), (std::vector<Words>{{0, 0, 512, 240, 96, 96, 96}})) << c.state;
  }
  put_u32(window + 20, 1);
  forget_calls();
  call_member(0x4A7730, window, 0, 0);
  EXPECT_TRUE(a.host.seen.empty());
}

TEST_F(LoadWindow, WithoutTheSavedImageBlockNoCardLoadStarts) {
  refuse_alloc_ = true;
  const std::uint32_t bare = block(584);
  call_member(kLoadConstruct, bare, 0, 0);
  // Allocation works again before entry, so the refusal to load follows from construction having
  // no block. Without a saved image, nothing could undo the card overwriting the live one; the
  // step answers 2, as for a cancelled load.
  refuse_alloc_ = false;
  forget_calls();
  call_member(kLoadEnter, bare);
  EXPECT_EQ(a.i32(bare + 172), 0);
  EXPECT_TRUE(args_of("engine_0047a6c0").empty());
  EXPECT_EQ(call_member(kLoadStep, bare), 2u);
}

}  // namespace
}  // namespace plankrun::testing
