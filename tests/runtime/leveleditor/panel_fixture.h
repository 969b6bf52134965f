/*
 * Prepares arena memory for tests of the panel. The constructor installs the hook and the font
 * answers, writes the format texts, allocates a zeroed panel and then fills the default tables
 * through lay_tables. A test may call lay_tables again to replace them, but the panel must already
 * exist, because the piece and category counts are stored in it. The small readers at the end
 * fetch results back from the same memory.
 */
#pragma once
// A panel record over small retail piece and category tables, with the
// font measures answered through the engine hook: a text is 8 pixels a
// character wide and 10 high.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/panel_layout.h"
#include "tests/runtime/leveleditor/editor_arena.h"

namespace plankrun::testing {

namespace panel_layout = runtime::leveleditor::panel_layout;

class PanelFixture : public EditorArena {
 protected:
  static constexpr std::uint32_t kTextWidth = 0x44A4D0, kTextExtent = 0x44A540;
  static constexpr std::int32_t kGlyphWidth = 8, kLineHeight = 10;

  struct Piece {
    // One code for each of four variants of the piece. Codes need not be unique: Pool and Bowl
    // share 0xA0 in the third place.
    std::uint8_t codes[4];
    std::string name;
    std::uint8_t flags;
  };
  struct Category {
    std::uint8_t first_code;
    std::string name;
    // Stored in the byte that remembered reads back, so a test can see whether the category's
    // piece has changed.
    std::uint8_t last_code;
  };

  PanelFixture() {
    hook_calls();
    // The text is the routine's second argument; "Ramp" measures 4 * 8 = 32 pixels.
    hook_work[kTextWidth] = [this](const std::vector<std::uint32_t>& w) {
      return static_cast<std::uint32_t>(kGlyphWidth * text_at(w.at(1)).size());
    };
    hook_answers[kTextExtent] = {static_cast<std::uint32_t>(kLineHeight)};
    put_text(panel_layout::kPiecePosition, "%d/%d");
    put_text(panel_layout::kCategoryPosition, "%d of %d");
    put_text(panel_layout::kNameFormat, "%s");
    panel = block(runtime::leveleditor::layout::kPanelBytes, 0);
    put_u32(panel + panel_layout::kPanelTop, 28);
    put_u32(panel + panel_layout::kLeftImageX, 60);
    put_u32(panel + panel_layout::kRightImageX, 400);
    // Three categories: Street (Ramp, Rail, Box), Pools (Pool, Bowl), Tools (Gap).
    lay_tables({{{0x10, 0x50, 0x90, 0xD0}, "Ramp", 0},
                {{0x11, 0x51, 0x91, 0xD1}, "Rail", 0x80},
                {{0x12, 0x52, 0x92, 0xD2}, "Box", 0},
                {{0x20, 0x60, 0xA0, 0xE0}, "Pool", 0},
                {{0x21, 0x61, 0xA0, 0xE1}, "Bowl", 0},
                {{0x30, 0x70, 0xB0, 0xF0}, "Gap", 0}},
               {{0x10, "Street", 0x10}, {0x20, "Pools", 0x21}, {0x30, "Tools", 0x30}});
  }

  // Record i of a retail table, cleared; the end record begins with 0xFF.
  std::uint32_t record(std::uint32_t table, std::uint32_t bytes, std::uint32_t i, bool end) {
    // Clearing first removes leftovers of an earlier, longer name or set of flags when a table is
    // laid again.
    const std::uint32_t at = table + bytes * i;
    for (std::uint32_t k = 0; k < bytes; ++k) a.put<std::uint8_t>(at + k, 0);
    if (end) a.put<std::uint8_t>(at, 0xFF);
    return at;
  }

  void lay_tables(const std::vector<Piece>& pieces, const std::vector<Category>& categories) {
    namespace P = panel_layout;
    // Runs one step past the last piece to write the end record, then breaks before pieces[i]
    // would be read out of range. Older records beyond the end mark are left as they were.
    for (std::uint32_t i = 0; i <= pieces.size(); ++i) {
      const std::uint32_t at = record(P::kPieceRecords, P::kPieceBytes, i, i == pieces.size());
      if (i == pieces.size()) break;
      for (std::uint32_t t = 0; t < 4; ++t) a.put<std::uint8_t>(at + t, pieces[i].codes[t]);
      put_text(at + P::kPieceName, pieces[i].name);
      a.put<std::uint8_t>(at + P::kPieceFlags, pieces[i].flags);
    }
    for (std::uint32_t i = 0; i <= categories.size(); ++i) {
      const std::uint32_t at = record(P::kCategoryRecords, P::kCategoryBytes, i, i == categories.size());
      if (i == categories.size()) break;
      a.put<std::uint8_t>(at, categories[i].first_code);
      put_text(at + P::kCategoryName, categories[i].name);
      a.put<std::uint8_t>(at + P::kCategoryLast, categories[i].last_code);
    }
    // The counts leave out the end record, so the default tables give 6 pieces and 3 categories.
    put_u32(panel + P::kPieceCount, static_cast<std::uint32_t>(pieces.size()));
    put_u32(panel + P::kCategoryCount, static_cast<std::uint32_t>(categories.size()));
  }

  std::uint32_t word(std::uint32_t offset) const { return u32(panel + offset); }
  std::int32_t value(std::uint32_t offset) const { return a.i32(panel + offset); }
  std::string line(std::uint32_t offset) const { return text_at(panel + offset); }
  std::uint8_t remembered(std::uint32_t category) const {
    return a.get<std::uint8_t>(panel_layout::kCategoryRecords + panel_layout::kCategoryBytes * category +
                               panel_layout::kCategoryLast);
  }

  std::uint32_t panel = 0;
};

}  // namespace plankrun::testing
