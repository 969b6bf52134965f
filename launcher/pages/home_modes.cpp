// Home's game modes column: the last-run card on top, then Career and the
// four Quick Start modes with the best run of the chosen level, the Goals
// Speed Run choice and the last shuffle.

#include <imgui.h>

#include <algorithm>
#include <string>

#include "launcher/core/binding_conflicts.h"
#include "launcher/core/quick_start_names.h"
#include "launcher/pages/home_columns.h"
#include "launcher/pages/home_rules.h"
#include "launcher/pages/nav_marks.h"
#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/widgets.h"
#include "shared/scores/reader.h"
#include "shared/scores/summaries.h"

namespace bowlside2 {

namespace scores = plankrun::scores;

namespace {

// Channels run 0..1. The macro casts each product to an integer, so fractions are cut off: an
// alpha of 0.10 gives 25.5 and is stored as 25.
constexpr ImU32 rgba(float r, float g, float b, float a) { return IM_COL32(r * 255, g * 255, b * 255, a * 255); }

void draw_text_at(ImDrawList* draw, ImFont* font, float size, ImVec2 at, ImU32 colour, const std::string& text) {
  draw->AddText(font, size, at, colour, text.c_str());
}

ImFont* heading_font() { return g_heading_font ? g_heading_font : ImGui::GetFont(); }

// Opens High Scores on the board of the card's last record.
void open_last_board(App& app) {
  // back() needs at least one record; last_run_card calls this only when the card has some.
  const scores::Record& last = app.last_run_records.back();
  // Reset first, because both speed run modes share tab 1 and only the cash one sets the kind to
  // 1.
  app.speed_kind = 0;
  switch (last.mode) {
    case scores::Mode::competition: app.board_tab = 2; break;
    case scores::Mode::combo: app.board_tab = 3; break;
    case scores::Mode::speedrun_cash: app.board_tab = 1; app.speed_kind = 1; break;
    case scores::Mode::speedrun: app.board_tab = 1; break;
    default: app.board_tab = 0; break;
  }
  if (!app.scores_loaded) load_scores(app);
  app.board_level = -1;
  app.section = 2;
}

// Compares record indexes, not values, so two runs with equal scores are still told apart.
bool is_new_best(const App& app, const scores::Record& record) {
  return std::any_of(app.last_run_new_bests.begin(), app.last_run_new_bests.end(),
                     [&](const scores::Record& best) { return best.index == record.index; });
}

// Lays one invisible button over the whole card, paints the card and its text through the draw
// list, and last places the dismiss button on top. Placing the cross moves the layout cursor, so
// the position below the card is kept in `after` and put back at the end; otherwise the next
// widget would follow the cross instead of the card.
void last_run_card(App& app) {
  const float s = app.ui_scale;
  const float margin = 14.0f * s;
  const float frame = ImGui::GetFrameHeight();
  const float line = ImGui::GetTextLineHeightWithSpacing();
  const float base = ImGui::GetFontSize();
  const std::size_t shown = std::min<std::size_t>(app.last_run_records.size(), 4);
  // An empty card still keeps one row, for the line saying that nothing was recorded.
  const float rows = shown == 0 ? 1.0f : static_cast<float>(shown);
  // A row's line height includes the item spacing, which is taken off once because nothing follows
  // the last row. At scale 1, with a 26 pixel frame, 22 pixel lines, a spacing of 4 and two rows,
  // the height is 4 + 28 + 26 + 44 - 4 = 98.
  const ImVec2 size(ImGui::GetContentRegionAvail().x,
                    4.0f * s + 2.0f * margin + frame + rows * line - ImGui::GetStyle().ItemSpacing.y);
  const ImVec2 top_left = ImGui::GetCursorScreenPos();
  const bool has_records = !app.last_run_records.empty();

  nav_request(app, 1, 7);
  const bool clicked = ImGui::InvisibleButton("##lastrun", size);
  // The cross is submitted later and lies inside this item's area; without this call the card
  // would keep the hover and the click for itself.
  ImGui::SetItemAllowOverlap();
  const bool hot = has_records && (ImGui::IsItemHovered() || ImGui::IsItemFocused());
  nav_mark(app, 1, 7, true);
  if (hot) app.tooltip("Opens High Scores on this run's board.");
  const ImVec2 after = ImGui::GetCursorScreenPos();

  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 bottom_right(top_left.x + size.x, top_left.y + size.y);
  draw->AddRectFilled(top_left, bottom_right, rgba(0.93f, 0.72f, 0.14f, hot ? 0.17f : 0.10f), 6.0f * s);
  draw->AddRect(top_left, bottom_right, rgba(0.93f, 0.72f, 0.14f, hot ? 0.95f : 0.45f), 6.0f * s, 0,
                hot ? 2.0f * s : 1.0f * s);
  const ImU32 text_colour = ImGui::GetColorU32(ImGuiCol_Text);
  const ImU32 dim = ImGui::ColorConvertFloat4ToU32(kDim);
  const float title_size = 1.1f * base;
  draw_text_at(draw, heading_font(), title_size, ImVec2(top_left.x + margin, top_left.y + margin + (frame - title_size) / 2),
               text_colour, "Last run");
  if (!app.last_run_played.empty()) {
    // Measured with the heading font at the title size, since ImGui::CalcTextSize would use the
    // current font and the played text has to start right behind the title.
    const float title_width = heading_font()->CalcTextSizeA(title_size, 1e9f, 0.0f, "Last run").x;
    draw_text_at(draw, ImGui::GetFont(), base,
                 ImVec2(top_left.x + margin + title_width + 10.0f * s, top_left.y + margin + (frame - base) / 2), dim,
                 app.last_run_played);
  }
  float y = top_left.y + margin + frame + 4.0f * s;
  if (!has_records) {
    draw_text_at(draw, ImGui::GetFont(), base, ImVec2(top_left.x + margin, y), dim,
                 "Nothing was recorded: a free skate with no combo, a cheat on, or two players.");
  }
  // Takes the last `shown` records in their stored order: with six records and four shown, i runs
  // from 2 to 5.
  for (std::size_t i = app.last_run_records.size() - shown; i < app.last_run_records.size(); ++i) {
    const scores::Record& record = app.last_run_records[i];
    const std::string head = std::string(run_kind_word(record.mode)) + ", " +
                             std::string(scores::level_name_of(record.level)) + ":";
    float x = top_left.x + margin;
    draw_text_at(draw, ImGui::GetFont(), base, ImVec2(x, y), text_colour, head);
    // x moves past each piece by its width in the font that draws it, the body font for the label
    // and the heading font for the value.
    x += ImGui::CalcTextSize(head.c_str()).x + 8.0f * s;
    const std::string value = run_value(record);
    draw_text_at(draw, heading_font(), base, ImVec2(x, y), text_colour, value);
    x += heading_font()->CalcTextSizeA(base, 1e9f, 0.0f, value.c_str()).x + 10.0f * s;
    if (is_new_best(app, record)) draw_text_at(draw, ImGui::GetFont(), base, ImVec2(x, y), ImGui::ColorConvertFloat4ToU32(kGold), "New best!");
    y += line;
  }

  // The dismiss cross, over the card.
  const float side = 0.95f * frame;
  // Centres the square on the title row, 0.6 of a margin in from the card's right edge.
  const ImVec2 corner(bottom_right.x - 0.6f * margin - side, top_left.y + margin + (frame - side) / 2);
  ImGui::SetCursorScreenPos(corner);
  const bool dismissed = ImGui::InvisibleButton("##dismiss", ImVec2(side, side));
  const bool lit = ImGui::IsItemHovered() || ImGui::IsItemFocused();
  app.tooltip("Put the card away.");
  const ImVec2 centre(corner.x + side / 2, corner.y + side / 2);
  if (lit) draw->AddCircleFilled(centre, side / 2, ImGui::GetColorU32(ImGuiCol_FrameBgHovered));
  const float reach = 0.2f * side;
  const ImU32 cross = lit ? text_colour : dim;
  draw->AddLine(ImVec2(centre.x - reach, centre.y - reach), ImVec2(centre.x + reach, centre.y + reach), cross, 2.0f * s);
  draw->AddLine(ImVec2(centre.x - reach, centre.y + reach), ImVec2(centre.x + reach, centre.y - reach), cross, 2.0f * s);
  ImGui::SetCursorScreenPos(after);

  // The cross is tested first, so putting the card away does not also open High Scores. A card
  // without records ignores clicks, which keeps open_last_board from reading an empty list.
  if (dismissed) {
    app.last_card_visible = false;
  } else if (clicked && has_records) {
    open_last_board(app);
  }
}

// The "##" ids show no label, so the title, the subtitle and the best run are painted over the
// finished button. The item rectangle is that of the last item submitted, so no other widget may
// come between the button and those reads. Returns true in the frame the button is pressed; inside
// BeginDisabled it stays false.
bool mode_button(App& app, const char* id, const char* title, const char* subtitle, const std::string& best,
                 const ImVec4& colour, const ImVec4& hover, const ImVec4& active, ImVec2 size, float title_scale) {
  ImGui::PushStyleColor(ImGuiCol_Button, colour);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, hover);
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, active);
  const bool pressed = ImGui::Button(id, size);
  ImGui::PopStyleColor(3);
  const float s = app.ui_scale;
  const float base = ImGui::GetFontSize();
  const float title_size = title_scale * base;
  const float small = 0.92f * base;
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  // Centres the block of title, gap and subtitle in the button. With a base size of 18, scale 1
  // and a title scale of 1.3 the block is 23.4 + 2 + 16.56 = 41.96 high, so in a 60 pixel button
  // the title starts 9.02 below the top.
  const float title_y = min.y + ((max.y - min.y) - (title_size + 2.0f * s + small)) / 2;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  draw->AddText(heading_font(), title_size, ImVec2(min.x + 16.0f * s, title_y), IM_COL32_WHITE, title);
  draw->AddText(ImGui::GetFont(), small, ImVec2(min.x + 16.0f * s, title_y + title_size + 2.0f * s),
                IM_COL32(255, 255, 255, 199), subtitle);
  if (!best.empty()) {
    // The setting is clamped because it is used as an index into kLevelNames; a value out of range
    // would read past the table.
    const std::string text =
        std::string(kLevelNames[static_cast<std::size_t>(std::clamp(app.settings.QuickLevel, 0, kQuickLevelCount - 1))]) +
        " Best " + best;
    const float width = ImGui::GetFont()->CalcTextSizeA(small, 1e9f, 0.0f, text.c_str()).x;
    draw->AddText(ImGui::GetFont(), small, ImVec2(max.x - 16.0f * s - width, title_y + (title_size - small) / 2),
                  rgba(1.0f, 0.93f, 0.70f, 0.95f), text.c_str());
  }
  return pressed;
}

// The Home navigation and the console focus reset around one mode button.
struct ModeFocus {
  App& app;
  bool reset;
  // During a console focus reset, the button whose mode equals last_mode asks for the focus at its
  // own row. The request is stored before nav_request runs for that row, so call this ahead of the
  // button and after() behind it.
  void before(std::int32_t row, std::int32_t mode) {
    if (reset && app.last_mode == mode) {
      app.home_nav.request_column = 1;
      app.home_nav.request_row = row;
    }
    nav_request(app, 1, row);
  }
  void after(std::int32_t row, bool sideways = true) { nav_mark(app, 1, row, sideways); }
};

std::string speed_run_unavailable_tip() {
  std::string tip =
      "This level has no goals of its own to finish (the competitions and the bonus levels): choose ";
  std::string names;
  std::int32_t count = 0;
  // The names are counted first, so the second loop knows which one is last and puts " or " before
  // it: three levels read "A, B or C".
  for (std::int32_t level = 0; level < kQuickLevelCount; ++level) count += speed_run_level(level) ? 1 : 0;
  std::int32_t seen = 0;
  for (std::int32_t level = 0; level < kQuickLevelCount; ++level) {
    if (!speed_run_level(level)) continue;
    if (seen > 0) names += seen + 1 == count ? " or " : ", ";
    names += kLevelNames[static_cast<std::size_t>(level)];
    ++seen;
  }
  return tip + names + ".";
}

}  // namespace

// scores_loaded is set even when the file is missing, so code that tests the flag does not read
// again; scores_missing keeps that case apart.
void load_scores(App& app) {
  scores::File file = scores::load(app.layout.scores());
  app.scores = std::move(file.records);
  app.scores_skipped = file.skipped;
  app.scores_missing = file.missing;
  app.scores_loaded = true;
}

// Expects app.scores to hold the scores read after the run, and scores_before_play the first index
// that counts as new: with 12, records 12 and 13 go on the card and 11 does not.
void note_last_card(App& app, const std::string& session_line) {
  app.last_run_records.clear();
  for (const scores::Record& record : app.scores)
    if (record.index >= app.scores_before_play) app.last_run_records.push_back(record);
  app.last_run_new_bests = scores::new_bests(app.scores, app.scores_before_play);
  app.last_run_played = played_field(session_line);
  // A run that recorded nothing still gets a card when its sessions line has a played field.
  app.last_card_visible = !app.last_run_records.empty() || !app.last_run_played.empty();
}

void home_modes(App& app) {
  const float s = app.ui_scale;
  Settings& settings = app.settings;
  if (app.last_card_visible) last_run_card(app);

  // Conflicts are looked for only when the bindings differ from the saved ones, and the table is
  // dereferenced only after its null test.
  const bool conflict = app.retail_tables && app.bindings != app.saved_bindings &&
                        !find_conflicts(app.bindings, *app.retail_tables).empty();
  const bool playing = app.task.running && app.task.kind == Task::play;
  const bool disabled = app.task.running || conflict || !game_usable(app.game_check);
  const bool reset = app.focus_reset && app.console;
  // The request lasts one frame: it is copied into `reset`, then cleared even outside console
  // mode, so it cannot pull the focus back on later frames.
  app.focus_reset = false;
  ModeFocus focus{app, reset};

  ImGui::Spacing();
  const float frame = ImGui::GetFrameHeight();
  // With less than 520 scaled pixels left the buttons get lower: a 26 pixel frame gives 50.7
  // instead of 59.8.
  const float height = ImGui::GetContentRegionAvail().y < 520.0f * s ? frame * 1.95f : frame * 2.3f;
  const float width = ImGui::GetContentRegionAvail().x;
  if (disabled) ImGui::BeginDisabled();

  // Rows count down the column from 0, while the modes given to start_play begin at -1 for Career,
  // so a mode button's row is its mode plus one. Rows 5 and 6 are the speed run choices and row 7
  // is the last-run card.
  focus.before(0, -1);
  if (mode_button(app, "##career", playing ? "Running" : "Career", "The classic game with the original menus and saves",
                  {}, kCareer, kCareerHover, kCareerActive, ImVec2(width, 1.12f * height), 1.5f))
    app.start_play(-1);
  app.tooltip("The game as it starts, at its title screen: your career and save, and every mode of its own menus.");
  focus.after(0);

  section_heading("Quick Start");
  app.tooltip("Straight into the level, with every level and skater open. Your save is not touched; Quit in the "
              "pause menu comes back here.");

  focus.before(1, 0);
  if (mode_button(app, "##free", "Free Skate", "No timer and no goals", best_on_level(app.scores, settings, 4), kGo,
                  kGoHover, kGoActive, ImVec2(width, height), 1.3f))
    app.start_play(0);
  app.tooltip("No timer and no goals: skate the level for as long as you like. Its best combo goes to High Scores "
              "(Combos).");
  focus.after(1);

  focus.before(2, 1);
  if (mode_button(app, "##single", "Single Session", "Two minutes for a high score",
                  best_on_level(app.scores, settings, 0), kGo, kGoHover, kGoActive, ImVec2(width, height), 1.3f))
    app.start_play(1);
  app.tooltip("A two-minute run for a high score.");
  focus.after(2);

  // With the level shuffled, QuickLevel is not asked. Otherwise a level without goals of its own
  // turns the button off, and the line below closes a choice left open from another level.
  const bool speed_available = settings.ShuffleLevel || speed_run_level(settings.QuickLevel);
  if (!speed_available) app.speed_run_choice_open = false;
  // Read before the button, so its subtitle and colour agree. A click flips the App's flag, not
  // this copy, and the row below tests the flag, so the choice appears in the same frame.
  const bool open = app.speed_run_choice_open;
  // Skipped when the whole column is disabled already. The matching EndDisabled tests the same two
  // constants, which keeps the pair balanced even when the button is clicked in between.
  if (!speed_available && !disabled) ImGui::BeginDisabled();
  // An unavailable button takes no part in the Home navigation: neither before() nor after() runs
  // for row 3.
  if (speed_available) focus.before(3, 2);
  if (mode_button(app, "##speed", "Goals Speed Run", open ? "Where does the clock stop?" : "Every goal, against the clock",
                  speed_run_best(best_on_level(app.scores, settings, 1), best_on_level(app.scores, settings, 2)),
                  open ? kGoActive : kGo, kGoHover, kGoActive, ImVec2(width, height), 1.3f))
    app.speed_run_choice_open = !app.speed_run_choice_open;
  if (speed_available) {
    app.tooltip("A career run with no goals done and no time limit: the clock counts up and stops when you have the "
                "goals. Click to choose which: every goal, or every goal and the cash. The fastest times go to High "
                "Scores.");
    focus.after(3);
  } else {
    app.tooltip(speed_run_unavailable_tip().c_str());
  }
  if (!speed_available && !disabled) ImGui::EndDisabled();

  if (app.speed_run_choice_open) {
    const float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) / 2;
    ImGui::PushStyleColor(ImGuiCol_Button, kGo);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, kGoHover);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, kGoActive);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
    nav_request(app, 1, 5);
    const bool all_goals = ImGui::Button("All goals", ImVec2(half, 1.6f * frame));
    app.tooltip("Every goal but the level's 100% goal. The 100% goal and the cash are not needed. Its own High Scores "
                "board (Speed Runs, All goals).");
    nav_mark(app, 1, 5, true);
    ImGui::SameLine();
    nav_request(app, 1, 6);
    const bool with_cash = ImGui::Button("Goals and cash", ImVec2(half, 1.6f * frame));
    app.tooltip("100%: every goal and every cash icon. Its own High Scores board (Speed Runs, 100%).");
    nav_mark(app, 1, 6, false);
    ImGui::PopStyleColor(4);
    if (all_goals || with_cash) {
      // Both buttons start mode 2, so the setting that tells them apart has to be stored before
      // start_play.
      settings.SpeedRunCash = with_cash;
      app.start_play(2);
    }
  }

  focus.before(4, 3);
  if (mode_button(app, "##competition", "Competition", "Three judged one-minute heats",
                  best_on_level(app.scores, settings, 3), kGo, kGoHover, kGoActive, ImVec2(width, height), 1.3f))
    app.start_play(3);
  app.tooltip("Three one-minute heats, judged as hard as the game's hardest competition, with the level's goals and "
              "cash hidden. The judges' total and the medal go to High Scores (Competitions).");
  focus.after(4);
  if (disabled) ImGui::EndDisabled();

  // Placed after EndDisabled, so the message that explains the disabled buttons is not dimmed with
  // them.
  if (conflict) coloured_wrapped(kBad, "Fix the binding conflicts (Settings > Controls) to start.");
  if (!app.last_shuffle.empty() &&
      (settings.ShuffleLevel || settings.ShuffleSkater || settings.ShuffleTimeOfDay || settings.ShuffleWeather)) {
    const std::string text = "Last shuffle: " + app.last_shuffle;
    coloured_wrapped(kDim, text.c_str());
  }
}

}  // namespace bowlside2
