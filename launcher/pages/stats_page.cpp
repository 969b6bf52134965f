// The Stats page: the units selector, the four big lifetime numbers, the
// latest session with the records it set, and the lifetime table.

#include <imgui.h>

#include <string_view>

#include <string>

#include "launcher/pages/record_pages.h"
#include "launcher/pages/scores_rules.h"
#include "launcher/pages/stats_text.h"
#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/widgets.h"
#include "shared/stats/lifetime_rows.h"
#include "shared/stats/reader.h"
#include "shared/stats/summaries.h"

namespace bowlside2 {

namespace stats = plankrun::stats;

namespace {

constexpr std::string_view kUnits[] = {"Metric", "Imperial"};

void units_row(App& app) {
  // A stored value other than 1 counts as metric, so 7 selects segment 0. stats_page reads the
  // setting by the same rule.
  std::int32_t units = app.settings.StatsUnits == 1 ? 1 : 0;
  // The group turns the buttons into one item, so IsItemHovered below answers for the whole
  // selector and not just for its last button.
  ImGui::BeginGroup();
  if (segmented("##statsunits", units, kUnits, 2, app.ui_scale)) app.settings.StatsUnits = static_cast<std::uint8_t>(units);
  ImGui::EndGroup();
  if (ImGui::IsItemHovered()) app.tooltip("Distances and speeds in metres and km/h, or in feet, miles and mph.");
  const std::string note = unreadable_note(app.stats_skipped);
  if (!note.empty()) {
    ImGui::SameLine();
    // The x at which the note ends flush with the content's right edge. When that lies left of the
    // cursor the window is too narrow, and the note then simply follows the buttons instead of
    // covering them.
    const float right = ImGui::GetWindowContentRegionMax().x - ImGui::CalcTextSize(note.c_str()).x;
    if (right > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(right);
    ImGui::AlignTextToFramePadding();
    coloured_text(kNote, note.c_str());
  }
}

void big_numbers(const std::array<BigNumber, 4>& numbers) {
  // EndTable may only follow a BeginTable that returned true, hence the early return.
  if (!ImGui::BeginTable("##topnumbers", 4, ImGuiTableFlags_SizingStretchSame)) return;
  ImGui::TableNextRow();
  for (const BigNumber& number : numbers) {
    ImGui::TableNextColumn();
    title_text(number.value.c_str(), 2.0f);
    coloured_text(kDim, number.label);
  }
  ImGui::EndTable();
}

void heading(const char* text) {
  ImGui::Spacing();
  ImGui::Separator();
  ImGui::Spacing();
  title_text(text, 1.15f);
}

}  // namespace

// Replaces the visits, the skipped value and the missing value together, so the note in units_row
// and the numbers below it come from the same read.
void load_stats(App& app) {
  stats::File file = stats::load(app.layout.stats());
  app.visits = std::move(file.visits);
  app.stats_skipped = file.skipped;
  app.stats_missing = file.missing;
}

// Draws only from what load_stats left in the App and computes the summaries again in each frame,
// so a new load or another unit shows without any refresh step.
void stats_page(App& app) {
  title_text("Stats", 1.25f);
  dim_wrapped("What you have done in the game, added up from every visit to a level (free skate included). Nothing "
              "here is typed in.");
  ImGui::Separator();
  // The child takes the remaining space and scrolls by itself, which keeps the title and the
  // separator in place above it.
  ImGui::BeginChild("##statspage", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_AlwaysUseWindowPadding);
  ImGui::Spacing();
  units_row(app);
  ImGui::Spacing();
  // Read after units_row, which may have just written the setting, so the numbers follow a switch
  // in the same frame.
  const stats::Units units = app.settings.StatsUnits == 1 ? stats::Units::imperial : stats::Units::metric;
  if (app.visits.empty()) {
    coloured_text(kDim, "No stats yet: go skate.");
    // BeginChild needs its EndChild on this early way out too.
    ImGui::EndChild();
    return;
  }
  big_numbers(big_numbers_of(stats::lifetime(app.visits), units));

  heading("Last session");
  const stats::SessionSummary session = stats::last_session(app.visits);
  if (session.found) {
    ImGui::TextUnformatted(session_summary_line(session).c_str());
    coloured_wrapped(kDim, played_levels_line(session).c_str());
    for (const auto& [key, record] : session.new_bests)
      coloured_text(kAccent, new_record_line(key, record, units).c_str());
  }

  heading("Lifetime");
  const float s = app.ui_scale;
  if (ImGui::BeginTable("##lifetime", 2,
                        ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH | ImGuiTableFlags_SizingStretchProp,
                        ImVec2(520.0f * s, 0.0f))) {
    // The weights divide the table's 520 units as 1.4 to 1.0, which is about 303 for the label and
    // 217 for the value before scaling and padding.
    ImGui::TableSetupColumn("##what", ImGuiTableColumnFlags_WidthStretch, 1.4f);
    ImGui::TableSetupColumn("##total", ImGuiTableColumnFlags_WidthStretch, 1.0f);
    for (const stats::Row& row : stats::lifetime_rows(app.visits, units)) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(row.label.c_str());
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(row.value.c_str());
    }
    ImGui::EndTable();
  }
  ImGui::EndChild();
}

}  // namespace bowlside2
