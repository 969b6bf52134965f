// The options screen's movie list page: the game's movies from the retail
// movie table in a scroll list, one row per shown movie (rows of locked
// movies cannot be highlighted) and a done row. Confirm plays the
// highlighted movie with the front end's loop sound silenced and faded back
// in after; the page stays open. Whether a movie is unlocked follows one
// rule per movie type on the career state.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/options/options_menu_layout.h"
#include "runtime/frontend/options/options_screen.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::half_at;
using core::views::set_byte_at;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace options_menu;
namespace item = menu_item;

// MovieList, 568 bytes, after its window part.
constexpr std::uint32_t kPageVtable = 0x519424;
constexpr std::uint32_t kList = 176;
constexpr std::uint32_t kRows = 180;  // 96 words: the movie rows, then the done row
constexpr std::uint32_t kRowProperties = 564;
constexpr std::uint32_t kScrollListSize = 848;
constexpr std::int32_t kListBox[] = {0, 40, 512, 160, 1, 100, 2, 1};
// The last slot is kept for the done row: a row past the 96 slots would
// overwrite the properties word.
constexpr std::uint32_t kMovieRowCap = kTableSlots - 1;

// The movie table: 36-byte records until one whose first word is 0.
constexpr std::uint32_t kMovieTableWord = 0x52D4A8, kMovieRecord = 36;
constexpr std::uint32_t kTitle = 4, kType = 8;  // type: 16 bits
constexpr std::uint32_t kDoneTextWord = 0x52E79C;
constexpr std::uint32_t kDoneRow = 0;

// The tables the unlock rules read.
constexpr std::uint32_t kCharacterTable = 0x53A510, kCharacterRecord = 368, kCharacters = 20;
constexpr std::uint32_t kCharacterFlags = 4, kCharacterMovie = 16;
constexpr std::uint32_t kCustomFlag = 0x02;
constexpr std::uint32_t kHideType5 = 0x53A514, kHideType5Bit = 0x08;
constexpr std::uint32_t kLevelTable = 0x53C240, kLevelRecord = 428, kLevels = 13, kLevelMovie = 0x50;
constexpr std::uint32_t kCareerRecords = 0x568A6C;
constexpr std::uint32_t kType5Bit = 0x40;  // byte +1 of career record 0
constexpr std::int32_t kMedalsNeeded = 3;

// Retail routines.
constexpr std::uint32_t kCountGoldMedals = 0x4164B0, kCountMedals = 0x416530, kLevelOpen = 0x4159D0;
constexpr std::uint32_t kFindCareerRecord = 0x416050, kMapEnabledIndex = 0x4B1980;
constexpr std::uint32_t kStopVoice = 0x4AD9F0, kPlayMovie = 0x454D10, kStartShellMusic = 0x454710;

// The front end's loop sound.
constexpr std::uint32_t kShellMusicLevel = 0x561C84, kShellMusicTarget = 0x561C94, kShellMusicVoice = 0x52CB38;
constexpr std::uint32_t kShellMusicFull = 0x3FFF;

constexpr std::uint32_t kAssertBadType = 0x535E34, kAssertNoCharacter = 0x535DF4, kAssertNoLevel = 0x535E50,
                        kAssertNoSlot = 0x535E24;

// The last index of the records (`count` of `size` bytes from `table`)
// whose word at `field` is `id`; -1 when none is.
int last_match(const flat_memory::RetailMemory& memory, std::uint32_t table, std::uint32_t size,
               std::uint32_t count, std::uint32_t field, std::uint32_t id) {
  int found = -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (global_word(memory, table + size * i + field) == id) found = static_cast<int>(i);
  }
  return found;
}

std::uint32_t character_record(int c) { return kCharacterTable + kCharacterRecord * static_cast<std::uint32_t>(c); }

}  // namespace

std::uint32_t OptionsScreen::movie_unlocked(std::uint32_t type_word, std::uint32_t id) {
  auto& memory = screen.memory;
  const std::uint32_t type = type_word & 0xFFFF;
  if (type != 3 && host_options().movies_unlocked) return 1;
  const auto medals_of = [&](std::uint32_t routine, std::uint32_t character) {
    const std::uint32_t record = screen.engine_value(kFindCareerRecord, {character});
    return static_cast<std::int32_t>(screen.engine_value(routine, {record})) >= kMedalsNeeded;
  };
  switch (type) {
    case 0:
      return 1;
    case 1:
    case 4: {
      const int c = last_match(memory, kCharacterTable, kCharacterRecord, kCharacters, kCharacterMovie, id);
      if (c < 0) {
        screen.services.assert_failed(kAssertNoCharacter);
        return 0;
      }
      if ((global_byte(memory, character_record(c) + kCharacterFlags) & kCustomFlag) != 0) {
        for (std::uint32_t i = 0; i < 4; ++i) {
          if (medals_of(kCountGoldMedals, screen.engine_value(kMapEnabledIndex, {i}))) return 1;
        }
        return 0;
      }
      return medals_of(kCountGoldMedals, static_cast<std::uint32_t>(c)) ? 1 : 0;
    }
    case 2: {
      const int l = last_match(memory, kLevelTable, kLevelRecord, kLevels, kLevelMovie, id);
      if (l < 0) {
        screen.services.assert_failed(kAssertNoLevel);
        return 0;
      }
      return screen.engine_value(kLevelOpen, {static_cast<std::uint32_t>(l), 3}) != 0 ? 1 : 0;
    }
    case 3:
      return 0;
    case 5:
      return (global_byte(memory, kCareerRecords + 1) & kType5Bit) != 0 ? 1 : 0;
    case 6:
      for (std::uint32_t i = 0; i < kCharacters; ++i) {
        if (medals_of(kCountMedals, i)) return 1;
      }
      return 0;
    default:
      screen.services.assert_failed(kAssertBadType);
      return 0;
  }
}

std::uint32_t OptionsScreen::movie_construct(std::uint32_t page, std::uint32_t font, std::int32_t /*x*/,
                                             std::int32_t /*y*/, std::int32_t /*width*/, std::int32_t /*height*/,
                                             std::uint32_t up_arrow, std::uint32_t down_arrow) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  screen.windows->window_construct(page, 0, 0, -1, -1);
  set_word_at(memory, page, kPageVtable);
  std::uint32_t list = screen.operator_new(kScrollListSize);
  if (list != 0) {
    const auto* box = kListBox;
    list = menus.scroll_construct(list, box[0], box[1], box[2], box[3], box[4], box[5], box[6], box[7]);
  }
  set_word_at(memory, page + kList, list);
  const std::uint32_t style = make_style(font, 1, 3072);
  set_word_at(memory, page + kRowProperties, style);
  for (std::uint32_t i = 0; i < kTableSlots; ++i) set_word_at(memory, page + kRows + 4 * i, 0);

  std::uint32_t rows = 0;
  const auto add_row = [&](std::uint32_t id, std::uint32_t text) {
    std::uint32_t row = screen.operator_new(item::kTextItemSize);
    if (row != 0) row = menus.text_construct(row, id, text, style);
    set_word_at(memory, page + kRows + 4 * rows, row);
    if (row != 0) list_call(list, "list_add", 6, {row});
    ++rows;
    return row;
  };

  const std::uint32_t table = global_word(memory, kMovieTableWord);
  std::uint32_t id = 0;
  for (std::uint32_t record = table; global_word(memory, record) != 0; record += kMovieRecord) {
    --id;  // -1, -2, ... for every record, shown or not
    const std::uint32_t type = half_at(memory, record + kType);
    const std::uint32_t title = global_word(memory, record + kTitle);
    bool shown = false;
    if (type == 6) {
      shown = true;
    } else if (type == 5) {
      shown = (global_byte(memory, kHideType5) & kHideType5Bit) == 0;
    } else if (type == 4) {
      const int c = last_match(memory, kCharacterTable, kCharacterRecord, kCharacters, kCharacterMovie, id);
      if (c < 0) screen.services.assert_failed(kAssertNoCharacter);
      shown = c >= 0 && global_word(memory, character_record(c)) != 0;
    } else {
      shown = title != 0;
    }
    if (!shown) continue;
    if (rows >= kMovieRowCap) {
      screen.services.assert_failed(kAssertNoSlot);
      continue;  // the last slot stays the done row's
    }
    const std::uint32_t row = add_row(id, title);
    if (row != 0 && movie_unlocked(type, id) == 0) set_byte_at(memory, row + item::kEnabled, 0);
  }
  if (rows >= kTableSlots) screen.services.assert_failed(kAssertNoSlot);
  add_row(kDoneRow, global_word(memory, kDoneTextWord));

  list_call(list, "list_arrows", 1, {up_arrow, down_arrow, 5});
  list_call(list, "list_layout", 2);
  return page;
}

void OptionsScreen::movie_draw(std::uint32_t page, std::int32_t x, std::int32_t y) {
  nav_sound();
  if (const std::uint32_t list = word_at(screen.memory, page + kList); list != 0) {
    list_call(list, "list_draw", 3);
    screen.services.note("pad_edges", {0, 0, 6}, {});
    list_call(list, "list_navigate", 5, {screen.services.value("pad_edges", -1)});
    list_call(list, "list_follow", 4);
  }
  screen.windows->window_draw(page, x, y);
}

void OptionsScreen::movie_update(std::uint32_t page) { screen.windows->window_update(page); }

std::uint32_t OptionsScreen::movie_step(std::uint32_t page) {
  auto& memory = screen.memory;
  if (either(memory, kConfirmEdges)) {
    screen.sfx(kSoundConfirm);
    clear_both(memory, kConfirmEdges);
    const std::uint32_t list = word_at(memory, page + kList);
    const std::uint32_t id = list != 0 ? screen.menus->list_highlighted_id(list) : kDoneRow;
    if (id == kDoneRow) return 1;
    set_global_word(memory, kShellMusicLevel, 0);
    set_global_word(memory, kShellMusicTarget, 0);
    if (global_int(memory, kShellMusicVoice) != -1) {
      screen.engine(kStopVoice, {global_word(memory, kShellMusicVoice)});
      set_global_word(memory, kShellMusicVoice, 0xFFFFFFFF);
    }
    screen.engine(kPlayMovie, {id});
    set_global_word(memory, kShellMusicLevel, 0);
    set_global_word(memory, kShellMusicTarget, kShellMusicFull);
    screen.engine(kStartShellMusic);  // the loop sound fades back in
    return 0;
  }
  if (take_back()) return 2;
  return 0;
}

void OptionsScreen::movie_destroy(std::uint32_t page) {
  auto& memory = screen.memory;
  set_word_at(memory, page, kPageVtable);
  drop_list_rows(page, kList, kRows, {kRowProperties});
  screen.windows->window_destroy(page);
}

std::uint32_t OptionsScreen::movie_delete(std::uint32_t page, std::uint32_t flags) {
  movie_destroy(page);
  if ((flags & 1) != 0) screen.operator_delete(page);
  return page;
}

}  // namespace plankrun::runtime::frontend
