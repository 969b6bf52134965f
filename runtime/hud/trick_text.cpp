// The three lines of trick stack text: the newest tricks fill the bottom line
// first, older ones move up a line when they do not fit the width budget, and
// the landing label leads the text.

#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/hud/panel.h"
#include "runtime/hud/panel_record.h"

namespace plankrun::runtime::hud {

namespace views = core::views;
namespace font_field = frontend::font;
using namespace record;

namespace {

// Trick names and label texts are read as at most this many bytes.
constexpr std::uint32_t kTextLimit = 512;
// The width budgets and line counts of the two layouts.
constexpr std::int32_t kNarrowBudget = 220;
constexpr std::int32_t kWideBudget = 480;
constexpr std::uint32_t kNarrowLayouts = 0xCC;  // bit k: layout kind k is narrow
constexpr std::uint32_t kLargeScale = 0xBC0;
constexpr std::uint32_t kSmallScale = 0x940;

std::uint32_t line_address(std::uint32_t panel, std::int32_t line) {
  return panel + kTextLines + static_cast<std::uint32_t>(line) * kLineSize;
}

}  // namespace

std::uint32_t Panel::text_width(std::uint32_t panel, const std::string& text) {
  bridge.services.note("font_text_width", {panel + kTrickFont}, text);
  return bridge.services.value("font_text_width", 0);
}

void Panel::refresh_text(std::uint32_t panel) {
  flat_memory::RetailMemory& memory = bridge.memory;
  // A line keeps at most its first 99 characters and the NUL.
  const auto write_line = [&](std::int32_t line, const std::string& text) {
    const std::string kept = text.substr(0, kLineSize - 1);
    memory.write(line_address(panel, line), kept.c_str(), kept.size() + 1);
  };
  const auto read_line = [&](std::int32_t line) { return guest_text(line_address(panel, line), kLineSize); };

  for (std::int32_t line = 0; line < static_cast<std::int32_t>(kLineCount); ++line) {
    views::set_byte_at(memory, line_address(panel, line), 0);
  }
  const std::uint32_t layout = views::half_at(memory, panel + kPlayerIndex) + 2 * get(kScreenLayout);
  const bool narrow = layout <= 7 && ((kNarrowLayouts >> layout) & 1u) != 0;
  std::int32_t budget = narrow ? kNarrowBudget : kWideBudget;
  const std::int32_t last_line = narrow ? 1 : 0;
  const std::uint32_t scale = views::int_at(memory, kPlayerCount) < 2 || get(kGameMode) == 7 ? kLargeScale : kSmallScale;

  std::int32_t count = views::int_at(memory, panel + kStackCount);
  if (count == 0) {
    views::set_byte_at(memory, line_address(panel, 0), 0);
    return;
  }
  const std::uint32_t skater = get(panel + kSkater);
  const std::uint32_t top = panel + kStack + static_cast<std::uint32_t>(count - 1) * kEntrySize;
  const std::int32_t half_turns = views::int_at(memory, skater + kSkaterHalfTurns);
  if (views::int_at(memory, top + kEntryKind) == 0 && views::int_at(memory, top + kEntryHalfTurns) != half_turns) {
    // A run still going on the ground keeps the top entry's half turns until
    // something has counted.
    const bool grounded = get(skater + kSkaterPhysicsState) == 2 || get(skater + kSkaterWord30C0) == 2;
    const bool keep = half_turns <= 1 && grounded && static_cast<std::int32_t>(sum_entry_values(panel)) <= 0;
    if (!keep) put(top + kEntryHalfTurns, static_cast<std::uint32_t>(half_turns));
  }

  std::string label;
  if (get(skater + kSkaterLandingBonus) != 0) {
    label = "~" + guest_text(get(kBonusLabelText), kTextLimit) + "]";
  } else if (get(skater + kSkaterLandingPenalty) != 0) {
    label = "|" + guest_text(get(kPenaltyLabelText), kTextLimit) + "]";
  }
  count = views::int_at(memory, panel + kStackCount);
  if (count == 0) bridge.services.assert_failed(kAssertRefreshEmpty);
  put(panel + kTrickFont + font_field::kScale, scale);

  std::int32_t line = 2;
  bool stopped = false;
  for (std::int32_t i = count - 1; i >= 0; --i) {
    const std::uint32_t entry = panel + kStack + static_cast<std::uint32_t>(i) * kEntrySize;
    const std::string name = guest_text(get(entry + kEntryName), kTextLimit);
    const std::string current = read_line(line);
    if (name.size() + current.size() >= 192) bridge.services.assert_failed(kAssertLineTooLong);
    const auto degrees = static_cast<std::int32_t>(chain_value_if_first(panel, static_cast<std::uint32_t>(i)));
    const std::string prefix =
        degrees != 0 ? std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(degrees) * 180u)) + " " : "";
    std::string text = prefix + name;
    if (i != count - 1) text += " + " + current;
    if (!label.empty() && !narrow && (line == 0 || i == 0)) {
      budget -= static_cast<std::int32_t>(text_width(panel, label + " ... + "));
    }
    if (static_cast<std::int32_t>(text_width(panel, text)) <= budget) {
      write_line(line, text);
      continue;
    }
    if (current.size() >= kLineSize) bridge.services.assert_failed(kAssertLineFull);
    if (line > last_line) {
      --line;
      write_line(line, prefix + name + (count >= 2 ? " +" : ""));
      continue;
    }
    write_line(line, "... + " + current);
    stopped = true;
    break;
  }

  if (narrow) {
    write_line(stopped ? 0 : line - 1, label);
  } else if (!label.empty()) {
    if (stopped) line = 0;
    write_line(line, label + " " + read_line(line));
  }
}

}  // namespace plankrun::runtime::hud
