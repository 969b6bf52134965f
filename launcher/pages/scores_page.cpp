// The High Scores page: the board selector, the speed-run kind and the level
// filter, the unreadable-lines note and the Saves folder, the last session's
// runs and the board's table.

#include <imgui.h>

#include <string_view>

#include <filesystem>
#include <string>
#include <vector>

#include "launcher/core/quick_start_names.h"
#include "launcher/pages/home_rules.h"
#include "launcher/pages/record_pages.h"
#include "launcher/pages/scores_rules.h"
#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/widgets.h"
#include "shared/process/shell.h"
#include "shared/scores/line_format.h"

namespace bowlside2 {

namespace scores = plankrun::scores;
using scores::Board;
using scores::Record;

namespace {

// The order is that of the tab numbers board_of_tab expects, and filter_row counts on tab 1 being
// Speed Runs. In kSpeedKinds, position 1 is the 100% board.
constexpr std::string_view kBoards[] = {"Scores", "Speed Runs", "Competitions", "Combos"};
constexpr std::string_view kSpeedKinds[] = {"All goals", "100%"};

// Filter entries are one ahead of level numbers, because entry 0 is "All": entry 4 names level 3.
std::string filter_name(std::int32_t entry) {
  if (entry <= 0) return "All";
  return std::string(scores::level_name_of(entry - 1));
}

void filter_row(App& app) {
  const float s = app.ui_scale;
  if (app.board_tab == 1) {
    segmented("##speedkind", app.speed_kind, kSpeedKinds, 2, app.ui_scale);
    ImGui::SameLine(0.0f, 24.0f * s);
  }
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted("Level");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(260.0f * s);
  const std::int32_t count = level_filter_count(app.scores, app.board_level);
  // Level -1 becomes entry 0 and level 12 becomes entry 13. A level outside the list shows "All",
  // while board_level itself stays as it was.
  const std::int32_t shown = app.board_level + 1 >= 0 && app.board_level + 1 < count ? app.board_level + 1 : 0;
  if (ImGui::BeginCombo("##level", filter_name(shown).c_str())) {
    for (std::int32_t entry = 0; entry < count; ++entry)
      if (ImGui::Selectable(filter_name(entry).c_str(), entry == shown)) app.board_level = entry - 1;
    ImGui::EndCombo();
  }
  if (app.board_level != -1) {
    ImGui::SameLine();
    if (app.button("Back to All", "Show the best run of every level again.")) app.board_level = -1;
  }

  // The note and the Saves folder at the row's right end.
  const std::string note = unreadable_note(app.scores_skipped);
  const ImGuiStyle& style = ImGui::GetStyle();
  const char* open_label = "Open Saves folder";
  // The button's width is worked out in advance as its text plus the padding on both sides, since
  // the cursor has to be placed before anything is drawn.
  float width = ImGui::CalcTextSize(open_label).x + 2.0f * style.FramePadding.x;
  if (!note.empty()) width += ImGui::CalcTextSize(note.c_str()).x + style.ItemSpacing.x;
  ImGui::SameLine();
  const float right = ImGui::GetWindowContentRegionMax().x - width;
  // The cursor only ever moves right. In a narrow window the note and button simply follow the
  // filter instead of overlapping it.
  if (right > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(right);
  if (!note.empty()) {
    ImGui::AlignTextToFramePadding();
    coloured_text(kNote, note.c_str());
    ImGui::SameLine();
  }
  if (app.button(open_label,
                 "The scores are kept in Saves\\highscores.tsv, a plain text file that opens in a spreadsheet or a "
                 "text editor.")) {
    // The folder is created first so that there is something to open even before a score has been
    // saved. The error_code form keeps a failure from throwing out of the frame.
    std::error_code error;
    std::filesystem::create_directories(app.layout.saves(), error);
    open_in_explorer(app.layout.saves());
  }
}

// Lists the newest five runs and counts the rest, so eight runs end with "and 3 earlier". Places
// are worked out against the full record list, not just this session, and a first place is drawn
// in the accent colour.
void session_lines(App& app) {
  const std::vector<Record> session = session_records(app.scores, app.scores_before_play);
  if (session.empty()) return;
  coloured_text(kDim, "This session");
  for (std::size_t i = 0; i < session.size() && i < 5; ++i) {
    const std::string line = session_line(app.scores, session[i]);
    const bool first = scores::placing(app.scores, session[i]).first == 1;
    if (first) coloured_text(kAccent, line.c_str());
    else ImGui::TextUnformatted(line.c_str());
  }
  if (session.size() > 5) {
    const std::string more = "and " + std::to_string(session.size() - 5) + " earlier";
    coloured_text(kDim, more.c_str());
  }
  ImGui::Spacing();
}

void right_aligned(const std::string& text) {
  const float room = ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(text.c_str()).x;
  // Text wider than the cell starts at the cell's left edge instead of being pushed out to the
  // left.
  if (room > 0.0f) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + room);
  ImGui::TextUnformatted(text.c_str());
}

void board_table(App& app, Board board, const std::vector<Record>& rows) {
  const float s = app.ui_scale;
  const bool all_levels = app.board_level < 0;
  const bool competition = board == Board::competition;
  const bool combo = board == Board::combo;
  // This count, the column set-up below and the cells of each row must agree in number and order.
  // Competitions over all levels have 6 + 1 + 2 = 9 columns; combos on one level have 6 + 1 = 7.
  const int columns = 6 + (all_levels ? 1 : 0) + (competition ? 2 : 0) + (combo ? 1 : 0);
  const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH | ImGuiTableFlags_SizingStretchProp |
                                ImGuiTableFlags_ScrollY;
  // EndTable may be called only when BeginTable returned true, hence the early return.
  if (!ImGui::BeginTable("##board", columns, flags)) return;
  const auto fixed = [s](const char* name, float width) {
    ImGui::TableSetupColumn(name, ImGuiTableColumnFlags_WidthFixed, width * s);
  };
  fixed("#", 28.0f);
  if (all_levels) ImGui::TableSetupColumn("Level", ImGuiTableColumnFlags_WidthStretch, 1.4f);
  fixed("Initials", 64.0f);
  if (competition) {
    fixed("Total", 64.0f);
    fixed("Medal", 64.0f);
  }
  const char* value_header = board == Board::run ? "Score"
                             : competition       ? "Best heat"
                             : combo             ? "Combo"
                                                 : "Time";
  fixed(value_header, 90.0f);
  if (combo) fixed("Tricks", 64.0f);
  ImGui::TableSetupColumn("Skater", ImGuiTableColumnFlags_WidthStretch, 1.2f);
  fixed("Date", 160.0f);
  fixed("##new", 40.0f);
  // Keeps the header row in view while the rows scroll.
  ImGui::TableSetupScrollFreeze(0, 1);
  ImGui::TableHeadersRow();

  // -2 stands for no click, as -1 already means all levels. The choice is applied after the table
  // is closed, so the filter does not change while rows built for the old one are being drawn.
  std::int32_t chosen_level = -2;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Record& r = rows[i];
    // The same limit session_lines uses: a record whose index is at or past scores_before_play
    // belongs to the last session. The colour pushed here is popped at the end of the row under
    // the same condition.
    const bool recent = r.index >= app.scores_before_play;
    if (recent) ImGui::PushStyleColor(ImGuiCol_Text, kAccent);
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    const std::string rank = std::to_string(i + 1);
    if (all_levels) {
      ImGui::PushID(static_cast<int>(i));
      // Spanning all columns makes the whole row clickable, though the item sits in the first
      // cell. With one level already chosen there is nothing to open, so the rank is plain text.
      if (ImGui::Selectable(rank.c_str(), false, ImGuiSelectableFlags_SpanAllColumns)) chosen_level = r.level;
      if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
      app.tooltip("Show this level's top runs.");
      ImGui::PopID();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(r.level_name.c_str());
    } else {
      ImGui::TextUnformatted(rank.c_str());
    }
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(r.initials.c_str());
    if (competition) {
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(scores::judged_text(r.judged).c_str());
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(medal_text(r.medal).c_str());
    }
    ImGui::TableNextColumn();
    const bool timed = board == Board::speedrun || board == Board::speedrun_cash;
    right_aligned(timed ? run_value(r) : scores::thousands(r.score));
    if (combo) {
      ImGui::TableNextColumn();
      // A negative trick count means none is known and shows as a dash; zero is shown as a number.
      right_aligned(r.tricks < 0 ? std::string("-") : std::to_string(r.tricks));
    }
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(r.skater_name.c_str());
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(r.date.c_str());
    ImGui::TableNextColumn();
    if (recent) ImGui::TextUnformatted("New");
    if (recent) ImGui::PopStyleColor();
  }
  ImGui::EndTable();
  if (chosen_level >= -1) app.board_level = chosen_level;
}

}  // namespace

void scores_page(App& app) {
  title_text("High Scores", 1.25f);
  dim_wrapped("Your best runs on each level: scores (career levels and single sessions), speed runs by time, "
              "competitions by the judges' total, and the biggest combo of any visit, free skate too.");
  ImGui::Separator();
  // Drawing the page counts as having seen the new best, so the badge is cleared on every frame it
  // is open.
  app.new_best_badge = false;
  ImGui::BeginChild("##scorespage", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_AlwaysUseWindowPadding);
  ImGui::Spacing();
  // The selectors come before the board is worked out, so a changed tab, kind or level shows its
  // rows in the same frame.
  segmented("##boards", app.board_tab, kBoards, 4, app.ui_scale);
  ImGui::Spacing();
  filter_row(app);
  ImGui::Spacing();
  session_lines(app);

  ImGui::BeginChild("##board_area");
  const Board board = board_of_tab(app.board_tab, app.speed_kind);
  // Two kinds of empty are kept apart: a board with no records at all explains how to get one,
  // while a board with records elsewhere only says this level has none.
  if (!board_has_records(app.scores, board)) {
    dim_wrapped(std::string(empty_board_message(board)).c_str());
  } else {
    const std::vector<Record> rows = board_rows(app.scores, board, app.board_level);
    if (rows.empty()) dim_wrapped("None on this level yet.");
    else board_table(app, board, rows);
  }
  ImGui::EndChild();
  // ImGui needs EndChild for every BeginChild, whatever that returned, so both are closed
  // unconditionally.
  ImGui::EndChild();
}

}  // namespace bowlside2
