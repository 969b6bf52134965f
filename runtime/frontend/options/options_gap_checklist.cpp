// The options screen's gap checklist page: for one level at a time, every
// active gap of the level with its points, grouped under headings, sorted
// by points within each group and marked got or not yet got by anyone; a
// title with the level's name, a count line and the level's preview window.
// Left and right step through the selectable levels; the rows are rebuilt
// in the update after a level change.
#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/options/options_menu_layout.h"
#include "runtime/frontend/options/options_screen.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/frontend/widgets/menu_item.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace options_menu;
namespace item = menu_item;
namespace props = menu_properties;

// GapChecklist, 1284 bytes, after its window part.
constexpr std::uint32_t kPageVtable = 0x5193E4;
// kFont is one word holding the address of the caller's font. The other two are whole fonts stored
// inside the page, 332 bytes each: 176 + 332 = 508, and 508 + 332 = 840, where the list pointer
// begins.
constexpr std::uint32_t kFont = 172, kTitleFont = 176, kPromptFont = 508;
// The row slots end at 844 + 4 * 96 = 1228, exactly where kGotStyle starts, so more than 96 slots
// would overwrite the style pointers.
constexpr std::uint32_t kList = 840, kRows = 844;  // 96 words
constexpr std::uint32_t kGotStyle = 1228, kHeadingStyle = 1232, kNotGotStyle = 1236;
// The level the rows were last built for, and the level now chosen. gaps_draw moves kLevel, and
// gaps_update rebuilds when the two differ.
constexpr std::uint32_t kBuiltLevel = 1240, kLevel = 1244;
constexpr std::uint32_t kTitle = 1248, kCount = 1252, kSpare = 1256, kVideo = 1260;
constexpr std::uint32_t kPagePrompts = 1264, kLeftArrow = 1276, kRightArrow = 1280;

// The three prompts fill the words at 1264, 1268 and 1272; a fourth entry would overwrite
// kLeftArrow at 1276.
constexpr struct {
  std::uint32_t key, text;
  std::int32_t x;
} kPromptEntries[] = {{0x52541C, 0x5252F0, 130}, {0x5258D8, 0x5252F0, 240}, {0x525400, 0x5252F0, 50}};
constexpr std::uint32_t kTitleText = 0x527C68, kLeftArrowName = 0x527C10, kRightArrowName = 0x527C20;
constexpr std::uint32_t kVideoSetNext = 0x45B890;
constexpr std::uint32_t kScrollListSize = 848;
constexpr std::int32_t kListBox[] = {60, 74, 512, 120, 0, 3, -2, 1};
constexpr std::uint32_t kListWraps = 441;  // byte of the list

// The gap definition table: 44-byte records until one whose i16 +0 is 0.
constexpr std::uint32_t kGapTable = 0x541990, kGapTableWord = 0x56DD58, kGapRecord = 44;
constexpr std::uint32_t kGapNumber = 4, kGapPoints = 6, kGapName = 8;
// The same -2 in two forms: the 16-bit number that marks a heading record in the table, and the
// 32-bit id of the row made from it. Gap rows carry their points as id, so -2 is not usable as a
// points value.
constexpr std::int32_t kHeadingNumber = -2;
constexpr std::uint32_t kHeadingId = 0xFFFFFFFE;
constexpr std::uint32_t kRowSize = 256, kNameLimit = 31;
constexpr std::uint32_t kValueText = 0x7FF00480;
// The first two are addresses of text. kCountFormatWord is the address of a word that points to
// its text, so it needs one more read.
constexpr std::uint32_t kPointsFormat = 0x525764, kNotGotText = 0x5253EC, kCountFormatWord = 0x52E7AC;
constexpr std::int32_t kValueColumnX = 360;

constexpr std::uint32_t kCurrentLevel = 0x56A898;
constexpr std::uint32_t kGapActive = 0x414770, kAnyoneGotGap = 0x414B10, kPadPollAny = 0x46F650;
constexpr std::uint32_t kSpoolReset = 0x4B52B0, kSpooler = 0x56DB4C;
constexpr std::uint32_t kRebuildEdge = 0x56B069;  // button record 7 of the first pad
// Two sets of four bytes, the second 0x16C above the first. Within a set they are 16 bytes apart,
// starting one record after kRebuildEdge.
constexpr std::uint32_t kNavigationEdges[] = {0x56B079, 0x56B1E5, 0x56B089, 0x56B1F5,
                                              0x56B099, 0x56B205, 0x56B0A9, 0x56B215};

constexpr std::uint32_t kAssertTooManyRows = 0x535D64, kAssertNullRow = 0x535D98, kAssertHeadingRow = 0x535D80;
constexpr std::uint64_t kTextLimit = 256;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }
// Sign-extends the 16 bits, so 0xFFFE gives -2 and can match kHeadingNumber.
std::int32_t signed_half(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return static_cast<std::int16_t>(half_at(memory, address));
}
// Address of a slot, not of the row in it: slot 2 is at page + 844 + 8 = page + 852.
std::uint32_t row_slot(std::uint32_t page, std::uint32_t slot) { return page + kRows + 4 * slot; }

}  // namespace

// Builds the window part first, then the fonts, styles, texts and pictures that sit on it. No list
// or row is made here; that is left to the first gaps_update.
std::uint32_t OptionsScreen::gaps_construct(std::uint32_t page, std::uint32_t font, std::int32_t x, std::int32_t y,
                                            std::int32_t width, std::int32_t height) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(page, x, y, width, height);
  screen.font_construct(page + kTitleFont);
  screen.font_construct(page + kPromptFont);
  set_word_at(memory, page, kPageVtable);
  set_word_at(memory, page + kFont, font);
  // Matches no real level number, so the first gaps_update sees a difference and builds the rows.
  set_word_at(memory, page + kBuiltLevel, 0xFFFFFFFF);
  set_word_at(memory, page + kLevel, word(start_level(&OptionsScreen::gap_level_selectable)));
  // gaps_rebuild drops the old list and rows before it makes new ones, so on its first run these
  // words must already read as empty.
  set_word_at(memory, page + kList, 0);
  for (std::uint32_t slot = 0; slot < kTableSlots; ++slot) set_word_at(memory, row_slot(page, slot), 0);

  // The prompts and title lines are given the addresses of these page fonts, so the fonts are
  // filled in before anything is made with them.
  prompt_font(page + kPromptFont);
  title_font(page + kTitleFont, font);
  for (std::uint32_t i = 0; i < std::size(kPromptEntries); ++i) {
    const auto& entry = kPromptEntries[i];
    const std::uint32_t prompt = screen.prompt(entry.key, entry.text, page + kPromptFont, entry.x, 220);
    set_word_at(memory, page + kPagePrompts + 4 * i, prompt);
    windows.window_add(page, prompt);
  }

  // A zero style is stored as it is, and the field writes that would go through it are skipped.
  // The heading and not-got styles below are both derived from this one.
  const std::uint32_t got = make_style(font, 0, 3072);
  if (got != 0) set_word_at(memory, got + props::kNormalScale, 2048);
  set_word_at(memory, page + kGotStyle, got);
  const std::uint32_t heading = derive_style(got, 182, 132, 36);
  if (heading != 0) {
    // The style holds its font inline at props::kFont, so adding the two offsets changes the
    // alignment for headings only and leaves the caller's font alone.
    set_word_at(memory, heading + props::kFont + font::kHAlign, 1);
    constexpr std::uint32_t kHeadingRgb[] = {182, 132, 36};
    for (std::uint32_t channel = 0; channel < 3; ++channel) {
      set_word_at(memory, heading + props::kNormalRgb + 4 * channel, kHeadingRgb[channel]);
    }
  }
  set_word_at(memory, page + kHeadingStyle, heading);
  const std::uint32_t not_got = dimmed_style(got);
  if (not_got != 0) {
    set_word_at(memory, not_got + props::kLargeScale, 3072);
    set_word_at(memory, not_got + props::kNormalScale, 2048);
  }
  set_word_at(memory, page + kNotGotStyle, not_got);

  // Both lines start with the same placeholder text. gaps_rebuild replaces the first with the
  // level's title and the second with the got and total counts.
  set_word_at(memory, page + kTitle, title_line(page, kTitleText, page + kTitleFont, 56));
  set_word_at(memory, page + kCount, title_line(page, kTitleText, page + kTitleFont, 70));
  set_word_at(memory, page + kLeftArrow, arrow_picture(kLeftArrowName, 2));
  set_word_at(memory, page + kRightArrow, arrow_picture(kRightArrowName, 0));
  set_word_at(memory, page + kSpare, 0);
  // Reads back kLevel, so it has to come after the start level is stored above.
  set_word_at(memory, page + kVideo, level_video(page, int_at(memory, page + kLevel)));
  return page;
}

// Rewrites the text in place, which fits because dropping characters can only shorten it: "[Roof]
// Gap" becomes "Roof Gap".
void OptionsScreen::gaps_strip_brackets(std::uint32_t text) {
  std::string kept;
  for (const char c : screen.memory.cstring(text, kTextLimit)) {
    if (c != '[' && c != ']') kept.push_back(c);
  }
  screen.write_string(text, kept);
}

// Bubble sort by ascending points over the slots first to last, both included; passes repeat until
// one makes no swap. Points 500, 100, 300 become 100, 300, 500 in the first pass, and the second
// pass only confirms the order. The range must hold no heading, as its id of -2 would be sorted
// like points.
void OptionsScreen::gaps_sort(std::uint32_t page, std::int32_t first, std::int32_t last) {
  auto& memory = screen.memory;
  // Covers empty ranges as well as single rows: gaps_sort_all passes last below first for a
  // heading with no rows before it.
  if (first >= last) return;
  const auto id = [&](std::int32_t k) {
    const std::uint32_t row = word_at(memory, row_slot(page, static_cast<std::uint32_t>(k)));
    return row != 0 ? int_at(memory, row + item::kId) : 0;
  };
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (std::int32_t k = first; k < last; ++k) {
      const std::uint32_t row = word_at(memory, row_slot(page, static_cast<std::uint32_t>(k)));
      if (row == 0) screen.services.assert_failed(kAssertNullRow);
      else if (word_at(memory, row + item::kId) == kHeadingId) screen.services.assert_failed(kAssertHeadingRow);
      const std::uint32_t next = word_at(memory, row_slot(page, static_cast<std::uint32_t>(k + 1)));
      // The strict comparison keeps rows with equal points in table order and lets the loop end. A
      // null slot is not swapped, so the rows on either side of it are sorted separately.
      if (row == 0 || next == 0 || id(k + 1) >= id(k)) continue;
      set_word_at(memory, row_slot(page, static_cast<std::uint32_t>(k)), next);
      set_word_at(memory, row_slot(page, static_cast<std::uint32_t>(k + 1)), row);
      swapped = true;
    }
  }
}

// Cuts the slots into groups at the headings and sorts each group by itself. With heading, 300,
// 100, heading, 50 in slots 0 to 4, the heading in slot 3 triggers a sort of slots 1 to 2, and
// first moves on to 4.
void OptionsScreen::gaps_sort_all(std::uint32_t page) {
  auto& memory = screen.memory;
  std::int32_t first = 0, last = -1;
  for (std::uint32_t slot = 0; slot < kTableSlots; ++slot) {
    const std::uint32_t row = word_at(memory, row_slot(page, slot));
    if (row == 0) continue;
    if (word_at(memory, row + item::kId) == kHeadingId) {
      gaps_sort(page, first, last);
      first = static_cast<std::int32_t>(slot) + 1;
    } else {
      last = static_cast<std::int32_t>(slot);
    }
  }
  // No heading follows the last group, so it is sorted here. This also covers a level without
  // headings.
  gaps_sort(page, first, last);
}

// Replaces the list and its rows with those of kLevel: walks the gap table into the slots, sorts
// them, hands them to the list, then refreshes the title, count and video.
void OptionsScreen::gaps_rebuild(std::uint32_t page) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  // No style fields are named, so the three styles survive for the new rows; gaps_destroy names
  // them all.
  drop_list_rows(page, kList, kRows, {});
  set_word_at(memory, page + kList, 0);
  // The walk fills only as many slots as it has rows, while the sort and the list_add loop scan
  // every slot. Old addresses left here would be used again.
  for (std::uint32_t slot = 0; slot < kTableSlots; ++slot) set_word_at(memory, row_slot(page, slot), 0);
  std::uint32_t list = screen.operator_new(kScrollListSize);
  if (list != 0) {
    const auto* box = kListBox;
    list = menus.scroll_construct(list, box[0], box[1], box[2], box[3], box[4], box[5], box[6], box[7]);
  }
  set_word_at(memory, page + kList, list);
  if (list != 0) set_byte_at(memory, list + kListWraps, 0);

  // The gap tests are passed only the record, so the page's level is put in the global for the
  // walk. The saved value must go back afterwards, or browsing this page would change the current
  // level elsewhere.
  const std::uint32_t saved_level = global_word(memory, kCurrentLevel);
  const std::int32_t level = int_at(memory, page + kLevel);
  set_global_word(memory, kCurrentLevel, word(level));
  set_global_word(memory, kGapTableWord, kGapTable);
  const std::uint32_t got_style = word_at(memory, page + kGotStyle);
  const std::uint32_t not_got_style = word_at(memory, page + kNotGotStyle);
  std::uint32_t rows = 0, got = 0, total = 0;
  const auto active = [&](std::uint32_t record) { return screen.engine_value(kGapActive, {record}) != 0; };
  for (std::uint32_t record = kGapTable; half_at(memory, record) != 0; record += kGapRecord) {
    if (signed_half(memory, record + kGapNumber) == kHeadingNumber) {
      // A heading has no state of its own: it is shown if the record right after it, 44 bytes on,
      // is active. The first gap of a group therefore stands for the whole group.
      if (!active(record + kGapRecord) || rows >= kTableSlots) continue;
      std::uint32_t row = screen.operator_new(item::kTextItemSize);
      if (row != 0) row = menus.text_construct(row, kHeadingId, record + kGapName, word_at(memory, page + kHeadingStyle));
      // The slot is used up even if the allocation gave zero; the sort and the list_add loop both
      // skip null slots.
      set_word_at(memory, row_slot(page, rows++), row);
      continue;
    }
    if (!active(record)) continue;
    // A gap that finds no free slot is left out of got and total too, so the count line covers
    // only gaps that were given a slot.
    if (rows >= kTableSlots) {
      screen.services.assert_failed(kAssertTooManyRows);
      continue;
    }
    const bool gap_got = screen.engine_value(kAnyoneGotGap, {record}) != 0;
    const std::int32_t points = signed_half(memory, record + kGapPoints);
    screen.scratch_line(item::text_upto(memory, record + kGapName, kNameLimit));
    // A gap nobody has got shows a fixed text instead of its points, yet it is still sorted by
    // them, since the row's id holds the points either way.
    const std::string value = gap_got ? retail_format(memory.cstring(kPointsFormat, kTextLimit), {}, {points})
                                      : memory.cstring(kNotGotText, kTextLimit);
    // scratch_text takes an offset from kScratchLine, hence the subtraction. The name and the
    // value need separate buffers because the name is still to be read when the value is written.
    screen.scratch_text(kValueText - kScratchLine, value);
    if (!gap_got) gaps_strip_brackets(kScratchLine);
    const std::uint32_t style = gap_got ? got_style : not_got_style;
    std::uint32_t row = screen.operator_new(kRowSize);
    // The points go in as the row's id, which is what gaps_sort compares.
    if (row != 0) row = menus.row_construct(row, word(points), kScratchLine, style, 2, 0, 0);
    if (row != 0) menus.vcall_item("item_set_column", row, 9, {kValueText, 1, word(kValueColumnX), style});
    if (gap_got) ++got;
    set_word_at(memory, row_slot(page, rows++), row);
    ++total;
  }
  // Sorting has to come before the loop below, because rows are added to the list in slot order.
  gaps_sort_all(page);
  for (std::uint32_t slot = 0; slot < kTableSlots; ++slot) {
    if (const std::uint32_t row = word_at(memory, row_slot(page, slot)); row != 0) list_call(list, "list_add", 6, {row});
  }
  set_global_word(memory, kCurrentLevel, saved_level);
  list_call(list, "list_layout", 2);

  set_level_title(word_at(memory, page + kTitle), page + kTitleFont, level);
  const std::string count_format = item::text_upto(memory, global_word(memory, kCountFormatWord), 64);
  const std::uint32_t count_text =
      screen.scratch_line(retail_format(count_format, {}, {static_cast<std::int32_t>(got), static_cast<std::int32_t>(total)}));
  if (const std::uint32_t count = word_at(memory, page + kCount); count != 0) screen.windows->text_set_string(count, count_text);
  if (const std::uint32_t video = word_at(memory, page + kVideo); video != 0) {
    screen.engine(kVideoSetNext, {video, word(level)});
  }
  // Ends the rebuild: from here gaps_update leaves the rows alone until the level changes or
  // gaps_draw resets this word.
  set_word_at(memory, page + kBuiltLevel, word(level));
}

void OptionsScreen::gaps_update(std::uint32_t page) {
  auto& memory = screen.memory;
  if (word_at(memory, page + kBuiltLevel) != word_at(memory, page + kLevel)) gaps_rebuild(page);
  screen.windows->window_update(page);
}

// Handles input as well as drawing. A level chosen here is only stored; the rows on screen stay
// those of the old level until gaps_update runs.
void OptionsScreen::gaps_draw(std::uint32_t page, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  if (std::any_of(std::begin(kNavigationEdges), std::end(kNavigationEdges),
                  [&](std::uint32_t edge) { return global_byte(memory, edge) != 0; })) {
    screen.sfx(kSoundNavigate);
  }
  const std::int32_t step = level_step_edges();
  set_word_at(memory, page + kLevel,
              word(step_level(int_at(memory, page + kLevel), step, &OptionsScreen::gap_level_selectable)));
  // Clearing the edge makes one press count once. Resetting kBuiltLevel then forces a rebuild
  // although the level is the same.
  if (global_byte(memory, kRebuildEdge) != 0) {
    set_global_byte(memory, kRebuildEdge, 0);
    set_word_at(memory, page + kBuiltLevel, 0xFFFFFFFF);
  }
  // The list is zero until the first gaps_update, so a draw before that skips it.
  if (const std::uint32_t list = word_at(memory, page + kList); list != 0) {
    list_call(list, "list_draw", 3);
    list_call(list, "list_navigate", 5, {screen.engine_value(kPadPollAny)});
    list_call(list, "list_follow", 4);
  }
  draw_arrows(word_at(memory, page + kLeftArrow), word_at(memory, page + kRightArrow), 30);
  screen.windows->window_draw(page, x, y);
}

// Takes the page apart with the window part last. The arrow pictures were not added to the window,
// so they are deleted here, while the prompts, which were added, are not.
void OptionsScreen::gaps_destroy(std::uint32_t page) {
  auto& memory = screen.memory;
  set_word_at(memory, page, kPageVtable);
  drop_list_rows(page, kList, kRows, {kGotStyle, kHeadingStyle, kNotGotStyle});
  screen.engine(kSpoolReset, {global_word(memory, kSpooler)});
  for (const std::uint32_t field : {kLeftArrow, kRightArrow}) {
    if (const std::uint32_t picture = word_at(memory, page + field); picture != 0) virtual_delete(picture);
  }
  screen.font_destroy(page + kPromptFont);
  screen.font_destroy(page + kTitleFont);
  screen.windows->window_destroy(page);
}

// Bit 0 of flags decides whether the page's memory is freed after the teardown. The address is
// returned in both cases, and after a free it must not be used to reach the page.
std::uint32_t OptionsScreen::gaps_delete(std::uint32_t page, std::uint32_t flags) {
  gaps_destroy(page);
  if ((flags & 1) != 0) screen.operator_delete(page);
  return page;
}

}  // namespace plankrun::runtime::frontend
