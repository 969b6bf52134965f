// The options screen's gap checklist and high-score pages through their
// natives at their retail addresses, on the menu toolkit's real lists, rows
// and text elements: the gap rows by group and points with their got marks,
// the level stepping over locked and hidden levels, the button-7 rebuild,
// the high-score rows gliding in and their texts from the table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/runtime/frontend/options/options_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using namespace options_fixture;

TEST(LevelPageRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x4840B0, "GapChecklist_Construct", 2, 5},   {0x484AB0, "GapChecklist_LevelLocked", 0, 1},
      {0x484AF0, "GapChecklist_ScalarDelete", 2, 1}, {0x484B10, "GapChecklist_Destroy", 2, 0},
      {0x484C10, "GapChecklist_Update", 2, 0},      {0x4850A0, "GapChecklist_StripBrackets", 0, 1},
      {0x4850F0, "GapChecklist_Draw", 2, 2},        {0x485290, "GapChecklist_SortRows", 2, 2},
      {0x4853B0, "GapChecklist_SortAll", 2, 0},     {0x485400, "HighScores_Construct", 2, 5},
      {0x485C90, "HighScores_ScalarDelete", 2, 1},  {0x485CB0, "HighScores_Destroy", 2, 0},
      {0x485D80, "HighScores_Update", 2, 0},        {0x485F90, "HighScores_Draw", 2, 2},
  });
}

constexpr std::uint32_t kLeft1 = 0x56B079, kLeft2 = 0x56B1E5, kRight1 = 0x56B089;

// Both pages: their retail constructors by address answer the object, the
// level names and formats are laid out, levels 8 and 9 open unless closed.
class LevelPages : public OptionsScreens {
 protected:
  static constexpr std::uint32_t kPage = 0x20500000, kElementText = 0x20346000;
  LevelPages() {
    for (const char* name : {"engine_0045b0a0", "engine_00419290"}) {
      computed[name] = [](const Words& w) { return w.at(0); };
    }
    a.put_text(kElementText, "TEXT");
    computed["engine_004a1ed0"] = [this](const Words& w) {  // a text element holding its first text
      put_u32(w.at(0) + 40, kElementText);
      return w.at(0);
    };
    computed["engine_004159d0"] = [this](const Words& w) { return late_levels_open || w.at(0) < 8 ? 1u : 0u; };
    a.put_text(0x5256DC, "%s");
    a.put_text(0x525764, "%d");
    for (std::uint32_t level = 0; level < 14; ++level) {
      a.put_text(0x53C1F8 + 428 * level, "LEVEL" + std::to_string(level));
    }
  }
  void zero_page(std::uint32_t size) {
    for (std::uint32_t offset = 0; offset < size; offset += 4) put_u32(kPage + offset, 0);
  }
  std::string element_text(std::uint32_t element) const { return a.memory.cstring(u32(element + 40), 64); }
  bool late_levels_open = true;
};

class GapChecklist : public LevelPages {
 protected:
  static constexpr std::uint32_t kTable = 0x541990;
  GapChecklist() {
    a.put_text(0x5253EC, "--");
    a.put_text(0x20343000, "%d of %d");
    put_u32(0x52E7AC, 0x20343000);
    computed["engine_00414770"] = [this](const Words& w) { return active.count(w.at(0)) != 0 ? 1u : 0u; };
    computed["engine_00414b10"] = [this](const Words& w) { return got.count(w.at(0)) != 0 ? 1u : 0u; };
  }
  // Record k of the gap table; the table ends after the last one put.
  std::uint32_t gap(std::uint32_t k, int number, int points, const std::string& name, bool is_active = true,
                    bool is_got = false) {
    const std::uint32_t record = kTable + 44 * k;
    a.put<std::uint16_t>(record, 1);
    a.put<std::int16_t>(record + 4, static_cast<std::int16_t>(number));
    a.put<std::int16_t>(record + 6, static_cast<std::int16_t>(points));
    a.put_text(record + 8, name);
    a.put<std::uint16_t>(record + 44, 0);
    if (is_active) active.insert(record);
    if (is_got) got.insert(record);
    return record;
  }
  void make_page(std::uint32_t level) {
    put_u32(0x56A898, level);
    zero_page(1284);
    method(0x4840B0, kPage, kFont, 0, 0, -1, -1);
  }
  std::uint32_t list() const { return u32(kPage + 840); }
  int level() const { return a.i32(kPage + 1244); }
  std::string column(std::uint32_t row, std::uint32_t c) const { return a.memory.cstring(row + 84 + 32 * c, 32); }
  std::uint32_t listed(int i) const { return u32(list() + 20 + 4 * static_cast<std::uint32_t>(i)); }

  std::set<std::uint32_t> active, got;
};

TEST_F(GapChecklist, RowsByGroupAndPointsWithTheirMarks) {
  gap(0, -2, 0, "HEAD A");
  gap(1, 1, 50, "[Rail] Gap", true, true);
  gap(2, 2, 20, "[Ledge] run");
  gap(3, 3, 50, "Second fifty");
  gap(4, -2, 0, "HEAD B");  // its next record is not active: no heading
  gap(5, 4, 30, "Inactive", false);
  gap(6, 5, 10, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", true, true);
  gap(7, -2, 0, "HEAD C");
  gap(8, 6, 5, "Last");
  put_u32(0x56A898, 3);
  make_page(3);
  EXPECT_EQ(u32(kPage), 0x5193E4u);
  EXPECT_EQ(list(), 0u);  // rows come with the first update
  forget_calls();
  method(0x484C10, kPage);
  EXPECT_EQ(ids(list()), (std::vector<int>{-2, 10, 20, 50, 50, -2, 5}));
  EXPECT_EQ(item_text(listed(0)), "HEAD A");
  EXPECT_EQ(column(listed(1), 0), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
  EXPECT_EQ(column(listed(1), 1), "10");
  EXPECT_EQ(column(listed(2), 0), "Ledge run");
  EXPECT_EQ(column(listed(2), 1), "--");
  EXPECT_EQ(column(listed(3), 0), "[Rail] Gap");
  EXPECT_EQ(column(listed(4), 0), "Second fifty");
  EXPECT_EQ(u32(listed(2) + 232 + 4), u32(kPage + 1236));  // the value column in the not-got style
  EXPECT_EQ(u32(listed(3) + 232), u32(kPage + 1228));
  EXPECT_EQ(element_text(u32(kPage + 1248)), "LEVEL3");
  EXPECT_EQ(element_text(u32(kPage + 1252)), "2 of 5");
  EXPECT_EQ(u32(0x56A898), 3u);  // restored
  EXPECT_EQ(u32(0x56DD58), 0x541990u);
  EXPECT_EQ(args_of("engine_0045b890"), (std::vector<Words>{{u32(kPage + 1260), 3}}));
  EXPECT_EQ(a.i32(kPage + 1240), 3);
  EXPECT_TRUE(assertions().empty());

  // The styles: got, heading and not got.
  const std::uint32_t styles[] = {u32(kPage + 1228), u32(kPage + 1232), u32(kPage + 1236)};
  EXPECT_EQ(a.i32s(styles[0] + 336, 2), (std::vector<int>{3072, 2048}));
  EXPECT_EQ(a.i32(styles[0] + 8), 0);
  EXPECT_EQ(a.i32(styles[1] + 8), 1);
  EXPECT_EQ(a.i32s(styles[1] + 344, 6), (std::vector<int>{182, 132, 36, 182, 132, 36}));
  EXPECT_EQ(a.i32s(styles[2] + 344, 6), (std::vector<int>{96, 64, 16, 64, 64, 64}));

  // A later update without a change builds nothing; button 7 rebuilds.
  forget_calls();
  method(0x484C10, kPage);
  EXPECT_TRUE(args_of("engine_00414770").empty());
  a.put<std::uint8_t>(0x56B069, 1);
  method(0x4850F0, kPage, 0, 0);
  EXPECT_EQ(a.get<std::uint8_t>(0x56B069), 0);
  method(0x484C10, kPage);
  EXPECT_EQ(ids(list()).size(), 7u);
  EXPECT_FALSE(args_of("engine_00414770").empty());
}

TEST_F(GapChecklist, AtMostNinetySixRows) {
  for (std::uint32_t k = 0; k < 100; ++k) gap(k, 1, static_cast<int>(100 - k), "G");
  make_page(0);
  method(0x484C10, kPage);
  const auto shown = ids(list());
  ASSERT_EQ(shown.size(), 96u);
  EXPECT_EQ(shown.front(), 5);  // sorted: the four past the cap are not listed
  EXPECT_EQ(assertions(), (Words(4, 0x535D64)));
  EXPECT_EQ(a.i32(u32(kPage + 1228) + 336), 3072);  // the got style word is intact
}

TEST_F(GapChecklist, LevelsStepOverTheHiddenAndLockedOnes) {
  gap(0, 1, 1, "G");
  const struct {
    std::uint32_t current;
    bool late_open;
    std::uint32_t edge;
    int start, after;
  } cases[] = {
      {12, true, 0, 0, 0},       {8, false, 0, 0, 0},         {7, false, kRight1, 7, 0},
      {0, false, kLeft2, 0, 7},  {9, true, kRight1, 9, 0},    {0, true, kLeft1, 0, 9},
      {4, true, 0, 4, 4},
  };
  for (const auto& c : cases) {
    late_levels_open = c.late_open;
    make_page(c.current);
    EXPECT_EQ(level(), c.start) << c.current;
    if (c.edge != 0) a.put<std::uint8_t>(c.edge, 1);
    forget_calls();
    method(0x4850F0, kPage, 0, 0);
    EXPECT_EQ(level(), c.after) << c.current;
    EXPECT_EQ(sounds(), c.edge != 0 ? Words{287} : Words{}) << c.current;
    for (const std::uint32_t edge : {kLeft1, kLeft2, kRight1}) EXPECT_EQ(a.get<std::uint8_t>(edge), 0);
  }
  late_levels_open = false;
  EXPECT_EQ(call(0x484AB0, 8u), 1u);
  EXPECT_EQ(call(0x484AB0, 9u), 1u);
  EXPECT_EQ(call(0x484AB0, 7u), 0u);
  late_levels_open = true;
  EXPECT_EQ(call(0x484AB0, 9u), 0u);
}

TEST_F(GapChecklist, SortStripAndTeardown) {
  a.put_text(0x20344000, "[a]b[[c]]");
  call(0x4850A0, 0x20344000u);
  EXPECT_EQ(text_at(0x20344000), "abc");

  gap(0, 1, 30, "X");
  gap(1, 2, 10, "Y");
  make_page(0);
  method(0x484C10, kPage);
  // A range with an empty slot reports it and sorts around it.
  put_u32(kPage + 844 + 8, 0);
  forget_calls();
  method(0x485290, kPage, 0, 2);
  EXPECT_EQ(assertions(), (Words{}));
  method(0x485290, kPage, 2, 3);
  EXPECT_EQ(assertions(), (Words{0x535D98}));

  // Arrows half of each second.
  for (const std::uint32_t frame : {31u, 30u}) {
    put_u32(0x56E320, frame);
    forget_calls();
    method(0x4850F0, kPage, 0, 0);
    int arrows = 0;
    for (const SeenCall& call : a.host.seen) {
      if (call.name.rfind("vcall_", 0) == 0 && call.args.size() == 4 && call.args[2] == 120) ++arrows;
    }
    EXPECT_EQ(arrows, frame == 31 ? 2 : 0) << frame;
  }

  forget_calls();
  EXPECT_EQ(method(0x484AF0, kPage, 1u), kPage);
  EXPECT_EQ(args_of("engine_004b52b0").size(), 1u);
  const auto fonts = args_of("font_destroy");
  ASSERT_GE(fonts.size(), 2u);
  EXPECT_EQ((std::vector<Words>(fonts.end() - 2, fonts.end())), (std::vector<Words>{{kPage + 508}, {kPage + 176}}));
  EXPECT_EQ(args_of("operator_delete").back(), Words{kPage});
}

TEST_F(GapChecklist, SortAllOrdersEachGroupAndTheDestroyKeepsThePage) {
  gap(0, -2, 0, "HEAD A");
  gap(1, 1, 30, "X");
  gap(2, 2, 10, "Y");
  gap(3, -2, 0, "HEAD B");
  gap(4, 3, 40, "Z");
  gap(5, 4, 20, "W");
  make_page(0);
  method(0x484C10, kPage);
  const auto slot_ids = [&] {
    std::vector<int> out;
    for (std::uint32_t slot = 0; slot < 6; ++slot) out.push_back(a.i32(u32(kPage + 844 + 4 * slot) + 8));
    return out;
  };
  ASSERT_EQ(slot_ids(), (std::vector<int>{-2, 10, 30, -2, 20, 40}));
  // Shuffled within and across the groups' bounds, headings kept in place.
  const std::uint32_t rows[] = {u32(kPage + 844 + 4), u32(kPage + 844 + 8), u32(kPage + 844 + 16),
                                u32(kPage + 844 + 20)};
  put_u32(kPage + 844 + 4, rows[1]);
  put_u32(kPage + 844 + 8, rows[0]);
  put_u32(kPage + 844 + 16, rows[3]);
  put_u32(kPage + 844 + 20, rows[2]);
  forget_calls();
  method(0x4853B0, kPage);
  EXPECT_EQ(slot_ids(), (std::vector<int>{-2, 10, 30, -2, 20, 40}));
  EXPECT_TRUE(assertions().empty());

  forget_calls();
  method(0x484B10, kPage);
  EXPECT_EQ(args_of("engine_004b52b0").size(), 1u);
  const auto freed = args_of("operator_delete");
  EXPECT_EQ(std::count(freed.begin(), freed.end(), Words{kPage}), 0);
  EXPECT_FALSE(freed.empty());  // the list, rows and styles
}

class HighScorePage : public LevelPages {
 protected:
  HighScorePage() {
    // The elements' vtables are not laid out: every virtual call lands on 0.
    // The first one-word call on each element after a level change is its
    // snap; the home x it finds is where it glides in from.
    computed["vcall_00000000"] = [this](const Words& w) {
      if (w.size() == 1) snapped_from.emplace(w.at(0), a.i32(w.at(0) + 8));
      return 0u;
    };
    computed["engine_00419290"] = [](const Words& w) { return w.at(0); };
    a.put_text(0x20345000, "HAWK");
    put_u32(0x53A3F8 + 368 * 2, 0x20345000);
  }
  void make_page(std::uint32_t level) {
    put_u32(0x56A898, level);
    zero_page(1964);
    method(0x485400, kPage, kFont, 0, 0, -1, -1);
  }
  std::uint32_t entry(std::uint32_t level, std::uint32_t r) const { return 0x569EBC + 64 * level + 8 * r; }
  int level() const { return a.i32(kPage + 1932); }
  std::map<std::uint32_t, int> snapped_from;
};

TEST_F(HighScorePage, RowsGlideInAndShowTheTableEveryFrame) {
  make_page(1);
  EXPECT_EQ(u32(kPage), 0x519404u);
  a.put<std::uint8_t>(entry(1, 0), 'A');
  a.put<std::uint8_t>(entry(1, 0) + 1, 'B');
  a.put<std::uint8_t>(entry(1, 0) + 2, 'C');
  a.put<std::uint8_t>(entry(1, 0) + 3, 2);
  put_u32(entry(1, 0) + 4, 12345);
  forget_calls();
  snapped_from.clear();
  method(0x485D80, kPage);
  const auto letters = args_of("engine_004193c0");
  ASSERT_EQ(letters.size(), 8u);
  EXPECT_EQ(letters[0], (Words{u32(kPage + 1832), 'A', 'B', 'C'}));
  EXPECT_EQ(element_text(u32(kPage + 1864)), "HAWK");
  EXPECT_EQ(element_text(u32(kPage + 1896)), "12345");
  EXPECT_EQ(element_text(u32(kPage + 1896 + 4)), "0");  // empty entries are shown too
  EXPECT_EQ(element_text(u32(kPage + 1936)), "LEVEL1");
  // Even rows from the right, odd from the left; all at rest afterwards.
  ASSERT_GE(snapped_from.size(), 24u);
  EXPECT_EQ(snapped_from[u32(kPage + 1832)], 544);
  EXPECT_EQ(snapped_from[u32(kPage + 1864)], 576);
  EXPECT_EQ(snapped_from[u32(kPage + 1896)], 832);
  EXPECT_EQ(snapped_from[u32(kPage + 1832 + 4)], -288);
  EXPECT_EQ(snapped_from[u32(kPage + 1864 + 4)], -192);
  EXPECT_EQ(snapped_from[u32(kPage + 1896 + 28)], -64);
  EXPECT_EQ((std::vector<int>{a.i32(u32(kPage + 1832 + 4) + 8), a.i32(u32(kPage + 1864) + 8),
                              a.i32(u32(kPage + 1896 + 28) + 8)}),
            (std::vector<int>{106, 192, 448}));

  // The table is read again every frame; the rows stay where they glide.
  put_u32(entry(1, 0) + 4, 7);
  forget_calls();
  method(0x485D80, kPage);
  EXPECT_EQ(element_text(u32(kPage + 1896)), "7");
  EXPECT_TRUE(args_of("engine_0045b890").empty());
  EXPECT_EQ(a.i32(u32(kPage + 1864) + 8), 192);
}

TEST_F(HighScorePage, LevelsIncludeTheNamedParkOnly) {
  const struct {
    std::uint32_t current;
    bool late_open, park_named;
    std::uint32_t edge;
    int start, after;
  } cases[] = {
      {9, true, false, kRight1, 9, 0},  {9, true, true, kRight1, 9, 13}, {13, true, true, kRight1, 13, 0},
      {0, false, false, kLeft1, 0, 7},  {11, true, false, 0, 0, 0},      {11, true, true, kLeft2, 13, 9},
  };
  for (const auto& c : cases) {
    late_levels_open = c.late_open;
    a.put<std::uint8_t>(0x561450, c.park_named ? 0 : 1);
    make_page(c.current);
    EXPECT_EQ(level(), c.start) << c.current;
    if (c.edge != 0) a.put<std::uint8_t>(c.edge, 1);
    method(0x485F90, kPage, 0, 0);
    EXPECT_EQ(level(), c.after) << c.current;
  }
  forget_calls();
  method(0x485CB0, kPage);  // the destroy alone keeps the page's block
  EXPECT_EQ(args_of("font_destroy").size(), 5u);
  const auto freed = args_of("operator_delete");
  EXPECT_EQ(std::count(freed.begin(), freed.end(), Words{kPage}), 0);

  make_page(0);
  forget_calls();
  EXPECT_EQ(method(0x485C90, kPage, 1u), kPage);
  EXPECT_EQ(args_of("font_destroy").size(), 5u);
  EXPECT_EQ(args_of("engine_004b52b0").size(), 1u);
  EXPECT_EQ(args_of("operator_delete").back(), Words{kPage});
}

}  // namespace
}  // namespace plankrun::testing
