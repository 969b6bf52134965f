// The retail piece tables: piece records by theme column, the piece list that
// park buffers store positions of, the turn table, the piece categories and
// the theme piece words.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/genobjs/gen_objs.h"

namespace plankrun::runtime::genobjs {

namespace {

namespace views = core::views;
using namespace layout;

// Retail assertion texts.
constexpr std::uint32_t kNoThemeRow = 0x52B584;
constexpr std::uint32_t kNoListRow = 0x52B5F4;
constexpr std::uint32_t kNotInList = 0x52B5D8;
constexpr std::uint32_t kNoTranslateRow = 0x52B620;
constexpr std::uint32_t kNoKindRow = 0x52B64C;  // a log line
constexpr std::uint32_t kNoTurnRow = 0x52B678;

// The tables end at a 255 (254 for the piece list); a table without its end
// stops the game rather than reading on through the image.
constexpr std::uint64_t kTableRowLimit = 0x10000;

std::uint32_t record(std::uint32_t row) { return kPieceRecords + kPieceRecordBytes * row; }

}  // namespace

// 0x444010 EditorPieces_ClearFlag
void GenObjs::pieces_clear_flag() { views::set_global_byte(bridge.memory, kCurrentShade, 0); }

// 0x4441C0 EditorPieces_Find. The id is compared before the end test, so
// 255 finds the end row; an id above 255 never matches.
std::int32_t GenObjs::piece_find(std::uint32_t id, std::uint32_t column) {
  BoundedLoop rows("EditorPieces_Find", "the piece record table", kTableRowLimit);
  for (std::uint32_t row = 0;; ++row) {
    rows.step();
    const std::uint32_t b = views::byte_at(bridge.memory, record(row) + column);
    if (b == id) return static_cast<std::int32_t>(row);
    if (b == kTableEnd) return -1;
  }
}

std::int32_t GenObjs::theme_row(std::uint32_t id, std::uint32_t text) {
  const std::int32_t row = piece_find(id, views::global_word(bridge.memory, kTheme));
  if (row < 0) bridge.services.assert_failed(text);
  return row;
}

// 0x444210 EditorPieces_ThemeId
std::int32_t GenObjs::piece_theme_id(std::uint32_t id, std::uint32_t column) {
  const std::int32_t row = piece_find(id, 0);
  if (row < 0) {
    bridge.services.assert_failed(kNoThemeRow);
    return -1;
  }
  return static_cast<std::int32_t>(views::byte_at(bridge.memory, record(row) + column));
}

// 0x444280 EditorPieces_IsSpecial: whole words of the three layer tables.
bool GenObjs::piece_is_special(std::uint32_t id) {
  for (const std::uint32_t table : {kLayerTableA, kLayerTableB, kLayerTableC}) {
    for (std::uint32_t k = 0; k < kLayers; ++k) {
      if (views::word_at(bridge.memory, table + 4 * k) == id) return true;
    }
  }
  return false;
}

// 0x4442B0 EditorPieces_ListIndex. Empty positions are passed over like any
// other byte that is not the base id.
std::uint32_t GenObjs::piece_list_index(std::uint32_t id) {
  const std::int32_t row = theme_row(id, kNoListRow);
  if (row < 0) return 0;
  const std::uint32_t base = views::byte_at(bridge.memory, record(row));
  BoundedLoop positions("EditorPieces_ListIndex", "the piece list", kTableRowLimit);
  for (std::uint32_t position = 0;; ++position) {
    positions.step();
    const std::uint32_t b = views::byte_at(bridge.memory, kPieceList + position);
    if (b == kListEnd) {
      bridge.services.assert_failed(kNotInList);
      return 0;
    }
    if (b == base) return position;
  }
}

// 0x444380 LevelGen_TranslatePieceReference. The position is one a buffer
// stored; it is not range-tested.
std::int32_t GenObjs::piece_translate(std::uint32_t position) {
  const std::uint32_t b = views::byte_at(bridge.memory, kPieceList + position);
  if (b == kListEmpty) return -1;
  const std::int32_t row = piece_find(b, 0);
  if (row < 0) {
    bridge.services.assert_failed(kNoTranslateRow);
    return -1;
  }
  return static_cast<std::int32_t>(
      views::byte_at(bridge.memory, record(row) + views::global_word(bridge.memory, kTheme)));
}

// 0x444410 EditorPieces_Kind
std::uint32_t GenObjs::piece_kind(std::uint32_t id) {
  const std::int32_t row = piece_find(id, views::global_word(bridge.memory, kTheme));
  if (row < 0) {
    log(kNoKindRow);
    return 3;
  }
  return views::byte_at(bridge.memory, record(row) + kPieceKind);
}

// 0x444450 EditorPieces_TurnedId: a row's match is tested before its end mark.
std::uint32_t GenObjs::piece_turned(std::uint32_t id, std::uint32_t rotation, std::uint32_t base) {
  const std::int32_t row = theme_row(id, kNoTurnRow);
  if (row < 0) return 0;
  const std::uint32_t base_id = views::byte_at(bridge.memory, record(row));
  BoundedLoop rows("EditorPieces_TurnedId", "the turn table", kTableRowLimit);
  for (std::uint32_t at = kTurnTable;; at += kTurnRowBytes) {
    rows.step();
    const std::uint32_t b = views::byte_at(bridge.memory, at);
    if (b == base_id) return views::byte_at(bridge.memory, at + 1 + ((rotation - base) & 3));
    if (b == kTableEnd) return 0;
  }
}

// 0x444020 EditorPieces_Setup. A base piece without a record leaves -1 in its
// word, after the assertion.
void GenObjs::pieces_setup(std::uint32_t theme) {
  auto& memory = bridge.memory;
  views::set_global_word(memory, kTheme, theme);
  for (const ThemeSlot& slot : kSlots) {
    views::set_global_word(memory, slot.word, static_cast<std::uint32_t>(piece_theme_id(slot.base_id, theme)));
  }
  BoundedLoop categories("EditorPieces_Setup", "the piece category table", kTableRowLimit);
  for (std::uint32_t at = kCategories;; at += kCategoryRowBytes) {
    categories.step();
    const std::uint32_t first = views::byte_at(memory, at);
    if (first == kTableEnd) break;
    views::set_byte_at(memory, at + kCategorySelected, first);
  }
  BoundedLoop records("EditorPieces_Setup", "the piece record table", kTableRowLimit);
  std::uint32_t count = 0;
  while (true) {
    records.step();
    if (views::byte_at(memory, record(count) + theme) == kTableEnd) break;
    ++count;
  }
  views::set_global_word(memory, kThemePieceCount, count);
}

}  // namespace plankrun::runtime::genobjs
