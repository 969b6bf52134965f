// One frame of the editor panel: the strip and the meter slide toward their
// targets, the widgets ease toward their homes, and the message box runs
// its states: idle, shown (sliding in), leaving (sliding out).

#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/leveleditor/cursor_layout.h"
#include "runtime/leveleditor/level_editor.h"
#include "runtime/leveleditor/panel_layout.h"
#include "runtime/leveleditor/panel_text.h"

namespace plankrun::runtime::leveleditor {

namespace {

namespace views = core::views;
using namespace panel_layout;

// Positions close on their targets by a fraction of the remaining distance each frame, and this
// test tells when to snap. Without the snap a halved distance of 1 would give a step of 0 and the
// box would stop short, yet the leaving state waits for exact equality with its target. ui_update
// moves everything first and runs the message states last, so a target set by a state takes effect
// on the next frame. show_message is reached from the idle state alone, which means an old message
// has slid out before the shared text lines are rewritten.
bool near(std::int32_t d) { return d >= -1 && d <= 1; }

// The requested message built into its lines and measured; the box then slides in.
void show_message(LevelEditor& kit, std::uint32_t p) {
  auto& memory = kit.memory;
  const std::int32_t kind = views::int_at(memory, p + kRequestedKind);
  const std::uint32_t item = views::word_at(memory, p + kRequestedItem);
  // The shown kind and item are kept apart from the requested ones; ui_update compares the two
  // pairs to notice that another message is wanted.
  views::set_word_at(memory, p + kShownKind, static_cast<std::uint32_t>(kind));
  views::set_word_at(memory, p + kShownItem, item);
  if (kind == kGapMessage) {
    kit.copy_string(kMessageLine1, views::word_at(memory, kMessageStrings + 4 * kGapMessage));
    const std::uint32_t gaps = views::word_at(memory, cursor_layout::kGapTable);
    // The table word holds the address of the gap records, so item 3 has its name at gaps + 3 *
    // kGapBytes + kGapName.
    kit.copy_string(kMessageLine2, gaps + cursor_layout::kGapBytes * item + kGapName);
  } else if (kind >= 0 && kind <= kLastMessage) {
    kit.sprintf_to(kMessageLine1, views::word_at(memory, kMessageStrings + 4 * static_cast<std::uint32_t>(kind)), 0);
  }
  const std::uint32_t font = p + kPanelFont;
  std::int32_t width = panel_text::width(kit, font, kMessageLine1, kMessageLimit);
  std::int32_t height = panel_text::extent(kit, font, kMessageLine1, kMessageLimit);
  // Two lines stack: their heights add up and the wider one sets the width, so widths of 120 and
  // 180 give 180.
  if (kind == kGapMessage) {
    height += panel_text::extent(kit, font, kMessageLine2, kMessageLimit);
    const std::int32_t second = panel_text::width(kit, font, kMessageLine2, kMessageLimit);
    if (second > width) width = second;
  }
  views::set_word_at(memory, p + kMessageWidth, static_cast<std::uint32_t>(width));
  views::set_word_at(memory, p + kMessageHeight, static_cast<std::uint32_t>(height));
  // Half the width left of the centre: a width of 101 puts the target 50 to the left of
  // kScreenCentre.
  views::set_word_at(memory, p + kBoxTargetX, static_cast<std::uint32_t>(kScreenCentre) -
                                                  (static_cast<std::uint32_t>(width) >> 1));
  views::set_word_at(memory, p + kMessageState, kMessageShown);
}

}  // namespace

void LevelEditor::ui_update(std::uint32_t p) {
  // The strip by quarters, at least one row a frame.
  const std::int32_t panel_y = views::int_at(memory, p + kPanelY);
  const std::int32_t dy = views::int_at(memory, p + kPanelTargetY) - panel_y;
  if (near(dy)) {
    views::set_word_at(memory, p + kPanelY, views::word_at(memory, p + kPanelTargetY));
  } else {
    // The shift rounds down, so only distances of 2 and 3 give 0 and need the forced step of 1. A
    // distance of 10 moves 2 rows; one of -5 moves -2.
    const std::int32_t step = (dy >> 2) == 0 ? 1 : dy >> 2;
    views::set_word_at(memory, p + kPanelY, static_cast<std::uint32_t>(panel_y + step));
  }
  // The meter by halves.
  const std::int32_t meter_x = views::int_at(memory, p + kMeterX);
  const std::int32_t dx = views::int_at(memory, p + kMeterTargetX) - meter_x;
  // No forced step is needed here, since the smallest distance that is not near is 2 and halves to
  // 1. A distance of 7 shrinks to 4, 2 and 1, then snaps.
  views::set_word_at(memory, p + kMeterX,
                     near(dx) ? views::word_at(memory, p + kMeterTargetX) : static_cast<std::uint32_t>(meter_x + (dx >> 1)));

  for (std::uint32_t i = 0; i <= kPromptCount; ++i) {  // the seven prompts, then the title
    if (const std::uint32_t widget = views::word_at(memory, p + kPrompts + 4 * i); widget != 0) {
      virtual_call(widget, 1);
    }
  }

  const std::int32_t box_x = views::int_at(memory, p + kBoxX);
  const std::int32_t db = views::int_at(memory, p + kBoxTargetX) - box_x;
  views::set_word_at(memory, p + kBoxX,
                     near(db) ? views::word_at(memory, p + kBoxTargetX) : static_cast<std::uint32_t>(box_x + (db >> 1)));

  const bool wanted = views::byte_at(memory, p + kMessageWanted) != 0;
  switch (views::int_at(memory, p + kMessageState)) {
    case kMessageShown:
      // A changed request does not replace the text in place: the box leaves first, and the idle
      // state then picks up whatever is requested by that time.
      if (!wanted || views::word_at(memory, p + kRequestedKind) != views::word_at(memory, p + kShownKind) ||
          views::word_at(memory, p + kRequestedItem) != views::word_at(memory, p + kShownItem)) {
        views::set_word_at(memory, p + kMessageState, kMessageLeaving);
        views::set_word_at(memory, p + kBoxTargetX, kBoxAway);
      }
      break;
    case kMessageLeaving:
      // The request is not looked at while the box leaves, so a message wanted again in the
      // meantime waits for the idle state.
      if (views::word_at(memory, p + kBoxX) == views::word_at(memory, p + kBoxTargetX)) {
        views::set_word_at(memory, p + kMessageState, kMessageIdle);
      }
      break;
    case kMessageIdle:
      if (wanted) show_message(*this, p);
      break;
    default: break;
  }
}

}  // namespace plankrun::runtime::leveleditor
