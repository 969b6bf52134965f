// The options screen's movie list page and the level video window through
// their natives at their retail addresses, on the menu toolkit's real lists
// and items: which movies get rows and which rows can be highlighted, the
// unlock rule of each movie type, playing a movie with the loop sound around
// it, and the video window's fields and texture page.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/options/host_options.h"
#include "tests/runtime/frontend/options/options_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using namespace options_fixture;

TEST(OptionsPageRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  // Each row gives the address, the name, 2 for a routine called on an object or 0 for a plain
  // call, and the argument words without the object. MovieList_Construct has 7 because make_page
  // passes seven words after kPage.
  expect_native_rows({
      {0x4860C0, "Options_ReturnZeroB", 0, 0},   {0x4860D0, "MovieList_Construct", 2, 7},
      {0x4866E0, "MovieList_ScalarDelete", 2, 1}, {0x486700, "MovieList_Destroy", 2, 0},
      {0x486790, "MovieList_Update", 2, 0},      {0x4867A0, "MovieList_Draw", 2, 2},
      {0x486830, "MovieList_Step", 2, 0},        {0x486910, "MovieList_Unlocked", 0, 2},
      {0x45B0A0, "VideoWindow_Construct", 2, 6},
      {0x487490, "ControlsMenu_Construct", 2, 8},    {0x487C10, "ControlsMenu_ScalarDelete", 2, 1},
      {0x487C30, "ControlsMenu_Destroy", 2, 0},      {0x487DC0, "ControlsMenu_Update", 2, 0},
      {0x487DD0, "ControlsMenu_Draw", 2, 2},         {0x487F60, "ControlsMenu_ControlText", 0, 3},
      {0x488160, "ControlsMenu_Step", 2, 0},         {0x488410, "ControlsMenu_WrapValue", 0, 3},
      {0x488480, "ControlsMenu_ValueUnique", 2, 1},  {0x4884C0, "ControlsMenu_FixDuplicates", 2, 0},
      {0x488590, "ControlsMenu_Selectable", 2, 0},   {0x4885C0, "ControlsMenu_NotSelectable", 2, 0},
  });
}

// Movie and level ids are negative numbers kept in unsigned guest words, so -2 is stored as
// 0xFFFFFFFE.
std::uint32_t id_word(int id) { return static_cast<std::uint32_t>(id); }
std::uint32_t character(std::uint32_t c) { return 0x53A510 + 368 * c; }
std::uint32_t career_record(std::uint32_t c) { return 0x568A6C + 260 * c; }

// Lays out a movie table, character records and career answers for the movie list. A test fills
// the records first and calls make_page last, since the constructor decides the rows from what it
// finds then.
class MovieListPage : public OptionsScreens {
 protected:
  static constexpr std::uint32_t kPage = 0x20500000, kTable = 0x20340000, kTitle = 0x20341000;
  static constexpr std::uint32_t kDoneText = 0x20341100;

  MovieListPage() {
    put_u32(0x52D4A8, kTable);
    a.put_text(kTitle, "MOVIE");
    a.put_text(kDoneText, "DONE");
    put_u32(0x52E79C, kDoneText);
    computed["engine_00416050"] = [](const Words& w) { return career_record(w.at(0)); };
    // The answer goes through the gold and medals members at call time, so a test can swap either
    // function after the fixture is built.
    computed["engine_004164b0"] = [this](const Words& w) { return gold(w.at(0)); };
    computed["engine_00416530"] = [this](const Words& w) { return medals(w.at(0)); };
    // Maps an index to a character ten higher, so index 3 means character 13. The offset makes an
    // index mistaken for a character number show up in the results.
    computed["engine_004b1980"] = [](const Words& w) { return w.at(0) + 10; };
    a.host.answers["engine_004159d0"] = 0;
    // The host options outlive a single test, so the flag is cleared before and after each one.
    runtime::host_options().movies_unlocked = false;
  }
  ~MovieListPage() override { runtime::host_options().movies_unlocked = false; }

  // Record k of the movie table; the table ends after the last one put.
  void movie(std::uint32_t k, std::uint32_t type, bool titled) {
    const std::uint32_t record = kTable + 36 * k;
    put_u32(record, 1);
    put_u32(record + 4, titled ? kTitle : 0);
    put_u32(record + 8, type);
    // The word 36 bytes on is the first word of record k + 1, and zero there ends the table.
    // Records must therefore be put in rising order: putting a lower one later would cut off those
    // behind it.
    put_u32(record + 36, 0);
  }
  void make_page() { method(0x4860D0, kPage, kFont, 0, 0, -1, -1, 0x20600000, 0x20600100); }
  std::uint32_t list() const { return u32(kPage + 176); }
  // There is room for 96 row pointers from offset 180, which ends at 564, where the style pointer
  // sits.
  std::uint32_t row(std::uint32_t slot) const { return u32(kPage + 180 + 4 * slot); }
  std::uint32_t unlocked(std::uint32_t type, int id) { return call(0x486910, type, id_word(id)); }

  std::function<std::uint32_t(std::uint32_t)> gold = [](std::uint32_t) { return 0u; };
  std::function<std::uint32_t(std::uint32_t)> medals = [](std::uint32_t) { return 0u; };
};

// Covers both decisions made for a movie: whether it gets a row at all, and whether that row can
// be highlighted. A locked movie may still be listed, as -2 is with only 2 golds.
TEST_F(MovieListPage, RowsInTableOrderWithTheirIdsAndLocks) {
  put_u32(character(2) + 16, id_word(-2));
  put_u32(character(5) + 16, id_word(-3));  // not unlocked: no row
  put_u32(character(6) + 16, id_word(-9));
  put_u32(character(6), 1);
  put_u32(0x53C240 + 428 * 3 + 0x50, id_word(-5));
  gold = [](std::uint32_t record) { return record == career_record(6) ? 3u : 2u; };
  const struct {
    std::uint32_t type;
    bool titled;
  } movies[] = {{0, true}, {1, true}, {4, true}, {5, false}, {2, true}, {3, true}, {6, false}, {0, false}, {4, false}};
  // Movie k has the id -1 - k, so these nine take -1 to -9. The movies -3 and -8 get no row, and
  // the done row closes the list with id 0.
  for (std::uint32_t k = 0; k < std::size(movies); ++k) movie(k, movies[k].type, movies[k].titled);
  make_page();
  EXPECT_EQ(u32(kPage), 0x519424u);
  EXPECT_EQ(ids(list()), (std::vector<int>{-1, -2, -4, -5, -6, -7, -9, 0}));
  std::vector<int> selectable;
  // Byte 12 of an item is its selectable flag. In this first pass only the type 0 movie, the type
  // 4 movie whose character has 3 golds and the done row have it set.
  for (std::uint32_t slot = 0; slot < 8; ++slot) selectable.push_back(a.get<std::uint8_t>(row(slot) + 12));
  EXPECT_EQ(selectable, (std::vector<int>{1, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(item_text(row(7)), "DONE");
  // Skipped movies leave no gap: the eight rows fill slots 0 to 7 and the next slot stays zero.
  EXPECT_EQ(row(8), 0u);
  EXPECT_TRUE(assertions().empty());
  const std::uint32_t style = u32(kPage + 564);
  EXPECT_EQ(a.i32s(style + 24, 3), (std::vector<int>{128, 128, 128}));
  EXPECT_EQ((std::vector<int>{a.i32(style + 8), a.i32(style + 52), a.i32(style + 336), a.i32(style + 340)}),
            (std::vector<int>{1, 3072, 3072, 3072}));

  // The host option unlocks every type but 3; the hiding bit drops type 5.
  runtime::host_options().movies_unlocked = true;
  // This is byte 4 of character 0's record. With bit 0x08 set, movie -4 of type 5 loses its row
  // even though the host option unlocks its type.
  a.put<std::uint8_t>(0x53A514, 0x08);
  make_page();
  // Id -3 stays out under the host option too. Its character 5 has a zero first word, while
  // character 6, which belongs to the listed -9, has 1 there.
  EXPECT_EQ(ids(list()), (std::vector<int>{-1, -2, -5, -6, -7, -9, 0}));
  selectable.clear();
  for (std::uint32_t slot = 0; slot < 7; ++slot) selectable.push_back(a.get<std::uint8_t>(row(slot) + 12));
  EXPECT_EQ(selectable, (std::vector<int>{1, 1, 1, 0, 1, 1, 1}));
}

// Calls the unlock rule directly. The value 99 matches no career record, so such a case leaves
// every record at 2, one short of the 3 that unlocks.
TEST_F(MovieListPage, EachTypeHasItsUnlockRule) {
  put_u32(character(4) + 16, id_word(-3));
  put_u32(character(9) + 16, id_word(-3));  // the last match counts
  put_u32(character(7) + 16, id_word(-4));
  a.put<std::uint8_t>(character(7) + 4, 0x02);  // a custom skater: the enabled characters' medals count
  put_u32(0x53C240 + 428 * 11 + 0x50, id_word(-6));
  // Only the exact words 11 and 3 answer yes, so a type 2 movie opens only if its id was traced to
  // level 11, the record given -6 above.
  computed["engine_004159d0"] = [](const Words& w) { return w == Words{11, 3} ? 1u : 0u; };
  const struct {
    std::uint32_t type;
    int id;
    bool host_option;
    std::uint32_t gold_record, medal_record;  // the record with 3 of them
    std::uint8_t career_byte;
    std::uint32_t answer;
    Words asserted;
  } cases[] = {
      {0, -1, false, 99, 99, 0, 1, {}},
      {1, -3, false, career_record(9), 99, 0, 1, {}},
      {1, -3, false, career_record(4), 99, 0, 0, {}},
      {4, -4, false, career_record(13), 99, 0, 1, {}},  // enabled index 3 maps to character 13
      {4, -4, false, career_record(7), 99, 0, 0, {}},
      {1, -8, false, 99, 99, 0, 0, {0x535DF4}},
      {2, -6, false, 99, 99, 0, 1, {}},
      {2, -7, false, 99, 99, 0, 0, {0x535E50}},
      {3, -1, true, 99, 99, 0, 0, {}},
      {0x10003, -1, true, 99, 99, 0, 0, {}},  // only the low 16 bits are the type
      {5, -1, false, 99, 99, 0x40, 1, {}},
      {5, -1, false, 99, 99, 0xBF, 0, {}},
      {6, -1, false, 99, career_record(19), 0, 1, {}},
      {6, -1, false, 99, 99, 0, 0, {}},
      {7, -1, false, 99, 99, 0, 0, {0x535E34}},
      {7, -1, true, 99, 99, 0, 1, {}},
      {2, -7, true, 99, 99, 0, 1, {}},
  };
  for (const auto& c : cases) {
    runtime::host_options().movies_unlocked = c.host_option;
    // Both functions refer to the current case, so they are set anew on each pass.
    gold = [&c](std::uint32_t record) { return record == c.gold_record ? 3u : 2u; };
    medals = [&c](std::uint32_t record) { return record == c.medal_record ? 3u : 2u; };
    a.put<std::uint8_t>(career_record(0) + 1, c.career_byte);
    forget_calls();
    EXPECT_EQ(unlocked(c.type, c.id), c.answer) << c.type << " " << c.id;
    EXPECT_EQ(assertions(), c.asserted) << c.type << " " << c.id;
  }
}

// The step answers 0 to stay on the page, 1 when the done row is confirmed and 2 for back.
TEST_F(MovieListPage, ConfirmPlaysTheMovieBackReturnsAndDoneEnds) {
  movie(0, 0, true);
  movie(1, 0, true);
  make_page();
  put_u32(0x52CB38, 7);  // the loop sound's voice
  put_u32(0x561C94, 0x3FFF);
  method(kListHighlight, list(), id_word(-2));
  a.put<std::uint8_t>(0x56B195, 1);  // the second pad's confirm
  forget_calls();
  EXPECT_EQ(method(0x486830, kPage), 0u);
  EXPECT_EQ(sounds(), Words{145});
  EXPECT_EQ(args_of("engine_004ad9f0"), std::vector<Words>{{7}});
  EXPECT_EQ(args_of("engine_00454d10"), std::vector<Words>{{id_word(-2)}});
  EXPECT_LT(first("engine_004ad9f0"), first("engine_00454d10"));
  EXPECT_LT(first("engine_00454d10"), first("engine_00454710"));
  // The voice word becomes -1 once the loop sound is stopped, while 0x561C94 still holds the value
  // it had before the movie.
  EXPECT_EQ((Words{u32(0x561C84), u32(0x561C94), u32(0x52CB38)}), (Words{0, 0x3FFF, 0xFFFFFFFF}));
  // The step clears the press it used; left set, it would start the movie again on the next frame.
  EXPECT_EQ(a.get<std::uint8_t>(0x56B195), 0);

  // A silent loop sound is not stopped.
  a.put<std::uint8_t>(0x56B029, 1);
  forget_calls();
  method(0x486830, kPage);
  EXPECT_TRUE(args_of("engine_004ad9f0").empty());
  EXPECT_EQ(args_of("engine_00454d10").size(), 1u);

  method(kListHighlight, list(), 0u);
  a.put<std::uint8_t>(0x56B029, 1);
  forget_calls();
  EXPECT_EQ(method(0x486830, kPage), 1u);
  EXPECT_EQ(sounds(), Words{145});
  EXPECT_TRUE(args_of("engine_00454d10").empty());

  a.put<std::uint8_t>(0x56B165, 1);
  forget_calls();
  EXPECT_EQ(method(0x486830, kPage), 2u);
  EXPECT_EQ(sounds(), Words{147});
  forget_calls();
  EXPECT_EQ(method(0x486830, kPage), 0u);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(MovieListPage, AFullTableKeepsTheLastSlotForTheDoneRow) {
  for (std::uint32_t k = 0; k < 100; ++k) movie(k, 6, false);
  make_page();
  const auto shown = ids(list());
  ASSERT_EQ(shown.size(), 96u);
  // Of the 96 slots, 95 go to movies, so the last one listed is movie 94 with id -95. Movies 95 to
  // 99 each report one assertion.
  EXPECT_EQ(shown[94], -95);
  EXPECT_EQ(shown.back(), 0);
  EXPECT_EQ(assertions(), (Words(5, 0x535E24)));  // five movies without a slot
  // The style pointer directly follows the row slots, so one row too many would overwrite it and
  // this read would fail.
  EXPECT_EQ(a.i32(u32(kPage + 564) + 336), 3072);  // the properties word is intact

  forget_calls();
  EXPECT_EQ(method(0x4866E0, kPage, 1u), kPage);
  EXPECT_EQ(args_of("operator_delete").size(), 99u);  // the list, 96 rows, the properties and the page
  EXPECT_EQ(args_of("operator_delete").back(), Words{kPage});
}

TEST_F(MovieListPage, DrawReadsTheFirstPadAndTicksOnNavigation) {
  movie(0, 0, true);
  make_page();
  a.put<std::uint8_t>(0x56B0A9, 1);
  forget_calls();
  method(0x4867A0, kPage, 0, 0);
  EXPECT_EQ(sounds(), Words{287});
  EXPECT_EQ(args_of("pad_edges"), (std::vector<Words>{{0, 0, 6}}));
}

TEST_F(MovieListPage, TheUpdateEasesThePageAndTheDestroyKeepsItsBlock) {
  movie(0, 0, true);
  make_page();
  put_u32(kPage + 32, 200);  // the page's window away from its home x 0
  method(0x486790, kPage);
  // One update must move the window towards 0 without reaching past it. The bounds leave the exact
  // easing step open.
  EXPECT_LT(a.i32(kPage + 32), 200);
  EXPECT_GE(a.i32(kPage + 32), 0);

  forget_calls();
  // The plain destroy frees what the page owns; the page's own block goes only through the
  // deleting routine called with 1.
  method(0x486700, kPage);
  EXPECT_EQ(args_of("operator_delete").size(), 4u);  // the list, the movie and done rows, the properties
  for (const Words& freed : args_of("operator_delete")) EXPECT_NE(freed, Words{kPage});
}

// Gives the video window thirteen level records, 428 bytes apart, each with a picture name pointer
// at offset 104.
class VideoWindow : public OptionsScreens {
 protected:
  std::uint32_t quad() const { return u32(kWindow + 204); }
  static constexpr std::uint32_t kWindow = 0x20500000;
  VideoWindow() {
    a.put_text(0x52DFB0, "frame.bmp");
    a.put_text(0x5256DC, "%s.bmp");
    for (std::uint32_t k = 0; k < 13; ++k) {
      const std::uint32_t name = 0x20342000 + 16 * k;
      a.put_text(name, "lv" + std::to_string(k));
      put_u32(0x53C1F8 + 104 + 428 * k, name);
    }
  }
};

TEST_F(VideoWindow, ItsFieldsQuadAndPictures) {
  const struct {
    std::uint32_t x, y, page;
  } areas[] = {{0, 0, 0x100}, {960, 256, 0x11F}, {0, 512, 0x900}, {64, 0, 0x101}};
  for (const auto& area : areas) {
    for (std::uint32_t offset = 0; offset < 332; offset += 4) put_u32(kWindow + offset, 0);
    // The texture position goes in after the zeroing and before the constructor, which builds the
    // quad from these two words.
    put_u32(kWindow + 188, area.x);
    put_u32(kWindow + 192, area.y);
    forget_calls();
    EXPECT_EQ(method(0x45B0A0, kWindow, 5u, 0u, 282, id_word(-6), id_word(-1), id_word(-1)), kWindow);
    EXPECT_EQ(a.get<std::uint16_t>(quad() + 22), area.page) << area.x << " " << area.y;
  }
  // The checks from here on see the last area, x 64 and y 0, because the calls are forgotten
  // before each construction.
  const std::uint32_t packet = quad();
  EXPECT_NE(packet, 0u);
  EXPECT_EQ(u32(kWindow), 0x518B30u);
  EXPECT_EQ(args_of("alloc"), (std::vector<Words>{{48, 1, 1, 0}}));
  EXPECT_EQ(args_of("engine_00489440"), (std::vector<Words>{{0, 176, 48, kWindow + 188, kWindow + 192, 16, 0, 0}}));
  EXPECT_EQ((Words{u32(kWindow + 172), u32(kWindow + 176), u32(kWindow + 180), u32(kWindow + 184), u32(kWindow + 196),
                   u32(kWindow + 200), u32(kWindow + 204), u32(kWindow + 320), u32(kWindow + 324)}),
            (Words{5, 0xFFFFFFFF, 0, 32, 176, 48, packet, 10, 19}));
  EXPECT_EQ(a.get<std::uint8_t>(kWindow + 328), 1);
  // The quad over texture x 64 (u 0 after the mask), y 0: 176 x 48.
  EXPECT_EQ(a.get<std::uint8_t>(packet + 7), 0x2C);
  // Four u, v pairs, 8 bytes apart in the packet: top left, top right, bottom left and bottom
  // right.
  std::vector<int> corners;
  for (const std::uint32_t at : {12u, 13u, 20u, 21u, 28u, 29u, 36u, 37u}) corners.push_back(a.get<std::uint8_t>(packet + at));
  EXPECT_EQ(corners, (std::vector<int>{0, 0, 176, 0, 0, 48, 176, 48}));
  EXPECT_EQ((std::vector<int>{a.get<std::uint8_t>(packet + 4), a.get<std::uint8_t>(packet + 5), a.get<std::uint8_t>(packet + 6)}),
            (std::vector<int>{128, 128, 128}));
  // One picture per level record, in level order; no frame without the flag.
  const auto pictures = args_of("sprite_construct");
  ASSERT_EQ(pictures.size(), 13u);
  EXPECT_EQ(pictures[12], (Words{u32(kWindow + 208 + 48), 0x7FF00400, 0, 64, 64}));
  EXPECT_EQ(u32(kWindow + 208), pictures[0][0]);
  EXPECT_EQ(a.i32(kWindow + 168), 0);
  EXPECT_TRUE(assertions().empty());

  // The byte sums wrap; the frame flag adds one child; an empty name asserts.
  put_u32(kWindow + 192, 250);
  put_u32(0x53C1F8 + 104, 0);
  a.put_text(0x5256DC, "%s");
  forget_calls();
  method(0x45B0A0, kWindow, 0u, 1u, 0, 0, id_word(-1), id_word(-1));
  EXPECT_EQ(a.get<std::uint8_t>(quad() + 37), (250 + 48) & 0xFF);
  EXPECT_EQ(a.i32(kWindow + 168), 1);
  EXPECT_EQ(assertions(), Words{0x52DF74});
}

// Lays out the controls page's globals: four map words per player at kMap, then one word per
// player for each of the two option rows. The page copies them into its rows when built and writes
// them back when destroyed.
class ControlsPage : public OptionsScreens {
 protected:
  static constexpr std::uint32_t kPage = 0x20500000;
  static constexpr std::uint32_t kMap = 0x55FC0C;
  ControlsPage() {
    a.put_text(0x525854, "%s=%s");
    a.put_text(0x20347000, "P%d");
    put_u32(0x52E770, 0x20347000);
    const char* names[] = {"zero", "one", "two", "three"};
    for (std::uint32_t v = 0; v < 4; ++v) {
      a.put_text(0x20347100 + 16 * v, names[v]);
      a.put_text(0x20347200 + 16 * v, std::string("row") + names[v]);
      put_u32(0x52E7B0 + 4 * v, 0x20347200 + 16 * v);
    }
    // The text words for values 1 and 2 are swapped in memory, so the value cannot be used as a
    // plain index from 0x52E7C0.
    const std::uint32_t value_words[] = {0x52E7C0, 0x52E7C8, 0x52E7C4, 0x52E7CC};
    for (std::uint32_t v = 0; v < 4; ++v) put_u32(value_words[v], 0x20347100 + 16 * v);
    put_u32(0x561CE0, 0);
    // With this word at zero, the second player's page answers 2 from its step without any button.
    put_u32(0x56B2B0, 1);
  }
  void make_page(std::uint32_t player, Words map = {0, 1, 2, 3}) {
    for (std::uint32_t id = 0; id < 4; ++id) put_u32(kMap + 16 * player + 4 * id, map[id]);
    put_u32(0x55FC2C + 4 * player, 1);
    put_u32(0x55FC34 + 4 * player, 0);
    method(0x487490, kPage, player, kFont, 0, 0, -1, -1, 0x20600000, 0x20600100);
  }
  std::uint32_t list() const { return u32(kPage + 184); }
  // Finds a map row by its id. The list shows these rows in the order 0, 2, 1, 3, so a list slot
  // and an id are not interchangeable.
  std::uint32_t by_id(std::uint32_t id) const { return u32(kPage + 588 + 4 * id); }
  Words values() const {
    Words out;
    for (std::uint32_t id = 0; id < 4; ++id) out.push_back(u32(by_id(id) + 16));
    return out;
  }
  // One step with the first player's button records pressed.
  std::uint32_t step_with(std::initializer_list<std::uint32_t> records) {
    for (const std::uint32_t r : records) a.put<std::uint8_t>(0x56AFF8 + 16 * r + 1, 1);
    const std::uint32_t answer = method(0x488160, kPage);
    for (const std::uint32_t r : records) a.put<std::uint8_t>(0x56AFF8 + 16 * r + 1, 0);
    return answer;
  }
};

TEST_F(ControlsPage, RowsAndValuesFromThePlayersGlobals) {
  make_page(1, {3, 2, 1, 0});
  EXPECT_EQ(u32(kPage), 0x5194A4u);
  // The first 0 is the heading, which shares its id with map row 0. Then come the map rows, the
  // option rows 4 and 7, reset as 8 and done as 9.
  EXPECT_EQ(ids(list()), (std::vector<int>{0, 0, 2, 1, 3, 4, 7, 8, 9}));
  EXPECT_EQ(item_text(u32(kPage + 188)), "P2");
  EXPECT_EQ(values(), (Words{3, 2, 1, 0}));
  EXPECT_EQ(u32(kPage + 196), by_id(2));
  // An option row holds 1 for a stored 1 and 2 for a stored 0.
  EXPECT_EQ((Words{u32(u32(kPage + 580) + 16), u32(u32(kPage + 584) + 16)}), (Words{1, 2}));
  EXPECT_EQ(a.i32s(u32(kPage + 576) + 344, 3), (std::vector<int>{145, 18, 15}));

  forget_calls();
  method(0x487DD0, kPage, 0, 0);
  EXPECT_EQ(item_text(by_id(1)), "rowone=two");
  EXPECT_EQ(a.get<std::uint8_t>(u32(kPage + 584) + 12), 0);  // never selectable
  // The page reads the pad of its own player, here index 1.
  EXPECT_EQ(args_of("pad_edges"), (std::vector<Words>{{1, 0, 6}}));
}

TEST_F(ControlsPage, AChangedRowIsSparedAndTheOthersMoveToFreeValues) {
  const struct {
    std::uint32_t row;
    std::vector<std::uint32_t> changes;  // button records 8 or 9, one step each
    Words after;
  } cases[] = {
      {0, {8}, {3, 1, 2, 0}},
      {2, {9}, {0, 1, 3, 2}},
      {0, {9, 9}, {2, 1, 0, 3}},
  };
  for (const auto& c : cases) {
    make_page(0);
    method(kListHighlight, list(), c.row);
    for (const std::uint32_t change : c.changes) EXPECT_EQ(step_with({change}), 0u);
    EXPECT_EQ(u32(kPage + 176), c.row);
    step_with({10});  // leaving the row repairs the map
    EXPECT_EQ(values(), c.after) << c.row;
  }
  // A change on an option, reset or done row leaves the map alone.
  make_page(0);
  method(kListHighlight, list(), 4u);
  step_with({9});
  EXPECT_EQ(values(), (Words{0, 1, 2, 3}));
}

TEST_F(ControlsPage, ConfirmBackResetAndTheSecondPlayersPad) {
  make_page(0, {1, 0, 3, 2});
  method(kListHighlight, list(), 8u);
  // The reset service changes only the globals here, so the rows show the new values only if the
  // page reads them back after the call.
  computed["engine_00413f30"] = [this](const Words&) {
    for (std::uint32_t id = 0; id < 4; ++id) put_u32(kMap + 4 * id, id);
    put_u32(0x55FC34, 1);
    return 0u;
  };
  forget_calls();
  EXPECT_EQ(step_with({3}), 0u);
  EXPECT_EQ(args_of("engine_00413f30"), std::vector<Words>{{0}});
  EXPECT_EQ(values(), (Words{0, 1, 2, 3}));
  EXPECT_EQ(u32(u32(kPage + 584) + 16), 1u);
  EXPECT_EQ(sounds(), Words{145});
  EXPECT_EQ(method(0x488590, kPage), 0u);
  EXPECT_EQ(method(0x4885C0, kPage), 1u);

  method(kListHighlight, list(), 9u);
  EXPECT_EQ(step_with({3}), 1u);
  method(kListHighlight, list(), 2u);
  EXPECT_EQ(method(0x488590, kPage), 1u);
  // Both pads press back in the same step. It must answer once, with one sound, and clear the
  // second pad's press itself, since step_with clears only the first pad's.
  a.put<std::uint8_t>(0x56B165, 1);
  forget_calls();
  EXPECT_EQ(step_with({0}), 2u);
  EXPECT_EQ(sounds(), Words{147});
  EXPECT_EQ(a.get<std::uint8_t>(0x56B165), 0);
  EXPECT_EQ(step_with({}), 0u);

  put_u32(0x56B2B0, 0);
  make_page(1);
  EXPECT_EQ(method(0x488160, kPage), 2u);
}

TEST_F(ControlsPage, UniqueValuesAndTheRepairByAddress) {
  make_page(0);
  // Rows by id in list order: 0, 2, 1, 3.
  const auto set_values = [&](Words values) {
    for (std::uint32_t id = 0; id < 4; ++id) put_u32(by_id(id) + 16, values[id]);
  };
  // Rows 0 and 1 share the value 1, so neither is unique, while row 2 is the only one with 2.
  set_values({1, 1, 2, 3});
  EXPECT_EQ(method(0x488480, kPage, by_id(0)), 0u);
  EXPECT_EQ(method(0x488480, kPage, by_id(1)), 0u);
  EXPECT_EQ(method(0x488480, kPage, by_id(2)), 1u);
  const struct {
    std::uint32_t changed;
    Words after, asserted;
  } repairs[] = {
      {0, {1, 0, 2, 3}, {}},            // row 0 spared: row 1 moves on through 2 and 3 to 0
      {1, {0, 1, 2, 3}, {}},            // row 1 spared: row 0 moves on through 2 and 3 to 0
      {99, {0, 1, 2, 3}, {0x535EDC}},   // no changed row: none is spared, the first in list order moves
  };
  for (const auto& r : repairs) {
    set_values({1, 1, 2, 3});
    // Offset 176 holds the id of the row changed last, which the repair spares. 99 matches no row.
    put_u32(kPage + 176, r.changed);
    forget_calls();
    method(0x4884C0, kPage);
    EXPECT_EQ(values(), r.after) << r.changed;
    EXPECT_EQ(assertions(), r.asserted) << r.changed;
  }

  put_u32(kPage + 32, 200);
  method(0x487DC0, kPage);
  EXPECT_LT(a.i32(kPage + 32), 200);
}

TEST_F(ControlsPage, TextWrapAndTheSettingsStoredAtTheEnd) {
  constexpr std::uint32_t kBuffer = 0x20348000;
  const struct {
    std::uint32_t row, value;
    std::string text;
    Words asserted;
  } texts[] = {{2, 3, "rowtwo=three", {}}, {4, 1, "=one", {0x535EAC}}, {1, 4, "rowone", {0x535E8C}}};
  for (const auto& t : texts) {
    // The buffer is emptied first so that text from the previous case cannot pass for a result. An
    // unknown row leaves the name out, and an unknown value leaves only the name.
    a.put_text(kBuffer, "");
    forget_calls();
    call(0x487F60, kBuffer, t.row, t.value);
    EXPECT_EQ(text_at(kBuffer), t.text) << t.row;
    EXPECT_EQ(assertions(), t.asserted) << t.row;
  }
  forget_calls();
  call(0x487F60, 0u, 0u, 0u);
  EXPECT_EQ(assertions(), Words{0x535EC8});

  const struct {
    int value, low, high, after;
  } wraps[] = {{-1, 0, 3, 3}, {4, 0, 3, 0}, {2, 0, 3, 2}, {-5, -4, 3, 3}};
  for (const auto& w : wraps) {
    put_u32(kBuffer + 16, static_cast<std::uint32_t>(w.value));
    call(0x488410, kBuffer, w.low, w.high);
    EXPECT_EQ(a.i32(kBuffer + 16), w.after) << w.value;
  }

  make_page(0);
  put_u32(by_id(0) + 16, 3);
  put_u32(by_id(3) + 16, 0);
  // A row value of 2 is stored as 0, so this turns the setting from 1 to 0 when the page is
  // destroyed.
  put_u32(u32(kPage + 580) + 16, 2);
  forget_calls();
  EXPECT_EQ(method(0x487C10, kPage, 1u), kPage);
  EXPECT_EQ((Words{u32(kMap), u32(kMap + 12), u32(0x55FC2C), u32(0x55FC34)}), (Words{3, 0, 0, 0}));
  EXPECT_EQ(args_of("operator_delete").back(), Words{kPage});

  make_page(0);
  put_u32(by_id(0) + 16, 1);
  // With this word set, the destroy does not copy the rows back: row 0 holds 1, yet the first map
  // word stays 0. Otherwise the page's old values would overwrite the loaded ones.
  put_u32(0x561CE0, 1);  // a career just taken from the card
  forget_calls();
  method(0x487C30, kPage);
  EXPECT_EQ(u32(kMap), 0u);
  EXPECT_EQ(assertions(), Words{0x55FE10});
}

}  // namespace
}  // namespace plankrun::testing
